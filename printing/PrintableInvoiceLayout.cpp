// The invoice layout: the header, line table, totals, VAT summary, legend
// and footer boxes of a document's print.
#include "PrintableInvoiceFrame.h"

#include "FXMap.h"
#include "Image.h"
#include "Invoice.h"
#include "Partner.h"
#include "Span.h"
#include "Tobrel.h"
#include "TobrelSettings.h"
#include "VATItem.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Korvane {

namespace {

using Printing::Span;

// Passed to box() as the width where no share of the usable width is computed, as for the last
// table column.
const float STRETCH = -1;

// A translated format with each "%s" and "%d" filled in turn by the values,
// without printf: a translation cannot make it read what is not there.
FX::FXString fill(const FX::FXString& format, std::initializer_list<FX::FXString> values) {
  // Inserted values go straight to the output and are not scanned again, so a "%s" inside a
  // partner's name stays as it is. Placeholders left over when the values run out are copied as
  // text, and surplus values are dropped.
  FX::FXString out;
  auto next = values.begin();
  for (FX::FXint i = 0; i < format.length(); i++) {
    if (format[i] == '%' && i + 1 < format.length() && (format[i + 1] == 's' || format[i + 1] == 'd') &&
        next != values.end()) {
      out += *next++;
      i++;
    } else {
      out += format[i];
    }
  }
  return out;
}

FX::FXString amount(const FXExt::FXDecimal& value) { return Invoice::formatNumber(value.round(2).toString()); }

// A unit price with the decimals it holds, up to four: quantity times the
// printed price then rounds to the printed line value.
FX::FXString unitPrice(const FXExt::FXDecimal& value) { return Invoice::formatNumber(value.round(4).toString()); }

// The given function alone decides the decimals: 12.34 stays 12.34 with roundNone and becomes 12
// with roundInt.
FX::FXString rounded(FXExt::FXDecimal (*rounding)(FXExt::FXDecimal), const FXExt::FXDecimal& value) {
  return Invoice::formatNumber(rounding(value).toString());
}

// "1 EUR = 390.5 HUF" for a rate above 1, "1 HUF = 400 XYZ" below it, else empty.
FX::FXString rateText(const FXExt::FXDecimal& rate, const FX::FXString& currency, const FX::FXString& home) {
  const FXExt::FXDecimal one(1, 0, 4);
  if (rate > one) return fill("1 %s = %s %s", {currency, rate.round(2).toString(), home});
  // The inverse keeps small rates readable: 0.0025 would round to 0 at two decimals, while 1 /
  // 0.0025 gives 400. Rates of exactly 1, of 0 and below 0 fall through to the empty text, which
  // callers use as the sign that there is no rate to show.
  if (rate > FXExt::FXDecimal(0, 0, 4) && rate < one)
    return fill("1 %s = %s %s", {home, (one / rate).round(2).toString(), currency});
  return FX::FXString();
}

// Pairs a VAT row's name with the explanation printed below the summary; the text goes through
// tr() when it is printed.
struct Legend {
  const char* name;
  const char* text;
};

const Legend LEGENDS[] = {
    {"AM", "AM = Alanyi mentes\nMentes az adó alól."},
    {"THK", "THK = ÁFA-törvény területi hatályán kívüli értékesítés.\nAz adó megfizetésére a vevő kötelezett."},
    {"KBMÉ", "KBMÉ = Közösségen belüli adómentes értékesítés.\nAz adó megfizetésére a vevő kötelezett."},
    {"TM", "TM = Tárgyi mentes.\nMentes az adó alól."},
    {"Mentes", "Mentes = Tárgyi mentes.\nMentes az adó alól."},
    {"FA", "FA = Fordított adózás.\nAz ÁFA megfizetésére a vevő kötelezett\naz ÁFA tv. 142. § szerint."},
    {"KÜL", "KÜL = Különbözet szerinti mentes értékesítés.\nAz ÁFA tv. XVI. fejezet 2. alfejezete szerint."},
    {"KÜL-H", "KÜL-H = Különbözet szerinti mentes értékesítés.\nHasznált cikkek, az ÁFA tv. XVI. fejezete szerint."},
    {"KÜL-M", "KÜL-M = Különbözet szerinti mentes értékesítés.\nMűalkotások, az ÁFA tv. XVI. fejezete szerint."},
    {"KÜL-R",
     "KÜL-R = Különbözet szerinti mentes értékesítés.\nGyűjteménydarabok és régiségek, az ÁFA tv. XVI. fejezete "
     "szerint."},
    {"KÜL-U", "KÜL-U = Különbözet szerinti mentes értékesítés.\nUtazási irodák, az ÁFA tv. XV. fejezete szerint."},
};

// Sums of the VAT summary in the document's and in the home currency.
struct Sums {
  // The sums are added up unrounded and rounded only when printed, so a printed sum can differ
  // from the sum of the printed rows: with whole numbers two rows of 10.4 print as 10 each, and
  // their sum 20.8 prints as 21.
  FXExt::FXDecimal net, vat, gross, homeNet, homeVat, homeGross;
  void add(const VATItem& row) {
    net += row.value;
    vat += row.getPrintVATValue();
    gross += row.getPrintGrossValue();
    homeNet += row.homeValue;
    homeVat += row.homeVATValue;
    homeGross += row.homeGrossValue;
  }
};

// The address line of a party: empty for the postal code "0000".
FX::FXString addressLine(const Partner* party) {
  // This postal code suppresses the whole line, city and street included, not just the code
  // itself.
  if (party->zip == "0000") return FX::FXString();
  FX::FXString line = fill("%s %s, %s", {party->zip, party->city, party->getAddress()});
  if (!party->countryname.empty() && party->countrycode != "HU") line += fill(", %s", {party->countryname});
  return line;
}

}

