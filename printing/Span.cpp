/*
 * Measures, wraps and draws a box of text. Drawing fills in the page and copy numbers, wraps the
 * result to the box's width, lets the base class draw, then places each line by its alignment and
 * baseline. Measuring and drawing share the same wrapping, and both fall back to the application's
 * normal font when the box has none.
 */
#include "Span.h"

#include "Document.h"
#include "FXDCPrint.h"

#include <functional>

namespace Printing {

namespace {

// The font of a box without one: the normal font of the document's application.
FX::FXFont* normalFont(const Printing::Printable* box) {
  Printing::Document* document = const_cast<Printing::Printable*>(box)->getDocument();
  FX::FXApp* app = document && document->getApp() ? document->getApp() : FX::FXApp::instance();
  return app->getNormalFont();
}

bool isBreak(char c) { return c == ' ' || c == '_' || c == ',' || c == '-'; }

// The lines of one paragraph; false when its first character does not fit.
bool wrapParagraph(const FX::FXString& paragraph, float limit, const std::function<float(const FX::FXString&)>& measure,
                   FX::FXString& out) {
  // An empty paragraph skips the loop and gives one empty line, so blank lines in the text
  // survive.
  const FX::FXint length = paragraph.length();
  FX::FXint start = 0, lines = 0;
  FX::FXint candidate = -1;
  FX::FXint at = 0;
  bool firstLine = true;
  while (at < length && lines < length) {
    const FX::FXint next = paragraph.inc(at);
    if (measure(paragraph.mid(start, next - start)) < limit) {
      // Remembers the latest break character of this line. With room for five equal characters,
      // "ab cdef" stops before "e", goes back to the space and gives "ab " and "cdef".
      if (next < length && isBreak(paragraph[next])) candidate = next;
      at = next;
      continue;
    }
    if (at == 0) return false;
    FX::FXint end = at;
    // The break character stays at the end of its line, provided it fitted there itself.
    if (candidate >= start && candidate < at) end = candidate + 1;
    // A later line whose first character alone is too wide still takes it.
    if (end == start) end = next;
    if (!firstLine) out += '\n';
    out += paragraph.mid(start, end - start);
    firstLine = false;
    lines++;
    // Each line takes at least one character, so the loop moves on even in a very narrow box.
    start = at = end;
    candidate = -1;
  }
  if (!firstLine) out += '\n';
  out += paragraph.mid(start, length - start);
  return true;
}

}

Span::Span(Printable* parent, const FX::FXString& text, unsigned flags, float x, float y, float width, float height,
           float top, float right, float bottom, float left)
    : BorderedPrintable(parent, flags, x, y, width, height, top, right, bottom, left), text(text), font(nullptr) {}

float Span::textWidth(const FX::FXString& part) const {
  FX::FXFont* used = font ? font : normalFont(this);
  return float(used->getTextWidth(part));
}

float Span::getContentWidth() const { return textWidth(text); }

float Span::getContentHeight() const {
  FX::FXFont* used = font ? font : normalFont(this);
  return float(used->getTextHeight(text));
}

float Span::getWidth() const {
  // A width of -1 is passed on unchanged; 0 means the measured width of the text.
  if (width == -1 || width > 0) return width;
  return getContentWidth();
}

float Span::getHeight() const {
  if (height != 0) return height;
  FX::FXFont* used = font ? font : normalFont(this);
  const FX::FXint lines = getBrokenText(text).contains('\n') + 1;
  // Lines are 2 units apart: three lines of height 12 with margins of 1 and 1 give 36 + 4 + 2 =
  // 42.
  return float(lines * used->getFontHeight() + 2 * (lines - 1)) + marginTop + marginBottom;
}

Span* Span::setFont(FX::FXFont* value) {
  font = value;
  return this;
}

FX::FXString Span::getBrokenText(const FX::FXString& whole) const {
  const float w = width;
  if (w == 0 || textWidth(whole) <= w) return whole;
  const float margins = marginLeft + marginRight;
  // Adds the margins to each measured part, so a box 100 wide with margins of 4 and 4 has room for
  // text narrower than 92.
  const auto measure = [this, margins](const FX::FXString& part) { return textWidth(part) + margins; };
  FX::FXString out;
  const FX::FXint paragraphs = whole.contains('\n') + 1;
  for (FX::FXint i = 0; i < paragraphs; i++) {
    if (i > 0) out += '\n';
    FX::FXString lines;
    if (!wrapParagraph(whole.section('\n', i), w, measure, lines)) return FX::FXString();
    out += lines;
  }
  return out;
}

FX::FXString Span::fillPlaceholders(const FX::FXString& text, const PrintingContext& context) {
  // Works on a copy, so the stored text keeps its placeholders for the next page. On page 2 of 5,
  // "PAGENO/PAGECNT" becomes "2/5".
  FX::FXString filled = text;
  filled.substitute("PAGENO", FX::FXStringVal(context.page), true);
  filled.substitute("PAGECNT", FX::FXStringVal(context.pages), true);
  filled.substitute("COPYNO", FX::FXStringVal(context.copy), true);
  filled.substitute("COPYCNT", FX::FXStringVal(context.copies), true);
  return filled;
}

void Span::draw(FXExt::FXDCPrint* dc, PrintingContext* context) {
  FX::FXFont* used = font ? font : normalFont(this);
  dc->setFont(used);
  // Numbers go in before wrapping, because they differ in width from their placeholders.
  const FX::FXString broken = getBrokenText(fillPlaceholders(text, *context));
  BorderedPrintable::draw(dc, context);
  const FX::FXint count = broken.contains('\n') + 1;
  const float fontHeight = float(used->getFontHeight());
  const float descent = float(used->getFontDescent());
  const float shift = (flags & CENTER_VERTICAL) ? (rowHeight - count * fontHeight) / 2 : 0;
  FX::FXObjectListOf<TextSpan> lines;
  for (FX::FXint k = 1; k <= count; k++) {
    FX::FXString line = broken.section('\n', k - 1);
    // Drops the space that wrapping leaves at a line's end, which would push centred and
    // right-aligned text aside.
    line.trim();
    const float lineWidth = textWidth(line);
    float lineX = x + marginLeft;
    if (width > 0 && (flags & ALIGN_CENTER)) lineX = x + (width - lineWidth) / 2;
    else if (width > 0 && (flags & ALIGN_RIGHT)) lineX = x + width - lineWidth - marginRight;
    // With y 100, top margin 3, font height 12, descent 3 and no shift, the baselines are 112, 126
    // and so on, 14 apart.
    const float baseline = y + marginTop + 2 * (k - 1) + k * fontHeight - descent + shift;
    lines.append(new TextSpan(lineX, baseline, line));
  }
  dc->setForeground(fontColor);
  for (FX::FXint i = 0; i < lines.no(); i++) {
    if (!lines[i]->text.empty()) dc->drawText(lines[i]->x, lines[i]->y, lines[i]->text);
    delete lines[i];
  }
}

}
