/*
 * Checks the background lookups that ask tax lists about a partner's number, and the exchange rate
 * download, against local HTTP servers. The first tests fill the addresses and judge single
 * answers without a thread. The fixture then starts the program's window, points the list
 * addresses at its own server and owns a second window to which the warnings belong. A thread
 * hands its results over to the GUI, so a test starts it, joins it and runs the pending events
 * before it looks at messages, boxes or the progress dialog.
 */
#include "DatabaseTestSupport.h"
#include "GuiTestSupport.h"
#include "ProgramWindowTest.h"
#include "ListOfMessage.h"
#include "LocalHttpServer.h"
#include "MNBThread.h"
#include "Message.h"
#include "MessageList.h"
#include "PartnerCheckThread.h"
#include "ScriptedAnswers.h"
#include "StandIns.h"
#include "ThreadProgressDialog.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

using namespace KorvaneTest;
using Korvane::PartnerCheckThread;

namespace {

// The \xE1 byte is "á" in ISO-8859-2, and the following l is no hex digit, so the escape ends
// there. The page is matched in this encoding: the same sentence in UTF-8 is not recognised as a
// no-result answer.
const std::string NO_RESULT = "<html><body><p>Nincs tal\xE1lat</p></body></html>";
const std::string TAX_NUMBER = "12345676-1-41";

const char* const DELETED_PATH = "/cgi-bin/felfuggeszt/felfuggesztett_torolt_lekerdez.php";
const char* const SUSPENDED_PATH = "/cgi-bin/felfuggeszt/felfuggeszt_jogeros_lekerdez.php";
const char* const ENFORCEMENT_PATH = "/cgi-bin/vhr/vhr_lekerdez.php";
const char* const DEBTOR_PATH = "/nagy_adotartozas/";

// Without a '?' find gives npos and the whole target is returned, which is the case for the debtor
// address.
std::string pathOf(const std::string& target) { return target.substr(0, target.find('?')); }

TEST(TaxNumberLists, TheNumberEntersTheAddressEncodedAndOnlyItsFirstEightCharacters) {
  struct Case {
    const char* number;
    const char* filled;
  };
  // The cut to eight comes before the encoding and counts characters, not bytes: "Árvíztűr" is
  // eight characters in eleven bytes. A "%T" inside the number turns into "%25T" and is not taken
  // for a placeholder.
  const Case cases[] = {
    {"12345676-1-41", "/q?adoszam=12345676&x=12345676"},
    {"1234", "/q?adoszam=1234&x=1234"},
    {"1/2.3?4&", "/q?adoszam=1%2F2%2E3%3F4%26&x=1%2F2%2E3%3F4%26"},
    {"#% a%T", "/q?adoszam=%23%25%20a%25T&x=%23%25%20a%25T"},
    {"Árvíztűrő tükör", "/q?adoszam=%C3%81rv%C3%ADzt%C5%B1r&x=%C3%81rv%C3%ADzt%C5%B1r"},
  };
  // The template holds %T twice, so both places have to be filled.
  for (const Case& c : cases) {
    EXPECT_EQ(c.filled, text(Korvane::CheckTaxNROnURL::fillURL("/q?adoszam=%T&x=%T", c.number))) << c.number;
  }
}

TEST(TaxNumberLists, EachListJudgesItsAnswer) {
  // The handler reads this variable by reference, so the loops below set it before they call
  // check.
  HttpResponse answer;
  LocalHttpServer server([&answer](const HttpRequest&) { return answer; });
  ASSERT_TRUE(server.ok());
  const FX::FXString host = server.url("").c_str();
  // The two lists judge in opposite ways. The page counts as a hit unless it has the no-result
  // text, while the debtor answer counts as a hit when it is exactly "found".
  Korvane::CheckAPEHDeleted page(host);
  Korvane::CheckAPEHDebtor debtor(host);
  struct Case {
    const char* what;
    const Korvane::CheckTaxNROnURL& list;
    int status;
    std::string body;
    // The return value expected from check: true when the number is not on the list.
    bool notListed;
  };
  // An empty or huge page without the text is therefore a hit, and the number after a tag
  // outweighs the text. For the debtor list one added line break already makes the answer no hit.
  const Case cases[] = {
    {"the no-result text in ISO-8859-2", page, 200, NO_RESULT, true},
    {"the no-result text in UTF-8", page, 200, "<p>Nincs találat</p>", false},
    {"no-result text and the number after a tag", page, 200, NO_RESULT + "<td>" + TAX_NUMBER + "</td>", false},
    {"an empty page", page, 200, "", false},
    {"a 10 MB page without the text", page, 200, std::string(10 * 1024 * 1024, 'x'), false},
    {"found", debtor, 200, "found", false},
    {"found with a line break", debtor, 200, "found\n", true},
    {"an empty debtor answer", debtor, 200, "", true},
    {"a 10 MB debtor answer", debtor, 200, std::string(10 * 1024 * 1024, 'f'), true},
  };
  for (const Case& c : cases) {
    answer.status = c.status;
    answer.body = c.body;
    EXPECT_EQ(c.notListed, c.list.check(TAX_NUMBER.c_str())) << c.what;
  }

  // An answer that is not 2xx is a failed download, not a judged page.
  for (int status : {301, 404, 500}) {
    answer.status = status;
    // This body would be a hit with status 200, so judging it despite the status would show.
    answer.body = "found";
    try {
      debtor.check(TAX_NUMBER.c_str());
      ADD_FAILURE() << status << " was judged";
    } catch (const Korvane::DownloadFailure& failure) {
      EXPECT_EQ(status, failure.status);
      EXPECT_EQ("HTTP " + std::to_string(status), std::string(failure.what()));
    }
  }
  // Back to 200, so that the dropped connection alone can be the cause of the exception.
  answer.status = 200;
  answer.closeWithoutAnswer = true;
  EXPECT_THROW(page.check(TAX_NUMBER.c_str()), FX::FXException);
}

// The started program's main window and an editor stand-in that owns the
// checks; the public lists are one local server that answers by path.
class PartnerCheckThreadTest : public ProgramWindowTest {
protected:
  FX::FXMainWindow* editor = nullptr;
  // Held by the handler while it uses answers and targets. The tests touch both without it, which
  // works because they do so while no check is running.
  std::mutex lock;
  std::map<std::string, HttpResponse> answers;
  std::vector<std::string> targets;
  // Declared after the members its handler uses, so it is built last and destroyed first.
  LocalHttpServer server{[this](const HttpRequest& request) {
    std::lock_guard<std::mutex> hold(lock);
    targets.push_back(request.target);
    const std::string path = pathOf(request.target);
    // The keys are prefixes, because the debtor address carries the number in its path:
    // "/nagy_adotartozas/12345676" is found under "/nagy_adotartozas/".
    for (const auto& answer : answers) {
      if (path.compare(0, answer.first.size(), answer.first) == 0) return answer.second;
    }
    // Unlisted paths answer that nothing was found. The debtor list accepts this as well, since
    // the text is not "found".
    HttpResponse none;
    none.body = NO_RESULT;
    return none;
  }};

