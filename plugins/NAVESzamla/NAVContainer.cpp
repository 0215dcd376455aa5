/*
 * Holds the plug-in's settings and client and brings recorded sendings to the service, after a
 * saved invoice, on a direct call or by timer. Background work runs as one pass at a time on a
 * worker thread; its end message makes the GUI thread join it, re-arm the timer and start the next
 * waiting pass. Submissions go through deliver, which looks up an unanswered earlier attempt
 * before it posts. The worker reaches the GUI through handOver, and answers that could not be
 * stored wait in kept under keptLock.
 */
#include "NAVContainer.h"

#include "InvoiceEntityPlugin.h"
#include "NAVInvoiceIcons.h"
#include "NAVInvoiceActionPlugin.h"
#include "NAVInvoiceModel.h"
#include "NAVSendings.h"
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

// A notification handed from the worker to the GUI thread.
struct Container::Notice {
  FX::FXString reference;
  FX::FXString text;
};

namespace {

long systemTime() { return static_cast<long>(std::time(nullptr)); }

std::string key(const FX::FXString& text) { return std::string(text.text(), static_cast<size_t>(text.length())); }

// The production endpoint of the interface, version 2.0.
const char* const PRODUCTION_LOCATION = "https://api.onlineszamla.nav.gov.hu/invoiceService/v2/";

}

// Milliseconds here but seconds below: a pause of 30 seconds before a timed pass, and an age of 3
// minutes before a resend.
FXuint Container::cycleMilliseconds = 30000;
long Container::resendAfterSeconds = 180;
long (*Container::now)() = systemTime;

// Must run on the GUI thread: the current thread is remembered as guiThread, and notify compares
// against it to decide whether to display or hand over.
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
      stopped(false),
      credentialsMissing(true),
      credentialsTold(false) {
  title = translate(title.text());
  description = translate(description.text());
  makeIcons(app);
}

Container::~Container() {
  // The worker uses the client, the logger and handOver, so it has to be joined before they are
  // deleted.
  stop();
  // Only notifications carry data of their own.
  for (void* data : handOver->takeUndelivered()) delete static_cast<Notice*>(data);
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
  // The location and the logger have to be ready before setClient, which gives both to the new
  // client.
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
  // A running pass may be inside the client, so it is joined before the client is replaced. This
  // blocks the caller until the pass is done.
  waitForPass();
  delete client;
  NAV::DavurAuthData credentials;
  credentials.userName = userName;
  credentials.password = password;
  credentials.signKey = signKey;
  credentials.cryptKey = cryptKey;
  client = new NAV::DavurXmlClient(serviceLocation, credentials, logger, ownerTaxpayerId, app->settings);
  credentialsMissing = !hasCredentials();
}

bool Container::hasCredentials() const {
  return !userName.empty() && !password.empty() && !signKey.empty() && !cryptKey.empty();
}

int Container::start() {
  // The database is prepared before the first timed pass can read from it.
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
  // Set first, so that requestPass and addTimer refuse new work from here on; then the timer and
  // the queue are emptied, and the pass still running is waited for.
  stopped = true;
  if (app) app->removeTimeout(this, ID_SYNC);
  pending.clear();
  waitForPass();
}

// The context must be the TobrelSettings that setClient passes. The first 8 characters are the
// taxpayer id: "12345678-2-42" gives "12345678".
FX::FXString Container::ownerTaxpayerId(void* settings) {
  return static_cast<TobrelSettings*>(settings)->getOwnerTaxNr().left(8);
}

// Every status other than a correction or a storno is reported as CREATE, so advance invoices are
// as well.
FX::FXString Container::operationOf(int status) {
  if (status == Invoice::CORRECTION) return "MODIFY";
  if (status == Invoice::STORNO) return "STORNO";
  return "CREATE";
}

Model::Sendings Container::sendings() const { return Model::Sendings(app->getDB()); }

// The background cycle and the worker.

void Container::addTimer(void* mode) {
  if (stopped) return;
  // A non-null mode makes the next pass a poll, null a resend. onPassEnded asks for the opposite
  // of the pass that ended, so the two alternate, and each kind comes about every 60 seconds plus
  // the time the passes take.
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
  // Polls and resends need no such check, as the timer is armed again after their pass has ended.
  pending.push_back(pass);
}