FXExt::FXDecimal roundNone(FXExt::FXDecimal value) { return value.round(2); }

FXExt::FXDecimal roundInt(FXExt::FXDecimal value) { return value.round(0); }

bool isLessVATItem2(const VATItem& a, const VATItem& b) { return isLessVATItem(&a, &b); }

bool InvoiceItemSort(InvoiceItem* a, InvoiceItem* b) {
  // Tested first so that two missing lines compare as equal, which a sort needs from its order.
  if (!a) return false;
  if (!b) return true;
  return strcmp(a->groupName.text(), b->groupName.text()) < 0;
}

// Needs an invoice; createDocument makes sure of that before it calls the layout methods.
const char* PrintableInvoiceFrame::tr(const char* text) const { return invoice->tr(text, nullptr); }

Printing::Span* PrintableInvoiceFrame::box(const FX::FXString& text, float width, unsigned gridFlags, unsigned flags,
                                           int font, float height, float margin) {
  // Each box starts at 0, 0 and gets its place from document->layout(), so the create methods call
  // this in the order of the page. The member grid picks one of the two flag sets, which is why
  // the VAT rows change that member for a while instead of passing a parameter. A negative font
  // number leaves the Span with the font it starts with.
  Span* span = new Span(document, text, grid ? gridFlags : flags, 0, 0, width, height, margin, margin, margin, margin);
  if (font >= 0) span->setFont(fonts[font]);
  return span;
}

void PrintableInvoiceFrame::createDocument() {
  // A second call changes nothing until setInvoice clears the built flag.
  if (built || !invoice) return;
  TobrelSettings* settings = application->settings;
  // Read once here and kept in members, so that all parts of the page follow the same settings.
  grid = settings->WithGrid->getValue();
  labelBack = settings->BackColor1->getValue();
  // The layout can be built before the window's create() has run, but FOX needs a created font to
  // work with its text sizes.
  for (FX::FXFont* font : fonts)
    if (!font->id()) font->create();
  createHeader();
  createLines();
  createTotals();
  createVATSummary();
  createFooter();
  // Has to follow all the create methods, since it arranges the boxes they added.
  document->layout();
  currentPage = 1;
  built = true;
}

