#include "WebShopProgramSupport.h"

#include "InsideModal.h"
#include "MenuItemPlugin.h"
#include "PluginSettingsDialogBox.h"
#include "ServiceRoot.h"
#include "SocketClient.h"
#include "SyncWithWebShopToolMenu.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <functional>
#include <string>
#include <vector>

using namespace KorvaneTest;
namespace ServiceRoot = Korvane::Plugin::WebShop::ServiceRoot;

namespace {

template <class T> void collect(FX::FXWindow* in, std::vector<T*>& into) {
  for (FX::FXWindow* w = in->getFirst(); w; w = w->getNext()) {
    if (T* found = dynamic_cast<T*>(w)) into.push_back(found);
    collect(w, into);
  }
}
template <class T> std::vector<T*> all(FX::FXWindow* in) {
  std::vector<T*> found;
  collect(in, found);
  return found;
}
// The first widget of class T after the label with that text.
template <class T> T* after(FX::FXWindow* in, const std::string& label) {
  bool seen = false;
  for (FX::FXWindow* w : all<FX::FXWindow>(in)) {
    if (auto* l = dynamic_cast<FX::FXLabel*>(w))
      if (!dynamic_cast<FX::FXButton*>(w) && str(l->getText()) == label) seen = true;
    if (seen)
      if (T* found = dynamic_cast<T*>(w)) return found;
  }
  return nullptr;
}
template <class T> T* labelled(FX::FXWindow* in, const std::string& text) {
  for (T* b : all<T>(in))
    if (str(b->getText()) == text) return b;
  return nullptr;
}
bool visible(FX::FXWindow* w, FX::FXWindow* top) {
  for (; w && w != top; w = w->getParent())
    if (!w->shown()) return false;
  return true;
}
int fileMode(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

const char* const SCHEMA_QUERY =
    "select group_concat(sql, ';') from (select sql from sqlite_master where tbl_name like 't_webshop%' order by name)";

class WebShopContainerTest : public WebShopProgramTest {
protected:
  std::string settingsText() { return readFile(program.settingsFile()); }
};

}

TEST_F(WebShopContainerTest, LoadingGivesTheIdentityTheTablesAndTheToolsEntry) {
  startShop();
  ShopContainer* shopContainer = container();
  ASSERT_NE(nullptr, shopContainer);
  EXPECT_EQ("KorvanePluginWebShop", str(shopContainer->name));
  EXPECT_EQ("Webáruház kapcsolat", str(shopContainer->title));
  EXPECT_EQ("2013.01.01", str(shopContainer->version));
  EXPECT_EQ("Lehetőséget biztosít a számlázó és a webáruház közötti adatcserére", str(shopContainer->description));
  ASSERT_NE(nullptr, shopContainer->getIcon16());
  EXPECT_EQ(16, shopContainer->getIcon16()->getWidth());
  EXPECT_EQ(1, shopContainer->handle(nullptr, FXSEL(FX::SEL_UPDATE, Korvane::Plugin::PluginContainer::ID_SETTINGS), nullptr));
  ASSERT_LE(1, shopContainer->modules.no());
  EXPECT_EQ(shopContainer->getToolMenu(), shopContainer->modules[0]);
  EXPECT_EQ("Szinkronizálás webáruházzal", str(shopContainer->getToolMenu()->getMenuName()));

  // The four tables and the three indexes, as declared.
  EXPECT_EQ("t_webshopinvoice,t_webshopinvoiceitem,t_webshopproduct,t_webshopstate",
            query("select group_concat(name) from (select name from sqlite_master where type='table' and name like "
                  "'t_webshop%' order by name)"));
  EXPECT_EQ("idx_t_webshopproduct_t_product_1,idx_t_webshopproduct_t_service_1,idx_t_webshopproduct_t_suite_1",
            query("select group_concat(name) from (select name from sqlite_master where type='index' and name like "
                  "'idx_t_webshop%' order by name)"));
  for (const char* table : {"t_webshopstate", "t_webshopproduct", "t_webshopinvoice", "t_webshopinvoiceitem"}) {
    SCOPED_TRACE(table);
    EXPECT_EQ(std::string(table) + "_id", query(std::string("select name from pragma_table_info('") + table +
                                                 "') where pk=1"));
  }
  EXPECT_EQ("entity:TEXT,syncts:TIMESTAMP,remotets:TIMESTAMP",
            query("select group_concat(name || ':' || type) from pragma_table_info('t_webshopstate') where pk=0"));
  EXPECT_EQ("webshopid:TEXT,t_product_1:INTEGER,t_suite_1:INTEGER,t_service_1:INTEGER",
            query("select group_concat(name || ':' || type) from pragma_table_info('t_webshopproduct') where pk=0"));
  EXPECT_EQ("t_product,t_service,t_suite",
            query("select group_concat(\"table\") from (select \"table\" from pragma_foreign_key_list('t_webshopproduct') "
                  "order by 1)"));
  EXPECT_EQ("t_invoice", query("select \"table\" from pragma_foreign_key_list('t_webshopinvoice')"));
  EXPECT_EQ("t_invoiceitem", query("select \"table\" from pragma_foreign_key_list('t_webshopinvoiceitem')"));

  // In the Tools menu, with the plug-in's icon.
  FX::FXMenuPane* toolsPane = nullptr;
  for (FX::FXMenuTitle* title : all<FX::FXMenuTitle>(window))
    if (str(title->getText()) == "Eszközök") toolsPane = dynamic_cast<FX::FXMenuPane*>(title->getMenu());
  ASSERT_NE(nullptr, toolsPane);
  FX::FXMenuCommand* entry = nullptr;
  for (FX::FXWindow* w = toolsPane->getFirst(); w; w = w->getNext())
    if (auto* command = dynamic_cast<FX::FXMenuCommand*>(w))
      if (str(command->getText()) == "Szinkronizálás webáruházzal") entry = command;
  ASSERT_NE(nullptr, entry);
  EXPECT_EQ(shopContainer->getToolMenu(), entry->getTarget());
  EXPECT_EQ(shopContainer->getIcon16(), entry->getIcon());
  toolsPane->popup(nullptr, 40, 40);
  events();
  saveScreenshot(&program.app(), toolsPane, "webshop-tools-menu");
  toolsPane->popdown();

  // A second start changes nothing of the tables.
  const std::string schema = query(SCHEMA_QUERY);
  sql("insert into t_webshopstate (entity, syncts, remotets) values ('Order', '2026-12-01 10:00:00.000000', 'x')");
  stop();
  ProgramWindowTest::start(true);
  EXPECT_EQ(schema, query(SCHEMA_QUERY));
  EXPECT_EQ("1", query("select count(*) from t_webshopstate"));

  // Disabled: no module, no table, no login.
  sql("drop table t_webshopstate; drop table t_webshopproduct; drop table t_webshopinvoice; drop table "
      "t_webshopinvoiceitem;");
  stop();
  program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + "\n[Plugins]\nKorvanePluginWebShop=false\n" +
                   shopSection("LoginOnStart=1\nTimedRequests=1\n"));
  ProgramWindowTest::start(true);
  ASSERT_NE(nullptr, container());
  EXPECT_FALSE(container()->isEnabled());
  EXPECT_EQ(0, container()->modules.no());
  EXPECT_EQ("0", query("select count(*) from sqlite_master where name like 't_webshop%'"));
  EXPECT_FALSE(program.app().hasTimeout(container(), ShopContainer::ID_CHECK_ORDER));
  EXPECT_TRUE(shop->exchanges().empty());
}

