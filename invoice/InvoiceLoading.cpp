/*
 * Loads an Invoice and its lines from the database and fills in what a new document lacks. The
 * init methods set the owner, rates, dates and currency, and can share look-ups between documents
 * through FileDefaults. loadInvoice reads the document's row through processValue, then refreshes
 * the partners and settles rounding and the exchange rate, which depend on the cells just read.
 * loadInvoiceItems appends the stored lines and works out the type, VAT rate and source of each.
 * Both select lists are read by position, so a change in one must be matched in the code that
 * takes its cells.
 */
#include "Invoice.h"

#include "CheckRoutines.h"
#include "Currency.h"
#include "DocumentClock.h"
#include "EntityPluginProxy.h"
#include "InvoiceItemLoader.h"
#include "InvoiceTranslator.h"
#include "Partner.h"
#include "RatesLoader.h"
#include "VatLoader.h"
#include "Statement.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"

#include <libintl.h>

namespace Korvane {

namespace {

// The seller's or the buyer's address and numbers as the row lists them
// after the name: zip, city, place name, place type, house number,
// building, stairway, floor, door, tax number, bank account.
void addressCell(Partner* copy, int position, const char* cell) {
  const char* text = cell ? cell : "";
  switch (position) {
    case 1: copy->zip = text; break;
    case 2: copy->city = text; break;
    case 3: copy->placename = text; break;
    // Tests the cell itself, not text: a place type absent from the joined table arrives as null
    // and gets the label, while a stored empty name stays empty.
    case 4: copy->placetype = cell ? text : gettext("[nincs]"); break;
    case 5: copy->housenumber = text; break;
    case 6: copy->building = text; break;
    case 7: copy->stairway = text; break;
    case 8: copy->floor = text; break;
    case 9: copy->door = text; break;
    case 10: copy->taxnr = text; break;
    case 11: copy->bankaccount = text; break;
    default: break;
  }
}

// The document's own account text joins the accounts of the partner read
// from the catalogue; an account the partner has already is not repeated.
void addAccounts(Partner* partner, const FX::FXString& text) {
  // The list does not free its elements, so each account made here is either handed to the
  // partner's list or deleted below.
  FX::FXObjectListOf<BankAccount> accounts;
  Partner::convertBankAccount(text, partner->getId(), &accounts);
  BankAccounts& list = *partner->bankAccounts;
  for (FX::FXint i = 0; i < accounts.no(); i++) {
    bool known = false;
    // Looks through the growing list, so an account written twice in the text is added only once.
    for (FX::FXint k = 0; k < list.no() && !known; k++) known = list[k]->bankaccount == accounts[i]->bankaccount;
    if (known)
      delete accounts[i];
    else
      list.append(accounts[i]);
  }
  // The first account of the list becomes the partner's main one, ahead of those just joined from
  // the document.
  if (list.no() > 0) partner->bankaccount = list[0]->bankaccount;
}

// The statuses whose exchange rate is their own: stornos and issued documents.
bool keepsItsRate(int code) {
  // For a status that is not listed, initWith takes the rate from the table when the document has
  // none or refreshRate is set.
  switch (code) {
    case Invoice::OPEN_STORNO: case Invoice::INVOICE: case Invoice::STORNO: case Invoice::CORRECTION: case Invoice::ADVANCE:
    case Invoice::INCOMING: case Invoice::INCOMING_DELIVERY: case Invoice::OFFER: case Invoice::PROFORMA:
    case Invoice::ADVANCE_REQUEST: case Invoice::DELIVERY: case Invoice::REVOKED_DELIVERY: case Invoice::ORDER:
    case Invoice::ORDER_CONFIRMATION: case Invoice::OWN_USE:
      return true;
    default: return false;
  }
}

}

void Invoice::init(TobrelDatabase* db) { initWith(db, nullptr); }

// Meant for several documents in a row with the same defaults object: the first one fills it and
// the later ones read from it instead of the database.
void Invoice::init(TobrelDatabase* db, FileDefaults& defaults) { initWith(db, &defaults); }

// Dates, currencies and country names are set only where they are empty, so values given
// beforehand survive. The order matters: the base currency is needed for an empty currency, and
// the currency for its id and rate.
void Invoice::initWith(TobrelDatabase* db, FileDefaults* defaults) {
  TobrelSettings* settings = settingsOf(db);
  // Only a document whose tables are still empty takes them as they were loaded.
  const bool fresh = currencyRates.no() == 0 && vatRates.no() == 0;
  // The defaults serve in two ways: known takes over what an earlier document stored, learning
  // stores it. A document that already has rates does neither; it loads its own and leaves the
  // defaults as they are.
  const bool known = defaults && defaults->known && fresh;
  const bool learning = defaults && !defaults->known && fresh;
  const int ownerId = known ? defaults->ownerId : settings ? settings->getOwnerId() : 0;
  if (known) {
    currencyRates = defaults->currencyRates;
    vatRates = defaults->vatRates;
  } else {
    loadCurrencyRates(db);
    loadVatRates(db);
  }
  if (learning) {
    defaults->ownerId = ownerId;
    defaults->currencyRates = currencyRates;
    defaults->vatRates = vatRates;
  }
  // On documents where the owner buys, the owner's id goes to the buyer and the other party is the
  // seller.
  ownerIsSeller = !isOwnerBuyerStatus(status);
  Partner* owner = ownerIsSeller ? seller : buyer;
  Partner* other = ownerIsSeller ? buyer : seller;
  owner->setId(ownerId);
  owner->vendor = 1;
  Partner* const copies[] = {seller, buyer};
  for (Partner* copy : copies) {
    // A country name already present is kept together with its code; otherwise both are set to the
    // domestic country.
    if (!copy->countryname.empty()) continue;
    copy->countrycode = "HU";
    // Has its own flag because the document that fills the other defaults may have both countries
    // set and never look this up.
    if (defaults && defaults->domesticKnown) {
      copy->countryname = defaults->domesticCountry;
      continue;
    }
    copy->countryname = getCountry2Id(db, detectCountryByCode("HU", db));
    if (defaults) {
      defaults->domesticCountry = copy->countryname;
      defaults->domesticKnown = true;
    }
  }
  if (other->placetype.empty()) other->placetype = gettext("[nincs]");
  // Gives a value that is not above zero in either case: id 42 makes -42, and an id of 0 or below
  // is taken as it is.
  serialNumber = getId() < 1 ? getId() : -getId();
  if (settings) year = settings->year;

  const FX::FXString today = DocumentClock::today();
  if (compilance.empty()) compilance = today;
  if (created.empty()) created = today;
  FX::FXString due = today;
  if (!payment.empty()) {
    // -1 marks an id or a delay not yet looked up. The id is settled before the delay is asked
    // for.
    if (paymentDelay == -1) {
      if (paymentId == -1) setPaymentId(db);
      setPaymentDelay(db);
    } else if (paymentId == -1) {
      setPaymentId(db);
    }
    // A delay of 8 puts the deadline eight days from today. If it is still negative after the
    // look-up, the deadline falls on today.
    if (paymentDelay >= 0) due = DocumentClock::daysFromToday(paymentDelay);
  }
  if (deadline.empty()) deadline = due;
  // Brings "no base document" to one value; the tests elsewhere ask for below 1 or at least 1.
  if (baseInvoiceId == 0) baseInvoiceId = -1;

  // Kept under its own flag like the domestic country, since a document that has its base currency
  // skips this step.
  if (baseCurrency.empty()) {
    if (defaults && defaults->baseKnown) {
      baseCurrency = defaults->baseCurrency;
    } else {
      setBaseCurrency(db);
      if (defaults) {
        defaults->baseCurrency = baseCurrency;
        defaults->baseKnown = true;
      }
    }
  }
  if (currency.empty()) currency = baseCurrency;
  setCurrencyId(db);
  if (roundType == ROUND_NONE) setRoundType(db);
  // A rate of 390 entered on an open document stays unless refreshRate is set; a rate of 0 is
  // always replaced here.
  if (!keepsItsRate(status) && (refreshRate || currencyRate == 0)) currencyRate = getCurrencyRate(currency);
  if (known) {
    lastGeneratedDate = defaults->lastGeneratedDate;
  } else {
    setLastGeneratedDate(db);
    if (learning) {
      defaults->lastGeneratedDate = lastGeneratedDate;
      // Set last, once the owner, both rate tables and the date are all stored, because a later
      // document takes them together on the strength of this flag.
      defaults->known = true;
    }
  }
  homeCurrency = "HUF";
}

// Finds the creation date of the issued document with the highest reference among those that fit
// the current reference format.
void Invoice::setLastGeneratedDate(TobrelDatabase* db) {
  Statement format(db, "select value from t_settings where name=%name;");
  format.setString("name", "ReferenceFormat");
  FX::FXString mask = format.queryString("", true);
  // Turns the first number placeholder into the wildcard of "like": a format "A.:N:.B" becomes
  // "A%B" and matches any number in between.
  mask.substitute(".:N:.", "%", false);
  // The statuses are tested twice: inside to find the highest reference among issued documents,
  // outside because a document of another status may carry the same reference.
  Statement select(db,
                   "select created from t_invoice where t_invoicestatus_1 in( %closed, %storno, %correction, %advance ) and "
                   "reference=( select max( reference ) from t_invoice where t_invoicestatus_1 in( %closed, %storno, "
                   "%correction, %advance ) and reference like %refmask )");
  select.setInt("closed", INVOICE);
  select.setInt("storno", STORNO);
  select.setInt("correction", CORRECTION);
  select.setInt("advance", ADVANCE);
  select.setString("refmask", mask);
  lastGeneratedDate = select.queryString("", true);
}

// An id below 1 means a new document, which gets the next id and no row is read; otherwise the
// stored row is loaded. The steps after the branch serve both. The result is 1 in either case and
// does not tell whether a row was found.
int Invoice::loadInvoice(TobrelDatabase* db) {
  if (getId() < 1) {
    if (currency.empty()) currency = db->query("select value from t_settings where name='InvoiceCurrency';", true);
    if (!currency.empty()) setCurrencyId(db);
    if (!payment.empty()) setPaymentId(db);
    // A negative sequence value leads to id 1; otherwise the id is one above it, so 41 gives 42.
    const int sequence = db->getSeqValue("t_invoice");
    setId(sequence < 0 ? 1 : sequence + 1);
    isNew = true;
  } else {
    // processValue takes these columns by position, starting from 0: fromname is 17 and toname is
    // 30. A column put in the middle would shift all that follow. The left joins keep the document
    // when a place type, payment, currency or country is not set.
    Statement row(db,
                  "select t_invoice_id, year, serialnumber, reference, t_invoicestatus_1, created, deadline, compilance, "
                  "invoicecomment, t_payment_1, t_currency_1, t_roundtype_1, t_invoice_1, novat, sumnetto, sum, settlement, "
                  "fromname, fromzip, fromcity, fromplacename, pt1.name, fromhousenumber, frombuilding, fromstairway, fromfloor, "
                  "fromdoor, fromtax, fromaccount, t_partner_1, toname, tozip, tocity, toplacename, pt2.name, tohousenumber, "
                  "tobuilding, tostairway, tofloor, todoor, totax, toaccount, t_partner_2, pmt.name, crr.name, fromeutax, "
                  "toeutax, cry1.name, cry2.name, cry1.countrycode, cry2.countrycode, currencyrate, language, t_country_1, "
                  "t_country_2 from t_invoice left join t_placetype pt1 on t_placetype_1=pt1.t_placetype_id left join "
                  "t_placetype pt2 on t_placetype_2=pt2.t_placetype_id left join t_payment pmt on t_payment_1=t_payment_id "
                  "left join t_currency crr on t_currency_1=t_currency_id left join t_country cry1 on "
                  "t_country_1=cry1.t_country_id left join t_country cry2 on t_country_2=cry2.t_country_id where "
                  "t_invoice_id=%id ;");
    row.setInt("id", getId());
    row.execute(this, true);
    isNew = false;
  }
  setLastGeneratedDate(db);
  if (seller->getId() >= 1) {
    refreshPartner(db, seller);
    // Own use has the same party on both sides. The copy is made after the seller was refreshed,
    // so that it carries the catalogue's data too.
    if (status == OPEN_OWN_USE) {
      delete buyer;
      buyer = seller->clone();
    }
  }
  if (buyer->getId() > 0) refreshPartner(db, buyer);
  loadBaseInvoice(db);
  loadConnectedInvoiceInfo(db);
  organizeRoundType(db);
  organizeCurrencyRate();
  return 1;
}

// The catalogue fills what the document's copy leaves empty; a closed
// document, or one made from another, keeps its own building to door.
void Invoice::refreshPartner(TobrelDatabase* db, Partner*& copy) {
  // The pointer is passed by reference because the partner object itself is replaced; a pointer to
  // the old one must not be used after this call. The clone saves the document's values before
  // that.
  Partner* kept = copy->clone();
  const int id = copy->getId();
  delete copy;
  copy = new Partner(id);
  copy->load(db);
  // Done before the merge, while copy still holds the catalogue's own account to compare with.
  if (!kept->bankaccount.empty() && kept->bankaccount != copy->bankaccount) addAccounts(copy, kept->bankaccount);
  if (isStatusClosed() || baseInvoiceId >= 1) keepBuildingStairwayFloorDoor(kept, copy);
  copy->forcemerge(kept);
  delete kept;
}

// Receives one cell of the loadInvoice query at a time. Null becomes an empty text, which the
// number and decimal columns then convert like any other.
int Invoice::processValue(int column, const char*, const char* cell) {
  const char* text = cell ? cell : "";
  switch (column) {
    case 1: year = FX::FXIntVal(text); break;
    case 2: serialNumber = FX::FXIntVal(text); break;
    case 3: reference = text; break;
    case 4:
      status = STATUS_TYPE(FX::FXIntVal(text));
      // Remembers the status as stored, separately from status itself.
      loadedStatus = status;
      break;
    case 5: created = CheckRoutines::formatDate(text); break;
    case 6: deadline = CheckRoutines::formatDate(text); break;
    case 7: compilance = CheckRoutines::formatDate(text); break;
    case 8: comment = text; break;
    case 9: paymentId = FX::FXIntVal(text); break;
    case 10: currencyId = FX::FXIntVal(text); break;
    case 11: setRoundType(ROUND_TYPE(FX::FXIntVal(text))); break;
    case 12: baseInvoiceId = FX::FXIntVal(text); break;
    case 13: novat = FX::FXIntVal(text); break;
    case 14: value = FXExt::FXDecimal(text, 4); break;
    case 15: grossValue = FXExt::FXDecimal(text, 4); break;
    case 16: settlement = FXExt::FXDecimal(text, 4); break;
    case 17:
      // The seller's name is taken only while the field is open to change and is locked
      // afterwards; the buyer's name is set without this test.
      if (seller->isChangeAllowed(&seller->name)) {
        seller->name = text;
        seller->lock(&seller->name);
      }
      break;
    case 30: buyer->name = text; break;
    case 29: seller->setId(FX::FXIntVal(text)); break;
    case 42: buyer->setId(FX::FXIntVal(text)); break;
    case 43: payment = text; break;
    case 44: currency = text; break;
    case 45: seller->eutaxnr = text; break;
    case 46: buyer->eutaxnr = text; break;
    case 47: seller->countryname = text; break;
    case 48: buyer->countryname = text; break;
    case 49: seller->countrycode = text; break;
    case 50: buyer->countrycode = text; break;
    case 51: currencyRate = FXExt::FXDecimal(text, 4); break;
    case 52: language = text; break;
    case 53: seller->t_country_1 = FX::FXIntVal(text); break;
    case 54: buyer->t_country_1 = FX::FXIntVal(text); break;
    default:
      // The offsets bring both address blocks to the same positions: column 21 of the seller and
      // 34 of the buyer both become 4, the place type. The cell is passed on unconverted so that
      // addressCell can still tell null from empty.
      if (column > 17 && column < 29) addressCell(seller, column - 17, cell);
      if (column > 30 && column < 42) addressCell(buyer, column - 30, cell);
      break;
  }
  return 0;
}

void Invoice::loadTranslator(Tobrel* app) {
  Statement select(app->getDB(), "select language from t_invoice where t_invoice_id=%id");
  select.setInt("id", getId());
  const FX::FXString stored = select.queryString("", true);
  // Without a stored language the document keeps its present language and translator.
  if (stored.empty()) return;
  language = stored;
  bindTranslator(app);
}

namespace {

// Finds the first offered translator that names itself `language` under `key`.
class TranslatorSearch : public Plugin::PluginModuleEnumerator {
  // Only a reference, so the text must live as long as the search.
  const FX::FXString& language;
  const char* key;

public:
  Plugin::InvoiceTranslator* found = nullptr;

