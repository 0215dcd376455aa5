/*
 * Checks the print dialog: its window and buttons, the question for a printer, and how a target
 * text becomes a file, a command or a printer. The fixture fills one document and fixes the
 * dialog's static clock, so names with a time stamp are known in advance. Some tests print through
 * print() and read the file, the recorded command arguments or the returned list. Tests that need
 * the dialog open act in an InsideModal callback while execute() is blocking.
 */
#include "FXPrinterList.h"
#include "GuiTestSupport.h"
#include "InsideModal.h"
#include "Invoice.h"
#include "InvoiceXMLTestSupport.h"
#include "PrintTestSupport.h"
#include "PrintableInvoiceDialog.h"
#include "PrintableInvoiceFrame.h"
#include "PrinterConfirmation.h"
#include "PrintingTestSupport.h"
#include "ScriptedAnswers.h"
#include "TobrelSettings.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

using FXExt::FXDCPrint;
using Korvane::Invoice;
using Korvane::PrintableInvoiceDialog;
using KorvaneTest::readFile;

// 2024.03.15 14:30:05 local time.
time_t fixedClock() {
  // tm counts years from 1900 and months from 0, so 124 and 2 mean March 2024. With -1 mktime()
  // itself finds out whether summer time applies.
  struct tm when = {};
  when.tm_year = 124, when.tm_mon = 2, when.tm_mday = 15, when.tm_hour = 14, when.tm_min = 30, when.tm_sec = 5;
  when.tm_isdst = -1;
  return mktime(&when);
}

class PrintDialogTest : public KorvaneTest::GuiTest {
protected:
  std::unique_ptr<Invoice> document;
  Korvane::TobrelSettings* settings = nullptr;
  std::string folder;

  void SetUp() override {
    GuiTest::SetUp();
    if (IsSkipped()) return;
    settings = app.settings;
    folder = KorvaneTest::TempEnvironment::work();
    document.reset(new Invoice(-1));
    KorvaneTest::fillDocument(*document);
    document->homeCurrency = "HUF";
    // The slash shows how a reference is changed for a file name: %ID becomes 2015-000012.
    document->reference = "2015/000012";
    document->copies = 2;
    PrintableInvoiceDialog::clock = fixedClock;
  }

  void TearDown() override {
    // Put back for later tests, as the hook is static.
    PrintableInvoiceDialog::clock = []() { return time(nullptr); };
    GuiTest::TearDown();
  }

  // Prints the document through a new dialog to the default printer target.
  FX::FXObjectListOf<Printing::CopyData>* print(bool inMemory = false, const std::string& toFile = "") {
    // A non-empty `toFile` takes the place of the DefaultPrinter setting. The result is null when
    // printing fails; otherwise the caller hands the list to CopyData::release().
    PrintableInvoiceDialog dialog(window);
    dialog.inMemory = inMemory;
    if (!toFile.empty()) dialog.printToFile(toFile.c_str());
    dialog.setInvoice(document.get());
    dialog.create();
    return dialog.printDocument();
  }
};

