#include "NavTestSupport.h"

#include <curl/curl.h>
#include <gtest/gtest.h>

#include <functional>
#include <thread>

using namespace KorvaneTest;
using Korvane::NAV::DavurXmlClient;
using Korvane::NAV::Reply;

namespace {

// The change log's worked partial hash of "Abcd1234" (QWJjZDEyMzQ=) under CREATE.
const char* const WORKED_CREATE_HASH =
    "4317798460962869bc67f07c48ea7e4a3afa301513ceb87b8eb94ecf92bc220a89c480f87f0860e85e29a3b6c0463d4f29712c5ad48104a6486ce839dc2f24cb";

// Built with the length, so a zero byte inside the text does not cut it.
std::string str(const FX::FXString& text) { return std::string(text.text(), text.length()); }

// The cast matters because std::toupper is undefined for negative values, which a plain char can
// hold.
std::string upper(std::string text) {
  for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return text;
}

// Gives the shared fixture a suite name of its own for the tests here.
typedef NavClientTest NavClientOperations;

TEST_F(NavClientOperations, ASubmissionCarriesTheInvoiceInBase64SignedWithItsHash) {
  auto nav = client();
  FX::FXString transaction;
  Reply reply = nav->sendInvoice("Abcd1234", "CREATE", transaction);
  ASSERT_EQ(200, reply.first);
  EXPECT_EQ(service->transactionIds().at(0), str(transaction));
  EXPECT_EQ(manageInvoiceAnswer("tb1593518096c2", str(transaction)), str(reply.second));

  std::vector<std::string> bodies = service->bodies();
  ASSERT_EQ(2u, bodies.size());
  // Body 0 is the token exchange; the submission is body 1.
  const ElementList elements = readElements(bodies[1]);
  EXPECT_EQ("/invoiceService/v2/manageInvoice", service->requests()[1].target);
  EXPECT_EQ("ManageInvoiceRequest", elements.at(0).first);
  std::vector<std::string> operationPart;
  // Starts collecting at exchangeToken and then takes whatever follows, so the comparison below
  // fixes the order of the elements and the end of the document.
  for (const auto& element : elements)
    if (!operationPart.empty() || element.first == "exchangeToken") operationPart.push_back(element.first);
  // The name invoiceOperation comes twice, first as the container and then inside it as the
  // operation's name. That is why its text is read with at(1) below.
  EXPECT_EQ((std::vector<std::string>{"exchangeToken", "invoiceOperations", "compressedContent", "invoiceOperation", "index",
                                      "invoiceOperation", "invoiceData"}),
            operationPart);
  EXPECT_EQ(service->issuedTokens().at(0), textOf(elements, "exchangeToken"));
  EXPECT_EQ("false", textOf(elements, "compressedContent"));
  EXPECT_EQ("1", textOf(elements, "index"));
  EXPECT_EQ("CREATE", textsOf(elements, "invoiceOperation").at(1));
  EXPECT_EQ("QWJjZDEyMzQ=", textOf(elements, "invoiceData"));
  // The signature hashes the request id, the time, the sign key and the invoice's own hash, joined
  // without separators. The worked hash is written in lower case, but its upper case form is what
  // gets signed.
  EXPECT_EQ(sha3Upper("tb1593518096c2" "20200630115456" + account.signKey + upper(WORKED_CREATE_HASH)),
            textOf(elements, "requestSignature"));
  if (fileExists(peerFile("invoiceApi.xsd"))) {
    EXPECT_EQ("", schemaErrors(bodies[1], "invoiceApi.xsd"));
  }

  // Another operation on the same invoice signs another hash; an empty invoice
  // is an empty invoiceData hashed by its operation alone.
  EXPECT_EQ(200, nav->sendInvoice("Abcd1234", "MODIFY", transaction).first);
  EXPECT_EQ(200, nav->sendInvoice("", "STORNO", transaction).first);
  bodies = service->bodies();
  // Three submissions with two posts each, so they stand at 1, 3 and 5.
  ASSERT_EQ(6u, bodies.size());
  EXPECT_NE(textOf(bodies[1], "requestSignature"), textOf(bodies[3], "requestSignature"));
  EXPECT_EQ("", textOf(bodies[5], "invoiceData"));
  // The request id is read from the body because it changes from request to request, while the
  // time is the same as in the first submission. With no invoice data the inner hash covers just
  // the word STORNO.
  EXPECT_EQ(sha3Upper(textOf(bodies[5], "requestId") + "20200630115456" + account.signKey + sha3Upper("STORNO")),
            textOf(bodies[5], "requestSignature"));
  EXPECT_EQ(service->transactionIds().at(2), str(transaction));
  EXPECT_TRUE(service->rejections().empty());
}

TEST_F(NavClientOperations, EachOperationExchangesItsOwnToken) {
  auto nav = client();
  FX::FXString first;
  FX::FXString second;
  FX::FXString status;
  ASSERT_EQ(200, nav->sendInvoice("<InvoiceData/>", "CREATE", first).first);
  ASSERT_EQ(200, nav->sendInvoice("<InvoiceData/>", "CREATE", second).first);
  ASSERT_EQ(200, nav->checkStatus(first, status).first);
  EXPECT_EQ("DONE", str(status));
  const std::vector<HttpRequest> requests = service->requests();
  ASSERT_EQ(6u, requests.size());
  EXPECT_EQ(service->issuedTokens().at(0), textOf(requests[1].body, "exchangeToken"));
  EXPECT_EQ(service->issuedTokens().at(1), textOf(requests[3].body, "exchangeToken"));
  EXPECT_EQ("/invoiceService/v2/queryTransactionStatus", requests[5].target);
  EXPECT_EQ(str(first), textOf(requests[5].body, "transactionId"));
  // The status query exchanges a token as well, which makes three for three operations.
  EXPECT_EQ(3u, service->issuedTokens().size());
  EXPECT_TRUE(service->rejections().empty());
}

TEST_F(NavClientOperations, AnswersGiveTheLastTransactionAndStatusTheyName) {
  const std::string id = "tb1593518096c2";
  std::string twoIds = manageInvoiceAnswer(id, "T1");
  // Puts a second id just before the closing tag, so the document stays well formed and the later
  // id has to win.
  twoIds.insert(twoIds.find("</ManageInvoiceResponse>"), "<transactionId>T2</transactionId>");
  // The field submission chooses between sendInvoice and checkStatus. An expected "earlier" means
  // that the text set before the call was left alone. In the case cut short, 16 is the length of
  // the closing transactionId tag, so the id is complete and only the rest of the document is
  // missing.
  const struct {
    const char* name;
    bool submission;
    std::string answer;
    std::string expected;
  } cases[] = {
      {"two transaction ids", true, twoIds, "T2"},
      {"prefixed", true, prefixed(manageInvoiceAnswer(id, "T3"), "api"), "T3"},
      {"no transaction id", true, invoiceDataAnswer(id), "earlier"},
      // Sent means a transaction id from a whole answer.
      {"cut short after its id", true, manageInvoiceAnswer(id, "T4").substr(0, manageInvoiceAnswer(id, "T4").find("</transactionId>") + 16), "earlier"},
      {"not XML", true, "transactionId T5", "earlier"},
      {"one status", false, transactionStatusAnswer(id, {"RECEIVED"}), "RECEIVED"},
      {"two results", false, transactionStatusAnswer(id, {"PROCESSING", "ABORTED"}), "ABORTED"},
      {"no result", false, transactionStatusAnswer(id, {}), "earlier"},
      {"malformed", false, transactionStatusAnswer(id, {"DONE"}).substr(0, 40), "earlier"},
  };
  auto nav = client();
  for (const auto& c : cases) {
    FX::FXString text = "earlier";
    // Answers the exchange, with a token enciphered under the account's key so that the client can
    // read it; the plan after it answers the operation. Each case uses up both and leaves nothing
    // for the next.
    service->plan(NavPlan::answer(200, tokenExchangeAnswer(id, encipherToken("t", account.exchangeKey))));
    service->plan(NavPlan::answer(200, c.answer));
    const Reply reply = c.submission ? nav->sendInvoice("<InvoiceData/>", "CREATE", text) : nav->checkStatus("T1", text);
    EXPECT_EQ(200, reply.first) << c.name;
    EXPECT_EQ(c.answer, str(reply.second)) << c.name;
    EXPECT_EQ(c.expected, str(text)) << c.name;
  }
  // The log keeps the first 64 KB of an answer.
  const std::string huge = manageInvoiceAnswer(id, "T6") + "<!--" + std::string(200000, 'x') + "-->";
  // Leaves the exchange as it is, so the huge answer goes to the submission.
  service->plan(NavPlan::usual());
  service->plan(NavPlan::answer(200, huge));
  FX::FXString transaction;
  // The limit holds for the log alone: the caller gets the whole answer, and the id is read from
  // it.
  EXPECT_EQ(huge, str(nav->sendInvoice("<InvoiceData/>", "CREATE", transaction).second));
  EXPECT_EQ("T6", str(transaction));
  EXPECT_EQ(huge.substr(0, 65536), entries().back());
}

TEST_F(NavClientOperations, EveryFailureGivesItsReplyTokenHandlingMessageAndLog) {
  int unreachable;
  {
    // The server is gone at the end of the block, which leaves a port number where nobody listens.
    LocalHttpServer gone([](const HttpRequest&) { return HttpResponse(); });
    unreachable = gone.port();
  }
  const std::string answer400 = generalErrorAnswer("tb1593518096c2", "", "Hibás kérés");
  const std::string answer500 = generalErrorAnswer("tb1593518096c2", "INVALID_EXCHANGE_TOKEN", "Lejárt token");
  const std::string refused500 = generalErrorAnswer("tb1593518096c1", "OPERATION_FAILED", "Szolgáltatás hiba");
  const struct {
    const char* name;
    // Changes the client's copy of the account or plans the service's answers. The service keeps
    // the unchanged account, so a password altered here is a wrong one.
    std::function<void(NavAccount&, NavStandIn&)> prepare;
    bool unreachablePort;
    // Zero stands for a transport failure, where no HTTP status came.
    int status;
    std::string answer;  // "httpError: ..." for a transport failure
    bool message;        // "error: " and the answer on standard error
    // The last path parts of the requests that reach the service, in order.
    std::vector<std::string> posted;
  } cases[] = {
      {"a wrong password", [](NavAccount& a, NavStandIn&) { a.password = "rossz"; }, false, 401, "", true, {"tokenExchange"}},
      {"a refused exchange", [&](NavAccount&, NavStandIn& s) { s.plan(NavPlan::answer(500, refused500)); }, false, 500,
       refused500, true, {"tokenExchange"}},
      {"400 without an error code",
       [&](NavAccount&, NavStandIn& s) {
         s.plan(NavPlan::usual());
         s.plan(NavPlan::answer(400, answer400));
       },
       false, 400, answer400, false, {"tokenExchange", "manageInvoice"}},
      {"500 for the exchange token",
       [&](NavAccount&, NavStandIn& s) {
         // The exchange passes and the submission is refused for its token. A new exchange
         // follows, which is not planned and so gets the usual answer, but the submission is not
         // sent again.
         s.plan(NavPlan::usual());
         s.plan(NavPlan::answer(500, answer500));
       },
       false, 500, answer500, false, {"tokenExchange", "manageInvoice", "tokenExchange"}},
      {"a dropped connection",
       [](NavAccount&, NavStandIn& s) {
         s.plan(NavPlan::usual());
         s.plan(NavPlan::drop());
       },
       false, 0, "httpError: " + std::string(curl_easy_strerror(CURLE_GOT_NOTHING)), false,
       {"tokenExchange", "manageInvoice"}},
      {"a delay past the time-out",
       [](NavAccount&, NavStandIn& s) {
         // One second against an answer delayed by 1500 ms. The setting is shared by all requests,
         // so it is put back after the call.
         Korvane::NAV::BasicRequest::timeoutSeconds = 1;
         s.plan(NavPlan::usual());
         s.plan(NavPlan::usual(1500));
       },
       false, 0, "httpError: " + std::string(curl_easy_strerror(CURLE_OPERATION_TIMEDOUT)), false, {"tokenExchange", "manageInvoice"}},
      {"an unreachable port", [](NavAccount&, NavStandIn&) {}, true, 0, "httpError: " + std::string(curl_easy_strerror(CURLE_COULDNT_CONNECT)), true, {}},
  };
  for (const auto& c : cases) {
    // Account and service are new for each case, so the requests and log entries are counted from
    // zero.
    account = NavAccount();
    startService();
    NavAccount used = account;
    c.prepare(used, *service);
    const std::string location =
        c.unreachablePort ? "https://127.0.0.1:" + std::to_string(unreachable) + "/v2/" : service->serviceLocation();
    // Built by hand instead of with client(), because the location and the password may differ
    // from what the service has.
    DavurXmlClient nav(fx(location), [&] {
      Korvane::NAV::DavurAuthData data = credentials();
      data.password = fx(used.password);
      return data;
    }(), logger.get(), taxIdOf, &account);
    FX::FXString transaction = "earlier";
    testing::internal::CaptureStderr();
    const Reply reply = nav.sendInvoice("<InvoiceData/>", "CREATE", transaction);
    const std::string stderrText = testing::internal::GetCapturedStderr();
    // Put back before the checks, since a failed ASSERT leaves the test at once and would pass the
    // short time-out on to later tests.
    Korvane::NAV::BasicRequest::timeoutSeconds = 60;

    EXPECT_EQ(c.status, reply.first) << c.name;
    EXPECT_EQ("earlier", str(transaction)) << c.name;
    const std::vector<std::string> logged = entries();
    // A connection that is refused reaches no service, yet the attempt is logged like a post.
    const size_t posts = c.posted.empty() ? 1 : c.posted.size();
    // A post logs three entries, the address first and the answer last. The operation's answer is
    // therefore entry 3 * 1 + 2 = 5, also when a new exchange adds entries 6 to 8, and entry 2
    // when the exchange was the end.
    ASSERT_EQ(3 * posts, logged.size()) << c.name;
    for (size_t i = 0; i < c.posted.size(); i++) {
      EXPECT_EQ(location + c.posted[i], logged[3 * i]) << c.name;
      EXPECT_EQ(c.posted[i], service->requests().at(i).target.substr(service->requests().at(i).target.rfind('/') + 1));
    }
    EXPECT_EQ(c.posted.size(), service->requests().size()) << c.name;
    // The reply's answer is what the operation's own post logged last.
    const std::string& answered = logged[c.posted.size() >= 2 ? 5 : 2];
    if (c.answer.rfind("httpError: ", 0) == 0) {
      EXPECT_EQ(c.answer, answered) << c.name;
      // The log has the failure as plain text and the reply has it in an httpError element, so the
      // 11 characters of "httpError: " are dropped before comparing.
      EXPECT_EQ(c.answer.substr(11), textOf(str(reply.second), "httpError")) << c.name;
    } else {
      // The wrong password case names no answer, because the service words that one itself; it is
      // still compared with the log below.
      if (!c.answer.empty()) {
        EXPECT_EQ(c.answer, str(reply.second)) << c.name;
      }
      EXPECT_EQ(str(reply.second), answered) << c.name;
    }
    // Just the two cases refused at the first exchange write to standard error; the others leave
    // the message to the caller.
    EXPECT_EQ(c.message ? "error: " + str(reply.second) + "\n" : "", stderrText) << c.name;
    // After a refused token only the refresh's exchange follows, and it is sound.
    EXPECT_TRUE(service->rejections().empty() || std::string(c.name) == "a wrong password") << c.name;
  }
}

TEST_F(NavClientOperations, TwoThreadsOnOneClientRunOneAfterTheOther) {
  auto nav = client();
  // The first exchange is slow, so the second thread comes while it runs.
  service->plan(NavPlan::usual(150));
  FX::FXString transaction;
  FX::FXString status;
  Reply submitted;
  Reply queried;
  // Both threads write to locals of the test, which are read only after the joins.
  std::thread sender([&] { submitted = nav->sendInvoice("<InvoiceData/>", "CREATE", transaction); });
  std::thread poller([&] {
    // It asks once the first exchange has reached the service.
    if (service->waitForRequests(1)) queried = nav->checkStatus("T0", status);
  });
  sender.join();
  poller.join();
  EXPECT_EQ(200, submitted.first);
  EXPECT_EQ(200, queried.first);
  const std::vector<HttpRequest> requests = service->requests();
  ASSERT_EQ(4u, requests.size());
  // If the operations overlapped, the second exchange would arrive between the first one and its
  // operation, and the pairs would not fit.
  for (size_t i = 0; i < requests.size(); i += 2) {
    EXPECT_EQ("TokenExchangeRequest", readElements(requests[i].body).at(0).first) << i;
    EXPECT_NE("TokenExchangeRequest", readElements(requests[i + 1].body).at(0).first) << i;
  }
  // The submission carries the token of the exchange just before it.
  for (size_t i = 1; i < requests.size(); i += 2) {
    if (requests[i].target.find("manageInvoice") != std::string::npos) {
      // Token i / 2 belongs to the pair: request 1 carries token 0, and request 3 would carry
      // token 1.
      EXPECT_EQ(service->issuedTokens().at(i / 2), textOf(requests[i].body, "exchangeToken"));
    }
  }
  EXPECT_TRUE(service->rejections().empty());
}

TEST_F(NavClientOperations, AnInvoiceQueryAsksForOneOutgoingInvoiceByItsNumber) {
  const Reply reply = client()->queryInvoiceData("SZ-2024/000007");
  EXPECT_EQ(200, reply.first);
  // The answer is made for the client's second request id, as the exchange took the first.
  EXPECT_EQ(invoiceDataAnswer("tb1593518096c2"), str(reply.second));
  const std::string body = service->bodies().at(1);
  EXPECT_EQ("/invoiceService/v2/queryInvoiceData", service->requests().at(1).target);
  EXPECT_EQ("SZ-2024/000007", textOf(body, "invoiceNumber"));
  EXPECT_EQ("OUTBOUND", textOf(body, "invoiceDirection"));
  EXPECT_TRUE(service->rejections().empty());
  // Stands after the checks that need no schema files, so those run in either case.
  SKIP_WITHOUT_SCHEMAS();
  EXPECT_EQ("", schemaErrors(body, "invoiceApi.xsd"));
}

TEST_F(NavClientOperations, SecretsStayOutOfTheLogMessagesAndReplies) {
  // The secrets hold printf specifiers, XML special characters and accented letters, so that using
  // one as a format or writing it into XML unescaped would show.
  account.password = "Jelszó-%s-\"<&>\"-ŐŰ";
  account.signKey = "aláíró kulcs %n <&> 42";
  account.exchangeKey = "csere-kulcs-ÁÉ<&>-17";
  // Started again so that the service knows the account as changed above.
  startService();
  auto nav = client();
  std::vector<Reply> replies;
  FX::FXString transaction;
  FX::FXString status;
  testing::internal::CaptureStderr();
  replies.push_back(nav->ping());
  replies.push_back(nav->sendInvoice("<InvoiceData>ő</InvoiceData>", "CREATE", transaction));
  replies.push_back(nav->checkStatus(transaction, status));
  service->plan(NavPlan::usual());
  // Makes the client fetch a new token, so the tokens of both exchanges are among the secrets
  // searched for.
  service->plan(NavPlan::error(500, "INVALID_EXCHANGE_TOKEN"));
  replies.push_back(nav->sendInvoice("<InvoiceData/>", "MODIFY", transaction));
  service->plan(NavPlan::error(401, "INVALID_SECURITY_USER"));
  replies.push_back(nav->sendInvoice("<InvoiceData/>", "STORNO", transaction));
  const std::string stderrText = testing::internal::GetCapturedStderr();
  // Makes sure that there was a message to search, since an empty text would pass the checks
  // below.
  EXPECT_NE("", stderrText);

  const std::vector<std::string> tokens = service->issuedTokens();
  // One for ping, the first submission and the status query each, and two for MODIFY, its own and
  // the new one after the refusal. STORNO is refused at its exchange and gets none.
  ASSERT_EQ(5u, tokens.size());
  std::vector<std::string> secrets{account.password, account.signKey, account.exchangeKey, sha512Upper(account.password)};
  secrets.insert(secrets.end(), tokens.begin(), tokens.end());
  const std::string log = readFile(logPath);
  for (const std::string& secret : secrets) {
    EXPECT_EQ(std::string::npos, log.find(secret)) << secret;
    EXPECT_EQ(std::string::npos, stderrText.find(secret)) << secret;
    for (const Reply& reply : replies) EXPECT_EQ(std::string::npos, str(reply.second).find(secret)) << secret;
  }
  const std::vector<std::string> bodies = service->bodies();
  // The password hash does go out in each request, so its absence from the log is not because it
  // was never written.
  for (const std::string& body : bodies) EXPECT_EQ(sha512Upper(account.password), textOf(body, "passwordHash"));
  // Ping's single post is body 0, so the first submission takes bodies 1 and 2 and carries the
  // second token.
  EXPECT_EQ(tokens[1], textOf(bodies[2], "exchangeToken"));
  EXPECT_TRUE(service->rejections().empty());
}

}
