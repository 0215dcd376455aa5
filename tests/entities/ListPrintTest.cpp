/*
 * Checks list printing from the arithmetic of the page to finished files. The layout tests need no
 * window: they cover page sizes, the column mask, column widths and how a target text becomes a
 * printer device. The fixture then loads 150 partners from the database into a list, lays it out
 * as a document and prints it to files, commands and a fake lpr. The last test goes the user's
 * way, from Control+P through column choice, preview and printer prompt. Success in printTo means
 * that no message box appeared.
 */
#include "DBIconList.h"
#include "Document.h"
#include "InsideModal.h"
#include "InvoiceXMLTestSupport.h"
#include "ListPrinting.h"
#include "PrintTestSupport.h"
#include "ScriptedAnswers.h"
#include "Statement.h"
#include "TobrelSettings.h"
#include "WidgetTestSupport.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace KorvaneTest;
typedef FXExt::FXDCPrint PrintDC;

namespace {

TEST(ListPrintLayout, PageSetUpColumnsAndWidths) {
  // The page is A4 in points, 595 by 841, times 1.41: 595 * 1.41 = 838.95 and 841 * 1.41 =
  // 1185.81. Landscape swaps the two.
  EXPECT_FLOAT_EQ(39.48f, ListPrinting::margin(10));
  EXPECT_FLOAT_EQ(0, ListPrinting::margin(0));
  EXPECT_FLOAT_EQ(838.95f, ListPrinting::pageWidth(false));
  EXPECT_FLOAT_EQ(1185.81f, ListPrinting::pageHeight(false));
  EXPECT_FLOAT_EQ(1185.81f, ListPrinting::pageWidth(true));

  // 50 of 600 is below 65 % of an even third.
  EXPECT_EQ(0b101, ListPrinting::initialColumns({300, 50, 250}, 600));
  EXPECT_EQ(0b11, ListPrinting::initialColumns({100, 100}, 200));
  EXPECT_EQ(0, ListPrinting::initialColumns({}, 600));
  // No columns, or a total width of 0, must give an empty choice.
  EXPECT_EQ(0, ListPrinting::initialColumns({100}, 0));

  const float usable = 838.95f - 2 * 39.48f;
  // The usable width, 759.99, is shared by the chosen columns alone: 300 of 550, not of 600, which
  // is 414.54 and rounds down to 414. Rounding down keeps the sum from running over the margin.
  const std::vector<float> widths = ListPrinting::printWidths({300, 50, 250}, 0b101, usable);
  EXPECT_FLOAT_EQ(0, widths[1]);
  EXPECT_FLOAT_EQ(std::floor(300.0f / 550.0f * usable), widths[0]);
  EXPECT_LE(widths[0] + widths[1] + widths[2], usable);
  // With nothing chosen the sum of the chosen widths is 0, and the answer must still be plain
  // zeros.
  EXPECT_EQ((std::vector<float>{0, 0}), ListPrinting::printWidths({10, 20}, 0, usable));
  // Only 32 columns can be chosen: the first of 33 has no bit of its own.
  EXPECT_FALSE(ListPrinting::chosen(~0LL, 0, 33));
  EXPECT_TRUE(ListPrinting::chosen(~0LL, 1, 33));
  // Bits count from the right: of 33 columns, number 32 has bit 0, number 31 has bit 1 and number
  // 1 has bit 31. Column 0 would need bit 32.
  EXPECT_TRUE(ListPrinting::chosen(1, 32, 33));
  EXPECT_FALSE(ListPrinting::chosen(1, 31, 33));
}

TEST(ListPrintLayout, TheTargetChoosesTheDeviceAndOutput) {
  typedef PrintDC::PrinterDevice Device;
  struct Case {
    const char* target;
    bool landscape;
    const char* name;
    FX::FXuint flags;
    Device::OutputType output;
  };
  // "file:" is cut off and sets the file flag, and the ending, in either case, picks the output,
  // with PostScript for unknown or missing endings. Any other target keeps its whole text, "cmd:"
  // included, and goes to the printer output.
  const Case cases[] = {
    {"file:/tmp/lista.pdf", false, "/tmp/lista.pdf", FX::PRINT_DEST_FILE, Device::PDF},
    {"file:/tmp/LISTA.PDF", false, "/tmp/LISTA.PDF", FX::PRINT_DEST_FILE, Device::PDF},
    {"file:/tmp/lista.svg", true, "/tmp/lista.svg", FX::PRINT_DEST_FILE, Device::SVG},
    {"file:/tmp/lista.png", false, "/tmp/lista.png", FX::PRINT_DEST_FILE, Device::PNG},
    {"file:/tmp/lista.txt", false, "/tmp/lista.txt", FX::PRINT_DEST_FILE, Device::POSTSCRIPT},
    {"file:lista", false, "lista", FX::PRINT_DEST_FILE, Device::POSTSCRIPT},
    {"cmd:lpr -#1", false, "cmd:lpr -#1", 0, Device::PRINTER},
    {"Irodai lézer", false, "Irodai lézer", 0, Device::PRINTER},
    {"", false, "", 0, Device::PRINTER},
  };
  for (const Case& c : cases) {
    Device device = ListPrinting::device(c.target, c.landscape);
    EXPECT_EQ(c.name, std::string(device.name.text())) << c.target;
    EXPECT_EQ(c.flags, device.flags) << c.target;
    EXPECT_EQ(c.output, device.outputType) << c.target;
    // Landscape is expressed by swapping width and height; the media size number stays the same.
    EXPECT_EQ(c.landscape ? 841 : 595, device.mediawidth) << c.target;
    EXPECT_EQ(c.landscape ? 595 : 841, device.mediaheight) << c.target;
    EXPECT_EQ(1u, device.numcopies) << c.target;
    EXPECT_EQ(1u, device.firstpage) << c.target;
    EXPECT_EQ(2u, device.mediasize) << c.target;
    EXPECT_EQ("", std::string(device.title.text())) << c.target;
  }
  // The time stamp in a file and in a command.
  const std::string file = ListPrinting::device("file:/tmp/lista-%TS.pdf", false).name.text();
  // The three characters of %TS become fifteen, eight for the date, a hyphen and six for the time.
  // The check is an assertion because the next line indexes into the name.
  ASSERT_EQ(std::string("/tmp/lista-YYYYmmdd-HHMMSS.pdf").size(), file.size()) << file;
  // "/tmp/lista-" takes places 0 to 10 and the date 11 to 18, so the hyphen before the time is at
  // 19.
  EXPECT_EQ('-', file[19]);
  EXPECT_EQ(std::string::npos, file.find("%TS"));
  const std::string command = ListPrinting::device("cmd:cat > %TS.ps", false).name.text();
  EXPECT_EQ(0u, command.find("cmd:cat > "));
  EXPECT_EQ(std::string::npos, command.find("%TS"));
}

// A partner list of many rows in a window of the program.
class ListPrintTest : public WidgetTest {
protected:
  DBIconList* list = nullptr;
  // The documents are laid out with plain pointers to these two fonts, so the fixture owns them
  // for the whole test.
  std::unique_ptr<FX::FXFont> titleFont;
  std::unique_ptr<FX::FXFont> contentFont;

