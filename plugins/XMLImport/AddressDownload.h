#ifndef KORVANE_PLUGIN_XMLIMPORT_ADDRESSDOWNLOAD_H
#define KORVANE_PLUGIN_XMLIMPORT_ADDRESSDOWNLOAD_H

#include "FXCURL.h"

#include <fx.h>

#include <atomic>

namespace FXExt {
class FXGUIHandOver;
}

namespace Korvane {
namespace Plugin {
namespace XMLImport {

// Fetches an address into a new file in the temporary folder, with the
// program's CA bundle, at most `timeoutSeconds` and `limitBytes` of answer.
class AddressDownload : private FX::FXThread {
public:
  AddressDownload(const FX::FXString& address, FX::FXlong timeoutSeconds, FX::FXlong limitBytes);
  ~AddressDownload() override;
  AddressDownload(const AddressDownload&) = delete;
  AddressDownload& operator=(const AddressDownload&) = delete;

  // With a window, the transfer runs on a thread of its own while a wait
  // dialog over the window keeps the program serving its events; without
  // one, here. True when a 2xx answer was saved; else nothing is kept.
  bool fetch(FX::FXWindow* window, const FX::FXString& title, const FX::FXString& text);
  const FX::FXString& path() const { return saved; }
  // Why it failed, for the user (an answer past the limit names the
  // address, without credentials, and the limit).
  FX::FXString failure() const;

private:
  FX::FXint run() override;

  FX::FXCURL client;
  FX::FXString saved;
  bool transferred = false;
  // Set by the thread when it is done; the hand-over then closes the dialog.
  std::atomic<bool> done{false};
  FXExt::FXGUIHandOver* handOver = nullptr;
  FX::FXObject* dialog = nullptr;
};

}
}
}

#endif
