#ifndef KORVANE_PLUGIN_NAVINVOICE_NAVCONTAINER_H
#define KORVANE_PLUGIN_NAVINVOICE_NAVCONTAINER_H

#include "DavurAuthData.h"
#include "InvoiceSender.h"
#include "NAVAnswers.h"
#include "NAVSendings.h"
#include "PluginContainer.h"
#include "TimerThread.h"

#include <atomic>
#include <deque>
#include <map>
#include <mutex>
#include <string>

namespace FXExt { class FXGUIHandOver; }

namespace Korvane {
namespace NAV {
class DavurXmlClient;
class Logger;
}

namespace Plugin {
namespace NAVInvoice {

// The online invoice reporting plug-in: its settings, the request log, the
// client, and the background work. Issued invoices are recorded inside their
// save and submitted by a worker pass after the commit; every cycle delay a
// resend pass and a status pass alternate on the worker, each armed after
// the one before has ended. A sending is marked as attempted before its post
// leaves; one whose post got no settling answer is never posted again before
// the service was asked whether it holds the invoice. A failure is told in a
// notification under the invoice's key.
class Container : public PluginContainer, public InvoiceSender {
  FXDECLARE_ABSTRACT(Container)
public:
  enum { ID_CHECK_SETTINGS = 103, ID_OPEN_BROWSER = 104, ID_SYNC = 105, ID_PASS_ENDED = 106, ID_NOTIFY = 107,
         ID_ACCEPT_SETTINGS = 108, ID_SUBMIT = 109, ID_TOGGLE_EXPERT = 110 };

  FX::FXString serviceLocation;
  FX::FXString userName;
  FX::FXString password;
  FX::FXString cryptKey;
  FX::FXString signKey;
  FX::FXString logFile;
  FX::FXuchar hideWizard;
  FX::FXuchar notificationOnBackgroundSending;
  NAV::DavurXmlClient* client;
  NAV::Logger* logger;
  TimerThread thread;

  // The delay between the end of one background pass and the start of the
  // next, how old an unfinished sending is before it is resent, and the
  // clock of the sendings (seconds since 1970); tests set them.
  static FX::FXuint cycleMilliseconds;
  static long resendAfterSeconds;
  static long (*now)();

  explicit Container(Tobrel* app);
  ~Container() override;

  FX::FXIcon* getIcon16() override;
  int init() override;
  int start() override;
  // The first settings dialog while no credentials are set.
  void askAtStart() override;
  void stop() override;
  // The settings form; from the container itself, the first-run form.
  long onSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onHasSettings(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  // The dialog's OK: refused for a location that is not HTTPS.
  long onAcceptSettings(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCheckSettings(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // The expert frame shown or hidden; the dialog takes the height it asks for.
  long onToggleExpert(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onOpenBrowser(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onSync(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onPassEnded(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onNotify(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // A save committed sendings: a submit pass follows.
  long onSubmit(FX::FXObject* sender, FX::FXSelector selector, void* data);

  // Waits for a running pass, then builds the client anew from the fields.
  void setClient();
  // The next background pass, a cycle delay from now: with `mode`, a status pass.
  void addTimer(void* mode);
  // A pass on the worker, after the running one.
  void requestPass(TimerThread::Pass pass);
  bool passRunning() const { return running; }
  // Whether the cycle's next pass polls statuses (else it resends).
  bool nextPassPolls() const { return pollNext; }
  // No pass runs or waits.
  bool isIdle() const { return !running && !joinedEarly && pending.empty(); }
  // Waits for a running pass to end; the cycle goes on from its end.
  void waitForPass();

  // The passes; each reads its rows, talks to the service, then writes each
  // result in a statement of its own, so that no request waits inside a
  // transaction. Each first stores the answers kept since a store failed.
  void resendInvoices();
  // Stops at the first query that got no answer at all.
  void updateStatuses();
  void submitUnsubmitted();
  // Replies that came while their store failed, not yet stored.
  size_t answersKept() const;
  // From the worker: hands the end of its pass to the GUI thread.
  void passEnded();

  void sendToNav(const FX::FXString& xml, const FX::FXString& operation, const FX::FXString& reference, int invoiceId,
                 int previousId, FX::FXuchar notify) const override;
  void sendToNav(Korvane::Invoice* invoice) const override;
  // The after-save hook's part: inside the document's save, the sending of
  // status 1, superseding the reference's latest, and its submission after
  // the commit. False when it could not be stored.
  bool recordForSending(Korvane::Invoice* invoice);

  // The taxpayer id of the requests: the owner's tax number's first 8 characters.
  static FX::FXString ownerTaxpayerId(void* settings);
  // The invoice data XML of the document in memory and its operation.
  static FX::FXString operationOf(int status);

private:
  struct Notice;
  // A reply to a submission whose store failed: kept until it is stored.
  struct KeptAnswer {
    int httpStatus;
    FX::FXString transactionId;
    FX::FXString answer;
  };

  Model::Sendings sendings() const;
  // Submits a recorded sending, asking the service first when an earlier
  // post of its reference got no settling answer, and stores the outcome.
  void deliver(const Model::Sending& sending, bool notify) const;
  // Asks the service for the invoice, with its reply in `reply`: a found one
  // is stored in the sending; found or not, the reference's earlier
  // attempts are settled. UNKNOWN also when that could not be stored.
  Model::InvoiceLookup lookUp(int sendingId, const FX::FXString& reference, bool notify, NAV::Reply& reply) const;
  // Stores the kept answers that can be stored now; false while one is left.
  bool storeKeptAnswers() const;
  bool isKept(int sendingId) const;
  void notifySent(const FX::FXString& reference) const;
  // A failure of the reference's sending, unless this reason was told for it
  // in this run; missing credentials are told once a run.
  void notifyFailure(const FX::FXString& reference, const FX::FXString& reason) const;
  void notify(const FX::FXString& reference, const FX::FXString& text) const;
  void startPass(TimerThread::Pass pass);
  // The first-run form, the payment-mode reminder and the payment modes.
  void runFirstStart();
  bool hasCredentials() const;
  // Tells the user when the service location is not HTTPS.
  bool refuseInsecureLocation();

  FX::FXDialogBox* settingsDialog;
  FX::FXWindow* settingsExpert;
  FXExt::FXGUIHandOver* handOver;
  FX::FXThreadID guiThread;
  std::deque<TimerThread::Pass> pending;
  bool running;
  // A pass was waited for before its end was handed over: no pass starts
  // until that end arrives.
  bool joinedEarly;
  bool pollNext;
  bool stopped;
  // Whether the client was built without all four credentials.
  std::atomic<bool> credentialsMissing;
  mutable std::atomic<bool> credentialsTold;
  // One sending is delivered at a time, from either thread.
  mutable std::mutex deliveries;
  mutable std::mutex keptLock;
  mutable std::map<int, KeptAnswer> kept;
  // The failure last told of each reference in this run.
  mutable std::map<std::string, std::string> told;
};

}
}
}

#endif
