#include "Digests.h"
#include "FXCachedCURL.h"
#include "FXCURL.h"

#include "LocalHttpServer.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <dirent.h>
#include <functional>
#include <string>
#include <sys/stat.h>
#include <vector>

using KorvaneTest::HeaderList;
using KorvaneTest::HttpRequest;
using KorvaneTest::HttpResponse;
using KorvaneTest::LocalHttpServer;
using KorvaneTest::TempEnvironment;

namespace {

HttpResponse reply(int status, const std::string& body, const HeaderList& headers = {}) {
  HttpResponse response;
  response.status = status;
  response.body = body;
  response.headers = headers;
  return response;
}

HttpResponse redirect(int status, const std::string& location, const HeaderList& more = {}) {
  HeaderList headers = more;
  headers.emplace_back("Location", location);
  return reply(status, "redirect body", headers);
}

std::string basicAuthorization(const std::string& credentials) {
  return "Basic " + std::string(b64encode(reinterpret_cast<const unsigned char*>(credentials.data()),
                                          credentials.size()).text());
}

std::string buffer(const FX::FXCURL& client) {
  FX::FXString body = client.getBuffer();
  return std::string(body.text(), body.length());
}

std::string header(const FX::FXCURL& client, const char* name) {
  const FX::FXchar* value = client.getResponseHeader(name);
  return value ? value : "(none)";
}

FX::FXString fx(const std::string& text) { return FX::FXString(text.c_str()); }

struct MethodCase {
  const char* name;
  std::function<void(FX::FXCURL&)> prepare;
  const char* method;
  std::string body;
};

TEST(FXCURLMethods, EachMethodSendsWhatItShould) {
  const std::string large(2 << 20, 'x');
  const MethodCase cases[] = {
      {"a plain request is a GET", [](FX::FXCURL&) {}, "GET", ""},
      {"a body makes a POST", [](FX::FXCURL& c) { c.setPostFields("a=1&b=2"); }, "POST", "a=1&b=2"},
      {"POST without a body", [](FX::FXCURL& c) { c.setHTTPMethodPost(); }, "POST", ""},
      {"PUT sends the body",
       [](FX::FXCURL& c) {
         c.setHTTPMethodPut();
         c.setPostFields("<put/>");
       },
       "PUT", "<put/>"},
      {"a large PUT", [&](FX::FXCURL& c) {
         c.setPostFields(fx(large));
         c.setHTTPMethodPut();
       },
       "PUT", large},
      {"a large POST", [&](FX::FXCURL& c) { c.setPostFields(fx(large)); }, "POST", large},
      {"DELETE", [](FX::FXCURL& c) { c.setHTTPMethodDelete(); }, "DELETE", ""},
      {"HEAD", [](FX::FXCURL& c) { c.setHTTPMethodHead(); }, "HEAD", ""},
      {"GET chosen over a body",
       [](FX::FXCURL& c) {
         c.setPostFields("ignored");
         c.setHTTPMethodGet();
       },
       "GET", ""},
  };
  for (const MethodCase& c : cases) {
    LocalHttpServer server([](const HttpRequest&) { return reply(200, "answer"); });
    ASSERT_TRUE(server.ok());
    FX::FXCURL client("");
    client.setURL(fx(server.url("/resource")));
    c.prepare(client);
    ASSERT_TRUE(client.perform()) << c.name << ": " << client.getError().text();
    ASSERT_EQ(server.requests().size(), 1u) << c.name;
    HttpRequest request = server.requests()[0];
    EXPECT_EQ(request.method, c.method) << c.name;
    EXPECT_EQ(request.target, "/resource") << c.name;
    EXPECT_TRUE(request.body == c.body) << c.name << ": " << request.body.size() << " bytes arrived";
    EXPECT_EQ(client.getResponseStatus(), 200) << c.name;
    EXPECT_EQ(buffer(client), std::string(c.method) == "HEAD" ? "" : "answer") << c.name;
  }
}

TEST(FXCURLHeaders, RequestCarriesHeadersUserAgentAndCookies) {
  LocalHttpServer server([](const HttpRequest&) { return reply(200, ""); });
  FX::FXCURL client("");
  client.setURL(fx(server.url()));
  client.addHeader("X-Korvane: one");
  client.addHeader("Content-Type: text/xml");
  client.setUserAgent("Korvane-2020.06.30 (static)");
  client.setCookies("a=1; b=2");
  client.setPostFields("<x/>");
  ASSERT_TRUE(client.perform());
  HttpRequest request = server.requests().at(0);
  EXPECT_EQ(request.header("X-Korvane"), "one");
  EXPECT_EQ(request.header("Content-Type"), "text/xml");
  EXPECT_EQ(request.header("User-Agent"), "Korvane-2020.06.30 (static)");
  EXPECT_EQ(request.header("Cookie"), "a=1; b=2");
}

TEST(FXCURLHeaders, ResponseHeadersKeepTheirFirstValueAndLineEnd) {
  LocalHttpServer server([](const HttpRequest&) {
    return reply(200, "<x/>", {{"Content-Type", "text/xml; charset=UTF-8"}, {"X-Twice", "first"}, {"X-Twice", "second"}});
  });
  FX::FXCURL client("");
  client.setURL(fx(server.url()));
  ASSERT_TRUE(client.perform());
  EXPECT_EQ(header(client, "Content-Type"), "text/xml; charset=UTF-8\r\n");
  EXPECT_EQ(header(client, "X-Twice"), "first\r\n");
  EXPECT_EQ(header(client, "content-type"), "(none)");
  EXPECT_EQ(header(client, "X-Missing"), "(none)");
}

TEST(FXCURLRedirects, FollowsThemAndTheFirstResponseHeaderWins) {
  LocalHttpServer server([](const HttpRequest& request) {
    if (request.target == "/start") return redirect(302, "/final", {{"X-Hop", "first"}});
    return reply(200, "final", {{"X-Hop", "second"}});
  });
  FX::FXCURL client("");
  client.setURL(fx(server.url("/start")));
  client.addHeader("X-Korvane: same host");
  ASSERT_TRUE(client.perform()) << client.getError().text();
  EXPECT_EQ(client.getResponseStatus(), 200);
  EXPECT_EQ(header(client, "X-Hop"), "first\r\n");
  EXPECT_EQ(buffer(client), "final");
  std::vector<HttpRequest> requests = server.requests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[1].target, "/final");
  for (const HttpRequest& request : requests) EXPECT_EQ(request.header("X-Korvane"), "same host");
}