  void SetUp() override {
    ProgramWindowTest::SetUp();
    // A skip in the base SetUp returns from that function alone, so this one has to stop by
    // itself.
    if (IsSkipped()) return;
    ASSERT_TRUE(server.ok());
    // The addresses must be in the settings before start() brings the program up.
    program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + "TaxQueryAddress=" + server.url("") +
                     "\nTaxDebtorAddress=" + server.url("") + "\n");
    start();
    editor = new FX::FXMainWindow(&program.app(), "Partner", nullptr, nullptr, FX::DECOR_ALL, 0, 0, 400, 300);
    editor->create();
    editor->show();
    runEvents(&program.app());
  }

  void TearDown() override {
    // The editor goes first, while the program it was created in still exists.
    delete editor;
    editor = nullptr;
    ProgramWindowTest::TearDown();
  }

  void listed(const std::string& path, const std::string& body, int status = 200) {
    HttpResponse answer;
    answer.status = status;
    answer.body = body;
    answers[path] = answer;
  }

  // The caller owns the thread. The constructor already creates the dialog and removes earlier
  // warnings for this partner; the downloads wait for start().
  PartnerCheckThread* check(const std::string& number, int partner = 12) {
    return new PartnerCheckThread(&program.app(), window, editor, number.c_str(), "PARTNER", partner,
                                  ("A partner adószáma (" + number + ") szerepel: ").c_str(),
                                  ("Partner adatai: Adószám\n" + number).c_str());
  }

  // Runs the check to its end and delivers what it handed over.
  void finish(PartnerCheckThread* thread) {
    // The order matters: after join the results are waiting for the GUI, and running the events
    // delivers them.
    thread->start();
    thread->join();
    runEvents(&program.app());
  }

