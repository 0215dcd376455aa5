#ifndef KORVANE_EDITORCALCULATION_H
#define KORVANE_EDITORCALCULATION_H

#include "FXDecimal.h"

#include <fx.h>

#include <vector>

class TobrelDatabase;

namespace Korvane {

class Invoice;
class Partner;

// What the editor derives from a document besides the model's own
// calculation: the exemption class, the totals strip and the manual rate.
namespace EditorCalculation {

// Whether item price providers reprice the open document's lines.
bool repricing(const Invoice& document);
// A seller and a buyer with valid EU tax numbers of different countries.
bool intraCommunity(const Partner& seller, const Partner& buyer);
// The class of a document of `status` from the current class `current`,
// the base document's class `base` and the seller's class `seller`.
int novatFor(int status, int current, int base, int seller, bool intraCommunity);
// The seller's class: its stored one, else the owner's on the owner's own
// kinds of document, else 0.
int sellerNovat(TobrelDatabase* db, const Invoice& document, int ownerNovat);
// Gives the document its class; with `partnerChanged` the lines too. The
// flag is cleared.
void setnovat(Invoice& document, TobrelDatabase* db, int ownerNovat, bool& partnerChanged);

// One group of the totals strip: a label, a value and the currency.
struct SummaryGroup {
  FX::FXString label;
  FX::FXString value;  // rounded to 2 decimals, digits grouped
  bool warning;        // shown with the warning icon
};
// The groups of a calculated document; with settlements also what was
// paid and what is outstanding or overpaid.
std::vector<SummaryGroup> summaryGroups(const Invoice& document, bool withSettlements, FXExt::FXDecimal paid);
// A value as the line table and the strip show it.
FX::FXString shownValue(FXExt::FXDecimal value);

// An exchange rate entered as a real number: its six significant digits.
FXExt::FXDecimal rateFromEntered(double entered);

}

}

#endif