TEST(FXCURLRedirects, ASwitchedOffClientAnswersWithTheRedirectItself) {
  LocalHttpServer server([](const HttpRequest& request) {
    return request.target == "/start" ? redirect(307, "/final") : reply(200, "final");
  });
  FX::FXCURL client("");
  client.setFollowRedirects(false);
  client.setURL(fx(server.url("/start")));
  client.setPostFields("body");
  ASSERT_TRUE(client.perform()) << client.getError().text();
  EXPECT_EQ(client.getResponseStatus(), 307);
  EXPECT_EQ(buffer(client), "redirect body");
  EXPECT_EQ(server.requests().size(), 1u);
}

TEST(FXCURLRedirects, MethodAfterARedirectFollowsTheStatus) {
  struct Case {
    int status;
    bool put;
    const char* method;
    const char* body;
  } cases[] = {
      {301, false, "GET", ""}, {302, false, "GET", ""},       {303, false, "GET", ""},  {307, false, "POST", "data"},
      {308, false, "POST", "data"}, {303, true, "GET", ""}, {307, true, "PUT", "data"},
  };
  for (const Case& c : cases) {
    const int status = c.status;
    LocalHttpServer server([status](const HttpRequest& request) {
      return request.target == "/from" ? redirect(status, "/to") : reply(200, "done");
    });
    FX::FXCURL client("");
    client.setURL(fx(server.url("/from")));
    client.setPostFields("data");
    if (c.put) client.setHTTPMethodPut();
    ASSERT_TRUE(client.perform()) << c.status;
    std::vector<HttpRequest> requests = server.requests();
    ASSERT_EQ(requests.size(), 2u) << c.status;
    EXPECT_EQ(requests[1].method, c.method) << c.status;
    EXPECT_EQ(requests[1].body, c.body) << c.status;
    EXPECT_EQ(buffer(client), "done");
  }
}

