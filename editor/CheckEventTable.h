#ifndef KORVANE_CHECKEVENTTABLE_H
#define KORVANE_CHECKEVENTTABLE_H

#include <fx.h>

namespace Korvane {

// What the editor attaches to a check message by its code: the widget its
// focus event shows, the repair offered and whether the panel checks again
// after repairs. The first row whose code word the code contains wins.
namespace CheckEventTable {

enum Focus {
  NO_FOCUS,
  DEADLINE_INPUT,
  CREATED_INPUT,
  FULFILMENT_INPUT,
  CURRENCY_COMBO,
  COMMENT_BOX,
  PAYMENT_COMBO,
  // The amount of the last settlement.
  SETTLEMENT_AMOUNT,
  // A cell of the message's line.
  LINE_CELL,
  LINE_TABLE,
  // The inputs of a side's partner panel.
  PANEL_NAME,
  PANEL_ZIP,
  PANEL_CITY,
  PANEL_PLACENAME,
  PANEL_PLACETYPE,
  PANEL_HOUSENUMBER,
  PANEL_BANKACCOUNT,
  PANEL_TAXNR,
  PANEL_EUTAXNR
};

enum Repair {
  NO_REPAIR,
  // The deadline the payment mode gives the creation date.
  DEADLINE_DATE,
  TODAY_CREATED,
  // The latest creation date numbering allows.
  LATEST_CREATED,
  FUTURE_DATE,
  // The date of the advance request's last settlement.
  ADVANCE_DATE,
  CURRENCY,
  ITEM,
  ACTOR,
  ACTOR_TYPE,
  ACTOR_INSERT,
  EUTAX_COUNTRY
};

enum Side { NO_SIDE = -1, BUYER = 0, SELLER = 1 };

struct Row {
  const char* word;
  Focus focus;
  // The line table's column of a LINE_CELL focus.
  int column;
  Repair repair;
  // What ACTOR_TYPE sets: 1 payment mode, 2 buyer, 3 contractor,
  // 4 entrepreneur, 5 entrepreneur name.
  unsigned what;
  Side side;
  bool recheck;
};

// The row of a message code; null when no row matches.
const Row* rowFor(const FX::FXString& code);

}

}

#endif
