/*
 * Paints an icon-list row in detail view with per-item colours. drawDetails works from back to
 * front: it settles the colours, fills the row and the sorted column, then draws the focus frame,
 * the icon and the label pieces column by column. The colour and fitting rules are separate
 * functions that need no list, and text is measured through a callback. The list's header supplies
 * the column positions, so a header without columns leaves the row undrawn.
 */
#include "FXColorIconItem.h"

namespace FXExt {

namespace {

const FXint darkLimit = 384;

FXint channelSum(FX::FXColor color) {
  return FXREDVAL(color) + FXGREENVAL(color) + FXBLUEVAL(color);
}

FXint clampChannel(FXint value) {
  return value < 0 ? 0 : value > 255 ? 255 : value;
}

// Lighter by `step` per channel on a dark colour, else darker; each channel
// stays within 0..255.
FX::FXColor shifted(FX::FXColor color, FXint step) {
  // Grey 127 sums to 381 and gets lighter; grey 128 sums to 384 and gets darker.
  const FXint delta = channelSum(color) < darkLimit ? step : -step;
  return FXRGBA(clampChannel(FXREDVAL(color) + delta), clampChannel(FXGREENVAL(color) + delta),
                clampChannel(FXBLUEVAL(color) + delta), FXALPHAVAL(color));
}

// The first header column with a sort arrow, or -1.
FXint sortColumn(const FX::FXHeader* header) {
  for (FXint i = 0; i < header->getNumItems(); i++) {
    if (header->getArrowDir(i) != MAYBE) return i;
  }
  return -1;
}

}

FXColorIconItem::FXColorIconItem(const FX::FXString& text, FX::FXIcon* bigIcon, FX::FXIcon* miniIcon, void* data)
    : FX::FXIconItem(text, bigIcon, miniIcon, data), foreColor(unsetColor), backColor(unsetColor) {}

FX::FXColor FXColorIconItem::effectiveColor(FX::FXColor color, FX::FXColor listColor) {
  return color == unsetColor ? listColor : color;
}

FX::FXColor FXColorIconItem::zebraColor(FX::FXColor back) {
  return shifted(back, 13);
}

FX::FXColor FXColorIconItem::sortColumnColor(FX::FXColor back, FX::FXColor selection) {
  // White with a selection colour of 0, 0, 128 blends to 239, 239, 247. That counts as light, so
  // the result is 231, 231, 239.
  const FX::FXColor tint = FXRGB((15 * FXREDVAL(back) + FXREDVAL(selection)) / 16,
                                 (15 * FXGREENVAL(back) + FXGREENVAL(selection)) / 16,
                                 (15 * FXBLUEVAL(back) + FXBLUEVAL(selection)) / 16);
  return shifted(tint, 8);
}

FXint FXColorIconItem::fittingLength(const FX::FXchar* piece, FXint length, FXint room, const TextWidth& width,
                                     bool& shortened) {
  // Three pixels stay free: in a room of 50, text 46 wide fits and text 47 wide is shortened.
  shortened = width(piece, length) >= room - 3;
  if (!shortened) return length;
  const FXint dots = width("...", 3);
  FX::FXString text(piece, length);
  FXint drawn = length;
  while (width(piece, drawn) + dots >= room - 3) {
    // dec steps back to the start of the previous character, so a multi-byte one is not split. The
    // first character is kept even when it does not fit.
    const FXint previous = text.dec(drawn);
    if (previous <= 0) break;
    drawn = previous;
  }
  return drawn;
}

void FXColorIconItem::drawDetails(const FX::FXIconList* list, FX::FXDC& dc, FXint x, FXint y, FXint, FXint h) const {
  const FX::FXHeader* header = list->getHeader();
  if (header->getNumItems() == 0) return;
  const FXint totalWidth = header->getTotalSize();
  FX::FXColor fore = effectiveColor(foreColor, list->getTextColor());
  FX::FXColor back = effectiveColor(backColor, list->getBackColor());
  // The row number is looked up from the position being painted, so the shading follows the row's
  // place in the list.
  const FXint row = list->getItemAt(x, y);
  if (row >= 0 && row % 2 == 1) back = zebraColor(back);
  const FXint sorted = sortColumn(header);

  if (isSelected()) {
    dc.setForeground(list->getSelBackColor());
    dc.fillRectangle(x, y, totalWidth, h);
  } else {
    dc.setForeground(back);
    dc.fillRectangle(x, y, totalWidth, h);
    if (sorted >= 0) {
      dc.setForeground(sortColumnColor(back, list->getApp()->getSelbackColor()));
      dc.fillRectangle(x + header->getItemOffset(sorted), y, header->getItemSize(sorted), h);
    }
  }
  if (hasFocus()) dc.drawFocusRectangle(x + 1, y + 1, totalWidth - 2, h - 2);

  FXint iconWidth = 0;
  if (miniIcon) {
    iconWidth = miniIcon->getWidth();
    dc.setClipRectangle(x, y, header->getItemSize(0), h);
    dc.drawIcon(miniIcon, x + 2, y + (h - miniIcon->getHeight()) / 2);
    dc.clearClipRectangle();
  }
  if (label.empty()) return;

  FX::FXFont* font = list->getFont();
  dc.setFont(font);
  // The disabled look wins over the selected one and is derived from the row's own background,
  // even when the selection colour was painted.
  if (!isEnabled()) dc.setForeground(FX::makeShadowColor(back));
  else if (isSelected()) dc.setForeground(list->getSelTextColor());
  else dc.setForeground(fore);
  // The text is centred: with h 20, font height 14 and ascent 11 the baseline is y + 14, which
  // leaves 3 pixels above and below the font.
  const FXint baseline = y + (h - font->getFontHeight() - 4) / 2 + 2 + font->getFontAscent();
  const TextWidth width = [font](const FX::FXchar* text, FXint length) { return font->getTextWidth(text, length); };

  FXint start = miniIcon ? x + iconWidth + 2 : x;
  // With an icon 16 wide in a column of 100, 80 pixels remain and the text begins at x + 20.
  FXint room = header->getItemSize(0) - (iconWidth + 4);
  FXint begin = 0;
  for (FXint column = 0; column < header->getNumItems() && begin < label.length(); column++) {
    if (column > 0) {
      start = x + header->getItemOffset(column);
      room = header->getItemSize(column);
    }
    // An empty piece still uses up its column: in "a", tab, tab, "b" the b lands in the third
    // column.
    FXint end = begin;
    while (end < label.length() && label[end] != '\t') end++;
    if (end > begin) {
      bool shortened = false;
      const FXint drawn = fittingLength(label.text() + begin, end - begin, room, width, shortened);
      if (shortened) {
        // The clip catches the case where even one character and the dots are too wide. The room
        // can be negative when the first column is narrower than its icon.
        dc.setClipRectangle(start, y, FXMAX(room, 0), h);
        dc.drawText(start + 2, baseline, label.text() + begin, drawn);
        dc.drawText(start + 2 + width(label.text() + begin, drawn), baseline, "...", 3);
        dc.clearClipRectangle();
      } else {
        dc.drawText(start + 2, baseline, label.text() + begin, drawn);
      }
    }
    begin = end + 1;
  }
}

}