TEST_F(PrintDialogTest, TheDialogShowsPageOneOverTheMainWindowWithTheButtonsAsked) {
  window->position(30, 40, 900, 700);
  runEvents();
  {
    // The block ends this dialog before the second one is built.
    PrintableInvoiceDialog dialog(window);
    dialog.setInvoice(document.get());
    dialog.showOK();
    dialog.hidePrint();
    // The callback runs while execute() blocks; the bool is the answer that ends the dialog, so
    // true makes execute() return 1. `ran` is checked afterwards, as a callback that was never
    // called would let its checks pass unnoticed.
    KorvaneTest::InsideModal answer(&app, true, [&](FX::FXTopWindow* shown) {
      EXPECT_EQ(&dialog, shown);
      EXPECT_EQ("Számla nyomtatása", std::string(shown->getTitle().text()));
      EXPECT_EQ(window->getX(), shown->getX());
      EXPECT_EQ(window->getWidth(), shown->getWidth());
      EXPECT_TRUE(dialog.getOKButton()->shown());
      EXPECT_FALSE(dialog.getPrintButton()->shown());
      EXPECT_FALSE(dialog.getCancelButton()->shown());
      EXPECT_TRUE(dialog.getOKButton()->isDefault());
      EXPECT_EQ(1, dialog.getFrame()->getCurrentPage());
      EXPECT_TRUE(dialog.getFrame()->isBuilt());
      // The preview is drawn: a white page with black text in the canvas.
      KorvaneTest::Screenshot shot = KorvaneTest::grabWindow(&app, dialog.getFrame()->getCanvas());
      EXPECT_EQ(0xffffffu, shot.at(20, 20) & 0xffffff);
      // The low byte is one colour channel, which is enough to tell black from white.
      int dark = 0;
      for (int y = 0; y < 120; y++)
        for (int x = 0; x < shot.width; x++) dark += (shot.at(x, y) & 0xff) < 100;
      EXPECT_GT(dark, 200);
      saveScreenshot(shown, "print-dialog");
    });
    EXPECT_EQ(1u, dialog.execute(FX::PLACEMENT_OWNER));
    EXPECT_TRUE(answer.ran);
  }
  PrintableInvoiceDialog dialog(window);
  dialog.setInvoice(document.get());
  dialog.hideOK();
  dialog.showPrint();
  KorvaneTest::InsideModal answer(&app, false, [&](FX::FXTopWindow*) {
    EXPECT_FALSE(dialog.getOKButton()->shown());
    EXPECT_TRUE(dialog.getPrintButton()->shown());
    // Cancel is the default here, so Enter alone does not print.
    EXPECT_TRUE(dialog.getCancelButton()->isDefault());
  });
  EXPECT_EQ(0u, dialog.execute(FX::PLACEMENT_OWNER));
  EXPECT_TRUE(answer.ran);
}

// Two modal windows nest here. The outer callback presses Print, and the printer question opens
// inside that call, so `prompt` has to exist before handle() is called. It picks the target while
// the question is open, which shows that the setting is read after the answer: it was "hp" until
// then.
TEST_F(PrintDialogTest, PrintingAsksForThePrinterFirstAndTellsOfSuccess) {
  // No print server here: the printer list holds the command history only.
  settings->printerHistory->append("cmd:lpr -Pirodai");
  settings->ConfirmPrinter->setValue(true);
  settings->DefaultPrinter->setValue("hp");
  const std::string target = "file:" + folder + "/%ID_%TS.pdf";
  PrintableInvoiceDialog dialog(window);
  dialog.setInvoice(document.get());
  dialog.hideOK();
  KorvaneTest::ScriptedAnswers boxes;
  std::vector<std::string> listed;
  KorvaneTest::InsideModal answer(&app, false, [&](FX::FXTopWindow* shown) {
    KorvaneTest::InsideModal prompt(&app, true, [&](FX::FXTopWindow* printer) {
      EXPECT_EQ("Nyomtatás", std::string(printer->getTitle().text()));
      listed = KorvaneTest::itemsOf(KorvaneTest::findChild<FXExt::FXPrinterList>(printer));
      settings->DefaultPrinter->setValue(target.c_str());
    });
    shown->handle(dialog.getPrintButton(), FXSEL(FX::SEL_COMMAND, PrintableInvoiceDialog::ID_PRINT), nullptr);
    EXPECT_TRUE(prompt.ran);
    EXPECT_TRUE(dialog.getCancelButton()->isDefault());
  });
  dialog.execute(FX::PLACEMENT_OWNER);
  ASSERT_EQ(1u, boxes.asked.size());
  EXPECT_EQ((std::vector<std::string>{"cmd:lpr -Pirodai"}), listed);
  EXPECT_EQ("Nyomtatás", boxes.asked[0].caption);
  EXPECT_EQ("A nyomtatás sikeresen megtörtént!", boxes.asked[0].text);
  const std::string path = folder + "/2015-000012_20240315-143005.pdf";
  EXPECT_EQ(2, KorvaneTest::pdfPages(path));

  // A target that cannot be opened: the engine's box, no success.
  settings->ConfirmPrinter->setValue(false);
  // The folder `nincs` does not exist, and with ConfirmPrinter off no second window opens, so one
  // callback is enough.
  settings->DefaultPrinter->setValue(("file:" + folder + "/nincs/%ID.pdf").c_str());
  PrintableInvoiceDialog failing(window);
  failing.setInvoice(document.get());
  KorvaneTest::ScriptedAnswers failure;
  KorvaneTest::InsideModal press(&app, false, [&](FX::FXTopWindow* shown) {
    shown->handle(failing.getPrintButton(), FXSEL(FX::SEL_COMMAND, PrintableInvoiceDialog::ID_PRINT), nullptr);
  });
  failing.execute(FX::PLACEMENT_OWNER);
  EXPECT_EQ((std::vector<std::string>{"Printer Error"}), failure.captions());
}

