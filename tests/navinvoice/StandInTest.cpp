/*
 * Checks the test support's own signing and answer building against the interface's samples and
 * schema, so that the other tests can rely on them. One test recomputes the signatures and invoice
 * hashes of the sample requests from keys given in the samples' comments. The other builds answers
 * of each kind and validates them against invoiceApi.xsd. Both are skipped where the schemas are
 * not available.
 */
#include "NavTestSupport.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace KorvaneTest;

namespace {

std::string sample(const std::string& name) { return readFile(peerFile("api-samples/" + name)); }

// The value a sample gives in a comment, such as <!--<signKey>...</signKey>-->.
std::string commented(const std::string& xml, const std::string& name) {
  // The name goes into the pattern as it is, so it must hold no regex characters. A missing
  // comment gives an empty string, which callers have to tell from a value.
  std::smatch match;
  return std::regex_search(xml, match, std::regex("<!--<" + name + ">([^<]*)</" + name + ">-->")) ? match[1].str() : "";
}

TEST(NavStandInChecks, RecomputeThePublishedSamplesSignatures) {
  SKIP_WITHOUT_SCHEMAS();
  for (const char* name : {"tokenExchange.xml", "queryTransactionStatus.xml", "manageInvoice.xml"}) {
    const std::string xml = sample(name);
    const std::string key = commented(xml, "signKey");
    ASSERT_FALSE(key.empty()) << name;
    EXPECT_EQ(textOf(xml, "requestSignature"), expectedSignature(xml, key)) << name;
    // The same request with a longer key must give another signature, which shows that the key
    // really enters the computation.
    EXPECT_NE(textOf(xml, "requestSignature"), expectedSignature(xml, key + "x")) << name;
  }

  // manageInvoice signs the hash of each of its three invoices, in index order.
  const std::string manage = sample("manageInvoice.xml");
  // Only invoiceOperation elements with plain, non-blank text are taken as operations; one that
  // merely wraps other elements has the same name but must not be counted. The operations then
  // pair with the invoiceData texts by position, and the two size checks protect the indexing.
  ElementList elements = readElements(manage);
  std::vector<std::string> operations;
  for (const auto& element : elements)
    if (element.first == "invoiceOperation" && element.second.find('<') == std::string::npos &&
        element.second.find_first_not_of(" \t\r\n") != std::string::npos)
      operations.push_back(element.second);
  std::vector<std::string> data = textsOf(elements, "invoiceData");
  ASSERT_EQ(3u, data.size());
  ASSERT_EQ(3u, operations.size());
  EXPECT_EQ(commented(manage, "firstIndexHash"), operationHash(operations[0], data[0]));
  EXPECT_EQ(commented(manage, "secondIndexHash"), operationHash(operations[1], data[1]));
  EXPECT_EQ(commented(manage, "thirdIndexHash"), operationHash(operations[2], data[2]));
}

TEST(NavStandInChecks, EveryAnswerKindMeetsTheInterfaceSchema) {
  SKIP_WITHOUT_SCHEMAS();
  const std::string id = "tb1593518096c1";
  // Passed by address to give the invoice data answer a result; the call without it covers the
  // answer for an invoice that is not held.
  const HeldInvoice held{"T1001XQZ", base64("<InvoiceData/>")};
  const std::vector<std::string> answers{
      tokenExchangeAnswer(id, encipherToken("token", "1234567890abcdef")),
      manageInvoiceAnswer(id, "T1001XQZ"),
      transactionStatusAnswer(id, {"RECEIVED", "DONE"}),
      transactionStatusAnswer(id, {"ABORTED"}, "INVOICE_NUMBER_NOT_UNIQUE"),
      invoiceDataAnswer(id),
      invoiceDataAnswer(id, &held),
      generalErrorAnswer(id, "INVALID_EXCHANGE_TOKEN", "Érvénytelen token"),
      generalErrorAnswer(id, "", ""),
  };
  // An empty string means that all the answers are valid; otherwise the failure message shows the
  // schema errors themselves.
  EXPECT_EQ("", schemaErrors(answers, "invoiceApi.xsd"));
}

}
