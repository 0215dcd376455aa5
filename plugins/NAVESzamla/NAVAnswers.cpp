/*
 * Turns the service's XML answers into verdicts and user messages. Each function names the
 * elements it needs, lets ElementTexts collect their texts in one SAX run, and decides from what
 * was found together with the HTTP status. A status of 0 stands for no answer at all. Nothing is
 * kept between calls.
 */
#include "NAVAnswers.h"
#include "NAVTexts.h"

#include "XMLHelper.h"

#include <map>
#include <string>
#include <vector>

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {
namespace Model {

namespace {

const char* const TAKEN_NUMBER = "INVOICE_NUMBER_NOT_UNIQUE";

// The texts of the elements of the names asked for, by local name in document order.
class ElementTexts : public XMLHelper::SAXParser {
public:
  explicit ElementTexts(std::initializer_list<const char*> names) {
    // Indexing creates an empty entry per name; startElement collects for names that have an entry
    // and skips the others.
    for (const char* name : names) texts[name];
  }
  void startElement(const std::string&, const std::string& localName, const std::string&,
                    const XMLHelper::AttributeList&) override {
    auto found = texts.find(localName);
    current = found == texts.end() ? nullptr : &found->second;
    // The empty string is added at the start tag, so an element without text still counts as
    // present. readLookup relies on this for invoiceDataResult and auditData, which it tests for
    // presence alone.
    if (current) current->emplace_back();
  }
  // Any end tag stops the collecting, so text after a child element is dropped: of "a<b/>c" inside
  // a wanted element, "a" remains.
  void endElement(const std::string&, const std::string&, const std::string&) override { current = nullptr; }
  void characters(const std::string& text) override {
    // Appended, because a SAX parser may deliver one text in several pieces.
    if (current) current->back() += text;
  }

  std::map<std::string, std::vector<std::string>> texts;

private:
  std::vector<std::string>* current = nullptr;
};

// Reads the answer; false when it is not a whole XML document.
bool read(const FX::FXString& answer, ElementTexts& into) {
  return XMLHelper::parseWithSAX(std::string(answer.text(), static_cast<std::size_t>(answer.length())), &into);
}

// Empty texts are skipped without leaving a separator: "A", "", "B" gives "A, B".
FX::FXString joined(const std::vector<std::string>& texts) {
  FX::FXString all;
  for (const std::string& text : texts) {
    if (text.empty()) continue;
    if (!all.empty()) all.append(", ");
    all.append(text.c_str());
  }
  return all;
}

}

// ABSENT needs proof: status 200, a well-formed document and a first funcCode of OK, but no
// invoiceDataResult. Whatever falls short of that stays UNKNOWN, so a broken answer is not taken
// as leave to post again.
InvoiceLookup readLookup(int httpStatus, const FX::FXString& answer) {
  InvoiceLookup lookup;
  ElementTexts texts({"funcCode", "invoiceDataResult", "auditData", "transactionId"});
  if (httpStatus != 200 || !read(answer, texts)) return lookup;
  const std::vector<std::string>& result = texts.texts["funcCode"];
  if (result.empty() || result.front() != "OK") return lookup;
  if (texts.texts["invoiceDataResult"].empty()) {
    lookup.verdict = InvoiceLookup::ABSENT;
    return lookup;
  }
  // Only the audit data holds a transaction id in this answer.
  if (texts.texts["auditData"].empty()) return lookup;
  lookup.verdict = InvoiceLookup::FOUND;
  const std::vector<std::string>& transaction = texts.texts["transactionId"];
  if (!transaction.empty()) lookup.transactionId = transaction.back().c_str();
  return lookup;
}

bool refusesTakenNumber(const FX::FXString& answer) {
  ElementTexts texts({"errorCode", "validationErrorCode"});
  // The parse result is not checked; codes collected before a parse error still count.
  read(answer, texts);
  for (const auto& codes : texts.texts)
    for (const std::string& code : codes.second)
      if (code == TAKEN_NUMBER) return true;
  return false;
}

bool leavesSubmissionOpen(int httpStatus, const FX::FXString& transactionId, const FX::FXString& answer) {
  if (httpStatus == 0) return true;
  if (httpStatus == 200) return transactionId.empty();
  return refusesTakenNumber(answer);
}

FX::FXString failureReason(int httpStatus, const FX::FXString& answer) {
  if (httpStatus == 0) {
    // With status 0 the answer is read as XML too, for the transport's error text in httpError.
    ElementTexts texts({"httpError"});
    read(answer, texts);
    return FX::FXStringFormat(translate("A NAV szolgáltatása nem érhető el: %s"), joined(texts.texts["httpError"]).text());
  }
  if (httpStatus == 200) return translate("A NAV válasza nem értelmezhető.");
  ElementTexts texts({"errorCode"});
  read(answer, texts);
  const FX::FXString code = joined(texts.texts["errorCode"]);
  if (code.empty()) return FX::FXStringFormat(translate("A NAV elutasította (HTTP %d)."), httpStatus);
  return FX::FXStringFormat(translate("A NAV elutasította, hibakód: %s"), code.text());
}

FX::FXString rejectionReason(const FX::FXString& answer) {
  ElementTexts texts({"validationErrorCode"});
  read(answer, texts);
  const FX::FXString codes = joined(texts.texts["validationErrorCode"]);
  if (codes.empty()) return translate("A NAV elutasította a számlát.");
  return FX::FXStringFormat(translate("A NAV elutasította a számlát, hibakód: %s"), codes.text());
}

}
}
}
}
