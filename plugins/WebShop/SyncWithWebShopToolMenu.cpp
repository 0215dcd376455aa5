/*
 * Runs the whole exchange with the shop on the GUI thread, started from the menu or from the
 * new-order notification after a question. The login and a ping come first; then four objects do
 * their work one after another on the same session and progress dialog.
 */
#include "SyncWithWebShopToolMenu.h"

#include "FXPrompt.h"
#include "AllowanceSync.h"
#include "InvoiceSync.h"
#include "ProductGroupSync.h"
#include "ProductSync.h"
#include "SteppingTokenSession.h"
#include "Tobrel.h"
#include "TobrelWindow.h"
#include "WebShopContainer.h"
#include "WebShopTexts.h"

#include <memory>

namespace Korvane {
namespace Plugin {
namespace WebShop {

FXDEFMAP(SyncWithWebShopToolMenu) SyncWithWebShopToolMenuMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, SyncWithWebShopToolMenu::ID_MENU_COMMAND, SyncWithWebShopToolMenu::onMenuCommand),
  FXMAPFUNC(FX::SEL_COMMAND, SyncWithWebShopToolMenu::ID_CONFIRM_DOWNLOAD, SyncWithWebShopToolMenu::onConfirmDownload),
};

FXIMPLEMENT_ABSTRACT(SyncWithWebShopToolMenu, ToolPlugin, SyncWithWebShopToolMenuMap,
                     ARRAYNUMBER(SyncWithWebShopToolMenuMap))

SyncWithWebShopToolMenu::SyncWithWebShopToolMenu(Container* container) : ToolPlugin(container), shop(container) {}

FX::FXString SyncWithWebShopToolMenu::getMenuName() const { return translate("Szinkronizálás webáruházzal"); }

long SyncWithWebShopToolMenu::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  // The handlers return 1 on failure too, which tells FOX that the message was handled.
  if (!shop->loginToWebshop()) return 1;
  Tobrel* app = shop->app;
  if (!shop->ping()) {
    const FX::FXuint again = FXExt::FXPrompt::question(app, FX::MBOX_YES_NO, translate("Webáruház"), "%s",
                                                       translate("Megpróbálja még egyszer a belépést webáruházba?"));
    // The reset must come before the new login: with the flag still set, login() would just ping
    // again instead of opening the browser. A Yes renews the login alone; the synchronisation
    // waits for the next command.
    shop->resetSession();
    if (again == FX::MBOX_CLICKED_YES) shop->loginToWebshop();
    return 1;
  }
  app->beginWaitCursor();
  std::unique_ptr<FX::FXProgressDialog> progress(new FX::FXProgressDialog(
      app->mainWindow, translate("Webáruház kapcsolat"), translate("Kapcsolódás a webáruházhoz"),
      FX::PROGRESSDIALOG_NORMAL));
  progress->setTotal(100);
  progress->create();
  progress->show(FX::PLACEMENT_OWNER);
  // Painted and flushed by hand, because the exchanges below occupy this thread before it returns
  // to the event loop.
  progress->repaint();
  app->flush();
  // Each does nothing unless the shop supports its kind.
  SteppingTokenSession* session = shop->getSession();
  { API::ProductGroupSync tree(session, progress.get()); }
  { API::ProductSync products(session, progress.get()); }
  { API::InvoiceSync orders(session, progress.get()); }
  { API::AllowanceSync discounts(session, progress.get()); }
  // Each exchange object lived in its own block, so it was destroyed before the next one began.
  app->endWaitCursor();
  return 1;
}

long SyncWithWebShopToolMenu::onConfirmDownload(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  if (FXExt::FXPrompt::question(shop->app, FX::MBOX_YES_NO, translate("Megrendelések letöltése"), "%s",
                                translate("Most kívánja letölteni a friss megrendeléseket?")) == FX::MBOX_CLICKED_YES)
    return onMenuCommand(sender, selector, data);
  return 1;
}

}
}
}
