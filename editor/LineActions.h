#ifndef KORVANE_LINEACTIONS_H
#define KORVANE_LINEACTIONS_H

#include "FXDecimal.h"

#include <fx.h>

namespace Korvane {

class Invoice;
class InvoiceItem;

// What the editor's line actions and take-overs do to the document and its
// lines; the editor shows the result and recalculates.
namespace LineActions {

// Back to the catalogue price in the document's currency, fixed against
// the price providers; false for a line that may not be repriced.
bool resetPrice(const Invoice& document, InvoiceItem& line);
// Opens the line to the price providers or (after resetting a price they
// set) fixes it; false for a line that may not be repriced.
bool enableAllowance(const Invoice& document, InvoiceItem& line, bool enabled);
// The price factor of a percentage off the catalogue price: the percentage
// read from its "%G" text as a decimal, divided by 100 (truncated at four
// decimals) and taken from 1.
FXExt::FXDecimal allowanceFactor(double percentage);
// The catalogue price times the factor, fixed; false (unchanged) for a
// freely typed line.
bool applyAllowance(const Invoice& document, InvoiceItem& line, const FXExt::FXDecimal& factor);
// Whether "Eredeti ár visszaállítása" and "Kedvezmény engedélyezése" are
// shown for the current row's line (`itemType` -1 past the last line).
bool priceEntriesShown(int status, int itemType);

// Whether the lines of delivery notes and of advance invoices may be taken over.
bool deliveryTakeOverEnabled(const Invoice& document);
bool advanceTakeOverEnabled(const Invoice& document);
// The information box when nothing was found (translated).
FX::FXString noDeliveryText(const Invoice& document);
FX::FXString noAdvanceText(const Invoice& document);

// Whether switching reverse charge on asks first: an invoice or storno
// holding lines taken over from delivery notes or advances.
bool reverseChargeAsks(const Invoice& document);

}

}

#endif