void Container::startPass(TimerThread::Pass pass) {
  running = true;
  // Set before the start, because run reads it on the new thread, and left alone until onPassEnded
  // has read it.
  thread.pass = pass;
  if (!thread.start()) {
    running = false;
    std::fprintf(stderr, "warning: the online invoice worker could not start\n");
    // Without a thread no end message comes, so the timer is armed here, or the cycle would stop.
    // A submit pass did not come from the timer and leaves it alone.
    if (pass != TimerThread::SUBMIT) addTimer(pass == TimerThread::RESEND ? this : nullptr);
  }
}

FX::FXint TimerThread::run() {
  switch (pass) {
    case POLL: container->updateStatuses(); break;
    case RESEND: container->resendInvoices(); break;
    case SUBMIT: container->submitUnsubmitted(); break;
  }
  // Last step of the work, since its message makes the GUI thread join this one.
  container->passEnded();
  return 1;
}

void Container::passEnded() { handOver->post(this, FXSEL(FX::SEL_COMMAND, ID_PASS_ENDED), nullptr); }

// The end message of the joined pass is still on its way. joinedEarly keeps onPassEnded from
// joining a second time, and makes requestPass queue new passes until that message has arrived.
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
  // Read before startPass below can overwrite it. A submit pass arms no timer: the cycle's own
  // timer kept running beside it, and a firing meanwhile was queued in pending.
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

void Container::notify(const FX::FXString& reference, const FX::FXString& text) const {
  // Off the GUI thread the texts travel in a Notice, and onNotify calls this method again on the
  // right thread. The message owns the Notice: onNotify deletes it, or the destructor if it was
  // never delivered.
  if (FX::FXThread::current() != guiThread) {
    handOver->post(const_cast<Container*>(this), FXSEL(FX::SEL_COMMAND, ID_NOTIFY), new Notice{reference, text});
    return;
  }
  app->displayNotification("NAV_" + reference, text, nullptr, 0);
}

void Container::notifySent(const FX::FXString& reference) const {
  {
    // Forgetting the last reason lets a later failure of the same invoice be told again. The inner
    // block releases the lock before notify is called.
    std::lock_guard<std::mutex> hold(keptLock);
    told.erase(key(reference));
  }
  notify(reference, FX::FXStringFormat(translate("Sikeresen elküldtem a számlát a NAV-hoz: %s"), reference.text()));
}

void Container::notifyFailure(const FX::FXString& reference, const FX::FXString& reason) const {
  FX::FXString why = reason;
  if (credentialsMissing) {
    // The exchange lets one caller through even when two threads fail together: the first gets
    // false and goes on, the next gets true and returns.
    if (credentialsTold.exchange(true)) return;
    why = translate("Nincsenek megadva a NAV belépési adatai (felhasználónév, jelszó, XML aláírókulcs, XML cserekulcs).");
  } else {
    std::lock_guard<std::mutex> hold(keptLock);
    std::string& last = told[key(reference)];
    // Repeated resends would repeat the same message, so a reason is told when it differs from the
    // last one for that reference: reasons A, A, B, A show A, B, A.
    if (last == key(why)) return;
    last = key(why);
  }
  notify(reference, FX::FXStringFormat(translate("Nem sikerült elküldeni a számlát a NAV-hoz: %s\n%s"), reference.text(),
                                       why.text()));
}

long Container::onNotify(FX::FXObject*, FX::FXSelector, void* data) {
  Notice* notice = static_cast<Notice*>(data);
  // After stop the notice is dropped unseen, but still deleted.
  if (notice && !stopped) notify(notice->reference, notice->text);
  delete notice;
  return 1;
}

bool Container::isKept(int sendingId) const {
  std::lock_guard<std::mutex> hold(keptLock);
  return kept.count(sendingId) != 0;
}

size_t Container::answersKept() const {
  std::lock_guard<std::mutex> hold(keptLock);
  return kept.size();
}

// Works on a copy, so keptLock is not held during the database writes. An answer that fails again
// stays in kept for the next call, and one added meanwhile is left for that call too. True also
// when nothing was waiting.
bool Container::storeKeptAnswers() const {
  std::map<int, KeptAnswer> waiting;
  {
    std::lock_guard<std::mutex> hold(keptLock);
    waiting = kept;
  }
  const Model::Sendings store = sendings();
  bool all = true;
  for (const auto& entry : waiting) {
    if (!store.storeSubmission(entry.first, entry.second.httpStatus, entry.second.transactionId, entry.second.answer)) {
      all = false;
      continue;
    }
    std::lock_guard<std::mutex> hold(keptLock);
    kept.erase(entry.first);
  }
  return all;
}

