#ifndef KORVANE_TEST_NAVPROGRAMSUPPORT_H
#define KORVANE_TEST_NAVPROGRAMSUPPORT_H

#include "../editor/FlowTestSupport.h"
#include "NavTestSupport.h"

#include "EntityPluginProxy.h"
#include "NAVContainer.h"
#include "NAVInvoiceModel.h"
#include "ScriptedAnswers.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <vector>

namespace KorvaneTest {

typedef Korvane::Plugin::NAVInvoice::Container NavContainer;

// The started program with the reporting plug-in installed, its service
// location on the stand-in, short time-outs, and the editor's flows; the
// background passes run when a test fires their timer.
class NavProgramTest : public NavTestOn<FlowTest> {
protected:
  std::string programLog;
  long (*previousNow)() = nullptr;

  void SetUp() override {
    NavTestOn<FlowTest>::SetUp();
    if (IsSkipped()) return;
    Korvane::NAV::BasicRequest::timeoutSeconds = 5;
    previousNow = NavContainer::now;
    programLog = TempEnvironment::work() + "/program-navhttp.log";
    std::remove(programLog.c_str());
    program.deliveredPlugin("KorvanePluginNAVESzamla");
    withPlugins = true;
  }

  void TearDown() override {
    if (!IsSkipped() && service) {
      const std::vector<std::string> bodies = service->bodies();
      if (!bodies.empty() && fileExists(peerFile("invoiceApi.xsd"))) {
        EXPECT_EQ("", schemaErrors(bodies, "invoiceApi.xsd"));
      }
    }
    NavTestOn<FlowTest>::TearDown();
    NavContainer::now = previousNow ? previousNow : NavContainer::now;
    NavContainer::resendAfterSeconds = 180;
  }

  // The plug-in's settings section with the stand-in's location and the
  // account's credentials, then `more` keys of it.
  std::string navSection(const std::string& more = "") const {
    return "\n[KorvanePluginNAVESzamla]\nServiceLocation=" + service->serviceLocation() + "\nUserName=" + account.login +
           "\nPassword=" + account.password + "\nSignKey=" + account.signKey + "\nCryptKey=" + account.exchangeKey +
           "\nLogFile=" + programLog + "\n" + more;
  }
  // Starts the program with that section (or `section` whole); its
  // requests trust the stand-in's CA, which the start replaced.
  void startReporting(const std::string& section) {
    startFlows(section);
    FX::FXCURL::CA_PATH = fx(service->caFile());
  }
  void startReporting() { startReporting(navSection()); }

  NavContainer* nav() {
    for (FX::FXint i = 0; i < app().plugins.no(); i++)
      if (auto* found = dynamic_cast<NavContainer*>(app().plugins[i])) return found;
    return nullptr;
  }

  // Runs the event loop until no background pass runs or waits.
  void settle() {
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      KorvaneTest::runEvents(&program.app());
      if (nav()->isIdle() || std::chrono::steady_clock::now() > until) break;
      usleep(2000);
    }
    ASSERT_TRUE(nav()->isIdle());
  }
  // Fires the cycle's pending timer (it must be armed) and lets its pass run.
  void cycle() {
    ASSERT_TRUE(fireTimeout(&program.app(), nav(), NavContainer::ID_SYNC));
    settle();
  }

  // id|status|superseded by|operation|transaction id of every sending, in id order.
  std::string sendings() {
    return query("select coalesce(group_concat(t_navsync_id || '|' || t_navsyncstatus_1 || '|' || "
                 "coalesce(t_navsync_1, '-') || '|' || operation || '|' || coalesce(transactionid, '-'), ' '), '') "
                 "from (select * from t_navsync order by t_navsync_id)");
  }
  std::string sendingField(const std::string& column, int id) {
    return query("select " + column + " from t_navsync where t_navsync_id=" + std::to_string(id));
  }
  int lastSending() { return std::stoi("0" + query("select max(t_navsync_id) from t_navsync")); }

  // The operations posted to the stand-in, in order ("tokenExchange", "manageInvoice", ...).
  std::vector<std::string> posted() const {
    std::vector<std::string> operations;
    for (const HttpRequest& request : service->requests())
      operations.push_back(request.target.substr(request.target.rfind('/') + 1));
    return operations;
  }
  // The invoice operation and the decoded invoice data of every manageInvoice body.
  std::vector<std::pair<std::string, std::string>> submitted() const {
    std::vector<std::pair<std::string, std::string>> all;
    for (const std::string& body : service->bodies()) {
      const ElementList elements = readElements(body);
      if (elements.empty() || elements[0].first != "ManageInvoiceRequest") continue;
      all.emplace_back(textsOf(elements, "invoiceOperation").at(1), unbase64(textOf(elements, "invoiceData")));
    }
    return all;
  }
  std::string storedXml(int invoiceId) {
    return str(Korvane::Plugin::NAVInvoice::Model::getXMLStringForInvoice(db(), invoiceId));
  }
};

}

#endif
