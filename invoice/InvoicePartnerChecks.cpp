/*
 * Checks the seller's or buyer's data as copied onto an invoice and adds an error or warning to a
 * message list for each problem found. A copy with an id is first compared with the stored
 * partner, which is kept per thread so that several documents can reuse one load. Bank account,
 * tax numbers and address are then checked whether or not the partner is stored. The checks can
 * alter the copy itself: its id is reset when the partner no longer exists. Overdue unpaid
 * invoices of the partner are counted by a separate query.
 */
#include "Invoice.h"

#include "CheckRoutines.h"
#include "InvoiceCheckMessages.h"
#include "ListOfMessage.h"
#include "Partner.h"
#include "PartnerMessages.h"
#include "Statement.h"
#include "TobrelDatabase.h"

#include <libintl.h>
#include <memory>
#include <string>
#include <vector>

namespace Korvane {

namespace {

// Short names for the two message levels, used throughout the checks below.
const FX::FXuint ERROR_LEVEL = Message::LEVEL_ERROR;
const FX::FXuint WARNING_LEVEL = Message::LEVEL_WARNING;

// The wording of the messages about one partner copy: texts and locations
// name the role, and most locations end in the document label.
class PartnerCopyMessages {
public:
  // The callback given to partner captures this object's address, so an instance must stay where
  // it was built; a copied or moved one would still report through the old address.
  PartnerCopyMessages(Invoice* document, ListOfMessage& list, const FX::FXString& prefix, int role,
                      const FX::FXString& roleText)
      : messages(document, list, ""),
        partner(prefix, role,
                [this](const FX::FXString& code, FX::FXuint level, bool counted, const FX::FXString& text,
                       const FX::FXString& location) { messages.add(code, level, counted, text, location); }),
        role(roleText) {}

  // A text with the role as its one argument, at a location of role and label.
  void add(const char* code, FX::FXuint level, bool counted, const char* text, const char* location) {
    addPlain(code, level, counted, InvoiceCheckMessages::filled(text, {role.text()}), at(location));
  }

  // A text that names the role and then the partner.
  void addNamed(const char* code, FX::FXuint level, bool counted, const char* text, const FX::FXString& name,
                const char* location) {
    addPlain(code, level, counted, InvoiceCheckMessages::filled(text, {role.text(), name.text()}), at(location));
  }

  void addPlain(const char* code, FX::FXuint level, bool counted, const FX::FXString& text,
                const FX::FXString& location) {
    // The other add methods end here, so each message passes through partner, which knows the
    // prefix and role, and comes back by the callback to messages.
    partner.add(code, level, counted, text, location);
  }

  // A location that names the role and then the document.
  FX::FXString at(const char* location) const {
    return InvoiceCheckMessages::filled(location, {role.text(), messages.label().text()});
  }

  // An area followed by the document label alone.
  FX::FXString located(const char* area) const { return messages.located(area); }

private:
  // Declared before partner because members are built in this order and partner's callback uses
  // messages.
  InvoiceCheckMessages messages;
  const PartnerMessages partner;
  const FX::FXString role;
};

// The stored partners the checks loaded last, kept while no statement writes
// a table their load reads: the copies of one file's documents are compared
// with the partner loaded once.
class StoredPartners {
public:
  // The kept partner of `id`, or none.
  std::shared_ptr<Partner> find(TobrelDatabase* db, int id) {
    // Must come before the search: it empties the list if a watched table was written, so a stale
    // partner cannot be returned.
    if (!current(db)) return nullptr;
    for (const std::shared_ptr<Partner>& partner : partners) {
      if (partner->getId() == id) return partner;
    }
    return nullptr;
  }

  // The stored partner of the copy's id, loaded; kept when its look-ups did not fail.
  std::shared_ptr<Partner> load(TobrelDatabase* db, const Partner& copy) {
    // The load below returns no result that is looked at here, so failure is recognised by
    // comparing the database's count of failed statements before and after.
    const unsigned long failuresBefore = db->failedStatements();
    std::shared_ptr<Partner> stored(copy.clone());
    // Loading refills the account list, which a clone shares with the copy.
    stored->bankAccounts = std::make_shared<BankAccounts>();
    stored->load(db);
    // The partner is still handed back for the check in progress, but is not kept, so the next
    // document loads it again.
    if (db->failedStatements() != failuresBefore || !current(db)) return stored;
    // The oldest entry goes first: with 8 kept, loading a ninth drops the first. A caller still
    // holding the dropped partner is unaffected, since ownership is shared.
    if (partners.size() >= keptPartners) partners.erase(partners.begin());
    partners.push_back(stored);
    return stored;
  }

private:
  static const size_t keptPartners = 8;
  WriteWatch watch;
  std::vector<std::shared_ptr<Partner>> partners;

