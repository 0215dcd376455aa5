#include "WebShopProgramSupport.h"

#include "FXCURL.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <atomic>
#include <regex>
#include <string>
#include <thread>
#include <vector>

using namespace KorvaneTest;

namespace {

int fileMode(const std::string& path) {
  struct stat info;
  return ::stat(path.c_str(), &info) == 0 ? int(info.st_mode & 0777) : -1;
}

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> found;
  std::string::size_type start = 0;
  while (start < text.size()) {
    std::string::size_type end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    found.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  return found;
}

class WebShopSessionTest : public WebShopProgramTest {
protected:
  ShopSession* session() { return container()->getSession(); }
  // One GET through the request layer, as the shop's requests make it.
  int get(const std::string& path) {
    ShopRequest request(session(), nullptr, "Status");
    std::unique_ptr<FX::FXCURL> client(request.http_get(path.c_str(), "", "text/xml", nullptr));
    return request.status();
  }
};

}

TEST_F(WebShopSessionTest, TheLoginOpensTheBrowserFetchesTheShopsTokenAndAsksTheStatus) {
  startShop();
  shop->announce({"Tree", "Product", "Order"});
  shop->setShopToken("rovid-token-17");
  ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_YES});
  ASSERT_TRUE(container()->loginToWebshop());
  ASSERT_EQ(2u, boxes.asked.size());
  EXPECT_EQ(FXExt::FXPrompt::Information, boxes.asked[0].kind);
  EXPECT_EQ("Webáruház kapcsolat", boxes.asked[0].caption);
  EXPECT_EQ("Most megnyitok egy böngészőablakot, hogy engedélyezhesse a programnak a webáruházzal történő adatcserét!",
            boxes.asked[0].text);
  EXPECT_EQ(FXExt::FXPrompt::Question, boxes.asked[1].kind);
  EXPECT_EQ("Bejelentkezés a webáruházba", boxes.asked[1].caption);
  EXPECT_EQ("Sikeres volt a bejelentkezés a webáruházba?", boxes.asked[1].text);

  ShopSession* s = session();
  ASSERT_NE(nullptr, s);
  EXPECT_TRUE(s->isLoggedIn());
  const std::string sessionId = str(s->getSessionId());
  EXPECT_TRUE(std::regex_match(sessionId, std::regex("[0-9]+"))) << sessionId;
  const std::vector<std::string> opened = lines(readFile(browserLog));
  ASSERT_EQ(1u, opened.size());
  const std::string prefix = shop->root() + "auth/" + SHOP_APP_ID + "/" + sessionId + "/";
  ASSERT_EQ(0u, opened[0].find(prefix)) << opened[0];
  const std::string firstToken = opened[0].substr(prefix.size());
  EXPECT_TRUE(std::regex_match(firstToken, std::regex("0x[0-9a-f]+[a-x]{8}"))) << firstToken;

  const std::vector<WebShopStandIn::Exchange> seen = shop->exchanges();
  ASSERT_EQ(3u, seen.size());
  EXPECT_EQ("auth/" + std::string(SHOP_APP_ID) + "/" + sessionId + "/" + firstToken, seen[0].path);
  EXPECT_EQ("auth/", seen[1].path);
  EXPECT_EQ(WebShopStandIn::md5(firstToken + SHOP_SECRET), seen[1].request.header("Token"));
  EXPECT_EQ("status/", seen[2].path);
  EXPECT_EQ(WebShopStandIn::md5(std::string("rovid-token-17") + SHOP_SECRET), seen[2].request.header("Token"));
  for (const auto& e : seen) EXPECT_EQ(200, e.status) << e.path;
  EXPECT_EQ(0, shop->chainRefusals());
  EXPECT_EQ(WebShopStandIn::md5(std::string("rovid-token-17") + SHOP_SECRET), str(s->getToken()));

  for (const char* kind : {"Tree", "Product", "Order"}) EXPECT_TRUE(s->isEntitySupported(kind)) << kind;
  for (const char* kind : {"Allowance", "Inventory", ""}) EXPECT_FALSE(s->isEntitySupported(kind)) << kind;
  EXPECT_EQ("Status|1", query("select entity || '|' || (remotets is null) from t_webshopstate"));
  EXPECT_EQ(0600, fileMode(shopLog));

  // Logged in, a second login is a ping.
  ScriptedAnswers none;
  EXPECT_TRUE(container()->loginToWebshop());
  EXPECT_TRUE(none.asked.empty());
  EXPECT_EQ("ping/", shop->exchanges()[3].path);
}

