#ifndef KORVANE_PLUGIN_SOCKETINTEGRATION_SOCKETINTEGRATIONDATA_H
#define KORVANE_PLUGIN_SOCKETINTEGRATION_SOCKETINTEGRATIONDATA_H

#include <fx.h>

#include <string>

namespace Korvane {
namespace Plugin {
namespace SocketIntegration {

// One part of an answer: its header lines and its body, written as they are.
class SocketIntegrationMessagePart : public FX::FXObject {
public:
  // Written after "Content-Type: "; it may hold further header lines.
  FX::FXString contentType;
  // Written after "Subject: ".
  FX::FXString name;
  std::string body;

  SocketIntegrationMessagePart(const FX::FXString& contentType, const FX::FXString& name, std::string body);
};

// One request in flight between the server thread and the GUI thread: the
// request's bytes (the server thread's) and the answer the GUI thread gives.
class SocketIntegrationData : public FX::FXObject {
public:
  const std::string& request;
  FX::FXObjectListOf<SocketIntegrationMessagePart> answer;
  // Set under the pairing mutex once the GUI thread has answered.
  bool answered = false;

  explicit SocketIntegrationData(const std::string& request);
  ~SocketIntegrationData() override;
  SocketIntegrationData(const SocketIntegrationData&) = delete;
  SocketIntegrationData& operator=(const SocketIntegrationData&) = delete;

  // The answer as the wire carries it, parted by `boundary`; empty when it
  // has no parts.
  std::string encode(const FX::FXString& boundary) const;
  // "boundary-" and 9 letters of A to X, each upper or lower case at random.
  static FX::FXString newBoundary();
};

}
}
}

#endif
