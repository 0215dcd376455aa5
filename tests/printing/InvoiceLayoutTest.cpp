/*
 * Checks how an invoice is laid out, without printing it: a sample document goes through a
 * PrintableInvoiceFrame, and the boxes it places in its header, content and footer lists are
 * compared as text rows. A test changes the fixture's document and settings first, then calls
 * build(), then reads header(), content() or footer(). These read the current frame, so a change
 * made after build() shows only after the next one. Expected rows give text, hexadecimal flags,
 * share of the usable width and font name, so a moved, resized or restyled box shows up as a
 * differing row.
 */
#include "EntityPlugin.h"
#include "EntityPluginProxy.h"
#include "GuiTestSupport.h"
#include "Image.h"
#include "Invoice.h"
#include "InvoiceTranslator.h"
#include "InvoiceXMLTestSupport.h"
#include "PluginContainer.h"
#include "PrintableInvoiceFrame.h"
#include "Span.h"
#include "TobrelSettings.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

using Korvane::Invoice;
using Korvane::InvoiceItem;
using Korvane::PrintableInvoiceFrame;
using KorvaneTest::dec;

// The boxes of one list as "text|flags|width|font": widths as shares of the
// usable width after the layout, fonts by the layout's names.
typedef std::vector<std::string> Dump;

// Puts one row on each line of the output, so a failed comparison can be read as a line diff. Line
// breaks inside a box text become a backslash and an n, since they would otherwise look like extra
// rows. Rows are taken by value because they are edited here; the dumps themselves keep their real
// line breaks.
std::string joined(const Dump& rows) {
  std::string out;
  for (std::string row : rows) {
    for (size_t at = row.find('\n'); at != std::string::npos; at = row.find('\n', at)) row.replace(at, 1, "\\n");
    out += row + "\n";
  }
  return out;
}
#define EXPECT_ROWS(expected, actual) EXPECT_EQ(joined(expected), joined(actual))

// Holds one document and the frame last built from it. The document outlives the frame: TearDown()
// deletes the frame, while the document goes with the fixture's members afterwards.
class InvoiceLayoutTest : public KorvaneTest::GuiTest {
protected:
  std::unique_ptr<Invoice> document;
  PrintableInvoiceFrame* frame = nullptr;
  Korvane::TobrelSettings* settings = nullptr;

  void SetUp() override {
    GuiTest::SetUp();
    // A skipped base set-up leaves document, frame and settings null; TearDown() still works, as
    // deleting a null frame does nothing.
    if (IsSkipped()) return;
    settings = app.settings;
    document.reset(new Invoice(-1));
    KorvaneTest::fillDocument(*document);
    document->homeCurrency = "HUF";
  }

  void TearDown() override {
    // The frame was made on the base fixture's window, so it goes before the base takes its own
    // state down.
    delete frame;
    frame = nullptr;
    GuiTest::TearDown();
  }

  // Lays the document out in a new frame after the settings of the test.
  void build() {
    // Frees the previous layout first, so pointers taken from an earlier frame or its document
    // must not be used after this call.
    delete frame;
    frame = new PrintableInvoiceFrame(window);
    frame->create();
    frame->setInvoice(document.get());
    frame->createDocument();
  }

  // Finds the name by comparing font pointers, not font descriptions. The names stand in the order
  // of the frame's font indexes, so a new font there needs a name here at the same place, or the
  // lookup runs past the array. A font that is not one of the frame's gives "app".
  std::string fontName(FX::FXFont* font) const {
    static const char* names[] = {"title", "name", "header", "celltitle", "cell"};
    for (int i = 0; i < PrintableInvoiceFrame::FONT_COUNT; i++)
      if (frame->getFont(i) == font) return names[i];
    return "app";
  }

  // Divides each width by what the margins leave of the page, which keeps the expected numbers
  // independent of units. With 10 mm margins that is 838.95 - 2 * 39.48 = 759.99 units, so a first
  // column of 224.197 reads as 0.295. Four significant digits are kept. A box that is not a Span
  // has no text or font to read and shows as "<logo>" and "-".
  Dump dump(const FX::FXObjectListOf<Printing::Printable>& list) const {
    const float u = frame->getPageWidth() - frame->getDocument()->getMarginLeft() - frame->getDocument()->getMarginRight();
    Dump rows;
    for (FX::FXint i = 0; i < list.no(); i++) {
      const auto* bordered = dynamic_cast<const Printing::BorderedPrintable*>(list[i]);
      const auto* span = dynamic_cast<const Printing::Span*>(list[i]);
      char flags[16], width[32];
      snprintf(flags, sizeof flags, "%x", bordered->getFlags());
      snprintf(width, sizeof width, "%.4g", list[i]->getWidthField() / u);
      rows.push_back((span ? std::string(span->getText().text()) : std::string("<logo>")) + "|" + flags + "|" + width +
                     "|" + (span ? fontName(span->getFont()) : std::string("-")));
    }
    return rows;
  }
  Dump header() const { return dump(frame->getDocument()->getHeader()); }
  Dump content() const { return dump(frame->getDocument()->getContent()); }
  Dump footer() const { return dump(frame->getDocument()->getFooter()); }