void PrintableInvoiceFrame::createHeader() {
  TobrelSettings* settings = application->settings;
  const float u = usableWidth();
  const FX::FXString disclaimer = invoice->getDisclaimer();
  const FX::FXString logo = settings->Logo->getValue();
  const int logoSize = settings->LogoSize->getValue();
  // With a disclaimer the right part of the top band takes two boxes, an empty one and the text;
  // without one a single empty box fills it. The logo and the print name keep their quarter and
  // half of the width either way.
  if (!disclaimer.empty()) {
    new Printing::Image(document, logo, grid ? 0x601 : 0x1, 0, 0, u / 4, 0, 2, 2, 2, 2, logoSize);
    box(invoice->getPrintName(), u / 2, 0x1241, 0x1041, TITLE_FONT);
    box("", STRETCH, 0xA01, 0x1, TITLE_FONT);
    box(disclaimer, STRETCH, 0xD41, 0x141, CELL_TITLE_FONT);
  } else {
    new Printing::Image(document, logo, grid ? 0x701 : 0x101, 0, 0, u / 4, 0, 2, 2, 2, 2, logoSize);
    box(invoice->getPrintName(), u / 2, 0x1341, 0x1141, TITLE_FONT);
    box("", STRETCH, 0xB41, 0x141, -1);
  }

  box(fill("%s", {invoice->reference}), u * 0.49f, 0x421, 0x21, HEADER_FONT)->setBackColor(labelBack);
  if (!settings->Invoice2013->getValue()) {
    FX::FXString copyLine = tr("%s %d/%d Példány");
    // Each call replaces only the first "%d" left, so the first becomes COPYNO and the second
    // COPYCNT; a translation must keep that order. This happens before the origin is filled in, so
    // a "%d" in the origin's text could not be taken for a placeholder.
    copyLine.substitute("%d", "COPYNO", false);
    copyLine.substitute("%d", "COPYCNT", false);
    box(fill(copyLine, {invoice->getOrigin()}), STRETCH, 0x811, 0x11, HEADER_FONT)->setBackColor(labelBack);
  }
  FX::FXString pageLine = tr("%d/%d oldal");
  // The page count is not known until layout() has run, so the box holds the words PAGENO and
  // PAGECNT in place of numbers.
  pageLine.substitute("%d", "PAGENO", false);
  pageLine.substitute("%d", "PAGECNT", false);
  box(pageLine, STRETCH, 0xC11, 0x11, HEADER_FONT)->setBackColor(labelBack);

  box("", STRETCH, 0x301, 0x1, CELL_CONTENT_FONT, 5);
  createPartyRows();
  box("", STRETCH, 0x201, 0x201, CELL_CONTENT_FONT, 5);

  const bool offer = invoice->status == Invoice::OPEN_OFFER || invoice->status == Invoice::OFFER;
  box(FX::FXString(tr("Fizetési mód:")) + "\n" + invoice->payment, u / 4, 0xF21, 0x21, HEADER_FONT);
  // Both branches make two boxes, so the row always has four quarters. An offer has no completion
  // date: its second box is empty, with a line break that keeps it two lines high, and the same
  // deadline field is labelled as validity instead of payment deadline.
  if (offer) {
    box("\n", u / 4, 0xB21, 0x21, HEADER_FONT);
    box(FX::FXString(tr("Érvényesség:")) + "\n" + invoice->deadline, u / 4, 0xB21, 0x21, HEADER_FONT);
  } else {
    box(FX::FXString(tr("Teljesítés:")) + "\n" + invoice->compilance, u / 4, 0xB21, 0x21, HEADER_FONT);
    box(FX::FXString(tr("Fizetési határidő:")) + "\n" + invoice->deadline, u / 4, 0xB21, 0x21, HEADER_FONT);
  }
  box(FX::FXString(tr("Kelt:")) + "\n" + invoice->created, u / 4, 0xB21, 0x21, HEADER_FONT);

  if (!invoice->comment.empty()) {
    box("", STRETCH, 0x1, 0x1, CELL_CONTENT_FONT, 5);
    box(fill(tr("Megjegyzés:  %s"), {invoice->comment}), STRETCH, 0xF01, 0x1, CELL_CONTENT_FONT);
  }
  box("", STRETCH, 0x1, 0x1, CELL_CONTENT_FONT, 10);
}

