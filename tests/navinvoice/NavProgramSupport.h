#ifndef KORVANE_TEST_NAVPROGRAMSUPPORT_H
#define KORVANE_TEST_NAVPROGRAMSUPPORT_H

#include "../editor/FlowTestSupport.h"
#include "NavTestSupport.h"

#include "EntityPluginProxy.h"
#include "NAVContainer.h"
#include "NAVInvoiceModel.h"
#include "ScriptedAnswers.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <string>
#include <vector>

namespace KorvaneTest {

typedef Korvane::Plugin::NAVInvoice::Container NavContainer;

// A second connection to a database file, as another program holds it.
class OtherConnection {
public:
  explicit OtherConnection(const std::string& file) {
    if (sqlite3_open_v2(file.c_str(), &connection, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) close();
  }
  ~OtherConnection() { close(); }
  OtherConnection(const OtherConnection&) = delete;
  OtherConnection& operator=(const OtherConnection&) = delete;

  bool run(const std::string& sql) { return connection && sqlite3_exec(connection, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK; }
  // The first cell of the first row, "(none)" without one; it waits for a commit in progress.
  std::string value(const std::string& sql) {
    std::string found = "(none)";
    sqlite3_busy_timeout(connection, 10000);
    sqlite3_stmt* statement = nullptr;
    if (connection && sqlite3_prepare_v2(connection, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
      const unsigned char* text = sqlite3_column_text(statement, 0);
      found = text ? reinterpret_cast<const char*>(text) : "NULL";
    }
    sqlite3_finalize(statement);
    sqlite3_busy_timeout(connection, 0);
    return found;
  }

private:
  void close() {
    if (connection) sqlite3_close(connection);
    connection = nullptr;
  }
  sqlite3* connection = nullptr;
};

// The started program with the reporting plug-in installed, its service
// location on the stand-in, short time-outs, and the editor's flows; the
// background passes run when a test fires their timer. Every request that
// reaches the stand-in finds the company database as it stands then: no
// transaction of the program writes it, and a submission's sending is
// already recorded as attempted.
class NavProgramTest : public NavTestOn<FlowTest> {
protected:
  std::string programLog;
  long (*previousNow)() = nullptr;
  // Set while the test, or the program's GUI thread beside a pass, writes the database.
  std::atomic<bool> writtenBeside{false};
  std::mutex faultsLock;
  std::vector<std::string> requestFaults;

  void watchRequests() {
    service->observe([this](const std::string& operation, const std::string& body) {
      OtherConnection other(program.databaseFile());
      std::string fault;
      if (!writtenBeside && !other.run("begin immediate; rollback;")) fault = operation + ": the database was being written";
      if (operation == "manageInvoice") {
        // The newest sending of that XML is the one posted.
        std::string xml = unbase64(textOf(body, "invoiceData"));
        for (size_t at = xml.find('\''); at != std::string::npos; at = xml.find('\'', at + 2)) xml.insert(at, "'");
        const std::string attempted = other.value("select attempted from t_navsync where t_navsync_1 is null and "
                                                  "invoicexml='" + xml + "' order by t_navsync_id desc");
        if (attempted != "1")
          fault = "manageInvoice of " + textOf(xml, "invoiceNumber") + " before it was recorded as attempted: " + attempted;
      }
      if (fault.empty()) return;
      std::lock_guard<std::mutex> hold(faultsLock);
      requestFaults.push_back(fault);
    });
  }

  void SetUp() override {
    NavTestOn<FlowTest>::SetUp();
    if (IsSkipped()) return;
    Korvane::NAV::BasicRequest::timeoutSeconds = 5;
    previousNow = NavContainer::now;
    programLog = TempEnvironment::work() + "/program-navhttp.log";
    std::remove(programLog.c_str());
    program.deliveredPlugin("KorvanePluginNAVESzamla");
    withPlugins = true;
    watchRequests();
  }

  void TearDown() override {
    if (!IsSkipped() && service) {
      service->observe({});
      std::lock_guard<std::mutex> hold(faultsLock);
      EXPECT_EQ(std::vector<std::string>{}, requestFaults);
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

// The same program started, its plug-in reporting to the stand-in.
class NavStartedTest : public NavProgramTest {
protected:
  void SetUp() override {
    NavProgramTest::SetUp();
    if (IsSkipped()) return;
    startReporting();
    ASSERT_NE(nullptr, nav());
  }
};

}

#endif
