/*
 * Keeps a row's columns in one tab-joined string and draws three of them on two lines. The id and
 * the second line's texts are cut out of the record when asked for, while the label is also held
 * as the item's own text. The row's height and the offsets in draw() share the same sum, two lines
 * of the list font plus 6 pixels, and must change together.
 */
#include "FXSmartListItem.h"

#include "FXSmartList.h"

namespace FXExt {

FXIMPLEMENT(FXSmartListItem, FX::FXListItem, nullptr, 0)

FXSmartListItem::FXSmartListItem() {}

FXSmartListItem::FXSmartListItem(FX::FXString record) : FX::FXListItem(record.section('\t', 1)), record(record) {}

// A record without a tab holds just the id, so the column now added is the label. Appending "17",
// "Oak" and "a<tab>b" gives three columns, the last with spaces for its tab, so that section()
// still counts right.
void FXSmartListItem::append(const char* column) {
  if (record.empty()) {
    record = column;
    return;
  }
  if (record.find('\t') < 0) setText(column);
  FX::FXString value(column);
  value.substitute("\t", "   ");
  record.append('\t');
  record.append(value);
}

FX::FXString FXSmartListItem::getId() const { return record.section('\t', 0); }

FX::FXString FXSmartListItem::getRecord() const { return record; }

FX::FXint FXSmartListItem::getWidth(const FX::FXList* list) const { return list->getWidth(); }

FX::FXint FXSmartListItem::getHeight(const FX::FXList* list) const {
  // A row without a label is a thin blank strip; draw() stops after its background.
  if (label.empty()) return 6;
  return 2 * list->getFont()->getFontHeight() + 6;
}

void FXSmartListItem::create() {}

void FXSmartListItem::draw(const FX::FXList* list, FX::FXDC& dc, FX::FXint x, FX::FXint y, FX::FXint w,
                           FX::FXint h) {
  FX::FXFont* font = list->getFont();
  const FX::FXColor background = isSelected() ? list->getSelBackColor() : list->getBackColor();
  dc.setForeground(background);
  dc.fillRectangle(x, y, w, h);
  if (hasFocus()) dc.drawFocusRectangle(x + 1, y + 1, w - 2, h - 2);
  if (label.empty()) return;

  FX::FXColor text = list->getTextColor();
  if (!isEnabled())
    text = FX::makeShadowColor(list->getBackColor());
  else if (isSelected())
    text = list->getSelTextColor();

  const FX::FXint lineHeight = font->getFontHeight();
  // With a 15-pixel font h is 36 and top is 6: the label's line starts at y + 3, the second at y +
  // 21.
  const FX::FXint top = h - 2 * lineHeight;
  dc.setFont(font);
  dc.setForeground(text);
  dc.drawText(x + 3, y + top + font->getFontAscent() - 3, label);

  FX::FXFont* small = font;
  // Only an FXSmartList has a small font; in another list the second line uses the list font.
  if (list->isMemberOf(FXMETACLASS(FXSmartList))) small = static_cast<const FXSmartList*>(list)->getSmallFont();
  const FX::FXint secondTop = y + top + lineHeight;
  const FX::FXint smallHeight = small->getFontHeight();
  dc.setFont(small);

  const FX::FXString left = record.section('\t', 2);
  const FX::FXint leftWidth = small->getTextWidth(left);
  dc.setForeground(background);
  dc.fillRectangle(x + 9, secondTop, leftWidth, smallHeight);
  dc.setForeground(text);
  dc.drawText(x + 9, secondTop + small->getFontAscent(), left);

  const FX::FXString right = record.section('\t', 3);
  const FX::FXint rightWidth = small->getTextWidth(right);
  // Drawn after the left text, so a long left text is covered, with a gap of 9 pixels. For x = 0,
  // w = 200 and a width of 50, the text starts at 147 and the cover at 138.
  const FX::FXint rightX = x + w - 3 - rightWidth;
  dc.setForeground(background);
  dc.fillRectangle(rightX - 9, secondTop, x + w - (rightX - 9), smallHeight);
  dc.setForeground(text);
  dc.drawText(rightX, secondTop + small->getFontAscent(), right);
}

}
