/*
 * Runs the program's start-up dialog inside the test process, on a private X display, with a local
 * server in place of the exchange-rate service. A test writes the settings, prepares the database
 * folder, starts the program and runs the dialog while scripted answers stand in for the user. It
 * then looks at the boxes that were asked, the stored settings and the days for which rates were
 * requested. Start-ups that end in an abort run in a forked child, whose standard error comes back
 * through a pipe.
 */
#include "DatabaseTestSupport.h"
#include "InProcessProgram.h"
#include "ScriptedAnswers.h"
#include "Splash.h"
#include "StandIns.h"
#include "TobrelSettings.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <mutex>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace KorvaneTest;

namespace {

// Tells each box on standard error, for the checks of a process that ended.
class TellingAnswers : public FXExt::FXPrompt::Answerer {
public:
  // Installs itself and keeps the answerer it replaces, which the destructor puts back. Objects of
  // this kind therefore have to be destroyed in the reverse order of their creation.
  TellingAnswers() : previous(FXExt::FXPrompt::setAnswerer(this)) {}
  ~TellingAnswers() override { FXExt::FXPrompt::setAnswerer(previous); }
  FX::FXuint answer(FXExt::FXPrompt::Kind, FX::FXuint buttons, const FX::FXString& caption, const FX::FXString& text,
                    FX::FXWindow*) override {
    // Tests search the child's output for this exact form, "box [caption] text".
    fprintf(stderr, "box [%s] %s\n", caption.text(), text.text());
    return buttons == FX::MBOX_YES_NO ? FX::MBOX_CLICKED_YES : FX::MBOX_CLICKED_OK;
  }

private:
  // Not owned; held only to be restored.
  FXExt::FXPrompt::Answerer* previous;
};

// Four bytes with the highest first, as the lock file has them: 8 becomes 00 00 00 08. The array
// has no terminator and usually contains zero bytes, so the string is built with an explicit
// length.
std::string bigEndian(uint32_t value) {
  const char bytes[] = {char(value >> 24), char(value >> 16), char(value >> 8), char(value)};
  return std::string(bytes, 4);
}

class SplashTest : public ::testing::Test {
protected:
  void SetUp() override {
    // A skip, like a failed assertion, leaves SetUp() early and keeps the test body from running.
    if (!program.displayOk()) GTEST_SKIP() << "no private X display (Xvfb) could be started";
    ASSERT_TRUE(rates.ok());
  }

  // Runs the start-up dialog on a main window of the started program.
  bool runSplash() {
    // The dialog is declared after its owner window and is therefore destroyed before it.
    FX::FXMainWindow owner(&program.app(), "Korvane");
    owner.create();
    Korvane::Splash splash(&owner);
    splash.create();
    // False means that start-up could not go on, as with a file that is no database.
    return splash.execute();
  }

  // The first start of a new database, which asks nothing: without documents
  // the numbering takes this year silently.
  void firstStart() {
    // The program is left running; a test that wants to change the database from outside has to
    // stop it first.
    program.start();
    // No answers are prepared, so a box that did appear would show up in captions().
    ScriptedAnswers none;
    ASSERT_TRUE(runSplash());
    ASSERT_EQ(std::vector<std::string>{}, none.captions());
  }

  // Starts the program and runs the start-up in a forked child, each box
  // told on standard error and its questions answered Yes; the child's
  // standard error, and whether it aborted.
  std::string startInChild(bool& aborted) {
    int pipes[2];
    if (pipe(pipes) != 0) return "";
    pid_t child = fork();
    if (child == 0) {
      // From here on everything the child writes to standard error goes into the pipe, including
      // what is written while the process aborts.
      dup2(pipes[1], 2);
      close(pipes[0]);
      program.start();
      TellingAnswers answers;
      runSplash();
      // Leaves without running destructors, exit handlers or the rest of the test run, which
      // belong to the parent. Reached only if start-up did not abort.
      _exit(0);
    }
    // The parent has to close its copy of the write end, or read() would never report the end of
    // the data.
    close(pipes[1]);
    std::string err;
    char buffer[4096];
    // Reads to the end before waiting: a child with more output than the pipe holds would block on
    // writing, and waitpid() would then not return.
    for (ssize_t n; (n = read(pipes[0], buffer, sizeof buffer)) > 0;) err.append(buffer, size_t(n));
    close(pipes[0]);
    int status = 0;
    waitpid(child, &status, 0);
    // Only a death by SIGABRT counts; a normal exit or another signal leaves it false.
    aborted = WIFSIGNALED(status) && WTERMSIG(status) == SIGABRT;
    return err;
  }