  // The shown messages of the editor, "code|level|text".
  std::vector<std::string> shown() const {
    std::vector<std::string> found;
    // Can be null when the editor has no messages, hence the test in the loop condition.
    const FX::FXObjectListOf<Korvane::MessageRow>* rows = window->getMessageList()->rowsOf(editor);
    for (FX::FXint i = 0; rows && i < rows->no(); i++) {
      // Such a row is still in the list but no longer counts as shown.
      if ((*rows)[i]->isMarkedForRemoval()) continue;
      const Korvane::Message* message = (*rows)[i]->getMessage();
      found.push_back(text(message->code) + "|" + std::to_string(message->level) + "|" + text(message->text));
    }
    return found;
  }
};

TEST_F(PartnerCheckThreadTest, FourStepsThenOneWarningPerListThatNamesTheNumber) {
  listed(DELETED_PATH, "<tr><td>" + TAX_NUMBER + "</td></tr>");
  std::unique_ptr<PartnerCheckThread> thread(check(TAX_NUMBER));
  Korvane::ThreadProgressDialog* dialog = thread->getDialog();
  ASSERT_NE(nullptr, dialog);
  // Running the events is enough to show the dialog, although the thread has not been started.
  runEvents(&program.app());
  EXPECT_TRUE(dialog->shown());
  EXPECT_EQ("NAV adatok letöltése folyamatban", text(dialog->getTitle()));
  EXPECT_EQ("NAV adatok ellenőrzése folyamatban", text(dialog->getMessage()));
  saveScreenshot(&program.app(), dialog, "PartnerCheckProgress");
  ScriptedAnswers noBox;
  finish(thread.get());
  EXPECT_FALSE(dialog->shown());
  // One step for each of the four lists; the message left standing is that of the last one.
  EXPECT_EQ(4u, dialog->getProgress());
  EXPECT_EQ("Tartozással rendelkező cégek adószámának lekérése...", text(dialog->getMessage()));
  EXPECT_TRUE(noBox.asked.empty());
  EXPECT_EQ((std::vector<std::string>{"PARTNER_TAXNRCHECK_12_DELETED|0|A partner adószáma (12345676-1-41) szerepel: "
                                      "Az adószámot törölték a felfüggesztést követően!"}),
            shown());
  std::vector<std::string> paths;
  for (const std::string& target : targets) {
    paths.push_back(target);
  }
  // The requests arrive in a fixed order and carry the first eight characters. Three lists take
  // the number in the query, the debtor list at the end of the path.
  EXPECT_EQ((std::vector<std::string>{
                std::string(DELETED_PATH) + "?nev=&adoszam=12345676&maxsor=1&kapa=&lang=hu",
                std::string(SUSPENDED_PATH) + "?kapa=&adoszam=12345676&nev=&maxsor=1&honnan=lekerdez1",
                std::string(ENFORCEMENT_PATH) + "?kapa=&adoszam=12345676&nev=&maxsor=1&honnan=lekerdez1",
                std::string(DEBTOR_PATH) + "12345676"}),
            paths);

  // A second check removes the first one's warnings before its own arrive.
  answers.clear();
  listed(DEBTOR_PATH, "found");
  std::unique_ptr<PartnerCheckThread> second(check(TAX_NUMBER));
  // Empty before start(), so the removal happens while the new check is being constructed.
  EXPECT_TRUE(shown().empty());
  finish(second.get());
  EXPECT_EQ((std::vector<std::string>{"PARTNER_TAXNRCHECK_12_DEBTOR|0|A partner adószáma (12345676-1-41) szerepel: "
                                      "A cég jelentős tartozással rendelkezik az NAV felé!"}),
            shown());
  // Warnings are found by their owner, the table name and the partner id, which are the values
  // check() passes on.
  PartnerCheckThread::clearErrors(editor, window, "PARTNER", 12);
  EXPECT_TRUE(shown().empty());
}

