/*
 * Tests how TokenStorage fetches an exchange token from the test service, deciphers it and hands
 * it out. renew sends the request and returns the HTTP status with the body, and getToken gives
 * the token held afterwards. A planned answer replaces the service's own for one request, which
 * lets a test choose the status or the body. The central rule is that a refused request keeps the
 * old token, while an accepted answer that cannot be decoded leaves an empty one.
 */
#include "NavTestSupport.h"

#include "TokenStorage.h"

#include <gtest/gtest.h>

using namespace KorvaneTest;
using Korvane::NAV::Reply;
using Korvane::NAV::TokenStorage;

namespace {

const std::string TOKEN = "b1aca173-d9e8-4561-9237-0511eed99eaa2P0ZHLXBRI2U";

std::string str(const FX::FXString& text) { return std::string(text.text(), text.length()); }

// counter is handed to the storage, which advances it with each request, refused ones included:
// two renewals and two refusals make 4 in the first test.
class NavTokenExchange : public NavClientTest {
protected:
  int counter = 0;

  std::unique_ptr<TokenStorage> storage() {
    return std::unique_ptr<TokenStorage>(
        new TokenStorage(counter, fx(service->serviceLocation()), credentials(), logger.get(), taxIdOf, &account));
  }

  std::string answerWith(const std::string& encoded) { return tokenExchangeAnswer("tb1593518096c1", encoded); }
};

TEST_F(NavTokenExchange, ARenewalKeepsTheNewTokenAndARefusalTheOldOne) {
  std::unique_ptr<TokenStorage> tokens = storage();
  EXPECT_EQ("", str(tokens->getToken()));
  EXPECT_EQ(200, tokens->renew().first);
  EXPECT_EQ(service->issuedTokens().at(0), str(tokens->getToken()));
  EXPECT_EQ(200, tokens->renew().first);
  EXPECT_EQ(service->issuedTokens().at(1), str(tokens->getToken()));

  for (int status : {401, 500}) {
    // The plan covers just the next request, so the refusal hits this renewal, and the token of
    // the second successful one must survive both statuses.
    service->plan(NavPlan::error(status, "INVALID_SECURITY_USER"));
    const Reply refused = tokens->renew();
    EXPECT_EQ(status, refused.first);
    EXPECT_EQ("INVALID_SECURITY_USER", textOf(str(refused.second), "errorCode"));
    EXPECT_EQ(service->issuedTokens().at(1), str(tokens->getToken())) << status;
  }
  EXPECT_EQ(4, counter);
  EXPECT_TRUE(service->rejections().empty());
}

TEST_F(NavTokenExchange, AnAcceptedAnswerGivesTheTokenItDecodesToOrNone) {
  const std::string good = encipherToken(TOKEN, account.exchangeKey);
  std::string large = answerWith(good);
  // Puts two megabytes of blanks between the elements, so the answer is large while its token
  // stays the usual size.
  large.insert(large.find("<tokenValidityFrom>"), std::string(2 << 20, ' '));
  std::string split = answerWith(good);
  // An XML comment ten characters into the token splits its text in two. Both pieces must be
  // joined, or the Base64 text would be cut short.
  split.insert(split.find(good) + 10, "<!-- split -->");
  const std::string whole = answerWith(good);
  // The truncated body ends 30 characters after the start of the opening tag, which is 22 long, so
  // 8 characters of the token remain and must not be used. The malformed body holds the complete
  // token but breaks later, and still yields none. The 20 byte token fails because AES works in
  // blocks of 16.
  const struct {
    const char* name;
    std::string body;
    std::string token;
  } cases[] = {
      {"a whole answer", whole, TOKEN},
      {"prefixed names", prefixed(whole, "ns2"), TOKEN},
      {"the token in two pieces", split, TOKEN},
      {"several megabytes", large, TOKEN},
      {"truncated before the token", whole.substr(0, whole.find("<encodedExchangeToken>") + 30), ""},
      {"malformed after the token", whole.substr(0, whole.find("</tokenValidityTo>")) + "</wrong>", ""},
      {"an empty body", "", ""},
      {"no encodedExchangeToken", manageInvoiceAnswer("tb1593518096c1", "T1"), ""},
      {"a token that is not Base64", answerWith("!" + good), ""},
      {"a token of no whole blocks", answerWith(base64(std::string(20, 'x'))), ""},
      {"a token under another key", answerWith(encipherToken(TOKEN, "fedcba0987654321")), ""},
      {"an empty token", answerWith(""), ""},
      {"several megabytes of token", answerWith(std::string(2 << 20, 'A')), ""},
  };
  std::unique_ptr<TokenStorage> tokens = storage();
  for (const auto& c : cases) {
    // Each case starts from a valid token. Without this the expected empty string could be left
    // over from the case before and would prove nothing.
    ASSERT_EQ(200, tokens->renew().first) << c.name;
    ASSERT_FALSE(tokens->getToken().empty()) << c.name;
    service->plan(NavPlan::answer(200, c.body));
    const Reply reply = tokens->renew();
    EXPECT_EQ(200, reply.first) << c.name;
    // Compared inside EXPECT_TRUE, because EXPECT_EQ would print both bodies on a failure, and
    // some are megabytes long.
    EXPECT_TRUE(str(reply.second) == c.body) << c.name;
    EXPECT_EQ(c.token, str(tokens->getToken())) << c.name;
  }
}

TEST_F(NavTokenExchange, ATokenThatDoesNotDecodeGoesOutEmptyAndIsRefused) {
  // The client is built with a wrong key and the account gets its proper key back at once, so the
  // two sides disagree during the sending.
  account.exchangeKey = "fedcba0987654321";
  auto wrongKey = client();
  account.exchangeKey = NavAccount().exchangeKey;
  FX::FXString transaction = "earlier";
  const Reply reply = wrongKey->sendInvoice("<InvoiceData/>", "CREATE", transaction);
  EXPECT_EQ(400, reply.first);
  // A refused sending must leave the caller's transaction id untouched.
  EXPECT_EQ("earlier", str(transaction));
  const std::vector<std::string> bodies = service->bodies();
  // The three requests are the first token exchange, the invoice with an empty token, and the
  // exchange that follows the refusal.
  ASSERT_EQ(3u, bodies.size());
  EXPECT_EQ("", textOf(bodies[1], "exchangeToken"));
  // The refusal names the token: a new one is exchanged.
  EXPECT_EQ("TokenExchangeRequest", readElements(bodies[2]).at(0).first);
  EXPECT_EQ((std::vector<std::string>{"manageInvoice: INVALID_EXCHANGE_TOKEN"}), service->rejections());
}

// Tries keys of 0 and 15 bytes, the second just one short of the 16 that are needed.
TEST_F(NavTokenExchange, AnExchangeKeyShorterThanTheAESKeyIsRefused) {
  for (const std::string& key : {std::string(), std::string("0123456789abcde")}) {
    account.exchangeKey = key;
    int counter = 0;
    TokenStorage tokens(counter, fx(service->serviceLocation()), credentials(), logger.get(), taxIdOf, &account);
    // The key is lengthened only for enciphering the answer; the storage has the short one. The
    // HTTP status stays 200, as the refusal concerns the decoding and not the request.
    service->plan(NavPlan::answer(200, answerWith(encipherToken(TOKEN, key + std::string(16, '\0')))));
    testing::internal::CaptureStderr();
    EXPECT_EQ(200, tokens.renew().first);
    EXPECT_EQ("error: the exchange key is shorter than 16 bytes\n", testing::internal::GetCapturedStderr());
    EXPECT_EQ("", str(tokens.getToken())) << key.size();
  }
}

}
