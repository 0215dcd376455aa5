/*
 * Prints documents to PDF files through PrintableInvoiceDialog and checks what comes out: page
 * counts, page texts and, for the logo, a pixel. A case describes how its document differs from
 * the common one; document() builds and calculates it, the dialog prints it, and the file is read
 * back. Documents ask for two copies, and the file holds all pages of the first copy before those
 * of the second, which is why page numbers are computed from the copy and the frame's page count.
 */
#include "GuiTestSupport.h"
#include "Invoice.h"
#include "InvoiceXMLTestSupport.h"
#include "PrintTestSupport.h"
#include "PrintableInvoiceDialog.h"
#include "PrintableInvoiceFrame.h"
#include "ScriptedAnswers.h"
#include "TobrelSettings.h"

#include <FXPNGImage.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

using Korvane::Invoice;
using Korvane::InvoiceItem;
using Korvane::PrintableInvoiceDialog;
using KorvaneTest::dec;

// Counts matches that do not overlap, since the search goes on behind each match. The part must
// not be empty, or the search would stay in one place.
size_t occurrences(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) count++;
  return count;
}

// One kind of document and what its print must show.
struct Kind {
  // Goes into the document's reference and from there into the name of the PDF, so it has to be
  // unique within a test and fit for a file name.
  std::string name;
  Invoice::STATUS_TYPE status;
  // May be left null when the common document is enough; document() tests it before the call.
  std::function<void(Invoice&)> shape;  // lines and values beyond the common ones
  std::vector<std::string> perCopy;     // texts found once in every copy
};

// Prepares the database, an output folder and a fixed version text, which the printed footer
// contains, and builds the documents for the tests.
class InvoicePrintTest : public KorvaneTest::GuiTest {
protected:
  std::string folder;

  void SetUp() override {
    GuiTest::SetUp();
    if (IsSkipped()) return;
    // document() reads from this database when it initialises an invoice, so it has to exist
    // before the first call.
    prepareDatabase();
    folder = KorvaneTest::TempEnvironment::work() + "/nyomtatas";
    KorvaneTest::makeFolders(folder);
    app.version = "2020.06.30";
  }

  // A document of the kind on the company database, calculated.
  std::unique_ptr<Invoice> document(const Kind& kind) {
    std::unique_ptr<Invoice> d(new Invoice(-1));
    d->setStatus(kind.status);
    KorvaneTest::fillDocument(*d);
    d->reference = ("SZ-2024/" + kind.name).c_str();
    d->init(app.getDB());
    // The rate is set after init() and before the shape runs, so a shape can still replace it, as
    // the euro case does with 390.5.
    d->currencyRate = dec("1");
    d->copies = 2;
    d->origin = 1;
    if (kind.shape) kind.shape(*d);
    // Comes after the shape because the shape changes lines, rates and exemptions that the totals
    // depend on.
    d->calculate();
    return d;
  }
};

// Erases from the end, as each erased item shortens the list the index runs over.
const auto clearLines = [](Invoice& d) {
  for (FX::FXint i = d.items.no() - 1; i >= 0; i--) d.eraseItem(i);
};

InvoiceItem* addLine(Invoice& d, const char* name, const char* quantity, const char* price, const char* key) {
  return KorvaneTest::addLine(d, 0, name, "9999", "db", quantity, price, key);
}

