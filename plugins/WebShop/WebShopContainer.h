#ifndef KORVANE_PLUGIN_WEBSHOP_WEBSHOPCONTAINER_H
#define KORVANE_PLUGIN_WEBSHOP_WEBSHOPCONTAINER_H

#include "PluginContainer.h"

#include <FXArray.h>

namespace Korvane {
namespace Plugin {
namespace WebShop {

class CheckThread;
class SteppingTokenSession;
class SyncWithWebShopToolMenu;

// The icon of the newest container, shared by the plug-in's windows.
extern FX::FXIcon* webshopicon;

// The web-shop plug-in: its settings and dialog, its tables, the login at
// start, the whole synchronisation from the Tools menu and the order poll.
class Container : public PluginContainer {
  FXDECLARE_ABSTRACT(Container)
public:
  enum { ID_DELETE_HISTORY = 103, ID_CHECK_ORDER = 104, ID_NEW_ORDER = 105, ID_ACCEPT_SETTINGS = 106 };

  FX::FXString serviceLocation;
  FX::FXString applicationId;
  FX::FXString applicationSecret;
  FX::FXString auth1;
  FX::FXString auth2;
  FX::FXuchar loginOnStart;
  FX::FXString logFile;
  FX::FXint waitForConfirm;
  FX::FXint timedRequests;

  explicit Container(Tobrel* app);
  ~Container() override;

  FX::FXIcon* getIcon16() override;
  // Reads the settings, adds the modules and creates the tables.
  int init() override;
  // The login when asked for, and the first order poll, once every
  // plug-in has started.
  void askAtStart() override;
  // Waits for a running order poll.
  void stop() override;
  long onSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onHasSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  // The dialog's OK: refused for a root that is neither https nor local.
  long onAcceptSettings(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // Empties the request history after asking.
  long onDeleteHistory(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // Starts an order poll when there is a session and none runs.
  long onCheckOrder(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // The poll's result: the notification after new orders, then the next poll's timer.
  long onNewOrderArrived(FX::FXObject* sender, FX::FXSelector selector, void* data);

  FX::FXString getServiceLocation() const { return serviceLocation; }
  FX::FXString getApplicationId() const { return applicationId; }
  FX::FXString getApplicationSecret() const { return applicationSecret; }
  FX::FXString getAuth1() const { return auth1; }
  FX::FXString getAuth2() const { return auth2; }

  // Hands the session the settings, logs in and asks the shop's status.
  bool loginToWebshop();
  // The session, logging in first when there is none yet.
  SteppingTokenSession* getSession();
  bool ping();
  void resetSession();
  SyncWithWebShopToolMenu* getToolMenu() const { return toolMenu; }
  // What the hooks send once their change is kept: the stock of `ids`
  // (null: of every shop product), and a product's deletion.
  void sendStock(const FX::FXArray<FX::FXint>* ids);
  void deleteProduct(const FX::FXString& webshopId);

  // The poll interval in milliseconds, as much as the toolkit's timer holds; 0: never.
  static FX::FXuint pollMilliseconds(FX::FXint minutes);

private:
  void readSettings();
  void writeSettings();
  // Set up: the settings dialog saved once, or the login asked for at start.
  bool isSetUp();
  // The session the hooks send with; before the shop is set up, none
  // (a save never opens the login of a shop that does not exist).
  SteppingTokenSession* hookSession();

  FX::FXIcon* icon;
  SteppingTokenSession* session;
  CheckThread* thread;
  FX::FXGUISignal* orderSignal;
  bool polling;
  SyncWithWebShopToolMenu* toolMenu;
  FX::FXDialogBox* settingsDialog;
};

}
}
}

#endif