TEST_F(WebShopSessionTest, EveryFailedLoginLeavesALongerSessionIdForTheNext) {
  startShop();
  for (int attempt = 0; attempt < 2; attempt++) {
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_NO});
    EXPECT_FALSE(container()->loginToWebshop());
    EXPECT_EQ(2u, boxes.asked.size());
    EXPECT_FALSE(session()->isLoggedIn());
  }
  // The ids the browser saw, and the one the next attempt will use.
  const std::vector<std::string> opened = browserVisits(2);
  ASSERT_EQ(2u, opened.size());
  const std::string prefix = shop->root() + "auth/" + SHOP_APP_ID + "/";
  std::vector<std::string> ids;
  for (const std::string& address : opened) {
    ASSERT_EQ(0u, address.find(prefix)) << address;
    ids.push_back(address.substr(prefix.size(), address.find('/', prefix.size()) - prefix.size()));
  }
  // The browser runs on its own, so a later one may write its address first.
  std::sort(ids.begin(), ids.end(),
            [](const std::string& a, const std::string& b) { return a.size() < b.size(); });
  ids.push_back(str(session()->getSessionId()));
  for (size_t i = 1; i < ids.size(); i++) {
    EXPECT_EQ(ids[i - 1].size() + 1, ids[i].size());
    EXPECT_EQ(0u, ids[i].find(ids[i - 1]));
    EXPECT_TRUE(std::regex_match(ids[i].substr(ids[i].size() - 1), std::regex("[a-x]"))) << ids[i];
  }
  // No phase-3 request was made for a login the user did not confirm.
  EXPECT_TRUE(shop->exchangesFor("auth/").empty());
}

