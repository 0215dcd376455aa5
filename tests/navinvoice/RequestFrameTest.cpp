/*
 * Pings and submits through the fixture's client to a local service, then checks three traces of
 * the same posts: the reply handed back, the requests the service recorded, and the entries in the
 * log file. Each post leaves three log entries in a row: its address, the request with its secrets
 * masked, and the answer or the transport error. The tests on failures and redirects bring up
 * servers of their own and pass their location to the client. The tests on log files replace the
 * fixture's logger, which has to happen before the client is asked for.
 */
#include "NavTestSupport.h"

#include "DatabaseTestSupport.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

using namespace KorvaneTest;
using Korvane::NAV::Reply;

namespace {

// Held as a literal so that the empty password is checked against a value that does not come from
// sha512Upper, which the same test also uses.
const char* const EMPTY_TEXT_SHA512 =
    "CF83E1357EEFB8BDF1542850D66D8007D620E4050B5715DC83F4A921D36CE9CE47D0D13C5D85F2B0FF8318D2877EEC2F63B931BD47417A81A538327AF927DA3E";

std::vector<std::string> names(const ElementList& elements) {
  std::vector<std::string> found;
  for (const auto& element : elements) found.push_back(element.first);
  return found;
}

// Only the nine permission bits are kept. A file that cannot be examined gives -1, which equals no
// mode, so a missing file fails the comparison.
int mode(const std::string& path) {
  struct stat info;
  return stat(path.c_str(), &info) == 0 ? static_cast<int>(info.st_mode & 0777) : -1;
}

// The length is passed along, so the text is taken whole even if it holds a zero byte.
std::string answerOf(const Reply& reply) { return std::string(reply.second.text(), reply.second.length()); }

typedef NavClientTest NavRequestFrame;

// The expected id and both times are one moment: 1593518096 seconds after the Unix epoch is
// 2020-06-30 11:54:56 UTC. The id carries it as the number between "tb" and "c", and the final 1
// is the client's request count.
TEST_F(NavRequestFrame, ATokenExchangeIsTheCommonFrameAloneSignedAtOneSecond) {
  EXPECT_EQ(200, client()->ping().first);
  ASSERT_EQ(1u, service->requests().size());
  const HttpRequest request = service->requests()[0];
  EXPECT_EQ("POST", request.method);
  EXPECT_EQ("/invoiceService/v2/tokenExchange", request.target);
  EXPECT_EQ("text/xml", request.header("Content-Type"));
  // libcurl can add "Expect: 100-continue" to a larger POST by itself and then wait for an interim
  // answer, so its absence has to be checked.
  EXPECT_FALSE(request.hasHeader("Expect"));
  // Searching backwards from position 0 can match only at the very start, so 0 means "begins with"
  // and any other body gives npos.
  EXPECT_EQ(0u, request.body.rfind("<TokenExchangeRequest xmlns=\"http://schemas.nav.gov.hu/OSA/2.0/api\">", 0)) << request.body;
  EXPECT_EQ(std::string::npos, request.body.find("<?xml"));

  const ElementList elements = readElements(request.body);
  // Comparing the whole list pins the order as well as the names, so a moved, missing or
  // additional element fails here.
  EXPECT_EQ((std::vector<std::string>{"TokenExchangeRequest", "header", "requestId", "timestamp", "requestVersion",
                                      "headerVersion", "user", "login", "passwordHash", "taxNumber", "requestSignature",
                                      "software", "softwareId", "softwareName", "softwareOperation", "softwareMainVersion",
                                      "softwareDevName", "softwareDevContact", "softwareDevCountryCode",
                                      "softwareDevTaxNumber"}),
            names(elements));
  EXPECT_EQ("tb1593518096c1", textOf(elements, "requestId"));
  EXPECT_EQ("2020-06-30T11:54:56.000Z", textOf(elements, "timestamp"));
  EXPECT_EQ("2.0", textOf(elements, "requestVersion"));
  EXPECT_EQ("1.0", textOf(elements, "headerVersion"));
  EXPECT_EQ(account.login, textOf(elements, "login"));
  EXPECT_EQ(sha512Upper(account.password), textOf(elements, "passwordHash"));
  EXPECT_EQ(account.taxNumber, textOf(elements, "taxNumber"));
  // The signature's time is the timestamp's second, as yyyyMMddHHmmss.
  EXPECT_EQ(sha3Upper("tb1593518096c1" "20200630115456" + account.signKey), textOf(elements, "requestSignature"));
  EXPECT_EQ("ZENTRIK-KORVANE-HU", textOf(elements, "softwareId"));
  EXPECT_EQ("Zentrik Korvane", textOf(elements, "softwareName"));
  EXPECT_EQ("LOCAL_SOFTWARE", textOf(elements, "softwareOperation"));
  EXPECT_EQ("2020.06.30", textOf(elements, "softwareMainVersion"));
  EXPECT_EQ("HU", textOf(elements, "softwareDevCountryCode"));
  EXPECT_TRUE(service->rejections().empty());
  // The schema check stands last so that all the checks above have run even where this line ends
  // the test.
  SKIP_WITHOUT_SCHEMAS();
  EXPECT_EQ("", schemaErrors(request.body, "invoiceApi.xsd"));
}

TEST_F(NavRequestFrame, EveryRequestOfAClientTakesTheNextNumber) {
  {
    // The block ends this client before the next one is made. Its two calls account for four ids:
    // sendInvoice posts twice, c1 and c2, and checkStatus takes c3 and c4.
    auto first = client();
    FX::FXString transaction;
    FX::FXString status;
    EXPECT_EQ(200, first->sendInvoice("<InvoiceData/>", "CREATE", transaction).first);
    EXPECT_EQ(200, first->checkStatus(transaction, status).first);
  }
  // A new client counts from 1 again, so this ping repeats the first id.
  EXPECT_EQ(200, client()->ping().first);
  std::vector<std::string> ids;
  for (const std::string& body : service->bodies()) ids.push_back(textOf(body, "requestId"));
  EXPECT_EQ((std::vector<std::string>{"tb1593518096c1", "tb1593518096c2", "tb1593518096c3", "tb1593518096c4",
                                      "tb1593518096c1"}),
            ids);
  EXPECT_TRUE(service->rejections().empty());
}

TEST_F(NavRequestFrame, OnlyThePasswordsHashIsSentEvenOfAnEmptyPassword) {
  for (const std::string& password : {std::string(""), std::string("Jelszó \"<&>\" 123")}) {
    account.password = password;
    // The service is started again after the password changed, so that it knows the new account
    // and the first body below belongs to this round.
    startService();
    EXPECT_EQ(200, client()->ping().first) << password;
    const std::string body = service->bodies().at(0);
    EXPECT_EQ(sha512Upper(password), textOf(body, "passwordHash"));
    // An empty text would be found in any body, so that case is compared with the fixed hash. The
    // other search stops before the accented letter and the characters XML escapes, so it would
    // find the password however those were written.
    if (password.empty()) EXPECT_EQ(EMPTY_TEXT_SHA512, textOf(body, "passwordHash"));
    else EXPECT_EQ(std::string::npos, body.find("Jelsz"));
  }
}

TEST_F(NavRequestFrame, EachPostLogsItsAddressTheMaskedRequestAndTheAnswer) {
  FX::FXString transaction;
  ASSERT_EQ(200, client()->sendInvoice("<InvoiceData/>", "CREATE", transaction).first);
  const std::vector<std::string> bodies = service->bodies();
  ASSERT_EQ(2u, bodies.size());
  const std::vector<std::string> logged = entries();
  ASSERT_EQ(6u, logged.size());
  EXPECT_EQ(service->serviceLocation() + "tokenExchange", logged[0]);
  EXPECT_EQ(service->serviceLocation() + "manageInvoice", logged[3]);
  // Post 0 has entries 0 to 2 and post 1 has entries 3 to 5, so post * 3 + 1 is the masked request
  // and post * 3 + 2 the answer.
  for (int post = 0; post < 2; post++) {
    const std::string& masked = logged[post * 3 + 1];
    const std::string& sent = bodies[post];
    EXPECT_EQ("********", textOf(masked, "passwordHash"));
    EXPECT_EQ(textOf(sent, "requestSignature"), textOf(masked, "requestSignature"));
    EXPECT_EQ(std::string::npos, masked.find(sha512Upper(account.password)));
    // The hash must be in what was sent, otherwise its absence from the log would prove nothing.
    EXPECT_NE(std::string::npos, sent.find(sha512Upper(account.password)));
    EXPECT_NE(std::string::npos, logged[post * 3 + 2].find(post == 0 ? "<encodedExchangeToken>" : "<transactionId>"));
  }
  // Entry 4 is the manageInvoice request, the one that carries the token issued by the first post.
  EXPECT_EQ("********", textOf(logged[4], "exchangeToken"));
  EXPECT_EQ(service->issuedTokens().at(0), textOf(bodies[1], "exchangeToken"));
  EXPECT_EQ(std::string::npos, logged[4].find(service->issuedTokens().at(0)));
  EXPECT_EQ(0600, mode(logPath));
}

TEST_F(NavRequestFrame, AnUnreachableServiceIsATransportFailure) {
  int port;
  {
    // This server exists only to obtain a port number. Once the block ends nothing listens there,
    // so the connection is refused.
    LocalHttpServer gone([](const HttpRequest&) { return HttpResponse(); });
    port = gone.port();
  }
  const std::string location = "https://127.0.0.1:" + std::to_string(port) + "/invoiceService/v2/";
  testing::internal::CaptureStderr();
  const Reply reply = client(location)->ping();
  EXPECT_EQ("", testing::internal::GetCapturedStderr());
  EXPECT_EQ(0, reply.first);
  const std::string error = textOf(answerOf(reply), "httpError");
  EXPECT_EQ(curl_easy_strerror(CURLE_COULDNT_CONNECT), error);
  EXPECT_EQ(0u, answerOf(reply).rfind("<httpError>", 0));
  // The closing tag and its newline are 13 characters, so this holds only if the answer ends with
  // them.
  EXPECT_EQ(answerOf(reply).size() - 13, answerOf(reply).rfind("</httpError>\n"));
  const std::vector<std::string> logged = entries();
  ASSERT_EQ(3u, logged.size());
  EXPECT_EQ(location + "tokenExchange", logged[0]);
  EXPECT_EQ("********", textOf(logged[1], "passwordHash"));
  EXPECT_EQ("httpError: " + error, logged[2]);
}

TEST_F(NavRequestFrame, NothingIsPostedButOverHttpsAndNoRedirectIsFollowed) {
  LocalHttpServer plain([](const HttpRequest&) { return HttpResponse(); });
  ASSERT_TRUE(plain.ok());
  const Reply refused = client(plain.url("/invoiceService/v2/"))->ping();
  EXPECT_EQ(0, refused.first);
  const std::string why = textOf(answerOf(refused), "httpError");
  EXPECT_NE(std::string::npos, why.find("https://")) << why;
  std::vector<std::string> logged = entries();
  // A post refused for its address is still logged as three entries, with the error in place of
  // the answer.
  ASSERT_EQ(3u, logged.size());
  EXPECT_EQ("httpError: " + why, logged[2]);

  TestCertificateAuthority authority;
  const std::string caFile = TempEnvironment::work() + "/redirecting-ca.pem";
  ASSERT_TRUE(writeFile(caFile, authority.certificatePem()));
  // The redirect leads to the plain server above, so following it would leave a request there. A
  // 307 keeps method and body, so the whole POST would be repeated unencrypted.
  const std::string target = plain.url("/invoiceService/v2/tokenExchange");
  LocalHttpServer redirecting(
      [target](const HttpRequest&) {
        HttpResponse response;
        response.status = 307;
        response.headers.emplace_back("Location", target);
        response.body = "<moved/>";
        return response;
      },
      authority.issue("IP:127.0.0.1"));
  ASSERT_TRUE(redirecting.ok());
  // The client has to accept this server's certificate, or the handshake would fail before the
  // redirect was ever answered.
  FX::FXCURL::CA_PATH = fx(caFile);
  const Reply moved = client(redirecting.url("/invoiceService/v2/"))->ping();
  EXPECT_EQ(307, moved.first);
  EXPECT_EQ("<moved/>", answerOf(moved));
  EXPECT_EQ(1u, redirecting.requests().size());
  // This covers both halves of the test: neither the refused ping nor the redirected one reached
  // the plain server.
  EXPECT_TRUE(plain.requests().empty());
}

TEST_F(NavRequestFrame, AnEarlierLogIsNarrowedToItsOwnerAndKeepsItsText) {
  logger.reset();
  ASSERT_TRUE(writeFile(logPath, "\n2020-01-01T10:00:00 earlier entry"));
  // The mode is set explicitly, since the one a new file gets depends on the umask.
  chmod(logPath.c_str(), 0644);
  logger.reset(new Korvane::NAV::Logger(fx(logPath)));
  // Checked before anything is posted: opening the log narrows it, not the first entry.
  EXPECT_EQ(0600, mode(logPath));
  EXPECT_EQ(200, client()->ping().first);
  const std::vector<std::string> logged = entries();
  // One earlier entry and the three of the ping, so the old text was appended to and not replaced.
  ASSERT_EQ(4u, logged.size());
  EXPECT_EQ("earlier entry", logged[0]);
}

TEST_F(NavRequestFrame, WithoutAUsableLogRequestsGoOnUnlogged) {
  logger.reset(new Korvane::NAV::Logger(""));
  EXPECT_FALSE(logger->isLogging());
  EXPECT_EQ(200, client()->ping().first);
  const std::string missing = TempEnvironment::work() + "/missing/navhttp.log";
  logger.reset(new Korvane::NAV::Logger(fx(missing)));
  EXPECT_FALSE(logger->isLogging());
  EXPECT_EQ(200, client()->ping().first);
  EXPECT_FALSE(fileExists(missing));

  // A read-only folder, and someone else's log that cannot be narrowed.
  const std::string folder = TempEnvironment::work() + "/readonly";
  const std::string foreign = TempEnvironment::work() + "/foreign.log";
  ASSERT_TRUE(makeFolders(folder));
  ASSERT_TRUE(writeFile(foreign, "foreign"));
  // The unprivileged process must be able to pass through both parent folders. Otherwise it would
  // fail on the path and not on the two cases meant here.
  chmod(TempEnvironment::root().c_str(), 0755);
  chmod(TempEnvironment::work().c_str(), 0777);
  chmod(folder.c_str(), 0555);
  // Anyone may write this file, but only its owner may change its mode. The logger can therefore
  // open it yet not narrow it, and must decline to use it.
  chmod(foreign.c_str(), 0666);
  // The check runs without privileges because root is not held back by these modes. The result is
  // 0 only if neither logger took its file.
  EXPECT_EQ(0, runUnprivileged([folder, foreign] {
    Korvane::NAV::Logger inFolder(fx(folder + "/navhttp.log"));
    Korvane::NAV::Logger other(fx(foreign));
    other.send("entry");
    return inFolder.isLogging() || other.isLogging() ? 1 : 0;
  }));
  EXPECT_EQ("foreign", readFile(foreign));
  EXPECT_EQ(0666, mode(foreign));
  chmod(TempEnvironment::work().c_str(), 0700);
}

}
