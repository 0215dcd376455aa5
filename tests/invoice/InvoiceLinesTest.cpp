/*
 * Checks in memory, without a database, how an invoice keeps its lines and how a new document is
 * derived from an existing one. The fixture's source invoice is filled through line(), then handed
 * to the constructor that takes a source and a status; the tests compare what was copied, linked
 * or reset. Further tests cover clearing lines by source, lists by catalogue kind and the choice
 * of the exemption code. The last one checks the dictionary that holds arrays by key.
 */
#include "ArrayDict.h"
#include "DefaultTranslator.h"
#include "Invoice.h"
#include "InvoiceTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Korvane::Invoice;
using Korvane::InvoiceItem;
using KorvaneTest::str;
using KorvaneTest::dec;

namespace {

class InvoiceLinesTest : public ::testing::Test {
protected:
  Invoice source{12};

  InvoiceItem* line(int id, InvoiceItem::ITEM_SOURCE_TYPE sourceType, const char* quantity, const char* name = "") {
    // The line is built with a pointer to source and then handed over to it; the tests keep the
    // returned pointer for changes but do not delete it.
    InvoiceItem* item = new InvoiceItem(&source);
    item->setId(id);
    item->sourceType = sourceType;
    item->setQuantity(dec(quantity));
    item->setName(name);
    source.addInvoiceItem(item);
    return item;
  }

