/*
 * Fetches currency rates and saves them, either as a thread behind a progress dialog or by a
 * direct call of run(). The constructor prepares what run() needs: addresses, dialog and the
 * loaded rates. From then on run() reaches the dialog and the window only through the hand-over.
 * Without a window there is no hand-over, and posting does nothing.
 */
#include "MNBThread.h"

#include "DownloadCurrencyRatesFromMNB.h"
#include "FXGUIHandOver.h"
#include "ThreadProgressDialog.h"
#include "Tobrel.h"
#include "TobrelSettings.h"

#include <libintl.h>

#include <ctime>

namespace Korvane {

namespace {

const int daysTried = 10;
const time_t oneDay = 86400;

FX::FXString localDate(time_t when) {
  struct tm local;
  char text[16] = "";
  // Ten characters and the closing zero fit the 16 bytes; if the time can't be converted, the text
  // stays empty.
  if (localtime_r(&when, &local)) strftime(text, sizeof text, "%Y-%m-%d", &local);
  return text;
}

}

MNBThread::MNBThread(FX::FXApp* app, TobrelDatabase* db, FX::FXWindow* window)
    : handOver(window ? new FXExt::FXGUIHandOver(app) : nullptr),
      db(db),
      window(window),
      address(DownloadCurrencyRatesFromMNB::DEFAULT_ADDRESS),
      namespaceURI(DownloadCurrencyRatesFromMNB::DEFAULT_NAMESPACE),
      dialog(nullptr) {
  // Read here, on the GUI thread, so that the worker never touches the settings.
  Tobrel* tobrel = dynamic_cast<Tobrel*>(app);
  // With another kind of application, or before its settings exist, the default address and
  // namespace stay in force.
  if (tobrel && tobrel->settings) {
    address = tobrel->settings->MNBAddress->getValue();
    namespaceURI = tobrel->settings->MNBNamespace->getValue();
  }
  if (window) {
    dialog = new ThreadProgressDialog(window, gettext("MNB adatok letöltése folyamatban"), 2);
    dialog->create();
    dialog->show(FX::PLACEMENT_SCREEN);
  }
  rates.load(db);
}

MNBThread::~MNBThread() {
  // Undelivered hand-overs go with the hand-over, before the texts they point to.
  handOver.reset();
  // The dialog is the target of posted hand-overs, so it has to outlive them.
  delete dialog;
}

void MNBThread::post(const FX::FXString* text) {
  if (!handOver) return;
  // Only a pointer is handed over, so the copy has to live on after this call. Each string is
  // allocated separately because a growing vector moves its elements, which would invalidate
  // pointers to strings stored directly in it.
  if (text) postedTexts.emplace_back(new FX::FXString(*text));
  handOver->post(dialog, FXSEL(FX::SEL_IO_READ, ThreadProgressDialog::ID_SIGNAL),
                 text ? postedTexts.back().get() : nullptr);
}

void MNBThread::notifyWindow() {
  if (handOver) handOver->post(window, FXSEL(FX::SEL_SELECTED, 0), nullptr);
}

FX::FXint MNBThread::failed(const FX::FXString& reason) {
  errorText = reason;
  if (!window) return -1;
  notifyWindow();
  const FX::FXString shown =
      FX::FXStringFormat("!!%s %s", gettext("Hiba történt a letöltés során!\nA hibaüzenet:"), errorText.text());
  post(&shown);
  notifyWindow();
  return 1;
}

FX::FXint MNBThread::run() {
  const FX::FXString downloading = gettext("MNB adatok letöltése");
  post(&downloading);
  DownloadCurrencyRatesFromMNB downloader(address, namespaceURI);
  time_t when = ::time(nullptr);
  try {
    for (int attempt = 0; attempt < daysTried; attempt++, when -= oneDay) {
      date = localDate(when);
      if (downloader.download(rates, date)) break;
    }
  } catch (const FX::FXException& failure) {
    // Leaves before the save, so an exception during the download writes nothing to the database.
    return failed(failure.what());
  }
  const FX::FXString saving = gettext("Árfolyamok mentése");
  post(&saving);
  if (!rates.save(db, date)) return failed(gettext("Az árfolyamok mentését az adatbázis elutasította."));
  notifyWindow();
  post(nullptr);
  return 1;
}

}
