/*
 * Runs the audit export window of the NAVReport plugin from the tools menu of the running program
 * and checks what it leaves behind: the XML file, the message box, or neither. The fixture opens
 * the window, a callback fills its fields while it is modal, and accepting it starts the export.
 * ScriptedAnswers has to exist before the window runs, because the result box appears before
 * runWindow returns. Successful files are validated by xmllint; refused exports must leave no
 * file.
 */
#include "ExportTestSupport.h"
#include "FXDateInput.h"
#include "FXFileField.h"
#include "NAVReportContainer.h"
#include "NAVReportWindow.h"
#include "ReportsTestSupport.h"

#include <algorithm>
#include <unistd.h>

using namespace KorvaneTest;
using Korvane::Plugin::NAVReport::Window;

namespace {

const std::string SCHEMA = peerFile("audit-data-2013/23_2014_szamlasema.xsd");

class AuditDataWindowTest : public ReportProgramTest {
protected:
  void SetUp() override {
    ReportProgramTest::SetUp();
    // A skip raised in the base SetUp only returns from that function, so it has to be checked
    // here before a program is started.
    if (IsSkipped()) return;
    startWith();
  }

  // Opens the window from the tools menu, lets `act` fill it and accepts or cancels it.
  void runWindow(bool accept, const std::function<void(Window*)>& act) {
    // The steps must be registered before the menu command, which does not return while the modal
    // dialog is up. The ASSERT inside leaves only the callback, not the test.
    ModalSteps steps(&app(), {{accept, [&](FX::FXTopWindow* dialog) {
                                 auto* window = dynamic_cast<Window*>(dialog);
                                 ASSERT_NE(nullptr, window);
                                 if (act) act(window);
                               }}});
    run(menuEntry("Eszközök", "Adóhatósági ellenőrzési adatszolgáltatás"));
    // Fails when the menu entry opened no dialog, in which case the callback and its checks never
    // ran.
    EXPECT_TRUE(steps.allRan());
  }
  static void fill(Window* window, const char* minInvoice, const char* maxInvoice, const char* minDate,
                   const char* maxDate, const std::string& file) {
    typeInto(window->getMinInvoice(), minInvoice);
    typeInto(window->getMaxInvoice(), maxInvoice);
    window->getMinDate()->setValue(minDate, true);
    window->getMaxDate()->setValue(maxDate, true);
    typeInto(window->getFile()->getTextField(), file.c_str());
  }
  std::string schemaCheck(const std::string& file) {
    std::string output;
    // xmllint exits with 0 for a valid file, so that gives an empty result and a failure gives its
    // complaint. The quotes keep a path with spaces, such as "audit data é.xml", one argument.
    if (runCommand("xmllint --noout --schema '" + SCHEMA + "' '" + file + "'", output) != 0) return output;
    return "";
  }
};

TEST_F(AuditDataWindowTest, OKWritesTheSchemaValidFileOfTheRangesAndNamesItsPath) {
  auto* nav = container("KorvanePluginNAVReport");
  ASSERT_NE(nullptr, nav);
  EXPECT_EQ("NAV Riport|2016.02.24|Adóhatósági ellenőrzési adatszolgáltatás funkciót megvalósító kiegészítő.",
            text(nav->title + "|" + nav->version + "|" + nav->description));
  ASSERT_EQ(1, nav->modules.no());

  const std::string file = TempEnvironment::work() + "/audit data é.xml";
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
  runWindow(true, [&](Window* window) {
    EXPECT_EQ("Adóhatósági ellenőrzés adatszolgáltatás", text(window->getTitle()));
    // At least 400 wide, and as wide as the preset path asks.
    EXPECT_LE(400, window->getWidth());
    FX::FXTextField* field = window->getFile()->getTextField();
    EXPECT_LE(field->getFont()->getTextWidth(field->getText()), field->getWidth()) << text(field->getText());
    char here[4096];
    ASSERT_NE(nullptr, getcwd(here, sizeof here));
    const std::string preset = text(window->getData().file);
    EXPECT_EQ(0u, preset.find(std::string(here) + "/nav-")) << preset;
    // "/nav-" is 5 of the 24 characters, so 19 follow it: from a working directory of 4 characters
    // the preset path has 28.
    EXPECT_EQ(std::string(here).size() + 24, preset.size()) << preset;
    EXPECT_EQ(preset, text(window->getFile()->getTextField()->getText()));
    EXPECT_EQ("", text(window->getData().minInvoice + window->getData().maxDate));
    shot(window, "AuditDataWindow");
    fill(window, "2024/000002", "2024/000004", "2024.03.01", "", file);
    EXPECT_EQ("2024.03.01", text(window->getData().minDate));
  });
  ASSERT_EQ(1u, boxes.asked.size());
  EXPECT_EQ("NAV XML export", boxes.asked[0].caption);
  EXPECT_EQ("Az exportálás sikeresen lefutott.\nAz exportált file neve: " + file, boxes.asked[0].text);
  ASSERT_TRUE(fileExists(file));
  const std::string xml = readFile(file);
  for (const char* number : {"2024/000002", "2024/000003", "2024/000004"})
    EXPECT_NE(std::string::npos, xml.find(std::string("<szlasorszam>") + number + "</szlasorszam>")) << number;
  // Both number bounds are inclusive: 000002 and 000004 are in the file, 000001 lies below the
  // lower one.
  EXPECT_EQ(std::string::npos, xml.find("<szlasorszam>2024/000001</szlasorszam>"));
  EXPECT_EQ("", schemaCheck(file));

  // Empty bounds are none: every issued invoice; a typed date range narrows.
  const std::string all = TempEnvironment::work() + "/all.xml";
  ScriptedAnswers again({FX::MBOX_CLICKED_OK});
  runWindow(true, [&](Window* window) { fill(window, "", "", "2024.03.05", "2024.03.14", all); });
  const std::string dated = readFile(all);
  for (const char* number : {"2024/000002", "2024/000005", "2024/000006", "E-2024/000001"})
    EXPECT_NE(std::string::npos, dated.find(std::string("<szlasorszam>") + number + "</szlasorszam>")) << number;
  // With no number bounds, only the date range can have kept this invoice out.
  EXPECT_EQ(std::string::npos, dated.find("<szlasorszam>2024/000001</szlasorszam>"));
  EXPECT_EQ("", schemaCheck(all));
}

TEST_F(AuditDataWindowTest, CancelWritesNothingAndAFileThatCannotBeWrittenIsNamed) {
  std::string preset;
  {
    ScriptedAnswers none;
    runWindow(false, [&](Window* window) { preset = text(window->getData().file); });
    EXPECT_TRUE(none.asked.empty());
  }
  EXPECT_FALSE(fileExists(preset));

  const std::string missingFolder = TempEnvironment::work() + "/nincs ilyen/nav.xml";
  // One path lies in a folder that does not exist, the other is itself a folder. Neither can be
  // opened for writing even by root, which permission bits would not stop.
  for (const std::string& file : {missingFolder, TempEnvironment::work()}) {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
    runWindow(true, [&](Window* window) { fill(window, "", "", "", "", file); });
    ASSERT_EQ(1u, boxes.asked.size()) << file;
    EXPECT_EQ(FXExt::FXPrompt::Error, boxes.asked[0].kind);
    EXPECT_EQ("Az exportálás meghiúsult!\nValószínűleg nincs írás joga a következő file-ra: " + file + "!",
              boxes.asked[0].text);
  }
  // The other path is the work folder, which exists anyway, so only this one can be checked.
  EXPECT_FALSE(fileExists(missingFolder));
}

TEST_F(AuditDataWindowTest, DocumentsLackingRequiredValuesAreNamedAndNoFileIsLeft) {
  // Document 3 loses the unit of its "Könyv" line alone, which the box must name as the second
  // item; the next update blanks the unit on every line of document 2.
  sql("update t_invoiceitem set measurement='' where productname='Könyv' and t_invoice_1=3;");
  sql("update t_invoiceitem set measurement='' where t_invoice_1=2;");
  const std::string file = TempEnvironment::work() + "/lacking.xml";
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
  runWindow(true, [&](Window* window) { fill(window, "", "", "", "", file); });
  ASSERT_EQ(1u, boxes.asked.size());
  EXPECT_EQ(FXExt::FXPrompt::Error, boxes.asked[0].kind);
  EXPECT_NE(std::string::npos, boxes.asked[0].text.find("\n2024/000002: a(z) 1. tétel mennyiségi egysége")) << boxes.asked[0].text;
  EXPECT_NE(std::string::npos, boxes.asked[0].text.find("\n2024/000003: a(z) 2. tétel mennyiségi egysége"))
      << boxes.asked[0].text;
  EXPECT_FALSE(fileExists(file));
}

// A box names the first twenty refused values and counts the others.
TEST_F(AuditDataWindowTest, ManyRefusedValuesAreNamedUpToTheTwentiethAndTheOthersCounted) {
  // Two values are blanked on every item, so each exported item is refused twice.
  sql("update t_invoiceitem set measurement='', productname='';");
  const std::string file = TempEnvironment::work() + "/lacking.xml";
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
  runWindow(true, [&](Window* window) { fill(window, "", "", "", "", file); });
  ASSERT_EQ(1u, boxes.asked.size());
  const std::string& shown = boxes.asked[0].text;
  const size_t lines = std::count(shown.begin(), shown.end(), '\n');
  // Each of the twenty entries and the closing count starts with a line break: 20 + 1 = 21.
  EXPECT_EQ(21u, lines) << shown;
  EXPECT_NE(std::string::npos, shown.find("\n2024/000001: a(z) 1. tétel neve\n2024/000001: a(z) 1. tétel mennyiségi "
                                          "egysége\n")) << shown;
  // Counted from the database for documents of these statuses. With 15 such items 30 values would
  // be refused and the box would count 10 others.
  const int refused = 2 * std::stoi(query("select count(*) from t_invoiceitem as line join t_invoice as d on "
                                          "line.t_invoice_1=d.t_invoice_id where d.t_invoicestatus_1 between 151 and 154"));
  EXPECT_NE(std::string::npos, shown.find("\n…és további " + std::to_string(refused - 20) + " hibás adat.")) << shown;
  EXPECT_FALSE(fileExists(file));
}

}
