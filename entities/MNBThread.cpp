#include "MNBThread.h"

#include "DownloadCurrencyRatesFromMNB.h"
#include "FXGUIHandOver.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <ctime>
#include <libintl.h>

namespace Korvane {

namespace {

const int daysTried = 10;
const time_t oneDay = 86400;

FX::FXString localDate(time_t when) {
  struct tm local;
  char text[16] = "";
  if (localtime_r(&when, &local)) strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}

MNBThread::MNBThread(FX::FXApp* app, TobrelDatabase* db, FX::FXWindow* window)
    : handOver(window ? new FXExt::FXGUIHandOver(app) : nullptr),
      db(db),
      window(window),
      address(DownloadCurrencyRatesFromMNB::DEFAULT_ADDRESS),
      namespaceURI(DownloadCurrencyRatesFromMNB::DEFAULT_NAMESPACE) {
  // Read here, on the GUI thread, so that the worker never touches the settings.
  Tobrel* tobrel = dynamic_cast<Tobrel*>(app);
  if (tobrel && tobrel->settings) {
    address = tobrel->settings->MNBAddress->getValue();
    namespaceURI = tobrel->settings->MNBNamespace->getValue();
  }
  rates.load(db);
}

MNBThread::~MNBThread() {}

void MNBThread::notifyWindow() {
  if (handOver) handOver->post(window, FXSEL(FX::SEL_SELECTED, 0), nullptr);
}

FX::FXint MNBThread::run() {
  DownloadCurrencyRatesFromMNB downloader(address, namespaceURI);
  time_t when = ::time(nullptr);
  try {
    for (int attempt = 0; attempt < daysTried; attempt++, when -= oneDay) {
      date = localDate(when);
      if (downloader.download(rates, date)) break;
    }
  } catch (const FX::FXException& failure) {
    errorText = failure.what();
    if (!window) return -1;
    notifyWindow();
    return 1;
  }
  if (!rates.save(db, date)) {
    errorText = gettext("Az árfolyamok mentését az adatbázis elutasította.");
    notifyWindow();
    return window ? 1 : -1;
  }
  notifyWindow();
  return 1;
}

}
