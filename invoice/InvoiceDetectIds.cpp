// Binding an imported document to the database: its base document, its
// lookup rows and its catalogue rows, created where they are missing.

#include "Invoice.h"

#include "CalendarDay.h"
#include "CheckRoutines.h"
#include "Currency.h"
#include "HeldCheckMessages.h"
#include "ListOfMessage.h"
#include "LookupTables.h"
#include "WatchedAnswers.h"
#include "Partner.h"
#include "Product.h"
#include "Service.h"
#include "Statement.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"

#include <sqlite3.h>

#include <libintl.h>

#include <tuple>

namespace Korvane {

namespace {

// Marks a text for translation where it is translated later.
constexpr const char* N_(const char* text) { return text; }

// Errors found in this file have to go through here: detectIds looks at problemCount to decide
// whether rows may be written, and a message that is only appended would not hold it back.
void raise(Invoice& document, ListOfMessage& messages, const FX::FXString& prefix, const char* code,
           const FX::FXString& text, const FX::FXString& location) {
  messages.append(new Message(prefix + code, Message::LEVEL_ERROR, text, location));
  document.problemCount++;
}

const char* const DATABASE_ERROR = "DATABASE_ERROR";

// Kept untranslated because it is used in two ways: raiseDatabaseError passes it through gettext,
// while detectIds hands it to held.release as it stands.
const char* const DATABASE_ERROR_TEXT = N_("Az adatbázis hibát jelzett az importált számla adatainak olvasása vagy "
                                          "írása közben, a számla nem került mentésre!\n");
const char* const DATABASE_ERROR_LOCATION = N_("Importált számla\n");

void raiseDatabaseError(Invoice& document, ListOfMessage& messages, const FX::FXString& prefix) {
  raise(document, messages, prefix, DATABASE_ERROR, gettext(DATABASE_ERROR_TEXT), gettext(DATABASE_ERROR_LOCATION));
}

// Success is SQLITE_OK alone; any other result makes the callers set their failed flag.
bool ran(Statement& statement) { return statement.execute(nullptr, true) == SQLITE_OK; }

// The answers below follow from the rows of the tables named with them; one
// file's documents ask them again and again.

int measureIdOf(TobrelDatabase* db, const FX::FXString& name, bool* failed) {
  // The key is the name as written, though the query ignores case, so "DB" and "db" are looked up
  // separately and lead to the same row. The answers depend on t_measure, which detectItemIds also
  // writes to; a query changed to read a further table must name that table here as well. An
  // unknown unit gives -1.
  thread_local WatchedAnswers<FX::FXString, int> ids({"t_measure"});
  return ids.of(db, name, failed, [&](bool* lookupFailed) {
    Statement unit(db, "select t_measure_id from t_measure where lower( name )=lower( %measure );");
    unit.setString("measure", name);
    return unit.queryInt(-1, lookupFailed);
  });
}

// The stored partner of the copy's name and address, -1 when there is none.
int storedPartnerIdOf(TobrelDatabase* db, Partner& copy) {
  // The look-up works through a side effect: detectId puts the id into the partner and getId reads
  // it back. When a kept answer is used, the partner is not touched, so the caller must set the id
  // itself. The failure pointer is null, so a failed look-up is not told to the caller through it.
  thread_local WatchedAnswers<std::tuple<FX::FXString, FX::FXString, FX::FXString, FX::FXString>, int> ids({"t_partner"});
  return ids.of(db, std::forward_as_tuple(copy.name, copy.city, copy.placename, copy.zip), nullptr, [&](bool* failed) {
    copy.detectId(db, failed);
    return copy.getId();
  });
}

// A look-up whose failure shows only in the connection's count of failed
// statements reports it, so that its answer is not kept.
template <class Lookup>
auto counted(TobrelDatabase* db, bool* failed, Lookup lookup) {
  // The count belongs to the connection and not to one statement, so the look-up has to use this
  // same db. The flag is only ever set here, never cleared.
  const unsigned long failuresBefore = db->failedStatements();
  auto answer = lookup();
  if (db->failedStatements() != failuresBefore) *failed = true;
  return answer;
}

// The reference points to one text per thread, which the next call on that thread overwrites. A
// caller that needs the name for longer, or compares the names of two settings, must copy it.
const FX::FXString& ownerNameOf(TobrelDatabase* db, const TobrelSettings* settings) {
  thread_local WatchedAnswers<const TobrelSettings*, FX::FXString> names({"t_partner"});
  thread_local FX::FXString name;
  name = names.of(db, settings, nullptr,
                  [&](bool* failed) { return counted(db, failed, [&] { return settings->getOwnerName(); }); });
  return name;
}

// The settings object is the key, as each has its own owner, and t_partner is named because the
// owner is a partner row.
int ownerIdOf(TobrelDatabase* db, const TobrelSettings* settings) {
  thread_local WatchedAnswers<const TobrelSettings*, int> ids({"t_partner"});
  return ids.of(db, settings, nullptr,
                [&](bool* failed) { return counted(db, failed, [&] { return settings->getOwnerId(); }); });
}

// The percent goes in as per cents, 27 for 27 %, unlike the line's vatRate, which detectItemIds
// turns into the fraction 0.27. Without a sequence value the result is -1. After a failed insert
// the id is still returned, so callers must go by the failed flag and not by the id.
int insertVatRate(TobrelDatabase* db, const FX::FXString& name, const FX::FXString& percent, bool& failed) {
  const int id = db->getNextSeqValue("t_vatrate");
  if (id < 1) {
    failed = true;
    return -1;
  }
  InsertStatement insert(db, "t_vatrate");
  insert.setInt("t_vatrate_id", id);
  insert.setString("name", name);
  insert.setString("value", FXExt::FXDecimal(percent, 4).toString());
  if (!ran(insert)) failed = true;
  return id;
}

// Anything that is not a service is written as a product, so the caller must settle the item type
// first. The measure and currency ids are copied as they are: detectInvoiceIds and the measure
// step of detectItemIds must have run before. As with insertVatRate, the id comes back even when
// the insert failed.
int insertCatalogueRow(TobrelDatabase* db, const Invoice& document, const InvoiceItem& line, int rateId, bool serviceVat46,
                       bool& failed) {
  const bool service = line.itemType == InvoiceItem::ITEM_SERVICE;
  const char* table = service ? "t_service" : "t_product";
  const int id = db->getNextSeqValue(table);
  if (id < 1) {
    failed = true;
    return -1;
  }
  InsertStatement insert(db, table);
  insert.setInt(service ? "t_service_id" : "t_product_id", id);
  insert.setString("name", line.name);
  insert.setString("price", line.itemPrice.toString());
  insert.setString(service ? "szj" : "vtsz", line.vtsz);
  insert.setInt("t_measure_1", line.measurementId);
  insert.setInt("t_vatrate_1", rateId);
  insert.setInt("active", 1);
  if (service)
    insert.setInt("vat46", serviceVat46 ? 1 : 0);
  else
    insert.setInt("minstock", 0);
  insert.setInt("t_currency_1", document.currencyId);
  if (!ran(insert)) failed = true;
  return id;
}

}

// Runs in stages: a storno first loads its base, then come the checks, and only a document without
// problems is bound to rows. Messages are gathered in a held list, and held.release decides the
// result at the end, so returning early would bypass it.
int Invoice::detectIds(TobrelDatabase* db, ListOfMessage& target, const FX::FXString& prefix) {
  HeldCheckMessages held(db, target);
  ListOfMessage& messages = held.list();
  problemCount = 0;

  if (status == OPEN_STORNO) {
    // In a storno the reference read from the file is the number of the document to be reversed.
    // It is looked for among the plain invoices first and among the corrections only when that
    // finds nothing.
    int base = detectBaseinvoice(db, reference, INVOICE);
    if (base < 0) base = detectBaseinvoice(db, reference, CORRECTION);
    baseInvoiceId = base;
    if (base < 1) {
      raise(*this, messages, prefix, "INVALID_BASE_REFERENCE",
            FX::FXStringFormat(gettext("A megadott sorszám (\"%s\") nem található!"), reference.text()),
            gettext("Importált számla\nfejlec/szamlainfo/sorszam\n"));
    } else {
      // Saved before loadInvoice fills the document from the base, because the storno is to carry
      // the comment of the file.
      const FX::FXString importedComment = comment;
      // The storno reverses the base's own lines, not those of the file.
      for (FX::FXint i = 0; i < items.no(); i++) delete items[i];
      // The list holds plain pointers, so the lines are deleted one by one before it is emptied.
      // Both have to happen before the load, or the file's lines would be left beside those of the
      // base.
      items.clear();
      // loadInvoice takes no id of its own, so the document has to carry the base's id before the
      // call.
      setId(base);
      loadInvoice(db);
      // Set again after the load, and once more after repairStornoPrepareInvoice, so that the link
      // to the base holds whatever those calls leave in the field.
      baseInvoiceId = base;
      // The two counts are tested apart, so a base that has both a storno and a correction gives
      // both messages.
      if (stornoCount > 0)
        raise(*this, messages, prefix, "INVALID_BR_HAS_STORNO",
              FX::FXStringFormat(gettext("A megadott sorszámhoz (\"%s\") már létezik sztornó számla!"), reference.text()),
              gettext("Importált számla\nfejlec/szamlainfo/sorszam\n"));
      if (correctionCount > 0)
        raise(*this, messages, prefix, "INVALID_BR_HAS_CORRECTION",
              FX::FXStringFormat(gettext("A megadott sorszámhoz (\"%s\") már létezik helyesbítő számla!"), reference.text()),
              gettext("Importált számla\nfejlec/szamlainfo/sorszam\n"));
      // The document is turned into a storno only if the base was free; otherwise it stays as
      // loaded and the raised problems stop the binding below.
      if (problemCount == 0) {
        repairStornoPrepareInvoice(db, importedComment);
        baseInvoiceId = base;
        loadBaseInvoice(db);
      }
    }
  }

  if (status == OPEN_ADVANCE && items.no() != 1)
    raise(*this, messages, prefix, "INVALID_ADVANCE_ITEMS_COUNT",
          FX::FXStringFormat(gettext("Az előlegszámla tétellistájában csak egyetlen tétel lehet! (%d helyett)"), items.no()),
          gettext("Importált számla\ntetelek\n"));

  // Reports the values that could not be taken over when the file was read, one message for each.
  for (FX::FXint i = 0; i < unreadValues.no(); i++) {
    const UnreadValue& unread = unreadValues[i];
    const FX::FXString location = gettext("Importált számla\n") + unread.element + "\n";
    // The first branch that fits wins. A VAT rate that is too large is therefore reported as a
    // number that is too large, and INVALID_VATVALUE is left for rates that none of the first
    // three kinds covers.
    if (unread.kind == UnreadValue::TOO_LARGE)
      raise(*this, messages, prefix, "INVALID_NUMBER_TOO_LARGE",
            FX::FXStringFormat(gettext("A megadott érték ( \"%s\" ) túl nagy, a rendszer nem tudja tárolni!\n"),
                               unread.text.text()),
            location);
    else if (unread.kind == UnreadValue::TOO_PRECISE)
      raise(*this, messages, prefix, "INVALID_NUMBER_PRECISION",
            FX::FXStringFormat(gettext("A megadott érték ( \"%s\" ) több tizedesjegyet tartalmaz, mint amennyit a rendszer "
                                       "tárol (%d)!\n"),
                               unread.text.text(), unread.decimals),
            location);
    else if (unread.kind == UnreadValue::OUT_OF_RANGE)
      raise(*this, messages, prefix, "INVALID_VATVALUE_RANGE",
            FX::FXStringFormat(gettext("A megadott ÁFA-kulcs ( \"%s\" ) nem 0 és 100 százalék közötti érték!\n"),
                               unread.text.text()),
            location);
    else if (unread.element == "tetelek/tetel/afakulcs")
      raise(*this, messages, prefix, "INVALID_VATVALUE",
            FX::FXStringFormat(gettext("A megadott ÁFA-kulcs ( \"%s\" ) a rendszer számára értelmezhetetlen valós szám!\n"),
                               unread.text.text()),
            location);
    else if (unread.kind == UnreadValue::DATE)
      raise(*this, messages, prefix, "INVALID_DATE",
            FX::FXStringFormat(gettext("A megadott dátum ( \"%s\" ) a rendszer számára értelmezhetetlen!\n"), unread.text.text()),
            location);
    else
      raise(*this, messages, prefix, "INVALID_NUMBER",
            FX::FXStringFormat(gettext("A megadott érték ( \"%s\" ) a rendszer számára értelmezhetetlen szám!\n"), unread.text.text()),
            location);
  }

  // Runs even when problems are known already, so that one import shows as many of them as
  // possible. The steps after it insert rows and therefore need a count of 0.
  checkData(db, messages, prefix);
  if (problemCount == 0) {
    // The order matters: the lines need the currency id from the first step and the partners' ids
    // and countries from the second. The count is not tested between the steps, so a problem
    // raised in one does not keep the next from running.
    detectInvoiceIds(db, messages, prefix);
    detectActorIds(db, messages, prefix);
    detectItemIds(db, messages, prefix);
  }
  // A look-up that failed found nothing: the document is refused for the database, not for what it holds.
  return held.release(*this, prefix, DATABASE_ERROR, DATABASE_ERROR_TEXT, DATABASE_ERROR_LOCATION);
}

void Invoice::detectInvoiceIds(TobrelDatabase* db, ListOfMessage& messages, const FX::FXString& prefix) {
  bool failed = false;
  // A storno still carries the id of its base here from the load. Dropping it makes the document a
  // new one, while baseInvoiceId keeps the link.
  setId(-1);
  isNew = true;

  // A look-up that failed creates nothing: the import stops with the database error.
  paymentId = PaymentMode::find(db, payment, &failed);
  CalendarDay issued, due;
  // A payment mode about to be created takes its delay from the dates if the file gave none:
  // issued 2024.03.15 and due 2024.03.30 gives 15. A due date before the issue date, or a date
  // that cannot be read, leaves the delay negative, and the mode is then created with 0.
  if (paymentId == -1 && paymentDelay < 0 && CalendarDay::read(created, issued) && CalendarDay::read(deadline, due) &&
      due.dayNumber() >= issued.dayNumber())
    paymentDelay = int(due.dayNumber() - issued.dayNumber());
  if (!failed && paymentId == -1) paymentId = insertPayment(payment, db, paymentDelay < 0 ? 0 : paymentDelay, &failed);

  // After a failure -1 means "not asked" and not "not found", so each step below tests failed
  // before it creates anything.
  currencyId = failed ? -1 : Currency::getCurrencyId(db, currency, &failed);
  if (!failed && currencyId == -1) {
    if (currency.empty()) {
      raise(*this, messages, prefix, "INVALID_CURRENCY",
            FX::FXStringFormat(gettext("A megadott pénznem ( \"%s\" ) a rendszer számára ismeretlen!\n"), currency.text()),
            gettext("Importált számla\nfejlec/szamlainfo/penznem\n"));
    } else if (currencyRate == 1) {
      // A new currency needs its rate.
      raise(*this, messages, prefix, "INVALID_CURRENCY_NO_RATE",
            FX::FXStringFormat(gettext("A megadott pénznem ( \"%s\" ) a rendszer számára ismeretlen, nem adott meg árfolyamot hozzá!\n"),
                               currency.text()),
            gettext("Importált számla\nfejlec/szamlainfo/penznem\n"));
    } else {
      currencyId = insertCurrency(currency, db, currencyRate, &failed);
      // The rates held in memory get the new currency too, since the row just inserted does not
      // change them by itself.
      currencyRates.replace(currency.text(), currencyRate);
    }
  }
  // The rule of the payment mode wins over the currency's general rule.
  if (!failed && currencyId != -1) setRoundType(ROUND_TYPE(getInvoiceRoundType(db, paymentId, currencyId)));
  if (failed) raiseDatabaseError(*this, messages, prefix);
}

// Completes the country of each partner first, then finds the partners' ids. The country calls
// share one failed flag, and the first failure ends that loop, as nothing may be inserted on the
// strength of a failed look-up.
void Invoice::detectActorIds(TobrelDatabase* db, ListOfMessage& messages, const FX::FXString& prefix) {
  bool failed = false;
  // The locations are translated only for a message that is raised.
  struct Side {
    Partner* partner;
    const char* codeMessage;
    const char* codeLocation;
    const char* nameMessage;
    const char* nameLocation;
  } sides[] = {
    {buyer, "UNDEFINED_TO_COUNTRYCODE", N_("Importált számla\nszamla/fejlec/vevo/orszag/@iso3166\n"),
     "UNDEFINED_TO_COUNTRY", N_("Importált számla\nszamla/fejlec/vevo/orszag\n")},
    {seller, "UNDEFINED_FROM_COUNTRYCODE", N_("Importált számla\nszamla/fejlec/elado/orszag/@iso3166\n"),
     "UNDEFINED_FROM_COUNTRY", N_("Importált számla\nszamla/fejlec/elado/orszag\n")},
  };
  for (const Side& side : sides) {
    if (failed) break;
    Partner* partner = side.partner;
    // The code decides when there is one. With a known code the name in the file overwrites the
    // stored one, and a missing name is filled from the row. With an unknown code a name is enough
    // to create the country, and without a name the document is refused.
    if (!partner->countrycode.empty()) {
      const int id = detectCountryByCode(partner->countrycode, db, &failed);
      if (failed) break;
      if (id < 1) {
        if (!partner->countryname.empty())
          insertCountry(partner->countryname, partner->countrycode, db, &failed);
        else
          raise(*this, messages, prefix, side.codeMessage,
                FX::FXStringFormat(gettext("A megadott Országkód ( \"%s\" ) az ország megnevezése nélkül a rendszer számára ismeretlen!\n"),
                                   partner->countrycode.text()),
                gettext(side.codeLocation));
      } else if (!partner->countryname.empty()) {
        // A row that has the name and the code already is left unwritten.
        if (getCountry2Id(db, id) != partner->countryname || getCountryCode2Id(db, id) != partner->countrycode)
          updateCountry(id, partner->countryname, partner->countrycode, db, &failed);
      } else {
        partner->countryname = getCountry2Id(db, id);
      }
    } else if (!partner->countryname.empty()) {
      // With a name alone the country must exist already: there is no code to store with a new
      // row, so an unknown name is an error.
      const int id = detectCountry(partner->countryname, db, &failed);
      if (failed) break;
      if (id < 1)
        raise(*this, messages, prefix, side.nameMessage,
              FX::FXStringFormat(gettext("A megadott ország ( \"%s\" ) megnevezése a rendszer számára ismeretlen!\n"),
                                 partner->countryname.text()),
              gettext(side.nameLocation));
      else
        partner->countrycode = getCountryCode2Id(db, id);
    } else {
      // A partner with neither code nor name is taken to be in Hungary.
      partner->countrycode = "HU";
      partner->countryname = getCountry2Id(db, detectCountryByCode("HU", db));
    }
  }

  TobrelSettings* settings = settingsOf(db);
  Partner* const partners[] = {seller, buyer};
  for (Partner* partner : partners) {
    // The id comes first because the two look-ups after it read the partner's row by that id.
    // Values below 0 in novat and entrepreneur mean that nothing is known yet, so what is already
    // set is kept.
    if (partner->getId() < 1) partner->setId(storedPartnerIdOf(db, *partner));
    if (partner->novat < 0) partner->novat = Partner::getPartnerNovat(db, partner->getId());
    if (partner->entrepreneur < 0) partner->entrepreneur = Partner::getPartnerEntrepreneur(db, partner->getId());
    // The owner is recognised by name alone, and the id from the settings then replaces the one
    // found by name and address.
    if (settings && partner->name == ownerNameOf(db, settings)) partner->setId(ownerIdOf(db, settings));
  }
  organizeRoundType(db);
  if (failed) raiseDatabaseError(*this, messages, prefix);
}

// Settles the exemption code of the document, then takes each line through its VAT rate, measure
// and catalogue row, and calculates at the end. Problems with a line's content are raised and the
// loop goes on, while a database failure ends it.
void Invoice::detectItemIds(TobrelDatabase* db, ListOfMessage& messages, const FX::FXString& prefix) {
  bool failed = false;
  // Intra-community needs valid EU numbers on both sides with different prefixes, such as HU and
  // DE, and different country codes as well. If the seller's number is fine but the rest does not
  // hold, novat keeps the value it had.
  if (seller->eutaxnr.empty() || !CheckRoutines::checkEUVATNumber(seller->eutaxnr)) {
    novat = NOVAT_NORMAL;
  } else if (!buyer->eutaxnr.empty() && CheckRoutines::checkEUVATNumber(buyer->eutaxnr) &&
             FX::comparecase(seller->eutaxnr.left(2), buyer->eutaxnr.left(2)) != 0 &&
             seller->countrycode != buyer->countrycode) {
    novat = NOVAT_INTRA_COMMUNITY;
  }
  // Comes after the EU test on purpose: the setting stored with the seller wins over both results
  // above.
  if (seller->getId() > 0 && Partner::getPartnerNovat(db, seller->getId()) == 1) novat = NOVAT_SUBJECTIVE;

  // Governs catalogue rows only; missing VAT rates and measures are created either way, as the
  // line itself refers to them.
  const bool requested = saveAll || saveLines;
  bool ratesAdded = false;
  // Copies the pointers and not the lines, so the changes below reach the document's own lines.
  const FX::FXObjectListOf<InvoiceItem> lines(items);
  for (FX::FXint i = 0; i < lines.no() && !failed; i++) {
    InvoiceItem* line = lines[i];
    // Taken before the rate is divided by 100, because insertVatRate stores per cents and needs
    // this text further down.
    const FX::FXString rateText = line->vatRate.toString();
    const FX::FXString key = line->getVATName(true);
    // The key of the rate for the catalogue row, which can differ from the rate of the line: a
    // vatBase of 27 gives "27%", while an empty one or 0 falls back to the line's key.
    const FX::FXString key2 = line->vatBase != "0" && !line->vatBase.empty() ? line->vatBase + "%" : key;
    if (!CheckRoutines::checkDouble(rateText)) {
      raise(*this, messages, prefix, "INVALID_VATVALUE",
            FX::FXStringFormat(gettext("A megadott ÁFA-kulcs ( \"%s\" ) a rendszer számára értelmezhetetlen valós szám!\n"),
                               rateText.text()),
            gettext("Importált számla\ntetelek/tetel/afakulcs\n"));
      continue;
    }
    // The file gives per cents.
    line->vatRate = FXExt::FXDecimal(rateText, 6) / 100LL;
    line->vatId = vatRateId(db, key, &failed);
    int baseRateId = failed ? -1 : vatRateId(db, key2, &failed);
    if (failed) break;
    if (line->vatId < 0) {
      line->vatId = insertVatRate(db, key, rateText, failed);
      ratesAdded = true;
    }
    // With equal keys one insert serves both. baseRateId then stays negative and takes over
    // line->vatId later, when the catalogue row is written.
    if (baseRateId < 0 && key2 != key) {
      baseRateId = insertVatRate(db, key2, line->vatBase, failed);
      ratesAdded = true;
    }

    if (line->measurement.empty()) {
      raise(*this, messages, prefix, "INVALID_MEASURE",
            FX::FXStringFormat(gettext("A megadott Mennyiségi egység ( \"%s\" ) a rendszer számára értelmezhetetlen (nem lehet üres)!\n"),
                               line->measurement.text()),
            gettext("Importált számla\ntetelek/tetel/mennyegys\n"));
    } else {
      line->measurementId = measureIdOf(db, line->measurement, &failed);
      if (failed) break;
      if (line->measurementId < 0) {
        line->measurementId = db->getNextSeqValue("t_measure");
        if (line->measurementId < 1) {
          failed = true;
          break;
        }
        InsertStatement insert(db, "t_measure");
        insert.setInt("t_measure_id", line->measurementId);
        insert.setString("name", line->measurement);
        // Only the flag of the line's own type is set; a line whose type is still ITEM_ADVANCE
        // sets none of the three.
        insert.setInt("isproduct", line->itemType == InvoiceItem::ITEM_PRODUCT ? 1 : 0);
        insert.setInt("isservice", line->itemType == InvoiceItem::ITEM_SERVICE ? 1 : 0);
        insert.setInt("issuite", line->itemType == InvoiceItem::ITEM_SUITE ? 1 : 0);
        if (!ran(insert)) failed = true;
      }
    }

    // The price in the file is final: it becomes its own base in the document's currency, and the
    // line is marked as fixed.
    line->basePrice = line->itemPrice;
    line->basePriceCurrency = currency;
    line->priceType = InvoiceItem::PRICE_FIXED;

    // A line that comes from an advance has nothing to look up in the catalogue and keeps its item
    // type.
    if (line->sourceType != InvoiceItem::SOURCE_ADVANCE) {
      // Remembered before the type is guessed below, so that only a line that arrived as a service
      // can pass on its vat46 setting.
      const bool serviceFromStart = line->itemType == InvoiceItem::ITEM_SERVICE;
      // On a line that is not from an advance, ITEM_ADVANCE means that the type is still open.
      // Services are tried before products, each by name and then by measure. If neither fits,
      // this is an error only when catalogue rows were asked for; otherwise the line goes on
      // without one.
      if (line->itemType == InvoiceItem::ITEM_ADVANCE) {
        if (Service::countServiceByName(db, line->name) > 0 || Service::getMeasureIsService(db, line->measurementId) > 0)
          line->itemType = InvoiceItem::ITEM_SERVICE;
        else if (Product::countProductByName(db, line->name) > 0 || Product::getMeasureIsProduct(db, line->measurementId) > 0)
          line->itemType = InvoiceItem::ITEM_PRODUCT;
        else if (requested)
          raise(*this, messages, prefix, "INVALID_ITEMTYPE",
                FX::FXStringFormat(gettext("A megadott tételnévvel ( \"%s\" ) a rendszer számára sem szolgáltatás, sem termék nem ismert!\n"),
                                   line->name.text()),
                gettext("Importált számla\ntetelek/tetel/termeknev\n"));
      }
      const bool service = line->itemType == InvoiceItem::ITEM_SERVICE;
      if (service || line->itemType == InvoiceItem::ITEM_PRODUCT) {
        const int found = service ? Service::detectId(db, line->name, line->vtsz, line->measurementId, &failed)
                                  : Product::detectId(db, line->name, line->vtsz, line->measurementId, &failed);
        if (failed) break;
        if (found >= 0) {
          line->catalogueId = found;
        } else {
          line->origPrice = line->itemPrice;
          line->origCurrency = currency;
          // Without a request nothing is written, and 0 marks the line as having no catalogue row.
          if (!requested) {
            line->catalogueId = 0;
          } else if (baseRateId > 0) {
            line->catalogueId = insertCatalogueRow(db, *this, *line, baseRateId, serviceFromStart && line->vat46 == 3, failed);
          } else {
            // Reached when the base rate had no row of its own, as with a key created just now for
            // this very line: the line's rate then serves for the catalogue row too.
            if (baseRateId < 0) baseRateId = line->vatId;
            // Exempt keys give no catalogue row of their own.
            if (key == "THK" || key == "KBMÉ")
              line->catalogueId = found;
            else
              line->catalogueId = insertCatalogueRow(db, *this, *line, baseRateId, serviceFromStart && line->vat46 == 3, failed);
          }
        }
      }
    }

    // The intra-community code stays with the document, and its lines carry NOVAT_NORMAL. The THK
    // and KBMÉ keys come after it because they win over whatever the document says.
    line->novat = novat == NOVAT_INTRA_COMMUNITY ? InvoiceItem::NOVAT_NORMAL : novat;
    if (key == "THK") line->novat = InvoiceItem::NOVAT_THK;
    if (key == "KBMÉ") line->novat = InvoiceItem::NOVAT_KBME;
  }
  // calculate looks the rates up by key among the loaded ones, so keys inserted in the loop must
  // be loaded before it runs.
  if (ratesAdded) loadVatRates(db);
  // Every line is calculated here, with the rates as they are after the lines.
  calculate();
  if (failed) raiseDatabaseError(*this, messages, prefix);
}

}