// The greeting of the TCP interface on `port`; empty when nothing listens.
std::string greetingOn(int port) {
  const int fd = connectTo(port);
  if (fd < 0) return "";
  const std::string said = greeting(fd);
  close(fd);
  return said;
}

// Answers the boxes as scripted, and notes at each whether the TCP
// interface greets meanwhile.
class GreetedAnswers : public ScriptedAnswers {
public:
  GreetedAnswers(std::vector<FX::FXuint> script, int port) : ScriptedAnswers(std::move(script)), port(port) {}
  std::vector<std::string> greetings;
  FX::FXuint answer(FXExt::FXPrompt::Kind kind, FX::FXuint buttons, const FX::FXString& caption, const FX::FXString& text,
                    FX::FXWindow* owner) override {
    greetings.push_back(greetingOn(port));
    return ScriptedAnswers::answer(kind, buttons, caption, text, owner);
  }

private:
  int port;
};

// The login at start asks once every plug-in has started: the TCP
// interface, loaded after the shop, greets while the login's boxes wait.
TEST_F(WebShopContainerTest, TheLoginAtStartAsksOnceEveryPlugInHasStarted) {
  const int port = freePort();
  const std::string plugins = program.dataFolder() + "/plugins/";
  writeFile(plugins + "KorvanePluginSocketIntegration.plugin", "[LoadInfo]\nDepends=KorvanePluginWebShop\n");
  ASSERT_EQ(0, symlink(KORVANE_BUILD_PREFIX "/share/korvane/plugins/libKorvanePluginSocketIntegration.so",
                       (plugins + "libKorvanePluginSocketIntegration.so").c_str()));
  program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + shopSection("LoginOnStart=1\n") +
                   "[SocketIntegration]\nPort=" + std::to_string(port) + "\nTimeout=1\n");
  ::testing::internal::CaptureStderr();
  program.start(true);
  ::testing::internal::GetCapturedStderr();
  window = new Korvane::TobrelWindow(&program.app());
  program.app().mainWindow = window;
  // The start's own boxes, as the user answers them.
  GreetedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_YES}, port);
  window->create();
  EXPECT_TRUE(boxes.allAnswered()) << ::testing::PrintToString(boxes.captions());
  ASSERT_EQ(2u, boxes.greetings.size());
  for (const std::string& greeting : boxes.greetings)
    EXPECT_EQ("[Zentrik Korvane 2020.06.30]\nInputs ends with <(CR)LF><(CR)LF>\n\n", greeting);
  ASSERT_NE(nullptr, container());
  EXPECT_TRUE(container()->getSession()->isLoggedIn());
}

