#ifndef KORVANE_DOWNLOADCURRENCYRATESFROMMNB_H
#define KORVANE_DOWNLOADCURRENCYRATESFROMMNB_H

#include "SOAPDownloader.h"

namespace Korvane {

class CurrencyMap;

// The central bank's exchange-rate client (SOAP GetExchangeRates). It touches
// neither the database nor any window, so it runs on a worker thread.
class DownloadCurrencyRatesFromMNB : public SOAPDownloader {
public:
  // The service's address (scheme and host, the path is fixed) and its
  // namespace URI, as the settings give them by default.
  static const char* const DEFAULT_ADDRESS;
  static const char* const DEFAULT_NAMESPACE;

  DownloadCurrencyRatesFromMNB();
  DownloadCurrencyRatesFromMNB(const FX::FXString& address, const FX::FXString& namespaceURI);

  // Asks for the rates of `date` (year-month-day) of every currency of `rates`
  // whose rate is not exactly 1 and stores them; false when the answer held
  // no usable rate, and the map is then unchanged. A failed transfer throws
  // FX::FXException and leaves the map unchanged.
  bool download(CurrencyMap& rates, const FX::FXString& date);
  // Reads an unescaped answer into the map, all of it or nothing: an answer
  // that is not well-formed or holds a rate that is not a finite number
  // above zero stores nothing.
  bool parseXML(const FX::FXString& response, CurrencyMap& rates);

  FX::FXString getURL() const;
  FX::FXString getSOAPAction() const;

private:
  FX::FXString address;
  FX::FXString namespaceURI;
};

}

#endif
