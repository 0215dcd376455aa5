/*
 * Builds a complete invoice in memory from fixed tables, for a test print that needs no stored
 * data. The constructor sets the header, fills seller and buyer, turns each table row into an
 * invoice item and calculates once all items are added. The sample texts stay Hungarian in every
 * locale; only the print title goes through gettext.
 */
#include "TestInvoice.h"

#include "Partner.h"

#include <libintl.h>

namespace Korvane {

namespace {

struct PartyData {
  const char* name;
  const char* taxnr;
  const char* eutaxnr;
  const char* zip;
  const char* city;
  const char* placename;
  const char* placetype;
  const char* housenumber;
  const char* building;
  const char* floor;
  const char* door;
  const char* bankaccount;
};

const PartyData sellerData = {"Nyomtatás Teszt Eladó", "12345678-1-23", "HU12345678", "4976", "Garbolc", "Füzér",
                              "utca", "1", "", "20", "1", "88776655-44332211"};
const PartyData buyerData = {"Nyomtatás Teszt Vevő", "87654321-1-23", "HU87654321", "9985", "Felsőszölnök", "Beremend",
                             "utca", "10", "C", "", "", "44332211-88776655"};

// Numbers are kept as text and converted by amount. The price feeds both the item price and the
// base price, cataloguePrice only the original price, and sourceLine goes to setInvoiceItem.
struct LineData {
  const char* name;
  const char* quantity;
  const char* unit;
  const char* price;
  const char* cataloguePrice;
  int sourceLine;
  const char* group;
  const char* comment;
  const char* code;
};

// The rows vary on purpose-relevant points: group and comment are each present or empty, and only
// the last row has a code. Quantity times price runs from 2000 x 3 = 6000 up to 1 x 12345670.
const LineData lines[] = {
  {"Első teszttermék", "10", "db", "2222", "2222", 0, "Tételcsoport teszt", "", ""},
  {"Második teszttermék", "20", "db", "1234", "1234", 3, "", "Megjegyzés teszt", ""},
  {"Harmadik teszttermék", "5", "db", "5420", "5240", 1, "Tételcsoport teszt", "Megjegyzés szövege", ""},
  {"Negyedik teszttermék", "1", "db", "12345670", "12345670", 2, "", "", ""},
  {"Tesztfordítás", "2000", "leütés", "3", "3", 1, "", "Ez egy szolgáltatás, SZJ számmal", "743001"},
};

// Every amount passes through here, so all of them get the same second argument, 4.
FXExt::FXDecimal amount(const char* text) {
  return FXExt::FXDecimal(text, 4);
}

void fill(Partner* party, const PartyData& data) {
  // Only the name is guarded: it is written when the party allows the change and then locked. The
  // other fields are overwritten in any case.
  if (party->isChangeAllowed(&party->name)) {
    party->name = data.name;
    party->lock(&party->name);
  }
  party->taxnr = data.taxnr;
  party->eutaxnr = data.eutaxnr;
  party->zip = data.zip;
  party->city = data.city;
  party->placename = data.placename;
  party->placetype = data.placetype;
  party->housenumber = data.housenumber;
  party->building = data.building;
  party->floor = data.floor;
  party->door = data.door;
  party->bankaccount = data.bankaccount;
}

}

TestInvoice::TestInvoice() : Invoice(0) {
  // The key must stay identical to the name given to setVATName below, as the items refer to their
  // rate by this text.
  vatRates.insert("25%", amount("0.25"));
  reference = "Tesztszámla-09876543210";
  currencyRate = amount("1");
  currency = "HUF";
  setPayment("Átutalás");
  created = "2010.02.02";
  compilance = "2010.01.01";
  deadline = "2010.04.04";
  comment = "A \"számla\" tesztelési célból került kinyomtatásra. Nem pénzügyi bizonylat!";
  fill(seller, sellerData);
  fill(buyer, buyerData);

  for (const LineData& data : lines) {
    // The item is created for this invoice and handed over by addInvoiceItem; nothing here deletes
    // it.
    InvoiceItem* line = new InvoiceItem(this);
    line->setName(data.name);
    line->setQuantity(amount(data.quantity));
    line->setMeasurement(data.unit);
    line->setVATName("25%");
    line->setValue(amount("0"));
    line->setInvoiceItem(data.sourceLine);
    line->setCurrencyRate(amount("-1"));
    line->setItemPrice(amount(data.price));
    line->setVtsz(data.code);
    // The ids are 0 because unit and VAT rate are given by text above, not taken from stored
    // records.
    line->setMeasurementId(0);
    line->setVatId(0);
    line->setId(0);
    line->itemType = InvoiceItem::ITEM_PRODUCT;
    line->catalogueId = 0;
    line->stockCount = amount("1");
    line->groupName = data.group;
    line->itemComment = data.comment;
    line->novat = InvoiceItem::NOVAT_NORMAL;
    line->sourceType = InvoiceItem::SOURCE_ENTERED;
    line->basePrice = amount(data.price);
    line->basePriceCurrency = "HUF";
    line->origPrice = amount(data.cataloguePrice);
    line->origCurrency = "HUF";
    addInvoiceItem(line);
  }
  // Must follow the loop, so that the calculation sees all five items; each one enters with a
  // value of 0.
  calculate();
}

FX::FXString TestInvoice::getPrintName() {
  return gettext("TESZTSZÁMLA");
}

}
