#ifndef KORVANE_TEST_STANDINS_H
#define KORVANE_TEST_STANDINS_H

#include "LocalHttpServer.h"

#include <ctime>
#include <string>

namespace KorvaneTest {

// The local date `days` days before today, "%Y-%m-%d".
inline std::string daysBack(int days) {
  time_t when = time(nullptr) - time_t(days) * 86400;
  struct tm local;
  localtime_r(&when, &local);
  char date[16];
  strftime(date, sizeof date, "%Y-%m-%d", &local);
  return date;
}

// The day a rate request of the central bank's service asks for.
inline std::string dateOf(const HttpRequest& request) {
  const std::string open = "<m:startDate>";
  std::string::size_type at = request.body.find(open);
  return at == std::string::npos ? "" : request.body.substr(at + open.size(), 10);
}

// The central bank's answer with the Rate elements `rates` (escaped, as the
// service sends them inside its result text).
inline HttpResponse ratesAnswer(const std::string& rates) {
  HttpResponse response;
  response.body = "<s:Envelope xmlns:s=\"http://schemas.xmlsoap.org/soap/envelope/\"><s:Body><GetExchangeRatesResponse "
                  "xmlns=\"http://www.mnb.hu/webservices/\"><GetExchangeRatesResult>&lt;MNBExchangeRates&gt;&lt;Day&gt;" +
                  rates + "&lt;/Day&gt;&lt;/MNBExchangeRates&gt;</GetExchangeRatesResult></GetExchangeRatesResponse>"
                  "</s:Body></s:Envelope>";
  return response;
}

// The maker's version page announcing `version`.
inline HttpResponse versionPage(const std::string& version) {
  HttpResponse response;
  response.headers.push_back({"Content-Type", "application/xhtml+xml"});
  response.body = "<html xmlns=\"http://www.w3.org/1999/xhtml\"><body><div class=\"news\">Hírek</div>"
                  "<div class=\"software_version\">" + version + "</div><p>Letöltés</p></body></html>";
  return response;
}

}

#endif