// The ending chooses the format, whatever its case, and only the last one counts: x.pdf.txt falls
// back to PostScript. A file name gets both %ID and %TS filled in, a command gets %TS alone, and a
// printer name is left as it is. In %ID a slash turns into a dash and a colon into an underscore,
// so "../../x:y" gives "..-..-x_y".
TEST_F(PrintDialogTest, TargetTextsBecomeDeviceRecords) {
  const time_t now = fixedClock();
  const struct {
    std::string target;
    bool landscape;
    std::string name;
    FXDCPrint::PrinterDevice::OutputType type;
    bool toFile;
  } cases[] = {
      {"file:/sz/%ID_%TS.pdf", false, "/sz/2015-000012_20240315-143005.pdf", FXDCPrint::PrinterDevice::PDF, true},
      {"file:/sz/a:b/%ID.SvG", false, "/sz/a:b/2015-000012.SvG", FXDCPrint::PrinterDevice::SVG, true},
      {"file:/sz/x.png", true, "/sz/x.png", FXDCPrint::PrinterDevice::PNG, true},
      {"file:/sz/x.ps", false, "/sz/x.ps", FXDCPrint::PrinterDevice::POSTSCRIPT, true},
      {"file:/sz/x.pdf.txt", false, "/sz/x.pdf.txt", FXDCPrint::PrinterDevice::POSTSCRIPT, true},
      {"cmd:cat > /sz/%ID-%TS.ps", false, "cmd:cat > /sz/%ID-20240315-143005.ps", FXDCPrint::PrinterDevice::POSTSCRIPT,
       false},
      {"hp %TS %ID", false, "hp %TS %ID", FXDCPrint::PrinterDevice::POSTSCRIPT, false},
      {"", false, "", FXDCPrint::PrinterDevice::POSTSCRIPT, false},
  };
  for (const auto& c : cases) {
    const FXDCPrint::PrinterDevice d =
        PrintableInvoiceDialog::deviceFor(c.target.c_str(), "2015/000012", c.landscape, true, now);
    EXPECT_EQ(c.name, std::string(d.name.text())) << c.target;
    EXPECT_EQ(c.type, d.outputType) << c.target;
    EXPECT_EQ(c.toFile, (d.flags & FX::PRINT_DEST_FILE) != 0) << c.target;
    // 595 by 841 is A4 in points; landscape swaps the two.
    EXPECT_EQ(c.landscape ? 841 : 595, d.mediawidth);
    EXPECT_EQ(c.landscape ? 595 : 841, d.mediaheight);
    EXPECT_TRUE(d.copiesToMemory);
    EXPECT_EQ(2u, d.mediasize);
  }
  // A reference cannot leave the folder: "/" and ":" do not pass, ".." stays in the name.
  EXPECT_EQ("/sz/..-..-x_y.pdf",
            std::string(PrintableInvoiceDialog::deviceFor("file:/sz/%ID.pdf", "../../x:y", false, false, now).name.text()));

  // The frame adds the copies, the title and the landscape flag.
  settings->Landscape->setValue(true);
  KorvaneTest::FakePrograms fake;
  fake.addRecordingLpr();
  settings->DefaultPrinter->setValue("irodai");
  // The printer gets the title with the slash of the reference kept, since only file names are
  // changed.
  Printing::CopyData::release(print());
  EXPECT_EQ("-Pirodai\n-CSzámla-2015/000012\n", readFile(fake.recorded("lpr", "args")));
}