TEST_F(InvoicePrintTest, EveryKindPrintsItsPagesForEachCopyWithItsHeaderTotalsAndFooter) {
  const std::vector<Kind> kinds = {
      {"szamla", Invoice::INVOICE, nullptr, {"Azaz: harminckilencezer-ötszázharmincegy HUF", "39 531.09"}},
      {"storno", Invoice::STORNO,
       [](Invoice& d) {
         // Turns each quantity into -1, so the total is negative and its words begin with
         // "mínusz".
         for (FX::FXint i = 0; i < d.items.no(); i++) d.items[i]->setQuantity(dec("-1"));
       },
       {"Azaz: mínusz", "Fizetendő összesen (HUF):"}},
      {"helyesbito", Invoice::CORRECTION, nullptr, {"Fizetendő összesen (HUF):"}},
      {"ajanlat", Invoice::OFFER, nullptr, {"Érvényesség:"}},
      {"proforma", Invoice::PROFORMA, nullptr, {"Fizetendő összesen (HUF):"}},
      {"euro", Invoice::INVOICE,
       [](Invoice& d) {
         d.currency = "EUR";
         d.currencyRate = dec("390.5");
       },
       {"(1 EUR = 390.5 HUF), 39 531 EUR = 15 436 889.67 HUF", "(EUR):", "(HUF):"}},
      {"eloleg", Invoice::INVOICE,
       [](Invoice& d) {
         clearLines(d);
         InvoiceItem* advance = addLine(d, "Előleg levonása", "-1", "1000", "27%");
         advance->sourceType = InvoiceItem::SOURCE_ADVANCE;
         advance->itemType = InvoiceItem::ITEM_ADVANCE;
         addLine(d, "Munkadíj", "1", "3000", "27%");
         addLine(d, "Kézikönyv", "2", "100", "5%");
       },
       {"Előlegek", "Egyéb tételek", "Azaz: kettőezer-hétszázötven HUF"}},
      {"csoportos", Invoice::INVOICE,
       [](Invoice& d) {
         addLine(d, "Anyag A1", "1", "100", "27%")->groupName = "A";
         addLine(d, "Anyag B1", "1", "200", "27%")->groupName = "B";
       },
       {"Vasáru", "Összesen:"}},
      {"mentes", Invoice::INVOICE,
       [](Invoice& d) {
         clearLines(d);
         addLine(d, "Alanyi", "1", "100", "27%")->novat = InvoiceItem::NOVAT_AM;
         addLine(d, "Fordított", "1", "100", "27%")->novat = InvoiceItem::NOVAT_FA;
         addLine(d, "Tárgyi", "1", "100", "TM");
       },
       {"AM = Alanyi mentes", "FA = Fordított adózás.", "TM = Tárgyi mentes."}},
  };
  app.settings->ItemGroupNameSum->setValue(true);
  for (const Kind& kind : kinds) {
    SCOPED_TRACE(kind.name);
    std::unique_ptr<Invoice> d = document(kind);
    PrintableInvoiceDialog dialog(window);
    // The %ID in the path is replaced by the reference with its slash turned into a dash:
    // "SZ-2024/szamla" is written to SZ-2024-szamla.pdf.
    dialog.printToFile((folder + "/%ID.pdf").c_str());
    dialog.setInvoice(d.get());
    dialog.create();
    // Stands ready for questions during printing; the check below requires that none was asked.
    KorvaneTest::ScriptedAnswers answers;
    // The caller releases the returned list. It is not null after this print and holds no entries.
    FX::FXObjectListOf<Printing::CopyData>* copies = dialog.printDocument();
    ASSERT_NE(nullptr, copies);
    EXPECT_EQ(0, copies->no());
    Printing::CopyData::release(copies);
    EXPECT_TRUE(answers.asked.empty());

    const std::string path = folder + "/SZ-2024-" + kind.name + ".pdf";
    const int pages = dialog.getFrame()->getDocument()->getNumberOfPages();
    // An ASSERT, because the loops below compute page numbers from this count. With three pages,
    // page 1 of the second copy is page (2 - 1) * 3 + 1 = 4 of the file.
    ASSERT_EQ(2 * pages, KorvaneTest::pdfPages(path));
    EXPECT_EQ("595 x 841 pts (A4)", KorvaneTest::pdfInfo(path, "Page size"));
    // Both texts are taken from the document, so one loop serves all kinds. An empty disclaimer is
    // found in any text and so demands nothing.
    const std::string title = d->getPrintName().text(), disclaimer = d->getDisclaimer().text();
    for (int copy = 1; copy <= 2; copy++) {
      std::string copyText;
      for (int page = 1; page <= pages; page++) {
        const std::string text = KorvaneTest::pdfText(path, (copy - 1) * pages + page);
        copyText += text;
        for (const std::string& expected :
             {title, disclaimer, "SZ-2024/" + kind.name, std::string("Saját Kft."), std::string("Vevő & Fia <Bt.>"),
              "Eredeti " + std::to_string(copy) + "/2 Példány",
              std::to_string(page) + "/" + std::to_string(pages) + " oldal",
              std::string("Ez a számla a Korvane 2020.06.30 verziójával készült."),
              std::string("A program megfelel a 23/2014. (VI. 30.) NGM rendelet előírásainak.")})
          EXPECT_NE(std::string::npos, text.find(expected)) << copy << "/" << page << ": " << expected << "\n" << text;
      }
      // The total must occur once in a whole copy, unlike the header and footer texts, which are
      // required on each page.
      EXPECT_EQ(1u, occurrences(copyText, "Fizetendő összesen (" + std::string(d->currency.text()) + "):"));
      EXPECT_NE(std::string::npos, copyText.find(Invoice::formatNumber(d->payable.round(2).toString()).text()));
      for (const std::string& expected : kind.perCopy)
        EXPECT_NE(std::string::npos, copyText.find(expected)) << copy << ": " << expected << "\n" << copyText;
    }
    if (kind.name == "szamla") KorvaneTest::pdfFirstPageAsPNG(path, std::string(KORVANE_BUILD_PREFIX) + "/screenshots/invoice-pdf-page-1");
    if (kind.name == "euro") KorvaneTest::pdfFirstPageAsPNG(path, std::string(KORVANE_BUILD_PREFIX) + "/screenshots/euro-invoice-pdf-page-1");
  }
}

