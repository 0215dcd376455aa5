/*
 * Builds the frame of a code-list window, binds its menu keys, opens its menu and fetches
 * documents over HTTP. The functions keep no state between calls apart from the timeout, which
 * download() reads each time. The menu must be complete before bindAccelerators() runs, because
 * the key table is filled from the commands found in the pane at that moment.
 */
#include "CodeBrowserSupport.h"

#include "FXCURL.h"
#include "FXWindowHeader.h"

namespace Korvane {
namespace Plugin {
namespace CodeBrowser {

int timeoutSeconds = 30;

FX::FXComposite* buildFrame(FX::FXComposite* window, const FX::FXString& title, FX::FXIcon* icon) {
  FX::FXVerticalFrame* frame =
      new FX::FXVerticalFrame(window, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new FXExt::FXWindowHeader(frame, title, icon);
  FX::FXVerticalFrame* holder = new FX::FXVerticalFrame(frame, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0,
                                                        0, 0, 0, 0);
  return new FX::FXVerticalFrame(holder, FX::FRAME_SUNKEN | FX::FRAME_THICK | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y,
                                 0, 0, 0, 0, 0, 0, 0, 0);
}

void bindAccelerators(FX::FXWindow* window, FX::FXMenuPane* pane) {
  FX::FXAccelTable* table = new FX::FXAccelTable();
  for (FX::FXWindow* child = pane->getFirst(); child; child = child->getNext()) {
    FX::FXMenuCommand* command = dynamic_cast<FX::FXMenuCommand*>(child);
    // Separators and other children that are no commands have no key to bind.
    if (!command) continue;
    const FX::FXHotKey key = FX::parseAccel(command->getAccelText());
    if (key) table->addAccel(key, command->getTarget(), FXSEL(FX::SEL_COMMAND, command->getSelector()));
  }
  // Rebinding starts from an empty table, so no key of an earlier binding survives.
  delete window->getAccelTable();
  window->setAccelTable(table);
}

void popUpOnRelease(FX::FXMenuPane* pane, const FX::FXEvent* event) {
  if (!event || event->moved) return;
  pane->popup(nullptr, event->root_x, event->root_y);
}

bool download(const FX::FXString& url, FX::FXString& body, FX::FXString& error) {
  FX::FXCURL client(FX::FXCURL::CA_PATH);
  client.setURL(url);
  client.setHTTPMethodGet();
  client.setTimeout(timeoutSeconds);
  if (!client.perform()) {
    error = client.getError();
  } else if (client.getResponseStatus() < 200 || client.getResponseStatus() > 299) {
    // A completed request can still be refused: status 404 gives "HTTP 404" and leaves `body`
    // untouched.
    error = FX::FXStringFormat("HTTP %d", client.getResponseStatus());
  } else {
    body = client.getBuffer();
    return true;
  }
  return false;
}

}
}
}