void PrintableInvoiceFrame::createPartyRows() {
  const float u = usableWidth();
  // Both parties must be set, as they are read without a test.
  const Partner* seller = invoice->seller;
  const Partner* buyer = invoice->buyer;
  box(tr("Szállító:"), u / 2, 0xC21, 0x121, NAME_FONT);
  box(tr("Vevő:"), STRETCH, 0x821, 0x121, NAME_FONT);
  box(fill("%s", {seller->name}), u / 2, 0xC21, 0x21, NAME_FONT);
  box(fill("%s", {buyer->name}), STRETCH, 0x821, 0x21, NAME_FONT);
  // The address boxes are added even when the line is empty, so both columns stay in step.
  box(addressLine(seller), u / 2, 0xC21, 0x21, HEADER_FONT);
  box(addressLine(buyer), u / 2, 0x821, 0x21, HEADER_FONT);

  // A row that one side needs keeps both columns; one that neither needs is left out.
  const auto row = [&](const char* label, bool sellerHas, const FX::FXString& sellerValue, bool buyerHas,
                       const FX::FXString& buyerValue) {
    if (!sellerHas && !buyerHas) return;
    // The side without a value gets an empty box of the same width, which keeps the buyer's text
    // in the right half.
    box(sellerHas ? fill(tr(label), {sellerValue}) : FX::FXString(), u / 2, 0xC21, 0x21, HEADER_FONT);
    box(buyerHas ? fill(tr(label), {buyerValue}) : FX::FXString(), u / 2, 0x821, 0x21, HEADER_FONT);
  };
  // The values are worked out before the row decides whether to print, so getBankInfo is also
  // called for an empty account and its result is then ignored.
  row("Bankszámla: %s", !seller->bankaccount.empty(), seller->getBankInfo(seller->bankaccount),
      !buyer->bankaccount.empty(), buyer->getBankInfo(buyer->bankaccount));
  row("Adószám: %s", !seller->taxnr.empty(), seller->taxnr, !buyer->taxnr.empty(), buyer->taxnr);
  row("Közösségi adószám: %s", !seller->eutaxnr.empty(), seller->eutaxnr, !buyer->eutaxnr.empty(), buyer->eutaxnr);
  // The registration number counts as present only for a party whose entrepreneur field is exactly
  // 1; for others it is left out even if filled in.
  row("Nyilvántartási szám: %s", seller->entrepreneur == 1 && !seller->companyregno.empty(), seller->companyregno,
      buyer->entrepreneur == 1 && !buyer->companyregno.empty(), buyer->companyregno);
}

void PrintableInvoiceFrame::createNoteRow(const FX::FXString& text) {
  const float u = usableWidth();
  // An empty box of 10 units indents the note, and the text takes the remaining width.
  box("", 10, 0x422, 0x22, CELL_CONTENT_FONT);
  box(text, u - 10, 0x822, 0x22, CELL_CONTENT_FONT);
}

void PrintableInvoiceFrame::createSubtotalRows(const FX::FXString& net, const FX::FXString& gross) {
  const float u = usableWidth();
  // The boxes use 1/4 + 1/8 + 1/8 + 1/2 of the usable width, so they fill one whole row. The
  // amounts arrive as ready texts and are only formatted here, not rounded.
  box(tr("Összesen:"), u / 4, 0xE22, 0x122, CELL_TITLE_FONT);
  box(Invoice::formatNumber(net), u / 8, 0xE12, 0x112, CELL_TITLE_FONT);
  box(Invoice::formatNumber(gross), u / 8, 0xE12, 0x112, CELL_TITLE_FONT);
  box("", u / 2, 0xE22, 0x122, CELL_TITLE_FONT);
  box("", STRETCH, 0x12, 0x12, -1, 10);
}