TEST_F(WebShopContainerTest, SettingsAreReadWithTheirDefaults) {
  startShop("\n");
  ShopContainer* c = container();
  ASSERT_NE(nullptr, c);
  EXPECT_EQ("http://localhost:8080/api/", str(c->getServiceLocation()));
  EXPECT_EQ("korvane", str(c->getApplicationId()));
  EXPECT_EQ("", str(c->getApplicationSecret()));
  EXPECT_EQ("auth/${app_id}/${session_id}/${token}", str(c->getAuth1()));
  EXPECT_EQ("auth/", str(c->getAuth2()));
  EXPECT_EQ(0, c->loginOnStart);
  EXPECT_EQ("", str(c->logFile));
  EXPECT_EQ(5, c->waitForConfirm);
  EXPECT_EQ(0, c->timedRequests);
}

TEST_F(WebShopContainerTest, TheSettingsDialogWritesTheNineKeysOnOkAndNothingOnCancel) {
  startShop(shopSection("TimedRequests=3\n"));
  ShopContainer* c = container();
  ASSERT_NE(nullptr, c);
  const std::string newLog = TempEnvironment::work() + "/uj.log";

  // Cancel: the file is left alone and the live values come back.
  const std::string before = settingsText();
  ASSERT_TRUE(settingsDialog(false, [&](FX::FXTopWindow* dialog) {
    EXPECT_EQ("Beállítások: Webáruház kapcsolat", str(dialog->getTitle()));
    FX::FXTextField* location = after<FX::FXTextField>(dialog, "Szolgáltatás helye:");
    ASSERT_NE(nullptr, location);
    location->setText("https://shop.example/api/", TRUE);
    FX::FXSpinner* poll = after<FX::FXSpinner>(dialog, "Új számlák ellenőrzése percenként (0=soha):");
    ASSERT_NE(nullptr, poll);
    poll->setValue(9, TRUE);
    EXPECT_EQ("https://shop.example/api/", str(c->serviceLocation));
    EXPECT_EQ(9, c->timedRequests);
  }));
  EXPECT_EQ(before, settingsText());
  EXPECT_EQ(shop->root(), str(c->serviceLocation));
  EXPECT_EQ(3, c->timedRequests);

  // OK: the expert group opens hidden, the secret is masked, all nine keys are written, the file is private.
  ::chmod(program.settingsFile().c_str(), 0644);
  ASSERT_TRUE(settingsDialog(true, [&](FX::FXTopWindow* dialog) {
    FX::FXCheckButton* expertToggle = labelled<FX::FXCheckButton>(dialog, "Szakértő beállítások");
    ASSERT_NE(nullptr, expertToggle);
    FX::FXTextField* secret = after<FX::FXTextField>(dialog, "Alkalmazás titkos kulcsa:");
    ASSERT_NE(nullptr, secret);
    EXPECT_FALSE(visible(secret, dialog));
    saveScreenshot(&program.app(), dialog, "webshop-settings-closed");
    expertToggle->setCheck(TRUE, TRUE);
    events();
    EXPECT_TRUE(visible(secret, dialog));
    EXPECT_TRUE(secret->getTextStyle() & FX::TEXTFIELD_PASSWD);
    EXPECT_EQ(SHOP_SECRET, str(secret->getText()));
    EXPECT_NE(nullptr, labelled<FX::FXLabel>(dialog, "A karaktersorozatban szerepeljen a ${app_id}, ${session_id}, "
                                                     "${token} jelölő!"));
    EXPECT_NE(nullptr, labelled<FX::FXButton>(dialog, "Előzmények törlése"));
    EXPECT_LE(dialog->getWidth(), 1366);
    EXPECT_LE(dialog->getHeight(), 768);
    saveScreenshot(&program.app(), dialog, "webshop-settings");
    secret->setText("Uj-Titok-77", TRUE);
    after<FX::FXTextField>(dialog, "Alkalmazás azonosítója:")->setText("bolt", TRUE);
    after<FX::FXTextField>(dialog, "Alkalmazás bejelentkezési címe (1. fázis):")->setText("a/${token}", TRUE);
    after<FX::FXTextField>(dialog, "Alkalmazás bejelentkezési címe (3. fázis):")->setText("b/", TRUE);
    after<FX::FXTextField>(dialog, "Log fájl:")->setText(newLog.c_str(), TRUE);
    labelled<FX::FXCheckButton>(dialog, "Program indulásakor bejelentkezés a webáruházba")->setCheck(TRUE, TRUE);
    after<FX::FXSpinner>(dialog, "Ennyi időt (másodpercben) várjon a \"Sikeresen bejelentkezett a webáruházba?\" "
                                 "kérdéssel")->setValue(7, TRUE);
  }));
  EXPECT_EQ(0600, fileMode(program.settingsFile()));
  FX::FXSettings written;
  ASSERT_TRUE(written.parseFile(program.settingsFile().c_str(), true));
  const char* section = "KorvanePluginWebShop";
  EXPECT_EQ(shop->root(), str(written.readStringEntry(section, "ServiceLocation", "")));
  EXPECT_EQ("bolt", str(written.readStringEntry(section, "ApplicationID", "")));
  EXPECT_EQ("Uj-Titok-77", str(written.readStringEntry(section, "ApplicationSecret", "")));
  EXPECT_EQ("a/${token}", str(written.readStringEntry(section, "ApplicationAuth1", "")));
  EXPECT_EQ("b/", str(written.readStringEntry(section, "ApplicationAuth2", "")));
  EXPECT_TRUE(written.readBoolEntry(section, "LoginOnStart", false));
  EXPECT_EQ(newLog, str(written.readStringEntry(section, "LogFile", "")));
  EXPECT_EQ(7, written.readIntEntry(section, "WaitForConfirm", 0));
  EXPECT_EQ(3, written.readIntEntry(section, "TimedRequests", 0));
  EXPECT_TRUE(shop->exchanges().empty());
}