TEST(FXCURLRedirects, CallersHeadersCookiesAndCredentialsStayWithTheFirstHost) {
  LocalHttpServer other([](const HttpRequest&) { return reply(200, "elsewhere"); });
  const std::string landing = other.url("/landing");
  LocalHttpServer first([landing](const HttpRequest&) { return redirect(302, landing); });
  FX::FXCURL client("");
  client.setURL(fx("http://user:secret@127.0.0.1:" + std::to_string(first.port()) + "/start"));
  client.addHeader("X-Api-Token: 42");
  client.setCookies("session=1");
  client.setUserAgent("Korvane-test");
  ASSERT_TRUE(client.perform()) << client.getError().text();
  EXPECT_EQ(buffer(client), "elsewhere");

  HttpRequest sent = first.requests().at(0);
  EXPECT_EQ(sent.header("X-Api-Token"), "42");
  EXPECT_EQ(sent.header("Cookie"), "session=1");
  EXPECT_EQ(sent.header("Authorization"), basicAuthorization("user:secret"));
  HttpRequest forwarded = other.requests().at(0);
  EXPECT_FALSE(forwarded.hasHeader("X-Api-Token"));
  EXPECT_FALSE(forwarded.hasHeader("Cookie"));
  EXPECT_FALSE(forwarded.hasHeader("Authorization"));
  EXPECT_EQ(forwarded.header("User-Agent"), "Korvane-test");
}

TEST(FXCURLRedirects, OnlyHttpAndHttpsAreFollowed) {
  std::string secret = TempEnvironment::work() + "/secret.txt";
  ASSERT_TRUE(KorvaneTest::writeFile(secret, "SECRET"));
  for (const std::string& location : {"file://" + secret, std::string("ftp://127.0.0.1:1/x"),
                                      std::string("dict://127.0.0.1:1/x"), std::string("gopher://127.0.0.1:1/x")}) {
    LocalHttpServer server([location](const HttpRequest&) { return redirect(302, location); });
    FX::FXCURL client("");
    client.setURL(fx(server.url("/start")));
    EXPECT_FALSE(client.perform()) << location;
    EXPECT_EQ(buffer(client).find("SECRET"), std::string::npos) << location;
    EXPECT_FALSE(client.getError().empty());
  }
  FX::FXCURL direct("");
  direct.setURL(fx("file://" + secret));
  EXPECT_FALSE(direct.perform());
  EXPECT_EQ(buffer(direct), "");
}

TEST(FXCURLRedirects, AnEndlessChainEnds) {
  LocalHttpServer server([](const HttpRequest& request) { return redirect(302, request.target + "x"); });
  FX::FXCURL client("");
  client.setURL(fx(server.url("/loop")));
  EXPECT_FALSE(client.perform());
  EXPECT_LT(server.requests().size(), 100u);
}

TEST(FXCURLTransfers, TwoPerformsAccumulateTheirBodies) {
  std::atomic<int> served{0};
  LocalHttpServer server([&served](const HttpRequest&) {
    return ++served == 1 ? reply(200, "first") : reply(201, "second");
  });
  FX::FXCURL client("");
  client.setURL(fx(server.url()));
  ASSERT_TRUE(client.perform());
  ASSERT_TRUE(client.perform());
  EXPECT_EQ(buffer(client), "firstsecond");
  EXPECT_EQ(client.getResponseStatus(), 201);
}