  // The rows of `rows` that begin with `start`.
  static Dump starting(const Dump& rows, const std::string& start) {
    // The match is on the start of the whole row, so a search text may run on past the first bar
    // into flags, width and font. Box texts keep their real line breaks here, and a search text
    // must contain them too.
    Dump found;
    for (const std::string& row : rows)
      if (row.compare(0, start.size(), start) == 0) found.push_back(row);
    return found;
  }
  // Gives the first match, or -1 when no row begins with the text.
  static int indexOf(const Dump& rows, const std::string& start) {
    for (size_t i = 0; i < rows.size(); i++)
      if (rows[i].compare(0, start.size(), start) == 0) return int(i);
    return -1;
  }
  static Dump slice(const Dump& rows, int from, int count) {
    // A range outside the rows gives an empty dump. A row that indexOf() did not find therefore
    // ends as a failed comparison, not as a read out of bounds.
    if (from < 0 || from + count > int(rows.size())) return Dump();
    return Dump(rows.begin() + from, rows.begin() + from + count);
  }

  // Appends a line to the fixture's document. Its amounts enter the totals with the next
  // calculate(), which the tests call after all lines are in.
  InvoiceItem* line(const char* name, const char* quantity, const char* price, const char* key) {
    return KorvaneTest::addLine(*document, 0, name, "1234", "db", quantity, price, key);
  }
};

TEST_F(InvoiceLayoutTest, TheHeaderOfAnInvoiceWithAndWithoutGrid) {
  document->origin = 1;
  build();
  // Boxes follow each other from left to right and the widths show where a row ends: 0.25 + 0.5 +
  // 0.25, then 0.49 + 0.51, then a full 1. Party rows alternate seller and buyer at 0.5 each, so a
  // value one side lacks, such as the buyer's bank account, keeps an empty box to hold the
  // columns. COPYNO, COPYCNT, PAGENO and PAGECNT are still placeholders at this stage.
  const Dump plain = {
      "<logo>|101|0.25|-",
      "SZÁMLA|1141|0.5|title",
      "|141|0.25|app",
      "SZ-2024/000007|21|0.49|header",
      "Eredeti COPYNO/COPYCNT Példány|11|0.51|header",
      "PAGENO/PAGECNT oldal|11|1|header",
      "|1|1|cell",
      "Szállító:|121|0.5|name",
      "Vevő:|121|0.5|name",
      "Saját Kft.|21|0.5|name",
      "Vevő & Fia <Bt.>|21|0.5|name",
      "1111 Budapest, Fő utca 1. B ép. |21|0.5|header",
      "9000 Győr, Kossuth 5. 2. em. |21|0.5|header",
      "Bankszámla: 11111111-22222222|21|0.5|header",
      "|21|0.5|header",
      "Adószám: 11111111-2-41|21|0.5|header",
      "Adószám: 22222222-1-08|21|0.5|header",
      "Közösségi adószám: HU11111111|21|0.5|header",
      "|21|0.5|header",
      "|201|1|cell",
      "Fizetési mód:\nÁtutalás|21|0.25|header",
      "Teljesítés:\n2024.03.14|21|0.25|header",
      "Fizetési határidő:\n2024.03.23|21|0.25|header",
      "Kelt:\n2024.03.15|21|0.25|header",
      "|1|1|cell",
      "Megjegyzés:  Köszönjük & viszlát|1|1|cell",
      "|1|1|cell",
  };
  EXPECT_ROWS(plain, header());
  // Every header row ends with a stretch box or widths that fill the row.
  const Printing::Document* printed = frame->getDocument();
  // This loop has to run before the next build(), which deletes the frame that owns these boxes.
  for (FX::FXint i = 0; i < printed->getHeader().no(); i++)
    EXPECT_GT(printed->getHeader()[i]->getRowHeight(), 0) << plain[size_t(i)];

  settings->WithGrid->setValue(true);
  build();
  const std::vector<std::string> gridFlags = {"701", "1341", "b41", "421", "811", "c11", "301", "c21", "821", "c21",
                                              "821", "c21", "821", "c21", "821", "c21", "821", "c21", "821", "201",
                                              "f21", "b21", "b21", "b21", "1",   "f01", "1"};
  const Dump withGrid = header();
  // Stops the test when the counts differ, because the loop below indexes both lists with the same
  // number.
  ASSERT_EQ(gridFlags.size(), withGrid.size());
  // Cuts the flags out from behind the first bar, to the length of the expected text: the logo row
  // gives "701" where it gave "101" without the grid. Texts, widths and fonts are left to the
  // comparison above.
  for (size_t i = 0; i < gridFlags.size(); i++)
    EXPECT_EQ(gridFlags[i], withGrid[i].substr(withGrid[i].find('|') + 1, gridFlags[i].size() + 1).substr(0, gridFlags[i].size()))
        << withGrid[i];
}