TEST_F(WebShopSessionTest, EachAnswerKindLeavesTheChainTheFlagAndTheBoxAsItShould) {
  startShop();
  ASSERT_TRUE(login());
  ShopRequest::maxAnswerBytes = 1024;
  ShopRequest::timeoutSeconds = 1;
  HttpResponse closed = answer(200);
  closed.closeWithoutAnswer = true;
  HttpResponse held = answer(503, "late");
  held.delayMilliseconds = 4000;
  const struct {
    const char* name;
    HttpResponse reply;
    bool advances;
    int status;
    const char* caption;
    const char* text;
  } cases[] = {
      {"200", answer(200, "ok"), true, 200, "", ""},
      {"304", answer(304), true, 304, "", ""},
      {"401", answer(401), false, 401, "Webáruház kapcsolat", "A webáruház nem engedélyezte a hozzáférést!"},
      {"403", answer(403), false, 403, "Webáruház kapcsolat", "A webáruház nem engedélyezte a hozzáférést!"},
      {"500", answer(500, "baj"), false, 500, "", ""},
      {"closed", closed, false, 0, "HTTP hiba történt", "HTTP hiba történt:\n"},
      {"over the cap", answer(500, std::string(2000, 'x')), false, 0, "HTTP hiba történt",
       "HTTP hiba történt:\nThe answer is larger than 1024 bytes"},
      {"held", held, false, 0, "HTTP hiba történt", "HTTP hiba történt:\nTimeout was reached"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shop->answerNext("ping/", c.reply);
    const FX::FXString before = session()->getToken();
    ScriptedAnswers boxes;
    EXPECT_EQ(c.status, get("ping/"));
    EXPECT_EQ(c.advances, session()->getToken() != before);
    EXPECT_TRUE(session()->isLoggedIn());
    if (*c.caption) {
      ASSERT_EQ(1u, boxes.asked.size());
      EXPECT_EQ(c.caption, boxes.asked[0].caption);
      EXPECT_EQ(0u, boxes.asked[0].text.find(c.text)) << boxes.asked[0].text;
    } else {
      EXPECT_TRUE(boxes.asked.empty());
    }
    // The chain holds: the next request is accepted, and a refused one is sent again with the same token.
    const std::vector<WebShopStandIn::Exchange> before2 = shop->exchangesFor("ping/");
    EXPECT_EQ(200, get("ping/"));
    const std::vector<WebShopStandIn::Exchange> after = shop->exchangesFor("ping/");
    if (!c.advances && c.status) {
      EXPECT_EQ(before2.back().request.header("Token"), after.back().request.header("Token"));
    }
  }
  EXPECT_EQ(0, shop->chainRefusals());

  // A dead port: a transfer failure.
  int deadPort;
  {
    LocalHttpServer gone([](const HttpRequest&) { return answer(200); });
    deadPort = gone.port();
  }
  session()->setServiceRoot(("http://127.0.0.1:" + std::to_string(deadPort) + "/api/").c_str());
  EXPECT_FALSE(session()->isLoggedIn());
  const FX::FXString before = session()->getToken();
  ScriptedAnswers boxes;
  EXPECT_EQ(0, get("ping/"));
  EXPECT_EQ(before, session()->getToken());
  ASSERT_EQ(1u, boxes.asked.size());
  EXPECT_EQ("HTTP hiba történt", boxes.asked[0].caption);
}

TEST_F(WebShopSessionTest, RequestsCarryTheirHeadersAndTheLogKeepsSecretsAndTokensOut) {
  const std::string credentialed = "http://nev:Jelszo-55@127.0.0.1:" + std::to_string(shop->port()) + "/api";
  writeFile(shopLog, "korábbi\n");
  ::chmod(shopLog.c_str(), 0644);
  startShop("\n[KorvanePluginWebShop]\nServiceLocation=" + credentialed + "\nApplicationID=" + SHOP_APP_ID +
            "\nApplicationSecret=" + SHOP_SECRET + "\nWaitForConfirm=0\nLogFile=" + shopLog + "\n");
  ::testing::internal::CaptureStderr();
  ASSERT_TRUE(login());
  EXPECT_EQ(0600, fileMode(shopLog));
  {
    ShopRequest request(session(), nullptr, "Product");
    FX::FXStringDict extra;
    extra.insert("If-Modified-Since", "Wed, 16 Dec 2026 10:00:00 GMT");
    std::unique_ptr<FX::FXCURL> client(request.http_post("products/", "<a>\n<b/>\n</a>", "text/xml", &extra));
    EXPECT_EQ(200, client->getResponseStatus());
  }
  const std::string stderrText = ::testing::internal::GetCapturedStderr();
  const WebShopStandIn::Exchange posted = shop->exchangesFor("products/").at(0);
  EXPECT_EQ("/api/products/", posted.request.target);
  EXPECT_EQ("POST", posted.request.method);
  EXPECT_EQ(SHOP_APP_ID, posted.request.header("AppId"));
  EXPECT_EQ(str(session()->getSessionId()), posted.request.header("Session"));
  EXPECT_EQ("text/xml", posted.request.header("Content-Type"));
  EXPECT_EQ("Korvane-2020.06.30 (static)", posted.request.header("User-Agent"));
  EXPECT_EQ("Wed, 16 Dec 2026 10:00:00 GMT", posted.request.header("If-Modified-Since"));
  EXPECT_EQ("<a>\n<b/>\n</a>", posted.request.body);

  const std::string log = readFile(shopLog);
  EXPECT_EQ(0u, log.find("korábbi\n" + std::string(80, '-') + "\n")) << log.substr(0, 200);
  const std::string pid = std::to_string(::getpid());
  const std::regex prefix("\\[\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d\\] \\[" + pid + "\\] \\[([A-Za-z0-9:]+)\\] .*");
  std::vector<std::string> tags;
  for (const std::string& line : lines(log)) {
    std::smatch match;
    if (std::regex_match(line, match, prefix)) tags.push_back(match[1]);
  }
  EXPECT_NE(0u, tags.size());
  EXPECT_NE(std::string::npos, log.find("[SteppingTokenSession] Logging started: AppId[" + std::string(SHOP_APP_ID) +
                                        "], Session[" + str(session()->getSessionId())));
  EXPECT_NE(std::string::npos, log.find("[HTTP::POST] Requesting: products/\n"));
  EXPECT_NE(std::string::npos, log.find("[HTTP::BASE] PostData = \"<a>\n"));
  EXPECT_NE(std::string::npos, log.find("[HTTP::BASE] \t<b/>\n"));
  EXPECT_NE(std::string::npos, log.find("[HTTP::BASE] Header: If-Modified-Since: Wed, 16 Dec 2026 10:00:00 GMT\n"));
  EXPECT_NE(std::string::npos, log.find("[HTTP::BASE] ResponseStatus \"200\"\n"));
  EXPECT_NE(std::string::npos, log.find("[Auth::Step3] Checking Auth Phase3\n"));
  EXPECT_NE(std::string::npos, log.find("Opening browser: http://127.0.0.1:"));

  // No secret, password, or whole token anywhere: log, standard error, table.
  std::vector<std::string> tokens = {"0123456789abcdef0123456789abcdef"};
  for (const auto& e : shop->exchanges()) {
    if (e.request.hasHeader("Token")) tokens.push_back(e.request.header("Token"));
    else tokens.push_back(e.path.substr(e.path.rfind('/') + 1));  // the phase-1 token
  }
  std::vector<std::string> secrets = tokens;
  secrets.push_back(SHOP_SECRET);
  secrets.push_back("Jelszo-55");
  const std::string table = query("select group_concat(entity || remotets) from t_webshopstate");
  for (const std::string& secret : secrets) {
    ASSERT_LE(8u, secret.size());
    EXPECT_EQ(std::string::npos, log.find(secret)) << secret;
    EXPECT_EQ(std::string::npos, stderrText.find(secret)) << secret;
    EXPECT_EQ(std::string::npos, table.find(secret)) << secret;
  }
  // A token is written as its first three characters.
  for (const std::string& token : tokens) {
    if (token.size() == 32 && token != tokens[0]) {
      EXPECT_NE(std::string::npos, log.find(token.substr(0, 3) + "...")) << token;
    }
  }
}

// A PUT goes through the same frame as the other methods: the chain's next
// token, the body with its type, the extra headers, and the status of a refusal.
TEST_F(WebShopSessionTest, APutCarriesItsBodyTypeAndHeadersOnTheChainAndARefusalReadsItsStatus) {
  startShop();
  ASSERT_TRUE(login());
  FX::FXStringDict extra;
  extra.insert("X-Korvane-Kind", "Product");
  const struct {
    const char* name;
    HttpResponse reply;
    int status;
    bool advances;
    size_t boxes;
  } cases[] = {
      {"accepted", answer(0), 200, true, 0},
      {"refused", answer(403), 403, false, 1},
      {"failed", answer(500, "baj"), 500, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shop->answerNext("products/7/", c.reply);
    const FX::FXString before = session()->getToken();
    const FX::FXString next = session()->getNextToken();
    ScriptedAnswers boxes;
    ShopRequest request(session(), nullptr, "Product");
    std::unique_ptr<FX::FXCURL> client(request.http_put("products/7/", "<p:Product Id=\"7\"/>", "text/xml", &extra));
    EXPECT_EQ(c.status, client->getResponseStatus());
    EXPECT_EQ(c.status, request.status());
    EXPECT_EQ(c.advances ? next : before, session()->getToken());
    EXPECT_EQ(c.boxes, boxes.asked.size());
    const WebShopStandIn::Exchange put = shop->exchangesFor("products/7/").back();
    EXPECT_EQ("PUT", put.request.method);
    EXPECT_FALSE(put.chainRefused);
    EXPECT_EQ(str(next), put.request.header("Token"));
    EXPECT_EQ(str(session()->getSessionId()), put.request.header("Session"));
    EXPECT_EQ("text/xml", put.request.header("Content-Type"));
    EXPECT_EQ("Product", put.request.header("X-Korvane-Kind"));
    EXPECT_EQ("<p:Product Id=\"7\"/>", put.request.body);
  }
  EXPECT_EQ(0, shop->chainRefusals());
  const std::string log = readFile(shopLog);
  EXPECT_NE(std::string::npos, log.find("[HTTP::PUT] Requesting: products/7/\n")) << log;
  EXPECT_NE(std::string::npos, log.find("[HTTP::BASE] Header: X-Korvane-Kind: Product\n"));
}

TEST_F(WebShopSessionTest, TheRootIsUsedWithOneSlashAndAChangedRootLogsOut) {
  const std::string root = shop->root();
  startShop("\n[KorvanePluginWebShop]\nServiceLocation=" + root.substr(0, root.size() - 1) + "\nApplicationID=" +
            SHOP_APP_ID + "\nApplicationSecret=" + SHOP_SECRET + "\nWaitForConfirm=0\n");
  ASSERT_TRUE(login());
  EXPECT_EQ(root, str(session()->getServiceRoot()));
  session()->setServiceRoot(root.c_str());
  EXPECT_TRUE(session()->isLoggedIn());
  EXPECT_EQ(200, get("ping/"));
  EXPECT_EQ("/api/ping/", shop->exchangesFor("ping/").at(0).request.target);
  for (auto change : std::vector<std::function<void(ShopSession*)>>{
           [](ShopSession* s) { s->setServiceRoot("http://localhost:1/api/"); },
           [](ShopSession* s) { s->setApplicationId("masik"); },
           [](ShopSession* s) { s->setApplicationSecret("masik"); }}) {
    ASSERT_TRUE(login());
    change(session());
    EXPECT_FALSE(session()->isLoggedIn());
    session()->setServiceRoot(root.c_str());
    session()->setApplicationId(SHOP_APP_ID);
    session()->setApplicationSecret(SHOP_SECRET);
  }
  // An unwritable log path turns the log off and nothing else.
  session()->setLogFile((TempEnvironment::work() + "/nincs/ilyen/mappa.log").c_str());
  EXPECT_EQ(200, get("ping/"));
}

TEST_F(WebShopSessionTest, ARootThatIsNeitherHttpsNorLocalIsRefusedBeforeAnythingIsSent) {
  for (const char* root : {"http://shop.example/api/", "file:///etc/", "", "shop.example/api/"}) {
    SCOPED_TRACE(root);
    stop();
    std::remove(browserLog.c_str());
    startShop("\n[KorvanePluginWebShop]\nServiceLocation=" + std::string(root) + "\nApplicationID=" + SHOP_APP_ID +
              "\nApplicationSecret=" + SHOP_SECRET + "\nWaitForConfirm=0\n");
    ScriptedAnswers boxes;
    EXPECT_FALSE(container()->loginToWebshop());
    ASSERT_EQ(1u, boxes.asked.size());
    EXPECT_EQ(FXExt::FXPrompt::Error, boxes.asked[0].kind);
    EXPECT_NE(std::string::npos, boxes.asked[0].text.find("https://"));
    EXPECT_EQ("", readFile(browserLog));
    // The request layer refuses such a root as well.
    EXPECT_EQ(0, get("ping/"));
  }
  EXPECT_TRUE(shop->exchanges().empty());
}

TEST_F(WebShopSessionTest, AnotherThreadsRequestsShareTheChainAndShowNoBox) {
  startShop();
  ASSERT_TRUE(login());
  ShopSession* s = session();
  ScriptedAnswers boxes;
  std::atomic<int> accepted{0};
  std::thread poller([&] {
    for (int i = 0; i < 20; i++) {
      ShopRequest request(s, nullptr, "Order");
      std::unique_ptr<FX::FXCURL> client(request.http_head("orders/", "", "", nullptr));
      if (request.status() == 200) accepted++;
    }
  });
  for (int i = 0; i < 20; i++)
    if (get("ping/") == 200) accepted++;
  poller.join();
  EXPECT_EQ(40, accepted.load());
  EXPECT_EQ(0, shop->chainRefusals());

  // Off the GUI thread a refusal and a dead shop reach the log alone.
  shop->answerNext("orders/", answer(401));
  std::thread refused([&] {
    ShopRequest request(s, nullptr, "Order");
    std::unique_ptr<FX::FXCURL> client(request.http_head("orders/", "", "", nullptr));
    EXPECT_EQ(401, request.status());
  });
  refused.join();
  EXPECT_TRUE(boxes.asked.empty());
  EXPECT_NE(std::string::npos, readFile(shopLog).find("A webáruház nem engedélyezte a hozzáférést!"));
}

TEST_F(WebShopSessionTest, AnHttpsShopIsTrustedOnlyThroughTheConfiguredAuthority) {
  TestCertificateAuthority trusted, other;
  ASSERT_TRUE(trusted.ok() && other.ok());
  const std::string caFile = TempEnvironment::work() + "/webshop-ca.pem";
  writeFile(caFile, trusted.certificatePem());
  const FX::FXString previousCa = FX::FXCURL::CA_PATH;
  for (bool signedByTrusted : {true, false}) {
    SCOPED_TRACE(signedByTrusted);
    WebShopStandIn secure(SHOP_APP_ID, SHOP_SECRET, (signedByTrusted ? trusted : other).issue("IP:127.0.0.1"));
    ASSERT_TRUE(secure.ok());
    stop();
    std::remove(browserLog.c_str());
    startShop("\n[KorvanePluginWebShop]\nServiceLocation=" + secure.root() + "\nApplicationID=" + SHOP_APP_ID +
              "\nApplicationSecret=" + SHOP_SECRET + "\nWaitForConfirm=0\n");
    FX::FXCURL::CA_PATH = caFile.c_str();
    fake->add("x-www-browser", "printf '%s\\n' \"$1\" >> " + shellWord(browserLog) + "\ncurl -s -k -o /dev/null \"$1\"");
    ScriptedAnswers boxes({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_YES});
    EXPECT_EQ(signedByTrusted, container()->loginToWebshop());
    EXPECT_EQ(signedByTrusted, session()->isLoggedIn());
    if (!signedByTrusted) {
      ASSERT_LE(3u, boxes.asked.size());
      EXPECT_EQ("HTTP hiba történt", boxes.asked[2].caption);
      EXPECT_TRUE(secure.exchangesFor("auth/").empty());
    } else {
      EXPECT_EQ(1u, secure.exchangesFor("status/").size());
    }
    stop();
    FX::FXCURL::CA_PATH = previousCa;
  }
}
