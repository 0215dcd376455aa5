#ifndef KORVANE_PLUGIN_NAVINVOICE_NAVSENDINGS_H
#define KORVANE_PLUGIN_NAVINVOICE_NAVSENDINGS_H

#include <fx.h>

#include <utility>
#include <vector>

class DataBaseValueLoader;

class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {
namespace Model {

// One sending as a pass or a window takes it from t_navsync.
struct Sending {
  int id = 0;
  int invoiceId = 0;
  int status = 0;
  FX::FXString reference;
  FX::FXString invoiceXml;
  FX::FXString responseXml;
  FX::FXString operation;
};

// What a processing status of the service makes of a submitted sending.
struct ProcessingStatus {
  const char* navValue;
  int status;
  // The status query's answer replaces the stored answer.
  bool keepsAnswer;
};

// The entry of the service's processing status (compared exactly); null for
// any other text, the empty one of a failed query included.
const ProcessingStatus* processingStatus(const FX::FXString& navValue);

// The status a submission's reply gives its sending: 2 for a 200 answer that
// named a transaction id, 3 for any other answer, 1 (unchanged) for none.
int submissionStatus(int httpStatus, const FX::FXString& transactionId);

// At most the first `count` characters of a UTF-8 text.
FX::FXString firstCharacters(const FX::FXString& text, int count);

// The SQL of the sendings: every function stops at its first failed
// statement and answers failure; an error is never taken for "no row".
class Sendings {
public:
  explicit Sendings(TobrelDatabase* db) : db(db) {}

  // The largest sending id of the reference: 0 when it has none, -1 when the query failed.
  int latestOf(const FX::FXString& reference) const;
  // Writes a new status-1 sending written at `now` that supersedes
  // `previousId` (when above 0), all or nothing; its id, or -1 when it could
  // not be stored.
  int record(const FX::FXString& xml, const FX::FXString& operation, const FX::FXString& reference, int invoiceId,
             int previousId, long now) const;
  // Records, before its post leaves, that the sending is being submitted.
  bool markAttempted(int sendingId) const;
  // Whether the sending is still the latest of its chain, of status 1 and
  // not yet posted: only such a sending is submitted.
  bool stillUnposted(int sendingId) const;
  // Stores a submission's reply in the sending's own row; the row stays
  // marked as attempted while the reply leaves open whether the service took it.
  bool storeSubmission(int sendingId, int httpStatus, const FX::FXString& transactionId,
                       const FX::FXString& answer) const;
  // 1 when a sending of the reference was posted and no answer settled
  // whether the service took it, 0 when none was, -1 when the query failed.
  int unansweredAttempt(const FX::FXString& reference) const;
  // The service answered about the reference: no earlier sending of it is
  // left open (but `exceptId`'s).
  bool settleAttempts(const FX::FXString& reference, int exceptId) const;
  // The service holds the invoice: the sending takes the transaction that
  // reported it (status 2), or, when the service names none, is done (4);
  // the look-up's answer becomes its answer.
  bool storeFound(int sendingId, const FX::FXString& transactionId, const FX::FXString& answer) const;
  // The same for every sending of a submitted transaction that the service
  // refused as a second report of an invoice it holds.
  bool adoptTransaction(const FX::FXString& refusedId, const FX::FXString& transactionId,
                        const FX::FXString& answer) const;
  // The answer of a look-up that did not tell, so that the sending waits for its resend.
  bool storeAnswer(int sendingId, const FX::FXString& answer) const;
  // Latest status-1 sendings with their XML never posted yet, oldest first.
  bool unsubmitted(std::vector<Sending>& into) const;
  // Latest sendings of status 1 or 3 with their XML written before `before`, oldest first.
  bool dueForResend(long before, std::vector<Sending>& into) const;
  // The distinct transaction ids of the latest submitted sendings still
  // being processed, each with the reference it reported.
  bool openTransactions(std::vector<std::pair<FX::FXString, FX::FXString>>& into) const;
  // Applies a status query's verdict to every sending of the transaction;
  // true also when the status changes nothing.
  bool storeProcessing(const FX::FXString& transactionId, const FX::FXString& navValue,
                       const FX::FXString& answer) const;
  // The latest sending of every chain, newest first: id, reference,
  // transaction id, the time as "yyyy.mm.dd hh:mm:ss", the hidden status and its text.
  bool list(DataBaseValueLoader* loader) const;
  // One sending; false when no row has that id or the query failed.
  bool load(int sendingId, Sending& into) const;

private:
  bool select(const FX::FXString& sql, long before, std::vector<Sending>& into) const;

  TobrelDatabase* db;
};

}
}
}
}

#endif