TEST_F(WebShopContainerTest, OkRefusesARootThatIsNeitherHttpsNorLocal) {
  startShop();
  ShopContainer* c = container();
  ASSERT_NE(nullptr, c);
  const std::string before = settingsText();
  ScriptedAnswers boxes;
  bool stayedOpen = false;
  ASSERT_TRUE(settingsDialog(false, [&](FX::FXTopWindow* dialog) {
    after<FX::FXTextField>(dialog, "Szolgáltatás helye:")->setText("http://shop.example/api/", TRUE);
    auto* box = dynamic_cast<Korvane::Plugin::UI::PluginSettingsDialogBox*>(dialog);
    ASSERT_NE(nullptr, box);
    // As the OK button sends it.
    box->okButton->getTarget()->handle(box->okButton, FXSEL(FX::SEL_COMMAND, box->okButton->getSelector()), nullptr);
    stayedOpen = dialog->shown();
  }));
  EXPECT_TRUE(stayedOpen);
  ASSERT_LE(1u, boxes.asked.size());
  EXPECT_EQ("Szolgáltatás helye", boxes.asked.back().caption);
  EXPECT_NE(std::string::npos, boxes.asked.back().text.find("https://"));
  EXPECT_EQ(before, settingsText());
  EXPECT_TRUE(shop->exchanges().empty());
}

