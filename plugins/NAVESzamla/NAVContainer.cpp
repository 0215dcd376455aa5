#include "NAVContainer.h"

#include "InvoiceEntityPlugin.h"
#include "NAVInvoiceIcons.h"
#include "NAVInvoiceActionPlugin.h"
#include "NAVInvoiceModel.h"
#include "NAVTexts.h"
#include "NAVToolPlugin.h"

#include "AfterCommit.h"
#include "DavurXmlClient.h"
#include "FXGUIHandOver.h"
#include "FXPrompt.h"
#include "Invoice.h"
#include "Logger.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <ctime>
#include <cstdio>

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {

FXDEFMAP(Container) ContainerMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, Container::ID_ACCEPT_SETTINGS, Container::onAcceptSettings),
  FXMAPFUNC(FX::SEL_COMMAND, Container::ID_CHECK_SETTINGS, Container::onCheckSettings),
  FXMAPFUNC(FX::SEL_COMMAND, Container::ID_TOGGLE_EXPERT, Container::onToggleExpert),
  FXMAPFUNC(FX::SEL_COMMAND, Container::ID_OPEN_BROWSER, Container::onOpenBrowser),
  FXMAPFUNC(FX::SEL_TIMEOUT, Container::ID_SYNC, Container::onSync),
  FXMAPFUNC(FX::SEL_COMMAND, Container::ID_PASS_ENDED, Container::onPassEnded),
  FXMAPFUNC(FX::SEL_COMMAND, Container::ID_NOTIFY, Container::onNotify),
  FXMAPFUNC(FX::SEL_COMMAND, Container::ID_SUBMIT, Container::onSubmit),
};

FXIMPLEMENT_ABSTRACT(Container, PluginContainer, ContainerMap, ARRAYNUMBER(ContainerMap))

namespace {

long systemTime() { return static_cast<long>(std::time(nullptr)); }

// The production endpoint of the interface, version 2.0.
const char* const PRODUCTION_LOCATION = "https://api.onlineszamla.nav.gov.hu/invoiceService/v2/";

}

FXuint Container::cycleMilliseconds = 30000;
long Container::resendAfterSeconds = 180;
long (*Container::now)() = systemTime;

Container::Container(Tobrel* app)
    : PluginContainer(app, DOMAIN, N_("NAV E-Számla"), "2020.05.27", N_("Adóhatósági online számla bejelentés")),
      hideWizard(0),
      notificationOnBackgroundSending(1),
      client(nullptr),
      logger(nullptr),
      thread(this),
      settingsDialog(nullptr),
      settingsExpert(nullptr),
      handOver(new FXExt::FXGUIHandOver(app)),
      guiThread(FX::FXThread::current()),
      running(false),
      joinedEarly(false),
      pollNext(false),
      stopped(false) {
  title = translate(title.text());
  description = translate(description.text());
  makeIcons(app);
}

Container::~Container() {
  stop();
  // Only notifications carry data of their own.
  for (void* data : handOver->takeUndelivered()) delete static_cast<FX::FXString*>(data);
  delete handOver;
  delete client;
  delete logger;
  freeIcons();
}

FX::FXIcon* Container::getIcon16() { return navinvoiceicon.get(); }

long Container::onHasSettings(FX::FXObject*, FX::FXSelector, void*) { return 1; }

int Container::init() {
  getPluginSetting(serviceLocation, "ServiceLocation", PRODUCTION_LOCATION);
  getPluginSetting(userName, "UserName", "");
  getPluginSetting(password, "Password", "");
  getPluginSetting(signKey, "SignKey", "");
  getPluginSetting(cryptKey, "CryptKey", "");
  getPluginSetting(hideWizard, "HideWizard", 0);
  getPluginSetting(logFile, "LogFile", FX::FXPath::absolute(app->settings->DBPath->getValue(), "navhttp.log"));
  getPluginSetting(notificationOnBackgroundSending, "NotificationOnBackgroundSending", 1);
  fixServiceLocation(serviceLocation);
  delete logger;
  logger = new NAV::Logger(logFile);
  setClient();
  modules.append(new NAVToolPlugin(this));
  modules.append(new InvoiceEntityPlugin(this));
  modules.append(new NAVInvoiceActionPlugin(this));
  return 1;
}

