#include "EntityPlugin.h"
#include "EntityPluginProxy.h"
#include "FlowTestSupport.h"

#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

using Korvane::InvoiceDataWindow;
using namespace KorvaneTest;

namespace {

// Where the child stops on its third invoice, to be killed there.
enum Point { BETWEEN_DOCUMENTS, IN_A_LINE_SAVE, AFTER_THE_DOCUMENT_SAVE, IN_THE_POST_PRINT_COMMAND };

const char READY = 1;
const char STOPPED = 2;
// The child's end of the pipe, where the post-print command finds it too.
const int SIGNAL_FD = 9;

[[noreturn]] void stopHere() {
  if (write(SIGNAL_FD, &STOPPED, 1) == 1)
    for (;;) pause();
  _exit(3);
}

// A save hook that stops the child when the third invoice's save reaches it.
class Tripwire : public Korvane::Plugin::EntityPlugin {
public:
  Tripwire(Korvane::Plugin::PluginContainer* container, bool onLines) : EntityPlugin(container), onLines(onLines) {
    saveWeight = 150;
  }
  bool canHandle(const FX::FXMetaClass& entityClass) const override {
    return std::string(entityClass.getClassName()) == (onLines ? "InvoiceItem" : "Invoice");
  }
  bool save(Korvane::Entity*) const override {
    // Two lines to an invoice: the third invoice's second line.
    if (++saves == (onLines ? 6 : 3)) stopHere();
    return true;
  }

private:
  bool onLines;
  mutable int saves = 0;
};

// The editor's OK over new cash invoices, each printed to a file, in a child
// killed at a point of its third save; the database is then checked.
class EditorCrashTest : public FlowTest, public ::testing::WithParamInterface<Point> {
protected:
  // Issues `count` invoices through the editor, telling the pipe after each.
  [[noreturn]] void issue(Point point, int count) {
    startFlows();
    if (point == IN_THE_POST_PRINT_COMMAND) {
      // The third command tells the parent and waits for the program to die.
      const std::string runs = fake->folder + "/runs";
      app().settings->ExecuteCmdAfterPrint->setValue(
          fake->add("utolso", "echo x >> " + shellWord(runs) + "\n[ $(wc -l < " + shellWord(runs) +
                                  ") -lt 3 ] && exit 0\nprintf '\\002' >&9\nwhile kill -0 $PPID 2>/dev/null; do "
                                  "sleep 0.05; done")
              .c_str());
    }
    if (point == IN_A_LINE_SAVE || point == AFTER_THE_DOCUMENT_SAVE) {
      TestPlugin* wires = new TestPlugin(&app(), "Wires");
      wires->modules.append(new Tripwire(wires, point == IN_A_LINE_SAVE));
      app().plugins.append(wires);
      app().entityHooks = new Korvane::Plugin::EntityPluginProxy(&app());
    }
    cashProducts();
    for (int n = 1; n <= count; n++) {
      InvoiceDataWindow* editor = openCashInvoice();
      if (!editor) _exit(2);
      {
        ScriptedAnswers boxes({FX::MBOX_CLICKED_YES});
        send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
      }
      if (last<InvoiceDataWindow>() != nullptr) _exit(2);
      if (write(SIGNAL_FD, &READY, 1) != 1) _exit(2);
      if (point == BETWEEN_DOCUMENTS && n == 3) stopHere();
    }
    _exit(0);
  }

  // Runs `issue` in a child; answers the invoices it told of and how it ended.
  int runChild(Point point, int count, bool kill, int& status) {
    int ends[2];
    EXPECT_EQ(0, pipe(ends));
    fflush(nullptr);
    const pid_t child = fork();
    EXPECT_LE(0, child);
    if (child == 0) {
      close(ends[0]);
      // What the child says is shown when its part fails.
      const int log = open(childLog().c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (log < 0 || dup2(log, 1) != 1 || dup2(log, 2) != 2) _exit(4);
      if (ends[1] != SIGNAL_FD && (fcntl(SIGNAL_FD, F_GETFD) != -1 || dup2(ends[1], SIGNAL_FD) != SIGNAL_FD)) _exit(4);
      issue(point, count);
    }
    close(ends[1]);
    int told = 0;
    char mark = 0;
    while (read(ends[0], &mark, 1) == 1 && mark == READY) told++;
    if (kill) {
      EXPECT_EQ(STOPPED, mark);
      ::kill(child, SIGKILL);
    }
    waitpid(child, &status, 0);
    close(ends[0]);
    return told;
  }

  std::string childLog() const { return TempEnvironment::work() + "/child.log"; }

  // Every issued invoice with its two lines and its settlement, the numbers
  // 1 to the count without a gap or a repeat; nothing else stored.
  void expectWhole(int issued) {
    std::unique_ptr<TobrelDatabaseSQLLite> stored = openDatabase(program.databaseFile());
    EXPECT_EQ("ok", text(stored->query("PRAGMA integrity_check", true)));
    EXPECT_EQ(issued, stored->queryInt("select count(*) from t_invoice", true, -1));
    EXPECT_EQ(issued, stored->queryInt("select count(*) from t_invoice i where t_invoicestatus_1=151 and (select count(*) "
                                       "from t_invoiceitem where t_invoice_1=i.t_invoice_id)=2 and (select count(*) from "
                                       "t_settlement where t_invoice_1=i.t_invoice_id)>0",
                                       true, -1));
    std::string expected;
    for (int n = 1; n <= issued; n++) expected += (n > 1 ? "," : "") + std::string("2024/00000") + std::to_string(n);
    EXPECT_EQ(expected, text(stored->query("select group_concat(reference) from (select reference from t_invoice order by "
                                           "reference)",
                                           true)));
  }
};

TEST_P(EditorCrashTest, AKilledSaveLeavesWholeDocumentsAndTheRerunCompletes) {
  int status = 0;
  const int issued = runChild(GetParam(), 50, true, status);
  ASSERT_TRUE(WIFSIGNALED(status)) << readFile(childLog());
  EXPECT_EQ(GetParam() == BETWEEN_DOCUMENTS ? 3 : 2, issued) << readFile(childLog());
  expectWhole(issued);

  // The program opens the database again and goes on numbering.
  EXPECT_EQ(2, runChild(BETWEEN_DOCUMENTS, 2, false, status)) << readFile(childLog());
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status)) << readFile(childLog());
  expectWhole(issued + 2);
}

std::string pointName(const ::testing::TestParamInfo<Point>& info) {
  const char* const names[] = {"BetweenDocuments", "InALineSave", "AfterTheDocumentSave", "InThePostPrintCommand"};
  return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(AtSeveralPoints, EditorCrashTest,
                         ::testing::Values(BETWEEN_DOCUMENTS, IN_A_LINE_SAVE, AFTER_THE_DOCUMENT_SAVE,
                                           IN_THE_POST_PRINT_COMMAND),
                         pointName);

}