TEST_F(WebShopContainerTest, DeletingTheHistoryAsksFirst) {
  startShop();
  ShopContainer* c = container();
  ASSERT_NE(nullptr, c);
  sql("insert into t_webshopstate (entity, syncts, remotets) values ('Order', '2026-12-01 10:00:00.000000', 'x'), "
      "('Product', '2026-12-01 10:00:00.000000', '')");
  const struct {
    FX::FXuint answer;
    const char* left;
  } cases[] = {{FX::MBOX_CLICKED_NO, "2"}, {FX::MBOX_CLICKED_YES, "0"}};
  for (const auto& k : cases) {
    ScriptedAnswers boxes({k.answer});
    c->handle(nullptr, FXSEL(FX::SEL_COMMAND, ShopContainer::ID_DELETE_HISTORY), nullptr);
    ASSERT_EQ(1u, boxes.asked.size());
    EXPECT_EQ("Előzmények törlése", boxes.asked[0].caption);
    EXPECT_EQ("Biztosan törli az előzményeket?", boxes.asked[0].text);
    EXPECT_EQ(k.left, query("select count(*) from t_webshopstate"));
  }
}

TEST(WebShopServiceRoot, OnlyHttpsOrThisMachineIsAllowed) {
  const struct {
    const char* root;
    bool allowed;
  } cases[] = {
      {"https://shop.example/api/", true},       {"HTTPS://Shop.Example:8443/api/", true},
      {"http://127.0.0.1:8080/api/", true},      {"http://localhost/api/", true},
      {"http://[::1]:9000/", true},              {"http://LOCALHOST:1/", true},
      {"http://shop.example/api/", false},       {"http://127.0.0.1.shop.example/", false},
      {"http://localhost@shop.example/", false}, {"http://user:pw@localhost:80/", true},
      {"", false},                               {"shop.example/api/", false},
      {"file:///etc/passwd", false},             {"file://localhost/etc/", false},
      {"ftp://localhost/", false},               {"https:///api/", false},
      {"https://shop.example/a pi/", false},     {"https://shop.example/\r\nX: y", false},
      {"http://[::1/", false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.allowed, ServiceRoot::isAllowed(c.root)) << c.root;
}

TEST(WebShopServiceRoot, TextsOfTheRoot) {
  EXPECT_EQ("https://a/api/", str(ServiceRoot::normalise("https://a/api")));
  EXPECT_EQ("https://a/api/", str(ServiceRoot::normalise("https://a/api/")));
  EXPECT_EQ("/", str(ServiceRoot::normalise("")));
  EXPECT_EQ("https://shop.example:8443/api/", str(ServiceRoot::withoutCredentials("https://nev:jelszo@shop.example:8443/api/")));
  EXPECT_EQ("https://shop.example/a@b/", str(ServiceRoot::withoutCredentials("https://shop.example/a@b/")));
  EXPECT_EQ("no scheme", str(ServiceRoot::withoutCredentials("no scheme")));
  const struct {
    const char* id;
    const char* segment;
  } ids[] = {{"A-1_b~", "A-1_b~"}, {"a/b", "a%2Fb"},   {"a?b#c", "a%3Fb%23c"}, {"..", "%2E%2E"},
             {"a b", "a%20b"},     {"ár", "%C3%A1r"}, {"%41", "%2541"},      {"", ""}};
  for (const auto& i : ids) EXPECT_EQ(i.segment, str(ServiceRoot::segment(i.id))) << i.id;
}

TEST(WebShopPollInterval, MinutesBecomeWhatTheTimerHolds) {
  const struct {
    FX::FXint minutes;
    FX::FXuint milliseconds;
  } cases[] = {{-5, 0}, {0, 0}, {1, 60000}, {71582, 4294920000u}, {71583, 4294967295u}, {2147483647, 4294967295u}};
  for (const auto& c : cases) EXPECT_EQ(c.milliseconds, ShopContainer::pollMilliseconds(c.minutes)) << c.minutes;
}

// A shop whose status answer cannot be read is no working shop: the sync
// says so, sends nothing, takes no entity kind from it and records no run;
// once it answers properly again, the sync runs.
TEST_F(WebShopContainerTest, AShopAnsweringGarbageIsNoWorkingShop) {
  startShop();
  shop->announce({"Tree"});
  Korvane::Plugin::WebShop::SyncWithWebShopToolMenu* menu = container()->getToolMenu();
  const struct {
    const char* what;
    std::string body;
  } garbage[] = {
    {"a maintenance page", "<html><body><h1>Karbantartás</h1><p>Hamarosan visszatérünk."},
    {"an empty answer", ""},
    {"a status cut short", "<status:Status xmlns:status=\"urn:korvane:webshop:api:status\"><status:Entity Name=\"Tree\"/>"},
    {"bytes", std::string("\x1f\x8b\x08\x00\xff\x00<", 7)},
  };
  for (const auto& g : garbage) {
    SCOPED_TRACE(g.what);
    shop->answerNext("status/", answer(200, g.body));
    const size_t before = shop->exchanges().size();
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_OK});
    menu->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::MenuItemPlugin::ID_MENU_COMMAND), nullptr);
    EXPECT_TRUE(boxes.allAnswered()) << ::testing::PrintToString(boxes.captions());
    ASSERT_EQ(3u, boxes.asked.size());
    EXPECT_EQ("Webáruház kapcsolat", boxes.asked[2].caption);
    EXPECT_EQ("A webáruház válasza nem olvasható, a szinkronizálás nem történt meg.", boxes.asked[2].text);
    const std::vector<KorvaneTest::WebShopStandIn::Exchange> all = shop->exchanges();
    EXPECT_EQ("status/", all.back().path);
    for (size_t i = before; i < all.size(); i++) EXPECT_NE("ping/", all[i].path);
    EXPECT_EQ("0", query("select count(*) from t_webshopstate"));
    EXPECT_FALSE(container()->getSession()->isEntitySupported("Tree"));
    EXPECT_FALSE(container()->getSession()->isLoggedIn());
  }
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_YES});
  menu->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::MenuItemPlugin::ID_MENU_COMMAND), nullptr);
  EXPECT_TRUE(boxes.allAnswered()) << ::testing::PrintToString(boxes.captions());
  EXPECT_TRUE(container()->getSession()->isEntitySupported("Tree"));
  EXPECT_EQ(1u, shop->exchangesFor("tree/").size());
  EXPECT_EQ("1", query("select count(*) from t_webshopstate where entity='Tree'"));
}

