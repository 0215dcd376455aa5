/*
 * Checks the rule functions of EditorRules without opening a window: a document's facts go in and
 * the answer is compared with a row of expected values. stored() builds an Invoice of a given
 * status and turns it into DocumentFacts, which the tests use as they are or after changing single
 * fields. One list of statuses drives the loops, and the tables meant to cover it are held to its
 * length. Controls, commands and columns are bit masks, so an expected value is an OR of flags.
 * The parts that depend on closing and on settlements are taken from the rule functions, which
 * have tests of their own.
 */
#include "EditorRules.h"
#include "Invoice.h"
#include "InvoiceTestSupport.h"
#include "Partner.h"

#include <gtest/gtest.h>

#include <functional>

using namespace Korvane::EditorRules;
using Korvane::Invoice;
using Korvane::InvoiceItem;
using KorvaneTest::str;

namespace {

// A status added here also needs a row in stateCases and in the page table further down, because
// both are compared with this list by length.
const int everyStatus[] = {101, 102, 103, 104, 151, 152, 153, 154, 201, 202, 251, 252, 301, 302,
                           303, 351, 352, 353, 401, 451, 452, 501, 502, 551, 552, 601, 651, 801};

// A stored document of `status` in HUF whose buyer is seated in Hungary.
DocumentFacts stored(int status) {
  // The facts are taken from a local Invoice that is gone when the function returns, so a test
  // changes the returned DocumentFacts and not the document behind them.
  Invoice document(7);
  document.status = Invoice::STATUS_TYPE(status);
  // Forint and a Hungarian buyer are the plain case. The variant rows replace one of them at a
  // time to show what a euro invoice or a foreign buyer loses.
  document.currency = "HUF";
  document.buyer->countrycode = "HU";
  return factsOf(document, 0);
}

const unsigned DATES = CREATED | FULFILMENT | DEADLINE;
// Sets the bit of NEW_PROFORMA and all bits below it: a flag of 8 would give 15. This covers the
// commands as long as NEW_PROFORMA is the highest of them, so a command with a higher bit needs
// this line changed.
const unsigned ALL_ENTRIES = (NEW_PROFORMA << 1) - 1;

// One row holds what editorState answers for an unchanged stored document. The disabled column
// leaves out two parts that the test adds itself: the controls of a closed document and
// SETTLEMENTS.
struct StateCase {
  int status;
  bool preview;
  unsigned entries;  // 0: the follow-up button is hidden
  bool deletable;
  unsigned disabled;  // besides what a closed document disables
  Focus focus;
  bool fulfilmentHidden;
};

// Each stored document as it opens with nothing made from it.
const StateCase stateCases[] = {
  {101, true, 0, true, SELLER_PANEL | REFERENCE, FOCUS_BUYER_NAME, false},
  {102, true, 0, true, SELLER_PANEL | REFERENCE, FOCUS_COMMENT, false},
  {103, true, 0, true, SELLER_PANEL | REFERENCE | REVERSE_CHARGE, FOCUS_COMMENT, false},
  {104, true, 0, true, SELLER_PANEL | REFERENCE | REVERSE_CHARGE, FOCUS_NONE, false},
  {151, true, NEW_INVOICE | NEW_OFFER | NEW_STORNO | NEW_CORRECTION, false, 0, FOCUS_NONE, false},
  {152, true, 0, false, 0, FOCUS_NONE, false},
  {153, true, NEW_STORNO, false, 0, FOCUS_NONE, false},
  {154, true, 0, false, REVERSE_CHARGE, FOCUS_NONE, false},  // part of its advance counts as used
  {201, true, 0, true, BUYER_PANEL, FOCUS_SELLER_NAME, false},
  {202, true, 0, true, BUYER_PANEL | REVERSE_CHARGE, FOCUS_NONE, false},
  {251, true, NEW_INCOMING, false, 0, FOCUS_NONE, false},
  {252, true, NEW_INCOMING_DELIVERY, false, REVERSE_CHARGE, FOCUS_NONE, false},
  {301, true, 0, true, SELLER_PANEL, FOCUS_NONE, true},
  {302, true, 0, true, SELLER_PANEL, FOCUS_NONE, false},
  {303, true, 0, true, SELLER_PANEL | REVERSE_CHARGE, FOCUS_NONE, false},
  {351, true, NEW_INVOICE | NEW_OFFER, false, 0, FOCUS_NONE, true},
  {352, true, NEW_PROFORMA | NEW_ORDER, true, 0, FOCUS_NONE, false},
  {353, true, 0, true, REVERSE_CHARGE, FOCUS_NONE, false},
  {401, true, 0, true, SELLER_PANEL | REVERSE_CHARGE, FOCUS_NONE, false},
  {451, true, NEW_DELIVERY, false, REVERSE_CHARGE, FOCUS_NONE, false},
  {452, true, NEW_DELIVERY | NEW_INCOMING_DELIVERY, false, REVERSE_CHARGE, FOCUS_NONE, false},
  {501, true, 0, true, BUYER_PANEL, FOCUS_SELLER_NAME, false},
  {502, true, 0, true, BUYER_PANEL, FOCUS_SELLER_NAME, false},
  {551, true, NEW_INCOMING | NEW_ORDER_CONFIRMATION | NEW_ORDER, false, 0, FOCUS_NONE, false},
  {552, true, NEW_INCOMING, false, 0, FOCUS_NONE, false},
  {601, false, 0, false, SELLER_PANEL | BUYER_PANEL, FOCUS_NONE, false},
  {651, false, 0, false, SELLER_PANEL | BUYER_PANEL, FOCUS_NONE, false},
  {801, true, 0, false, REVERSE_CHARGE | CURRENCY_RATE, FOCUS_NONE, false},
};

// Equal lengths do not prove that the two tables name the same statuses, so a new row has to be
// matched with everyStatus by hand.
TEST(EditorRulesTest, EveryStatusShowsItsCommandsAndDisablesItsInputs) {
  ASSERT_EQ(sizeof everyStatus / sizeof *everyStatus, sizeof stateCases / sizeof *stateCases);
  for (const StateCase& c : stateCases) {
    SCOPED_TRACE(c.status);
    const DocumentFacts facts = stored(c.status);
    const EditorState state = editorState(facts);
    EXPECT_EQ(c.preview, state.printPreview);
    // The button and its menu must agree: it shows exactly when at least one entry is offered.
    EXPECT_EQ(c.entries != 0, state.followUp);
    EXPECT_EQ(c.entries, state.followUpEntries);
    EXPECT_EQ(c.deletable, state.deleteEnabled);
    // This works in one direction. It forbids revoking for statuses other than 252 and 451 but
    // does not demand it for those two; the variant table below asks for it on an unused 252.
    EXPECT_FALSE(state.revokeEnabled && c.status != 252 && c.status != 451);
    // The expected mask grows in three steps. Status 101 starts with SELLER_PANEL and REFERENCE
    // from its row and gains SETTLEMENTS because its settlement list is off; a closed document
    // also gains the whole of closedControls.
    unsigned expected = c.disabled;
    if (facts.closed) expected |= closedControls(facts);
    if (!settlementListEnable(facts)) expected |= SETTLEMENTS;
    EXPECT_EQ(expected, state.disabled);
    EXPECT_EQ(c.focus, state.focus);
    EXPECT_EQ(c.fulfilmentHidden, state.fulfilmentHidden);
    EXPECT_EQ(c.status == 801, state.infoPanelHidden);
    EXPECT_EQ(c.status == 103, state.sellerBankEnabled);
    // Catches a command bit above NEW_PROFORMA, which ALL_ENTRIES would not cover.
    EXPECT_EQ(0u, state.followUpEntries & ~ALL_ENTRIES);
  }
}

// closedControls is asked for each status, open ones included, so its answer must not depend on
// the document being closed already. The caller decides whether to apply it.
TEST(EditorRulesTest, AClosedDocumentIsReadOnlyButItsSettlementsFollowTheirRule) {
  for (int status : everyStatus) {
    SCOPED_TRACE(status);
    const DocumentFacts facts = stored(status);
    const unsigned closed = closedControls(facts);
    const unsigned always = SELLER_PANEL | BUYER_PANEL | LINE_TABLE | ROUNDING | PAYMENT | CURRENCY | COMMENT | DATES |
                            REFERENCE | REVERSE_CHARGE | CURRENCY_RATE | BANK_ACCOUNTS;
    // Masking with the same set lets closedControls return further bits, such as SETTLEMENTS,
    // while still requiring each bit listed here.
    EXPECT_EQ(always, closed & always);
    EXPECT_EQ(!settlementListEnable(facts), (closed & SETTLEMENTS) != 0);
    // Open documents keep their lines, prices and dates editable.
    if (!facts.closed) {
      EXPECT_EQ(0u, editorState(facts).disabled & (LINE_TABLE | DATES | COMMENT | CURRENCY));
    }
  }
}

// A variant is a small change to the facts of a stored document together with the full expected
// commands. The disabled column lists just what the change adds to the plain state.
struct VariantCase {
  const char* what;
  std::function<void(DocumentFacts&)> change;
  bool followUp;
  unsigned entries;
  bool deletable;
  bool revocable;
  unsigned disabled;  // beyond the stored state of the status
};

// Shows how a base document, or documents already made from this one, alter the commands of the
// plain status.
TEST(EditorRulesTest, BaseDocumentsAndDerivedDocumentsChangeTheCommands) {
  // Runs parallel to the table below: entry i is the status that case i starts from. A row
  // inserted in one without the other shifts the later pairs, and the length check notices only a
  // difference in count.
  const int status[] = {101, 101, 102, 103, 104, 151, 151, 151, 151, 151, 151, 151, 151,
                        153, 154, 252, 451, 352, 353, 101};
  // The 151 rows read best against the plain 151, which offers invoice, offer, storno and
  // correction. A storno or a correction removes both of the last two; once the correction is
  // stornoed, the storno returns. Euro, a foreign buyer, delivery lines, line data or a differing
  // novat removes the correction alone.
  const VariantCase cases[] = {
    {"invoice from a pro forma", [](DocumentFacts& f) { f.baseStatus = 352; f.baseId = 3; }, false, 0, true, false,
     LINE_TABLE | REVERSE_CHARGE | SETTLEMENTS},
    {"new invoice", [](DocumentFacts& f) { f.isNew = true; }, false, 0, false, false, 0},
    {"storno of an invoice", [](DocumentFacts& f) { f.baseId = 3; }, false, 0, true, false,
     ROUNDING | PAYMENT | CURRENCY | DATES | BUYER_PANEL | LINE_TABLE | REVERSE_CHARGE},
    {"correction of an invoice", [](DocumentFacts& f) { f.baseId = 3; }, false, 0, true, false,
     BUYER_PANEL | ROUNDING | PAYMENT | CURRENCY | DATES},
    {"advance invoice of a request", [](DocumentFacts& f) { f.baseStatus = 353; f.baseId = 3; }, false, 0, true, false,
     FULFILMENT | DEADLINE | SETTLEMENTS},
    {"invoice with a storno", [](DocumentFacts& f) { f.stornoCount = 1; }, true, NEW_INVOICE | NEW_OFFER, false, false,
     0},
    {"invoice with a correction", [](DocumentFacts& f) { f.correctionCount = 1; }, true, NEW_INVOICE | NEW_OFFER, false,
     false, 0},
    {"invoice whose correction was stornoed",
     [](DocumentFacts& f) { f.correctionCount = 1; f.correctionHasStorno = true; }, true,
     NEW_INVOICE | NEW_OFFER | NEW_STORNO, false, false, 0},
    {"invoice in euro", [](DocumentFacts& f) { f.currency = "EUR"; }, true, NEW_INVOICE | NEW_OFFER | NEW_STORNO, false,
     false, 0},
    {"invoice to a foreign buyer", [](DocumentFacts& f) { f.buyerCountryCode = "de"; }, true,
     NEW_INVOICE | NEW_OFFER | NEW_STORNO, false, false, 0},
    {"invoice with delivery-note lines", [](DocumentFacts& f) { f.deliveryLines = 2; }, true,
     NEW_INVOICE | NEW_OFFER | NEW_STORNO, false, false, 0},
    {"invoice with line data", [](DocumentFacts& f) { f.lineData = true; }, true, NEW_INVOICE | NEW_OFFER | NEW_STORNO,
     false, false, 0},
    {"invoice of another class than its seller", [](DocumentFacts& f) { f.novat = 2; f.sellerNovat = 0; }, true,
     NEW_INVOICE | NEW_OFFER | NEW_STORNO, false, false, 0},
    {"correction with a storno", [](DocumentFacts& f) { f.stornoCount = 1; }, false, 0, false, false, 0},
    {"untouched advance invoice", [](DocumentFacts& f) { f.advanceUntouched = true; }, true, NEW_STORNO, false, false,
     0},
    {"incoming delivery note nobody used", [](DocumentFacts&) {}, true, NEW_INCOMING_DELIVERY, false, true, 0},
    {"delivery note of which a line is invoiced", [](DocumentFacts& f) { f.deliveryLinesUsed = 1; }, true,
     NEW_DELIVERY, false, false, 0},
    {"pro forma with an invoice", [](DocumentFacts& f) { f.invoiceCount = 1; }, true, NEW_PROFORMA | NEW_ORDER, false,
     false, SETTLEMENTS},
    {"advance request with an advance invoice", [](DocumentFacts& f) { f.advanceCount = 1; }, false, 0, false, false,
     SETTLEMENTS},
    {"invoice from an advance request", [](DocumentFacts& f) { f.baseStatus = 353; f.baseId = 3; }, false, 0, true,
     false, SETTLEMENTS},
  };
  ASSERT_EQ(sizeof status / sizeof *status, sizeof cases / sizeof *cases);
  for (size_t i = 0; i < sizeof cases / sizeof *cases; i++) {
    const VariantCase& c = cases[i];
    SCOPED_TRACE(c.what);
    const DocumentFacts plain = stored(status[i]);
    // The change works on a copy, because the plain facts are needed again below for the disabled
    // mask.
    DocumentFacts facts = plain;
    c.change(facts);
    const EditorState state = editorState(facts);
    EXPECT_EQ(c.followUp, state.followUp);
    EXPECT_EQ(c.entries, state.followUpEntries);
    EXPECT_EQ(c.deletable, state.deleteEnabled);
    EXPECT_EQ(c.revocable, state.revokeEnabled);
    // The OR means a change may add disabled controls but not release one. A row may repeat a bit
    // that is already set: the last row names SETTLEMENTS, which a plain 101 disables anyway.
    EXPECT_EQ(editorState(plain).disabled | c.disabled, state.disabled);
  }
  // A product issue not stored yet is open: only its own row applies.
  DocumentFacts issue = stored(801);
  issue.isNew = true;
  // closed was worked out when the facts were built, so setting isNew does not update it and both
  // fields are set by hand.
  issue.closed = false;
  const EditorState state = editorState(issue);
  // The first two flags are the row of 801 in stateCases. SETTLEMENTS joins them because this
  // status has no settlement list, and nothing from closedControls may appear.
  EXPECT_EQ(REVERSE_CHARGE | CURRENCY_RATE | SETTLEMENTS, state.disabled);
  EXPECT_TRUE(state.infoPanelHidden);
  EXPECT_FALSE(state.deleteEnabled);
}

// Ties three rules together: whether the editor needs its pages, whether it needs a base
// reference, and whether the settlement list is usable.
TEST(EditorRulesTest, EveryStatusHasItsPagesSettlementsAndBaseReference) {
  struct Case { int status; bool tabbook; bool tabbookFromProforma; bool baseReferenceFromProforma; };
  // Without a base document; then made from a pro forma (352).
  const Case cases[] = {
    {101, false, true, true}, {102, false, true, true}, {103, false, true, true}, {104, true, true, false},
    {151, true, true, false}, {152, true, true, false}, {153, true, true, false}, {154, true, true, false},
    {201, false, true, false}, {202, false, true, false}, {251, true, true, false}, {252, false, true, false},
    {301, false, true, false}, {302, false, false, false}, {303, false, true, false}, {351, false, true, false},
    {352, true, true, false}, {353, true, true, false}, {401, false, true, false}, {451, false, true, false},
    {452, false, true, false}, {501, false, false, false}, {502, false, true, false}, {551, false, true, false},
    {552, false, true, false}, {601, false, true, false}, {651, false, true, false}, {801, false, true, false},
  };
  ASSERT_EQ(sizeof everyStatus / sizeof *everyStatus, sizeof cases / sizeof *cases);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    EXPECT_EQ(c.tabbook, needTabbook(c.status, 0));
    EXPECT_EQ(c.tabbookFromProforma, needTabbook(c.status, 352));
    // A base of 353 must give the same answers as 352 for pages and references. The two differ in
    // the settlement rule below.
    EXPECT_EQ(c.tabbookFromProforma, needTabbook(c.status, 353));
    EXPECT_EQ(c.status == 102 || c.status == 103, needBaseReference(c.status, 0));
    EXPECT_EQ(c.baseReferenceFromProforma, needBaseReference(c.status, 352));
    EXPECT_EQ(c.baseReferenceFromProforma, needBaseReference(c.status, 353));

    DocumentFacts facts = stored(c.status);
    // Without a base document the settlement list is enabled exactly where the pages are needed.
    EXPECT_EQ(c.tabbook, settlementListEnable(facts));
    // Having the pages is not enough here. Made from 352, a 101 has its pages but a disabled list,
    // while a 104 keeps its list enabled.
    facts.baseStatus = 352;
    // Payments of a pro forma stay with it; those of a request with the request.
    EXPECT_EQ(c.tabbookFromProforma && c.status != 101 && c.status != 151, settlementListEnable(facts));
    facts.baseStatus = 353;
    EXPECT_FALSE(settlementListEnable(facts));
    // Starts again from plain facts, since the base status set above would hide the effect of the
    // counts.
    facts = stored(c.status);
    facts.invoiceCount = 1;
    facts.advanceCount = 1;
    // Documents made from this one turn the list off for 352 and 353 alone; a 151 with the same
    // counts keeps it.
    EXPECT_EQ(c.tabbook && c.status != 352 && c.status != 353, settlementListEnable(facts));
  }
}