TEST_F(InvoiceLayoutTest, TheTitleRowsFollowTheKindOfDocument) {
  // Kinds with a second title line get a full-width celltitle box under the title row, and the
  // 0x100 flag moves down to it: the logo has 101 for an advance invoice but 1 for a storno, whose
  // second line has 141. The copy label reads "MÁSOLAT" here, while the test above sets origin to
  // 1 and gets "Eredeti".
  const struct {
    Invoice::STATUS_TYPE status;
    bool grid;
    Dump rows;  // the first rows of the header
  } cases[] = {
      {Invoice::STORNO, false,
       {"<logo>|1|0.25|-", "SZTORNÓ SZÁMLA|1041|0.5|title", "|1|0.25|title",
        "Számlával egy tekintet alá eső okirat|141|1|celltitle", "SZ-2024/000007|21|0.49|header",
        "MÁSOLAT COPYNO/COPYCNT Példány|11|0.51|header", "PAGENO/PAGECNT oldal|11|1|header"}},
      {Invoice::CORRECTION, true,
       {"<logo>|601|0.25|-", "HELYESBÍTŐ SZÁMLA|1241|0.5|title", "|a01|0.25|title",
        "Számlával egy tekintet alá eső okirat|d41|1|celltitle"}},
      {Invoice::PROFORMA, false,
       {"<logo>|1|0.25|-", "PRO FORMA|1041|0.5|title", "|1|0.25|title",
        "Nem pénzügyi bizonylat. ÁFA visszaigénylésre nem használható.|141|1|celltitle"}},
      {Invoice::ADVANCE, false, {"<logo>|101|0.25|-", "SZÁMLA ELŐLEGRŐL|1141|0.5|title", "|141|0.25|app"}},
  };
  for (const auto& c : cases) {
    document->setStatus(c.status);
    settings->WithGrid->setValue(c.grid);
    build();
    // Compares as many leading rows as the case lists, so a case may stop after the boxes that
    // matter to it.
    EXPECT_ROWS(c.rows, slice(header(), 0, int(c.rows.size()))) << c.status;
  }

  // An offer shows its validity; with Invoice2013 the page line joins the reference.
  document->setStatus(Invoice::OFFER);
  document->comment = "";
  settings->WithGrid->setValue(false);
  settings->Invoice2013->setValue(true);
  build();
  const Dump rows = header();
  EXPECT_ROWS((Dump{"SZ-2024/000007|21|0.49|header", "PAGENO/PAGECNT oldal|11|0.51|header"}),
            slice(rows, indexOf(rows, "SZ-2024"), 2));
  // The offer has no "Teljesítés" date, yet its box stays with just a line break in it, so the
  // four quarters still fill the row. The date that an invoice labels as its payment deadline
  // appears under the validity label.
  EXPECT_ROWS((Dump{"Fizetési mód:\nÁtutalás|21|0.25|header", "\n|21|0.25|header",
                  "Érvényesség:\n2024.03.23|21|0.25|header", "Kelt:\n2024.03.15|21|0.25|header", "|1|1|cell"}),
            slice(rows, indexOf(rows, "Fizetési mód:"), 5));
  EXPECT_EQ("|1|1|cell", rows.back()) << "no comment rows";
  EXPECT_TRUE(starting(rows, "Megjegyzés").empty());
}