// The first bytes are enough to tell the formats apart: .PNG works in capitals, and .dat, an
// ending without a format of its own, gives PostScript.
TEST_F(PrintDialogTest, EachTargetGetsItsFormat) {
  // Files by their ending.
  const struct {
    std::string file;
    std::string start;
  } files[] = {{"lap.svg", "<?xml"}, {"lap.PNG", "\x89PNG"}, {"lap.ps", "%!PS-Adobe"}, {"lap.dat", "%!PS-Adobe"}};
  for (const auto& f : files) {
    Printing::CopyData::release(print(false, folder + "/" + f.file));
    EXPECT_EQ(f.start, readFile(folder + "/" + f.file).substr(0, f.start.size())) << f.file;
  }
  EXPECT_EQ(0, system(("xmllint --noout " + KorvaneTest::shellWord(folder + "/lap.svg")).c_str()));

  // A command gets PostScript with the time stamp in place.
  settings->DefaultPrinter->setValue(("cmd:cat > " + folder + "/cso-%TS.ps").c_str());
  FX::FXObjectListOf<Printing::CopyData>* none = print();
  ASSERT_NE(nullptr, none);
  Printing::CopyData::release(none);
  EXPECT_EQ("%!PS-Adobe", readFile(folder + "/cso-20240315-143005.ps").substr(0, 10));

  // Memory: one whole PDF per copy, no file.
  FX::FXObjectListOf<Printing::CopyData>* copies = print(true, folder + "/memoria.pdf");
  ASSERT_NE(nullptr, copies);
  ASSERT_EQ(2, copies->no());
  for (int i = 0; i < 2; i++) {
    const std::string copy = folder + "/copy" + std::to_string(i) + ".pdf";
    // The size is passed along because PDF data may hold zero bytes, where a plain C string would
    // end.
    KorvaneTest::writeFile(copy, std::string(reinterpret_cast<char*>((*copies)[i]->bytes), (*copies)[i]->size));
    EXPECT_EQ(1, KorvaneTest::pdfPages(copy));
    EXPECT_NE(std::string::npos, KorvaneTest::pdfText(copy).find(std::to_string(i + 1) + "/2 Példány"));
  }
  Printing::CopyData::release(copies);
  EXPECT_FALSE(KorvaneTest::fileExists(folder + "/memoria.pdf"));

  // Nothing to print: no list.
  PrintableInvoiceDialog empty(window);
  EXPECT_EQ(nullptr, empty.printDocument());
}

// A printer name and a title reach lpr as one argument each, so quotes, dollar signs and spaces
// arrive unchanged and the record holds exactly two lines. After "cmd:" the text goes to a shell
// instead, as the last case shows with "exit 0".
TEST_F(PrintDialogTest, APrinterGetsTheNameAndTitleAsPlainArgumentsAndACommandStaysAShellCommand) {
  KorvaneTest::FakePrograms fake;
  fake.addRecordingLpr();
  const std::string hostile = "\"; touch pwned; \" $(touch pwned) `touch pwned` a b";
  settings->DefaultPrinter->setValue(hostile.c_str());
  document->reference = ("2024/1 " + hostile).c_str();
  FX::FXObjectListOf<Printing::CopyData>* printed = print();
  ASSERT_NE(nullptr, printed);
  Printing::CopyData::release(printed);
  EXPECT_EQ("-P" + hostile + "\n-CSzámla-2024/1 " + hostile + "\n", readFile(fake.recorded("lpr", "args")));
  EXPECT_EQ("%!PS-Adobe", readFile(fake.recorded("lpr", "input")).substr(0, 10));
  EXPECT_FALSE(KorvaneTest::fileExists(folder + "/pwned"));

  // An empty printer name is passed on as it is; a failing printer gives the box.
  settings->DefaultPrinter->setValue("");
  Printing::CopyData::release(print());
  EXPECT_EQ("-P\n-CSzámla-2024/1 " + hostile + "\n", readFile(fake.recorded("lpr", "args")));
  // The 1 makes the fake lpr end with a failure, which turns the result into null.
  fake.addRecordingLpr(1);
  KorvaneTest::ScriptedAnswers boxes;
  EXPECT_EQ(nullptr, print());
  EXPECT_EQ((std::vector<std::string>{"Printer Error"}), boxes.captions());

  // A command that does not read what it is given ends the print, not the program.
  settings->DefaultPrinter->setValue("cmd:exit 0");
  KorvaneTest::ScriptedAnswers unread;
  // The shell may end before or after the data is written to it, so both a list and null are
  // accepted, with one box at most. Writing to a closed pipe raises SIGPIPE, which by default
  // would end the test program.
  FX::FXObjectListOf<Printing::CopyData>* result = print();
  Printing::CopyData::release(result);
  EXPECT_LE(unread.asked.size(), 1u);
}

}