  std::vector<std::string> names(const Invoice& document) {
    std::vector<std::string> result;
    for (FX::FXint i = 0; i < document.items.no(); i++) result.push_back(str(document.items[i]->name));
    return result;
  }
};

TEST_F(InvoiceLinesTest, ANewDocumentHasTheDefaultsOfItsFields) {
  Invoice document(-3);
  EXPECT_EQ(-3, document.getId());
  EXPECT_EQ(Invoice::OPEN_INVOICE, document.status);
  EXPECT_EQ(1, document.copies);
  EXPECT_EQ(2, document.origin);
  EXPECT_EQ(-1, document.paymentId);
  EXPECT_EQ(-1, document.baseInvoiceId);
  EXPECT_EQ(-1, document.paymentDelay);
  EXPECT_TRUE(document.refreshRate);
  EXPECT_TRUE(document.ownerIsSeller);
  // Two kinds of empty: the value has no amount at all, while the currency rate is a real zero.
  EXPECT_TRUE(document.value.noValue);
  EXPECT_FALSE(document.currencyRate.noValue);
  EXPECT_TRUE(document.currencyRate == 0);
  EXPECT_EQ(nullptr, document.rounder);
  EXPECT_EQ(document.defaultTranslator, document.translator);
  EXPECT_EQ(0, document.items.no());
}

TEST_F(InvoiceLinesTest, DerivedLinesRememberTheReversedLineOnlyOnStornosAndCorrections) {
  // The source is an issued invoice with one entered and one delivered line; what happens to their
  // links depends on the status of the derived document.
  source.setStatus(Invoice::INVOICE);
  line(41, InvoiceItem::SOURCE_ENTERED, "2", "a");
  line(42, InvoiceItem::SOURCE_DELIVERY, "3", "b");
  struct Case {
    Invoice::STATUS_TYPE status;
    std::vector<int> sourceLines;
  } cases[] = {
    {Invoice::OPEN_STORNO, {41, 42}},
    {Invoice::OPEN_CORRECTION, {41, 42}},
    {Invoice::OPEN_INVOICE, {0, 0}},
    {Invoice::OPEN_DELIVERY, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.status);
    Invoice derived(source, c.status);
    EXPECT_EQ(c.status, derived.status);
    // The copy keeps the id of its source, so a caller who wants a new document must reset the id
    // itself.
    EXPECT_EQ(12, derived.getId());
    ASSERT_EQ(2, derived.items.no());
    for (FX::FXint i = 0; i < 2; i++) {
      // The copied lines lose their own ids, since they are not stored yet; a storno or correction
      // keeps the old id in invoiceItem instead.
      EXPECT_EQ(0, derived.items[i]->getId());
      EXPECT_EQ(c.sourceLines[size_t(i)], derived.items[i]->invoiceItem);
      EXPECT_EQ(InvoiceItem::PRICE_FIXED, derived.items[i]->priceType);
      EXPECT_EQ(&derived, derived.items[i]->invoice);
    }
    EXPECT_EQ((std::vector<std::string>{"a", "b"}), names(derived));
    EXPECT_TRUE(derived.value.noValue);
  }
}

TEST_F(InvoiceLinesTest, AReversedLineTakenFromAnAdvanceOrDeliveryNoteKeepsThatLink) {
  source.setStatus(Invoice::INVOICE);
  // A deduction or delivered line with a link passes that link on (30 and 10). An advance line
  // without one passes its own id, 43. The link 99 of an entered line is ignored and its id 44 is
  // used.
  InvoiceItem* deduction = line(41, InvoiceItem::SOURCE_ADVANCE, "1", "deduction");
  deduction->setInvoiceItem(30);
  InvoiceItem* delivered = line(42, InvoiceItem::SOURCE_DELIVERY, "2", "delivered");
  delivered->setInvoiceItem(10);
  line(43, InvoiceItem::SOURCE_ADVANCE, "1", "advance");
  InvoiceItem* odd = line(44, InvoiceItem::SOURCE_ENTERED, "1", "entered");
  odd->setInvoiceItem(99);
  const Invoice::STATUS_TYPE reversing[] = {Invoice::OPEN_STORNO, Invoice::OPEN_CORRECTION};
  for (Invoice::STATUS_TYPE status : reversing) {
    Invoice derived(source, status);
    EXPECT_EQ(30, derived.items[0]->invoiceItem) << status;
    EXPECT_EQ(10, derived.items[1]->invoiceItem) << status;
    EXPECT_EQ(43, derived.items[2]->invoiceItem) << status;
    EXPECT_EQ(44, derived.items[3]->invoiceItem) << status;
  }
}

TEST_F(InvoiceLinesTest, DerivingCopiesTheDocumentDataAndStartsTheRestAfresh) {
  source.setStatus(Invoice::PROFORMA);
  source.currency = "EUR";
  source.currencyRate = dec("390.5");
  source.reference = "P-7";
  source.amountInWords = "egy";
  source.baseInvoiceId = 3;
  source.paymentDelay = 8;
  source.settlementsByCaller = true;
  source.language = "en";
  source.currencyRates.replace("EUR", dec("390.5"));
  InvoiceItem* priced = line(5, InvoiceItem::SOURCE_ENTERED, "1");
  priced->setItemPrice(dec("12.5"));
  priced->origPrice = dec("10");
  priced->origCurrency = "HUF";
  priced->groupGrossText = "15.88";

  // Status 0 asks for a copy with the status of the source, here the pro forma.
  Invoice derived(source, Invoice::STATUS_TYPE(0));
  EXPECT_EQ(Invoice::PROFORMA, derived.status);
  EXPECT_EQ("EUR", str(derived.currency));
  EXPECT_TRUE(derived.currencyRate == dec("390.5"));
  EXPECT_EQ("P-7", str(derived.reference));
  EXPECT_TRUE(derived.currencyRates.find("EUR") == dec("390.5"));
  EXPECT_EQ("", str(derived.amountInWords));
  EXPECT_EQ(-1, derived.baseInvoiceId);
  EXPECT_EQ(-1, derived.paymentDelay);
  EXPECT_FALSE(derived.settlementsByCaller);
  EXPECT_EQ("", str(derived.language));
  // From an issued pro forma, resetting a price goes back to the pro forma's price.
  EXPECT_TRUE(derived.items[0]->origPrice == dec("12.5"));
  EXPECT_EQ("EUR", str(derived.items[0]->origCurrency));
  EXPECT_EQ("", str(derived.items[0]->groupGrossText));

  // On an incoming document the owning company is the buyer, so the flag turns over.
  Invoice incoming(source, Invoice::OPEN_INCOMING);
  EXPECT_FALSE(incoming.ownerIsSeller);
  // The same line derived from an offer keeps its original price of 10, whereas the pro forma
  // replaced it with its own 12.5 EUR.
  source.setStatus(Invoice::OFFER);
  Invoice offer(source, Invoice::OPEN_INVOICE);
  EXPECT_TRUE(offer.ownerIsSeller);
  EXPECT_TRUE(offer.items[0]->origPrice == dec("10"));
}

TEST_F(InvoiceLinesTest, ADerivedDocumentSharesAPluginTranslatorButNotTheBuiltInOne) {
  // Each invoice has a built-in translator of its own, and the derived one must point to its own,
  // not to that of the source.
  Invoice plain(source, Invoice::OPEN_INVOICE);
  EXPECT_EQ(plain.defaultTranslator, plain.translator);
  EXPECT_NE(source.defaultTranslator, plain.defaultTranslator);
  Korvane::DefaultTranslator plugin;
  source.setTranslator(&plugin);
  Invoice shared(source, Invoice::OPEN_INVOICE);
  EXPECT_EQ(&plugin, shared.translator);
  // init goes back to the built-in translator, so a plug-in's translator has to be set after it.
  shared.init();
  EXPECT_EQ(shared.defaultTranslator, shared.translator);
}

TEST_F(InvoiceLinesTest, ClearingLinesBySourceKeepsDeductionsAndAnswersFormerPositions) {
  // The signs matter: clearing deliveries or advances removes lines with a quantity above zero and
  // keeps those below zero, which are deductions, and those of exactly zero.
  line(1, InvoiceItem::SOURCE_DELIVERY, "2", "d+");
  line(2, InvoiceItem::SOURCE_ENTERED, "1", "e");
  line(3, InvoiceItem::SOURCE_DELIVERY, "-2", "d-");
  line(4, InvoiceItem::SOURCE_ADVANCE, "1", "a+");
  line(5, InvoiceItem::SOURCE_DELIVERY, "5", "d+");
  line(6, InvoiceItem::SOURCE_ADVANCE, "-1", "a-");
  line(7, InvoiceItem::SOURCE_DELIVERY, "0", "d0");
  struct Case {
    int source;
    std::vector<int> removed;
    std::vector<std::string> left;
  } cases[] = {
    {1, {0, 4}, {"e", "d-", "a+", "a-", "d0"}},
    {0, {3}, {"d+", "e", "d-", "d+", "a-", "d0"}},
    {2, {0, 1, 2, 3, 4, 5, 6}, {}},
    {7, {}, {"d+", "e", "d-", "a+", "d+", "a-", "d0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    // Each case clears a fresh copy, so the source stays whole for the next one.
    Invoice copy(source, Invoice::STATUS_TYPE(0));
    FX::FXArray<int> removed = copy.clearInvoiceItems(InvoiceItem::ITEM_SOURCE_TYPE(c.source));
    std::vector<int> positions(removed.data(), removed.data() + removed.no());
    EXPECT_EQ(c.removed, positions);
    EXPECT_EQ(c.left, names(copy));
  }
  // Counting by source ignores the sign, so the lines with -2 and 0 count too: four in all.
  EXPECT_EQ(4, source.countItemsWithSourceType(InvoiceItem::SOURCE_DELIVERY));
}

TEST_F(InvoiceLinesTest, ListsOfOneCatalogueKindPointToTheLinesInOrder) {
  InvoiceItem* a = line(1, InvoiceItem::SOURCE_ENTERED, "1");
  InvoiceItem* b = line(2, InvoiceItem::SOURCE_ENTERED, "1");
  InvoiceItem* c = line(3, InvoiceItem::SOURCE_ENTERED, "1");
  a->itemType = InvoiceItem::ITEM_PRODUCT;
  b->itemType = InvoiceItem::ITEM_SERVICE;
  c->itemType = InvoiceItem::ITEM_PRODUCT;
  FX::FXObjectListOf<InvoiceItem>* products = source.getProductItems();
  ASSERT_EQ(2, products->no());
  EXPECT_EQ(a, (*products)[0]);
  EXPECT_EQ(c, (*products)[1]);
  // The caller deletes the list but not its lines, which stay with the invoice; c is still used
  // below.
  delete products;
  FX::FXObjectListOf<InvoiceItem>* suites = source.getSuiteItems();
  EXPECT_EQ(0, suites->no());
  delete suites;
  // Removal goes by position: a leaves and b moves up to index 0.
  source.removeInvoiceItem(0);
  source.setItemsPriceType(InvoiceItem::PRICE_FIXED);
  ASSERT_EQ(2, source.items.no());
  EXPECT_EQ(b, source.items[0]);
  EXPECT_EQ(InvoiceItem::PRICE_FIXED, c->priceType);
}

TEST_F(InvoiceLinesTest, TheEffectiveExemptionCodeComesFromTheSourceOrTheBaseDocument) {
  InvoiceItem* entered = line(1, InvoiceItem::SOURCE_ENTERED, "1");
  InvoiceItem* advance = line(2, InvoiceItem::SOURCE_ADVANCE, "1");
  entered->novat = InvoiceItem::NOVAT_KBME;
  entered->vatName = "27%";
  advance->novat = 0;
  advance->sourceNovat = InvoiceItem::NOVAT_FA;
  // An ordinary document uses the line's own code; a correction takes the base document's, so KBME
  // gives way to AM. The advance line follows its source in both cases. getVATName(false) names
  // the effective code, and true returns the name stored on the line.
  source.baseNovat = InvoiceItem::NOVAT_AM;
  EXPECT_EQ(InvoiceItem::NOVAT_KBME, entered->getNovat());
  EXPECT_EQ(InvoiceItem::NOVAT_FA, advance->getNovat());
  EXPECT_EQ("FA", str(advance->getVATName(false)));
  EXPECT_EQ("", str(advance->getVATName(true)));
  source.setStatus(Invoice::OPEN_CORRECTION);
  EXPECT_EQ(InvoiceItem::NOVAT_AM, entered->getNovat());
  EXPECT_EQ("AM", str(entered->getVATName(false)));
  EXPECT_EQ("27%", str(entered->getVATName(true)));
  EXPECT_EQ(InvoiceItem::NOVAT_FA, advance->getNovat());
}

TEST_F(InvoiceLinesTest, TheDocumentsVATNameNamesOnlyTheExemptClasses) {
  const struct {
    int novat;
    const char* name;
  } cases[] = {{0, ""}, {1, "AM"}, {2, ""}, {4, "FA"}};
  // Codes 1 and 4 have names, 0 and 2 give an empty text. With true the document's name is empty
  // throughout, as it has no stored rate name like a line.
  for (const auto& c : cases) {
    source.novat = c.novat;
    EXPECT_EQ(c.name, str(source.getVATName(false))) << c.novat;
    EXPECT_EQ("", str(source.getVATName(true))) << c.novat;
  }
}

TEST(ArrayDictTest, EntriesOwnTheirArraysAndAnInsertKeepsTheFirst) {
  Korvane::ArrayDict groups;
  FX::FXArray<int>* first = new FX::FXArray<int>;
  first->append(3);
  // insert returns the array that the dictionary holds under the key. For a key already present
  // that is the earlier one, so the caller must go on with the result and not with what it passed
  // in.
  EXPECT_EQ(first, groups.insert("7", first));
  FX::FXArray<int>* second = new FX::FXArray<int>;
  EXPECT_EQ(first, groups.insert("7", second));
  groups.find("7")->append(5);
  ASSERT_EQ(2, groups.find("7")->no());
  FX::FXArray<int>* third = new FX::FXArray<int>;
  // Unlike insert, replace puts the new array in the place of the old one, so first must not be
  // used from here on.
  groups.replace("7", third);
  EXPECT_EQ(third, groups.find("7"));
  EXPECT_EQ(nullptr, groups.find("8"));
  EXPECT_EQ(1, groups.no());
}

}