  void SetUp() override {
    WidgetTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    // The recursive query counts from 1 to 150 and inserts one partner for each number. The
    // zero-padded names, "Partner 001" to "Partner 150", can be searched for without one being
    // part of another.
    ASSERT_EQ(0, db->execute(nullptr,
                             "with recursive n(i) as (select 1 union all select i + 1 from n where i < 150) "
                             "insert into t_partner (t_partner_id, name, city, zip, taxnr) select i, 'Partner ' || "
                             "printf('%03d', i), 'Város ' || (i % 7), 1000 + i, printf('%08d-1-41', i) from n;",
                             true));
    list = new DBIconList("Partnerek", window, nullptr, 0, FX::ICONLIST_DETAILED | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y,
                          0, 0, 0, 0, 2, 2, 2, 2, zapDBIconListDataItem);
    list->addHeader("Név", nullptr, 200, DBIconList::TEXT);
    list->addHeader("Város", nullptr, 120, DBIconList::TEXT);
    // This is the narrow column: 80 of 520, where an even quarter is 130 and 65 % of that is 84.5.
    // It therefore starts unchosen in the column dialog.
    list->addHeader("Irányítószám", nullptr, 80, DBIconList::NUMERIC);
    list->addHeader("Adószám", nullptr, 120, DBIconList::TEXT);
    show(600, 400);
    std::unique_ptr<DBIconList::IconListLoader> loader(list->getLoader());
    // The id is selected first and the other fields follow in the order of the headers, as the
    // loader assigns values by position.
    db->execute(loader.get(), "select t_partner_id, name, city, zip, taxnr from t_partner", true);
    titleFont.reset(new FX::FXFont(&app, "DejaVu Sans", 9, FX::FXFont::Bold));
    contentFont.reset(new FX::FXFont(&app, "DejaVu Sans", 8));
    titleFont->create();
    contentFont->create();
  }