TEST(FXCURLTransfers, AnHttpErrorStatusStillPerforms) {
  LocalHttpServer server([](const HttpRequest&) { return reply(404, "missing"); });
  FX::FXCURL client("");
  client.setURL(fx(server.url("/nothing")));
  EXPECT_TRUE(client.perform());
  EXPECT_EQ(client.getResponseStatus(), 404);
  EXPECT_EQ(buffer(client), "missing");
}

TEST(FXCURLTransfers, ARefusedConnectionFails) {
  int port;
  {
    LocalHttpServer gone([](const HttpRequest&) { return reply(200, ""); });
    port = gone.port();
  }
  FX::FXCURL client("");
  EXPECT_EQ(client.getResponseStatus(), 0);
  client.setURL(fx("http://127.0.0.1:" + std::to_string(port) + "/"));
  EXPECT_FALSE(client.perform());
  EXPECT_EQ(client.getResponseStatus(), 0);
  EXPECT_FALSE(client.getError().empty());
}

TEST(FXCURLTransfers, TheTimeOutLimitsTheWholeTransfer) {
  typedef std::chrono::steady_clock Clock;
  LocalHttpServer server([](const HttpRequest& request) {
    HttpResponse response = request.target == "/a" ? redirect(302, "/b") : reply(200, "late");
    // Each hop of the redirect comes within the limit, the two together do not.
    response.delayMilliseconds = request.target == "/slow" ? 60000 : 700;
    return response;
  });
  for (const char* path : {"/slow", "/a"}) {
    FX::FXCURL client("");
    client.setURL(fx(server.url(path)));
    client.setTimeout(1);
    Clock::time_point started = Clock::now();
    EXPECT_FALSE(client.perform()) << path;
    // Far above the one-second limit, far below the slow answer.
    EXPECT_LT(Clock::now() - started, std::chrono::seconds(30)) << path;
    EXPECT_STREQ(client.getError().text(), "Timeout was reached");
  }
  FX::FXCURL patient("");
  patient.setURL(fx(server.url("/a")));
  EXPECT_TRUE(patient.perform());
  EXPECT_EQ(buffer(patient), "late");
}

TEST(FXCURLTransfers, AnAnswerPastTheSizeLimitFailsAndKeepsNoBody) {
  LocalHttpServer server([](const HttpRequest& request) {
    if (request.target == "/hop") return redirect(302, "/exact");
    return reply(200, std::string(request.target == "/over" ? 1025 : 1024, 'x'));
  });
  const struct {
    const char* path;
    FX::FXlong limit;
    bool passes;
  } cases[] = {{"/exact", 1024, true}, {"/over", 1024, false}, {"/over", 0, true}, {"/hop", 1024, true},
               {"/exact", 1023, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.path) + " " + std::to_string(c.limit));
    FX::FXCURL client("");
    client.setURL(fx(server.url("/exact")));
    ASSERT_TRUE(client.perform());
    // The limit is per answer, not for what earlier performs gathered.
    client.setMaxAnswerSize(c.limit);
    client.setURL(fx(server.url(c.path)));
    EXPECT_EQ(c.passes, client.perform());
    if (c.passes) {
      EXPECT_EQ(2048u + (std::string(c.path) == "/over" ? 1u : 0u), buffer(client).size());
    } else {
      EXPECT_EQ(1024u, buffer(client).size());
      EXPECT_EQ("The answer is larger than " + std::to_string(c.limit) + " bytes", std::string(client.getError().text()));
      EXPECT_TRUE(client.wasAnswerTooLarge());
    }
  }
  // A client is made with the default limit.
  const FX::FXlong kept = FX::FXCURL::DEFAULT_MAX_ANSWER_SIZE;
  FX::FXCURL::DEFAULT_MAX_ANSWER_SIZE = 1024;
  FX::FXCURL bounded("");
  FX::FXCURL::DEFAULT_MAX_ANSWER_SIZE = kept;
  bounded.setURL(fx(server.url("/over")));
  EXPECT_FALSE(bounded.perform());
  EXPECT_TRUE(bounded.wasAnswerTooLarge());
  EXPECT_EQ(1024, bounded.getMaxAnswerSize());
}