TEST_F(WebShopContainerTest, TheToolMenuLogsInChecksTheSessionAndOffersOneMoreLoginWhenThePingFails) {
  startShop();
  shop->announce({});
  Korvane::Plugin::WebShop::SyncWithWebShopToolMenu* menu = container()->getToolMenu();
  {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_YES});
    menu->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::MenuItemPlugin::ID_MENU_COMMAND), nullptr);
    EXPECT_TRUE(boxes.allAnswered());
  }
  std::vector<std::string> paths;
  for (const auto& e : shop->exchanges())
    paths.push_back(e.path.compare(0, 5, "auth/") == 0 && e.path != "auth/" ? "grant" : e.path);
  EXPECT_EQ((std::vector<std::string>{"grant", "auth/", "status/", "ping/", "status/", "ping/"}), paths);
  EXPECT_TRUE(all<FX::FXProgressDialog>(program.app().getRootWindow()).empty());
  EXPECT_TRUE(container()->getSession()->isLoggedIn());

  // A refused ping: one question; No leaves the session logged out, Yes logs in again.
  const struct {
    FX::FXuint answer;
    bool loggedIn;
  } cases[] = {{FX::MBOX_CLICKED_NO, false}, {FX::MBOX_CLICKED_YES, true}};
  for (const auto& c : cases) {
    ASSERT_TRUE(login());
    HttpResponse refused;
    refused.status = 401;
    shop->answerNext("ping/", HttpResponse());
    shop->answerNext("ping/", refused);
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, c.answer, FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_YES});
    menu->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::MenuItemPlugin::ID_MENU_COMMAND), nullptr);
    ASSERT_LE(2u, boxes.asked.size());
    EXPECT_EQ("A webáruház nem engedélyezte a hozzáférést!", boxes.asked[0].text);
    EXPECT_EQ("Webáruház", boxes.asked[1].caption);
    EXPECT_EQ("Megpróbálja még egyszer a belépést webáruházba?", boxes.asked[1].text);
    EXPECT_EQ(c.loggedIn, container()->getSession()->isLoggedIn());
  }
}
