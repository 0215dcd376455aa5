/*
 * Owns the plug-in's icons and finds the one for a sending status. makeIcons has to run before
 * statusIcon can give an icon, and after freeIcons the pointers are null again, so statusIcon then
 * returns null.
 */
#include "NAVInvoiceIcons.h"
#include "NAVIconImages.h"

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {

std::unique_ptr<FX::FXGIFIcon> navinvoiceicon;
std::unique_ptr<FX::FXGIFIcon> sendingIcn;
std::unique_ptr<FX::FXGIFIcon> sentIcn;
std::unique_ptr<FX::FXGIFIcon> errorIcn;
std::unique_ptr<FX::FXGIFIcon> doneIcn;
std::unique_ptr<FX::FXGIFIcon> abortedIcn;
std::unique_ptr<FX::FXGIFIcon> uploadedIcn;
std::unique_ptr<FX::FXGIFIcon> processingIcn;
std::unique_ptr<FX::FXGIFIcon> reloadIcn;
std::unique_ptr<FX::FXGIFIcon> resendIcn;

namespace {

// In the order of the status ids: status 4 is index 3, doneIcn. The table points at the owners,
// not the icons, so it stays valid when makeIcons replaces them.
std::unique_ptr<FX::FXGIFIcon>* const STATUS_ICONS[] = {&sendingIcn, &sentIcn,     &errorIcn,     &doneIcn,
                                                        &abortedIcn, &uploadedIcn, &processingIcn};

}

void makeIcons(FX::FXApp* app) {
  navinvoiceicon.reset(new FX::FXGIFIcon(app, NAVIconImages::icon_navinvoice));
  sendingIcn.reset(new FX::FXGIFIcon(app, NAVIconImages::icon_sending));
  sentIcn.reset(new FX::FXGIFIcon(app, NAVIconImages::icon_sent));
  errorIcn.reset(new FX::FXGIFIcon(app, NAVIconImages::icon_error));
  doneIcn.reset(new FX::FXGIFIcon(app, NAVIconImages::icon_done));
  abortedIcn.reset(new FX::FXGIFIcon(app, NAVIconImages::icon_aborted));
  uploadedIcn.reset(new FX::FXGIFIcon(app, NAVIconImages::icon_uploaded));
  processingIcn.reset(new FX::FXGIFIcon(app, NAVIconImages::icon_processing));
  reloadIcn.reset(new FX::FXGIFIcon(app, NAVIconImages::icon_reload));
  resendIcn.reset(new FX::FXGIFIcon(app, NAVIconImages::icon_resend));
  // Creating an icon needs an open display connection, which the application has only once it is
  // initialized.
  if (app->isInitialized())
    for (std::unique_ptr<FX::FXGIFIcon>* icon : STATUS_ICONS) (*icon)->create();
}

void freeIcons() {
  for (std::unique_ptr<FX::FXGIFIcon>* icon : STATUS_ICONS) icon->reset();
  navinvoiceicon.reset();
  reloadIcn.reset();
  resendIcn.reset();
}

FX::FXIcon* statusIcon(int status) {
  // Guards the table index; ids come from outside and start at 1, not 0.
  if (status < 1 || status > 7) return nullptr;
  return STATUS_ICONS[status - 1]->get();
}

}
}
}
