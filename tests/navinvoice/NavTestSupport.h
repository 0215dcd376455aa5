/*
 * Gives the tests of the online invoice client a common fixture and a few helpers. SetUp() starts
 * a NavStandIn, points the CURL wrapper's CA path at its certificate, opens a fresh request log
 * and pins the request time; client() then builds clients that share that log and the fixture's
 * account. The CA path, request time and timeout are static settings that outlive a test, so
 * TearDown() resets them. The helpers validate XML with xmllint and cut a request log into
 * entries.
 */
#ifndef KORVANE_TEST_NAVTESTSUPPORT_H
#define KORVANE_TEST_NAVTESTSUPPORT_H

#include "NavStandIn.h"

#include "BasicRequest.h"
#include "DavurXmlClient.h"
#include "FXCURL.h"
#include "InvoiceXMLTestSupport.h"
#include "Logger.h"
#include "PeerFiles.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <regex>
#include <string>
#include <vector>

namespace KorvaneTest {

// 2020-06-30 11:54:56 UTC.
const long REQUEST_TIME = 1593518096L;

inline long fixedRequestTime() { return REQUEST_TIME; }

inline std::string peerFile(const std::string& name) { return std::string(KORVANE_PEER_DIR) + "/online-invoice-2.0/" + name; }

// xmllint's verdict on the texts against one of the interface's schemas, in
// one run; empty when every one validates.
inline std::string schemaErrors(const std::vector<std::string>& texts, const std::string& schema) {
  // The number grows through the whole run, so a later call does not overwrite the files of an
  // earlier one.
  static int serial = 0;
  std::string files;
  for (const std::string& xml : texts) {
    const std::string file = TempEnvironment::work() + "/validate-" + std::to_string(++serial) + ".xml";
    writeFile(file, xml);
    files += " '" + file + "'";
  }
  std::string output;
  if (runCommand("xmllint --noout --schema '" + peerFile(schema) + "'" + files, output) == 0) return "";
  // A failing run without output still has to differ from the empty text that means valid.
  return output.empty() ? "(failed)" : output;
}

inline std::string schemaErrors(const std::string& xml, const std::string& schema) {
  return schemaErrors(std::vector<std::string>{xml}, schema);
}

#define SKIP_WITHOUT_SCHEMAS() \
  KORVANE_REQUIRE_PEER(KorvaneTest::fileExists(KorvaneTest::peerFile("invoiceApi.xsd")), KorvaneTest::peerFile(""))

inline FX::FXString fx(const std::string& text) { return FX::FXString(text.data(), static_cast<FX::FXint>(text.size())); }

inline FX::FXString taxIdOf(void* account) { return fx(static_cast<NavAccount*>(account)->taxNumber); }

// The entries of a request log: each begins on a new line with the local time.
inline std::vector<std::string> logEntries(const std::string& path) {
  const std::string text = readFile(path);
  static const std::regex start("\n\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\d ");
  std::vector<std::string> entries;
  std::vector<size_t> starts;
  for (std::sregex_iterator it(text.begin(), text.end(), start), end; it != end; ++it)
    starts.push_back(static_cast<size_t>(it->position()));
  for (size_t i = 0; i < starts.size(); i++) {
    // Skips the 21 characters the pattern matched: the line break, 10 of date, the T, 8 of time
    // and a space. The entry stops before the next entry's line break; the last one runs to the
    // end of the file.
    const size_t from = starts[i] + 21;
    const size_t to = i + 1 < starts.size() ? starts[i + 1] : text.size();
    entries.push_back(text.substr(from, to - from));
  }
  return entries;
}

// A client of the stand-in with a request log in the work folder, at a fixed
// request time, over the fixture `Base`.
template <class Base>
class NavTestOn : public Base {
protected:
  NavAccount account;
  std::unique_ptr<NavStandIn> service;
  std::string logPath;
  std::unique_ptr<Korvane::NAV::Logger> logger;
  FX::FXString previousCA;
  long (*previousTime)() = nullptr;

  void SetUp() override {
    Base::SetUp();
    // Saved before startService(), which overwrites it.
    previousCA = FX::FXCURL::CA_PATH;
    previousTime = Korvane::NAV::BasicRequest::requestTime;
    startService();
    Korvane::NAV::BasicRequest::requestTime = fixedRequestTime;
  }

  void TearDown() override {
    FX::FXCURL::CA_PATH = previousCA;
    Korvane::NAV::BasicRequest::requestTime = previousTime;
    Korvane::NAV::BasicRequest::timeoutSeconds = 60;
    Base::TearDown();
  }

  // A new stand-in and log for the current account.
  void startService() {
    service.reset(new NavStandIn(account));
    ASSERT_TRUE(service->ok());
    FX::FXCURL::CA_PATH = fx(service->caFile());
    logPath = TempEnvironment::work() + "/navhttp.log";
    // The old logger goes before its file is removed. Clients made earlier were given the old
    // logger's pointer and must not be used after this.
    logger.reset();
    std::remove(logPath.c_str());
    logger.reset(new Korvane::NAV::Logger(fx(logPath)));
  }

  Korvane::NAV::DavurAuthData credentials() const {
    Korvane::NAV::DavurAuthData data;
    data.userName = fx(account.login);
    data.password = fx(account.password);
    data.signKey = fx(account.signKey);
    data.cryptKey = fx(account.exchangeKey);
    return data;
  }

  std::unique_ptr<Korvane::NAV::DavurXmlClient> client(const std::string& location = "") {
    return std::unique_ptr<Korvane::NAV::DavurXmlClient>(new Korvane::NAV::DavurXmlClient(
        fx(location.empty() ? service->serviceLocation() : location), credentials(), logger.get(), taxIdOf, &account));
  }

  std::vector<std::string> entries() const { return logEntries(logPath); }
};

typedef NavTestOn<::testing::Test> NavClientTest;

}

#endif
