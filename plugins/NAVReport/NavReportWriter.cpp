/*
 * Turns a list of invoice ids into one XML audit-data document. Each value the query delivers goes
 * to processValue, which loads that invoice, appends an element for it, checks its data and widens
 * the number and date ranges kept in the root. The writing methods share the element under
 * construction through current, and the original number found by write is read again by the check.
 * Checking follows writing, so a finding does not keep an invoice out of the document. save fills
 * in the count and therefore belongs after the last row.
 */
#include "NavReportWriter.h"

#include "AuditDataCheck.h"
#include "DocumentClock.h"
#include "Invoice.h"
#include "InvoiceItem.h"
#include "InvoiceLoader.h"
#include "NAVReportTexts.h"
#include "Partner.h"
#include "VATItem.h"

#include <libintl.h>

#include <cstring>

namespace Korvane {
namespace Plugin {
namespace NAVReport {

const char* const SZAMLA_NAMESPACE = "http://schemas.nav.gov.hu/2013/szamla";
// Rates are held as fractions and written as percentages: 0.27 times HUNDRED gives 27.
const FXExt::FXDecimal HUNDRED(100, 0, 4);

namespace {

FX::FXString dashed(FX::FXString date) { return date.substitute('.', '-'); }

// The search is case-sensitive, so just these three spellings count. find answers -1 when there is
// no match, and 0 is a match at the very start of the name.
bool smallTaxpayer(const FX::FXString& name) {
  return name.find("KISADÓZÓ") >= 0 || name.find("Kisadózó") >= 0 || name.find("kisadózó") >= 0;
}

// The place type written; the placeholder "[nincs]" is none.
FX::FXString placeTypeOf(const Korvane::Partner& partner) {
  // The placeholder is compared in its translated form, so the match depends on the language in
  // effect.
  return partner.placetype == gettext("[nincs]") ? FX::FXString() : partner.placetype;
}

// Shared by writeActor and checkParty, so that the registration number is checked exactly when it
// is written: for a seller who is an entrepreneur, not for a buyer.
bool registered(unsigned char seller, const Korvane::Partner& partner) { return seller && partner.entrepreneur == 1; }

// An advance invoice has the same code as an ordinary one. An unlisted status gives an empty text,
// not an error.
const char* kindOf(int status) {
  switch (status) {
    case Korvane::Invoice::INVOICE: return "1";
    case Korvane::Invoice::STORNO: return "4";
    case Korvane::Invoice::CORRECTION: return "3";
    case Korvane::Invoice::ADVANCE: return "1";
    default: return "";
  }
}

}

// The root is created with today's date and then handed to the document. The destructor deletes
// the document only, so root must not be used after that.
NavReportWriter::NavReportWriter() : document(new XMLBuilder::Document) {
  document->addNamespace("", SZAMLA_NAMESPACE);
  document->addNamespace("korvane", "urn:korvane");
  root = new Invoices(document, dashed(DocumentClock::today()));
  document->replaceDocumentElement(root);
}

NavReportWriter::~NavReportWriter() { delete document; }

bool NavReportWriter::save(FX::FXStream& stream) {
  // The number of invoices is known only once the query has run, which is why the count is set
  // here and not in the constructor.
  root->count->setTextNode(FX::FXStringVal(written));
  const FX::FXString text = document->getXML();
  stream.save(text.text(), text.length());
  return stream.status() == FX::FXStreamOK;
}

NavModelReportWriter::NavModelReportWriter(InvoiceLoader* loader) : loader(loader) {}

// Every call counts as one invoice whatever the column, so the query has to select the id alone. A
// null value is loaded as id 0.
int NavModelReportWriter::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  // Raised before updateRanges runs, which recognises the first invoice by written being 1.
  written++;
  Korvane::Invoice* loaded = loader->load(FX::FXIntVal(value ? value : "0"));
  current = new InvoiceElement(root);
  write(*loaded);
  // Has to follow write, which stores the originalNumber checked here. The loaded invoice is
  // deleted only after the ranges have taken its number and date.
  checkRequired(*loaded);
  updateRanges(loaded->reference, dashed(loaded->created));
  delete loaded;
  return 1;
}

void NavModelReportWriter::write(Korvane::Invoice& invoice) {
  current->number->setTextNode(invoice.reference);
  current->kind->setTextNode(kindOf(invoice.status));
  current->issued->setTextNode(dashed(invoice.created));
  current->fulfilled->setTextNode(dashed(invoice.compilance));
  writeActor(1, current->seller, invoice.seller);
  writeActor(0, current->buyer, invoice.buyer);
  writeLines(invoice);
  // An ordinary invoice refers to no other one. All other statuses, advances included, look up the
  // base invoice, and a base id of 0 or less is passed on as -1. The result is kept in a member
  // because checkRequired needs the same text.
  originalNumber = invoice.status == Korvane::Invoice::INVOICE
                     ? FX::FXString()
                     : loader->getReference(invoice.baseInvoiceId > 0 ? invoice.baseInvoiceId : -1);
  current->correction->originalNumber->setTextNode(originalNumber);
  current->clause->sellerId = invoice.seller->getId();
  current->clause->buyerId = invoice.buyer->getId();
  Optionals* optionals = current->optionals;
  optionals->deadline->setTextNode(dashed(invoice.deadline));
  optionals->payment->setTextNode(invoice.payment);
  optionals->currency->setTextNode(invoice.currency);
  optionals->sellerAccount->setTextNode(invoice.seller->bankaccount);
  optionals->buyerAccount->setTextNode(invoice.buyer->bankaccount);
  writeSummary(invoice);
}

// The flag seller is 1 or 0. It limits the small-taxpayer mark and the entrepreneur fields to the
// seller; the rest is filled alike for both parties.
void NavModelReportWriter::writeActor(unsigned char seller, Actor* party, const Korvane::Partner* partner) {
  party->name->setTextNode(partner->name);
  if (seller && smallTaxpayer(partner->name)) party->smallTaxpayer->setTextNode("true");
  party->taxNumber->setTextNode(partner->taxnr);
  Address* address = party->address;
  address->city->setTextNode(partner->city);
  address->postcode->setTextNode(partner->zip);
  address->placeName->setTextNode(partner->placename);
  address->placeType->setTextNode(placeTypeOf(*partner));
  address->houseNumber->setTextNode(partner->housenumber);
  address->building->setTextNode(partner->building);
  address->stairway->setTextNode(partner->stairway);
  address->floor->setTextNode(partner->floor);
  address->door->setTextNode(partner->door);
  if (registered(seller, *partner)) {
    party->entrepreneur->setTextNode("true");
    party->registryNumber->setTextNode(partner->companyregno);
  }
}

void NavModelReportWriter::writeLines(Korvane::Invoice& invoice) {
  for (FX::FXint i = 0; i < invoice.items.no(); i++) {
    Korvane::InvoiceItem* line = invoice.items[i];
    Item* item = current->items->add();
    item->name->setTextNode(line->name);
    // Only a line named exactly so is a deposit. It raises the deposit once, and a second time if
    // the counter is then above 0 and the price is negative: with such a counter, a price of 5000
    // raises it once and -5000 twice.
    if (line->name == "Előleg") {
      item->deposit->raise();
      if (item->deposit->getCounter() > 0 && line->getPriceInOrigCurrency() < FXExt::FXDecimal(0, 0, 4))
        item->deposit->raise();
    }
    item->code->setTextNode(line->vtsz);
    item->quantity->setTextNode(line->quantity);
    item->unit->setTextNode(line->measurement);
    item->net->setTextNode(line->value);
    item->unitPrice->setTextNode(line->itemPrice);
    item->rate->setTextNode(line->vatRate * HUNDRED);
    item->vat->setTextNode(line->vatValue);
    item->gross->setTextNode(line->grossValue);
  }
}

// Writes one row for each VAT item, then the totals. Net and VAT totals come from the invoice
// record, while the gross total is added up from the lines: 1270 and 635 give 1905.
void NavModelReportWriter::writeSummary(Korvane::Invoice& invoice) {
  Sum* summary = current->summary;
  for (FX::FXint i = 0; i < invoice.vatItems.no(); i++) {
    const Korvane::VATItem* vat = invoice.vatItems[i];
    XMLBuilder::Element* row = summary->vat->add();
    createDecimalElement(row, false, "nettoar")->setTextNode(vat->value);
    createDecimalElement(row, false, "adokulcs")->setTextNode(vat->rate * HUNDRED);
    createDecimalElement(row, false, "adoertek")->setTextNode(vat->vatValue);
    createDecimalElement(row, false, "bruttoar")->setTextNode(vat->grossValue);
  }
  FXExt::FXDecimal gross(0, 0, 4);
  for (FX::FXint i = 0; i < invoice.items.no(); i++) gross += invoice.items[i]->grossValue;
  summary->total->net->setTextNode(invoice.value);
  summary->total->vat->setTextNode(invoice.vatValue);
  summary->total->gross->setTextNode(gross);
}

// The first document opens the ranges, so that a number sorting above the
// initial "Á" is one of their ends too.
void NavModelReportWriter::updateRanges(const FX::FXString& number, const FX::FXString& date) {
  // Without this case a first number sorting above the initial minimum would never become the
  // start of the range.
  const bool first = written == 1;
  // Numbers are compared byte by byte as text, so A-100 sorts before A-99. The inner assignment
  // keeps the new end for later comparisons while set writes the same value to the document.
  if (first || strcmp(number.text(), root->minNumber.text()) < 0) root->startNumber->set(root->minNumber = number);
  if (first || strcmp(number.text(), root->maxNumber.text()) > 0) root->endNumber->set(root->maxNumber = number);
  // Text order is date order here, because the year comes first and months and days have two
  // digits: 2013-05-31 sorts before 2013-06-01.
  if (first || strcmp(date.text(), root->minDate.text()) < 0) root->startDate->set(root->minDate = date);
  if (first || strcmp(date.text(), root->maxDate.text()) > 0) root->endDate->set(root->maxDate = date);
}

// Every value of the document that the 2013 schema refuses as written.
void NavModelReportWriter::checkRequired(const Korvane::Invoice& invoice) {
  // Values are checked in the form in which they were written: dates dashed, rates times HUNDRED,
  // the place type without its placeholder. A change to the writing methods has to be repeated
  // here, or the messages describe something other than the document.
  AuditDataCheck check(invoice, missing);
  check.text(translate("a számla sorszáma"), invoice.reference, AuditDataCheck::REQUIRED);
  check.date(translate("a számla kelte"), dashed(invoice.created), AuditDataCheck::REQUIRED);
  check.date(translate("a teljesítés dátuma"), dashed(invoice.compilance), AuditDataCheck::REQUIRED);
  checkParty(check, 1, *invoice.seller);
  checkParty(check, 0, *invoice.buyer);
  if (invoice.items.no() == 0) check.lacking(translate("a számla tételei"));
  for (FX::FXint i = 0; i < invoice.items.no(); i++) checkLine(check, i + 1, *invoice.items[i]);
  check.text(translate("az eredeti számla sorszáma"), originalNumber, AuditDataCheck::OPTIONAL);
  check.date(translate("a fizetési határidő"), dashed(invoice.deadline), AuditDataCheck::OPTIONAL);
  check.text(translate("a fizetési mód"), invoice.payment, AuditDataCheck::OPTIONAL);
  check.text(translate("a pénznem"), invoice.currency, AuditDataCheck::OPTIONAL);
  for (FX::FXint i = 0; i < invoice.vatItems.no(); i++) {
    const Korvane::VATItem* row = invoice.vatItems[i];
    // Each text is a format whose %d takes the row number, filled in by the loop below.
    const struct {
      const char* what;
      FXExt::FXDecimal value;
    } amounts[] = {{translate("a(z) %d. ÁFA-összesítő sor nettó értéke"), row->value},
                   {translate("a(z) %d. ÁFA-összesítő sor ÁFA-kulcsa"), row->rate * HUNDRED},
                   {translate("a(z) %d. ÁFA-összesítő sor ÁFA-értéke"), row->vatValue},
                   {translate("a(z) %d. ÁFA-összesítő sor bruttó értéke"), row->grossValue}};
    for (const auto& a : amounts) check.amount(FX::FXStringFormat(a.what, i + 1), a.value);
  }
  // The same sum as in writeSummary; the two have to stay alike.
  FXExt::FXDecimal gross(0, 0, 4);
  for (FX::FXint i = 0; i < invoice.items.no(); i++) gross += invoice.items[i]->grossValue;
  check.amount(translate("a nettó végösszeg"), invoice.value);
  check.amount(translate("az ÁFA-végösszeg"), invoice.vatValue);
  check.amount(translate("a bruttó végösszeg"), gross);
}

// The tax number is required of the seller but optional for the buyer. Name, postal code, town and
// street name are required of both.
void NavModelReportWriter::checkParty(AuditDataCheck& check, unsigned char seller, const Korvane::Partner& partner) {
  const FX::FXString party = seller ? translate("az eladó") : translate("a vevő");
  // Puts the party into the %s of a message. It holds party by reference, so it must not outlive
  // this call.
  auto what = [&party](const char* format) { return FX::FXStringFormat(format, party.text()); };
  const AuditDataCheck::Presence needed = seller ? AuditDataCheck::REQUIRED : AuditDataCheck::OPTIONAL;
  check.text(what(translate("%s adószáma")), partner.taxnr, needed, 8, 20);
  check.text(what(translate("%s neve")), NAVString::kept(partner.name), AuditDataCheck::REQUIRED);
  check.text(what(translate("%s irányítószáma")), partner.zip, AuditDataCheck::REQUIRED, 4, 10);
  check.text(what(translate("%s települése")), NAVString::kept(partner.city),
             AuditDataCheck::REQUIRED);
  check.text(what(translate("%s közterületének neve")), EmptyTextNotAllowedNAVString::kept(partner.placename),
             AuditDataCheck::REQUIRED);
  // The registration number is replaced by an empty text when writeActor leaves it out, so an
  // unwritten number is not examined.
  const struct {
    const char* what;
    FX::FXString value;
  } optional[] = {{translate("%s közterületének jellege"), placeTypeOf(partner)},
                  {translate("%s házszáma"), partner.housenumber},
                  {translate("%s épülete"), partner.building},
                  {translate("%s lépcsőháza"), partner.stairway},
                  {translate("%s emelete"), partner.floor},
                  {translate("%s ajtaja"), partner.door},
                  {translate("%s bankszámlaszáma"), partner.bankaccount},
                  {translate("%s egyéni vállalkozói nyilvántartási száma"),
                   registered(seller, partner) ? partner.companyregno : FX::FXString()}};
  for (const auto& o : optional) check.text(what(o.what), o.value, AuditDataCheck::OPTIONAL);
}

// The name and the unit of measure are required and the classification code is optional. The six
// amounts are then checked in one loop, the rate as a percentage like in writeLines.
void NavModelReportWriter::checkLine(AuditDataCheck& check, FX::FXint number, const Korvane::InvoiceItem& line) {
  auto what = [number](const char* format) { return FX::FXStringFormat(format, number); };
  check.text(what(translate("a(z) %d. tétel neve")), NAVString::kept(line.name),
             AuditDataCheck::REQUIRED);
  check.text(what(translate("a(z) %d. tétel besorolási száma")), line.vtsz,
             AuditDataCheck::OPTIONAL);
  check.text(what(translate("a(z) %d. tétel mennyiségi egysége")), line.measurement,
             AuditDataCheck::REQUIRED);
  const struct {
    const char* what;
    FXExt::FXDecimal value;
  } amounts[] = {{translate("a(z) %d. tétel mennyisége"), line.quantity},
                 {translate("a(z) %d. tétel nettó értéke"), line.value},
                 {translate("a(z) %d. tétel nettó egységára"), line.itemPrice},
                 {translate("a(z) %d. tétel ÁFA-kulcsa"), line.vatRate * HUNDRED},
                 {translate("a(z) %d. tétel ÁFA-értéke"), line.vatValue},
                 {translate("a(z) %d. tétel bruttó értéke"), line.grossValue}};
  for (const auto& a : amounts) check.amount(what(a.what), a.value);
}

}
}
}
