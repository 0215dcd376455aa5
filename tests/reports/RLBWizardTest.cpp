/*
 * Drives the RLB export wizard inside the running program and checks what an export leaves behind:
 * the DBF file, the message boxes and the t_rlbexport rows that decide which invoices count as
 * new. Most tests go through runWizard, which opens the wizard from the menu and walks its pages,
 * then compare the file through readBack and the table through exported. The locked folder and
 * fault sweep checks call exportInvoices directly instead. Answers to message boxes must be queued
 * in a ScriptedAnswers before the run that raises them.
 */
#include "Export2RLBDBFContainer.h"
#include "Export2RLBDBFModule.h"
#include "ExportTestSupport.h"
#include "ExportWizard.h"
#include "FaultSweep.h"
#include "RLBRecords.h"
#include "ReportsTestSupport.h"

using namespace KorvaneTest;
using Korvane::Plugin::Export2RLBDBF::GUI::ExportWizard;

namespace {

class RLBWizardTest : public ReportProgramTest {
protected:
  // A skip in the base SetUp only returns from that function, so it is asked for again here before
  // the program is started. The target folder is made up front because the wizard's folder tree is
  // pointed at it later.
  void SetUp() override {
    ReportProgramTest::SetUp();
    if (IsSkipped()) return;
    startWith();
    makeFolders(target);
  }

  // Runs the wizard from the tools menu: `filters` sets the second page,
  // `preview` looks at the third; Finish with `target` picked (or Cancel).
  void runWizard(const std::function<void(ExportWizard*)>& filters, const std::function<void(ExportWizard*)>& preview,
                 bool finish = true, const std::string& pages = "") {
    // The step has to be registered before the menu command runs, since the wizard is walked while
    // that command is still being handled. An ASSERT in the step leaves only the lambda: the
    // remaining pages are skipped, and runWizard itself carries on.
    ModalSteps steps(&app(), {{finish, [&](FX::FXTopWindow* dialog) {
                                 auto* wizard = dynamic_cast<ExportWizard*>(dialog);
                                 ASSERT_NE(nullptr, wizard);
                                 if (!pages.empty()) shot(wizard, pages + "-1");
                                 next(wizard);
                                 ASSERT_EQ(ExportWizard::PAGE_FILTERS, wizard->getCurrentPanel());
                                 if (filters) filters(wizard);
                                 if (!pages.empty()) shot(wizard, pages + "-2");
                                 next(wizard);
                                 ASSERT_EQ(ExportWizard::PAGE_PREVIEW, wizard->getCurrentPanel());
                                 if (preview) preview(wizard);
                                 if (!pages.empty()) shot(wizard, pages + "-3");
                                 next(wizard);
                                 // The folder is picked even when the run ends in Cancel, so a
                                 // cancelled run differs from a finished one only in its last
                                 // step.
                                 wizard->getFolderTree()->setCurrentFile(target.c_str());
                                 events();
                                 if (!pages.empty()) shot(wizard, pages + "-4");
                               }}});
    run(menuEntry("Eszközök", "Exportálás RLB-féle DBF fájlba"));
    // Also catches a missing menu entry: run then returns early, no wizard opens and the step
    // stays unused.
    EXPECT_TRUE(steps.allRan());
  }
  // Sends the wizard its own Next command, then handles the pending events so that the page has
  // changed before the caller asserts on it.
  void next(ExportWizard* wizard) {
    wizard->handle(wizard, FXSEL(FX::SEL_COMMAND, FX::FXWizard::ID_NEXT), nullptr);
    events();
  }
  // One string for each invoice, with the columns separated by tabs as the list holds them.
  static std::vector<std::string> previewRows(ExportWizard* wizard) {
    std::vector<std::string> rows;
    for (FX::FXint i = 0; i < wizard->getPreview()->getNumItems(); i++)
      rows.push_back(text(wizard->getPreview()->getItemText(i)));
    return rows;
  }
  // The status starts at -1, so a reader that never sets it fails the check too. What it printed
  // becomes the failure message.
  std::string readBack() {
    int status = -1;
    const std::string read = dbfread(file, "parsed", status);
    EXPECT_EQ(0, status) << read;
    return read;
  }
  // Gives id=date pairs in invoice order, for example "1=2024-03-10;2=". An unsettled invoice
  // shows up as "2=" only because its date is stored as an empty string: a null would make the
  // whole pair null, and group_concat would drop it. An empty table gives an empty string.
  std::string exported() {
    return query("select group_concat(t_invoice_1 || '=' || settlementdate, ';') from (select * from t_rlbexport order "
                 "by t_invoice_1)");
  }