TEST(FXCURLAddresses, CredentialsAndPortComeFromTheAuthorityOnly) {
  LocalHttpServer server([](const HttpRequest&) { return reply(200, ""); });
  const std::string authority = "127.0.0.1:" + std::to_string(server.port());
  struct Case {
    std::string url;
    std::string target;
    std::string authorization;
  } cases[] = {
      {"http://user:s%40cret@" + authority + "/path?x=:10&y=a@b", "/path?x=:10&y=a@b",
       basicAuthorization("user:s@cret")},
      {"http://user:1234@" + authority + "/numeric", "/numeric", basicAuthorization("user:1234")},
      {"http://" + authority + "/a@b/c:10", "/a@b/c:10", ""},
      {authority + "/without-scheme", "/without-scheme", ""},
  };
  for (const Case& c : cases) {
    FX::FXCURL client("");
    client.setURL(fx(c.url));
    ASSERT_TRUE(client.perform()) << c.url << ": " << client.getError().text();
    HttpRequest request = server.requests().back();
    EXPECT_EQ(request.target, c.target) << c.url;
    EXPECT_EQ(request.header("Authorization"), c.authorization) << c.url;
  }
}

TEST(FXCURLAddresses, AnAddressThatDoesNotParseChangesNothing) {
  LocalHttpServer server([](const HttpRequest&) { return reply(200, "kept"); });
  FX::FXCURL client("");
  client.setURL(fx(server.url("/kept")));
  client.setURL("");
  client.setURL("http://[broken");
  ASSERT_TRUE(client.perform());
  EXPECT_EQ(server.requests().at(0).target, "/kept");

  FX::FXCURL none("");
  none.setURL("");
  EXPECT_FALSE(none.perform());
}

class FXCURLHttpsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(authority.ok());
    caFile = TempEnvironment::work() + "/test-ca.pem";
    ASSERT_TRUE(KorvaneTest::writeFile(caFile, authority.certificatePem()));
  }

  bool fetch(const KorvaneTest::TlsIdentity& identity, const std::string& ca) {
    LocalHttpServer server([](const HttpRequest&) { return reply(200, "secure"); }, identity);
    EXPECT_TRUE(server.ok());
    FX::FXCURL client(fx(ca));
    client.setURL(fx(server.url("/")));
    bool performed = client.perform();
    if (performed) {
      EXPECT_EQ(buffer(client), "secure");
    }
    return performed;
  }

  KorvaneTest::TestCertificateAuthority authority;
  std::string caFile;
};

TEST_F(FXCURLHttpsTest, PassesWithTheCertificateAuthorityAndFailsWithoutIt) {
  KorvaneTest::TlsIdentity identity = authority.issue("IP:127.0.0.1,DNS:localhost");
  EXPECT_TRUE(fetch(identity, caFile));
  EXPECT_FALSE(fetch(identity, ""));
  EXPECT_FALSE(fetch(identity, TempEnvironment::work() + "/missing.pem"));
}

TEST_F(FXCURLHttpsTest, TheHostNameMustMatchTheCertificate) {
  EXPECT_FALSE(fetch(authority.issue("DNS:elsewhere.invalid"), caFile));
}

