/*
 * Pins how an invoice chooses the exemption code and VAT key of its lines from the document's
 * novat class, the line's type and catalogue record, and the buyer's country and tax number. The
 * fixture extends the base database with rates and catalogue records and gives each test one draft
 * without lines. Tests append lines through line(), set the class and the buyer, and then call the
 * method under test. setItemNovat decides a code with its key, repairUndueNovat takes back a key
 * the class no longer permits, and setItemsNovat shows both effects on a whole document.
 */
#include "CheckTestSupport.h"

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;

namespace {

// A null key in a case row makes the loop expect the 5% the line started with and leave out the
// checks of vatId and vatRate.
const char* const SAME = nullptr;

// Product 1 carries 27%, product 2 25%, product 5 no VAT key; service 1
// 20% and is an ordinary service, service 2 27% and one of the services
// of section 46; suite 1 carries 0%. The VAT-rate table holds "KBMÉ" and
// "THK". Countries: HU and DE in the EU, US outside.
class VatExemptionTest : public DocumentCheckTest {
protected:
  // One draft serves a whole test, so lines of earlier table cases stay on it; a case looks just
  // at the line it appended itself.
  std::unique_ptr<Invoice> made;

  void SetUp() override {
    // The base must run first: the inserts below refer to rate rows 8, 9, 10 and 15, and the tests
    // to product 1, none of which are created here.
    DocumentCheckTest::SetUp();
    // The ids 20 and 21 are expected in vatId by the tests, so they can change only together with
    // those checks.
    sql("insert into t_vatrate (t_vatrate_id, name, value) values (20, 'KBMÉ', 0), (21, 'THK', 0);");
    // Rate row 8 is the 25% expected back for product 2, while the NULL of product 5 forces the
    // fallback to 27%.
    sql("insert into t_product (t_product_id, active, name, t_vatrate_1, price, inventory) values "
        "(2, 1, 'Alátét', 8, 10, 1), (5, 1, 'Kulcs nélkül', NULL, 10, 1);");
    sql("insert into t_service (t_service_id, active, name, t_vatrate_1, price, vat46) values "
        "(1, 1, 'Szerelés', 10, 5000, 0), (2, 1, 'Oktatás', 15, 5000, 1);");
    sql("insert into t_suite (t_suite_id, active, name, t_vatrate_1, price) values (1, 1, 'Készlet', 9, 50);");
    made = draft(Invoice::OPEN_INVOICE);
    // The draft comes with a line of its own; it is removed so that setItemsNovat works on the
    // test's lines alone.
    made->eraseItem(0);
  }

  // Name and code are separate because the methods depend on different ones: setItemNovat gives
  // different answers by name under a constant code, while repairUndueNovat is tested by changing
  // the code alone.
  void buyerIn(const char* country, const char* code, const char* taxNumber) {
    made->buyer->countryname = country;
    made->buyer->countrycode = code;
    made->buyer->taxnr = taxNumber;
  }

