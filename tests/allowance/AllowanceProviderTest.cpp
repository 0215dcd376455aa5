/*
 * Checks how the price of an invoice line follows from the stored discount rules. A fixture
 * database holds group trees, memberships and two purchases; the price tests put rules into
 * t_allowance, build an invoice in memory and ask the provider for the price of row 0. The
 * provider collects the item's groups with their ancestors and the buyer's groups, selects one
 * value per kind of rule and returns the lowest positive price in the invoice's currency. Further
 * tests look at the group lists and the SQL text by themselves.
 */
#include "AllowanceContainer.h"
#include "AllowanceItemPriceProviderPlugin.h"
#include "AllowanceRules.h"
#include "InvoiceTestSupport.h"
#include "ProductGroupTables.h"

#include <gtest/gtest.h>

using namespace KorvaneTest;
using Korvane::Invoice;
using Korvane::InvoiceItem;
using Korvane::Plugin::Allowance::AllowanceContainer;
using Korvane::Plugin::Allowance::AllowanceItemPriceProviderPlugin;

namespace {

// Groups: 1 > 2 > 3 (Szerszám > Kézi > Csavarhúzó), 4 and 5 each other's
// parent, 6 alone. Product 10 is in group 3, product 11 in group 4,
// product 12 in none; service 20 in group 2, suite 30 in group 1.
// Partner 2 is in partner group 1. Product 10 was last taken in at 50 HUF,
// product 11 at 2 EUR on a document at 400; product 12 never.
const char* const FIXTURE =
    "create table t_partnergroup (  t_partnergroup_id INTEGER PRIMARY KEY AUTOINCREMENT, name text);"
    "create table t_partnerpartnergroup (  t_partnerpartnergroup_id INTEGER PRIMARY KEY AUTOINCREMENT, "
    "t_partnergroup_1 integer, t_partner_1 integer);"
    "insert into t_partnergroup values (1, 'Nagyker'), (2, 'Kisker');"
    "insert into t_partnerpartnergroup (t_partnergroup_1, t_partner_1) values (1, 2);"
    "insert into t_productgroup (t_productgroup_id, name, t_productgroup_1) values (1, 'Szerszám', NULL), "
    "(2, 'Kézi', 1), (3, 'Csavarhúzó', 2), (4, 'Kör A', 5), (5, 'Kör B', 4), (6, 'Egyéb', 0);"
    "insert into t_productproductgroup (t_productgroup_1, t_product_1) values (3, 10), (4, 11);"
    "insert into t_productproductgroup (t_productgroup_1, t_service_1) values (2, 20);"
    "insert into t_productproductgroup (t_productgroup_1, t_suite_1) values (1, 30);"
    "insert into t_invoice (t_invoice_id, t_invoicestatus_1, year, t_currency_1, currencyrate) values "
    "(1, 251, 2024, 1, 1), (2, 251, 2024, 2, 400);"
    "insert into t_invoiceitem (t_invoiceitem_id, t_invoice_1, t_product_1, itemprice) values (1, 1, 10, 50), "
    "(2, 2, 11, 2);"
    "insert into t_inventory (t_product_1, count, t_invoiceitem_1) values (10, 5, 1), (11, 5, 2);";

class AllowanceProviderTest : public InvoiceDatabaseTest {
protected:
  std::unique_ptr<AllowanceContainer> container;
  std::unique_ptr<AllowanceItemPriceProviderPlugin> provider;