void Container::setClient() {
  waitForPass();
  delete client;
  NAV::DavurAuthData credentials;
  credentials.userName = userName;
  credentials.password = password;
  credentials.signKey = signKey;
  credentials.cryptKey = cryptKey;
  client = new NAV::DavurXmlClient(serviceLocation, credentials, logger, ownerTaxpayerId, app->settings);
}

bool Container::hasCredentials() const {
  return !userName.empty() && !password.empty() && !signKey.empty() && !cryptKey.empty();
}

int Container::start() {
  Model::initDb(app->getDB());
  addTimer(nullptr);
  return 0;
}

void Container::askAtStart() {
  if (!hasCredentials() && !hideWizard) runFirstStart();
}

void Container::runFirstStart() {
  if (!onSettings(this, 0, reinterpret_cast<void*>(1)) || !hasCredentials()) return;
  FXExt::FXPrompt::information(app, FX::MBOX_OK, translate("Fizetési módok ellenőrzése"), "%s",
                               translate("Kérem ellenőrizze, hogy a fizetési módok NAV oszlopa (utolsó oszlop) helyes-e!"));
  if (mainWindow) mainWindow->handle(this, FXSEL(FX::SEL_COMMAND, TobrelWindow::ID_PAYMENT_DATA), nullptr);
}

void Container::stop() {
  stopped = true;
  if (app) app->removeTimeout(this, ID_SYNC);
  pending.clear();
  waitForPass();
}

FX::FXString Container::ownerTaxpayerId(void* settings) {
  return static_cast<TobrelSettings*>(settings)->getOwnerTaxNr().left(8);
}

FX::FXString Container::operationOf(int status) {
  if (status == Invoice::CORRECTION) return "MODIFY";
  if (status == Invoice::STORNO) return "STORNO";
  return "CREATE";
}

Model::Sendings Container::sendings() const { return Model::Sendings(app->getDB()); }

// The background cycle and the worker.

void Container::addTimer(void* mode) {
  if (stopped) return;
  pollNext = mode != nullptr;
  app->addTimeout(this, ID_SYNC, cycleMilliseconds, mode);
}

long Container::onSync(FX::FXObject*, FX::FXSelector, void*) {
  requestPass(pollNext ? TimerThread::POLL : TimerThread::RESEND);
  return 0;
}

void Container::requestPass(TimerThread::Pass pass) {
  if (stopped) return;
  // A pass ends when its end has been handed over, also after a wait joined it.
  if (!running && !joinedEarly) {
    startPass(pass);
    return;
  }
  // One submit pass waiting takes every unsubmitted row.
  for (TimerThread::Pass waiting : pending)
    if (waiting == pass && pass == TimerThread::SUBMIT) return;
  pending.push_back(pass);
}

void Container::startPass(TimerThread::Pass pass) {
  running = true;
  thread.pass = pass;
  if (!thread.start()) {
    running = false;
    std::fprintf(stderr, "warning: the online invoice worker could not start\n");
    if (pass != TimerThread::SUBMIT) addTimer(pass == TimerThread::RESEND ? this : nullptr);
  }
}

FX::FXint TimerThread::run() {
  switch (pass) {
    case POLL: container->updateStatuses(); break;
    case RESEND: container->resendInvoices(); break;
    case SUBMIT: container->submitUnsubmitted(); break;
  }
  container->passEnded();
  return 1;
}

void Container::passEnded() { handOver->post(this, FXSEL(FX::SEL_COMMAND, ID_PASS_ENDED), nullptr); }

void Container::waitForPass() {
  if (!running) return;
  thread.join();
  running = false;
  joinedEarly = true;
}

long Container::onPassEnded(FX::FXObject*, FX::FXSelector, void*) {
  // A pass that a wait joined already is not joined again.
  if (!joinedEarly) thread.join();
  running = false;
  joinedEarly = false;
  const TimerThread::Pass pass = thread.pass;
  if (pass == TimerThread::RESEND) addTimer(this);
  if (pass == TimerThread::POLL) addTimer(nullptr);
  if (!running && !pending.empty() && !stopped) {
    const TimerThread::Pass next = pending.front();
    pending.pop_front();
    startPass(next);
  }
  return 1;
}