  // The default mask 0b1011 reads from the left as name yes, city no, zip yes, tax number yes. The
  // caller owns the document.
  std::unique_ptr<Printing::Document> layout(long long columns = 0b1011) {
    return std::unique_ptr<Printing::Document>(
        ListPrinting::layout(list, columns, titleFont.get(), contentFont.get(), ListPrinting::pageSetUp(app.settings)));
  }

  // Prints the laid-out list to the target; answers the boxes shown.
  std::vector<std::string> printTo(Printing::Document& document, const std::string& target) {
    // Answers an error box with OK, so a failed print cannot block the test.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
    PrintDC::PrinterDevice device = ListPrinting::device(target.c_str(), false);
    FX::FXObjectListOf<Printing::CopyData>* copies = document.print(device);
    // The list of copies may be null; otherwise it has to be released here.
    if (copies) Printing::CopyData::release(copies);
    return boxes.captions();
  }

  std::string path(const std::string& name) const { return TempEnvironment::work() + "/" + name; }
};

TEST_F(ListPrintTest, AManyPageListPrintsToEveryKindOfFile) {
  std::unique_ptr<Printing::Document> document = layout();
  const int pages = document->getNumberOfPages();
  // More than two pages, so that there is at least one between the first and the last.
  ASSERT_GT(pages, 2);

  EXPECT_TRUE(printTo(*document, "file:" + path("lista.pdf")).empty());
  EXPECT_EQ(pages, pdfPages(path("lista.pdf")));
  EXPECT_EQ("595 x 841 pts (A4)", pdfInfo(path("lista.pdf"), "Page size"));
  // Page numbers start at 1. Each page has to repeat the titles and carry a footer such as "2/5".
  for (int page = 1; page <= pages; page++) {
    const std::string text = pdfText(path("lista.pdf"), page);
    EXPECT_NE(std::string::npos, text.find("Név")) << page;
    EXPECT_NE(std::string::npos, text.find("Adószám")) << page;
    // The trailing blank matches the city cells, which read "Város 0" to "Város 6".
    EXPECT_EQ(std::string::npos, text.find("Város ")) << "the city is not chosen";
    EXPECT_NE(std::string::npos, text.find(std::to_string(page) + "/" + std::to_string(pages))) << page;
  }
  // The first and last partner on the first and last page show that no rows were lost at either
  // end.
  EXPECT_NE(std::string::npos, pdfText(path("lista.pdf"), 1).find("Partner 001"));
  EXPECT_NE(std::string::npos, pdfText(path("lista.pdf"), pages).find("Partner 150"));
  pdfFirstPageAsPNG(path("lista.pdf"), std::string(KORVANE_BUILD_PREFIX) + "/screenshots/ListPrintPage1");

  EXPECT_TRUE(printTo(*document, "file:" + path("lista.ps")).empty());
  EXPECT_EQ(0u, readFile(path("lista.ps")).find("%!PS"));
  EXPECT_TRUE(printTo(*document, "file:" + path("lista.svg")).empty());
  std::string output;
  EXPECT_EQ(0, runCommand("xmllint --noout " + shellWord(path("lista.svg")), output)) << output;
  EXPECT_TRUE(printTo(*document, "file:" + path("lista.png")).empty());
  // A PNG file starts with byte 89 hex and the letters PNG. The escape ends before the P, which is
  // not a hex digit.
  EXPECT_EQ(0u, readFile(path("lista.png")).find("\x89PNG"));

  // No column chosen: pages with the footer only.
  std::unique_ptr<Printing::Document> empty = layout(0);
  EXPECT_TRUE(printTo(*empty, "file:" + path("ures.pdf")).empty());
  EXPECT_EQ(std::string::npos, pdfText(path("ures.pdf")).find("Partner"));
}

TEST_F(ListPrintTest, CommandsAndPrintersGetPostScript) {
  std::unique_ptr<Printing::Document> document = layout();
  // The print data reaches the command on its standard input. The path is quoted because the text
  // is run by a shell.
  EXPECT_TRUE(printTo(*document, "cmd:cat > " + shellWord(path("cmd.ps"))).empty());
  EXPECT_EQ(0u, readFile(path("cmd.ps")).find("%!PS"));

  FakePrograms programs;
  programs.addRecordingLpr();
  // Quotes, command substitutions, a semicolon and a percent placeholder in one printer name,
  // which has to reach lpr unchanged as a single argument.
  const std::string name = "Irodai 'lézer' \"2\" $(touch x) `touch y` ; %DOCUMENTTITLE";
  EXPECT_TRUE(printTo(*document, name).empty());
  // The recorder writes one argument per line. The text after -C is empty, as the device has an
  // empty title.
  EXPECT_EQ("-P" + name + "\n-C\n", readFile(programs.recorded("lpr", "args")));
  EXPECT_EQ(0u, readFile(programs.recorded("lpr", "input")).find("%!PS"));
  // These files would appear if a shell had carried out the touch commands inside the name.
  EXPECT_FALSE(fileExists(TempEnvironment::work() + "/x"));
  EXPECT_FALSE(fileExists(TempEnvironment::work() + "/y"));
}

TEST_F(ListPrintTest, ATargetThatFailsGivesThePrinterErrorBox) {
  std::unique_ptr<Printing::Document> document = layout();
  FakePrograms programs;
  // The fake lpr reports failure with status 1, which is what makes the last target, a plain
  // printer name, fail.
  programs.addRecordingLpr(1);
  // In turn: a device that refuses writes, a missing folder, an empty file name, a command that
  // does not exist and the failing lpr. Each must give exactly one box.
  const std::vector<std::string> targets = {"file:/dev/full", "file:" + path("nincs/lista.pdf"), "file:",
                                            "cmd:" + path("nincs-ilyen-parancs"), "Irodai lézer"};
  for (const std::string& target : targets) {
    EXPECT_EQ((std::vector<std::string>{"Printer Error"}), printTo(*document, target)) << target;
  }
}

TEST_F(ListPrintTest, ControlPAsksForColumnsPreviewsAndPrints) {
  app.settings->DefaultPrinter->setValue(("file:" + path("lista-%TS.pdf")).c_str());
  std::vector<std::string> seen;
  // These two are created inside callbacks but used after those have returned, when their dialogs
  // open, so they are kept out here.
  std::unique_ptr<InsideModal> preview;
  std::unique_ptr<InsideModal> prompt;
  // The dialogs follow one another within a single key press. Each callback therefore sets up the
  // handler for the next dialog before its own is accepted.
  InsideModal columns(&app, true, [&](FX::FXTopWindow* dialog) {
    seen.push_back(dialog->getTitle().text());
    std::vector<FX::FXCheckButton*> boxes;
    for (FX::FXWindow* w = dialog->getFirst(); w; w = w->getNext())
      for (FX::FXWindow* c = w->getFirst(); c; c = c->getNext())
        if (auto* box = dynamic_cast<FX::FXCheckButton*>(c)) boxes.push_back(box);
    ASSERT_EQ(4u, boxes.size());
    // The boxes show the mask at each update.
    auto update = [&boxes]() {
      // A check button takes its state from the mask only when it handles an update message, so
      // one is sent to each button by hand before the states are read.
      for (auto* box : boxes) box->handle(box, FXSEL(FX::SEL_UPDATE, 0), nullptr);
    };
    update();
    EXPECT_EQ("Város", std::string(boxes[1]->getText().text()));
    // The zip code is narrower than 65 % of an even share and starts unchosen.
    EXPECT_EQ((std::vector<bool>{true, true, false, true}),
              (std::vector<bool>{boxes[0]->getCheck() == TRUE, boxes[1]->getCheck() == TRUE,
                                 boxes[2]->getCheck() == TRUE, boxes[3]->getCheck() == TRUE}));
    saveScreenshot(dialog, "ListPrintColumns");
    leftClick(&app, findButton(dialog, ColumnSelector::ID_SELECT_NONE));
    update();
    for (auto* box : boxes) EXPECT_FALSE(box->getCheck()) << box->getText().text();
    leftClick(&app, findButton(dialog, ColumnSelector::ID_SELECT_ALL));
    update();
    for (auto* box : boxes) EXPECT_TRUE(box->getCheck()) << box->getText().text();
    // Set up last, with all columns selected, so the print further down contains all four.
    preview.reset(new InsideModal(&app, true, [&](FX::FXTopWindow* shown) {
      seen.push_back(shown->getTitle().text());
      PrintPreview* dialog = dynamic_cast<PrintPreview*>(shown);
      ASSERT_NE(nullptr, dialog);
      // The page size of 838.95 by 1185.81 in whole pixels, rounded to the nearest.
      EXPECT_EQ(839, dialog->getCanvas()->getWidth());
      EXPECT_EQ(1186, dialog->getCanvas()->getHeight());
      saveScreenshot(shown, "ListPrintPreview");
      prompt.reset(new InsideModal(&app, true, [&](FX::FXTopWindow* asked) { seen.push_back(asked->getTitle().text()); }));
    }));
  });
  typeKey(list, FX::KEY_p, "p", FX::CONTROLMASK);
  // The titles in order: column choice, preview, printer prompt.
  EXPECT_EQ((std::vector<std::string>{"Nyomtatás", "Lista nyomtatása", "Nyomtatás"}), seen);
  std::vector<std::string> printed;
  // The time stamp makes the file name unknown in advance, so the work folder is searched for
  // names beginning with "lista-".
  if (DIR* dir = opendir(TempEnvironment::work().c_str())) {
    while (dirent* entry = readdir(dir)) {
      const std::string name = entry->d_name;
      if (name.compare(0, 6, "lista-") == 0) printed.push_back(name);
    }
    closedir(dir);
  }
  ASSERT_EQ(1u, printed.size());
  EXPECT_GT(pdfPages(path(printed[0])), 2);
  // The zip code column started unchosen, so its title on the page proves that the choice made in
  // the dialog reached the print.
  EXPECT_NE(std::string::npos, pdfText(path(printed[0]), 1).find("Irányítószám"));

  // Cancelling the preview prints nothing.
  InsideModal again(&app, true, [&](FX::FXTopWindow*) {
    // The column dialog is accepted again, but this time the preview is cancelled.
    preview.reset(new InsideModal(&app, false, nullptr));
  });
  list->handle(list, FXSEL(FX::SEL_COMMAND, DBIconList::ID_PRINT), nullptr);
  // Shows that the preview did open, so the run was ended there and not earlier.
  EXPECT_TRUE(preview->ran);
}

}
