/*
 * Keeps a document's state in memory: building and copying it, the rules that follow from its
 * status code, its labels, and the upkeep of its lines, partners, VAT items and translator. The
 * status rules are switches or comparisons on the code, and a code without a case takes the
 * default branch, so a new status has to be weighed in each of them. The document frees its lines,
 * partner copies, VAT items and default translator, while the filtered line lists only point into
 * it. Printed texts go through the document's current translator, status names through gettext.
 */
#include "Invoice.h"

#include "DefaultTranslator.h"
#include "Partner.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "VATItem.h"

#include <libintl.h>

#include <cstring>
#include <string>

namespace Korvane {

FXIMPLEMENT(Invoice, Entity, nullptr, 0)

Invoice::Invoice() : Invoice(0) {}

// Allocates the partner copies and the default translator that the destructor frees. The
// translator points to the document's own default from the start, so tr works before any other is
// set.
Invoice::Invoice(int id) : Entity(id), seller(new Partner), buyer(new Partner), defaultTranslator(new DefaultTranslator) {
  translator = defaultTranslator;
}

// Partners are cloned and lines copied, so the new document shares neither with its source.
// Members missing from the list start at their defaults in the header: the base document id and
// the stored status are -1, for example, and no VAT items are taken over.
Invoice::Invoice(const Invoice& source, STATUS_TYPE code)
    : Entity(source),
      DataBaseValueLoader(),
      seller(source.seller->clone()),
      buyer(source.buyer->clone()),
      currencyRates(source.currencyRates),
      vatRates(source.vatRates),
      copies(source.copies),
      origin(source.origin),
      paid(source.paid),
      baseCurrency(source.baseCurrency),
      homeCurrency(source.homeCurrency),
      currency(source.currency),
      currencyId(source.currencyId),
      payment(source.payment),
      paymentId(source.paymentId),
      compilance(source.compilance),
      deadline(source.deadline),
      created(source.created),
      comment(source.comment),
      reference(source.reference),
      status(source.status),
      roundType(source.roundType),
      novat(source.novat),
      currencyRate(source.currencyRate),
      defaultTranslator(new DefaultTranslator) {
  if (code != 0) status = code;
  // Has to follow the line above, as the side depends on the final status: an INVOICE copied as
  // OPEN_ORDER makes the owner the buyer.
  ownerIsSeller = !isOwnerBuyerStatus(status);
  // The source's default translator dies with the source, so the copy uses its own. A translator
  // set from outside belongs to its giver and is shared.
  translator = source.translator == source.defaultTranslator ? defaultTranslator : source.translator;
  for (FX::FXint i = 0; i < source.items.no(); i++) {
    InvoiceItem* line = new InvoiceItem(this, *source.items[i]);
    // The copy must not carry the id of the source's line, which stands for a different line.
    line->setId(0);
    // Set on each line whatever price type the source's line had.
    line->priceType = InvoiceItem::PRICE_FIXED;
    // Resetting a price later goes back to the pro forma's price.
    if (source.status == PROFORMA) {
      line->origPrice = line->itemPrice;
      line->origCurrency = currency;
    }
    items.append(line);
  }
}

// Frees only the default translator; one given through setTranslator is left to its giver.
Invoice::~Invoice() {
  delete defaultTranslator;
  for (FX::FXint i = 0; i < items.no(); i++) delete items[i];
  clearVATItems();
  delete seller;
  delete buyer;
}

void Invoice::detectId(TobrelDatabase*) {}

// Answers null when the database has no application, so callers test the result. The database
// itself must not be null.
TobrelSettings* Invoice::settingsOf(TobrelDatabase* db) { return db->getApp() ? db->getApp()->settings : nullptr; }

// Leaves ownerIsSeller as it was; setFromOwner works out the side for a code.
void Invoice::setStatus(STATUS_TYPE code) { status = code; }

// The Hungarian text is the gettext key, so rewording it here loses its translations until the
// catalogues follow. Without a catalogue entry gettext answers the key itself. The result must not
// be modified or freed.
const char* Invoice::getStatusName(STATUS_TYPE code) {
  switch (code) {
    case OPEN_INVOICE: return gettext("Szerkesztés alatt lévő kimenő számla");
    case OPEN_STORNO: return gettext("Szerkesztés alatt lévő sztornó");
    case OPEN_CORRECTION: return gettext("Szerkesztés alatt lévő helyesbítés");
    case OPEN_ADVANCE: return gettext("Szerkesztés alatt lévő előlegszámla");
    case INVOICE: return gettext("Rögzített számla");
    case STORNO: return gettext("Rögzített sztornó");
    case CORRECTION: return gettext("Rögzített helyesbítés");
    case ADVANCE: return gettext("Előlegszámla");
    case OPEN_INCOMING: return gettext("Szerkesztés alatt lévő bejövő számla");
    case OPEN_INCOMING_DELIVERY: return gettext("Szerkesztés alatt lévő bejövő szállítólevél");
    case INCOMING: return gettext("Rögzített bejövő számla");
    case INCOMING_DELIVERY: return gettext("Rögzített bejövő szállítólevél");
    case OPEN_OFFER: return gettext("Szerkesztés alatt lévő ajánlat");
    case OPEN_PROFORMA: return gettext("Szerkesztés alatt lévő pro forma");
    case OPEN_ADVANCE_REQUEST: return gettext("Szerkesztés alatt lévő előlegbekérő");
    case OFFER: return gettext("Rögzített ajánlat");
    case PROFORMA: return gettext("Rögzített pro forma");
    case ADVANCE_REQUEST: return gettext("Rögzített előlegbekérő");
    case OPEN_DELIVERY: return gettext("Szerkesztés alatt lévő szállítólevél");
    case DELIVERY: return gettext("Rögzített szállítólevél");
    case REVOKED_DELIVERY: return gettext("Visszavont szállítólevél");
    case OPEN_ORDER: return gettext("Szerkesztés alatt lévő megrendelés");
    case OPEN_ORDER_CONFIRMATION: return gettext("Szerkesztés alatt lévő visszaigazolás");
    case ORDER: return gettext("Rögzített megrendelés");
    case ORDER_CONFIRMATION: return gettext("Visszaigazolt megrendelés");
    case OPEN_OWN_USE: return gettext("Szerkesztés alatt lévő beszerzés saját célra");
    case OWN_USE: return gettext("Rögzített beszerzés saját célra");
    case PRODUCT_ISSUE: return gettext("Termék kiadása");
    case LIST_OPEN_INVOICES: return gettext("Nyitott számlák");
    case LIST_INCOMING: return gettext("Bejövő számlák");
    case LIST_INCOMING_DELIVERIES: return gettext("Bejövő szállítólevelek");
    case LIST_OFFERING: return gettext("Ajánlattétel");
    case LIST_OPEN_OFFERS: return gettext("Nyitott ajánlatok");
    case LIST_OFFERS: return gettext("Rögzített ajánlatok");
    case LIST_ADVANCE_REQUESTS: return gettext("Előlegbekérő");
    case LIST_DELIVERIES: return gettext("Szállítólevél");
    case LIST_INVOICES: return gettext("Rögzített számlák");
    case LIST_ORDERS: return gettext("Megrendelések");
    case LIST_CONFIRMATIONS: return gettext("Visszaigazolások");
    case LIST_OWN_USE: return gettext("Beszerzés saját célra");
    default: return gettext("Számla");
  }
}

// A draft and its issued form share one title. The text comes from the document's translator, so
// it can be in another language than the status names of the program.
FX::FXString Invoice::getPrintName() {
  switch (status) {
    case OPEN_STORNO: case STORNO: return tr("SZTORNÓ SZÁMLA", nullptr);
    case OPEN_CORRECTION: case CORRECTION: return tr("HELYESBÍTŐ SZÁMLA", nullptr);
    case OPEN_ADVANCE: case ADVANCE: return tr("SZÁMLA ELŐLEGRŐL", nullptr);
    case OPEN_INCOMING: case INCOMING: return tr("BEJÖVŐ SZÁMLA", nullptr);
    case OPEN_INCOMING_DELIVERY: case INCOMING_DELIVERY: return tr("BEJÖVŐ SZÁLLÍTÓLEVÉL", nullptr);
    case OPEN_OFFER: case OFFER: return tr("AJÁNLAT", nullptr);
    case OPEN_PROFORMA: case PROFORMA: return tr("PRO FORMA", nullptr);
    case OPEN_ADVANCE_REQUEST: case ADVANCE_REQUEST: return tr("ELŐLEGBEKÉRŐ", nullptr);
    case OPEN_DELIVERY: case DELIVERY: return tr("SZÁLLÍTÓLEVÉL", nullptr);
    case OPEN_ORDER: case ORDER: return tr("MEGRENDELÉS", nullptr);
    case OPEN_ORDER_CONFIRMATION: case ORDER_CONFIRMATION: return tr("MEGRENDELÉS VISSZAIGAZOLÁS", nullptr);
    case PRODUCT_ISSUE: return tr("TERMÉK KIADÁS", nullptr);
    default: return tr("SZÁMLA", nullptr);
  }
}

bool Invoice::isAdvanceStatus(STATUS_TYPE code) {
  return code == OPEN_ADVANCE || code == ADVANCE || code == OPEN_ADVANCE_REQUEST || code == ADVANCE_REQUEST;
}

// Each open code becomes its issued code, 50 higher: OPEN_STORNO 102 gives STORNO 152. Some list
// codes go straight to the issued kind of their list, as 701 gives 151. Any other code comes back
// unchanged, so an issued status maps to itself.
Invoice::STATUS_TYPE Invoice::getStatus4Save(STATUS_TYPE code) {
  switch (code) {
    case OPEN_INVOICE: case LIST_OPEN_INVOICES: return INVOICE;
    case OPEN_STORNO: return STORNO;
    case OPEN_CORRECTION: return CORRECTION;
    case OPEN_ADVANCE: return ADVANCE;
    case OPEN_INCOMING: case LIST_INCOMING: return INCOMING;
    case OPEN_INCOMING_DELIVERY: return INCOMING_DELIVERY;
    case OPEN_OFFER: case LIST_OFFERING: return OFFER;
    case OPEN_PROFORMA: return PROFORMA;
    case OPEN_ADVANCE_REQUEST: return ADVANCE_REQUEST;
    case OPEN_DELIVERY: case LIST_DELIVERIES: return DELIVERY;
    case OPEN_ORDER: return ORDER;
    case OPEN_ORDER_CONFIRMATION: return ORDER_CONFIRMATION;
    case OPEN_OWN_USE: case LIST_OWN_USE: return OWN_USE;
    default: return code;
  }
}

// The base status matters only for an open invoice: one made from a pro forma keeps the prices
// agreed there. The other codes listed allow pricing whatever the base is.
bool Invoice::isStatus4Pricing(STATUS_TYPE code, STATUS_TYPE base) {
  switch (code) {
    case OPEN_INVOICE: return base != PROFORMA;
    case OPEN_CORRECTION: case OPEN_OFFER: case OPEN_PROFORMA: case OPEN_DELIVERY:
    case LIST_OPEN_INVOICES: case LIST_OFFERING: case LIST_DELIVERIES: case PRODUCT_ISSUE:
      return true;
    default: return false;
  }
}

// Incoming documents and orders have the owner as buyer; for any other code the owner counts as
// the seller. The copy constructor and setFromOwner both derive ownerIsSeller from this answer.
bool Invoice::isOwnerBuyerStatus(STATUS_TYPE code) {
  switch (code) {
    case OPEN_INCOMING: case OPEN_INCOMING_DELIVERY: case INCOMING: case INCOMING_DELIVERY:
    case OPEN_ORDER: case OPEN_ORDER_CONFIRMATION: case ORDER: case ORDER_CONFIRMATION: case LIST_INCOMING:
      return true;
    default: return false;
  }
}

bool Invoice::isStatusClosed() const {
  switch (status) {
    case INVOICE: case STORNO: case CORRECTION: case ADVANCE: case INCOMING: case INCOMING_DELIVERY:
    case OFFER: case PROFORMA: case ADVANCE_REQUEST: case DELIVERY: case REVOKED_DELIVERY:
    case ORDER: case ORDER_CONFIRMATION: case OWN_USE:
      return true;
    // A product issue has a single code for both stages, so isNew tells whether it is still a
    // draft.
    case PRODUCT_ISSUE: return !isNew;
    default: return false;
  }
}

bool Invoice::isInventoryAdd(TobrelDatabase* db) {
  if (status == INCOMING || status == INCOMING_DELIVERY) return true;
  if (status != REVOKED_DELIVERY) return false;
  TobrelSettings* settings = settingsOf(db);
  // A revoked delivery note brings goods back only when the owner was its seller. Without settings
  // the owner is unknown and the answer is false.
  return settings && seller->getId() == settings->getOwnerId();
}

bool Invoice::isInventoryDelivery() const { return status == DELIVERY || status == REVOKED_DELIVERY; }

// Goes from a list to its draft status, where getStatus4Save goes to the issued one: LIST_OFFERING
// 730 gives OPEN_OFFER 301 here and OFFER 351 there. A code without a case stays as it is.
void Invoice::setStatus4Collection() {
  switch (status) {
    case LIST_OPEN_INVOICES: status = OPEN_INVOICE; break;
    case LIST_INCOMING: status = OPEN_INCOMING; break;
    case LIST_INCOMING_DELIVERIES: status = OPEN_INCOMING_DELIVERY; break;
    case LIST_OFFERING: case LIST_OPEN_OFFERS: status = OPEN_OFFER; break;
    case LIST_ADVANCE_REQUESTS: status = OPEN_ADVANCE_REQUEST; break;
    case LIST_DELIVERIES: status = OPEN_DELIVERY; break;
    case LIST_ORDERS: status = OPEN_ORDER; break;
    case LIST_OWN_USE: status = OPEN_OWN_USE; break;
    default: break;
  }
}

// Judges the code passed in, not the document's status, and leaves the status untouched.
void Invoice::setFromOwner(int code) { ownerIsSeller = !isOwnerBuyerStatus(STATUS_TYPE(code)); }

FX::FXString Invoice::getInvoiceLabel() {
  // Made in one piece: every check message of the document carries it.
  const char* const statusName = getStatusName(status);
  std::string label("[");
  // The 12 covers two brackets and at most three separators of three characters, 11 in all, so
  // appending does not reallocate.
  label.reserve(size_t(reference.length() + buyer->name.length() + created.length()) + strlen(statusName) + 12);
  for (const FX::FXString* part : {&reference, &buyer->name}) {
    // An empty part is left out with its separator: reference "A-1" and no buyer name give "[A-1 -
    // date - status name]". The issue date is not tested, so an empty one still leaves its
    // separator.
    if (part->empty()) continue;
    label.append(part->text(), size_t(part->length()));
    label.append(" - ");
  }
  label.append(created.text(), size_t(created.length()));
  label.append(" - ");
  label.append(statusName);
  label.push_back(']');
  return FX::FXString(label.data(), FX::FXint(label.size()));
}

// The first text marks stornos and corrections, the second the documents that are not financial
// vouchers. The remaining codes, plain and advance invoices among them, get an empty text.
FX::FXString Invoice::getDisclaimer() const {
  switch (status) {
    case OPEN_STORNO: case OPEN_CORRECTION: case STORNO: case CORRECTION:
      return tr("Számlával egy tekintet alá eső okirat", nullptr);
    case OPEN_INCOMING: case OPEN_INCOMING_DELIVERY: case INCOMING: case INCOMING_DELIVERY:
    case OPEN_OFFER: case OPEN_PROFORMA: case OPEN_ADVANCE_REQUEST: case OFFER: case PROFORMA: case ADVANCE_REQUEST:
    case OPEN_DELIVERY: case DELIVERY: case OPEN_ORDER: case OPEN_ORDER_CONFIRMATION: case ORDER:
    case ORDER_CONFIRMATION: case OPEN_OWN_USE: case OWN_USE: case PRODUCT_ISSUE:
      return tr("Nem pénzügyi bizonylat. ÁFA visszaigénylésre nem használható.", nullptr);
    default: return FX::FXString();
  }
}

// Only 1 prints as the original. The member starts at 2, so a document counts as a copy until it
// is set.
FX::FXString Invoice::getOrigin() const { return origin == 1 ? tr("Eredeti", nullptr) : tr("MÁSOLAT", nullptr); }

// Gives the short code of the exemption class, untranslated. A nonzero `plain` suppresses it, and
// classes other than these two have none.
FX::FXString Invoice::getVATName(unsigned char plain) const {
  if (plain) return FX::FXString();
  if (novat == NOVAT_SUBJECTIVE) return "AM";
  if (novat == NOVAT_REVERSE_CHARGE) return "FA";
  return FX::FXString();
}

// Changes the name alone; paymentId keeps its value.
void Invoice::setPayment(const FX::FXString& name) { payment = name; }

void Invoice::setFutureDate(FUTUREDATE_TYPE value) { futureDate = value; }

bool Invoice::isPaid() const { return paid; }

void Invoice::setPaid(unsigned char value) { paid = value != 0; }

// Takes ownership: the line must come from new and is deleted by eraseItem or the destructor.
void Invoice::addInvoiceItem(InvoiceItem* item) { items.append(item); }

bool Invoice::removeInvoiceItem(int index) {
  eraseItem(index);
  return true;
}

// The index must name an existing line. Pointers to it, such as those in a list from
// getProductItems, are invalid afterwards. Its id is not added to deletedItemIds here.
void Invoice::eraseItem(int index) {
  delete items[index];
  items.erase(index);
}

FX::FXArray<int> Invoice::clearInvoiceItems(InvoiceItem::ITEM_SOURCE_TYPE source) {
  FX::FXArray<int> removed;
  const FXExt::FXDecimal zero(0, 0, 4);
  for (FX::FXint i = 0; i < items.no(); i++) {
    const InvoiceItem* line = items[i];
    bool selected = false;
    if (source == InvoiceItem::SOURCE_ENTERED) {
      selected = true;
    } else if (source == InvoiceItem::SOURCE_ADVANCE || source == InvoiceItem::SOURCE_DELIVERY) {
      // Lines with a zero or negative quantity stay, and a source type other than these three
      // selects nothing.
      selected = line->sourceType == source && line->quantity > zero;
    }
    if (selected) removed.append(i);
  }
  // Each erase moves the later lines down by one, so the k-th index is lowered by k: for 1 and 3
  // it erases 1, then 2. The answer still holds the indexes from before the removal.
  for (FX::FXint k = 0; k < removed.no(); k++) eraseItem(removed[k] - k);
  return removed;
}

// Counts lines of any quantity, so the number can exceed what clearInvoiceItems would remove for
// the same source.
int Invoice::countItemsWithSourceType(InvoiceItem::ITEM_SOURCE_TYPE source) const {
  int count = 0;
  for (FX::FXint i = 0; i < items.no(); i++) {
    if (items[i]->sourceType == source) count++;
  }
  return count;
}

namespace {

// The caller deletes the list but not the lines in it. It is a snapshot: lines added later are
// missing, and erased ones leave dangling pointers.
FX::FXObjectListOf<InvoiceItem>* itemsOfType(const FX::FXObjectListOf<InvoiceItem>& items, InvoiceItem::ITEM_TYPE type) {
  FX::FXObjectListOf<InvoiceItem>* selected = new FX::FXObjectListOf<InvoiceItem>;
  for (FX::FXint i = 0; i < items.no(); i++) {
    if (items[i]->itemType == type) selected->append(items[i]);
  }
  return selected;
}

}

FX::FXObjectListOf<InvoiceItem>* Invoice::getProductItems() { return itemsOfType(items, InvoiceItem::ITEM_PRODUCT); }

FX::FXObjectListOf<InvoiceItem>* Invoice::getServiceItems() { return itemsOfType(items, InvoiceItem::ITEM_SERVICE); }

FX::FXObjectListOf<InvoiceItem>* Invoice::getSuiteItems() { return itemsOfType(items, InvoiceItem::ITEM_SUITE); }

void Invoice::setItemsPriceType(InvoiceItem::ITEM_PRICE_TYPE type) {
  for (FX::FXint i = 0; i < items.no(); i++) items[i]->priceType = type;
}

// Different ids settle it at once; otherwise the texts are compared one by one and the bank
// accounts last. A partner field takes part only if it is listed here, so a new one that matters
// has to be added.
bool Invoice::isActorsDifferent(Partner* a, Partner* b) {
  if (a->getId() != b->getId()) return true;
  FX::FXString Partner::*const texts[] = {&Partner::name, &Partner::countryname, &Partner::zip, &Partner::city,
                                                 &Partner::housenumber, &Partner::placename, &Partner::placetype,
                                                 &Partner::building, &Partner::stairway, &Partner::floor, &Partner::door,
                                                 &Partner::taxnr, &Partner::eutaxnr};
  for (FX::FXString Partner::*text : texts) {
    if (a->*text != b->*text) return true;
  }
  return !a->sameBankAccountList(b);
}

// The source wins even when its text is empty: a floor "2" overwrites an empty one, and an empty
// door clears the target's door. The other address fields are not touched.
void Invoice::keepBuildingStairwayFloorDoor(Partner* from, Partner* to) {
  FX::FXString Partner::*const texts[] = {&Partner::building, &Partner::stairway, &Partner::floor, &Partner::door};
  for (FX::FXString Partner::*text : texts) {
    if (from->*text != to->*text) to->*text = from->*text;
  }
}

// Takes ownership; clearVATItems deletes the item.
void Invoice::addVATItem(VATItem* item) { vatItems.append(item); }

void Invoice::clearVATItems() {
  for (FX::FXint i = 0; i < vatItems.no(); i++) delete vatItems[i];
  // Emptying the array keeps the deleted items from being freed again by the next call or by the
  // destructor.
  vatItems.clear();
}

// Null brings back the default, so the translator is set in either case. A given one is only
// borrowed and must outlive its use here.
FX::FXTranslator* Invoice::setTranslator(FX::FXTranslator* given) {
  translator = given ? given : defaultTranslator;
  return translator;
}

// Passes no context. With the default translator the answer is the message pointer itself, so the
// caller must not free it.
const char* Invoice::tr(const char* message, const char* hint) const { return translator->tr(nullptr, message, hint); }

// Resets these members only; lines, partners, status and currencies stay. A translator given
// earlier is dropped, so it has to be set again afterwards.
void Invoice::init() {
  novat = NOVAT_NORMAL;
  roundType = ROUND_NONE;
  futureDate = FUTUREDATE_DEFAULT;
  paid = false;
  delete defaultTranslator;
  defaultTranslator = new DefaultTranslator;
  // Needed even when the default was already in use, as the translator would otherwise still point
  // to the object just deleted.
  translator = defaultTranslator;
  refreshRate = true;
}

}
