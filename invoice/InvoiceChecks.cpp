/*
 * Checks an invoice's payment mode, dates, currency, total and comment, and turns each finding
 * into a message. checkInvoice is the entry point: it resets the problem counter, checks the
 * items, then runs the sequence that belongs to the given code, with all messages gathered in a
 * held list until the end. The single checks share the invoice's fields and that counter, so their
 * order affects some texts. checkData and checkCompilanceVatRateChange stand outside that switch
 * and serve imported data and rows grouped by VAT rate.
 */
#include "Invoice.h"

#include "CalendarDay.h"
#include "CheckRoutines.h"
#include "DocumentClock.h"
#include "HeldCheckMessages.h"
#include "InvoiceCheckMessages.h"
#include "ListOfMessage.h"
#include "LookupTables.h"
#include "Partner.h"
#include "Statement.h"
#include "TobrelSettings.h"
#include "VATItem.h"

#include <libintl.h>

namespace Korvane {

namespace {

const FX::FXuint ERROR_LEVEL = Message::LEVEL_ERROR;
const FX::FXuint WARNING_LEVEL = Message::LEVEL_WARNING;

}

// Runs the item checks for every code, then the checks chosen by `code`. The checks write to the
// held list and not to `target`; the result is whatever the release of that list returns.
int Invoice::checkInvoice(TobrelDatabase* db, ListOfMessage& target, const FX::FXString& prefix, int code) {
  HeldCheckMessages held(db, target);
  ListOfMessage& list = held.list();
  // Lives until the return, so the many small message objects made by the checks below reuse one
  // label instead of each making its own.
  const InvoiceCheckMessages::SameLabel labelled(this);
  // Must come before the first check: counted messages raise it, and checkPayment reads it to
  // choose its text.
  problemCount = 0;
  checkInvoiceItems(db, list, prefix);

  const FX::FXString sellerRole(gettext("Eladó"));
  const FX::FXString buyerRole(gettext("Vevő"));
  const FX::FXString supplierRole(gettext("Szállító"));
  // In these calls role 0 is the buyer and role 1 the other side, named seller or supplier. They
  // capture by reference, so `novat` is read when the check runs and not here.
  auto buyerCheck = [&]() { checkPartner(db, list, prefix, 0, buyerRole, true, novat == NOVAT_REVERSE_CHARGE); };
  auto strictSeller = [&]() { checkPartner(db, list, prefix, 1, sellerRole, false, true); };
  auto lenientSeller = [&]() { checkPartner(db, list, prefix, 1, sellerRole, false, false); };
  auto deliverySeller = [&]() { checkPartner(db, list, prefix, 1, sellerRole, true, true); };
  auto supplierCheck = [&]() { checkPartner(db, list, prefix, 1, supplierRole, true, true); };

  switch (code) {
    case OPEN_INVOICE:
    case PRODUCT_ISSUE:
      // Runs right after the item checks, so at this point the counter holds just the problems
      // found in the items.
      checkPayment(list, prefix, true);
      checkInvoiceItemsInventory(db, list, prefix);
      buyerCheck();
      strictSeller();
      // Stays silent when either date is unreadable; the checks of the two dates below report
      // that.
      checkCreateDateCompilanceDifferences(db, list, prefix);
      checkCreateDate(db, list, prefix, true);
      // A product issue has its deadline compared with the payment delay in any case, an open
      // invoice only when it was not made from a proforma.
      checkDeadline(db, list, prefix, code == PRODUCT_ISSUE || baseStatus != PROFORMA);
      checkCompilance(db, list, prefix);
      // Besides reporting, this may clear previousCurrency, so running it changes the invoice.
      checkWantedCurrency(db, list, prefix);
      checkSum(list, prefix);
      break;
    case OPEN_STORNO:
    case OPEN_CORRECTION:
      checkPayment(list, prefix, true);
      checkInvoiceItemsInventory(db, list, prefix);
      // A storno of a stored document takes its partners from there.
      if (code == OPEN_CORRECTION || baseInvoiceId <= 0) {
        buyerCheck();
        strictSeller();
      }
      checkCreateDate(db, list, prefix, true);
      checkDeadline(db, list, prefix, false);
      checkCompilance(db, list, prefix);
      // Adds something only for a negative baseInvoiceId, which is also a case where the partners
      // were checked above.
      warningCompilance(db, list, prefix);
      checkComment(db, list, prefix);
      break;
    case OPEN_ADVANCE:
      // With false, a missing payment mode is just a warning and leaves the counter alone.
      checkPayment(list, prefix, false);
      checkCreateDate(db, list, prefix, true);
      checkDeadline(db, list, prefix, false);
      checkCompilance(db, list, prefix);
      buyerCheck();
      lenientSeller();
      break;
    case OPEN_INCOMING:
    case OPEN_ORDER:
    case OPEN_INCOMING_DELIVERY:
      checkPayment(list, prefix, code != OPEN_INCOMING_DELIVERY);
      supplierCheck();
      buyerCheck();
      // These documents do not pass as numbered, so the issue date is checked for its form but not
      // against the last generated date or today.
      checkCreateDate(db, list, prefix, false);
      checkDeadline(db, list, prefix, true);
      checkCompilance(db, list, prefix);
      if (code != OPEN_INCOMING_DELIVERY) checkWantedCurrency(db, list, prefix);
      break;
    case OPEN_OFFER:
    case OPEN_PROFORMA:
    case OPEN_ADVANCE_REQUEST:
      checkPayment(list, prefix, false);
      // Of these three codes only the proforma has its issue date checked against the numbering.
      checkCreateDate(db, list, prefix, code == OPEN_PROFORMA);
      // An offer needs a readable deadline, but it is not compared with the payment delay.
      checkDeadline(db, list, prefix, code != OPEN_OFFER);
      checkCompilance(db, list, prefix);
      buyerCheck();
      lenientSeller();
      break;
    case OPEN_DELIVERY:
      checkPayment(list, prefix, false);
      checkCreateDate(db, list, prefix, false);
      checkDeadline(db, list, prefix, true);
      checkCompilance(db, list, prefix);
      checkInvoiceItemsInventory(db, list, prefix);
      deliverySeller();
      buyerCheck();
      break;
    // An unknown code gets the item checks alone, and the held list is still released below.
    default: break;
  }
  // A look-up that failed would pass what it could not read.
  return held.release(*this, prefix + "DATABASE_ERROR",
                      gettext("A számla ellenőrzése nem teljes: az adatbázis hibát jelzett, a számla nem menthető!"),
                      gettext("Számla\n") + labelled.label());
}

// Reports a missing payment mode. `asError` sets both the level and whether the message counts, so
// an error here always raises the counter and a warning never does.
void Invoice::checkPayment(ListOfMessage& list, const FX::FXString& prefix, bool asError) {
  if (!payment.empty()) return;
  InvoiceCheckMessages messages(this, list, prefix);
  // The stricter text follows a problem already counted, whatever the level.
  const char* text = problemCount != 0 ? gettext("A számlához kötelező fizetési módot kiválasztani!")
                                       : gettext("A számlához nem választott ki fizetési módot!");
  messages.add("CHOOSE_PAYMENT", asError ? ERROR_LEVEL : WARNING_LEVEL, asError, text,
               messages.located(gettext("Számla: Fizetési mód\n%s")));
}

// Checks the issue date in steps, where an unreadable date or one older than the last generated
// date ends the method. For numbered documents the later two messages can both appear: a date
// after today differs from today as well.
void Invoice::checkCreateDate(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix, bool numbered) {
  InvoiceCheckMessages messages(this, list, prefix);
  const auto location = [&] { return messages.located(gettext("Számla: Kiállítás dátuma\n")); };
  if (!CheckRoutines::checkDate(created)) {
    messages.add("CREATEDATE_FORMATERROR", ERROR_LEVEL, true,
                 FX::FXStringFormat(gettext("A Kiállítás dátuma értelmezhetetlen ( \"%s\" )! ( a helyes forma: "
                                            "\"éééé.hh.nn\" )"),
                                    created.text()),
                 location());
    return;
  }
  if (!numbered) return;
  const FX::FXString today = DocumentClock::today();
  // If the last generated date is 2024.03.10, then 2024.03.08 is refused, while 2024.03.10 itself
  // passes because equal dates are not later.
  if (isfirstlater(lastGeneratedDate, created)) {
    messages.add("CREATEDATE_ERROR", ERROR_LEVEL, true,
                 FX::FXStringFormat(gettext("A Kiállítás dátuma a sorszámozás folyamatossága miatt\nnem lehet régebbi, "
                                            "mint a legutóbbi: \"%s\""),
                                    CheckRoutines::formatDate(lastGeneratedDate).text()),
                 location());
    return;
  }
  if (created != today) {
    messages.add("CREATEDATE_WARNING", WARNING_LEVEL, false,
                 FX::FXStringFormat(gettext("A Kiállítás dátuma eltér az aktuális dátumtól, ezért szükség lehet a "
                                            "kiállítási dátum átállítására\n\"%s\" dátumról \"%s\" dátumra."),
                                    created.text(), today.text()),
                 location());
  }
  // Asks for confirmation only if the date would move the numbering forward past today; a date
  // equal to the last generated one adds no new limit. The message has the error level but is not
  // counted, and FUTUREDATE_ACCEPTED silences it.
  if (isfirstlater(created, today) && isfirstlater(created, lastGeneratedDate) && futureDate != FUTUREDATE_ACCEPTED) {
    messages.add("CREATEDATE_FUTURE", ERROR_LEVEL, false,
                 FX::FXStringFormat(gettext("A Kiállítás dátuma későbbi, mint a mai nap. Biztosan szeretné, hogy\n "
                                            "\"%s\"-ig ne lehessen számlát rögzíteni? (a sorszámozás folyamatossága "
                                            "miatt)"),
                                    created.text()),
                 location());
  }
}

// Warns when the invoice is issued more than 15 days after fulfilment. A fulfilment date after the
// issue date gives a negative difference and passes.
void Invoice::checkCreateDateCompilanceDifferences(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix) {
  CalendarDay fulfilled, issued;
  if (!CheckRoutines::checkDate(compilance) || !CheckRoutines::checkDate(created)) return;
  if (!CalendarDay::read(compilance, fulfilled) || !CalendarDay::read(created, issued)) return;
  const long issueDay = issued.dayNumber();
  // For an issue date of 2024.03.20, fulfilment on 2024.03.05 is exactly 15 days earlier and
  // passes; 2024.03.04 gives 16 and a warning that names 2024.03.05 as the earliest date.
  if (issueDay - fulfilled.dayNumber() <= 15) return;
  // Subtracting on day numbers handles month ends: 15 days before 2024.03.10 is 2024.02.24.
  const CalendarDay earliest = CalendarDay::fromDayNumber(issueDay - 15);
  InvoiceCheckMessages messages(this, list, prefix);
  messages.add("CREATEDATECOMPILANCE_DIFFERENCE", WARNING_LEVEL, false,
               FX::FXStringFormat(gettext("A Teljesítési határidő dátuma ( \"%s\" ) és a Kiállítás dátuma ( \"%s\" ) "
                                          "\nközötti különbség meghaladja a 15 napot! ( legkorábbi dátum: "
                                          "\"%04d.%02d.%02d\" )"),
                                  compilance.text(), created.text(), earliest.year, earliest.month, earliest.day),
               messages.located(gettext("Számla: Teljesítési határidő\n")));
}

// Checks the form of the fulfilment date and, for a new advance invoice based on a request,
// compares it with the last settlement of that request. An unreadable date does not end the
// method, so the second part can still add its own message.
void Invoice::checkCompilance(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix) {
  InvoiceCheckMessages messages(this, list, prefix);
  const auto location = [&] { return messages.located(gettext("Számla: Teljesítés dátuma\n")); };
  if (!CheckRoutines::checkDate(compilance)) {
    messages.add("COMPILANCE_FORMATERROR", ERROR_LEVEL, true,
                 FX::FXStringFormat(gettext("A Teljesítési határidő dátuma értelmezhetetlen ( \"%s\" )! ( a helyes "
                                            "forma: \"éééé.hh.nn\" )"),
                                    compilance.text()),
                 location());
  }
  // An advance invoice made from an issued request is fulfilled when the request was last paid.
  if (!isNew || status != OPEN_ADVANCE || baseStatus != ADVANCE_REQUEST) return;
  Statement select(db, "select max(date) from t_settlement where t_invoice_1=%baseid;");
  // A base id of 0 is looked up as -1, so settlement rows that hold 0 are not taken for those of
  // the request.
  select.setInt("baseid", baseInvoiceId == 0 ? -1 : baseInvoiceId);
  // Formatted first because it is compared with the fulfilment date as text and also serves as the
  // repair value. With no settlements max(date) is null, the case the no-date message below is
  // meant for.
  const FX::FXString paid = CheckRoutines::formatDate(select.queryString("", true));
  if (!CheckRoutines::checkDate(paid)) {
    messages.add("COMPILANCE_ADVANCE_NODATE_ERROR", ERROR_LEVEL, true,
                 gettext("A felhasznált előlegbekérőben törölte a kiegyenlítéseket!"),
                 messages.located(gettext("Számla / Kiegyenlítések\n")));
  } else if (paid != compilance) {
    // The message carries the settlement date, so that a repair can put it in place of the present
    // one.
    messages.addWithRepairValue(
        "COMPILANCE_ADVANCE_ERROR", ERROR_LEVEL, true,
        FX::FXStringFormat(gettext("A Teljesítési határidő dátuma ( \"%s\" ) eltér\naz előlegbekérőben szereplő "
                                   "utolsó kiegyenlítés dátumától ( \"%s\" )!"),
                           compilance.text(), paid.text()),
        location(), paid);
  }
}

// A reminder and not a comparison: no date is read here, and the uncounted warning appears
// whenever baseInvoiceId is negative. Zero and positive ids add nothing.
void Invoice::warningCompilance(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix) {
  if (baseInvoiceId >= 0) return;
  InvoiceCheckMessages messages(this, list, prefix);
  messages.add("COMPILANCE_WARNING", WARNING_LEVEL, false,
               gettext("A Teljesítési határidő dátumának az eredeti számlán szereplő\nTeljesítési határidő dátumával "
                       "azonosnak kell lennie!"),
               messages.located(gettext("Számla: Teljesítés dátuma\n")));
}

// Checks that the deadline is readable and, with `checkDelay`, that it is not earlier than the
// issue date plus the delay of the payment mode. The second finding is an uncounted warning.
void Invoice::checkDeadline(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix, bool checkDelay) {
  InvoiceCheckMessages messages(this, list, prefix);
  const auto location = [&] { return messages.located(gettext("Számla: Fizetési határidő\n")); };
  if (!CheckRoutines::checkDate(deadline)) {
    messages.add("DEADLINE_FORMATERROR", ERROR_LEVEL, true,
                 FX::FXStringFormat(gettext("A Fizetési határidő dátuma értelmezhetetlen ( \"%s\" )! ( a helyes "
                                            "forma: \"éééé.hh.nn\" )"),
                                    deadline.text()),
                 location());
    return;
  }
  if (!checkDelay) return;
  const FX::FXString expected = getDateWithOffset(db, created);
  // The dates are compared as text, which relies on the year-first form with leading zeros. Issued
  // on 2024.03.10 with a delay of 8 days, 2024.03.18 is expected: a deadline of 2024.03.15 warns,
  // 2024.03.20 does not.
  if (expected > deadline) {
    messages.add("DEADLINE_WARNING", WARNING_LEVEL, false,
                 FX::FXStringFormat(gettext("A kiválasztott fizetési mód, valamint a kiállítás dátuma miatt szükség "
                                            "lehet a fizetési határidő átállítására\n\"%s\" dátumról \"%s\" dátumra."),
                                    deadline.text(), expected.text()),
                 location());
  }
}

// Adds the payment mode's delay to `date`. For an unreadable date it returns the deadline itself,
// so the comparison in checkDeadline finds no difference and adds no second complaint about a bad
// issue date.
FX::FXString Invoice::getDateWithOffset(TobrelDatabase* db, const FX::FXString& date) {
  CalendarDay day;
  if (!CalendarDay::read(date, day)) return deadline;
  int delay = 0;
  // Without a payment mode the delay stays 0, and the expected deadline is the issue date itself.
  if (!payment.empty()) {
    delay = PaymentMode::delayOfName(db, payment, 0);
    // A negative delay counts as none, so the result is never before the given date.
    if (delay < 0) delay = 0;
  }
  return CalendarDay::fromDayNumber(day.dayNumber() + delay).text();
}

// An empty previousCurrency means that no currency change is waiting. Otherwise the change is
// refused if a line came from a delivery or an advance, and accepted by forgetting the old
// currency if none did.
void Invoice::checkWantedCurrency(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix) {
  if (previousCurrency.empty()) return;
  for (FX::FXint i = 0; i < items.no(); i++) {
    const InvoiceItem::ITEM_SOURCE_TYPE source = items[i]->sourceType;
    if (source != InvoiceItem::SOURCE_DELIVERY && source != InvoiceItem::SOURCE_ADVANCE) continue;
    InvoiceCheckMessages messages(this, list, prefix);
    // One such line is enough, so the message appears once however many there are. The old
    // currency travels with it as the repair value.
    messages.addWithRepairValue(
        "CHANGE_CURRENCY_ERROR", ERROR_LEVEL, true,
        FX::FXStringFormat(gettext("A pénznem megváltoztatásával (%s->%s) a beillesztett előlegek és "
                                   "szállítólevélből származó tételek elvesznek!"),
                           currency.text(), previousCurrency.text()),
        messages.located(gettext("Számla / Pénznem\n")), previousCurrency);
    // Leaves previousCurrency set, so the next check reports the change again until it is undone
    // or the lines are gone.
    return;
  }
  previousCurrency = FX::FXString();
}

// Only a total below zero is an error; a total of exactly zero passes.
void Invoice::checkSum(ListOfMessage& list, const FX::FXString& prefix) {
  if (!(payable < FXExt::FXDecimal(0, 0, 4))) return;
  InvoiceCheckMessages messages(this, list, prefix);
  messages.add("NEGATIVE_ERROR", ERROR_LEVEL, true, gettext("A számla végösszege negatív!"),
               messages.located(gettext("Számla: Végösszeg\n")));
}

// The test is for an empty comment alone; checkInvoice runs it for stornos and corrections.
void Invoice::checkComment(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix) {
  if (!comment.empty()) return;
  InvoiceCheckMessages messages(this, list, prefix);
  messages.add("COMMENT_ERROR", ERROR_LEVEL, true,
               gettext("A számla megjegyzésében nem szerepel a hivatkozott számla sorszáma!"),
               messages.located(gettext("Számla: Megjegyzés\n")));
}

// Compares the partner on the owner's side with the owner's name from the settings: the seller if
// ownerIsSeller is set, otherwise the buyer. Letter case is ignored, and both kinds of finding are
// counted errors.
void Invoice::checkData(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix) {
  TobrelSettings* settings = settingsOf(db);
  // Without settings the owner's name is empty, so a partner that has a name is reported as
  // different.
  const FX::FXString owner = settings ? settings->getOwnerName() : FX::FXString();
  InvoiceCheckMessages messages(this, list, prefix);
  // With an unknown type the name comparison is skipped, and only this message is added.
  if (status == 0) {
    messages.add("INVALID_IMPORTTYPE", ERROR_LEVEL, true, gettext("A megadott számlatípus a rendszer számára ismeretlen!\n"),
                 gettext("Importált számla\nfejlec/szamlainfo/szamlatipusa\n"));
  } else if (ownerIsSeller) {
    if (FX::comparecase(seller->name, owner) != 0) {
      messages.add("INVALID_PARTNER_OWNER", ERROR_LEVEL, true,
                   FX::FXStringFormat(gettext("A megadott számlatípushoz az Eladó neve eltér az ismerttől!\nimport "
                                              "xml: %s\n      ismert: %s"),
                                      seller->name.text(), owner.text()),
                   gettext("Importált Számla\nfejlec/szamlainfo/szamlatipusa\nfejlec/elado/nev\n"));
    }
  } else if (FX::comparecase(buyer->name, owner) != 0) {
    messages.add("INVALID_PARTNER_OWNER", ERROR_LEVEL, true,
                 FX::FXStringFormat(gettext("A megadott számlatípushoz a Vevő neve eltér az ismerttől!\nimport xml: "
                                            "%s\n      ismert: %s"),
                                    buyer->name.text(), owner.text()),
                 gettext("Importált Számla\nfejlec/szamlainfo/szamlatipusa\nfejlec/vevo/nev"));
  }
}

// Warns about each row whose VAT rate does not suit the fulfilment date. `rowsByRate` maps a rate,
// written as a fraction, to zero-based row numbers; an unreadable fulfilment date ends the check
// without a message.
void Invoice::checkCompilanceVatRateChange(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix,
                                           const std::map<double, FX::FXArray<int>>& rowsByRate) {
  CalendarDay fulfilled;
  if (!CheckRoutines::checkDate(compilance) || !CalendarDay::read(compilance, fulfilled)) return;
  // The change takes effect on the day itself: 2009.06.30 is before it, 2009.07.01 is not.
  const bool beforeChange = fulfilled.dayNumber() < CalendarDay{2009, 7, 1}.dayNumber();
  InvoiceCheckMessages messages(this, list, prefix);
  const auto location = [&] { return messages.located(gettext("Számla: Tételek listája\n")); };
  auto warnRows = [&](double rate, const char* text) {
    // The key is matched as an exact double, so the caller's keys must equal the literals below to
    // the last bit.
    auto found = rowsByRate.find(rate);
    if (found == rowsByRate.end()) return;
    const FX::FXArray<int>& rows = found->second;
    for (FX::FXint i = 0; i < rows.no(); i++) {
      // The message carries the zero-based row while its text counts from one: row 0 is shown as
      // 1. The text is a format, hence the doubled percent signs in the strings below.
      messages.addForRow("COMPILANCE_VATRATE_WARNING", WARNING_LEVEL, false, rows[i], FX::FXStringFormat(text, rows[i] + 1),
                         location());
    }
  };
  if (beforeChange) {
    warnRows(0.25, gettext("A hatályos jogszabályok a 2009.07.01. előtti teljesítésű számláknál\n még a 20%%-os "
                           "ÁFA-kulcsot írják elő! ( a(z) %d. sorban )"));
    warnRows(0.18, gettext("A hatályos jogszabályok a 2009.07.01. előtti teljesítésű számláknál\n még nem "
                           "engedélyezik a 18%%-os ÁFA-kulcs használatát! ( a(z) %d. sorban )"));
  } else {
    warnRows(0.2, gettext("A hatályos jogszabályok a 2009.07.01. és az annál későbbi teljesítésű számláknál\n már a "
                          "25%%-os ÁFA-kulcsot írják elő! ( a(z) %d. sorban )"));
  }
}

// Formats both dates before comparing them as text, so that they are in the same form. Equal dates
// give false.
bool Invoice::isfirstlater(const FX::FXString& first, const FX::FXString& second) {
  return CheckRoutines::formatDate(first) > CheckRoutines::formatDate(second);
}

// A VAT item without a value is skipped, so it never matches, not even a rate of zero.
bool Invoice::hasItemWithVatRate(FXExt::FXDecimal rate) const {
  for (FX::FXint i = 0; i < vatItems.no(); i++) {
    const FXExt::FXDecimal& own = vatItems[i]->rate;
    if (!own.noValue && own == rate) return true;
  }
  return false;
}

bool Invoice::needplacename(const FX::FXString& placeType) { return Partner::needplacename(placeType); }

// True only for role 1, and only in the listed statuses. OPEN_INCOMING, OPEN_ORDER and
// OPEN_INCOMING_DELIVERY, where checkInvoice treats that role as the supplier, give false.
bool Invoice::needregnocheck(int role) const {
  if (role != 1) return false;
  switch (status) {
    case OPEN_INVOICE: case OPEN_STORNO: case OPEN_CORRECTION: case OPEN_ADVANCE:
    case OPEN_OFFER: case OPEN_PROFORMA: case OPEN_ADVANCE_REQUEST: case OPEN_DELIVERY:
      return true;
    default: return false;
  }
}

}