TEST_F(InvoiceLayoutTest, PartyRowsAppearWhenEitherSideHasTheValue) {
  Korvane::Partner* seller = document->seller;
  Korvane::Partner* buyer = document->buyer;
  // Clears and sets the values so that each row is missing on one side or on both. A row with a
  // value on one side keeps an empty box for the other; a row with none, here both tax numbers,
  // disappears.
  seller->bankaccount = "";
  buyer->bankaccount = "22222222-33333333";
  seller->eutaxnr = "";
  seller->taxnr = "";
  buyer->taxnr = "";
  buyer->zip = "0000";
  seller->countrycode = "DE";
  seller->countryname = "Németország";
  seller->entrepreneur = 1;
  buyer->entrepreneur = 0;
  buyer->companyregno = "ER-99";
  build();
  const Dump rows = header();
  const int address = indexOf(rows, "1111 Budapest");
  // The zip "0000" leaves the buyer's address box empty, and the foreign country is appended to
  // the seller's address. The registration number appears for the seller, whose entrepreneur value
  // is 1, but the buyer's "ER-99" does not, since that side has 0.
  EXPECT_ROWS((Dump{"1111 Budapest, Fő utca 1. B ép. , Németország|21|0.5|header", "|21|0.5|header",
                  "|21|0.5|header", "Bankszámla: 22222222-33333333|21|0.5|header",
                  "Nyilvántartási szám: 01-09-123456|21|0.5|header", "|21|0.5|header", "|201|1|cell"}),
            slice(rows, address, 7));
  EXPECT_TRUE(starting(rows, "Adószám").empty());
  EXPECT_TRUE(starting(rows, "Közösségi").empty());

  // A bank account with a note wraps its box to two lines.
  seller->bankaccount = "11111111-22222222";
  // The split has to follow the assignment and come before the note is set, because the note goes
  // on entry 0 of the resulting list.
  seller->bankaccountsplit();
  seller->bankAccounts->at(0)->info = "OTP Bank";
  build();
  EXPECT_EQ(1u, starting(header(), "Bankszámla: 11111111-22222222\nOTP Bank|21|0.5|header").size());
}