// Asks the service whether it holds the invoice and writes the outcome down. FOUND and ABSENT are
// returned once the database has taken them; a failed write turns either into UNKNOWN, so deliver
// does not act on a verdict that is not recorded.
Model::InvoiceLookup Container::lookUp(int sendingId, const FX::FXString& reference, bool notify,
                                      NAV::Reply& reply) const {
  reply = client->queryInvoiceData(reference);
  Model::InvoiceLookup lookup = Model::readLookup(reply.first, reply.second);
  const Model::Sendings store = sendings();
  // What cannot be stored is asked again: the rows stay unanswered.
  if (lookup.verdict == Model::InvoiceLookup::FOUND) {
    if (!store.storeFound(sendingId, lookup.transactionId, reply.second) || !store.settleAttempts(reference, sendingId))
      lookup.verdict = Model::InvoiceLookup::UNKNOWN;
    else if (notify)
      notifySent(reference);
  } else if (lookup.verdict == Model::InvoiceLookup::ABSENT && !store.settleAttempts(reference, sendingId)) {
    lookup.verdict = Model::InvoiceLookup::UNKNOWN;
  }
  return lookup;
}

void Container::deliver(const Model::Sending& sending, bool notify) const {
  // Held across the whole exchange, network calls included, so that the worker and a direct
  // sendToNav cannot both pass the check below and post the same sending.
  std::lock_guard<std::mutex> one(deliveries);
  const Model::Sendings store = sendings();
  // Another delivery, or a newer sending of the chain, came first.
  if (!store.stillUnposted(sending.id)) return;
  // Zero means that no attempt is open and the post can go out; above zero, the service is asked
  // first, and ABSENT leads on to the post. A negative result ends the delivery without a post.
  const int unanswered = store.unansweredAttempt(sending.reference);
  if (unanswered < 0) return;
  NAV::Reply reply;
  if (unanswered > 0) {
    const Model::InvoiceLookup asked = lookUp(sending.id, sending.reference, notify, reply);
    if (asked.verdict == Model::InvoiceLookup::FOUND) return;
    if (asked.verdict == Model::InvoiceLookup::UNKNOWN) {
      // The sending waits for its resend window with the look-up's answer.
      store.storeAnswer(sending.id, reply.second);
      notifyFailure(sending.reference, Model::failureReason(reply.first, reply.second));
      return;
    }
  }
  // No post leaves before it is recorded.
  if (!store.markAttempted(sending.id)) return;
  FX::FXString transactionId;
  reply = client->sendInvoice(sending.invoiceXml, sending.operation, transactionId);
  const bool stored = store.storeSubmission(sending.id, reply.first, transactionId, reply.second);
  if (!stored) {
    std::fprintf(stderr, "warning: the answer to sending %d is kept until it can be stored\n", sending.id);
    std::lock_guard<std::mutex> hold(keptLock);
    // The row is marked as attempted but has no answer in the database. The kept copy closes that
    // gap and makes sendToNav refuse to resend the sending meanwhile.
    kept[sending.id] = KeptAnswer{reply.first, transactionId, reply.second};
  }
  // Judged by the reply itself, so a successful submission is announced even if its answer is
  // merely kept.
  if (Model::submissionStatus(reply.first, transactionId) == Model::STATUS_SENT) {
    if (notify) notifySent(sending.reference);
    return;
  }
  // A second report of an invoice the service holds: the first one's transaction is the sending's.
  NAV::Reply asked;
  // An answer that is still kept would be written later, after the result of the look-up, so the
  // look-up is made for a stored refusal.
  if (stored && Model::refusesTakenNumber(reply.second) &&
      lookUp(sending.id, sending.reference, notify, asked).verdict == Model::InvoiceLookup::FOUND)
    return;
  notifyFailure(sending.reference, Model::failureReason(reply.first, reply.second));
}

void Container::sendToNav(const FX::FXString& xml, const FX::FXString& operation, const FX::FXString& reference,
                          int invoiceId, int previousId, FX::FXuchar notify) const {
  // Tried first, so that isKept below blocks just the sendings whose answer still cannot be
  // stored.
  storeKeptAnswers();
  // What the service answered it is not stored yet: it is not submitted again meanwhile.
  if (previousId > 0 && isKept(previousId)) {
    std::fprintf(stderr, "warning: sending %d waits for its answer to be stored; it is not resent\n", previousId);
    return;
  }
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
  deliver(sending, notify != 0);
}

