#ifndef KORVANE_FOLLOWUPS_H
#define KORVANE_FOLLOWUPS_H

#include <fx.h>

namespace Korvane {

class Invoice;

// The follow-up documents the editor derives from the one it shows: for
// each command the new status and what of the source the copy leaves out.
namespace FollowUps {

enum Field : unsigned { CREATED = 1u << 0, FULFILMENT = 1u << 1, DEADLINE = 1u << 2 };
enum Lines : unsigned { DELIVERY_LINES = 1u << 0, ADVANCE_LINES = 1u << 1 };

struct FollowUp {
  FX::FXSelector command;
  int status;
  unsigned clearedFields;
  // Lines taken over with a positive quantity.
  unsigned removedLines;
  // A pro forma's order starts without seller and buyer.
  bool emptyPartnersOfProForma;
};

// The follow-up of an editor command (InvoiceDataWindow::ID_NEW_INVOICE ...
// ID_NEW_PROFORMA); null for another command.
const FollowUp* forCommand(FX::FXSelector command);

// The new document of the follow-up's status made from `source`, without
// the fields and lines the follow-up leaves out; the caller owns it. The
// source stays as it is, so its editor shows it unchanged until it closes.
Invoice* derive(const Invoice& source, const FollowUp& followUp);

}

}

#endif