TEST_F(FXCURLHttpsTest, ARedirectFromHttpsToPlainHttpIsRefused) {
  LocalHttpServer plain([](const HttpRequest&) { return reply(200, "readable"); });
  const KorvaneTest::TlsIdentity identity = authority.issue("IP:127.0.0.1,DNS:localhost");
  LocalHttpServer secureTarget([](const HttpRequest&) { return reply(200, "secure"); }, identity);
  for (const std::string& location : {plain.url("/x"), secureTarget.url("/x")}) {
    LocalHttpServer server([location](const HttpRequest&) { return redirect(302, location); }, identity);
    FX::FXCURL client(fx(caFile));
    client.setURL(fx(server.url("/start")));
    const bool followed = location.compare(0, 8, "https://") == 0;
    EXPECT_EQ(followed, client.perform()) << location;
    if (followed) {
      EXPECT_EQ("secure", buffer(client));
    }
  }
  EXPECT_TRUE(plain.requests().empty());
}

class FXCURLSaveTest : public ::testing::Test {
protected:
  void SetUp() override {
    const char* previous = std::getenv("TMPDIR");
    if (previous) savedTemp = previous;
    hadTemp = previous != nullptr;
    temp = TempEnvironment::root() + "/temp";
    ASSERT_TRUE(KorvaneTest::makeFolders(temp));
    setenv("TMPDIR", temp.c_str(), 1);
  }
  void TearDown() override {
    if (hadTemp) setenv("TMPDIR", savedTemp.c_str(), 1);
    else unsetenv("TMPDIR");
  }

  std::vector<std::string> tempEntries() const {
    std::vector<std::string> names;
    DIR* folder = opendir(temp.c_str());
    while (dirent* entry = folder ? readdir(folder) : nullptr)
      if (entry->d_name[0] != '.') names.push_back(entry->d_name);
    if (folder) closedir(folder);
    return names;
  }

  LocalHttpServer server{[](const HttpRequest&) { return reply(200, std::string("saved\0body", 10)); }};
  std::string temp;
  std::string savedTemp;
  bool hadTemp = false;
};

TEST_F(FXCURLSaveTest, WritesTheBodyToTheGivenFile) {
  FX::FXCURL client("");
  client.setURL(fx(server.url()));
  FX::FXString path = fx(TempEnvironment::work() + "/answer.bin");
  ASSERT_TRUE(client.save(path));
  EXPECT_EQ(KorvaneTest::readFile(path.text()), std::string("saved\0body", 10));

  FX::FXString unwritable = fx(TempEnvironment::work() + "/no/such/folder/answer.bin");
  EXPECT_FALSE(client.save(unwritable));
}

