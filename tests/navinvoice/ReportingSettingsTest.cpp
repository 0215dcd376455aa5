#include "NavProgramSupport.h"

#include "EntityPlugin.h"
#include "GuiTestSupport.h"
#include "InsideModal.h"
#include "Invoice.h"
#include "MenuItemPlugin.h"
#include "WidgetActions.h"
#include "BaseDataWindows.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

using namespace KorvaneTest;
using Korvane::Invoice;

namespace {

// Compares only the start of the label, so a test can name a button by its first words. The first
// match wins; nullptr means there is none, which some tests expect.
FX::FXCheckButton* checkButton(FX::FXWindow* in, const std::string& textStart) {
  for (FX::FXCheckButton* b : allWidgets<FX::FXCheckButton>(in))
    if (str(b->getText()).rfind(textStart, 0) == 0) return b;
  return nullptr;
}

class NavSettings : public NavProgramTest {
protected:
  // Opens the settings form as the plug-in list's button does and acts inside it.
  bool settingsForm(bool accept, std::function<void(FX::FXTopWindow*)> act) {
    // Has to exist before the command below, which does not return until the dialog is closed.
    // `accept` chooses whether it is closed with OK or Cancel.
    InsideModal inside(&program.app(), accept, act);
    FX::FXButton sender(window, "Beállítás");
    nav()->handle(&sender, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::PluginContainer::ID_SETTINGS), nullptr);
    // False when no dialog came up. Callers expect true, as otherwise the checks inside `act`
    // would be skipped unnoticed.
    return inside.ran;
  }
  std::string settingsText() { return readFile(program.settingsFile()); }
};

TEST_F(NavSettings, LoadingGivesTheIdentityTheModulesTheToolsEntryAndTheCycle) {
  startReporting();
  NavContainer* container = nav();
  ASSERT_NE(nullptr, container);
  EXPECT_EQ("KorvanePluginNAVESzamla", str(container->name));
  EXPECT_EQ("NAV E-Számla", str(container->title));
  EXPECT_EQ("Adóhatósági online számla bejelentés", str(container->description));
  EXPECT_EQ("2020.05.27", str(container->version));
  // Fatal on a mismatch, because the next lines index the modules. Their order counts too: tool,
  // entity, invoice action.
  ASSERT_EQ(3, container->modules.no());
  EXPECT_TRUE(container->modules[0]->isMemberOf(FXMETACLASS(Korvane::Plugin::ToolPlugin)));
  EXPECT_TRUE(container->modules[1]->isMemberOf(FXMETACLASS(Korvane::Plugin::EntityPlugin)));
  EXPECT_TRUE(container->modules[2]->isMemberOf(FXMETACLASS(Korvane::Plugin::InvoiceActionPlugin)));
  EXPECT_EQ(1, container->handle(nullptr, FXSEL(FX::SEL_UPDATE, Korvane::Plugin::PluginContainer::ID_SETTINGS), nullptr));
  EXPECT_EQ("NAV e-számla küldések listája",
            str(static_cast<Korvane::Plugin::MenuItemPlugin*>(container->modules[0])->getMenuName()));
  EXPECT_EQ("7", query("select count(*) from t_navsyncstatus"));
  EXPECT_TRUE(app().hasTimeout(container, NavContainer::ID_SYNC));
  EXPECT_FALSE(container->nextPassPolls());
  EXPECT_EQ(fx(service->serviceLocation()), container->serviceLocation);

  // Disabled: no module, no table, no timer.
  sql("drop table t_navsync; drop table t_navsyncstatus;");
  stop();
  program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + "\n[Plugins]\nKorvanePluginNAVESzamla=false\n");
  ProgramWindowTest::start(true);
  // A disabled plug-in still has its container; only its modules, tables and timer are missing.
  ASSERT_NE(nullptr, nav());
  EXPECT_FALSE(nav()->isEnabled());
  EXPECT_EQ(0, nav()->modules.no());
  // The table was dropped before the restart, so a count of 0 shows that the disabled plug-in did
  // not create it again.
  EXPECT_EQ("0", query("select count(*) from sqlite_master where name='t_navsync'"));
  EXPECT_FALSE(app().hasTimeout(nav(), NavContainer::ID_SYNC));
}