  // The catalogue id counts together with the type: id 1 is a product, a service or a suite
  // depending on itemType, which is set after the line is made.
  InvoiceItem* line(InvoiceItem::ITEM_TYPE type, int id, int code = 0, const char* key = "27%") {
    InvoiceItem* item = productLine(made.get(), "1", "10", id);
    item->itemType = type;
    item->novat = code;
    item->setVATName(key);
    return item;
  }
};

// Each row starts a line with a code and the key 5%, then compares three results of setItemNovat:
// the answer, the code left on the line and its key. Goods on a class 2 document go from 0 to code
// 2 with KBMÉ, services to 3 with THK, and other types lose their code.
TEST_F(VatExemptionTest, TheDocumentsClassDecidesTheCodeAndKeyOfALine) {
  const struct {
    const char* name;
    int documentClass;
    InvoiceItem::ITEM_TYPE type;
    int id;
    const char* country;
    const char* taxNumber;
    int code;
    // The return value can differ from the code left behind: the foreign private person's service
    // answers 0 yet keeps its code 2, whereas a code 1 in the same situation is cleared to 0.
    int answer;
    int newCode;
    const char* newKey;  // SAME: the key stays
  } cases[] = {
    {"subjective exemption", 1, InvoiceItem::ITEM_PRODUCT, 1, "Magyarország", "", 0, 1, 1, SAME},
    {"subjective exemption of a service", 1, InvoiceItem::ITEM_SERVICE, 1, "Egyesült Államok", "1", 3, 1, 1, SAME},
    {"intra-Community goods", 2, InvoiceItem::ITEM_PRODUCT, 1, "Németország", "", 0, 2, 2, "KBMÉ"},
    {"intra-Community service", 2, InvoiceItem::ITEM_SERVICE, 1, "Németország", "", 0, 3, 3, "THK"},
    {"intra-Community suite", 2, InvoiceItem::ITEM_SUITE, 1, "Németország", "", 2, 0, 0, SAME},
    {"intra-Community advance", 2, InvoiceItem::ITEM_ADVANCE, 0, "Németország", "", 1, 0, 0, SAME},
    {"intra-Community free text", 2, InvoiceItem::ITEM_NONE, 0, "Németország", "", 3, 0, 0, SAME},
    {"normal goods", 0, InvoiceItem::ITEM_PRODUCT, 1, "Egyesült Államok", "1", 2, 0, 0, SAME},
    {"service to a foreign taxpayer", 0, InvoiceItem::ITEM_SERVICE, 1, "Egyesült Államok", "1", 0, 3, 3, "THK"},
    {"service to a foreign private person", 0, InvoiceItem::ITEM_SERVICE, 1, "Egyesült Államok", "", 2, 0, 2, SAME},
    {"an exempt line loses its exemption first", 0, InvoiceItem::ITEM_SERVICE, 1, "Egyesült Államok", "", 1, 0, 0,
     SAME},
    {"a service of section 46", 0, InvoiceItem::ITEM_SERVICE, 2, "Egyesült Államok", "", 0, 3, 3, "THK"},
    {"a service not in the catalogue", 0, InvoiceItem::ITEM_SERVICE, 0, "Egyesült Államok", "1", 4, 0, 4, SAME},
    {"an unknown country is outside the EU", 0, InvoiceItem::ITEM_SERVICE, 1, "Atlantisz", "1", 0, 3, 3, "THK"},
    {"service inside the EU", 0, InvoiceItem::ITEM_SERVICE, 2, "németország", "1", 3, 0, 0, SAME},
    {"reverse charge", 4, InvoiceItem::ITEM_SERVICE, 1, "Magyarország", "", 0, 4, 4, SAME},
    {"reverse charge of goods", 4, InvoiceItem::ITEM_PRODUCT, 1, "Németország", "", 2, 4, 4, SAME},
    {"an unknown class", 3, InvoiceItem::ITEM_PRODUCT, 1, "Németország", "", 2, 0, 0, SAME},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    made->novat = c.documentClass;
    // With the code fixed to XX the country name alone decides. "németország" in lower case still
    // counts as inside the EU, since otherwise tax number 1 would lead to code 3.
    buyerIn(c.country, "XX", c.taxNumber);
    InvoiceItem* item = line(c.type, c.id, c.code, "5%");
    EXPECT_EQ(c.answer, made->setItemNovat(item, db));
    EXPECT_EQ(c.newCode, item->novat);
    // Passing true reads the key stored on the line; with false an exemption code can hide it, as
    // the class-change test below shows.
    EXPECT_EQ(c.newKey ? c.newKey : "5%", str(item->getVATName(true)));
    if (c.newKey) {
      EXPECT_EQ(std::string(c.newKey) == "KBMÉ" ? 20 : 21, item->vatId);
      EXPECT_DEC("0", item->vatRate);
    }
  }
}

// repairUndueNovat replaces the key and leaves novat alone. KBMÉ stays on class 2; THK stays on
// class 2 or when the country code is not "HU"; FA stays on class 4. A key taken away is replaced
// by that of the catalogue record, or by 27% where there is none.
TEST_F(VatExemptionTest, AnExemptionKeyTheClassNoLongerAllowsGetsTheCataloguesKeyBack) {
  const struct {
    const char* name;
    int documentClass;
    const char* key;
    const char* countryCode;
    InvoiceItem::ITEM_TYPE type;
    int id;
    const char* newKey;
  } cases[] = {
    {"KBMÉ on a normal document", 0, "KBMÉ", "DE", InvoiceItem::ITEM_PRODUCT, 2, "25%"},
    {"KBMÉ of a line without catalogue record", 0, "KBMÉ", "DE", InvoiceItem::ITEM_NONE, 0, "27%"},
    {"KBMÉ of a product without VAT key", 4, "KBMÉ", "DE", InvoiceItem::ITEM_PRODUCT, 5, "27%"},
    {"KBMÉ intra-Community", 2, "KBMÉ", "HU", InvoiceItem::ITEM_PRODUCT, 2, "KBMÉ"},
    {"THK for a domestic buyer", 0, "THK", "HU", InvoiceItem::ITEM_SERVICE, 1, "20%"},
    {"THK for a buyer coded in lower case", 0, "THK", "hu", InvoiceItem::ITEM_SERVICE, 1, "THK"},
    {"THK for a German buyer", 0, "THK", "DE", InvoiceItem::ITEM_SERVICE, 1, "THK"},
    {"THK intra-Community", 2, "THK", "HU", InvoiceItem::ITEM_SERVICE, 1, "THK"},
    {"FA without reverse charge", 2, "FA", "HU", InvoiceItem::ITEM_SUITE, 1, "0%"},
    {"FA with reverse charge", 4, "FA", "HU", InvoiceItem::ITEM_SUITE, 1, "FA"},
    {"an ordinary key", 2, "27%", "DE", InvoiceItem::ITEM_PRODUCT, 2, "27%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    made->novat = c.documentClass;
    made->buyer->countrycode = c.countryCode;
    // Code 2 is the same for all rows, whatever the key, so that the check after the call can show
    // it was not touched.
    InvoiceItem* item = line(c.type, c.id, 2, c.key);
    made->repairUndueNovat(item, db);
    EXPECT_EQ(c.newKey, str(item->getVATName(true)));
    EXPECT_EQ(2, item->novat);
  }
  // The repair resolves the restored key fully: for product 2 the name 25% comes with rate row 8
  // and rate 0.25, not those of KBMÉ.
  InvoiceItem* item = line(InvoiceItem::ITEM_PRODUCT, 2, 2, "KBMÉ");
  made->novat = 0;
  made->repairUndueNovat(item, db);
  EXPECT_EQ(8, item->vatId);
  EXPECT_DEC("0.25", item->vatRate);
}

// The same three lines pass through classes 2, 0, 1 and 4, so each step also proves that nothing
// of the previous class is left over.
TEST_F(VatExemptionTest, EveryLineFollowsAChangeOfTheClass) {
  buyerIn("Németország", "DE", "");
  InvoiceItem* goods = line(InvoiceItem::ITEM_PRODUCT, 1);
  InvoiceItem* service = line(InvoiceItem::ITEM_SERVICE, 1, 0, "20%");
  InvoiceItem* suite = line(InvoiceItem::ITEM_SUITE, 1, 0, "0%");
  made->novat = 2;
  made->setItemsNovat(db);
  EXPECT_EQ((std::vector<int>{2, 3, 0}), (std::vector<int>{goods->novat, service->novat, suite->novat}));
  EXPECT_EQ("KBMÉ", str(goods->getVATName(false)));
  EXPECT_EQ("THK", str(service->getVATName(false)));
  EXPECT_EQ("0%", str(suite->getVATName(false)));

  // A domestic buyer on a normal document: the exemption keys go back.
  buyerIn("Magyarország", "HU", "22222222-1-08");
  // Leaving class 2 has to clear the codes and replace KBMÉ and THK too, otherwise the goods would
  // keep row 20 and a zero rate instead of row 15 and 0.27.
  made->novat = 0;
  made->setItemsNovat(db);
  EXPECT_EQ((std::vector<int>{0, 0, 0}), (std::vector<int>{goods->novat, service->novat, suite->novat}));
  EXPECT_EQ("27%", str(goods->getVATName(true)));
  EXPECT_EQ("20%", str(service->getVATName(true)));
  EXPECT_EQ(15, goods->vatId);
  EXPECT_DEC("0.27", goods->vatRate);

  // Class 1 shows AM through the code while the stored key survives underneath, so goods still
  // hold 27%. Class 4 works the same way with FA.
  made->novat = 1;
  made->setItemsNovat(db);
  for (InvoiceItem* item : {goods, service, suite}) {
    EXPECT_EQ(1, item->novat);
    EXPECT_EQ("AM", str(item->getVATName(false)));
  }
  EXPECT_EQ("27%", str(goods->getVATName(true)));

  made->novat = 4;
  made->setItemsNovat(db);
  for (InvoiceItem* item : {goods, service, suite}) EXPECT_EQ("FA", str(item->getVATName(false)));
  EXPECT_EQ("0%", str(suite->getVATName(true)));
}

// setVAT keeps the key text as given, finds the row without regard to case or percent sign, and
// sets -1 when none matches. The rate follows the text: "27" finds row 15 but gives 0, and "99%"
// gives 0.99 without a row.
TEST_F(VatExemptionTest, AKeyFindsItsRateRowWithOrWithoutThePercentSign) {
  InvoiceItem* item = line(InvoiceItem::ITEM_PRODUCT, 1);
  const struct {
    const char* key;
    int id;
    const char* rate;
  } cases[] = {{"27", 15, "0"}, {"27%", 15, "0.27"}, {"thk", 21, "0"}, {"99%", -1, "0.99"}, {"", -1, "0"}};
  // One line is reused on purpose: "thk" after "27%" must overwrite both row 15 and the rate 0.27.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    made->setVAT(item, c.key, db);
    EXPECT_EQ(c.key, str(item->getVATName(true)));
    EXPECT_EQ(c.id, item->vatId);
    EXPECT_DEC(c.rate, item->vatRate);
  }
}

// A NULL rate (product 5), a missing record (product 9), id 0 and types without a catalogue all
// end at 27%. The line's own 5% is never the answer.
TEST_F(VatExemptionTest, TheCatalogueKeyOfALineComesFromItsRecord) {
  const struct {
    InvoiceItem::ITEM_TYPE type;
    int id;
    const char* key;
  } cases[] = {
    {InvoiceItem::ITEM_PRODUCT, 2, "25%"}, {InvoiceItem::ITEM_SERVICE, 1, "20%"}, {InvoiceItem::ITEM_SUITE, 1, "0%"},
    {InvoiceItem::ITEM_PRODUCT, 5, "27%"}, {InvoiceItem::ITEM_PRODUCT, 9, "27%"}, {InvoiceItem::ITEM_PRODUCT, 0, "27%"},
    {InvoiceItem::ITEM_ADVANCE, 1, "27%"}, {InvoiceItem::ITEM_NONE, 2, "27%"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.type) + "/" + std::to_string(c.id));
    EXPECT_EQ(c.key, str(made->detectVAT2Item(line(c.type, c.id, 0, "5%"), db)));
  }
}

}