TEST_F(InvoiceLayoutTest, TheLineTableFollowsItsColumnsGroupsAndNotes) {
  // Lines: "Csavar" in group "Vasáru", "Szerelés" with a comment, "Könyv" at 5%.
  build();
  Dump rows = content();
  // The eight default widths add up to 1: 0.295 + 0.08 + 0.1 + 0.07 + 0.13 + 0.07 + 0.13 + 0.125.
  // Numeric columns carry 0x10 in their flags where text columns carry 0x20.
  EXPECT_ROWS((Dump{"Megnevezés|122|0.295|celltitle", "VTSZ/SZJ|122|0.08|celltitle", "Mennyiség|112|0.1|celltitle",
                  "Egység|122|0.07|celltitle", "Nettó \negységár|112|0.13|celltitle", "ÁFA|112|0.07|celltitle",
                  "Nettó \nösszesen|112|0.13|celltitle", "Összesen|112|0.125|celltitle"}),
            slice(rows, 0, 8));
  // Ungrouped lines first, then the group's title and its line.
  EXPECT_ROWS((Dump{"Szerelés|22|0.295|cell", "43.21|22|0.08|cell", "3|12|0.1|cell", "óra|22|0.07|cell",
                  "8 000|12|0.13|cell", "27%|12|0.07|cell", "24 000|12|0.13|cell", "30 480|12|0.125|cell",
                  "|22|0.01316|cell", "helyszínen |22|0.9868|cell"}),
            slice(rows, 8, 10));
  // Eight titles, the eight cells of "Szerelés" and the two boxes of its comment come first, so
  // the next line begins at index 18. Its own eight cells put the group title at 26. The comment's
  // indent of 0.01316 is 10 of the 759.99 usable units.
  EXPECT_EQ(18, indexOf(rows, "Könyv|22|"));
  EXPECT_ROWS((Dump{"Vasáru|122|1|celltitle", "Csavar \"M6\"|22|0.295|cell"}), slice(rows, 26, 2));
  EXPECT_EQ(-1, indexOf(rows, "Összesen:|"));

  // Group sums, a line in another rate, a plug-in's text, no VTSZ/SZJ column, the grid.
  settings->ItemGroupNameSum->setValue(true);
  settings->WithGrid->setValue(true);
  // The weights add up to 9, so the first column gets 3/9 = 0.3333 and the others 1/9 = 0.1111.
  // The zero removes the second column altogether, which leaves seven boxes in a line instead of
  // eight.
  app.reg().writeStringEntry("Invoice", "ColumnWidth", "3 0 1 1 1 1 1 1");
  document->currency = "EUR";
  document->currencyRate = dec("390");
  InvoiceItem* foreign = line("Tanácsadás", "1", "100", "27%");
  foreign->groupName = "Vasáru";
  // This line's own rate differs from the document's 390, which is what brings out the note
  // checked below. It is set before calculate().
  foreign->setCurrencyRate(dec("400"));
  line("Csomag", "1", "10", "27%")->groupName = "Zárás";
  document->calculate();

  Korvane::Plugin::PluginContainer* plugin = new Korvane::Plugin::PluginContainer(&app, "T", "T", "1", "");
  app.plugins.append(plugin);
  // Supplies a text for invoice lines, which the layout prints under the line in the same indented
  // form as its comment, and after that comment.
  struct LineText : Korvane::Plugin::EntityPlugin {
    explicit LineText(Korvane::Plugin::PluginContainer* c) : EntityPlugin(c) { stringWeight = 150; }
    bool canHandle(const FX::FXMetaClass& entityClass) const override {
      // Building a std::string makes this a comparison of characters, not of pointers. Accepting
      // this class name alone is also what makes the cast in toString() valid.
      return entityClass.getClassName() == std::string("InvoiceItem");
    }
    FX::FXString toString(Korvane::Entity* entity) const override {
      return "Sarzs: " + static_cast<InvoiceItem*>(entity)->name;
    }
  };
  plugin->modules.append(new LineText(plugin));
  // The proxy is made anew after the module has been appended, so that the layout works with hooks
  // created while the plug-in was listed.
  delete app.entityHooks;
  app.entityHooks = new Korvane::Plugin::EntityPluginProxy(&app);
  build();
  rows = content();
  EXPECT_EQ(-1, indexOf(rows, "VTSZ/SZJ"));
  EXPECT_ROWS((Dump{"Szerelés|e22|0.3333|cell", "3|b12|0.1111|cell", "óra|b22|0.1111|cell", "8 000|b12|0.1111|cell",
                  "27%|b12|0.1111|cell", "24 000|b12|0.1111|cell", "30 480|b12|0.1111|cell", "|422|0.01316|cell",
                  "helyszínen |822|0.9868|cell", "|422|0.01316|cell", "Sarzs: Szerelés|822|0.9868|cell"}),
            slice(rows, indexOf(rows, "Szerelés"), 11));
  const int tanacs = indexOf(rows, "Tanácsadás");
  EXPECT_ROWS((Dump{"Tanácsadás|e22|0.3333|cell", "1|a12|0.1111|cell", "db|a22|0.1111|cell"}), slice(rows, tanacs, 3));
  // The note starts seven boxes after the line's name, one for each column shown. It converts the
  // VAT, not the net price: 27% of 100 is 27 EUR, and 27 * 400 = 10 800 HUF.
  EXPECT_ROWS((Dump{"|422|0.01316|cell", "(1 EUR = 400 HUF, 27 EUR = 10 800 HUF)|822|0.9868|cell"}),
            slice(rows, tanacs + 7, 2));
  EXPECT_EQ("(1 EUR = 400 HUF, 27 EUR = 10 800 HUF)", std::string(foreign->printNote.text()));
  // The group "Vasáru" (Csavar and Tanácsadás) closes with its sums before "Zárás" begins.
  const int zaras = indexOf(rows, "Zárás|");
  // A group closes with five boxes: four for the sums and a spacer. The net is 3 001.25 + 100 = 3
  // 101.25 and the gross 3 811.59 + 127 = 3 938.59.
  EXPECT_ROWS((Dump{"Összesen:|e22|0.25|celltitle", "3 101.25|e12|0.125|celltitle", "3 938.59|e12|0.125|celltitle",
                  "|e22|0.5|celltitle", "|12|1|app"}),
            slice(rows, zaras - 5, 5));
  // The last group has no following title to close it, so its sums are looked for directly before
  // the grand total.
  EXPECT_EQ("Összesen:|e22|0.25|celltitle", rows[size_t(indexOf(rows, "Fizetendő") - 5)]);
  EXPECT_ROWS((Dump{"Fizetendő összesen (EUR):|f22|0.3333|celltitle", "|312|0.1111|celltitle",
                  "|322|0.1111|celltitle", "|312|0.1111|celltitle", "|322|0.1111|celltitle",
                  "32 101.25|b12|0.1111|celltitle", "39 671|b12|0.1111|celltitle"}),
            slice(rows, indexOf(rows, "Fizetendő"), 7));
  // Takes the plug-in out of the application before deleting it, then replaces the proxy made
  // while it was listed. The checks above are EXPECTs, which do not leave the function; an ASSERT
  // there would skip this.
  app.plugins.erase(app.plugins.find(plugin));
  delete plugin;
  delete app.entityHooks;
  app.entityHooks = new Korvane::Plugin::EntityPluginProxy(&app);
}

