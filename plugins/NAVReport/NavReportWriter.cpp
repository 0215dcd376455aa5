#include "NavReportWriter.h"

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
const FXExt::FXDecimal HUNDRED(100, 0, 4);

namespace {

FX::FXString dashed(FX::FXString date) { return date.substitute('.', '-'); }

bool smallTaxpayer(const FX::FXString& name) {
  return name.find("KISADÓZÓ") >= 0 || name.find("Kisadózó") >= 0 || name.find("kisadózó") >= 0;
}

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

NavReportWriter::NavReportWriter() : document(new XMLBuilder::Document) {
  document->addNamespace("", SZAMLA_NAMESPACE);
  document->addNamespace("korvane", "urn:korvane");
  root = new Invoices(document, dashed(DocumentClock::today()));
  document->replaceDocumentElement(root);
}

NavReportWriter::~NavReportWriter() { delete document; }

bool NavReportWriter::save(FX::FXStream& stream) {
  root->count->setTextNode(FX::FXStringVal(written));
  const FX::FXString text = document->getXML();
  stream.save(text.text(), text.length());
  return stream.status() == FX::FXStreamOK;
}

NavModelReportWriter::NavModelReportWriter(InvoiceLoader* loader) : loader(loader) {}

int NavModelReportWriter::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  written++;
  Korvane::Invoice* loaded = loader->load(FX::FXIntVal(value ? value : "0"));
  current = new InvoiceElement(root);
  write(*loaded);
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
  if (invoice.status != Korvane::Invoice::INVOICE)
    current->correction->originalNumber->setTextNode(
      loader->getReference(invoice.baseInvoiceId > 0 ? invoice.baseInvoiceId : -1));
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

void NavModelReportWriter::writeActor(unsigned char seller, Actor* party, const Korvane::Partner* partner) {
  party->name->setTextNode(partner->name);
  if (seller && smallTaxpayer(partner->name)) party->smallTaxpayer->setTextNode("true");
  party->taxNumber->setTextNode(partner->taxnr);
  Address* address = party->address;
  address->city->setTextNode(partner->city);
  address->postcode->setTextNode(partner->zip);
  address->placeName->setTextNode(partner->placename);
  if (partner->placetype != gettext("[nincs]")) address->placeType->setTextNode(partner->placetype);
  address->houseNumber->setTextNode(partner->housenumber);
  address->building->setTextNode(partner->building);
  address->stairway->setTextNode(partner->stairway);
  address->floor->setTextNode(partner->floor);
  address->door->setTextNode(partner->door);
  if (seller && partner->entrepreneur == 1) {
    party->entrepreneur->setTextNode("true");
    party->registryNumber->setTextNode(partner->companyregno);
  }
}

void NavModelReportWriter::writeLines(Korvane::Invoice& invoice) {
  for (FX::FXint i = 0; i < invoice.items.no(); i++) {
    Korvane::InvoiceItem* line = invoice.items[i];
    Item* item = current->items->add();
    item->name->setTextNode(line->name);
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

void NavModelReportWriter::updateRanges(const FX::FXString& number, const FX::FXString& date) {
  if (strcmp(number.text(), root->minNumber.text()) < 0) root->startNumber->set(root->minNumber = number);
  if (strcmp(number.text(), root->maxNumber.text()) > 0) root->endNumber->set(root->maxNumber = number);
  if (strcmp(date.text(), root->minDate.text()) < 0) root->startDate->set(root->minDate = date);
  if (strcmp(date.text(), root->maxDate.text()) > 0) root->endDate->set(root->maxDate = date);
}

// The values the 2013 schema requires that the document model may lack.
void NavModelReportWriter::checkRequired(const Korvane::Invoice& invoice) {
  std::vector<FX::FXString> lacking;
  if (invoice.seller->taxnr.empty()) lacking.push_back(translate("az eladó adószáma"));
  const struct {
    const Korvane::Partner* party;
    const char* postcode;
    const char* city;
  } parties[] = {{invoice.seller, translate("az eladó irányítószáma"), translate("az eladó települése")},
                 {invoice.buyer, translate("a vevő irányítószáma"), translate("a vevő települése")}};
  for (const auto& p : parties) {
    if (p.party->zip.count() < 4) lacking.push_back(p.postcode);
    if (p.party->city.empty()) lacking.push_back(p.city);
  }
  for (FX::FXint i = 0; i < invoice.items.no(); i++) {
    if (invoice.items[i]->measurement.empty())
      lacking.push_back(FX::FXStringFormat(translate("a(z) %d. tétel mennyiségi egysége"), i + 1));
  }
  for (const FX::FXString& what : lacking) missing.push_back(invoice.reference + ": " + what);
}

}
}
}