TEST_F(InvoicePrintTest, APrintedUnitPriceShowsItsDecimalsSoTheLineAddsUp) {
  const struct {
    Kind kind;
    std::vector<std::string> shown;
    std::vector<std::string> absent;
  } cases[] = {
      // 3 × 4.71 would be 14.13: the price prints as it is held.
      {{"negytizedes", Invoice::INVOICE,
        [](Invoice& d) {
          clearLines(d);
          d.currency = "EUR";
          d.currencyRate = dec("390.5");
          addLine(d, "Csavar", "3", "4.7073", "27%");
          addLine(d, "Alátét", "2", "0.12345", "27%");
        },
        {}},
       {"4.7073", "14.12", "0.1235", "0.25"},
       {"4.71 ", "0.12 "}},
      {{"ketizedes", Invoice::INVOICE,
        [](Invoice& d) {
          clearLines(d);
          addLine(d, "Festék", "2", "1250.50", "27%");
          addLine(d, "Ecset", "1", "300", "27%");
        },
        {}},
       {"1 250.5", "2 501", "300"},
       {"1 250.50"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind.name);
    std::unique_ptr<Invoice> d = document(c.kind);
    PrintableInvoiceDialog dialog(window);
    dialog.printToFile((folder + "/%ID.pdf").c_str());
    dialog.setInvoice(d.get());
    dialog.create();
    Printing::CopyData::release(dialog.printDocument());
    const std::string text = KorvaneTest::pdfText(folder + "/SZ-2024-" + c.kind.name + ".pdf", 1);
    for (const std::string& expected : c.shown) EXPECT_NE(std::string::npos, text.find(expected)) << expected << "\n" << text;
    for (const std::string& unexpected : c.absent) EXPECT_EQ(std::string::npos, text.find(unexpected)) << unexpected;
  }
}

TEST_F(InvoicePrintTest, ALongDocumentRepeatsItsHeaderButNotItsTitlesOrLines) {
  Kind longOne{"hosszu", Invoice::INVOICE,
               [](Invoice& d) {
                 clearLines(d);
                 // The number is padded to three digits so that no name is part of another; an
                 // unpadded "Tétel 1" would also be counted in "Tétel 10".
                 for (int i = 1; i <= 90; i++) addLine(d, FX::FXStringFormat("Tétel %03d", i).text(), "1", "10", "27%");
               },
               {}};
  app.settings->WithGrid->setValue(true);
  std::unique_ptr<Invoice> d = document(longOne);
  PrintableInvoiceDialog dialog(window);
  dialog.printToFile((folder + "/hosszu.pdf").c_str());
  dialog.setInvoice(d.get());
  dialog.create();
  Printing::CopyData::release(dialog.printDocument());
  const std::string path = folder + "/hosszu.pdf";
  const int pages = dialog.getFrame()->getDocument()->getNumberOfPages();
  // Fewer pages would hardly test the repeated header, so the 90 lines must spread over at least
  // three.
  ASSERT_GE(pages, 3);
  ASSERT_EQ(2 * pages, KorvaneTest::pdfPages(path));
  for (int copy = 1; copy <= 2; copy++) {
    std::string copyText;
    for (int page = 1; page <= pages; page++) {
      const std::string text = KorvaneTest::pdfText(path, (copy - 1) * pages + page);
      EXPECT_NE(std::string::npos, text.find("SZÁMLA")) << page;
      EXPECT_NE(std::string::npos, text.find("Szállító:")) << page;
      EXPECT_NE(std::string::npos, text.find(std::to_string(page) + "/" + std::to_string(pages) + " oldal"));
      copyText += text;
    }
    // The column titles belong to the content, not to the header, and so must not come back on
    // later pages.
    EXPECT_EQ(1u, occurrences(copyText, "Mennyiség")) << "the item titles are printed once";
    for (int i = 1; i <= 90; i++)
      EXPECT_EQ(1u, occurrences(copyText, FX::FXStringFormat("Tétel %03d", i).text())) << i;
  }
  KorvaneTest::pdfFirstPageAsPNG(path, std::string(KORVANE_BUILD_PREFIX) + "/screenshots/long-invoice-pdf-page-1");
}

TEST_F(InvoicePrintTest, AwkwardDocumentsAndSettingsStillPrintWhatTheyCan) {
  const std::string picture = folder + "/logo.png";
  {
    // The block ends the stream's life, so the picture is completely written before it is read
    // back below.
    std::vector<FX::FXColor> pixels(size_t(2400 * 1600), FXRGB(10, 90, 200));
    FX::FXFileStream stream;
    stream.open(picture.c_str(), FX::FXStreamSave);
    FX::fxsavePNG(stream, pixels.data(), 2400, 1600);
  }
  const std::string whole = KorvaneTest::readFile(picture);
  // The first third keeps the start of a real PNG but lacks the rest of its data, so the file
  // looks right until its pixels are read.
  KorvaneTest::writeFile(folder + "/csonka.png", whole.substr(0, whole.size() / 3));
  std::string longComment;
  for (int i = 0; i < 400; i++) longComment += "Hosszú megjegyzés " + std::to_string(i) + ". ";
  // Each case changes settings, the document or both, and either function may be null. The lambdas
  // that capture by reference use the paths and the long comment above, which live as long as the
  // array.
  const struct {
    std::string name;
    std::function<void(Korvane::TobrelSettings*)> settings;
    std::function<void(Invoice&)> shape;
    std::string shows;  // a text of the first page
  } cases[] = {
      {"nagylogo", [&](Korvane::TobrelSettings* s) { s->Logo->setValue(picture.c_str()); }, nullptr, "SZÁMLA"},
      {"csonkalogo", [&](Korvane::TobrelSettings* s) { s->Logo->setValue((folder + "/csonka.png").c_str()); }, nullptr,
       "SZÁMLA"},
      {"ismeretlenlogo", [&](Korvane::TobrelSettings* s) { s->Logo->setValue((folder + "/logo.tiff").c_str()); },
       nullptr, "SZÁMLA"},
      {"oszlopok",
       [](Korvane::TobrelSettings* s) {
         // Mixes letters, a negative number and zeros, so no column width can be taken from it;
         // the margins below are unusable as well.
         s->getApp()->reg().writeStringEntry("Invoice", "ColumnWidth", "a -1 x 0 0 0 0 0");
         s->Left->setValue(-20);
         s->Right->setValue(600);
         s->Top->setValue(-1);
       },
       nullptr, "Szerelés"},
      {"betukeszlet",
       [](Korvane::TobrelSettings* s) {
         FX::FXFont missing(s->getApp(), "Nincs Ilyen Betűkészlet", 9);
         s->InvoiceCellContentFont->setValue(&missing);
         s->InvoiceTitleFont->setValue(&missing);
       },
       nullptr, "Szerelés"},
      {"uresek", nullptr, [](Invoice& d) { clearLines(d); }, "Fizetendő összesen (HUF):"},
      {"nullarata", nullptr, [](Invoice& d) { d.currencyRate = dec("0"); }, "Azaz:"},
      {"hosszumegjegyzes", nullptr, [&](Invoice& d) { d.comment = longComment.c_str(); }, "Hosszú megjegyzés 1."},
      {"szovegek", nullptr,
       [](Invoice& d) {
         d.reference = "../x:y/\nz";
         // The bytes \xff and \xfe do not occur in valid UTF-8, and the text looked for stands
         // behind them, so printing must go on past them. The blanks after the escapes also end
         // them: a letter such as b would be read as another hexadecimal digit.
         d.items[0]->setName("Nagyonhosszúszóamiegyoszlopbanseférelsemkétsorban\nmásodik sor \xff\xfe vége");
         d.buyer->name = "Rossz \xc3 bájt Kft.";
       },
       "vége"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts back the settings that the cases change for logo, columns and margins, so that one case
    // does not carry them into the next.
    app.reg().writeStringEntry("Invoice", "ColumnWidth", "");
    app.settings->Logo->setValue("");
    app.settings->Left->setValue(10);
    app.settings->Right->setValue(10);
    app.settings->Top->setValue(10);
    if (c.settings) c.settings(app.settings);
    Kind kind{c.name, Invoice::INVOICE, c.shape, {}};
    std::unique_ptr<Invoice> d = document(kind);
    PrintableInvoiceDialog dialog(window);
    // Names the file outright instead of using %ID, because one case sets a reference with
    // slashes, a colon and a line break.
    dialog.printToFile((folder + "/" + c.name + ".pdf").c_str());
    dialog.setInvoice(d.get());
    dialog.create();
    Printing::CopyData::release(dialog.printDocument());
    const std::string path = folder + "/" + c.name + ".pdf";
    const int pages = dialog.getFrame()->getDocument()->getNumberOfPages();
    EXPECT_GE(pages, 1);
    EXPECT_EQ(2 * pages, KorvaneTest::pdfPages(path));
    EXPECT_NE(std::string::npos, KorvaneTest::pdfText(path, c.name == "hosszumegjegyzes" ? 0 : 1).find(c.shows));
    if (c.name == "nagylogo") {
      // The logo is drawn in its quarter of the title row, blue.
      KorvaneTest::pdfFirstPageAsPNG(path, std::string(KORVANE_BUILD_PREFIX) + "/screenshots/invoice-with-logo-pdf-page-1");
      const KorvaneTest::GreyPage grey = KorvaneTest::pdfGreyPage(path, 1, 72);
      // The logo's colour comes to a grey of about 79 by the usual weights, while bare white paper
      // would be 255; 160 separates the two.
      EXPECT_LT(grey.at(60, 40), 160);
    }
  }
}

}
