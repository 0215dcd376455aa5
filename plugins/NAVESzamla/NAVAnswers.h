#ifndef KORVANE_PLUGIN_NAVINVOICE_NAVANSWERS_H
#define KORVANE_PLUGIN_NAVINVOICE_NAVANSWERS_H

#include <fx.h>

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {
namespace Model {

// What the service said when asked for an outgoing invoice by its number.
struct InvoiceLookup {
  enum Verdict { UNKNOWN, ABSENT, FOUND };
  // UNKNOWN: no readable answer; the question stays open.
  Verdict verdict = UNKNOWN;
  // The transaction that reported it, from its audit data; may be empty.
  FX::FXString transactionId;
};

// The verdict of a queryInvoiceData reply.
InvoiceLookup readLookup(int httpStatus, const FX::FXString& answer);

// Whether the answer refuses the invoice because its number was reported
// already (its error code or a validation's error code).
bool refusesTakenNumber(const FX::FXString& answer);

// Whether, after this reply to a submission, the service may hold the
// invoice without the sending knowing its transaction: no answer, a 200
// answer without a readable transaction id, or a refusal of its number as
// taken. A plain refusal says the service did not take it.
bool leavesSubmissionOpen(int httpStatus, const FX::FXString& transactionId, const FX::FXString& answer);

// Why a request failed, in the plug-in's words: the service could not be
// reached (with the transport's error), it refused (with its error code),
// or its answer could not be read.
FX::FXString failureReason(int httpStatus, const FX::FXString& answer);
// Why the service rejected a processed invoice, with its validation codes.
FX::FXString rejectionReason(const FX::FXString& answer);

}
}
}
}

#endif
