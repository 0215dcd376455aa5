#ifndef KORVANE_EDITORRULES_H
#define KORVANE_EDITORRULES_H

#include <fx.h>

namespace Korvane {

class Invoice;

// The rules by which the document editor shows, hides, enables and disables
// its commands and inputs, as plain functions of the document's state.
namespace EditorRules {

// What the rules read of a document.
struct DocumentFacts {
  int status = 0;
  int baseStatus = 0;
  int baseId = -1;
  bool isNew = false;
  bool closed = false;
  int stornoCount = 0;      // issued stornos made from it
  int correctionCount = 0;  // issued corrections made from it
  int advanceCount = 0;     // issued advance invoices made from it
  int invoiceCount = 0;     // issued invoices made from it
  bool correctionHasStorno = false;
  bool advanceUntouched = false;
  int deliveryLinesUsed = 0;  // lines of a delivery note that issued documents use
  int novat = 0;
  int sellerNovat = 0;  // the stored class of the seller copy's partner
  FX::FXString buyerCountryCode;
  FX::FXString currency;
  int deliveryLines = 0;  // lines taken over from delivery notes
  bool lineData = false;
};

// The facts of a loaded document; `sellerNovat` is read by the caller.
DocumentFacts factsOf(const Invoice& invoice, int sellerNovat);

// Inputs and commands that a state disables (or, for the comment, makes read-only).
enum Control : unsigned {
  SELLER_PANEL = 1u << 0,
  BUYER_PANEL = 1u << 1,
  REFERENCE = 1u << 2,
  LINE_TABLE = 1u << 3,
  REVERSE_CHARGE = 1u << 4,
  CURRENCY_RATE = 1u << 5,
  ROUNDING = 1u << 6,
  PAYMENT = 1u << 7,
  CURRENCY = 1u << 8,
  CREATED = 1u << 9,
  FULFILMENT = 1u << 10,
  DEADLINE = 1u << 11,
  COMMENT = 1u << 12,
  SETTLEMENTS = 1u << 13,
  BANK_ACCOUNTS = 1u << 14
};

// The entries of the follow-up menu.
enum FollowUp : unsigned {
  NEW_INCOMING = 1u << 0,          // "&Bejövő számla"
  NEW_ORDER = 1u << 1,             // "&Megrendelés"
  NEW_ORDER_CONFIRMATION = 1u << 2,  // "Megrendelés &visszaigazolása"
  NEW_INVOICE = 1u << 3,           // "&Kimenő számla"
  NEW_OFFER = 1u << 4,             // "&Ajánlattétel"
  NEW_STORNO = 1u << 5,            // "S&ztornó"
  NEW_CORRECTION = 1u << 6,        // "&Helyesbítés"
  NEW_DELIVERY = 1u << 7,          // "Szá&llítólevél"
  NEW_INCOMING_DELIVERY = 1u << 8,  // "Be&jövő szállítólevél"
  NEW_PROFORMA = 1u << 9           // "&Pro-forma"
};

enum Focus { FOCUS_NONE, FOCUS_BUYER_NAME, FOCUS_SELLER_NAME, FOCUS_COMMENT };

// How the editor shows a document.
struct EditorState {
  bool printPreview = false;
  bool followUp = false;
  unsigned followUpEntries = 0;  // FollowUp bits of the entries kept
  bool deleteEnabled = false;
  bool revokeEnabled = false;
  unsigned disabled = 0;  // Control bits
  Focus focus = FOCUS_NONE;
  bool sellerBankEnabled = false;  // the seller's bank-account chooser, enabled again
  bool fulfilmentHidden = false;   // and the deadline reads "Érvényesség:"
  bool infoPanelHidden = false;
};

// The whole state: closedSettings for a closed document, then the row of
// its status.
EditorState editorState(const DocumentFacts& facts);
// What closedSettings disables.
unsigned closedControls(const DocumentFacts& facts);

bool needTabbook(int status, int baseStatus);
bool needBaseReference(int status, int baseStatus);
bool closedInvoiceChanged(const DocumentFacts& facts);
// Whether the settlements may be edited.
bool settlementListEnable(const DocumentFacts& facts);

// The columns of the line table (bit n: column n) the user may edit in a
// line of that source and item type.
unsigned editableColumns(int status, int baseId, int sourceType, int itemType);
// After a name was chosen (or typed, `freeText`) in the name cell.
unsigned newItemColumns(bool freeText);

// Whether new lines may be added and lines deleted.
bool linesChangeable(int status, bool closed);
// The line comment (and the allowance entry): 0 never, 1 when the current
// row shows a line, 2 when there is a current row and a selection.
int itemCommentRule(int status);

// The seller and buyer panel titles (translated) and whether the seller
// copy is the owner company.
struct PanelTitles {
  FX::FXString seller;
  FX::FXString buyer;
  bool issuedByOwner = true;
};
PanelTitles panelTitles(int status);

// The minimum typed length of the catalogue search of the name column for
// `count` products, services and suites.
int catalogueSearchMinimum(int count);
// The same for the partner search of `activePartners`; -1: never look up.
int partnerSearchMinimum(int activePartners);

}

}

#endif