  TranslatorSearch(const FX::FXString& language, const char* key) : language(language), key(key) {}

  int enumerate(Plugin::PluginModule* module) override {
    FX::FXObjectListOf<Plugin::InvoiceTranslator> offered;
    // The cast holds because bindTranslator enumerates modules of this plug-in class only.
    static_cast<Plugin::InvoiceTranslatorProviderPlugin*>(module)->getSupportedLanguages(&offered);
    for (FX::FXint i = 0; i < offered.no(); i++) {
      const char* name = offered[i]->tr(nullptr, key, nullptr);
      // A translator may have no text for the key, so null is ruled out before the comparison.
      if (name && language == name) {
        found = offered[i];
        return -1;
      }
    }
    return 0;
  }
};

}

// Goes through all modules with the first key before it tries the second, so a match on the
// save-as name in any module wins over a match on the id. When nothing matches, translator keeps
// its earlier value.
bool Invoice::bindTranslator(Tobrel* app) {
  const char* keys[] = {"__TRANSLATION-SAVE-AS__", "__TRANSLATION-ID__"};
  for (const char* key : keys) {
    TranslatorSearch search(language, key);
    app->enumeratePluginModules(&search, FXMETACLASS(Plugin::InvoiceTranslatorProviderPlugin));
    if (search.found) {
      translator = search.found;
      return true;
    }
  }
  return false;
}

int Invoice::loadInvoiceItems(TobrelDatabase* db) {
  // Lines already in the list are adjusted before the stored ones are appended; done later, it
  // would also turn the sign of the stored quantities.
  if (items.no() > 0) fitItems2Status(db);
  if (getId() > 0) {
    InvoiceItemLoader loader(this);
    // The two prices prefer opposite sources: baseprice takes the line's own price first,
    // origprice the catalogue's. A line sold at 900 for a product listed at 1000 gets 900 and
    // 1000. The last column, the currency of the catalogue record, must stay last, since the
    // loader completes the line on it.
    Statement lines(db,
                    "select t_invoiceitem_id, t_service_1, ii.t_product_1, productname, itemprice, quantity, measurement, "
                    "vtsz_szj, vatrate, value, vatvalue, grossvalue, t_suite_1, ii.t_measurement_1, ii.t_vatrate_1, coalesce( "
                    "ii.itemprice, coalesce( p.price, coalesce( s.price, su.price ) ) ) baseprice, ii.t_invoiceitem_1, "
                    "groupname, itemcomment, pricetype, ii.novat, coalesce( ic.name, c.name ), coalesce( p.price, coalesce( "
                    "s.price, coalesce( su.price, ii.itemprice ) ) ) origprice, c.name from t_invoiceitem ii left join t_product "
                    "p on ii.t_product_1=t_product_id left join t_service s on t_service_1=t_service_id left join t_suite su on "
                    "t_suite_1=su.t_suite_id join t_invoice i on ii.t_invoice_1=i.t_invoice_id left join t_currency ic on "
                    "i.t_currency_1=ic.t_currency_id left join t_currency c on (c.t_currency_id=p.t_currency_1 or "
                    "c.t_currency_id=s.t_currency_1 or c.t_currency_id=su.t_currency_1 ) where ii.t_invoice_1=%invoice order "
                    "by ii.t_invoiceitem_id");
    lines.setInt("invoice", getId());
    lines.execute(&loader, true);
    const bool advanceDocument = status == OPEN_ADVANCE || status == OPEN_ADVANCE_REQUEST;
    for (FX::FXint i = 0; i < loader.items.no(); i++) {
      InvoiceItem* line = loader.items[i];
      // The query returns the name of the VAT key, not a number, so the rate is looked up by that
      // name.
      line->vatRate = getVatRate2Name(line->vatName);
      if (advanceDocument) {
        line->sourceType = InvoiceItem::SOURCE_ADVANCE;
        line->itemType = InvoiceItem::ITEM_ADVANCE;
      } else {
        // Derived from the line this one refers to. A line traced to an advance becomes an advance
        // line and uses the exchange rate found for that source line.
        line->sourceType = InvoiceItem::ITEM_SOURCE_TYPE(detectInvoiceItemSourceType(line->invoiceItem, db));
        if (line->sourceType == InvoiceItem::SOURCE_ADVANCE) {
          line->itemType = InvoiceItem::ITEM_ADVANCE;
          line->currencyRate = detectItemCurrencyRate(db, line->invoiceItem);
        }
      }
      line->sourceNovat = detectInvoiceItemSourceNovat(line->invoiceItem, db);
      // Undoes the loader's starting type. A line without service, product or suite arrives as
      // ITEM_ADVANCE; if it was simply entered it becomes ITEM_NONE, which checkInvoiceItems
      // treats as a new item.
      if (line->itemType == InvoiceItem::ITEM_ADVANCE && line->sourceType == InvoiceItem::SOURCE_ENTERED) {
        line->itemType = InvoiceItem::ITEM_NONE;
      }
      line->stockCount = line->itemType == InvoiceItem::ITEM_PRODUCT && line->catalogueId > 0
                             ? detectInvoiceItemProductCount(line->catalogueId, db)
                             : FXExt::FXDecimal(0, 0, 4);
      // From here the document holds the line; the loader's list contains only pointers and does
      // not free them.
      items.append(line);
    }
  }
  // Runs when all lines have their type, rate and source, and covers those present before loading
  // too. An advance line added below is not passed to the hooks here.
  if (const Plugin::EntityPluginProxy* hooks = hooksOf(db)) {
    for (FX::FXint i = 0; i < items.no(); i++) hooks->afterLoad(items[i]);
  }
  // Ensures that an advance document has at least one line and that its first line is of the
  // advance type.
  if (status == OPEN_ADVANCE || status == OPEN_ADVANCE_REQUEST) {
    if (items.no() > 0)
      items[0]->itemType = InvoiceItem::ITEM_ADVANCE;
    else
      addAdvanceItem();
  }
  return 1;
}

// Turns a copied line into its reversal: a quantity of 3 becomes -3. A second call would turn it
// back, so it must run once for a set of lines. Only a storno also looks up where its lines came
// from.
void Invoice::fitItems2Status(TobrelDatabase* db) {
  if (status != OPEN_STORNO && status != OPEN_CORRECTION) return;
  const FXExt::FXDecimal negate(-1, 0, 4);
  for (FX::FXint i = 0; i < items.no(); i++) {
    InvoiceItem* line = items[i];
    line->quantity = line->quantity * negate;
    if (status != OPEN_STORNO) continue;
    line->sourceType = InvoiceItem::ITEM_SOURCE_TYPE(detectInvoiceItemSourceType(line->invoiceItem, db));
    if (line->sourceType == InvoiceItem::SOURCE_ADVANCE) line->itemType = InvoiceItem::ITEM_ADVANCE;
  }
}

void Invoice::loadCurrencyRates(TobrelDatabase* db) {
  RatesLoader loader(currencyRates, FXExt::FXDecimal(1, 0, 4));
  Currency::loadCurrencyList(db, &loader);
}

void Invoice::loadVatRates(TobrelDatabase* db) {
  VatLoader rates;
  rates.execute(db);
  // Stored as percentages: 27 becomes 0.27.
  const FXExt::FXDecimal percent(1, -2, 4);
  // Replaces an entry of the same name, so loading twice leaves one rate for each key.
  for (const auto& rate : rates.values) vatRates.replace(rate.first.text(), FXExt::FXDecimal(rate.second, 4) * percent);
}

// A closed document's own rate wins and also enters the table: issued at 390 while the table says
// 400, it makes both 390. An open storno or correction keeps its rate but leaves the table alone.
// Any other document takes the table's rate, even over a stored one. In the first two cases a rate
// of 0 counts as missing and is filled from the table.
void Invoice::organizeCurrencyRate() {
  if (isStatusClosed()) {
    if (currencyRate == 0)
      currencyRate = getCurrencyRate(currency);
    else
      currencyRates.replace(currency.text(), currencyRate);
  } else if (status == OPEN_STORNO || status == OPEN_CORRECTION) {
    if (currencyRate == 0) currencyRate = getCurrencyRate(currency);
  } else {
    currencyRate = getCurrencyRate(currency);
  }
}

void Invoice::organizeRoundType(TobrelDatabase* db) {
  // Only no rounding type or two decimals give way to the type found for the payment and currency;
  // another choice is kept. Both ids must be set before the call.
  if (currency.empty() || (roundType != ROUND_NONE && roundType != ROUND_TWO_DECIMALS)) return;
  setRoundType(ROUND_TYPE(getInvoiceRoundType(db, paymentId, currencyId)));
}

// Without a base document baseNovat falls back on the document's own code, while baseReference and
// baseStatus are left as they were.
void Invoice::loadBaseInvoice(TobrelDatabase* db) {
  if (baseInvoiceId < 1) {
    baseNovat = novat;
    return;
  }
  baseNovat = getInvoiceNovat(db, baseInvoiceId);
  baseReference = getInvoiceReference(db, baseInvoiceId);
  baseStatus = getInvoiceStatus(db, baseInvoiceId);
}

// Reads the data again that hangs on baseInvoiceId, so the id has to be set beforehand.
void Invoice::setBaseInvoiceData(TobrelDatabase* db) {
  loadBaseInvoice(db);
  loadConnectedInvoiceInfo(db);
}

// Does not read the lines from the database again; it only runs the plug-ins' afterLoad on them.
void Invoice::reloadItems(TobrelDatabase* db) {
  const Plugin::EntityPluginProxy* hooks = hooksOf(db);
  if (!hooks) return;
  // The loop runs over a copy of the list, so a hook that adds lines to items does not disturb it.
  FX::FXObjectListOf<InvoiceItem> lines(items);
  for (FX::FXint i = 0; i < lines.no(); i++) hooks->afterLoad(lines[i]);
}

}
