/*
 * Downloads an address to a file, either on the calling thread or on a worker while a dialog
 * waits. The worker stores its result, sets done and then posts to the dialog; fetch joins it
 * before judging the status.
 */
#include "AddressDownload.h"

#include "FXGUIHandOver.h"
#include "XMLImportContainer.h"
#include "ThreadProgressDialog.h"

#include <unistd.h>

namespace Korvane {
namespace Plugin {
namespace XMLImport {

AddressDownload::AddressDownload(const FX::FXString& address, FX::FXlong timeoutSeconds, FX::FXlong limitBytes)
    : client(FX::FXCURL::CA_PATH) {
  client.setURL(address);
  client.setTimeout(timeoutSeconds);
  client.setMaxAnswerSize(limitBytes);
}

AddressDownload::~AddressDownload() { join(); }

bool AddressDownload::fetch(FX::FXWindow* window, const FX::FXString& title, const FX::FXString& text) {
  if (!window) {
    run();
  } else {
    ThreadProgressDialog wait(window, title, 1);
    wait.setMessageToFit(text);
    wait.create();
    // Goes before the dialog: a hand-over still on its way dies with it.
    FXExt::FXGUIHandOver ending(window->getApp());
    // Both pointers must be set before start, because run reads them on the new thread.
    handOver = &ending;
    dialog = &wait;
    // If no thread can be started, the transfer runs here; done is then set and the dialog is
    // never executed.
    if (!start()) run();
    // A dialog closed by its key before the end opens again.
    while (!done) wait.execute(FX::PLACEMENT_OWNER);
    join();
    handOver = nullptr;
    dialog = nullptr;
  }
  const bool answered = transferred && client.getResponseStatus() >= 200 && client.getResponseStatus() <= 299;
  // An error page is saved like any other body, so the file of a 404 is removed here.
  if (!answered && !saved.empty()) {
    unlink(saved.text());
    saved.clear();
  }
  return answered;
}

FX::FXint AddressDownload::run() {
  transferred = client.save(saved);
  // Set before the post, so a dialog closed by it finds the loop finished.
  done = true;
  if (handOver) handOver->post(dialog, FXSEL(FX::SEL_IO_READ, ThreadProgressDialog::ID_SIGNAL), nullptr);
  return 0;
}

FX::FXString AddressDownload::failure() const {
  if (client.wasAnswerTooLarge())
    return FX::FXStringFormat(translate("a(z) %s címről érkező válasz nagyobb, mint %lld bájt"), client.requestURL().text(),
                              static_cast<long long>(client.getMaxAnswerSize()));
  if (!transferred) return client.getError();
  return FX::FXStringFormat("HTTP %d", client.getResponseStatus());
}

}
}
}
