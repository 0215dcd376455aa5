#ifndef KORVANE_PLUGIN_CODEBROWSERSUPPORT_H
#define KORVANE_PLUGIN_CODEBROWSERSUPPORT_H

// What the two code-list browsers share: the window's frame, the context
// menu's keys, the pop-up and the download.

#include <fx.h>

namespace Korvane {
namespace Plugin {
namespace CodeBrowser {

// Seconds a request may take before it is given up.
extern int timeoutSeconds;

// Inside `window`: a header with `title` and the sunken frame the tree goes
// into, which is answered.
FX::FXComposite* buildFrame(FX::FXComposite* window, const FX::FXString& title, FX::FXIcon* icon);

// Replaces the window's key table by one that sends each command of `pane`
// on the key of its accelerator text.
void bindAccelerators(FX::FXWindow* window, FX::FXMenuPane* pane);

// Pops `pane` up at the pointer after a right-button release that was no drag.
void popUpOnRelease(FX::FXMenuPane* pane, const FX::FXEvent* event);

// GETs `url` into `body` (the CA bundle checked, redirects followed, at
// most timeoutSeconds); a failure or an answer other than 2xx answers
// false with the reason in `error`.
bool download(const FX::FXString& url, FX::FXString& body, FX::FXString& error);

}
}
}

#endif
