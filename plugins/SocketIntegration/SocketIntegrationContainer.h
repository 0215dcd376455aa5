#ifndef KORVANE_PLUGIN_SOCKETINTEGRATION_SOCKETINTEGRATIONCONTAINER_H
#define KORVANE_PLUGIN_SOCKETINTEGRATION_SOCKETINTEGRATIONCONTAINER_H

#include "IconPluginContainer.h"

#include <string>

namespace FXExt {
class FXGUIHandOver;
class FXPortableIntSetting;
class FXPortableStringSetting;
}

namespace Korvane {
namespace Plugin {
namespace SocketIntegration {

class SocketIntegrationData;
class SocketServerThread;

// Other programs hand the program an invoice over TCP and get it back
// issued with its printed copies, or the problems found; or they ask for
// the central bank's rates. The document work runs on the GUI thread.
class SocketIntegrationContainer : public IconPluginContainer {
  FXDECLARE_ABSTRACT(SocketIntegrationContainer)
public:
  enum { ID_REQUEST = 104 };

  FXExt::FXPortableIntSetting* port = nullptr;
  FXExt::FXPortableIntSetting* timeout = nullptr;
  FXExt::FXPortableStringSetting* address = nullptr;
  FXExt::FXGUIHandOver* handOver = nullptr;
  SocketServerThread* server = nullptr;

  explicit SocketIntegrationContainer(Tobrel* app);
  ~SocketIntegrationContainer() override;

  int init() override;
  int start() override;
  long onHasSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  // The request in flight; fills its answer and wakes the server thread.
  long onDataReceived(FX::FXObject* sender, FX::FXSelector selector, void* data);

  // The answer to one request's text.
  void answer(const std::string& request, SocketIntegrationData& data);

private:
  void answerInvoice(const std::string& request, SocketIntegrationData& data);
  void answerRateRefresh(SocketIntegrationData& data);
};

}
}
}

#endif