TEST(EditorRulesTest, LineCellsAreEditableByStatusSourceAndItemType) {
  // Turns a string of column digits into a mask: "15" gives 2 + 32 = 34. Each character must be a
  // digit, so columns above 9 cannot be written this way.
  auto bits = [](const char* columns) {
    unsigned result = 0;
    for (const char* c = columns; *c; c++) result |= 1u << (*c - '0');
    return result;
  };
  // Editable columns of a catalogue product line taken from an advance,
  // from a delivery note, entered; then of a storno without a base document.
  struct Case { int status; const char* advance; const char* delivery; const char* entered; };
  const Case cases[] = {
    {101, "15", "12", "01258"}, {102, "012345", "012345", "012345"}, {103, "0125", "0125", "0125"},
    {104, "15", "15", "15"}, {201, "0125", "12", "0125"}, {202, "0125", "0125", "0125"},
    {301, "0125", "0125", "0125"}, {302, "0125", "0125", "0125"}, {303, "15", "15", "15"},
    {401, "0125", "0125", "0125"}, {501, "0125", "0125", "0125"}, {502, "0125", "0125", "0125"},
    {601, "012", "012", "012"}, {801, "012", "012", "012"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    // The three calls vary the item type along with the source, so the expected columns must
    // follow from status and source whichever of these types the line has.
    EXPECT_EQ(bits(c.advance), editableColumns(c.status, -1, InvoiceItem::SOURCE_ADVANCE, InvoiceItem::ITEM_PRODUCT));
    EXPECT_EQ(bits(c.delivery), editableColumns(c.status, -1, InvoiceItem::SOURCE_DELIVERY, InvoiceItem::ITEM_SERVICE));
    EXPECT_EQ(bits(c.entered), editableColumns(c.status, -1, InvoiceItem::SOURCE_ENTERED, InvoiceItem::ITEM_SUITE));
    // Stored lines without a catalogue link follow the status; typed ones never.
    EXPECT_EQ(bits(c.entered), editableColumns(c.status, -1, InvoiceItem::SOURCE_ENTERED, InvoiceItem::ITEM_ADVANCE));
    // With ITEM_NONE the answer is the same for each status in the table: columns 0 to 5 and 8.
    EXPECT_EQ(bits("0123458"), editableColumns(c.status, -1, InvoiceItem::SOURCE_ENTERED, InvoiceItem::ITEM_NONE));
  }
  for (int status : everyStatus) {
    SCOPED_TRACE(status);
    const unsigned editable = editableColumns(status, 5, InvoiceItem::SOURCE_ENTERED, InvoiceItem::ITEM_PRODUCT);
    // Columns 6 and 7 stay locked on this kind of line whatever the status.
    EXPECT_EQ(0u, editable & bits("67"));
    // The second argument decides for a storno: with -1 the table above allows columns 0 to 5,
    // with 5 nothing may be edited.
    if (status == 102) {
      EXPECT_EQ(0u, editable);
    } else if (status > 104 && status != 201 && status != 202 && (status < 301 || status > 303) && status != 401 &&
               status != 501 && status != 502) {
      // Reached by statuses such as 151 or 252, which keep the first three columns. The statuses
      // excluded by the condition are checked here for columns 6 and 7 only.
      EXPECT_EQ(bits("012"), editable);
    }
  }
  // True opens columns 3, 4 and 5 of a new item; false leaves column 5.
  EXPECT_EQ(bits("345"), newItemColumns(true));
  EXPECT_EQ(bits("5"), newItemColumns(false));
}

TEST(EditorRulesTest, EveryStatusHasItsPanelTitlesAndLineCommands) {
  for (int status : everyStatus) {
    SCOPED_TRACE(status);
    // The seller's title and the issuer are separate questions. They part at 401 to 452, where the
    // seller is titled as supplier although the owner issues the document.
    const bool supplier = (status >= 201 && status <= 252) || (status >= 501 && status <= 552) ||
                          (status >= 401 && status <= 452);
    const bool ownerSells = !((status >= 201 && status <= 252) || (status >= 501 && status <= 552));
    const PanelTitles titles = panelTitles(status);
    EXPECT_EQ(supplier ? "Szállító adatai" : "Eladó adatai", str(titles.seller));
    EXPECT_EQ("Vevő adatai", str(titles.buyer));
    EXPECT_EQ(ownerSells, titles.issuedByOwner);

    const bool closed = stored(status).closed;
    const bool advance = status == 104 || status == 154 || status == 303 || status == 353;
    EXPECT_EQ(!closed && !advance, linesChangeable(status, closed));
    // The order matters: 103 gets 2 before closing is looked at. After that a closed document, 102
    // and 801 get 0, and the rest get 1.
    const int comment = status == 103 ? 2 : (!closed && status != 102 && status != 801) ? 1 : 0;
    EXPECT_EQ(comment, itemCommentRule(status));
  }
  // 720 and 740 are outside everyStatus; they pin down how the title, issuer and comment rules
  // answer numbers beyond the listed ones.
  EXPECT_EQ("Szállító adatai", str(panelTitles(720).seller));
  EXPECT_FALSE(panelTitles(720).issuedByOwner);
  EXPECT_TRUE(panelTitles(740).issuedByOwner);
  EXPECT_EQ(1, itemCommentRule(740));
}

TEST(EditorRulesTest, SearchesStartAfterAsManyBytesAsTheCatalogueHasDigits) {
  struct Case { int count; int catalogue; int partners; };
  // The catalogue minimum is the number of digits less one, but at least 1: 99 gives 1, 100 gives
  // 2, 10000 gives 4. The partner minimum is one lower, so 100 gives 1, except that an empty list
  // gives -1.
  const Case cases[] = {
    {0, 1, -1}, {1, 1, 0}, {9, 1, 0}, {10, 1, 0}, {11, 1, 0}, {99, 1, 0}, {100, 2, 1},
    {999, 2, 1}, {1000, 3, 2}, {9999, 3, 2}, {10000, 4, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    EXPECT_EQ(c.catalogue, catalogueSearchMinimum(c.count));
    EXPECT_EQ(c.partners, partnerSearchMinimum(c.count));
  }
}

}
