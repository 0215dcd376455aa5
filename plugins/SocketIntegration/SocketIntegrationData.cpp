/*
 * Holds a request and the parts of its answer, and writes the parts as one multipart text. The GUI
 * thread appends the parts; the server thread then encodes them with a fresh boundary, and the
 * destructor deletes them.
 */
#include "SocketIntegrationData.h"

#include <cstdlib>
#include <utility>

namespace Korvane {
namespace Plugin {
namespace SocketIntegration {

SocketIntegrationMessagePart::SocketIntegrationMessagePart(const FX::FXString& contentType, const FX::FXString& name,
                                                           std::string body)
    : contentType(contentType), name(name), body(std::move(body)) {}

// Only a reference is kept, so the string must outlive this object.
SocketIntegrationData::SocketIntegrationData(const std::string& request) : request(request) {}

SocketIntegrationData::~SocketIntegrationData() {
  for (FX::FXint i = 0; i < answer.no(); i++) delete answer[i];
}

std::string SocketIntegrationData::encode(const FX::FXString& boundary) const {
  std::string wire;
  if (answer.no() == 0) return wire;
  wire += FX::FXStringFormat("MIME-Version: 1.0\nContent-Type: multipart/alternative; boundary=%s\n", boundary.text()).text();
  for (FX::FXint i = 0; i < answer.no(); i++) {
    wire += FX::FXStringFormat("--%s\nContent-Type: %s\nSubject: %s\n\n", boundary.text(), answer[i]->contentType.text(),
                               answer[i]->name.text())
                .text();
    // Appended by length, so the zero bytes of a PDF survive.
    wire += answer[i]->body;
  }
  wire += FX::FXStringFormat("--%s\n", boundary.text()).text();
  return wire;
}

FX::FXString SocketIntegrationData::newBoundary() {
  FX::FXString boundary = "boundary-";
  for (int i = 0; i < 9; i++) {
    // A draw of 3 gives 'D'; for lower case, 'D' - 'A' + 'a' gives 'd'.
    const char letter = char('A' + rand() % 24);
    boundary.append(rand() % 2 ? char(letter - 'A' + 'a') : letter);
  }
  return boundary;
}

}
}
}