  // Both initDB calls come first because the fixture script fills tables they create; only the
  // partner group tables are made by the script itself.
  void SetUp() override {
    InvoiceDatabaseTest::SetUp();
    Korvane::Plugin::ProductGroup::Model::initDB(db);
    Korvane::Plugin::Allowance::Model::initDB(db);
    sql(FIXTURE);
    container.reset(new AllowanceContainer(&app));
    provider.reset(new AllowanceItemPriceProviderPlugin(container.get()));
  }
  // The reverse of SetUp: the provider was given a plain pointer to the container, so it goes
  // first, and the container, which points at the base's app, goes before the base's own teardown.
  void TearDown() override {
    provider.reset();
    container.reset();
    InvoiceDatabaseTest::TearDown();
  }
  // A document of 2024.03.15 for `partner` (0: not stored) in `currency`, EUR at 400.
  std::unique_ptr<Invoice> document(int partner, const char* currency) {
    std::unique_ptr<Invoice> made = draft(Invoice::INVOICE);
    made->buyer->setId(partner);
    made->created = "2024.03.15";
    made->baseCurrency = "HUF";
    made->currency = currency;
    // Rates are HUF for one unit of the currency, so a catalogue price of 1000 HUF becomes 1000 /
    // 400 = 2.5 EUR.
    made->currencyRates.replace("HUF", dec("1"));
    made->currencyRates.replace("EUR", dec("400"));
    return made;
  }
  // A line of the catalogue item at its catalogue price in HUF.
  static void item(Invoice& made, InvoiceItem::ITEM_TYPE type, int id, const char* price) {
    InvoiceItem* line = new InvoiceItem(&made);
    line->itemType = type;
    line->catalogueId = id;
    line->origPrice = dec(price);
    line->origCurrency = "HUF";
    line->setItemPrice(made.getPriceInCurrency(dec(price)));
    made.addInvoiceItem(line);
  }
  static FX::FXArray<unsigned> ids(std::initializer_list<unsigned> list) {
    FX::FXArray<unsigned> made;
    for (unsigned id : list) made.append(id);
    return made;
  }
  static std::string joined(const FX::FXArray<unsigned>& list) {
    std::string text;
    for (FX::FXint i = 0; i < list.no(); i++) text += (i ? " " : "") + std::to_string(list[i]);
    return text;
  }
};

TEST_F(AllowanceProviderTest, TheRulesThatApplyGiveTheLowestPositivePrice) {
  const InvoiceItem::ITEM_TYPE PRODUCT = InvoiceItem::ITEM_PRODUCT, SERVICE = InvoiceItem::ITEM_SERVICE,
                               SUITE = InvoiceItem::ITEM_SUITE;
  // Kinds 1 and 2 take a percent or an amount off the catalogue price, 3 sets a price, 4 and 5 add
  // a percent or an amount to the purchase price. With product 10 taken in at 50, kind 4 with 20
  // gives 50 * 1.2 = 60 and kind 5 with 30 gives 80.
  struct Case {
    const char* what;
    // Rules as "(product group, partner group, value, kind, from, to)" rows.
    const char* rules;
    int partner;
    // The rules work in HUF and the result is converted: in EUR an amount of 200 gives (1000 -
    // 200) / 400 = 2. Product 11 was bought at 2 EUR, that is 800 HUF, so 20 percent on top gives
    // 960 HUF or 2.4 EUR.
    const char* currency;
    InvoiceItem::ITEM_TYPE type;
    int item;
    // A kind that yields 0 drops out, and the catalogue price is the upper limit. With fixed
    // prices of 0 and 500 the minimum is taken first, so the 0 hides the 500 and the price stays
    // 1000; a purchase price of 50 plus 2000 is above 1000 and changes nothing.
    const char* expected;
  } cases[] = {
    {"no rule: the catalogue price", "", 2, "HUF", PRODUCT, 10, "1000"},
    {"a percent on the grandparent group and the buyer's group", "(1, 1, 10, 1, NULL, NULL)", 2, "HUF", PRODUCT, 10, "900"},
    {"of two percents the larger", "(1, NULL, 10, 1, NULL, NULL), (3, 1, 15, 1, NULL, NULL)", 2, "HUF", PRODUCT, 10, "850"},
    {"a partner group the buyer is not in", "(NULL, 2, 15, 1, NULL, NULL)", 2, "HUF", PRODUCT, 10, "1000"},
    {"a rule of an unrelated product group", "(6, NULL, 15, 1, NULL, NULL)", 2, "HUF", PRODUCT, 10, "1000"},
    {"a buyer not stored: only rules for every partner",
     "(NULL, 1, 20, 1, NULL, NULL), (NULL, NULL, 10, 1, NULL, NULL)", 0, "HUF", PRODUCT, 10, "900"},
    {"a buyer in no group", "(NULL, 1, 20, 1, NULL, NULL)", 3, "HUF", PRODUCT, 10, "1000"},
    {"valid from and to the issue day", "(NULL, NULL, 20, 1, '2024-03-15', '2024-03-15')", 2, "HUF", PRODUCT, 10, "800"},
    {"valid from the day after", "(NULL, NULL, 20, 1, '2024-03-16', NULL)", 2, "HUF", PRODUCT, 10, "1000"},
    {"valid until the day before", "(NULL, NULL, 20, 1, NULL, '2024-03-14')", 2, "HUF", PRODUCT, 10, "1000"},
    {"only a start, reached", "(NULL, NULL, 20, 1, '2024-03-01', NULL)", 2, "HUF", PRODUCT, 10, "800"},
    {"a fractional percent", "(NULL, NULL, 12.5, 1, NULL, NULL)", 2, "HUF", PRODUCT, 10, "875"},
    {"a percent of 100 gives 0, which never wins", "(NULL, NULL, 100, 1, NULL, NULL)", 2, "HUF", PRODUCT, 10, "1000"},
    {"an amount off", "(NULL, NULL, 150, 2, NULL, NULL)", 2, "HUF", PRODUCT, 10, "850"},
    {"an amount of the whole price", "(NULL, NULL, 1000, 2, NULL, NULL)", 2, "HUF", PRODUCT, 10, "1000"},
    {"of two fixed prices the smaller", "(NULL, NULL, 900, 3, NULL, NULL), (3, NULL, 800, 3, NULL, NULL)", 2, "HUF",
     PRODUCT, 10, "800"},
    {"a fixed price above the price does not count", "(NULL, NULL, 1200, 3, NULL, NULL)", 2, "HUF", PRODUCT, 10, "1000"},
    {"fixed prices of 0 and 500: the aggregate 0 gives none",
     "(NULL, NULL, 0, 3, NULL, NULL), (NULL, NULL, 500, 3, NULL, NULL)", 2, "HUF", PRODUCT, 10, "1000"},
    {"a percent on the purchase price", "(NULL, NULL, 20, 4, NULL, NULL)", 2, "HUF", PRODUCT, 10, "60"},
    {"an amount on the purchase price", "(NULL, NULL, 30, 5, NULL, NULL)", 2, "HUF", PRODUCT, 10, "80"},
    {"several kinds at once: the lowest",
     "(NULL, NULL, 10, 1, NULL, NULL), (NULL, NULL, 700, 3, NULL, NULL), (NULL, NULL, 30, 5, NULL, NULL)", 2, "HUF",
     PRODUCT, 10, "80"},
    {"never above the catalogue price", "(NULL, NULL, 2000, 5, NULL, NULL)", 2, "HUF", PRODUCT, 10, "1000"},
    {"a product never taken in has no purchase price", "(NULL, NULL, 20, 4, NULL, NULL)", 2, "HUF", PRODUCT, 12, "1000"},
    {"an item in no group: only rules for every item", "(1, NULL, 20, 1, NULL, NULL), (NULL, NULL, 10, 1, NULL, NULL)",
     2, "HUF", PRODUCT, 12, "900"},
    {"a cycle of parents ends, and its groups apply", "(5, NULL, 10, 1, NULL, NULL)", 2, "HUF", PRODUCT, 11, "900"},
    {"a service by its group's parent", "(1, NULL, 10, 1, NULL, NULL)", 2, "HUF", SERVICE, 20, "900"},
    {"a service has no purchase price", "(NULL, NULL, 20, 4, NULL, NULL)", 2, "HUF", SERVICE, 20, "1000"},
    {"a suite by its group", "(1, NULL, 10, 1, NULL, NULL), (NULL, NULL, 5, 5, NULL, NULL)", 2, "HUF", SUITE, 30, "900"},
    {"EUR: the catalogue price converted", "", 2, "EUR", PRODUCT, 10, "2.5"},
    {"EUR: a percent", "(NULL, NULL, 10, 1, NULL, NULL)", 2, "EUR", PRODUCT, 10, "2.25"},
    {"EUR: an amount in HUF converted", "(NULL, NULL, 200, 2, NULL, NULL)", 2, "EUR", PRODUCT, 10, "2"},
    {"EUR: a fixed price below the price in HUF", "(NULL, NULL, 800, 3, NULL, NULL)", 2, "EUR", PRODUCT, 10, "2"},
    {"EUR: a fixed price above the price in HUF", "(NULL, NULL, 1200, 3, NULL, NULL)", 2, "EUR", PRODUCT, 10, "2.5"},
    {"EUR: the purchase price of an EUR intake, in HUF, then converted", "(NULL, NULL, 20, 4, NULL, NULL)", 2, "EUR",
     PRODUCT, 11, "2.4"},
    {"EUR: an amount on the purchase price", "(NULL, NULL, 30, 5, NULL, NULL)", 2, "EUR", PRODUCT, 10, "0.2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Rules left from the case before would join in, as the lowest price over the stored rules
    // wins.
    sql("delete from t_allowance;");
    // An empty rule text means no insert at all, since a values clause without rows is not valid
    // SQL.
    if (*c.rules)
      sql(std::string("insert into t_allowance (t_productgroup_1, t_partnergroup_1, value, t_allowancetype_1, aw_from, "
                      "aw_to) values ") +
          c.rules + ";");
    std::unique_ptr<Invoice> made = document(c.partner, c.currency);
    item(*made, c.type, c.item, "1000");
    ::testing::internal::CaptureStderr();
    const FXExt::FXDecimal price = provider->getItemPriceForRow(made.get(), 0);
    // The silent stderr matters for the items with no purchase price: the lookup must come out
    // empty without an error.
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(c.expected, str(price.toString()));
  }
}

TEST_F(AllowanceProviderTest, GroupsAreTheItemsOwnWithTheirAncestors) {
  // The first argument is the item type: 1 product, 2 service, 3 suite. The item's own group comes
  // first and then each parent, so product 10 gives 3, 2, 1; 4 and 5 are each other's parents, and
  // the walk stops when it meets a group it already has.
  EXPECT_EQ("3 2 1", joined(provider->getProductGroups(1, 10)));
  EXPECT_EQ("4 5", joined(provider->getProductGroups(1, 11)));
  EXPECT_EQ("", joined(provider->getProductGroups(1, 12)));
  EXPECT_EQ("2 1", joined(provider->getProductGroups(2, 20)));
  EXPECT_EQ("1", joined(provider->getProductGroups(3, 30)));
  EXPECT_EQ("", joined(provider->getProductGroups(4, 10)));
  FX::FXArray<unsigned> list = ids({6, 3, 5});
  provider->getParentGroupIds(list);
  // The list is extended in place, one level after another: 6 has no parent, 3 adds 2, 5 adds 4,
  // then 2 adds 1, while 4 leads back to 5, which is there already.
  EXPECT_EQ("6 3 5 2 4 1", joined(list));
  EXPECT_EQ("1", joined(provider->getPartnerGroups(2)));
  EXPECT_EQ("", joined(provider->getPartnerGroups(0)));
}

TEST_F(AllowanceProviderTest, TheStatementOfEachKind) {
  struct Case {
    // An empty list has to give the plain null test, because a rule for one group must then not
    // match; a filled list accepts the null rules as well.
    std::initializer_list<unsigned> products, partners;
    // Kind 1 asks for the largest value because a larger percent off gives the lower price; kinds
    // 3 and 4 ask for the smallest. Of these three only kind 3 compares the value with the price,
    // because there the value is itself a price.
    int kind;
    const char* sql;
  } cases[] = {
    {{}, {}, 1,
     "select max(value) from t_allowance where (t_productgroup_1 is null) and (t_partnergroup_1 is null) and ((aw_from is "
     "null) or (aw_from<=%create)) and ((aw_to is null) or (%create<=aw_to)) and t_allowancetype_1=%type;"},
    {{3, 2, 1}, {7}, 3,
     "select min(value) from t_allowance where ((t_productgroup_1 is null) or (t_productgroup_1 in (3, 2, 1))) and "
     "((t_partnergroup_1 is null) or (t_partnergroup_1 in (7))) and ((aw_from is null) or (aw_from<=%create)) and "
     "((aw_to is null) or (%create<=aw_to)) and value<%price and t_allowancetype_1=%type;"},
    {{4}, {}, 4,
     "select min(value) from t_allowance where ((t_productgroup_1 is null) or (t_productgroup_1 in (4))) and "
     "(t_partnergroup_1 is null) and ((aw_from is null) or (aw_from<=%create)) and ((aw_to is null) or "
     "(%create<=aw_to)) and t_allowancetype_1=%type;"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(c.sql, str(provider->getAllowanceStatement(ids(c.products), ids(c.partners), c.kind))) << c.kind;
}

TEST_F(AllowanceProviderTest, WithoutThePartnerGroupTablesOnlyRulesForEveryPartnerApply) {
  // The fixture made partner 2 a member of group 1, so a membership still found would bring in the
  // 50 percent rule and give 500. Without the table the lookup logs its error and the 10 percent
  // rule gives 900.
  sql("drop table t_partnerpartnergroup;"
      "insert into t_allowance (t_productgroup_1, t_partnergroup_1, value, t_allowancetype_1) values (NULL, 1, 50, 1), "
      "(NULL, NULL, 10, 1);");
  std::unique_ptr<Invoice> made = document(2, "HUF");
  item(*made, InvoiceItem::ITEM_PRODUCT, 10, "1000");
  ::testing::internal::CaptureStderr();
  EXPECT_EQ("900", str(provider->getItemPriceForRow(made.get(), 0).toString()));
  EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("t_partnerpartnergroup"));
}

}