TEST_F(FXCURLSaveTest, AnEmptyPathBecomesAFreshPrivateFileInTheTemporaryFolder) {
  FX::FXCURL client("");
  client.setURL(fx(server.url()));
  FX::FXString path;
  ASSERT_TRUE(client.save(path));
  std::vector<std::string> entries = tempEntries();
  ASSERT_EQ(entries.size(), 1u);
  const std::string& name = entries[0];
  EXPECT_EQ(std::string(path.text()), temp + "/" + name);
  ASSERT_EQ(name.size(), 8u);
  for (char c : name) EXPECT_TRUE(c >= 'a' && c <= 'x') << name;
  struct stat info;
  ASSERT_EQ(stat(path.text(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
  EXPECT_EQ(KorvaneTest::readFile(path.text()), std::string("saved\0body", 10));
}

TEST_F(FXCURLSaveTest, AFailedRequestWritesNothing) {
  FX::FXCURL client("");
  client.setURL("http://127.0.0.1:1/");
  FX::FXString path;
  EXPECT_FALSE(client.save(path));
  EXPECT_TRUE(path.empty());
  EXPECT_TRUE(tempEntries().empty());
}

TEST(FXCURLText, UrlencodeKeepsTheUnreservedCharacters) {
  const char* cases[][2] = {
      {"a b&c~", "a+b%26c~"},  {"-_.!~*'()", "-_.!~*'()"},        {"AZaz09", "AZaz09"},
      {"\xC5\x91", "%C5%91"},  {"/?=%+:@", "%2F%3F%3D%25%2B%3A%40"}, {"", ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(FX::FXCURL::urlencode(c[0]).text(), c[1]) << c[0];
}

TEST(FXCURLText, UrldecodeUndoesUrlencode) {
  const char* cases[][2] = {
      {"a+b%26c~", "a b&c~"}, {"%C5%91%c5%91", "\xC5\x91\xC5\x91"}, {"100%", "100%"},
      {"%4", "%4"},           {"%zz%41", "%zzA"},                   {"", ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(FX::FXCURL::urldecode(c[0]).text(), c[1]) << c[0];
  const char* text = "név=Kovács & Társa/Kft.?%+";
  EXPECT_STREQ(FX::FXCURL::urldecode(FX::FXCURL::urlencode(text)).text(), text);
}

TEST(FXCachedCURL, AFreshAnswerIsServedWithoutAnotherRequestAndAStaleOneIsFetchedAgain) {
  FX::FXCachedCURL::clear();
  std::atomic<int> served{0};
  LocalHttpServer server([&served](const HttpRequest&) {
    const std::string number = std::to_string(++served);
    return reply(200, "answer " + number, {{"X-Served", number}});
  });
  const FX::FXString url = fx(server.url("/rates"));
  struct Step {
    FX::FXlong maxAge;
    const char* body;
    bool cached;
    int requests;
  } steps[] = {
      {3600, "answer 1", false, 1},  // nothing stored yet
      {3600, "answer 1", true, 1},   // fresh: no request
      {0, "answer 2", false, 2},     // stale for this caller: fetched and stored anew
      {3600, "answer 2", true, 2},   // the refreshed answer is the one served
  };
  for (const Step& step : steps) {
    FX::FXCachedCURL client("", step.maxAge);
    client.setURL(url);
    ASSERT_TRUE(client.perform());
    EXPECT_EQ(buffer(client), step.body);
    EXPECT_EQ(client.wasCached(), step.cached);
    EXPECT_EQ(client.getResponseStatus(), 200);
    EXPECT_EQ(header(client, "X-Served"), std::string(step.body + 7) + "\r\n");
    EXPECT_EQ(static_cast<int>(server.requests().size()), step.requests);
  }
}

TEST(FXCachedCURL, OnlySuccessfulGetsAreKept) {
  FX::FXCachedCURL::clear();
  LocalHttpServer server([](const HttpRequest& request) {
    return reply(request.target == "/missing" ? 404 : 200, request.method);
  });
  for (int round = 0; round < 2; ++round) {
    FX::FXCachedCURL missing("", 3600);
    missing.setURL(fx(server.url("/missing")));
    ASSERT_TRUE(missing.perform());
    EXPECT_EQ(missing.getResponseStatus(), 404);
    EXPECT_FALSE(missing.wasCached());
    FX::FXCachedCURL post("", 3600);
    post.setURL(fx(server.url("/form")));
    post.setPostFields("a=1");
    ASSERT_TRUE(post.perform());
    EXPECT_EQ(buffer(post), "POST");
    EXPECT_FALSE(post.wasCached());
  }
  EXPECT_EQ(server.requests().size(), 4u);
  FX::FXCachedCURL refused("", 3600);
  refused.setURL("http://127.0.0.1:1/");
  EXPECT_FALSE(refused.perform());
  EXPECT_FALSE(refused.wasCached());
}

TEST(FXCURLText, GetParamLooksOnlyAtTheFirstOccurrence) {
  const char* cases[][3] = {
      {"a=1&b=2&c=3", "b", "2"}, {"b=2&a=1", "b", "2"},    {"?b=2", "b", "2"}, {"page?b=2&c", "b", "2"},
      {"ab=1&b=2", "b", ""},     {"a=1&b=", "b", ""},      {"a=1", "b", ""},   {"", "b", ""},
  };
  for (const auto& c : cases) EXPECT_STREQ(FX::FXCURL::getParam(c[0], c[1]).text(), c[2]) << c[0] << " " << c[1];
}

}