void PrintableInvoiceFrame::createLines() {
  TobrelSettings* settings = application->settings;
  // A 0 in second place of the ColumnWidth setting removes this column. The titles, the lines and
  // the totals must all apply the same test, or their columns no longer line up.
  const bool withColumn1 = getColumnWidth(1) != 0;
  const bool groupSums = settings->ItemGroupNameSum->getValue();
  const FXExt::FXDecimal r = invoice->currencyRate;
  const FX::FXString& currency = invoice->currency;
  const FX::FXString& home = invoice->homeCurrency;

  struct Title {
    const char* text;
    unsigned gridFlags, flags;
  } titles[8] = {{"Megnevezés", 0xE22, 0x122},        {"VTSZ/SZJ", 0xA22, 0x122},  {"Mennyiség", 0xA12, 0x112},
                 {"Egység", 0xA22, 0x122},            {"Nettó \negységár", 0xA12, 0x112}, {"ÁFA", 0xA12, 0x112},
                 {"Nettó \nösszesen", 0xA12, 0x112}, {"Összesen", 0xA12, 0x112}};
  for (int column = 0; column < 8; column++) {
    if (column == 1 && !withColumn1) continue;
    // The last column takes the rest instead of its own share: the default shares before it add up
    // to 0.875, which leaves 0.125, not the 0.13 of the table.
    const float width = column == 7 ? STRETCH : getColumnWidth(column);
    box(tr(titles[column].text), width, titles[column].gridFlags, titles[column].flags, CELL_TITLE_FONT)
        ->setBackColor(labelBack);
  }

  // The list itself belongs to this method and is deleted at its end; the lines in it stay with
  // the invoice.
  FX::FXObjectListOf<InvoiceItem>* lines = invoice->getSortedGroupNameInvoiceItems();
  FX::FXString previousGroup = "a-g_s#d&u˘h˛p` 44 ffd";
  FX::FXString subtotalNet, subtotalGross;
  int groups = 0;
  for (FX::FXint i = 0; i < lines->no(); i++) {
    InvoiceItem* line = (*lines)[i];
    // A heading appears where the group name changes, so the lines must come sorted by group. A
    // line without a group name gets no heading and does not end the current group.
    if (!line->groupName.empty() && line->groupName != previousGroup) {
      if (groupSums) {
        // The finished group's subtotal has to be printed before the texts are overwritten with
        // those of the new group. For lines of groups A, A, B the first line only stores A's sums,
        // the third prints them and stores B's, and the call after the loop prints B's.
        if (groups > 0) createSubtotalRows(subtotalNet, subtotalGross);
        // The sums are taken from the group's first line alone, which must therefore carry those
        // of the whole group.
        subtotalNet = line->groupValueText;
        subtotalGross = line->groupGrossText;
        groups++;
      }
      previousGroup = line->groupName;
      box(line->groupName, STRETCH, 0xE22, 0x122, CELL_TITLE_FONT);
    }

    const bool commented = !line->itemComment.empty();
    // Goes into the grid flags only, and not into those of the name column; without the grid a
    // commented line looks like any other.
    const unsigned lined = commented ? 0x100 : 0;
    box(fill("%s", {line->name}), getColumnWidth(0), 0xE22, 0x22, CELL_CONTENT_FONT);
    if (withColumn1) box(fill("%s", {line->vtsz}), getColumnWidth(1), 0xA22 | lined, 0x22, CELL_CONTENT_FONT);
    box(amount(line->quantity), getColumnWidth(2), 0xA12 | lined, 0x12, CELL_CONTENT_FONT);
    box(fill("%s", {line->measurement}), getColumnWidth(3), 0xA22 | lined, 0x22, CELL_CONTENT_FONT);
    box(unitPrice(line->itemPrice), getColumnWidth(4), 0xA12 | lined, 0x12, CELL_CONTENT_FONT);
    box(fill("%s", {line->getVATName(0)}), getColumnWidth(5), 0xA12 | lined, 0x12, CELL_CONTENT_FONT);
    box(amount(line->value), getColumnWidth(6), 0xA12 | lined, 0x12, CELL_CONTENT_FONT);
    box(amount(line->grossValue), STRETCH, 0xA12 | lined, 0x12, CELL_CONTENT_FONT);

    const FXExt::FXDecimal lineRate = line->getCurrencyRate();
    // Only a line whose rate differs from the document's gets this note. It names the line's rate
    // and the tax in both currencies: a gross of 127 and a net of 100 give a tax of 27, converted
    // at the line's own rate.
    if (lineRate != r) {
      const FXExt::FXDecimal tax = line->grossValue - line->value;
      // This writes to the invoice's line and not to a copy, so the note stays there after the
      // layout is built. If the rates agree, a note already present is printed unchanged.
      line->printNote = fill("(%s, %s %s = %s %s)",
                             {rateText(lineRate, currency, home), amount(tax), currency,
                              amount(invoice->getPriceInCurrencyWithRate(tax, currency, home, lineRate)), home});
    }
    // The comment and the note share one row, with a blank between them only if there is a
    // comment.
    if (commented || !line->printNote.empty())
      createNoteRow(line->itemComment + (commented ? " " : "") + line->printNote);
    const FX::FXString hooks = line->toString(application);
    if (!hooks.empty()) createNoteRow(hooks);
  }
  // The loop prints a subtotal only when the next group starts, so the last group's is still due.
  if (groupSums && groups > 0) createSubtotalRows(subtotalNet, subtotalGross);
  delete lines;
}

