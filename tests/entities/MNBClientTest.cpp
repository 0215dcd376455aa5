/*
 * Drives the exchange rate client against a local HTTP server and checks both sides of the
 * exchange: the SOAP request that goes out and what the answer does to the currency map. Most
 * tests fill a map with homeAndTwo, put an answer into the fixture's body, call download and
 * inspect the map. The result of download tells whether a usable rate was found, while a transfer
 * that fails outright is thrown. The last test repeats a download over HTTPS with a certificate
 * authority made for the test.
 */
#include "Currency.h"
#include "DownloadCurrencyRatesFromMNB.h"
#include "FXCURL.h"
#include "LocalHttpServer.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

using Korvane::CurrencyMap;
using Korvane::DownloadCurrencyRatesFromMNB;
using KorvaneTest::HttpRequest;
using KorvaneTest::HttpResponse;
using KorvaneTest::LocalHttpServer;

namespace {

const std::string NS = "http://www.mnb.hu/webservices/";

// The client's body must equal this text byte for byte. One date fills both ends of the period,
// and the arguments are inserted as they are, so a test that expects escaping has to pass the
// escaped form.
std::string request(const std::string& date, const std::string& currencies, const std::string& ns = NS) {
  return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
         "<SOAP-ENV:Body><m:GetExchangeRates xmlns:m=\"" + ns + "\"><m:startDate>" + date + "</m:startDate><m:endDate>" +
         date + "</m:endDate><m:currencyNames>" + currencies + "</m:currencyNames></m:GetExchangeRates>"
         "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The bank's answer: the rate document escaped inside the result element.
std::string answer(const std::string& rates) {
  std::string escaped;
  // Only angle brackets are escaped, which is enough for element text where quotes may stand as
  // they are. An ampersand in the rates would pass through raw.
  for (char c : "<MNBExchangeRates><Day date=\"2014-03-03\">" + rates + "</Day></MNBExchangeRates>") {
    if (c == '<') escaped += "&lt;";
    else if (c == '>') escaped += "&gt;";
    else escaped += c;
  }
  return "<?xml version=\"1.0\" encoding=\"utf-8\"?><s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\">"
         "<s:Body><GetExchangeRatesResponse xmlns=\"" + NS + "\"><GetExchangeRatesResult>" + escaped +
         "</GetExchangeRatesResult></GetExchangeRatesResponse></s:Body></s:Envelope>";
}

HttpResponse reply(const std::string& body, int status = 200) {
  HttpResponse response;
  response.status = status;
  response.body = body;
  response.headers.emplace_back("Content-Type", "text/xml; charset=utf-8");
  return response;
}

// Walks the occupied slots of the hash map, with next() skipping the empty ones, and copies them
// into a sorted map, so the comparison does not depend on the hash order.
std::map<std::string, std::pair<int, double>> contents(const CurrencyMap& map) {
  std::map<std::string, std::pair<int, double>> found;
  for (FX::FXint pos = map.first(); pos < map.size(); pos = map.next(pos))
    found[map.key(pos)] = {map.data(pos)->id, map.data(pos)->rate};
  return found;
}

// HUF 1, EUR 300 and JPY 2.5, and the codes asked for, in the map's order.
void homeAndTwo(CurrencyMap& map, std::string& asked) {
  map.set(1, "HUF", 1.0);
  map.set(2, "EUR", 300.0);
  map.set(7, "JPY", 2.5);
  asked.clear();
  for (FX::FXint pos = map.first(); pos < map.size(); pos = map.next(pos)) {
    // A rate of 1.0 marks the home currency, which is not asked for. The list is built from the
    // map because the hash order decides between "EUR,JPY" and "JPY,EUR", and the client's request
    // must use the same order.
    if (map.data(pos)->rate == 1.0) continue;
    if (!asked.empty()) asked += ",";
    asked += map.key(pos);
  }
}

class MNBClientTest : public ::testing::Test {
protected:
  // The server's handler reads this at each request, so it must be set before download is called.
  // It is declared before the server so that it is destroyed after it.
  std::string body;
  LocalHttpServer server{[this](const HttpRequest&) { return reply(body); }};

  DownloadCurrencyRatesFromMNB client() {
    return DownloadCurrencyRatesFromMNB(server.url("").c_str(), NS.c_str());
  }
};

TEST_F(MNBClientTest, TheRequestIsTheExactSOAPCallOfOneDay) {
  ASSERT_TRUE(server.ok());
  CurrencyMap map;
  std::string asked;
  homeAndTwo(map, asked);
  EXPECT_TRUE(asked == "EUR,JPY" || asked == "JPY,EUR") << asked;
  body = answer("<Rate unit=\"1\" curr=\"EUR\">310,77</Rate>");
  // The address ends in a slash here, while client() passes one without; the request target must
  // still contain a single slash before the service name.
  DownloadCurrencyRatesFromMNB downloader(server.url("/").c_str(), NS.c_str());
  ASSERT_TRUE(downloader.download(map, "2014-03-03"));
  ASSERT_EQ(1u, server.requests().size());
  const HttpRequest sent = server.requests().at(0);
  EXPECT_EQ("POST", sent.method);
  EXPECT_EQ("/arfolyamok.asmx", sent.target);
  EXPECT_EQ("text/xml; Charset=UTF-8", sent.header("Content-Type"));
  EXPECT_EQ(NS + "GetExchangeRates", sent.header("SOAPAction"));
  EXPECT_EQ(request("2014-03-03", asked), sent.body);
}

TEST_F(MNBClientTest, EachAnswerAndWhatItLeavesInTheMap) {
  ASSERT_TRUE(server.ok());
  // Each row gives the answer, the expected result and the whole map afterwards, as id and rate. A
  // rate is divided by its unit: 250.5 / 100 = 2.505. A rate without a unit uses the one before
  // it, so 31077 / 100 = 310.77. An unknown currency is added with id 0, and a rate without a
  // currency changes nothing.
  struct Case {
    const char* what;
    std::string rates;
    bool found;
    std::map<std::string, std::pair<int, double>> map;
  } cases[] = {
    {"a rate per hundred units", "<Rate unit=\"100\" curr=\"JPY\">250,5</Rate>", true,
     {{"HUF", {1, 1.0}}, {"EUR", {2, 300.0}}, {"JPY", {7, 2.505}}}},
    {"a unit kept for the next rate",
     "<Rate unit=\"100\" curr=\"JPY\">250,5</Rate><Rate curr=\"EUR\">31077</Rate>", true,
     {{"HUF", {1, 1.0}}, {"EUR", {2, 310.77}}, {"JPY", {7, 2.505}}}},
    {"a currency the map lacks", "<Rate unit=\"1\" curr=\"CHF\">350,1</Rate>", true,
     {{"HUF", {1, 1.0}}, {"EUR", {2, 300.0}}, {"JPY", {7, 2.5}}, {"CHF", {0, 350.1}}}},
    {"a rate without currency", "<Rate unit=\"1\">350,1</Rate>", false,
     {{"HUF", {1, 1.0}}, {"EUR", {2, 300.0}}, {"JPY", {7, 2.5}}}},
    {"no rate at all (a holiday)", "", false, {{"HUF", {1, 1.0}}, {"EUR", {2, 300.0}}, {"JPY", {7, 2.5}}}},
  };
  for (const Case& c : cases) {
    CurrencyMap map;
    std::string asked;
    homeAndTwo(map, asked);
    body = answer(c.rates);
    EXPECT_EQ(c.found, client().download(map, "2014-03-03")) << c.what;
    std::map<std::string, std::pair<int, double>> found = contents(map);
    // The sizes must agree before the loop, because found[] would quietly add an entry for a
    // missing code. Equal sizes and matching entries together mean that no extra currency got in.
    ASSERT_EQ(c.map.size(), found.size()) << c.what;
    for (const auto& entry : c.map) {
      EXPECT_EQ(entry.second.first, found[entry.first].first) << c.what << " " << entry.first;
      EXPECT_DOUBLE_EQ(entry.second.second, found[entry.first].second) << c.what << " " << entry.first;
    }
  }
}

// The first nine answers lead with a good EUR rate of 310.77 and spoil the USD rate after it. EUR
// must still be 300 afterwards, which means nothing may be stored until the whole answer has
// proved usable. "1e999" is a well-formed number but too large for a double, and the cut answer is
// not complete XML.
TEST_F(MNBClientTest, AnAnswerWithAnUnusableRateStoresNothing) {
  ASSERT_TRUE(server.ok());
  const std::string good = "<Rate unit=\"1\" curr=\"EUR\">310,77</Rate>";
  const std::string answers[] = {
    answer(good + "<Rate unit=\"1\" curr=\"USD\">abc</Rate>"),
    answer(good + "<Rate unit=\"1\" curr=\"USD\">0</Rate>"),
    answer(good + "<Rate unit=\"1\" curr=\"USD\">-5</Rate>"),
    answer(good + "<Rate unit=\"1\" curr=\"USD\">inf</Rate>"),
    answer(good + "<Rate unit=\"1\" curr=\"USD\">nan</Rate>"),
    answer(good + "<Rate unit=\"1\" curr=\"USD\">1e999</Rate>"),
    answer(good + "<Rate unit=\"1\" curr=\"USD\"></Rate>"),
    answer(good + "<Rate unit=\"0\" curr=\"USD\">210</Rate>"),
    answer(good + "<Rate unit=\"x\" curr=\"USD\">210</Rate>"),
    answer(good).substr(0, 200),
    "<html><body>Service unavailable</body></html>",
    "",
  };
  for (const std::string& text : answers) {
    CurrencyMap map;
    std::string asked;
    homeAndTwo(map, asked);
    body = text;
    EXPECT_FALSE(client().download(map, "2014-03-03")) << text;
    EXPECT_DOUBLE_EQ(300.0, map.get("EUR", 0)) << text;
    EXPECT_EQ(nullptr, map.getCurrency("USD")) << text;
  }
}

// The replacement covers the whole answer and not just the numbers, so the code "E,UR" is stored
// as "E.UR" along with the rate 310.77.
TEST_F(MNBClientTest, EveryCommaOfTheAnswerBecomesAPoint) {
  ASSERT_TRUE(server.ok());
  CurrencyMap map;
  std::string asked;
  homeAndTwo(map, asked);
  body = answer("<Rate unit=\"1\" curr=\"E,UR\">310,77</Rate>");
  ASSERT_TRUE(client().download(map, "2014-03-03"));
  EXPECT_DOUBLE_EQ(310.77, map.get("E.UR", 0));
}

TEST_F(MNBClientTest, ValuesAreEscapedAndFilledOnce) {
  ASSERT_TRUE(server.ok());
  CurrencyMap map;
  map.set(1, "%date", 2.0);
  body = answer("");
  EXPECT_FALSE(client().download(map, "<b>&%currencyNames"));
  ASSERT_EQ(1u, server.requests().size());
  EXPECT_EQ(request("&lt;b&gt;&amp;%currencyNames", "%date"), server.requests()[0].body);
}

TEST_F(MNBClientTest, AFailedTransferIsThrownAndLeavesTheMap) {
  std::string address;
  {
    // The server exists just long enough to supply an address. It is gone at the end of this
    // block, so the download below meets a port where nothing answers.
    LocalHttpServer gone([](const HttpRequest&) { return reply(""); });
    address = gone.url("");
  }
  CurrencyMap map;
  std::string asked;
  homeAndTwo(map, asked);
  DownloadCurrencyRatesFromMNB downloader(address.c_str(), NS.c_str());
  try {
    downloader.download(map, "2014-03-03");
    // Reached only if download returns normally, which makes a missing exception a failure of the
    // test.
    ADD_FAILURE() << "no exception";
  } catch (const FX::FXException& failure) {
    EXPECT_STRNE("", failure.what());
  }
  EXPECT_DOUBLE_EQ(300.0, map.get("EUR", 0));
}

// The status 500 does not stop the answer from being read: the rate 1,5 in its body is stored as
// 1.5.
TEST_F(MNBClientTest, AFaultAnsweredWithAnErrorStatusIsReadLikeAnyAnswer) {
  LocalHttpServer failing([](const HttpRequest&) { return reply(answer("<Rate unit=\"1\" curr=\"EUR\">1,5</Rate>"), 500); });
  ASSERT_TRUE(failing.ok());
  CurrencyMap map;
  std::string asked;
  homeAndTwo(map, asked);
  DownloadCurrencyRatesFromMNB downloader(failing.url("").c_str(), NS.c_str());
  EXPECT_TRUE(downloader.download(map, "2014-03-03"));
  EXPECT_DOUBLE_EQ(1.5, map.get("EUR", 0));
}

TEST(MNBClientHttps, TheDefaultServiceIsReachedOverHttps) {
  EXPECT_EQ(0, std::string(DownloadCurrencyRatesFromMNB::DEFAULT_ADDRESS).rfind("https://", 0));
  EXPECT_STREQ("https://www.mnb.hu/arfolyamok.asmx", DownloadCurrencyRatesFromMNB().getURL().text());

  KorvaneTest::TestCertificateAuthority authority;
  ASSERT_TRUE(authority.ok());
  std::string caFile = KorvaneTest::TempEnvironment::work() + "/test-ca.pem";
  ASSERT_TRUE(KorvaneTest::writeFile(caFile, authority.certificatePem()));
  LocalHttpServer secure([](const HttpRequest&) { return reply(answer("<Rate unit=\"1\" curr=\"EUR\">310,77</Rate>")); },
                         authority.issue("IP:127.0.0.1"));
  ASSERT_TRUE(secure.ok());
  // CA_PATH is shared by the whole process, so the old value is kept and put back for the tests
  // that follow. The checks in between are EXPECT and not ASSERT, since an ASSERT would leave the
  // function before the value is restored.
  FX::FXString previous = FX::FXCURL::CA_PATH;
  FX::FXCURL::CA_PATH = caFile.c_str();
  CurrencyMap map;
  map.set(2, "EUR", 300.0);
  DownloadCurrencyRatesFromMNB downloader(secure.url("").c_str(), NS.c_str());
  EXPECT_TRUE(downloader.download(map, "2014-03-03"));
  FX::FXCURL::CA_PATH = previous;
  EXPECT_DOUBLE_EQ(310.77, map.get("EUR", 0));
}

}