TEST_F(PartnerCheckThreadTest, AFailedListGivesOneBoxAndTheOthersAreStillJudged) {
  // The "found" body must not matter here, since status 500 makes it a failed download.
  listed(SUSPENDED_PATH, "found", 500);
  listed(ENFORCEMENT_PATH, "<td>" + TAX_NUMBER);
  std::unique_ptr<PartnerCheckThread> thread(check(TAX_NUMBER));
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
  finish(thread.get());
  ASSERT_EQ(1u, boxes.asked.size());
  EXPECT_EQ("Felfüggesztett adószámok lekérése sikertelen", boxes.asked[0].caption);
  EXPECT_EQ("Hiba történt a letöltés során!\nA hiba kódja: 500\nA hibaüzenet:HTTP 500", boxes.asked[0].text);
  EXPECT_EQ(editor, boxes.asked[0].owner);
  // The second request fails, yet the third and fourth are still sent.
  EXPECT_EQ(4u, targets.size());
  EXPECT_FALSE(thread->getDialog()->shown());
  EXPECT_EQ((std::vector<std::string>{"PARTNER_TAXNRCHECK_12_ENFORCEMENT|0|A partner adószáma (12345676-1-41) "
                                      "szerepel: A cég végrehajtás alatt áll!"}),
            shown());

  // A dropped connection is a failed download as well.
  answers.clear();
  HttpResponse dropped;
  dropped.closeWithoutAnswer = true;
  answers[DELETED_PATH] = dropped;
  std::unique_ptr<PartnerCheckThread> again(check(TAX_NUMBER));
  ScriptedAnswers more({FX::MBOX_CLICKED_OK});
  finish(again.get());
  EXPECT_EQ((std::vector<std::string>{"Törölt adószámok lekérése sikertelen"}), more.captions());
  // The earlier enforcement warning is gone, and a failed download leaves a box but no warning.
  EXPECT_TRUE(shown().empty());
}

TEST_F(PartnerCheckThreadTest, ABlankNumberChecksNothingAndTypedSeparatorsStayInTheQuery) {
  // A blank number has no dialog, but start and join must still work and send nothing.
  for (const char* blank : {"", "   "}) {
    std::unique_ptr<PartnerCheckThread> thread(check(blank));
    EXPECT_EQ(nullptr, thread->getDialog());
    finish(thread.get());
  }
  EXPECT_TRUE(targets.empty());
  EXPECT_TRUE(shown().empty());

  // Nine characters, so the '#' is cut off and the first eight are encoded. A raw '?' or '&' would
  // change the structure of the address.
  std::unique_ptr<PartnerCheckThread> thread(check("1/2?a=b&#"));
  finish(thread.get());
  ASSERT_EQ(4u, targets.size());
  EXPECT_EQ(std::string(DELETED_PATH) + "?nev=&adoszam=1%2F2%3Fa%3Db%26&maxsor=1&kapa=&lang=hu", targets[0]);
  EXPECT_EQ(std::string(DEBTOR_PATH) + "1%2F2%3Fa%3Db%26", targets[3]);
}

TEST_F(PartnerCheckThreadTest, TheRateDownloadShowsItsStepsAndItsFailure) {
  // Atomic because the handler may run on another thread than the test.
  std::atomic<int> asked{0};
  LocalHttpServer bank([&asked](const HttpRequest&) {
    asked++;
    return ratesAnswer("&lt;Rate unit=\"1\" curr=\"EUR\"&gt;401,5&lt;/Rate&gt;");
  });
  ASSERT_TRUE(bank.ok());
  program.app().settings->MNBAddress->setValue(bank.url("").c_str());
  {
    Korvane::MNBThread thread(&program.app(), program.app().getDB(), editor);
    Korvane::ThreadProgressDialog* dialog = thread.getDialog();
    ASSERT_NE(nullptr, dialog);
    runEvents(&program.app());
    EXPECT_TRUE(dialog->shown());
    EXPECT_EQ("MNB adatok letöltése folyamatban", text(dialog->getTitle()));
    ScriptedAnswers noBox;
    thread.start();
    thread.join();
    runEvents(&program.app());
    EXPECT_FALSE(dialog->shown());
    EXPECT_EQ(2u, dialog->getProgress());
    EXPECT_EQ("Árfolyamok mentése", text(dialog->getMessage()));
    EXPECT_TRUE(noBox.asked.empty());
    EXPECT_EQ(1, asked);
  }
  {
    // The server is gone at the end of this block, so the address then points to a port on which
    // it no longer listens.
    LocalHttpServer gone([](const HttpRequest&) { return HttpResponse(); });
    program.app().settings->MNBAddress->setValue(gone.url("").c_str());
  }
  Korvane::MNBThread thread(&program.app(), program.app().getDB(), editor);
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK});
  thread.start();
  thread.join();
  runEvents(&program.app());
  ASSERT_EQ(1u, boxes.asked.size());
  EXPECT_EQ("Hiba", boxes.asked[0].caption);
  // Unlike the boxes of the partner check, this one has no owner window.
  EXPECT_EQ(nullptr, boxes.asked[0].owner);
  // Just the start of the text is compared; the error's own wording follows it.
  EXPECT_EQ(0u, boxes.asked[0].text.find("Hiba történt a letöltés során!\nA hibaüzenet: ")) << boxes.asked[0].text;
  EXPECT_FALSE(thread.getDialog()->shown());
}

}