TEST_F(InvoiceLayoutTest, AmountsInWordsOrTheRateLineAndTheVATSummary) {
  build();
  Dump rows = content();
  const int total = indexOf(rows, "Fizetendő összesen (HUF):");
  ASSERT_GE(total, 0);
  // The total row has eight boxes, one for each column, so the words start at total + 8. Each VAT
  // row is four boxes of 0.125 and a filler of 0.5. For 27% the net is 24 000 + 3 001.25 = 27
  // 001.25, the VAT 7 290.34 and the gross 34 291.59.
  EXPECT_ROWS((Dump{"Azaz: harminckilencezer-ötszázharmincegy HUF|12|1|celltitle", "|12|1|app",
                  "Megnevezés|122|0.125|celltitle", "Adóalap|112|0.125|celltitle", "Adó összege|112|0.125|celltitle",
                  "Összesen|112|0.125|celltitle", "|12|0.5|celltitle", "5%|122|0.125|cell", "4 990|112|0.125|cell",
                  "249.5|112|0.125|cell", "5 239.5|112|0.125|cell", "|12|0.5|app", "27%|122|0.125|cell",
                  "27 001.25|112|0.125|cell", "7 290.34|112|0.125|cell", "34 291.59|112|0.125|cell", "|12|0.5|app",
                  "Összesen (HUF):|22|0.125|celltitle", "31 991.25|12|0.125|celltitle", "7 539.84|12|0.125|celltitle",
                  "39 531.09|12|0.125|celltitle", "|12|0.5|celltitle"}),
            slice(rows, total + 8, 22));
  EXPECT_EQ(total + 30, int(rows.size())) << "no home-currency rows, no legend";

  // RoundVAT rounds the VAT rows of a HUF document to whole numbers, not its lines.
  settings->RoundVAT->setValue(true);
  build();
  rows = content();
  // Each amount is rounded by itself, so a row need not add up: 34 291.59 becomes 34 292, although
  // 27 001 + 7 290 is 34 291.
  EXPECT_ROWS((Dump{"27%|122|0.125|cell", "27 001|112|0.125|cell", "7 290|112|0.125|cell", "34 292|112|0.125|cell"}),
            slice(rows, indexOf(rows, "27%|122"), 4));
  EXPECT_EQ(1u, starting(rows, "31 991.25|212|0.13|celltitle").size());

  // A EUR document: the rate line, its own VAT rows with decimals, the home rows rounded.
  document->currency = "EUR";
  document->currencyRate = dec("390.456");
  document->calculate();
  build();
  rows = content();
  EXPECT_TRUE(starting(rows, "Azaz").empty());
  // The converted amount comes from the unrounded values: 39 531.0875 * 390.456 = 15 435 150.3.
  // Multiplying the printed 39 531 by the printed 390.46 would give 15 435 274.26.
  EXPECT_ROWS((Dump{"(1 EUR = 390.46 HUF), 39 531 EUR = 15 435 150.3 HUF|12|1|cell"}), starting(rows, "(1 EUR"));
  // RoundVAT is still on from the step above, yet the EUR rows keep their decimals.
  EXPECT_EQ(1u, starting(rows, "7 290.34|112|0.125|cell").size());
  const Dump sums = starting(rows, "Összesen (");
  EXPECT_ROWS((Dump{"Összesen (EUR):|22|0.125|celltitle", "Összesen (HUF):|22|0.125|celltitle"}), sums);
  // Net, VAT and gross are rounded separately here too: 12 491 176 + 2 943 975 is one more than
  // the gross shown.
  EXPECT_ROWS((Dump{"Összesen (HUF):|22|0.125|celltitle", "12 491 176|12|0.125|celltitle",
                  "2 943 975|12|0.125|celltitle", "15 435 150|12|0.125|celltitle"}),
            slice(rows, indexOf(rows, "Összesen (HUF)"), 4));

  // Below 1 the rate reads the other way round.
  document->currency = "XYZ";
  // The inverse is printed for such a rate: 1 / 0.0025 = 400.
  document->currencyRate = dec("0.0025");
  document->calculate();
  build();
  EXPECT_EQ(1u, starting(content(), "(1 HUF = 400 XYZ), 39 531 XYZ = ").size());
}