void Container::sendToNav(Korvane::Invoice* invoice) const {
  TobrelDatabase* db = app->getDB();
  const int previous = sendings().latestOf(invoice->reference);
  if (previous < 0) return;
  const FX::FXString xml = Model::getXMLStringForInvoice(db, *invoice);
  if (xml.empty()) {
    std::fprintf(stderr, "warning: the invoice data of %s could not be made; it is not submitted\n",
                 invoice->reference.text());
    return;
  }
  // The 0 silences the success message; deliver still tells failures.
  sendToNav(xml, operationOf(invoice->status), invoice->reference, invoice->getId(), previous, 0);
}

// Runs inside the save and does no network work. Each false, whether from the latest sending, the
// XML or the record, travels through InvoiceEntityPlugin::save and undoes the save.
bool Container::recordForSending(Korvane::Invoice* invoice) {
  TobrelDatabase* db = app->getDB();
  const Model::Sendings store = sendings();
  const int previous = store.latestOf(invoice->reference);
  if (previous < 0) return false;
  // An invoice whose data has a hole is not recorded, and its save fails.
  const FX::FXString xml = Model::getXMLStringForInvoice(db, *invoice);
  if (xml.empty()) return false;
  if (store.record(xml, operationOf(invoice->status), invoice->reference, invoice->getId(), previous, now()) < 0)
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
  storeKeptAnswers();
  std::vector<Model::Sending> rows;
  if (!sendings().unsubmitted(rows)) return;
  // Passing false keeps successes quiet, while failures are told. A row another thread has
  // delivered since the query is skipped by the stillUnposted check in deliver.
  for (const Model::Sending& sending : rows) deliver(sending, false);
}

void Container::resendInvoices() {
  storeKeptAnswers();
  std::vector<Model::Sending> rows;
  // The limit is a point in time: with now at 1000 and 180 seconds to wait, it is 820.
  if (!sendings().dueForResend(now() - resendAfterSeconds, rows)) return;
  // A resend is a new sending with the old one as its predecessor, not a second post of the same
  // row. If the old attempt went unanswered, deliver finds it through the shared reference and
  // looks the invoice up first.
  for (const Model::Sending& sending : rows)
    sendToNav(sending.invoiceXml, sending.operation, sending.reference, sending.invoiceId, sending.id,
              notificationOnBackgroundSending);
}

void Container::updateStatuses() {
  storeKeptAnswers();
  std::vector<std::pair<FX::FXString, FX::FXString>> transactions;
  const Model::Sendings store = sendings();
  if (!store.openTransactions(transactions)) return;
  for (const auto& transaction : transactions) {
    FX::FXString status;
    const NAV::Reply reply = client->checkStatus(transaction.first, status);
    // A service that does not answer at all is not asked again in this pass.
    if (reply.first == 0) return;
    // processingStatus gives null for a status text it does not know, so it is tested before it is
    // read; such a text does not count as aborted.
    const bool aborted = Model::processingStatus(status) && Model::processingStatus(status)->status == Model::STATUS_ABORTED;
    if (aborted && Model::refusesTakenNumber(reply.second)) {
      // Refused as a second report: the sending takes the transaction of the invoice the service holds.
      std::lock_guard<std::mutex> one(deliveries);
      const NAV::Reply asked = client->queryInvoiceData(transaction.second);
      const Model::InvoiceLookup lookup = Model::readLookup(asked.first, asked.second);
      if (lookup.verdict == Model::InvoiceLookup::FOUND) {
        store.adoptTransaction(transaction.first, lookup.transactionId, asked.second);
        continue;
      }
      // Not known yet: asked again at the next status pass.
      if (lookup.verdict == Model::InvoiceLookup::UNKNOWN) continue;
    }
    // An aborted sending gets here with any other refusal, or when the look-up says ABSENT; then
    // its status is stored and the rejection is told.
    store.storeProcessing(transaction.first, status, reply.second);
    if (aborted) notifyFailure(transaction.second, Model::rejectionReason(reply.second));
  }
}

}
}
}

// C linkage keeps the symbol name unmangled, so the function can be found by name in the loaded
// library. The caller receives a newly allocated container.
extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::NAVInvoice::Container(app);
}
