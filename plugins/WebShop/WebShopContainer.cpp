/*
 * Ties the shop session to the host program: settings, menu, timed order check, and hooks for
 * stock and deleted products. loginToWebshop() creates the session at first need and hands it the
 * current settings at each call. The order check goes in rounds: onCheckOrder() starts the thread,
 * whose signal brings onNewOrderArrived(), and that sets the timer for the next round. The
 * database and message boxes are used here on the GUI thread, not in the poll.
 */
#include "WebShopContainer.h"

#include "CheckThread.h"
#include "DeleteProduct.h"
#include "FXPrompt.h"
#include "InventoryCheckWindowPlugin.h"
#include "InventorySync.h"
#include "SteppingTokenSession.h"
#include "SyncWithWebShopToolMenu.h"
#include "SteppingTokenRequest.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelWindow.h"
#include "WebShopEntityPlugin.h"
#include "WebShopIcons.h"
#include "WebShopStatus.h"
#include "WebShopTables.h"
#include "WebShopTexts.h"

#include <climits>

namespace Korvane {
namespace Plugin {
namespace WebShop {

FX::FXIcon* webshopicon = nullptr;

// FXGUISignal delivers its signal as SEL_IO_READ on the GUI thread, so the poll's result is
// handled there and may use the user interface.
FXDEFMAP(Container) ContainerMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, Container::ID_DELETE_HISTORY, Container::onDeleteHistory),
  FXMAPFUNC(FX::SEL_COMMAND, Container::ID_ACCEPT_SETTINGS, Container::onAcceptSettings),
  FXMAPFUNC(FX::SEL_TIMEOUT, Container::ID_CHECK_ORDER, Container::onCheckOrder),
  FXMAPFUNC(FX::SEL_IO_READ, Container::ID_NEW_ORDER, Container::onNewOrderArrived),
};

FXIMPLEMENT_ABSTRACT(Container, PluginContainer, ContainerMap, ARRAYNUMBER(ContainerMap))

Container::Container(Tobrel* app)
    : PluginContainer(app, DOMAIN, N_("Webáruház kapcsolat"), "2013.01.01",
                      N_("Lehetőséget biztosít a számlázó és a webáruház közötti adatcserére")),
      loginOnStart(0), waitForConfirm(0), timedRequests(0), icon(new FX::FXGIFIcon(app, WebShopIcons::icon_webshop)),
      session(nullptr), thread(nullptr), orderSignal(nullptr), polling(false), toolMenu(nullptr),
      settingsDialog(nullptr) {
  // N_ just marks the texts for translation, so the base class received them untranslated.
  title = translate(title.text());
  description = translate(description.text());
  // The newest container's icon is the shared one; each deletes its own while its display is open.
  webshopicon = icon;
}

Container::~Container() {
  // A timeout still pending would otherwise be sent to a deleted object.
  if (app) app->removeTimeout(this, ID_CHECK_ORDER);
  // A running poll ends before what it uses goes.
  if (thread) thread->finish();
  delete orderSignal;
  delete thread;
  delete session;
  // With containers A and B made in that order the shared icon is B's; deleting A must leave it in
  // place.
  if (webshopicon == icon) webshopicon = nullptr;
  delete icon;
}

FX::FXIcon* Container::getIcon16() { return webshopicon; }

// The last argument is the value used when nothing is stored. WaitForConfirm is in seconds and
// TimedRequests in minutes, where 0 means no timed check.
void Container::readSettings() {
  getPluginSetting(serviceLocation, "ServiceLocation", "http://localhost:8080/api/");
  getPluginSetting(applicationId, "ApplicationID", "korvane");
  getPluginSetting(applicationSecret, "ApplicationSecret", "");
  getPluginSetting(auth1, "ApplicationAuth1", "auth/${app_id}/${session_id}/${token}");
  getPluginSetting(auth2, "ApplicationAuth2", "auth/");
  getPluginSetting(loginOnStart, "LoginOnStart", 0);
  getPluginSetting(logFile, "LogFile", "");
  getPluginSetting(waitForConfirm, "WaitForConfirm", 5);
  getPluginSetting(timedRequests, "TimedRequests", 0);
}

// The keys must stay the same as in readSettings(), or a stored value is not found again.
void Container::writeSettings() {
  setPluginSetting(serviceLocation, "ServiceLocation");
  setPluginSetting(applicationId, "ApplicationID");
  setPluginSetting(applicationSecret, "ApplicationSecret");
  setPluginSetting(auth1, "ApplicationAuth1");
  setPluginSetting(auth2, "ApplicationAuth2");
  setPluginSetting(loginOnStart, "LoginOnStart");
  setPluginSetting(logFile, "LogFile");
  setPluginSetting(waitForConfirm, "WaitForConfirm");
  setPluginSetting(timedRequests, "TimedRequests");
}

int Container::init() {
  readSettings();
  toolMenu = new SyncWithWebShopToolMenu(this);
  // Kept in toolMenu beside the list, because onNewOrderArrived() names it as the target of the
  // notification.
  modules.append(toolMenu);
  modules.append(new Entity::Plugin(this));
  modules.append(new TDI::InventoryCheckWindowPlugin(this));
  Model::init(app->getDB());
  return 1;
}

void Container::askAtStart() {
  if (loginOnStart) loginToWebshop();
  // The poll needs the session of the login.
  if (timedRequests > 0) onCheckOrder(this, FXSEL(FX::SEL_TIMEOUT, ID_CHECK_ORDER), nullptr);
}

// Ends a round as onNewOrderArrived() does, but without setting the timer again.
void Container::stop() {
  if (app) app->removeTimeout(this, ID_CHECK_ORDER);
  if (thread) thread->finish();
  polling = false;
}

long Container::onCheckOrder(FX::FXObject*, FX::FXSelector, void*) {
  // polling stays true from a successful start until the result is handled, so a second check
  // cannot start the same thread twice.
  if (!session || polling) return 1;
  if (!orderSignal) orderSignal = new FX::FXGUISignal(app, this, ID_NEW_ORDER);
  // The thread keeps the session pointer. That holds because loginToWebshop() creates a session
  // once and later changes that same object.
  if (!thread) thread = new CheckThread(orderSignal, session);
  // The history is read here: the poll thread touches no database.
  polling = thread->start(SteppingTokenRequest::lastRemoteTime(app->getDB(), "Order"));
  return 1;
}

long Container::onNewOrderArrived(FX::FXObject*, FX::FXSelector, void*) {
  // The thread is finished before polling is cleared, so the next start finds it idle.
  if (thread) thread->finish();
  polling = false;
  if (orderSignal && orderSignal->getData())
    app->displayNotification("WEBSHOP_NEW_ORDER", translate("Új megrendelés érkezett a webáruházba, amint lehet, töltse le!"),
                             toolMenu, FXSEL(FX::SEL_COMMAND, SyncWithWebShopToolMenu::ID_CONFIRM_DOWNLOAD));
  // Read anew after each round, whether or not an order came, so a changed interval takes effect
  // here; 0 sets no timer and the rounds stop.
  const FX::FXuint delay = pollMilliseconds(timedRequests);
  if (delay > 0) app->addTimeout(this, ID_CHECK_ORDER, delay);
  return 1;
}

long Container::onHasSettings(FX::FXObject*, FX::FXSelector, void*) { return 1; }

bool Container::loginToWebshop() {
  // Later calls keep the object and pass the settings through the setters. Unchanged values leave
  // the login alone, while a changed root, id or secret logs out, so login() then goes through the
  // browser.
  if (!session) session = new SteppingTokenSession(app, serviceLocation, applicationId, applicationSecret, logFile);
  session->setLogFile(logFile);
  session->setServiceRoot(serviceLocation);
  session->setApplicationId(applicationId);
  session->setApplicationSecret(applicationSecret);
  session->setAuth1(auth1);
  session->setAuth2(auth2);
  session->setWaitInLogin(waitForConfirm);
  if (!session->login()) return false;
  // A login rests on status 200 alone, which some other server could give as well; the shop's
  // status must also be readable.
  API::WebShopStatus status(session);
  if (status.readable()) return true;
  // Whatever answers so is no working shop: nothing is sent to it.
  session->setNotLoggedIn();
  FXExt::FXPrompt::error(app, FX::MBOX_OK, translate("Webáruház kapcsolat"), "%s",
                         translate("A webáruház válasza nem olvasható, a szinkronizálás nem történt meg."));
  return false;
}

// The result is not null even after a failed login, so having a session does not mean being logged
// in.
SteppingTokenSession* Container::getSession() {
  if (!session) loginToWebshop();
  return session;
}

// The login comes first because it creates the session that the second half uses.
bool Container::ping() { return loginToWebshop() && session->ping(); }

// Looks for the stored entry itself, since serviceLocation is filled with a default even when
// nobody has set up a shop.
bool Container::isSetUp() { return loginOnStart || app->reg().existingEntry(name.text(), "ServiceLocation"); }

// Null when there is neither a session nor a setup, so that a stock change or a deletion does not
// open a login for users without a shop.
SteppingTokenSession* Container::hookSession() { return session || isSetUp() ? getSession() : nullptr; }

void Container::sendStock(const FX::FXArray<FX::FXint>* ids) {
  SteppingTokenSession* current = hookSession();
  if (current) API::InventorySync upload(current, ids, nullptr);
}

void Container::deleteProduct(const FX::FXString& webshopId) {
  SteppingTokenSession* current = hookSession();
  if (current) API::DeleteProduct deletion(current, webshopId, nullptr);
}

void Container::resetSession() {
  if (session) session->setNotLoggedIn();
}

FX::FXuint Container::pollMilliseconds(FX::FXint minutes) {
  if (minutes <= 0) return 0;
  // Computed in 64 bits, because the product can pass 32: 5 minutes give 300000, while 71583 give
  // 4294980000, above a 32-bit UINT_MAX of 4294967295, and are capped to it.
  const unsigned long long wanted = static_cast<unsigned long long>(minutes) * 60000ULL;
  return wanted > UINT_MAX ? UINT_MAX : static_cast<FX::FXuint>(wanted);
}

long Container::onDeleteHistory(FX::FXObject*, FX::FXSelector, void*) {
  // The box belongs to the settings dialog while there is one, otherwise to the main window.
  FX::FXWindow* owner = settingsDialog ? settingsDialog : static_cast<FX::FXWindow*>(mainWindow);
  if (FXExt::FXPrompt::question(owner, FX::MBOX_YES_NO, translate("Előzmények törlése"), "%s",
                                translate("Biztosan törli az előzményeket?")) != FX::MBOX_CLICKED_YES)
    return 1;
  if (app->getDB()->execute(nullptr, "delete from t_webshopstate", true) != 0)
    FXExt::FXPrompt::error(owner, FX::MBOX_OK, translate("Előzmények törlése"), "%s",
                           translate("Az előzményeket nem sikerült törölni."));
  return 1;
}

}
}
}

// C linkage keeps the name unmangled, so it can be looked up in the loaded library. The new
// container is not kept here and passes to the caller.
extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::WebShop::Container(app);
}