TEST_F(InvoiceLayoutTest, AdvanceDeductionsGetTheirOwnSectionsAndExemptionsTheirLegends) {
  // Runs from the end because erasing an item shortens the list; going forward would step over
  // items.
  for (FX::FXint i = document->items.no() - 1; i >= 0; i--) document->eraseItem(i);
  InvoiceItem* advance = line("Előleg", "-1", "1000", "27%");
  advance->sourceType = InvoiceItem::SOURCE_ADVANCE;
  advance->itemType = InvoiceItem::ITEM_ADVANCE;
  line("Munka", "1", "3000", "27%");
  line("Könyv", "1", "200", "5%");
  InvoiceItem* am = line("Mentes munka", "1", "50", "AM");
  am->novat = InvoiceItem::NOVAT_AM;
  InvoiceItem* fa = line("Fordított", "1", "70", "27%");
  fa->novat = InvoiceItem::NOVAT_FA;
  document->calculate();
  build();
  const Dump rows = content();
  // Collects the name column of the VAT summary: rate names, section titles and total rows. The
  // line table also has a "Megnevezés" title, but with width 0.295, so the width of 0.125 in the
  // search marks where the summary begins.
  const Dump names = [&]() {
    Dump found;
    bool inSummary = false;
    for (const std::string& row : rows) {
      if (row.rfind("Megnevezés|122|0.125", 0) == 0) inSummary = true;
      if (inSummary && (row.find("|122|0.125|") != std::string::npos || row.find("|122|0.5|") != std::string::npos ||
                        row.find("|322|0.5|") != std::string::npos || row.find("Összesen (") == 0))
        found.push_back(row.substr(0, row.find('|')));
    }
    return found;
  }();
  // Of the rows without a rate the model orders the later one first; in the
  // combined section the name that entered the map later comes first.
  EXPECT_ROWS((Dump{"Megnevezés", "Előlegek", "27%", "Összesen (HUF):", "Egyéb tételek", "FA", "AM", "5%", "27%",
                    "Összesen (HUF):", "Összesen", "AM", "FA", "5%", "27%", "Összesen (HUF):"}),
            names);
  // The combined 27% row holds the advance's net and the work's.
  const int combined = indexOf(rows, "Összesen|322|0.5|");
  // The section title takes two boxes and the AM, FA and 5% rows five each, so 27% begins 2 + 3 *
  // 5 = 17 boxes on. Its net is 3 000 - 1 000 = 2 000; the reverse-charge 70 is counted under FA,
  // though that line was added with 27%.
  EXPECT_ROWS((Dump{"27%|122|0.125|cell", "2 000|112|0.125|cell", "540|112|0.125|cell", "2 540|112|0.125|cell"}),
            slice(rows, combined + 17, 4));
  EXPECT_ROWS((Dump{"FA = Fordított adózás.\nAz ÁFA megfizetésére a vevő kötelezett\naz ÁFA tv. 142. § szerint.|12|0.5|celltitle",
                    "AM = Alanyi mentes\nMentes az adó alól.|12|0.5|celltitle"}),
            Dump(rows.end() - 2, rows.end()));
}

TEST_F(InvoiceLayoutTest, TheFooterAndTranslatedLabels) {
  app.version = "2020.06.30";
  build();
  EXPECT_ROWS((Dump{"Ez a számla a Korvane 2020.06.30 verziójával készült.|224|1|celltitle",
                  "A program megfelel a 23/2014. (VI. 30.) NGM rendelet előírásainak.|24|1|cell"}),
            footer());
  // A footer text adds two boxes in front, itself and a blank one, so the program line moves from
  // index 0 to 2. The check of the translated footer further down relies on this.
  settings->FooterText->setValue("Köszönjük a vásárlást!");
  settings->WithGrid->setValue(true);
  build();
  EXPECT_ROWS((Dump{"Köszönjük a vásárlást!|f44|1|celltitle", "|44|1|cell",
                  "Ez a számla a Korvane 2020.06.30 verziójával készült.|224|1|celltitle",
                  "A program megfelel a 23/2014. (VI. 30.) NGM rendelet előírásainak.|24|1|cell"}),
            footer());

  // Labels go through the document's translator; data and the plain formats stay.
  Korvane::Plugin::InvoiceTranslator english;
  // The keys are the Hungarian texts as the layout holds them, format strings included. A
  // translation is looked up before the values go in, which is why one entry serves any version or
  // tax number.
  const char* pairs[][2] = {{"SZÁMLA", "INVOICE"},
                            {"Szállító:", "Seller:"},
                            {"%s %d/%d Példány", "%s copy %d of %d"},
                            {"Adószám: %s", "Tax number: %s %s %d"},
                            {"Megnevezés", "Description"},
                            {"Ez a számla a Korvane %s verziójával készült.", "Made with Korvane %s."},
                            {"Fizetendő összesen (%s):", "Total (%s):"}};
  for (auto& pair : pairs) english.translations.insert(pair[0], pair[1]);
  document->setTranslator(&english);
  document->origin = 1;
  build();
  const Dump head = header();
  EXPECT_EQ("INVOICE|1341|0.5|title", head[1]);
  EXPECT_EQ("Eredeti copy COPYNO of COPYCNT|811|0.51|header", head[4]);
  EXPECT_EQ(1u, starting(head, "Seller:|").size());
  EXPECT_EQ(1u, starting(head, "Vevő & Fia <Bt.>|").size());
  // The label has one value, so only the first conversion of the translation is filled in; the
  // surplus ones are printed as plain text.
  EXPECT_EQ(1u, starting(head, "Tax number: 11111111-2-41 %s %d|").size()) << "a translation cannot read more";
  EXPECT_EQ(1u, starting(content(), "Description|e22|").size());
  EXPECT_EQ(1u, starting(content(), "Total (HUF):|").size());
  EXPECT_EQ("Made with Korvane 2020.06.30.|224|1|celltitle", footer()[2]);
  // The translator is local to this test, while the document lives until the fixture is destroyed
  // and must not keep a pointer to it.
  document->setTranslator(nullptr);
}