  // Whether the kept partners still read as stored; they are dropped when
  // not, and partners loaded from now on may be kept when the watch is set.
  bool current(TobrelDatabase* db) {
    if (db->unwritten(watch)) return true;
    // Cleared before the watch is renewed, because the new watch says nothing about writes that
    // came earlier. If no watch can be set, the list stays empty and each check loads afresh.
    partners.clear();
    db->watchWrites(Partner::loadedTables(), watch);
    return watch.epoch != 0;
  }
};

// One store per thread, so the list needs no lock.
thread_local StoredPartners storedPartners;

}

// Role 1 checks the seller and role 0 the buyer; other values do nothing. The work runs in three
// stages whose order matters: comparison with the stored partner, which may reset the copy's id,
// then the report on partners without an id, then the checks of the copy's own fields, which run
// in either case.
void Invoice::checkPartner(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix, int role,
                           const FX::FXString& roleText, bool checkDefaultPayment, bool strictTaxNumber) {
  if (role != 0 && role != 1) return;
  Partner* copy = role == 1 ? seller : buyer;
  // True when the checked side is the invoice's owner; it decides how severe a difference from the
  // stored data is.
  const bool isOwner = role == 1 ? ownerIsSeller : !ownerIsSeller;
  PartnerCopyMessages found(this, list, prefix, role, roleText);
  // The location texts are lambdas so that the translation is looked up only when a message is
  // really added.
  const auto nameArea = [] { return gettext("Számla: %s adatai: Név\n%s"); };
  const auto dataArea = [] { return gettext("Számla: %s adatai\n%s"); };

  if (copy->getId() >= 1) {
    // A nameless copy skips the database checks. Its id stays at 1 or above, so the later block
    // for partners without an id does not report the missing name twice.
    if (copy->name.empty()) {
      found.add("NAME", ERROR_LEVEL, true, gettext("A(z) %s nevének megadása kötelező!"), nameArea());
    } else {
      // Compares the name with the sole trader flag; the mismatch can go either way, and each
      // direction has its own warning.
      const Partner::SoleTraderMismatch soleTrader = copy->soleTraderMismatch();
      if (soleTrader == Partner::NAME_OF_SOLE_TRADER) {
        found.addNamed("ENTREPRENEUR", WARNING_LEVEL, false,
                       gettext("A(z) %s (\"%s\") a neve alapján egyéni vállalkozó,\nde a rendszerben ez még nem "
                               "került rögzítésre!"),
                       copy->name, dataArea());
      } else if (soleTrader == Partner::FLAG_OF_SOLE_TRADER) {
        found.addNamed("ENTREPRENAME", WARNING_LEVEL, false,
                       gettext("A(z) %s (\"%s\") a neve alapján nem egyéni vállalkozó,\nde a rendszerben mégis "
                               "akként szerepel!"),
                       copy->name, nameArea());
      }
      // Independent of the mismatch above: it goes by the flag alone, so a copy may get both
      // messages.
      if (copy->entrepreneur == 1 && needregnocheck(role) && copy->companyregno.empty()) {
        found.addNamed("ENTREPREREGNO", ERROR_LEVEL, true,
                       gettext("A(z) %s (\"%s\") egyéni vállalkozó,\nde a nyilvántartási száma nem szerepel a "
                               "rendszerben tárolt adatok között!"),
                       copy->name, gettext("Számla: %s adatai:\n%s"));
      }
      std::shared_ptr<Partner> stored = storedPartners.find(db, copy->getId());
      // The count is needed only when no kept partner was found, as a kept one has already been
      // loaded and its tables not written since.
      if (!stored && copy->countPartnerWithId(copy->getId(), db) < 1) {
        // The partner was deleted: the copy counts as a new partner.
        copy->setId(-1);
      } else {
        if (!stored) stored = storedPartners.load(db, *copy);
        if (stored->active == 0)
          found.add("INACTIVE", WARNING_LEVEL, false, gettext("A(z) %s állapota az adatbázisban INAKTÍV!"), dataArea());
        if (isActorsDifferent(stored.get(), copy)) {
          // For the owner a difference is a counted error; for the other party it is an uncounted
          // warning.
          found.add("CHANGED", isOwner ? ERROR_LEVEL : WARNING_LEVEL, isOwner,
                    gettext("A(z) %s jelenlegi adatai eltérnek az elmentett adatoktól,\nezért szükség lehet a "
                            "frissítésükre."),
                    dataArea());
        }
        // The role is recognised by its translated text, so the caller must pass roleText in the
        // same language that gettext yields here. The same holds for the buyer and contractor
        // checks below.
        if (stored->vendor == 0 && roleText == gettext("Eladó")) {
          // The role text fills both places in the message, as the role's name and as the category
          // the partner lacks.
          found.addNamed("VENDOR", WARNING_LEVEL, false,
                         gettext("A(z) %s jelenlegi adatai szerint nem %s a partnerek között."), roleText, dataArea());
        }
        if (stored->buyer == 0 && roleText == gettext("Vevő")) {
          found.addNamed("BUYER", WARNING_LEVEL, false,
                         gettext("A(z) %s jelenlegi adatai szerint nem \"%s\" a partnerek között."), roleText,
                         dataArea());
        }
        if (stored->contractor == 0 && roleText == gettext("Szállító")) {
          found.addNamed("CONTRACTOR", WARNING_LEVEL, false,
                         gettext("A(z) %s jelenlegi adatai szerint nem \"%s\" a partnerek között."), roleText,
                         dataArea());
        }
        // Only for the buyer, on request, when the invoice has a payment mode but the stored
        // partner has none.
        if (role == 0 && checkDefaultPayment && !payment.empty() && stored->payment.empty()) {
          // The stored value is empty at this point, so this clears the payment mode on the copy.
          copy->payment = stored->payment;
          found.addPlain("PAYMENT", WARNING_LEVEL, false,
                         FX::FXStringFormat(gettext("A(z) %s adatai között nem szerepel alapértelmezett fizetési "
                                                    "mód.\nKívánja a számla fizetési módját alapértelmezetté tenni?"),
                                            roleText.text()),
                         found.located(gettext("Számla: Fizetési mód\n")));
        }
        // A result of -1, the fallback of the count, raises no warning.
        if (countPartnerDebt(db, copy->getId()) > 0) {
          found.addNamed("COUNTDEBT", WARNING_LEVEL, false,
                         gettext("A(z) %s ( %s ) \nkifizetetlen számlával rendelkezik!"), copy->name, nameArea());
        }
      }
    }
  }
  // A separate test rather than an else, so that a copy whose id was reset above also arrives
  // here.
  if (copy->getId() < 1) {
    if (copy->name.empty())
      found.add("NAME", ERROR_LEVEL, true, gettext("A(z) %s nevének megadása kötelező!"), nameArea());
    else
      found.add("NEW", WARNING_LEVEL, false, gettext("A(z) %s jelenlegi adatai nem szerepelnek az adatbázisban!"),
                dataArea());
  }

  const auto accountArea = [] { return gettext("Számla: %s adatai : Bankszámlaszám\n%s"); };
  if (!copy->bankaccount.empty()) {
    if (!CheckRoutines::checkBA(copy->bankaccount))
      found.add("BANKACCOUNT", WARNING_LEVEL, false, gettext("A(z) %s bankszámlaszáma nem helyes!"), accountArea());
    // Tested apart from the format, so one text can get both messages. This one has error level
    // yet is passed as not counted.
    if (copy->bankaccount.find(',') >= 0) {
      found.addPlain("MULTIPLEBANKACCOUNT", ERROR_LEVEL, false,
                     gettext("Több bankszámlaszám rögzítéséhez használja a \"Partneradatok\" képernyőt!"),
                     FX::FXStringFormat(gettext("Partner: Bankszámlaszám\n%s "), roleText.text()));
    }
  } else {
    found.add("NO_BANKACCOUNT", WARNING_LEVEL, false, gettext("A(z) %s bankszámlaszáma üres!"), accountArea());
  }

  const bool domestic = copy->isDomestic();
  const auto taxArea = [] { return gettext("Számla: %s adatai : Adószám\n%s"); };
  const FX::FXuint taxLevel = strictTaxNumber ? ERROR_LEVEL : WARNING_LEVEL;
  // A foreign partner may leave the tax number empty if it has an EU tax number; a domestic one
  // may not. The format is checked only for domestic partners.
  if (copy->taxnr.empty() && (domestic || copy->eutaxnr.empty())) {
    found.add("NO_TAXNR", taxLevel, strictTaxNumber, gettext("A(z) %s adószáma üres!"), taxArea());
  } else if (domestic && !CheckRoutines::checkVATNumber(copy->taxnr)) {
    found.add("TAXNR", taxLevel, strictTaxNumber, gettext("A(z) %s adószáma nem helyes!"), taxArea());
  }

  if (!copy->eutaxnr.empty()) {
    // A country mismatch is reported in place of the format check, so an EU tax number gets at
    // most one of these two messages.
    if (copy->euTaxNumberOfOtherCountry()) {
      found.addPlain("COUNTRYEUTAXNR", WARNING_LEVEL, false,
                     gettext("A Partner közösségi adószáma és a székhelyében\nmeghatározott országa nem egyeznek!"),
                     FX::FXStringFormat(gettext("Partner: Közösségi adószám\n%s (%s - %s)"), roleText.text(),
                                        copy->eutaxnr.text(), copy->countryname.text()));
    } else if (!CheckRoutines::checkEUVATNumber(copy->eutaxnr)) {
      found.add("EUTAXNR", WARNING_LEVEL, false, gettext("A(z) %s közösségi adószáma nem helyes!"),
                gettext("Számla: %s adatai : Közösségi adószám\n%s"));
    }
  }

  // The three address checks do not exclude each other: a copy lacking postcode, city and street
  // name gets three errors.
  if (copy->zipIncomplete()) {
    found.add("ZIPCODE", ERROR_LEVEL, true,
              gettext("A(z) %s adatai között hiányos címadatok szerepelnek! (irányítószám)"),
              gettext("Számla: %s adatai : Irányítószám\n%s"));
  }
  if (copy->city.empty()) {
    found.add("CITY", ERROR_LEVEL, true, gettext("A(z) %s adatai között hiányos címadatok szerepelnek! (város)"),
              gettext("Számla: %s adatai : Város\n%s"));
  }
  if (copy->placenameMissing()) {
    found.add("PLACENAME", ERROR_LEVEL, true,
              gettext("A(z) %s adatai között hiányos címadatok szerepelnek! (közterület neve)"),
              gettext("Számla: %s adatai : Cím - közterület neve\n%s"));
  }
}

// Counts the partner's invoices as buyer that are past their deadline and settled below their sum;
// one due on the current date is not yet included. A storno removes its invoice from the count
// when the two settlements add up to 0 or more, with null taken as 0. Example: 40 paid and -40 on
// the storno gives 0, so the invoice is left out; with -50 the total is -10 and it still counts.
int Invoice::countPartnerDebt(TobrelDatabase* db, int partnerId) {
  // Invoices and corrections not balanced by a storno, pro formas and advance requests: the statuses are written
  // into the text, which is made once.
  static const std::string text =
      "select count( t_partner_2 ) from t_invoice i1 join t_partner p on t_partner_2=t_partner_id where "
      "t_partner_2=%partnerid and deadline < current_date and ifnull( settlement, 0 ) < sum and ( ( "
      "t_invoicestatus_1 in ( " + std::to_string(INVOICE) + ", " + std::to_string(CORRECTION) + " ) and "
      "t_invoice_id not in ( select t_invoice_1 from t_invoice where t_invoicestatus_1=" + std::to_string(STORNO) +
      " and ( coalesce(i1.settlement,0)+coalesce(settlement,0) )>=0 ) ) or t_invoicestatus_1 in ( " +
      std::to_string(PROFORMA) + ", " + std::to_string(ADVANCE_REQUEST) + " ) )";
  Statement count(db, text.c_str());
  count.setInt("partnerid", partnerId);
  return count.queryInt(-1);
}

}