  std::string value(const char* sql) { return text(program.app().getDB()->query(sql, true)); }
  std::string dbSetting(const char* name) {
    // The default "(none)" tells a setting that is absent from one that is stored empty.
    return text(program.app().settings->loadDBSetting(name, "(none)"));
  }
  // The lines passed in have to be empty or end with a newline, because the rate address is
  // appended directly after them.
  std::string quietWith(const std::string& lines) {
    return std::string(InProcessProgram::QUIET_SETTINGS) + lines + "MNBAddress=" + rates.url("/mnb") + "\n";
  }

  InProcessProgram program;
  // Held by the request handler while it adds to rateDays.
  std::mutex lock;
  std::vector<std::string> rateDays;
  // Declared last and so destroyed first, while the lock and the list that its handler uses still
  // exist. The rate is sent with a decimal comma, 400,5, as escaped markup.
  LocalHttpServer rates{[this](const HttpRequest& request) {
    std::lock_guard<std::mutex> hold(lock);
    rateDays.push_back(dateOf(request));
    return ratesAnswer("&lt;Rate unit=\"1\" curr=\"EUR\"&gt;400,5&lt;/Rate&gt;");
  }};
};

TEST_F(SplashTest, AFreshStartPreparesTheDatabaseAndAsksBothFirstRunQuestions) {
  for (FX::FXuint answer : {FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_NO}) {
    // Each round needs a database that does not exist yet, or the questions would count as
    // answered.
    removeTree(program.databaseFolder());
    // Written without the quiet settings the other tests use, since those would keep the two
    // questions from being asked. The version address points back to this machine, so no outside
    // server is involved.
    program.settings(std::string("[Program]\nRunWizard=false\nMNBAddress=") + rates.url("/mnb") +
                     "\nVersionAddress=http://127.0.0.1:1/none\n");
    program.start();
    // The initial data's numbering format is of a past year, but a new
    // database has no documents: it takes this year without a box.
    ScriptedAnswers answers({answer, FX::MBOX_CLICKED_NO});
    EXPECT_TRUE(runSplash());
    EXPECT_TRUE(answers.allAnswered());
    ASSERT_EQ((std::vector<std::string>{"Árfolyamok időszakos frissítése", "Programfrissítés keresése"}),
              answers.captions());
    EXPECT_EQ(std::to_string(currentYear()) + "/.:N:.", dbSetting("ReferenceFormat"));
    EXPECT_EQ(FXExt::FXPrompt::Question, answers.asked[0].kind);
    EXPECT_EQ(FX::MBOX_YES_NO, answers.asked[0].buttons);
    EXPECT_EQ(nullptr, answers.asked[0].owner);
    // Position 0 means that the text starts with this sentence; what follows the blank line is
    // left open.
    EXPECT_EQ(0u, answers.asked[0].text.find("Szeretné, hogy a program meghatározott időszakonként (alapértelmezés "
                                             "szerint 7 nap) frissítse az árfolyamokat az Internetről?\n\n"));
    EXPECT_NE(std::string::npos, answers.asked[1].text.find("Verziófrissítés mezőben.\n"));

    std::string latest = upgradeScripts().back();
    // The eight characters after the last slash are the version, so a script ".../20240902.sql"
    // gives "20240902". A new database thus ends at the version of the newest script.
    EXPECT_EQ(latest.substr(latest.rfind('/') + 1, 8), dbSetting("DBVersion"));
    Korvane::TobrelSettings* settings = program.app().settings;
    // Yes stores the default interval of 7 days, No stores 0.
    EXPECT_EQ(answer == FX::MBOX_CLICKED_YES ? 7 : 0, settings->DownloadCurrenciesAtStart->getValue());
    EXPECT_EQ(0, settings->CheckVersionAtStart->getValue());
    if (answer == FX::MBOX_CLICKED_YES) {
      // The first download ran at once, for today.
      EXPECT_EQ(std::vector<std::string>{daysBack(0)}, rateDays);
      // The 400,5 sent by the server is stored with a decimal point.
      EXPECT_EQ("400.5", value("select rate from t_currency where name='EUR'"));
    } else {
      EXPECT_TRUE(rateDays.empty());
    }
    program.stop();
    // The answers are stored: the next start asks nothing.
    program.start();
    ScriptedAnswers none;
    // Drops the request of the first start, so that one made by the second start would be seen.
    rateDays.clear();
    EXPECT_TRUE(runSplash());
    EXPECT_TRUE(none.asked.empty()) << none.asked[0].caption;
    EXPECT_TRUE(rateDays.empty());
    program.stop();
  }
}

TEST_F(SplashTest, TheRateDownloadRunsWhenItsIntervalHasPassed) {
  // The interval has to be exceeded, not just reached: with 7 days, a download 7 days ago is not
  // due and one 8 days ago is. An empty date, as before the first download, is due.
  struct Case { const char* last; bool runs; } cases[] = {
    {"", true}, {"(today-7)", false}, {"(today-8)", true}, {"(today)", false},
  };
  program.settings(quietWith("DownloadCurrenciesAtStart=7\n"));
  for (const Case& c : cases) {
    // The table holds markers instead of dates, so a failure message names the case and not a date
    // of the day it ran.
    std::string last = c.last;
    if (last == "(today-7)") last = daysBack(7);
    if (last == "(today-8)") last = daysBack(8);
    if (last == "(today)") last = daysBack(0);
    removeTree(program.databaseFolder());
    firstStart();
    program.app().settings->saveDBSetting("LastCurrencyDate", last.c_str());
    // Requests made by the first start do not belong to the case; from here on the list shows what
    // the second run asks for.
    rateDays.clear();
    ScriptedAnswers none;
    ASSERT_TRUE(runSplash());
    EXPECT_EQ(c.runs, !rateDays.empty()) << c.last;
    EXPECT_TRUE(none.asked.empty());
  }
  // The same rule checked directly with other intervals. A text that is not a date is not due,
  // unlike the empty setting above.
  struct Due { int days; std::string last; bool due; } dues[] = {
    {1, daysBack(1), false}, {1, daysBack(2), true}, {30, daysBack(31), true}, {30, daysBack(29), false},
    {7, "garbage", false}, {7, "2000-01-01", true},
  };
  for (const Due& d : dues) EXPECT_EQ(d.due, Korvane::Splash::isDue(d.days, d.last.c_str())) << d.days << " " << d.last;
}

TEST_F(SplashTest, TheYearChangeRestartsNumberingOnlyForAFormatOfAnotherYear) {
  const std::string year = std::to_string(currentYear());
  const std::string lastYear = std::to_string(currentYear() - 1);
  // `told`: the change is announced, which only a database with documents needs.
  struct Case { std::string format; bool documents; std::string after; bool changes; bool told; } cases[] = {
    {lastYear + "/.:N:.", true, year + "/.:N:.", true, true},
    {"ABCD/.:N:.", true, year + "/.:N:.", true, true},
    {lastYear + "/.:N:.", false, year + "/.:N:.", true, false},
    {year + "/.:N:.", true, year + "/.:N:.", false, false},
    {"X/.:", true, "X/.:", false, false},
  };
  program.settings(quietWith(""));
  firstStart();
  // The first start was only needed to create the database; it has to be stopped before the file
  // is edited from outside.
  program.stop();
  // The inner braces close the test's own connection before the program opens the same file.
  for (const Case& c : cases) {
    {
      // Behind the program's back: its own exit writes the current format.
      auto db = openDatabase(program.databaseFile());
      // 57 is a start number that a restart would replace, so it shows whether one took place.
      // Deleting the invoices removes the document of the case before.
      db->execute(nullptr, ("update t_settings set value='" + c.format + "' where name='ReferenceFormat'; "
                            "update t_settings set value='57' where name='StartInvoiceNumber'; delete from t_invoice;" +
                            (c.documents ? "insert into t_invoice (year, t_invoicestatus_1) values (" + lastYear + ", 101);"
                                         : std::string()))
                               .c_str(),
                   true);
    }
    program.start();
    // An OK is ready in every case; whether it was used is judged from the boxes asked.
    ScriptedAnswers answers({FX::MBOX_CLICKED_OK});
    ASSERT_TRUE(runSplash());
    EXPECT_EQ(c.after, dbSetting("ReferenceFormat")) << c.format;
    if (c.told) {
      ASSERT_EQ(1u, answers.asked.size()) << c.format;
      EXPECT_EQ("Korvane", answers.asked[0].caption);
      EXPECT_EQ(FXExt::FXPrompt::Information, answers.asked[0].kind);
      EXPECT_EQ("Az évváltás megtörtént.\nA számlázó mostantól " + year + " kezdetű sorszámokat generál!",
                answers.asked[0].text);
    } else {
      EXPECT_TRUE(answers.asked.empty()) << c.format;
    }
    // Numbering begins again at 1 exactly where the format was changed.
    EXPECT_EQ(c.changes ? "1" : "57", dbSetting("StartInvoiceNumber")) << c.format;
    program.stop();
  }
}

TEST_F(SplashTest, AnotherProgramsLockIsAskedAboutOnlyWhenTheLockFileIsUsed) {
  // A lock as another process would write it: a process number, then user and host, each behind
  // its length. "somebody" has 8 letters and "elsewhere" 9; a wrong length would shift the fields
  // after it.
  const std::string foreign = bigEndian(uint32_t(getpid() + 1)) + bigEndian(8) + "somebody" + bigEndian(9) + "elsewhere";
  for (bool useLockFile : {false, true}) {
    program.settings(quietWith(useLockFile ? "UseLockFile=true\n" : "UseLockFile=false\n"));
    removeTree(program.databaseFolder());
    makeFolders(program.databaseFolder());
    writeFile(program.databaseFile() + ".lck", foreign);
    program.start();
    ScriptedAnswers answers(useLockFile ? std::vector<FX::FXuint>{FX::MBOX_CLICKED_NO}
                                        : std::vector<FX::FXuint>{});
    ASSERT_TRUE(runSplash());
    if (!useLockFile) {
      EXPECT_EQ(std::vector<std::string>{}, answers.captions());
      // With the setting off the foreign lock file is neither asked about nor rewritten.
      EXPECT_EQ(foreign, readFile(program.databaseFile() + ".lck"));
      program.stop();
      continue;
    }
    EXPECT_TRUE(answers.allAnswered());
    EXPECT_EQ("Az adatbázist másik program használja", answers.asked[0].caption);
    EXPECT_EQ(FXExt::FXPrompt::Error, answers.asked[0].kind);
    EXPECT_EQ(FX::MBOX_YES_NO, answers.asked[0].buttons);
    EXPECT_EQ(0u, answers.asked[0].text.find("Az adatbázist már másik program (gépnév: elsewhere, felhasználó: "
                                             "somebody, ID: " + std::to_string(getpid() + 1) + " ) használja.\n\n"));
    // "No" takes the lock over.
    EXPECT_EQ(bigEndian(uint32_t(getpid())), readFile(program.databaseFile() + ".lck").substr(0, 4));
  }
}

// The child answers Yes to this question, which means giving up: the program ends and the lock
// stays as it was. The test before covers No, which takes the lock over.
TEST_F(SplashTest, RefusingAnotherProgramsLockEndsTheProgramAndKeepsItsLock) {
  const std::string foreign = bigEndian(uint32_t(getpid() + 1)) + bigEndian(1) + "u" + bigEndian(1) + "h";
  program.settings(quietWith("UseLockFile=true\n"));
  makeFolders(program.databaseFolder());
  writeFile(program.databaseFile() + ".lck", foreign);
  bool aborted = false;
  const std::string err = startInChild(aborted);
  EXPECT_TRUE(aborted) << err;
  EXPECT_NE(std::string::npos, err.find("box [Az adatbázist másik program használja] Az adatbázist már másik program "
                                        "(gépnév: h, felhasználó: u, ID: " + std::to_string(getpid() + 1) + " )"))
      << err;
  // A second message besides the box, told apart by its word "hostnév" where the box says
  // "gépnév".
  EXPECT_NE(std::string::npos, err.find("Az adatbázist már másik program (hostnév: h, felhasználó: u, ID: " +
                                        std::to_string(getpid() + 1) + " ) használja"))
      << err;
  EXPECT_EQ(foreign, readFile(program.databaseFile() + ".lck"));
}

// The names start with 9999 so that they sort after the real scripts.
TEST_F(SplashTest, AFailingUpgradeScriptIsUndoneReportedAndEndsTheProgram) {
  program.patch("99990001.sql", "create table t_good(x); update t_settings set value='99990001' where name='DBVersion';");
  // Creates a table and raises the version before its last statement fails, so both changes have
  // to be rolled back. The third script would succeed but must not be reached.
  program.patch("99990002.sql",
                "create table t_half(x); update t_settings set value='99990002' where name='DBVersion'; "
                "insert into t_missing values (1);");
  program.patch("99990003.sql", "create table t_later(x); update t_settings set value='99990003' where name='DBVersion';");
  program.settings(quietWith(""));
  bool aborted = false;
  const std::string err = startInChild(aborted);
  EXPECT_TRUE(aborted) << err;
  const std::string told = "Az adatbázis frissítése sikertelen, a(z) \"99990002.sql\" frissítés nem futott le: "
                           "no such table: t_missing\n";
  EXPECT_NE(std::string::npos, err.find("box [Adatbázis frissítése sikertelen] " + told)) << err;
  // The same text ends the program.
  EXPECT_NE(std::string::npos, err.rfind(told)) << err;
  // Different first and last positions prove that the text occurs at least twice, once in the box
  // and once as the program ends.
  EXPECT_NE(err.find(told), err.rfind(told)) << err;
  auto db = openDatabase(program.databaseFile());
  // The first patch was committed on its own and stays, so the version is 99990001.
  EXPECT_EQ("99990001", text(db->query("select value from t_settings where name='DBVersion'", true)));
  // The underscore is a wildcard in LIKE and needs the escape. With a single table left, the order
  // in which group_concat joins the names does not matter.
  EXPECT_EQ("t_good", text(db->query("select group_concat(name) from sqlite_master where name like 't\\_%' escape '\\' "
                                     "and name in ('t_good', 't_half', 't_later')", true)));
}

// A file that is no database, or a folder in the database's place.
TEST_F(SplashTest, AFileThatIsNoDatabaseIsNamedInOneBoxAndLeftAlone) {
  // A real database starts with "SQLite format 3" and a zero byte. Here the 16th byte is 1, so the
  // file looks right for 15 bytes and is then refused.
  const std::string content = "SQLite format 3" + std::string(3000, '\x01');
  struct Case {
    bool folder;
    const char* reason;
  } cases[] = {{false, "file is not a database"}, {true, "unable to open database file: "}};
  for (const Case& c : cases) {
    program.settings(quietWith(""));
    removeTree(program.databaseFolder());
    makeFolders(program.databaseFolder());
    // A folder under the file's name makes the opening itself fail, not the reading of the
    // content, hence the other reason.
    if (c.folder) makeFolders(program.databaseFile());
    else writeFile(program.databaseFile(), content);
    ::testing::internal::CaptureStderr();
    program.start();
    ScriptedAnswers answers({FX::MBOX_CLICKED_OK});
    // A failed open returns false and leaves the process running, unlike the refused lock and the
    // failed upgrade.
    EXPECT_FALSE(runSplash());
    program.stop();
    ::testing::internal::GetCapturedStderr();
    ASSERT_EQ(1u, answers.asked.size()) << c.reason;
    EXPECT_EQ("Sérült adatbázis", answers.asked[0].caption);
    EXPECT_EQ(FXExt::FXPrompt::Error, answers.asked[0].kind);
    EXPECT_NE(std::string::npos, answers.asked[0].text.find("\"" + program.databaseFile() + "\"")) << answers.asked[0].text;
    EXPECT_NE(std::string::npos, answers.asked[0].text.find(c.reason)) << answers.asked[0].text;
    if (!c.folder) {
      EXPECT_EQ(content, readFile(program.databaseFile()));
    }
  }
}

}