// Sendings.

void Container::notifySent(const FX::FXString& reference) const {
  if (FX::FXThread::current() != guiThread) {
    handOver->post(const_cast<Container*>(this), FXSEL(FX::SEL_COMMAND, ID_NOTIFY), new FX::FXString(reference));
    return;
  }
  app->displayNotification("NAV_" + reference,
                           FX::FXStringFormat(translate("Sikeresen elküldtem a számlát a NAV-hoz: %s"), reference.text()),
                           nullptr, 0);
}

long Container::onNotify(FX::FXObject*, FX::FXSelector, void* data) {
  FX::FXString* reference = static_cast<FX::FXString*>(data);
  if (reference && !stopped) notifySent(*reference);
  delete reference;
  return 1;
}

void Container::submit(const Model::Sending& sending, bool notify) const {
  FX::FXString transactionId;
  const NAV::Reply reply = client->sendInvoice(sending.invoiceXml, sending.operation, transactionId);
  const Model::Sendings store = sendings();
  store.storeSubmission(sending.id, reply.first, transactionId, reply.second);
  if (notify && Model::submissionStatus(reply.first, transactionId) == Model::STATUS_SENT) notifySent(sending.reference);
}

void Container::sendToNav(const FX::FXString& xml, const FX::FXString& operation, const FX::FXString& reference,
                          int invoiceId, int previousId, FX::FXuchar notify) const {
  Model::Sending sending;
  sending.id = sendings().record(xml, operation, reference, invoiceId, previousId, now());
  if (sending.id < 0) {
    std::fprintf(stderr, "warning: the sending of %s could not be stored; it is not submitted\n", reference.text());
    return;
  }
  sending.invoiceId = invoiceId;
  sending.reference = reference;
  sending.invoiceXml = xml;
  sending.operation = operation;
  submit(sending, notify != 0);
}

void Container::sendToNav(Korvane::Invoice* invoice) const {
  TobrelDatabase* db = app->getDB();
  const int previous = sendings().latestOf(invoice->reference);
  if (previous < 0) return;
  sendToNav(Model::getXMLStringForInvoice(db, *invoice), operationOf(invoice->status), invoice->reference,
            invoice->getId(), previous, 0);
}

bool Container::recordForSending(Korvane::Invoice* invoice) {
  TobrelDatabase* db = app->getDB();
  const Model::Sendings store = sendings();
  const int previous = store.latestOf(invoice->reference);
  if (previous < 0) return false;
  if (store.record(Model::getXMLStringForInvoice(db, *invoice), operationOf(invoice->status), invoice->reference,
                   invoice->getId(), previous, now()) < 0)
    return false;
  // The pass starts from the event loop, once the saving window is done.
  AfterCommit::add(db, [this]() { handOver->post(this, FXSEL(FX::SEL_COMMAND, ID_SUBMIT), nullptr); });
  return true;
}

long Container::onSubmit(FX::FXObject*, FX::FXSelector, void*) {
  requestPass(TimerThread::SUBMIT);
  return 1;
}

void Container::submitUnsubmitted() {
  std::vector<Model::Sending> rows;
  if (!sendings().unsubmitted(rows)) return;
  for (const Model::Sending& sending : rows) submit(sending, false);
}

void Container::resendInvoices() {
  std::vector<Model::Sending> rows;
  if (!sendings().dueForResend(now() - resendAfterSeconds, rows)) return;
  for (const Model::Sending& sending : rows)
    sendToNav(sending.invoiceXml, sending.operation, sending.reference, sending.invoiceId, sending.id,
              notificationOnBackgroundSending);
}

void Container::updateStatuses() {
  std::vector<FX::FXString> transactions;
  const Model::Sendings store = sendings();
  if (!store.openTransactions(transactions)) return;
  for (const FX::FXString& transactionId : transactions) {
    FX::FXString status;
    const NAV::Reply reply = client->checkStatus(transactionId, status);
    // A service that does not answer at all is not asked again in this pass.
    if (reply.first == 0) return;
    store.storeProcessing(transactionId, status, reply.second);
  }
}

}
}
}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::NAVInvoice::Container(app);
}
