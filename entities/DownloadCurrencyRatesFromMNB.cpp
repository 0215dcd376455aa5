/*
 * Asks a SOAP service for one day's exchange rates and copies them into a currency map. download()
 * lists the wanted codes, passes them with the text of requestTemplate() to getResponse(), and
 * turns the answer into plain XML for parseXML(). There a SAX parser gathers code and rate pairs
 * in a list of its own, and the map is written only after the entire answer has passed the checks.
 */
#include "DownloadCurrencyRatesFromMNB.h"

#include "Currency.h"
#include "XMLBuilder.h"
#include "XMLHelper.h"

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

namespace Korvane {

const char* const DownloadCurrencyRatesFromMNB::DEFAULT_ADDRESS = "https://www.mnb.hu";
const char* const DownloadCurrencyRatesFromMNB::DEFAULT_NAMESPACE = "http://www.mnb.hu/webservices/";

namespace {

const char* const servicePath = "/arfolyamok.asmx";

// Start and end carry the same placeholder, so one single day is asked for. The namespace is
// escaped because it lands inside a quoted attribute.
FX::FXString requestTemplate(const FX::FXString& namespaceURI) {
  return "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
         "xmlns:SOAP-ENC=\"http://schemas.xmlsoap.org/soap/encoding/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:xsd=\"http://www.w3.org/2001/XMLSchema\">"
         "<SOAP-ENV:Body><m:GetExchangeRates xmlns:m=\"" +
         XMLBuilder::safeXMLContent(namespaceURI) +
         "\"><m:startDate>%date</m:startDate><m:endDate>%date</m:endDate>"
         "<m:currencyNames>%currencyNames</m:currencyNames></m:GetExchangeRates></SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// A whole number after trimming, else false.
bool readWhole(const std::string& text, long& number) {
  FX::FXString trimmed(text.c_str());
  trimmed.trim();
  if (trimmed.empty()) return false;
  // strtol reports overflow only through errno, which it does not clear itself, and `end` shows
  // any text left over: "100" passes, "100x" does not.
  errno = 0;
  char* end = nullptr;
  number = strtol(trimmed.text(), &end, 10);
  return errno == 0 && *end == '\0';
}

bool readNumber(const FX::FXString& text, double& number) {
  FX::FXString trimmed(text);
  trimmed.trim();
  if (trimmed.empty()) return false;
  char* end = nullptr;
  // Overflow is not tested here: strtod then gives an infinite value, which endElement() turns
  // away.
  number = strtod(trimmed.text(), &end);
  return *end == '\0';
}

// Collects the "Rate" elements of an answer; a rate that is no finite
// number above zero, or a unit that is no whole number above zero, spoils
// the whole answer.
class Parser : public XMLHelper::SAXParser {
public:
  std::vector<std::pair<FX::FXString, double>> found;
  bool spoilt = false;

  void startElement(const std::string&, const std::string& localName, const std::string&,
                    const XMLHelper::AttributeList& attributes) override {
    insideRate = false;
    if (localName != "Rate") return;
    int currencyAt = attributes.getAttributeIndex("curr");
    int unitAt = attributes.getAttributeIndex("unit");
    // The unit is read before the currency is looked at, so a bad unit spoils the answer even on
    // an element without a code.
    if (unitAt >= 0) {
      long value = 0;
      if (!readWhole(attributes.getAttributeValue(unitAt), value) || value <= 0 || value > INT_MAX) spoilt = true;
      else unit = int(value);
    }
    if (currencyAt < 0) return;
    insideRate = true;
    code = attributes.getAttributeValue(currencyAt).c_str();
    buffer.clear();
  }

  void characters(const std::string& text) override {
    // A SAX parser may deliver one text in several pieces, so they are joined.
    if (insideRate) buffer.append(text.data(), FX::FXint(text.size()));
  }

  void endElement(const std::string&, const std::string& localName, const std::string&) override {
    if (localName == "Rate" && insideRate) {
      double rate = 0.0;
      // What is stored is the rate of a single unit: 250.5 quoted for a unit of 100 becomes 2.505.
      if (!readNumber(buffer, rate) || !std::isfinite(rate) || rate <= 0.0) spoilt = true;
      else found.emplace_back(code, rate / unit);
    }
    insideRate = false;
  }

private:
  bool insideRate = false;
  FX::FXString buffer;
  FX::FXString code;
  int unit = 1;
};

}

DownloadCurrencyRatesFromMNB::DownloadCurrencyRatesFromMNB()
    : DownloadCurrencyRatesFromMNB(DEFAULT_ADDRESS, DEFAULT_NAMESPACE) {}

DownloadCurrencyRatesFromMNB::DownloadCurrencyRatesFromMNB(const FX::FXString& address, const FX::FXString& namespaceURI)
    : address(address), namespaceURI(namespaceURI) {}

FX::FXString DownloadCurrencyRatesFromMNB::getURL() const {
  FX::FXString base(address);
  while (!base.empty() && base[base.length() - 1] == '/') base.trunc(base.length() - 1);
  return base + servicePath;
}

// Nothing is put between the two parts, so the namespace must bring its own closing slash, as the
// default does.
FX::FXString DownloadCurrencyRatesFromMNB::getSOAPAction() const { return namespaceURI + "GetExchangeRates"; }

bool DownloadCurrencyRatesFromMNB::download(CurrencyMap& rates, const FX::FXString& date) {
  FX::FXString codes;
  for (FX::FXint pos = rates.first(); pos < rates.size(); pos = rates.next(pos)) {
    if (rates.data(pos)->rate == 1.0) continue;
    if (!codes.empty()) codes.append(',');
    codes.append(rates.key(pos));
  }
  FX::FXStringDict parameters;
  parameters.insert("date", date.text());
  parameters.insert("currencyNames", codes.text());
  FX::FXString response = getResponse(getURL(), getSOAPAction(), requestTemplate(namespaceURI), parameters);
  // Decimal commas become points for readNumber(): "356,12" is read as 356.12. The rates arrive as
  // escaped text inside the SOAP body, and undoing the escapes turns them into real elements that
  // the parser can report.
  response.substitute(",", ".");
  response.substitute("&lt;", "<");
  response.substitute("&gt;", ">");
  return parseXML(response, rates);
}

bool DownloadCurrencyRatesFromMNB::parseXML(const FX::FXString& response, CurrencyMap& rates) {
  Parser parser;
  bool wellFormed = XMLHelper::parseWithSAX(std::string(response.text(), size_t(response.length())), &parser);
  if (!wellFormed || parser.spoilt || parser.found.empty()) return false;
  for (const auto& rate : parser.found) rates.set(0, rate.first.text(), rate.second);
  return true;
}

}