void PrintableInvoiceFrame::createTotals() {
  const bool withColumn1 = getColumnWidth(1) != 0;
  const FXExt::FXDecimal r = invoice->currencyRate;
  // The boxes repeat the widths of the line table, which puts the net value and the payable amount
  // below their columns.
  box(fill(tr("Fizetendő összesen (%s):"), {invoice->currency}), getColumnWidth(0), 0xF22, 0x222, CELL_TITLE_FONT);
  if (withColumn1) box("", getColumnWidth(1), 0x322, 0x222, CELL_TITLE_FONT);
  box("", getColumnWidth(2), 0x312, 0x212, CELL_TITLE_FONT);
  box("", getColumnWidth(3), 0x322, 0x222, CELL_TITLE_FONT);
  box("", getColumnWidth(4), 0x312, 0x212, CELL_TITLE_FONT);
  box("", getColumnWidth(5), 0x322, 0x222, CELL_TITLE_FONT);
  box(amount(invoice->value), getColumnWidth(6), 0xB12, 0x212, CELL_TITLE_FONT);
  box(amount(invoice->payable), STRETCH, 0xB12, 0x212, CELL_TITLE_FONT);

  // The amount in words appears only at a rate of 0 or 1. For exactly these two rates rateText is
  // empty, so the box with the conversion below never appears together with this one: a rate of
  // 390.5 prints the conversion and no words.
  if (r == FXExt::FXDecimal(0, 0, 4) || r == FXExt::FXDecimal(1, 0, 4))
    box(fill(tr("Azaz: %s %s"), {invoice->amountInWords, invoice->currency}), STRETCH, 0xD12, 0x12, CELL_TITLE_FONT);
  const FX::FXString rate = rateText(r, invoice->currency, invoice->homeCurrency);
  if (!rate.empty())
    box(fill("(%s), %s %s = %s %s", {rate, amount(invoice->payable), invoice->currency,
                                     amount(invoice->getMNBGrossValue()), invoice->homeCurrency}),
        STRETCH, 0xD12, 0x12, CELL_CONTENT_FONT);
  box("", STRETCH, 0x12, 0x12, -1, 10);
}

void PrintableInvoiceFrame::createVATITemRow(const VATItem& row, unsigned char withGrid,
                                             FXExt::FXDecimal (*rounding)(FXExt::FXDecimal)) {
  const float u = usableWidth();
  const bool kept = grid;
  // box() reads the member, so the caller's choice is put there for this row and the old value is
  // restored at the end. An early return in between would leave the rest of the page with the
  // wrong grid.
  grid = withGrid != 0;
  box(fill("%s", {row.getPrintVATName()}), u / 8, 0xD22, 0x122, CELL_CONTENT_FONT);
  box(rounded(rounding, row.value), u / 8, 0x912, 0x112, CELL_CONTENT_FONT);
  box(rounded(rounding, row.getPrintVATValue()), u / 8, 0x912, 0x112, CELL_CONTENT_FONT);
  box(rounded(rounding, row.getPrintGrossValue()), u / 8, 0x912, 0x112, CELL_CONTENT_FONT);
  // The four cells take half of the usable width; this box closes the row, so that the next cell
  // does not end up beside them.
  box("", STRETCH, 0x12, 0x12, -1);
  grid = kept;
}

