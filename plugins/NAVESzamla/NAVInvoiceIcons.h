#ifndef KORVANE_PLUGIN_NAVINVOICE_NAVINVOICEICONS_H
#define KORVANE_PLUGIN_NAVINVOICE_NAVINVOICEICONS_H

#include <fx.h>

#include <memory>

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {

// The plug-in's 16-pixel icons, made by its container and freed with it,
// while the display is still open.
extern std::unique_ptr<FX::FXGIFIcon> navinvoiceicon;
extern std::unique_ptr<FX::FXGIFIcon> sendingIcn;
extern std::unique_ptr<FX::FXGIFIcon> sentIcn;
extern std::unique_ptr<FX::FXGIFIcon> errorIcn;
extern std::unique_ptr<FX::FXGIFIcon> doneIcn;
extern std::unique_ptr<FX::FXGIFIcon> abortedIcn;
extern std::unique_ptr<FX::FXGIFIcon> uploadedIcn;
extern std::unique_ptr<FX::FXGIFIcon> processingIcn;
extern std::unique_ptr<FX::FXGIFIcon> reloadIcn;
extern std::unique_ptr<FX::FXGIFIcon> resendIcn;

// Builds the ten icons, replacing earlier ones; the seven status icons are created at once.
void makeIcons(FX::FXApp* app);
void freeIcons();
// The icon of a sending status (1 to 7); null for any other.
FX::FXIcon* statusIcon(int status);

}
}
}

#endif