TEST_F(InvoiceLayoutTest, MarginsOrientationAndColumnWidthsComeFromTheSettings) {
  const struct {
    int millimetres;
    float units;
  } margins[] = {{10, 39.48f}, {15, 59.22f}, {0, 0}, {1, 2.82f}, {-5, 0}};
  for (const auto& m : margins) {
    EXPECT_NEAR(m.units, PrintableInvoiceFrame::marginToUnits(m.millimetres < 0 ? 0 : m.millimetres), 0.001)
        << m.millimetres;
  }
  const struct {
    const char* setting;
    bool used;
    double first, second;
  } widths[] = {{"1 1 1 1 1 1 1 1", true, 0.125, 0.125},   {"2 0 1 1 1 1 1 1", true, 0.25, 0},
                {"1 2 3", false, 0, 0},                    {"1 1 1 1 1 1 1 1 1", false, 0, 0},
                {"a 1 1 1 1 1 1 1", true, 0, 1.0 / 7},     {"-1 1 1 1 1 1 1 2", false, 0, 0},
                {"0 0 0 0 0 0 0 0", false, 0, 0},          {"1 1  1 1 1 1 1 1", false, 0, 0},
                {"", false, 0, 0}};
  for (const auto& w : widths) {
    FX::FXArray<double> fractions;
    // Starts at a value the function does not produce, so the check for 0 after a refused setting
    // proves that the sum was written.
    double sum = -1;
    EXPECT_EQ(w.used, PrintableInvoiceFrame::readColumnWidths(w.setting, fractions, sum)) << w.setting;
    EXPECT_EQ(w.used ? 8 : 0, fractions.no()) << w.setting;
    if (w.used) {
      EXPECT_NEAR(w.first, fractions[0], 1e-9) << w.setting;
      EXPECT_NEAR(w.second, fractions[1], 1e-9) << w.setting;
    } else {
      EXPECT_EQ(0, sum) << w.setting;
    }
  }

  // The frame: A4 portrait by default, swapped in landscape; bad margins do not eat the page.
  const struct {
    // A negative top margin becomes 0, while a left margin wider than the page falls back to
    // 39.48, the 10 mm value. The first column follows the usable width: 0.295 * (1185.81 - 2 *
    // 39.48) = 326.521 in landscape.
    bool landscape;
    int top, left, right;
    float width, height, marginTop, marginLeft, column0;
  } frames[] = {{false, 10, 10, 10, 838.95f, 1185.81f, 39.48f, 39.48f, 224.197f},
                {true, 15, 10, 10, 1185.81f, 838.95f, 59.22f, 39.48f, 326.521f},
                {false, -3, 400, 10, 838.95f, 1185.81f, 0, 39.48f, 224.197f}};
  for (const auto& f : frames) {
    settings->Landscape->setValue(f.landscape);
    settings->Top->setValue(f.top);
    settings->Left->setValue(f.left);
    settings->Right->setValue(f.right);
    build();
    EXPECT_FLOAT_EQ(f.width, frame->getPageWidth());
    EXPECT_FLOAT_EQ(f.height, frame->getPageHeight());
    EXPECT_NEAR(f.marginTop, frame->getDocument()->getMarginTop(), 0.001);
    EXPECT_NEAR(f.marginLeft, frame->getDocument()->getMarginLeft(), 0.001);
    EXPECT_NEAR(f.column0, frame->getColumnWidth(0), 0.01) << f.landscape;
    // Valid column indexes are 0 to 7; one on either side has no width.
    EXPECT_EQ(0, frame->getColumnWidth(8));
    EXPECT_EQ(0, frame->getColumnWidth(-1));
  }
}

}