  // The space and the accented letter make each export cope with such a path. It must stay
  // declared before file, which is built from it.
  const std::string target = TempEnvironment::work() + "/rlb export é";
  const std::string file = target + "/KSZLAKET.DBF";
};

// Follows the normal life of an export: the first run writes all eight invoices, and the cancelled
// runs after it show what a later selection would offer.
TEST_F(RLBWizardTest, TheWizardWritesEveryIssuedInvoiceAndRecordsItsExport) {
  auto* rlb = container("KorvanePluginExport2RLBDBF");
  ASSERT_NE(nullptr, rlb);
  EXPECT_EQ("Exportálás RLB-féle DBF fájlba|2011.05.13|Adatok exportálása RLB könyvelőprogram részére.\n",
            text(rlb->title + "|" + rlb->version + "|" + rlb->description));
  ASSERT_EQ(1, rlb->modules.no());
  EXPECT_NE(nullptr, dynamic_cast<Korvane::Plugin::Export2RLBDBF::Export2RLBDBFModule*>(rlb->modules[0]));
  const std::vector<std::string> tools = menuTexts("Eszközök");
  // A count of exactly one catches an entry installed twice as well as a missing one.
  for (const char* entry : {"Exportálás RLB-féle DBF fájlba", "Adóhatósági ellenőrzési adatszolgáltatás", "PTGSZLAH export"})
    EXPECT_EQ(1, std::count(tools.begin(), tools.end(), std::string(entry))) << entry;

  // One answer serves the whole test. Only the first run finishes; the later ones are cancelled
  // and must raise no box.
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
  runWizard(
      [&](ExportWizard* wizard) {
        EXPECT_EQ("RLB kettős könyvelés export", text(wizard->getTitle()));
        EXPECT_EQ(640, wizard->getWidth());
        // The re-export box is hidden while this box is checked. Three clicks leave it unchecked,
        // with re-export visible but not set, so the run still selects new invoices only.
        EXPECT_TRUE(wizard->getExpert()->getCheck());
        EXPECT_FALSE(wizard->getReexport()->shown());
        leftClick(&app(), wizard->getExpert());
        EXPECT_TRUE(wizard->getReexport()->shown());
        leftClick(&app(), wizard->getExpert());
        EXPECT_FALSE(wizard->getReexport()->shown());
        leftClick(&app(), wizard->getExpert());
        EXPECT_FALSE(wizard->getReexport()->getCheck());
        EXPECT_EQ(3, wizard->getPaymentState()->getNumItems());
      },
      [&](ExportWizard* wizard) {
        // The preview already depends on this table to leave out exported invoices, so it must
        // exist before anything is written.
        EXPECT_EQ("t_rlbexport", query("select name from sqlite_master where name='t_rlbexport'"));
        EXPECT_EQ("Exportálandó: 8 db számla", text(wizard->getCount()->getText()));
        const std::vector<std::string> rows = previewRows(wizard);
        ASSERT_EQ(8u, rows.size());
        EXPECT_EQ("2024/000001\tVevő Bt.\t2024-03-01\t2024-03-01\t3260.0\t1000.0", rows[0]);
        EXPECT_EQ(6, wizard->getPreview()->getNumHeaders());
        EXPECT_EQ("Számla sorszám", text(wizard->getPreview()->getHeaderText(0)));
      },
      true, "RLBWizard");
  ASSERT_EQ(1u, boxes.asked.size());
  EXPECT_EQ("RLB-export", boxes.asked[0].caption);
  EXPECT_EQ("A KSZLAKET.DBF nevű exportfájl sikeresen elkészült a " + target + " könyvtárban!\nTartalmaz: 8 db számlát.",
            boxes.asked[0].text);
  std::string expected = FIELD_LINES;
  for (const std::string& line : RECORDS) expected += line;
  EXPECT_EQ(expected, readBack());
  // Invoices 2, 3 and 4 are recorded without a settlement date. That is what lets a later
  // settlement be noticed.
  EXPECT_EQ("1=2024-03-10;2=;3=;4=;5=2024-03-08;6=2024-03-15;7=2024-03-15;8=2024-03-15", exported());

  // Nothing new: nothing selected; a new settlement brings its invoice back.
  runWizard(nullptr, [](ExportWizard* wizard) { EXPECT_EQ(0, wizard->getPreview()->getNumItems()); }, false);
  // Invoice 2 was recorded with an empty date, so the new settlement makes it differ from its
  // record and it alone is offered again.
  fixture->settle(2, "2024.03.18", "63.5");
  runWizard(nullptr, [](ExportWizard* wizard) {
    EXPECT_EQ((std::vector<std::string>{"2024/000002\tVevő Bt.\t2024-03-05\t2024-03-05\t24796.75\t24796.75"}),
              previewRows(wizard));
  }, false);
  // Re-export takes them all; the buyer name matches literally anywhere in it.
  const struct {
    const char* buyer;
    int count;
  } names[] = {{"Ödön", 4}, {"Vevő%", 0}, {"_", 0}, {"Vevő'", 0}, {"", 8}};
  // As LIKE wildcards, "Vevő%" and "_" would find invoices, and a bare quote would break the SQL;
  // taken literally they find none. An empty name does not filter, so all 8 come back. Each run is
  // cancelled, so the records stay the same for the next name.
  for (const auto& name : names) {
    runWizard([&](ExportWizard* wizard) {
      wizard->getReexport()->setCheck(TRUE);
      wizard->getBuyerName()->setText(name.buyer);
    }, [&](ExportWizard* wizard) { EXPECT_EQ(name.count, wizard->getPreview()->getNumItems()) << name.buyer; }, false);
  }
  EXPECT_TRUE(boxes.allAnswered());
}

// Answering No must leave both the file and the records as they were; answering Yes replaces the
// file with the new selection.
TEST_F(RLBWizardTest, AnExistingFileIsOverwrittenOnlyWhenTheUserSaysYes) {
  {
    // The inner scope ends these answers before the next set is queued.
    ScriptedAnswers done({FX::MBOX_CLICKED_OK});
    runWizard(nullptr, nullptr);
  }
  const std::string first = readFile(file);
  const std::string recorded = exported();
  // Without a new settlement the second run would have no invoice to export.
  fixture->settle(2, "2024.03.18", "63.5");
  {
    ScriptedAnswers refuse({FX::MBOX_CLICKED_NO});
    runWizard(nullptr, nullptr);
    ASSERT_EQ(1u, refuse.asked.size()) << "no message after No";
    EXPECT_EQ(FXExt::FXPrompt::Question, refuse.asked[0].kind);
    EXPECT_EQ(FX::FXuint(FX::MBOX_YES_NO), refuse.asked[0].buttons);
    EXPECT_EQ("A " + file + " fájl már létezik, felülírjam?", refuse.asked[0].text);
  }
  EXPECT_EQ(first, readFile(file));
  EXPECT_EQ(recorded, exported());
  // Yes answers the overwrite question, OK closes the result message.
  ScriptedAnswers overwrite({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
  runWizard(nullptr, nullptr);
  ASSERT_EQ(2u, overwrite.asked.size());
  EXPECT_NE(std::string::npos, overwrite.asked[1].text.find("Tartalmaz: 1 db számlát.")) << overwrite.asked[1].text;
  // A single record shows that the old eight were replaced, not appended to. Its amounts add up to
  // 24796 against 24796.75 in the preview, so the fraction does not reach the file.
  EXPECT_EQ(FIELD_LINES + record("2024-03-05", "2024/000002", VEVO, 2, {"11\t19525\t5271"}, "True", "2024-03-18"),
            readBack());
}

// Three failures in turn: recording the export, selecting the invoices and creating the file.
TEST_F(RLBWizardTest, AFailedExportSaysWhyAndLeavesNoFileAndNoRecord) {
  // The database refuses the record of an export.
  sql("create table t_rlbexport ( t_rlbexport_id integer PRIMARY KEY AUTOINCREMENT, t_invoice_1 integer, "
      "settlementdate date ); create trigger refuse before insert on t_rlbexport begin select raise(abort, 'no'); end;");
  {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
    runWizard(nullptr, nullptr);
    ASSERT_EQ(1u, boxes.asked.size());
    EXPECT_EQ(FXExt::FXPrompt::Error, boxes.asked[0].kind);
    EXPECT_EQ("RLB-export", boxes.asked[0].caption);
    EXPECT_EQ("Az adatbázis hibát jelzett, az export nem készült el.", boxes.asked[0].text);
  }
  EXPECT_FALSE(fileExists(file));
  EXPECT_EQ("", exported());

  // The selection fails.
  sql("drop table t_rlbexport; create table t_rlbexport (other integer);");
  {
    // The table now lacks the invoice column, so the selection cannot run. The preview just stays
    // empty, and the one box of the whole run is the error.
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
    runWizard(nullptr, [](ExportWizard* wizard) { EXPECT_EQ(0, wizard->getPreview()->getNumItems()); });
    ASSERT_EQ(1u, boxes.asked.size());
    EXPECT_EQ(FXExt::FXPrompt::Error, boxes.asked[0].kind);
  }
  EXPECT_FALSE(fileExists(file));
  // The last check looks for this table by name, so it must be gone before the locked folder is
  // tried.
  sql("drop table t_rlbexport;");

  // A folder the user cannot write: the file is named, nothing recorded.
  const std::string locked = TempEnvironment::work() + "/locked";
  makeFolders(locked);
  chmod(locked.c_str(), 0555);
  // Root ignores the folder's mode bits, hence the unprivileged run. Only a number comes back from
  // it, so the checks are folded into one flag: 0 when the right box appeared, 1 otherwise.
  const int child = runUnprivileged([&]() {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
    const auto result = Korvane::Plugin::Export2RLBDBF::exportInvoices(
        db(), Korvane::Plugin::Export2RLBDBF::ExportFilter(), locked.c_str());
    Korvane::Plugin::Export2RLBDBF::Export2RLBDBFModule::report(&app(), result, locked.c_str());
    const bool named = boxes.asked.size() == 1 && boxes.asked[0].kind == FXExt::FXPrompt::Error &&
                       boxes.asked[0].caption == "RLB-export" &&
                       boxes.asked[0].text == "A(z) " + locked + "/KSZLAKET.DBF fájl nem hozható létre!";
    return named ? 0 : 1;
  });
  EXPECT_EQ(0, child);
  EXPECT_FALSE(fileExists(locked + "/KSZLAKET.DBF"));
  EXPECT_EQ("", query("select name from sqlite_master where name='t_rlbexport'"));
}

TEST_F(RLBWizardTest, InvoicesWrittenButNotRecordedAreNamedAndComeBack) {
  sql("insert or ignore into t_vatrate (t_vatrate_id, name, value) values (17, '18%', 18.0), (18, '12%', 12.0);");
  // Five items at five different VAT rates, one more than a record of the file can hold.
  FixtureDocument five{Korvane::Invoice::OPEN_INVOICE, 2, "Átutalás", "2024.03.13",
                       {{"Egy", "1", "db", "100", "27%"}, {"Kettő", "1", "db", "100", "5%"},
                        {"Három", "1", "db", "100", "18%"}, {"Négy", "1", "db", "100", "12%"},
                        {"Öt", "1", "db", "100", "Mentes"}}};
  const int id = fixture->issue(five);
  const std::string number = query("select reference from t_invoice where t_invoice_id=" + std::to_string(id));
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK});
  runWizard(nullptr, nullptr);
  ASSERT_EQ(2u, boxes.asked.size());
  // The eight fixture invoices plus this one: it is written and counted although its record is
  // incomplete.
  EXPECT_NE(std::string::npos, boxes.asked[0].text.find("Tartalmaz: 9 db számlát."));
  EXPECT_EQ(FXExt::FXPrompt::Warning, boxes.asked[1].kind);
  EXPECT_NE(std::string::npos,
            boxes.asked[1].text.find("\n" + number + ": négynél több ÁFA-kulcs: csak az első négy került a fájlba"))
      << boxes.asked[1].text;
  runWizard(nullptr, [&](ExportWizard* wizard) {
    ASSERT_EQ(1, wizard->getPreview()->getNumItems());
    // The tab after the number keeps a longer number with the same beginning from matching.
    EXPECT_EQ(0u, text(wizard->getPreview()->getItemText(0)).find(number + "\t"));
  }, false);
}

TEST_F(RLBWizardTest, EachFailedStatementOfTheExportLeavesNoTraceAndARetryGivesTheCleanRows) {
  // Created before the sweep, so that the table is already there for each attempt.
  Korvane::Plugin::Export2RLBDBF::createExportTable(db());
  FaultSweep sweep(db());
  FaultSweep::Steps steps;
  steps.prepare = [] {};
  steps.save = [&] {
    const auto result = Korvane::Plugin::Export2RLBDBF::exportInvoices(
        db(), Korvane::Plugin::Export2RLBDBF::ExportFilter(), target.c_str());
    // Holds for failed and successful attempts alike: the file exists exactly when the export
    // reports success.
    EXPECT_EQ(result.done, fileExists(file));
    return result.done;
  };
  const FaultSweep::Result swept = sweep.run(steps);
  // Guards against a sweep that passes because hardly any fault was triggered.
  EXPECT_LT(0u, swept.points);
  EXPECT_GT(swept.fired, 8u) << swept.statements;
}

TEST_F(RLBWizardTest, CancellingWritesNothing) {
  ScriptedAnswers none;
  runWizard(nullptr, nullptr, false);
  EXPECT_TRUE(none.asked.empty());
  EXPECT_FALSE(fileExists(file));
  EXPECT_EQ("", exported());
}

}