TEST_F(NavSettings, MissingCredentialsOpenTheFirstRunFormUnlessHidden) {
  // This section names no credentials, and HideWizard=1 keeps the form away during the start. The
  // cases below clear the flag and ask by hand.
  startReporting("\n[KorvanePluginNAVESzamla]\nHideWizard=1\nLogFile=" + programLog + "\n");
  NavContainer* container = nav();
  ASSERT_NE(nullptr, container);
  EXPECT_EQ(nullptr, last<Korvane::BaseDataPaymentWindow>());

  const struct {
    const char* name;
    bool allFour;
  } cases[] = {{"one credential left empty", false}, {"all four", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    container->hideWizard = 0;
    // The first case leaves login, password and signing key filled in, so the second has to start
    // from empty fields again.
    container->userName = container->password = container->signKey = container->cryptKey = "";
    ScriptedAnswers boxes;
    // A failed ASSERT in the lambda leaves only the lambda. This flag, set on its last line, shows
    // that the whole form was gone through.
    bool checked = false;
    InsideModal inside(&program.app(), true, [&](FX::FXTopWindow* dialog) {
      EXPECT_EQ("Beállítások: NAV E-Számla", str(dialog->getTitle()));
      EXPECT_NE(nullptr, checkButton(dialog, "Többször ne kérdezze meg"));
      EXPECT_EQ(nullptr, checkButton(dialog, "Értesítsen"));
      EXPECT_EQ(nullptr, checkButton(dialog, "Szakértő"));
      EXPECT_EQ(nullptr, firstAfterLabel<FX::FXLabel>(dialog, "Log fájl:"));
      FX::FXComboBox* location = firstAfterLabel<FX::FXComboBox>(dialog, "Szolgáltatás helye:");
      ASSERT_NE(nullptr, location);
      // Here the service location is visible at once; in the settings form the credentials stay
      // hidden until the expert toggle is clicked.
      EXPECT_TRUE(shownUpTo(location, dialog));
      EXPECT_EQ(2, location->getNumItems());
      EXPECT_NE(nullptr, withText<FX::FXButton>(dialog, "Ugrás a NAV oldalára"));
      EXPECT_NE(nullptr, withText<FX::FXButton>(dialog, "Beállítások ellenőrzése"));
      typeInto(firstAfterLabel<FX::FXTextField>(dialog, "Felhasználónév:"), account.login.c_str());
      typeInto(firstAfterLabel<FX::FXTextField>(dialog, "Jelszó:"), account.password.c_str());
      typeInto(firstAfterLabel<FX::FXTextField>(dialog, "XML aláírókulcs:"), account.signKey.c_str());
      if (c.allFour) typeInto(firstAfterLabel<FX::FXTextField>(dialog, "XML cserekulcs:"), account.exchangeKey.c_str());
      if (c.allFour) saveScreenshot(&program.app(), dialog, "NavFirstRunForm");
      checked = true;
    });
    container->askAtStart();
    runEvents();
    EXPECT_TRUE(inside.ran);
    EXPECT_TRUE(checked);
    // Only a complete set of credentials leads on to the payment mode question and its window.
    // With the exchange key left empty, neither appears.
    EXPECT_EQ(c.allFour ? std::vector<std::string>{"Fizetési módok ellenőrzése"} : std::vector<std::string>{},
              boxes.captions());
    EXPECT_EQ(c.allFour, last<Korvane::BaseDataPaymentWindow>() != nullptr);
    // The typed login is kept in both cases, even when the set is incomplete.
    EXPECT_EQ(account.login, str(container->userName));
  }
  // With all four set, or HideWizard, no dialog.
  for (bool hide : {false, true}) {
    // The first pass relies on the four credentials left by the last case above, with hiding off.
    // The second empties one key, so that only the flag can hold the form back.
    container->hideWizard = hide;
    if (hide) container->cryptKey = "";
    InsideModal inside(&program.app(), false, [](FX::FXTopWindow*) {});
    container->askAtStart();
    runEvents();
    EXPECT_FALSE(inside.ran) << hide;
  }
}

TEST_F(NavSettings, TheSettingsFormWritesTheEightKeysAndRebuildsTheClientOnOKOnly) {
  startReporting();
  // Made readable for others on purpose, so that the mode 0600 found after OK must come from the
  // saving and not from how the file was created.
  chmod(program.settingsFile().c_str(), 0644);
  // Opened, it shows the notification check and the expert toggle on; a click shows the expert frame.
  EXPECT_TRUE(settingsForm(true, [&](FX::FXTopWindow* dialog) {
    FX::FXCheckButton* notify = checkButton(dialog, "Értesítsen a sikeres háttérküldésekről");
    FX::FXCheckButton* expert = checkButton(dialog, "Szakértő beállítások");
    ASSERT_NE(nullptr, notify);
    ASSERT_NE(nullptr, expert);
    FX::FXTextField* user = firstAfterLabel<FX::FXTextField>(dialog, "Felhasználónév:");
    ASSERT_NE(nullptr, user);
    // The field exists from the start but is hidden, so finding it is not enough; its visibility
    // is tested before and after the toggle.
    EXPECT_FALSE(shownUpTo(user, dialog));
    EXPECT_EQ(nullptr, checkButton(dialog, "Többször ne kérdezze meg"));
    saveScreenshot(&program.app(), dialog, "NavSettingsForm");
    leftClick(&program.app(), expert);
    runEvents();
    EXPECT_TRUE(shownUpTo(user, dialog));
    for (const char* masked : {"Jelszó:", "XML aláírókulcs:", "XML cserekulcs:"})
      EXPECT_TRUE(firstAfterLabel<FX::FXTextField>(dialog, masked)->getTextStyle() & FX::TEXTFIELD_PASSWD) << masked;
    EXPECT_FALSE(user->getTextStyle() & FX::TEXTFIELD_PASSWD);
    EXPECT_NE(nullptr, firstAfterLabel<FX::FXLabel>(dialog, "Log fájl:"));
    saveScreenshot(&program.app(), dialog, "NavSettingsExpert");
    typeInto(user, "ujfelhasznalo2");
    leftClick(&program.app(), notify);
    // The click reaches the container's field at once, before OK. The file is compared only after
    // the dialog has closed.
    EXPECT_EQ(0, nav()->notificationOnBackgroundSending);
  }));
  // Kept as the reference for the Cancel part, where the file must still have exactly this text.
  const std::string written = settingsText();
  for (const char* key : {"ServiceLocation=", "UserName=ujfelhasznalo2", "Password=", "SignKey=", "CryptKey=",
                          "HideWizard=", "LogFile=", "NotificationOnBackgroundSending=false"})
    EXPECT_NE(std::string::npos, written.find(key)) << key;
  struct stat info;
  ASSERT_EQ(0, stat(program.settingsFile().c_str(), &info));
  // The mask drops the file type bits and leaves the permissions.
  EXPECT_EQ(0600u, info.st_mode & 0777);
  // The new login goes with the next request.
  stored(Invoice::INVOICE);
  settle();
  // Calling back() on an empty list is undefined, so the test stops here if nothing was sent.
  ASSERT_FALSE(service->bodies().empty());
  EXPECT_EQ("ujfelhasznalo2", textOf(service->bodies().back(), "login"));

  // Cancel writes nothing and keeps the client.
  EXPECT_TRUE(settingsForm(false, [&](FX::FXTopWindow* dialog) {
    leftClick(&program.app(), checkButton(dialog, "Szakértő beállítások"));
    typeInto(firstAfterLabel<FX::FXTextField>(dialog, "Felhasználónév:"), "harmadik");
  }));
  EXPECT_EQ(written, settingsText());
  // An unchanged file does not prove that the client was kept. A second invoice shows which login
  // really goes out.
  stored(Invoice::INVOICE);
  settle();
  EXPECT_EQ("ujfelhasznalo2", textOf(service->bodies().back(), "login"));
}

TEST_F(NavSettings, OKAndTheCheckRefuseAPlainHttpLocation) {
  startReporting();
  // A working server on plain HTTP: had a request been sent, it would be recorded here.
  LocalHttpServer plain([](const HttpRequest&) { return HttpResponse(); });
  const std::string location = "http://127.0.0.1:" + std::to_string(plain.port()) + "/invoiceService/v2";
  const std::string before = settingsText();
  ScriptedAnswers boxes;
  bool stayedOpen = false;
  EXPECT_TRUE(settingsForm(false, [&](FX::FXTopWindow* dialog) {
    leftClick(&program.app(), checkButton(dialog, "Szakértő beállítások"));
    FX::FXComboBox* combo = firstAfterLabel<FX::FXComboBox>(dialog, "Szolgáltatás helye:");
    combo->setText(location.c_str());
    // Setting the text from code does not notify the target, so the command a user's choice would
    // send is sent by hand.
    combo->getTarget()->handle(combo, FXSEL(FX::SEL_COMMAND, combo->getSelector()), nullptr);
    // The container takes over the address even though it is not allowed; the refusal comes only
    // with the check and with OK.
    EXPECT_EQ(fx(location), nav()->serviceLocation);
    nav()->handle(nullptr, FXSEL(FX::SEL_COMMAND, NavContainer::ID_CHECK_SETTINGS), nullptr);
    nav()->handle(nullptr, FXSEL(FX::SEL_COMMAND, NavContainer::ID_ACCEPT_SETTINGS), nullptr);
    // Read while the form is still up: the refused OK must not have closed it. Cancel then ends
    // the dialog.
    stayedOpen = dialog->shown();
  }));
  EXPECT_TRUE(stayedOpen);
  // One box for the check and one for OK, in that order.
  EXPECT_EQ((std::vector<std::string>{"Szolgáltatás helye", "Szolgáltatás helye"}), boxes.captions());
  ASSERT_EQ(2u, boxes.asked.size());
  EXPECT_EQ("A szolgáltatás helye csak \"https://\" kezdetű cím lehet.", boxes.asked[0].text);
  EXPECT_TRUE(plain.requests().empty());
  EXPECT_EQ(before, settingsText());
}

TEST_F(NavSettings, TheCheckTellsSuccessOrTheServicesRefusalAndThePortalOpensInTheBrowser) {
  const std::string browserLog = TempEnvironment::work() + "/browser.args";
  // The fake browser writes each of its arguments on a line of its own, so the log shows exactly
  // what it was started with.
  const std::string browser = fake->add("bongeszo", "printf '%s\\n' \"$@\" > " + shellWord(browserLog));
  startReporting("Browser=" + browser + "\n" + navSection());
  ScriptedAnswers boxes;
  nav()->handle(nullptr, FXSEL(FX::SEL_COMMAND, NavContainer::ID_CHECK_SETTINGS), nullptr);
  // Only the field is changed, without setClient(). The second check is refused all the same, so
  // it works from the current fields and not from the reporting client.
  nav()->password = "rossz jelszó";
  nav()->handle(nullptr, FXSEL(FX::SEL_COMMAND, NavContainer::ID_CHECK_SETTINGS), nullptr);
  ASSERT_EQ(2u, boxes.asked.size());
  EXPECT_EQ("Beállítások ellenőrzése", boxes.asked[0].caption);
  EXPECT_EQ("Sikeres!", boxes.asked[0].text);
  EXPECT_EQ(FXExt::FXPrompt::Information, boxes.asked[0].kind);
  EXPECT_EQ(FXExt::FXPrompt::Error, boxes.asked[1].kind);
  // A position of 0 means that the text begins with this; what follows is the service's own
  // answer.
  EXPECT_EQ(0u, boxes.asked[1].text.rfind("Sikertelen: A kérés nem teljesíthető\nHibaüzenet:\n", 0)) << boxes.asked[1].text;
  EXPECT_NE(std::string::npos, boxes.asked[1].text.find("</errorCode>\n")) << boxes.asked[1].text;
  EXPECT_EQ(std::string::npos, boxes.asked[1].text.find("rossz jelszó"));
  // The container's own client is untouched by the check.
  EXPECT_EQ((std::vector<std::string>{"tokenExchange", "tokenExchange"}), posted());

  const struct {
    const char* location;
    const char* portal;
  } portals[] = {{"https://api-test.onlineszamla.nav.gov.hu/invoiceService/v2/", "https://onlineszamla-test.nav.gov.hu"},
                 {"https://api.onlineszamla.nav.gov.hu/invoiceService/v2/", "https://onlineszamla.nav.gov.hu"}};
  for (const auto& p : portals) {
    // Without this the loop below would find the previous portal's log and stop waiting at once.
    std::remove(browserLog.c_str());
    nav()->serviceLocation = p.location;
    nav()->handle(nullptr, FXSEL(FX::SEL_COMMAND, NavContainer::ID_OPEN_BROWSER), nullptr);
    // The browser is a process of its own and may write its log after the command has returned,
    // hence the wait of up to ten seconds.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (readFile(browserLog).empty() && std::chrono::steady_clock::now() < until)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    // The single line also shows that the address was the only argument.
    EXPECT_EQ(std::string(p.portal) + "\n", readFile(browserLog));
  }
}

TEST_F(NavSettings, SecretsStayInTheSettingsFileAlone) {
  account.password = "Titok-Jelszó-7781";
  account.signKey = "Aláíró-Kulcs-5523";
  account.exchangeKey = "csere-kulcs-9911abcdef";
  startService();
  startReporting();
  testing::internal::CaptureStderr();
  stored(Invoice::INVOICE);
  settle();
  // A refused login, its box and its stored answer.
  ScriptedAnswers boxes;
  nav()->handle(nullptr, FXSEL(FX::SEL_COMMAND, NavContainer::ID_CHECK_SETTINGS), nullptr);
  nav()->password = "Rossz-Titok-4410";
  // Unlike the check, background reports use the client built earlier. It has to be rebuilt for
  // the wrong password to reach the service.
  nav()->setClient();
  stored(Invoice::INVOICE);
  settle();
  nav()->handle(nullptr, FXSEL(FX::SEL_COMMAND, NavContainer::ID_CHECK_SETTINGS), nullptr);
  // Ends the capture, so it comes after the last action that could write something.
  const std::string stderrText = testing::internal::GetCapturedStderr();
  // In SQL, joining text with NULL gives NULL, which would drop the whole row from the search;
  // coalesce prevents that. All rows become one text, so a single find covers the accepted and the
  // refused report.
  const std::string stored = query("select group_concat(coalesce(invoicexml, '') || coalesce(responsexml, '') || "
                                   "coalesce(transactionid, ''), ' ') from t_navsync");
  std::string shown;
  for (const AskedBox& box : boxes.asked) shown += box.caption + box.text;
  // Walks all top-level windows, so labels outside the main window are searched as well.
  for (FX::FXWindow* w = program.app().getRootWindow()->getFirst(); w; w = w->getNext())
    for (FX::FXLabel* label : allWidgets<FX::FXLabel>(w)) shown += str(label->getText());
  const std::string log = readFile(programLog);
  // In an empty log the searches below would succeed without proving anything.
  ASSERT_FALSE(log.empty());
  // The wrong password counts as a secret too, since a refused login could be echoed in a message,
  // the log or the stored answer.
  for (const std::string& secret : {account.password, account.signKey, account.exchangeKey, std::string("Rossz-Titok-4410")}) {
    EXPECT_EQ(std::string::npos, log.find(secret)) << secret;
    EXPECT_EQ(std::string::npos, stderrText.find(secret)) << secret;
    EXPECT_EQ(std::string::npos, stored.find(secret)) << secret;
    EXPECT_EQ(std::string::npos, shown.find(secret)) << secret;
  }
}

}
