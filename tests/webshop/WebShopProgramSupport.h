#ifndef KORVANE_TEST_WEBSHOPPROGRAMSUPPORT_H
#define KORVANE_TEST_WEBSHOPPROGRAMSUPPORT_H

#include "GuiTestSupport.h"
#include "InProcessProgram.h"
#include "InsideModal.h"
#include "InvoiceTestSupport.h"
#include "PrintTestSupport.h"
#include "ProgramWindowTest.h"
#include "ScriptedAnswers.h"
#include "TempEnvironment.h"
#include "TobrelDatabase.h"
#include "TobrelWindow.h"
#include "WebShopStandIn.h"

#include "SteppingTokenRequest.h"
#include "SteppingTokenSession.h"
#include "WebShopContainer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace KorvaneTest {

typedef Korvane::Plugin::WebShop::Container ShopContainer;
typedef Korvane::Plugin::WebShop::SteppingTokenSession ShopSession;
typedef Korvane::Plugin::WebShop::SteppingTokenRequest ShopRequest;

// Distinctive values, so that a test finds any place they leak to.
const char* const SHOP_APP_ID = "korvane-teszt";
const char* const SHOP_SECRET = "Titok-9f3e-QZ";

// An answer the stand-in gives instead of its usual one.
inline HttpResponse answer(int status, const std::string& body = "") {
  HttpResponse response;
  response.status = status;
  response.body = body;
  return response;
}

// The started program with the stock, product-group and web-shop plug-ins,
// the shop's root on a stand-in, no wait after the browser opens, and a
// browser first on PATH that records its address and visits it.
class WebShopProgramTest : public ProgramWindowTest {
protected:
  std::unique_ptr<WebShopStandIn> shop;
  std::unique_ptr<FakePrograms> fake;
  std::string shopLog;
  std::string browserLog;
  ScriptedAnswers* stray = nullptr;

  void SetUp() override {
    ProgramWindowTest::SetUp();
    if (IsSkipped()) return;
    shop.reset(new WebShopStandIn(SHOP_APP_ID, SHOP_SECRET));
    ASSERT_TRUE(shop->ok());
    fake.reset(new FakePrograms);
    browserLog = fake->recorded("x-www-browser", "args");
    fake->add("x-www-browser", "printf '%s\\n' \"$1\" >> " + shellWord(browserLog) + "\ncurl -s -o /dev/null \"$1\"");
    shopLog = TempEnvironment::work() + "/webshop-protocol.log";
    std::remove(shopLog.c_str());
    std::remove(browserLog.c_str());
    for (const char* stem : {"KorvanePluginInventory", "KorvanePluginProductGroup", "KorvanePluginWebShop"})
      program.deliveredPlugin(stem);
    previousTimeout = ShopRequest::timeoutSeconds;
    previousCap = ShopRequest::maxAnswerBytes;
    ShopRequest::timeoutSeconds = 5;
  }

  void TearDown() override {
    if (!IsSkipped()) {
      ShopRequest::timeoutSeconds = previousTimeout;
      ShopRequest::maxAnswerBytes = previousCap;
    }
    ProgramWindowTest::TearDown();
    shop.reset();
    fake.reset();
  }

  // The plug-in's settings section on the stand-in, then `more` keys of it.
  std::string shopSection(const std::string& more = "") const {
    return "\n[KorvanePluginWebShop]\nServiceLocation=" + shop->root() + "\nApplicationID=" + SHOP_APP_ID +
           "\nApplicationSecret=" + SHOP_SECRET + "\nWaitForConfirm=0\nLogFile=" + shopLog + "\n" + more;
  }
  // Starts the program with the quiet settings and `section`.
  void startShop(const std::string& section) {
    program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + section);
    ProgramWindowTest::start(true);
  }
  void startShop() { startShop(shopSection()); }

  ShopContainer* container() {
    for (FX::FXint i = 0; i < program.app().plugins.no(); i++)
      if (auto* found = dynamic_cast<ShopContainer*>(program.app().plugins[i])) return found;
    return nullptr;
  }
  TobrelDatabase* db() { return program.app().getDB(); }
  void sql(const std::string& script) { ASSERT_EQ(0, db()->execute(nullptr, script.c_str(), true)) << script; }
  std::string query(const std::string& select) { return str(db()->query(select.c_str(), true)); }
  void events() { runEvents(&program.app()); }

  // Logs in as the user does: the notice, then Yes to the question.
  bool login() {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_YES});
    const bool in = container()->loginToWebshop();
    EXPECT_EQ(0, boxes.unexpected);
    return in;
  }

  // The settings dialog opened from its button, `act` run inside it, then
  // OK (`accept`) or Cancel; false when it did not open.
  bool settingsDialog(bool accept, std::function<void(FX::FXTopWindow*)> act) {
    InsideModal inside(&program.app(), accept, act);
    FX::FXButton sender(window, "Beállítás");
    container()->handle(&sender, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::PluginContainer::ID_SETTINGS), nullptr);
    return inside.ran;
  }

  // The addresses the browser was opened with, once `count` of them came (bounded).
  std::vector<std::string> browserVisits(size_t count) {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    std::vector<std::string> visits;
    for (;;) {
      visits.clear();
      const std::string text = readFile(browserLog);
      for (std::string::size_type start = 0, end; start < text.size(); start = end + 1) {
        end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        visits.push_back(text.substr(start, end - start));
      }
      if (visits.size() >= count || std::chrono::steady_clock::now() > until) return visits;
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }

private:
  FX::FXlong previousTimeout = 30;
  FX::FXlong previousCap = 0;
};

}

#endif