void PrintableInvoiceFrame::createVATSumRow(FXExt::FXDecimal net, FXExt::FXDecimal vat, FXExt::FXDecimal gross,
                                            unsigned char withGrid, FX::FXString currency,
                                            FXExt::FXDecimal (*rounding)(FXExt::FXDecimal)) {
  const float u = usableWidth();
  const bool kept = grid;
  // Swapped for the length of the row and restored below, as in createVATITemRow.
  grid = withGrid != 0;
  box(fill(tr("Összesen (%s):"), {currency}), u / 8, 0xD22, 0x22, CELL_TITLE_FONT);
  box(rounded(rounding, net), u / 8, 0x912, 0x12, CELL_TITLE_FONT);
  box(rounded(rounding, vat), u / 8, 0x912, 0x12, CELL_TITLE_FONT);
  box(rounded(rounding, gross), u / 8, 0x912, 0x12, CELL_TITLE_FONT);
  box("", STRETCH, 0x12, 0x12, CELL_TITLE_FONT);
  grid = kept;
}

void PrintableInvoiceFrame::createVATSummary() {
  TobrelSettings* settings = application->settings;
  const float u = usableWidth();
  const bool roundVAT = settings->RoundVAT->getValue();
  const bool homeCurrencyDocument = invoice->currency == "Ft" || invoice->currency == "HUF";
  // Whole numbers in the document's currency need both the setting and a forint document. With the
  // setting on, a document in EUR keeps its two decimals, while its rows in the home currency are
  // still printed in whole numbers.
  FXExt::FXDecimal (*documentRounding)(FXExt::FXDecimal) = roundVAT && homeCurrencyDocument ? roundInt : roundNone;
  FXExt::FXDecimal (*homeRounding)(FXExt::FXDecimal) = roundVAT ? roundInt : roundNone;
  const FXExt::FXDecimal r = invoice->currencyRate;
  // Only a rate of exactly 1 leaves out the sum rows in the home currency.
  const bool inHomeRate = r == FXExt::FXDecimal(1, 0, 4);
  const FX::FXString& currency = invoice->currency;
  const FX::FXString& home = invoice->homeCurrency;
  const unsigned char withGrid = grid ? 1 : 0;

  const char* titles[4] = {"Megnevezés", "Adóalap", "Adó összege", "Összesen"};
  for (int i = 0; i < 4; i++)
    box(tr(titles[i]), u / 8, i == 0 ? 0xF22 : 0xB12, i == 0 ? 0x122 : 0x112, CELL_TITLE_FONT)
        ->setBackColor(labelBack);
  box("", STRETCH, 0x12, 0x12, CELL_TITLE_FONT);

  // The rows in print order, taken once.
  const FX::FXArray<VATItem*>& ordered = invoice->getOrderedVATItems();
  std::vector<const VATItem*> rows;
  for (FX::FXint i = 0; i < ordered.no(); i++) rows.push_back(ordered[i]);
  // With both kinds of lines the summary has three parts: advances, other items and the two
  // combined. Otherwise there is a single list of rows followed by the closing sum.
  const bool both = invoice->hasAdvanceLines && invoice->hasNormalLines;
  // Per VAT name the advance net plus the other net, in order of entry.
  FXExt::FXMap<FX::FXString, VATItem*> combined;
  // Keeps the order in which names were first stored, which the sort below uses to settle equal
  // rates.
  std::vector<FX::FXString> entered;
  const auto store = [&](const FX::FXString& name, VATItem* row) {
    FXExt::FXPair<FX::FXString, VATItem*>* pair = combined.find(name);
    if (pair) {
      // The loop over the other items stores an entry it has just found in the map; without this
      // test that entry would be freed while still in use.
      if (pair->value != row) delete pair->value;
      pair->value = row;
    } else {
      combined.set(name, row);
      entered.push_back(name);
    }
  };
  const auto label = [&](const char* text, unsigned plainFlags) {
    box(tr(text), u / 2, 0xD22, plainFlags, CELL_TITLE_FONT);
    box("", STRETCH, 0x12, 0x12, -1);
  };

  if (both) {
    label("Előlegek", 0x122);
    Sums advance;
    for (const VATItem* row : rows) {
      if (!row->advance) continue;
      // A copy, because the other items' net is added to it later and the invoice's own rows must
      // not change.
      store(row->name, new VATItem(*row));
      createVATITemRow(*row, withGrid, documentRounding);
      advance.add(*row);
    }
    createVATSumRow(advance.net, advance.vat, advance.gross, withGrid, currency, documentRounding);
    if (!inHomeRate)
      createVATSumRow(advance.homeNet, advance.homeVat, advance.homeGross, withGrid, home, homeRounding);
    label("Egyéb tételek", 0x322);
  }
  Sums others;
  for (const VATItem* row : rows) {
    // Advance rows are counted here only if the invoice has no normal lines; with both kinds they
    // were already printed above and would appear twice.
    const bool counted = (!row->advance && invoice->hasNormalLines) ||
                         (row->advance && invoice->hasAdvanceLines && !invoice->hasNormalLines);
    if (!counted) continue;
    FXExt::FXPair<FX::FXString, VATItem*>* pair = combined.find(row->name);
    // Starts from the advance copy of the same name or from a new row at zero. An advance net of
    // 100 and another net of 200 become 300, and calculate() has to run after that change of the
    // net.
    VATItem* entry = pair ? pair->value
                          : new VATItem(row->name, row->rate, FXExt::FXDecimal(0, 0, 4), false, FXExt::FXDecimal(0, 0, 4));
    entry->value += row->value;
    entry->calculate();
    store(row->name, entry);
    createVATITemRow(*row, withGrid, documentRounding);
    others.add(*row);
  }
  // Without both kinds the closing sum below is enough, and the combined rows are collected but
  // not printed.
  if (both) {
    createVATSumRow(others.net, others.vat, others.gross, withGrid, currency, documentRounding);
    if (!inHomeRate) createVATSumRow(others.homeNet, others.homeVat, others.homeGross, withGrid, home, homeRounding);
    label("Összesen", 0x322);
    // By rate; of equal rates the name entered last comes first.
    std::vector<std::pair<const VATItem*, size_t>> sorted;
    for (size_t i = 0; i < entered.size(); i++) sorted.emplace_back(combined.get(entered[i]), i);
    // The index settles equal rates in reverse: if AM and TM have the same rate and were entered
    // in this order, TM is printed first.
    std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) {
      if (isLessVATItem2(*a.first, *b.first)) return true;
      if (isLessVATItem2(*b.first, *a.first)) return false;
      return a.second > b.second;
    });
    for (const auto& entry : sorted) createVATITemRow(*entry.first, withGrid, documentRounding);
  }
  // The closing sum uses the invoice's own totals and not the sums collected above, and it is
  // printed in either case.
  createVATSumRow(invoice->value, invoice->vatValue, invoice->grossValue, withGrid, currency, documentRounding);
  if (!inHomeRate)
    createVATSumRow(invoice->getMNBValue(), invoice->getMNBVATValue(), invoice->getMNBGrossValue(), withGrid, home,
                    homeRounding);

  // Names are compared whole, so a row named KÜL-H brings its own legend and not the one for KÜL.
  for (const VATItem* row : rows)
    for (const Legend& legend : LEGENDS)
      if (row->name == legend.name) box(tr(legend.text), u / 2, 0x12, 0x12, CELL_TITLE_FONT);

  // The map's entries were all created in this method and are freed here; the rows taken from the
  // invoice are not.
  for (FX::FXint i = 0; i < combined.no(); i++) delete combined[i]->value;
}

void PrintableInvoiceFrame::createFooter() {
  TobrelSettings* settings = application->settings;
  const FX::FXString footerText = settings->FooterText->getValue();
  // Without a footer text the spacer below it is left out too; the two closing lines are printed
  // in any case.
  if (!footerText.empty()) {
    // The 0 repeats the default height and is there only to reach the last parameter, inner
    // margins of 5 instead of 2.
    box(footerText, STRETCH, 0xF44, 0x44, CELL_TITLE_FONT, 0, 5)->setBackColor(labelBack);
    box("", STRETCH, 0x44, 0x44, CELL_CONTENT_FONT);
  }
  box(fill(tr("Ez a számla a Korvane %s verziójával készült."), {application->version}), STRETCH, 0x224, 0x224,
      CELL_TITLE_FONT);
  box(tr("A program megfelel a 23/2014. (VI. 30.) NGM rendelet előírásainak."), STRETCH, 0x24, 0x24,
      CELL_CONTENT_FONT);
}

}
