/*
 * Decides what the document editor shows and allows, using plain values instead of widgets.
 * factsOf() takes a snapshot of the invoice, and editorState() turns it into an EditorState: first
 * the blanket locks of a closed document, then the row of its status from openRow() or
 * closedRow(). Disabled controls, follow-up entries and table columns are bit sets, so the steps
 * add to or mask what earlier steps set. The remaining functions answer separate questions about
 * columns, titles and search lengths from their arguments alone.
 */
#include "EditorRules.h"

#include "Invoice.h"
#include "Partner.h"

#include <libintl.h>

namespace Korvane {
namespace EditorRules {

namespace {

// columns({1, 5}) gives 2 + 32 = 34. A column number must be smaller than the number of bits in an
// unsigned.
unsigned columns(std::initializer_list<int> list) {
  unsigned bits = 0;
  for (int column : list) bits |= 1u << column;
  return bits;
}

// The number of decimal digits of a positive count, less one: floor(log10).
int magnitude(int count) {
  int digits = 0;
  // 999 is divided twice and gives 2, 1000 gives 3; anything below 10 gives 0.
  for (; count >= 10; count /= 10) digits++;
  return digits;
}

}

// The values are copied, so later changes to the invoice need a new snapshot. The buyer must be
// set, since its country code is read without a check.
DocumentFacts factsOf(const Invoice& invoice, int sellerNovat) {
  DocumentFacts facts;
  facts.status = invoice.status;
  facts.baseStatus = invoice.baseStatus;
  facts.baseId = invoice.baseInvoiceId;
  facts.isNew = invoice.isNew;
  facts.closed = invoice.isStatusClosed();
  facts.stornoCount = invoice.stornoCount;
  facts.correctionCount = invoice.correctionCount;
  facts.advanceCount = invoice.advanceCount;
  facts.invoiceCount = invoice.invoiceCount;
  facts.correctionHasStorno = invoice.correctionHasStorno;
  facts.advanceUntouched = invoice.advanceUntouched;
  facts.deliveryLinesUsed = invoice.deliveryToRevoke;
  facts.novat = invoice.novat;
  facts.sellerNovat = sellerNovat;
  facts.buyerCountryCode = invoice.buyer->countrycode;
  facts.currency = invoice.currency;
  facts.deliveryLines = invoice.countItemsWithSourceType(InvoiceItem::SOURCE_DELIVERY);
  facts.lineData = invoice.lineData;
  return facts;
}

bool needTabbook(int status, int baseStatus) {
  // The base status is tested first and overrides the table below: an open invoice made from a
  // proforma gets the tab book, one without such a base does not.
  if (baseStatus == Invoice::PROFORMA || baseStatus == Invoice::ADVANCE_REQUEST)
    return status != Invoice::OPEN_PROFORMA && status != Invoice::OPEN_ORDER;
  switch (status) {
    case Invoice::OPEN_ADVANCE: case Invoice::INVOICE: case Invoice::STORNO: case Invoice::CORRECTION:
    case Invoice::ADVANCE: case Invoice::INCOMING: case Invoice::PROFORMA: case Invoice::ADVANCE_REQUEST:
      return true;
    default: return false;
  }
}

bool needBaseReference(int status, int baseStatus) {
  if (status == Invoice::OPEN_STORNO || status == Invoice::OPEN_CORRECTION) return true;
  return status == Invoice::OPEN_INVOICE && (baseStatus == Invoice::PROFORMA || baseStatus == Invoice::ADVANCE_REQUEST);
}

bool closedInvoiceChanged(const DocumentFacts& facts) {
  // True means that no storno and no correction has been issued, the opposite of what the name
  // suggests. editorState() negates it before passing it to closedRow().
  return facts.stornoCount <= 0 && facts.correctionCount <= 0;
}

bool settlementListEnable(const DocumentFacts& facts) {
  const int s = facts.status;
  const int b = facts.baseStatus;
  // An invoice made from a proforma would pass needTabbook(), so it has to be refused before that
  // call.
  if ((s == Invoice::OPEN_INVOICE || s == Invoice::INVOICE) && b == Invoice::PROFORMA) return false;
  if (s == Invoice::PROFORMA && facts.invoiceCount > 0) return false;
  if (s == Invoice::ADVANCE_REQUEST && facts.advanceCount > 0) return false;
  // needTabbook() also accepts most documents based on an advance request; the second test takes
  // the settlements away from those.
  return needTabbook(s, b) && b != Invoice::ADVANCE_REQUEST;
}

unsigned closedControls(const DocumentFacts& facts) {
  // This is every Control bit except SETTLEMENTS, which has its own rule because settlements may
  // stay editable after a document is closed.
  unsigned controls = BUYER_PANEL | SELLER_PANEL | LINE_TABLE | ROUNDING | PAYMENT | CURRENCY | COMMENT | CREATED |
                      FULFILMENT | DEADLINE | REFERENCE | REVERSE_CHARGE | CURRENCY_RATE | BANK_ACCOUNTS;
  if (!settlementListEnable(facts)) controls |= SETTLEMENTS;
  return controls;
}

namespace {

const unsigned DATES = CREATED | FULFILMENT | DEADLINE;

// The rows of the documents being edited.
void openRow(const DocumentFacts& f, EditorState& s) {
  // Only a stored document can be deleted. The rows for own use, product issue and unknown
  // statuses withdraw the command again.
  const bool stored = !f.isNew;
  s.printPreview = true;
  s.deleteEnabled = stored;
  switch (f.status) {
    case Invoice::OPEN_INVOICE:
      s.disabled |= SELLER_PANEL | REFERENCE;
      // The lines of an invoice based on a proforma are fixed, while the buyer panel stays open.
      if (f.baseStatus == Invoice::PROFORMA) s.disabled |= LINE_TABLE | REVERSE_CHARGE;
      s.focus = FOCUS_BUYER_NAME;
      break;
    case Invoice::OPEN_STORNO:
      s.disabled |= SELLER_PANEL | REFERENCE;
      // A storno of a stored document must repeat it, so everything taken from the base is locked.
      // Without a stored base the same inputs have to be filled in by hand and stay open.
      if (f.baseId > 0)
        s.disabled |= ROUNDING | PAYMENT | CURRENCY | DATES | BUYER_PANEL | LINE_TABLE | REVERSE_CHARGE;
      s.focus = FOCUS_COMMENT;
      break;
    case Invoice::OPEN_CORRECTION:
      s.disabled |= SELLER_PANEL | REFERENCE | REVERSE_CHARGE;
      s.sellerBankEnabled = true;
      // Unlike a storno, a correction keeps its line table open even with a stored base, because
      // the lines are what it changes.
      if (f.baseId > 0) s.disabled |= BUYER_PANEL | ROUNDING | PAYMENT | CURRENCY | DATES;
      s.focus = FOCUS_COMMENT;
      break;
    case Invoice::OPEN_ADVANCE:
      s.disabled |= SELLER_PANEL | REFERENCE | REVERSE_CHARGE;
      if (f.baseStatus == Invoice::ADVANCE_REQUEST) s.disabled |= FULFILMENT | DEADLINE;
      break;
    case Invoice::OPEN_INCOMING: case Invoice::OPEN_ORDER: case Invoice::OPEN_ORDER_CONFIRMATION:
      s.disabled |= BUYER_PANEL;
      s.focus = FOCUS_SELLER_NAME;
      break;
    case Invoice::OPEN_INCOMING_DELIVERY:
      s.disabled |= BUYER_PANEL | REVERSE_CHARGE;
      break;
    case Invoice::OPEN_OFFER:
      s.disabled |= SELLER_PANEL;
      s.fulfilmentHidden = true;
      break;
    case Invoice::OPEN_PROFORMA:
      s.disabled |= SELLER_PANEL;
      break;
    case Invoice::OPEN_ADVANCE_REQUEST: case Invoice::OPEN_DELIVERY:
      s.disabled |= SELLER_PANEL | REVERSE_CHARGE;
      break;
    case Invoice::OPEN_OWN_USE:
      s.printPreview = false;
      s.deleteEnabled = false;
      s.disabled |= SELLER_PANEL | BUYER_PANEL;
      break;
    case Invoice::PRODUCT_ISSUE:
      s.deleteEnabled = false;
      s.disabled |= REVERSE_CHARGE | CURRENCY_RATE;
      s.infoPanelHidden = true;
      break;
    default:
      s.printPreview = false;
      s.deleteEnabled = false;
      break;
  }
}

// Whether an issued invoice may be corrected.
bool correctable(const DocumentFacts& f) {
  // All conditions must hold together. The country code is compared in lower case, so "HU" passes,
  // but the currency must be exactly "HUF". One line from a delivery note, or any line data, is
  // enough to rule a correction out.
  return (f.novat == Invoice::NOVAT_REVERSE_CHARGE || f.novat == f.sellerNovat) &&
         FX::FXString(f.buyerCountryCode).lower() == "hu" && f.currency == "HUF" && f.deliveryLines == 0 &&
         !f.lineData;
}

// The rows of the closed documents.
void closedRow(const DocumentFacts& f, EditorState& s, bool stornoOrCorrection) {
  s.printPreview = true;
  s.followUp = true;
  // Mask of the entries to withhold once a storno or a correction exists; the rows below apply it
  // with `& ~notAgain`.
  const unsigned notAgain = stornoOrCorrection ? NEW_STORNO | NEW_CORRECTION : 0u;
  switch (f.status) {
    case Invoice::INVOICE:
      s.followUpEntries = (NEW_INVOICE | NEW_OFFER | NEW_STORNO | NEW_CORRECTION) & ~notAgain;
      if (!correctable(f)) s.followUpEntries &= ~unsigned(NEW_CORRECTION);
      // Must follow the masking above. An invoice with one correction loses both NEW_STORNO and
      // NEW_CORRECTION there; if that correction has a storno, NEW_STORNO comes back and
      // NEW_CORRECTION stays away.
      if (f.correctionCount > 0 && f.correctionHasStorno) s.followUpEntries |= NEW_STORNO;
      break;
    case Invoice::STORNO:
      s.followUp = false;
      break;
    case Invoice::CORRECTION:
      s.followUp = f.stornoCount <= 0;
      s.followUpEntries = NEW_STORNO;
      break;
    case Invoice::ADVANCE:
      s.followUp = f.advanceUntouched;
      s.followUpEntries = NEW_STORNO & ~notAgain;
      // closedControls() has already set this bit for a closed document, so here and in the rows
      // below it changes nothing when called through editorState().
      s.disabled |= REVERSE_CHARGE;
      break;
    case Invoice::INCOMING: case Invoice::ORDER_CONFIRMATION:
      s.followUpEntries = NEW_INCOMING;
      break;
    case Invoice::INCOMING_DELIVERY:
      s.followUpEntries = NEW_INCOMING_DELIVERY;
      // A delivery note can be revoked only while no issued document uses its lines.
      s.revokeEnabled = f.deliveryLinesUsed == 0;
      s.disabled |= REVERSE_CHARGE;
      break;
    case Invoice::OFFER:
      s.followUpEntries = NEW_INVOICE | NEW_OFFER;
      s.fulfilmentHidden = true;
      break;
    case Invoice::PROFORMA:
      s.followUpEntries = NEW_PROFORMA | NEW_ORDER;
      // A proforma can be deleted until an invoice has been issued from it; advance requests
      // follow the same pattern with their advance invoices.
      s.deleteEnabled = f.invoiceCount <= 0;
      break;
    case Invoice::ADVANCE_REQUEST:
      s.followUp = false;
      s.deleteEnabled = f.advanceCount <= 0;
      s.disabled |= REVERSE_CHARGE;
      break;
    case Invoice::DELIVERY:
      s.followUpEntries = NEW_DELIVERY;
      s.revokeEnabled = f.deliveryLinesUsed == 0;
      s.disabled |= REVERSE_CHARGE;
      break;
    case Invoice::REVOKED_DELIVERY:
      s.followUpEntries = NEW_DELIVERY | NEW_INCOMING_DELIVERY;
      s.disabled |= REVERSE_CHARGE;
      break;
    case Invoice::ORDER:
      s.followUpEntries = NEW_INCOMING | NEW_ORDER_CONFIRMATION | NEW_ORDER;
      break;
    case Invoice::OWN_USE:
      s.printPreview = false;
      s.followUp = false;
      s.disabled |= SELLER_PANEL | BUYER_PANEL;
      break;
    default:
      s.followUp = false;
      break;
  }
  // Rows may fill in the entries before the menu turns out to be off, as for a correction that
  // already has a storno. Clearing them keeps the two fields consistent.
  if (!s.followUp) s.followUpEntries = 0;
}

}

EditorState editorState(const DocumentFacts& facts) {
  EditorState state;
  // Assigns the whole set, so it must come before the settlement bit and the rows, which only add
  // bits.
  if (facts.closed) state.disabled = closedControls(facts);
  if (!settlementListEnable(facts)) state.disabled |= SETTLEMENTS;
  // A stored product issue is closed but keeps the row of its only status.
  if (facts.closed && facts.status != Invoice::PRODUCT_ISSUE)
    closedRow(facts, state, !closedInvoiceChanged(facts));
  else
    openRow(facts, state);
  return state;
}

unsigned editableColumns(int status, int baseId, int sourceType, int itemType) {
  // A line without an item type is tested before the status, so it gets these columns even in a
  // storno with a stored base.
  if (itemType == InvoiceItem::ITEM_NONE) return columns({0, 1, 2, 3, 4, 5, 8});
  switch (status) {
    case Invoice::OPEN_INVOICE:
      if (sourceType == InvoiceItem::SOURCE_ADVANCE) return columns({1, 5});
      if (sourceType == InvoiceItem::SOURCE_DELIVERY) return columns({1, 2});
      return columns({0, 1, 2, 5, 8});
    case Invoice::OPEN_STORNO:
      // 0 means no column at all, in line with openRow(), which locks the line table for the same
      // case.
      return baseId > 0 ? 0u : columns({0, 1, 2, 3, 4, 5});
    case Invoice::OPEN_CORRECTION: case Invoice::OPEN_INCOMING_DELIVERY: case Invoice::OPEN_OFFER:
    case Invoice::OPEN_PROFORMA: case Invoice::OPEN_DELIVERY: case Invoice::OPEN_ORDER:
    case Invoice::OPEN_ORDER_CONFIRMATION:
      return columns({0, 1, 2, 5});
    case Invoice::OPEN_ADVANCE: case Invoice::OPEN_ADVANCE_REQUEST:
      return columns({1, 5});
    case Invoice::OPEN_INCOMING:
      return sourceType == InvoiceItem::SOURCE_DELIVERY ? columns({1, 2}) : columns({0, 1, 2, 5});
    default:
      return columns({0, 1, 2});
  }
}

unsigned newItemColumns(bool freeText) {
  // A typed name has no catalogue entry behind it, so columns 3 and 4 must be open as well; a
  // chosen one needs only column 5.
  return freeText ? columns({3, 4, 5}) : columns({5});
}

bool linesChangeable(int status, bool closed) {
  return !closed && !Invoice::isAdvanceStatus(Invoice::STATUS_TYPE(status));
}

int itemCommentRule(int status) {
  switch (status) {
    case Invoice::OPEN_INVOICE: case Invoice::OPEN_ADVANCE: case Invoice::OPEN_INCOMING:
    case Invoice::OPEN_INCOMING_DELIVERY: case Invoice::OPEN_OFFER: case Invoice::OPEN_PROFORMA:
    case Invoice::OPEN_ADVANCE_REQUEST: case Invoice::OPEN_DELIVERY: case Invoice::OPEN_ORDER:
    // The list statuses appear here too, so the rule is not limited to the document kinds of the
    // editor.
    case Invoice::OPEN_ORDER_CONFIRMATION: case Invoice::OPEN_OWN_USE: case Invoice::LIST_OPEN_INVOICES:
    case Invoice::LIST_INCOMING: case Invoice::LIST_OFFERING: case Invoice::LIST_DELIVERIES:
      return 1;
    case Invoice::OPEN_CORRECTION: return 2;
    default: return 0;
  }
}

PanelTitles panelTitles(int status) {
  PanelTitles titles;
  titles.buyer = gettext("Vevő adatai");
  switch (status) {
    case Invoice::OPEN_INCOMING: case Invoice::OPEN_INCOMING_DELIVERY: case Invoice::INCOMING:
    case Invoice::INCOMING_DELIVERY: case Invoice::OPEN_ORDER: case Invoice::OPEN_ORDER_CONFIRMATION:
    case Invoice::ORDER: case Invoice::ORDER_CONFIRMATION: case Invoice::LIST_INCOMING:
      titles.seller = gettext("Szállító adatai");
      titles.issuedByOwner = false;
      break;
    case Invoice::OPEN_DELIVERY: case Invoice::DELIVERY: case Invoice::REVOKED_DELIVERY: case Invoice::LIST_DELIVERIES:
      // The title matches the incoming kinds above, but `issuedByOwner` keeps its default of true.
      titles.seller = gettext("Szállító adatai");
      break;
    default:
      titles.seller = gettext("Eladó adatai");
      break;
  }
  return titles;
}

int catalogueSearchMinimum(int count) {
  // Up to 10 entries one character is enough. 99 also gives 1, 100 gives 2 and 5000 gives 3, so
  // larger catalogues need longer input.
  return count > 10 ? magnitude(count) : 1;
}

int partnerSearchMinimum(int activePartners) {
  if (activePartners <= 0) return -1;
  // One less than for the catalogue: 1000 partners give 2. Fewer than 10 would give -1, which
  // callers read as "never look up", hence the clamp to 0 below.
  const int length = magnitude(activePartners) - 1;
  return length > 0 ? length : 0;
}

}
}
