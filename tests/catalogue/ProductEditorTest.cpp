/*
 * Checks the product editor from opening to saving: which defaults and stored values it shows, how
 * net, gross, VAT rate and currency act on one another, which messages the input draws, and what
 * reaches the database. Tests type into the widgets, run the delayed check with checkNow() where
 * they need its result, then press a button and query the tables. Those that need stored products
 * load the same three rows first, and amounts() puts both prices with their currencies into one
 * string for comparison.
 */
#include "CatalogueWindowTest.h"
#include "CatalogueWindows.h"
#include "DBChkInput.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "DBInputBox.h"
#include "DBLabel.h"

using namespace KorvaneTest;
using Korvane::ProductDataWindow;
using Korvane::TobrelWindow;

namespace {

// Alma has all its fields, a price with three decimals, a stock of 4 and an invoiced item at 8 in
// currency 1, while its own currency is 2. Körte is inactive and kept without inventory. Árva
// points to a unit, 99, and a VAT rate, 77, that the choosers do not find.
const char* const PRODUCTS =
    "insert into t_product (t_product_id, name, active, t_measure_1, t_vatrate_1, price, minstock, inventory, "
    "t_currency_1, vtsz, productnr, barcode, description) values "
    "(1, 'Alma', 1, 26, 15, 10.555, 5, 1, 2, '0808', 'A-1', '5991234', 'piros'),"
    "(2, 'Körte', 0, 9, 15, 100, 0, 0, 1, null, null, null, null),"
    "(3, 'Árva', 1, 99, 77, 5, 0, 1, 1, null, null, null, null);"
    "insert into t_invoice (t_invoice_id, t_currency_1) values (1, 1);"
    "insert into t_invoiceitem (t_invoiceitem_id, t_invoice_1, itemprice) values (1, 1, 8);"
    "insert into t_inventory (t_product_1, count, refresh, t_invoiceitem_1) values (1, 4, '2014-03-05', 1);";

class ProductEditorTest : public CatalogueWindowTest {
protected:
  // A negative id picks the command for a new product; other ids open the stored row.
  ProductDataWindow* openProduct(int id) {
    return openEditor<ProductDataWindow>(id < 0 ? TobrelWindow::ID_NEW_PRODUCT : TobrelWindow::ID_SHOW_PRODUCT, id);
  }
  static std::string amounts(ProductDataWindow* editor) {
    const Korvane::PriceWidgets& p = editor->getPriceWidgets();
    return text(p.net->getText()) + " " + currentText(p.netCurrency) + " / " + text(p.gross->getText()) + " " +
           currentText(p.grossCurrency);
  }
};

TEST_F(ProductEditorTest, ANewProductOpensWithItsDefaultsAndItsThreeMessages) {
  ProductDataWindow* editor = openProduct(-1);
  EXPECT_EQ(-1, editor->id);
  EXPECT_EQ("Termék adatai", text(editor->getTitle()));
  EXPECT_TRUE(editor->getActiveInput()->getCheck());
  EXPECT_TRUE(editor->getInventoryInput()->getCheck());
  // The minimum stock takes input while inventory is ticked; Körte, stored without inventory,
  // opens with the field disabled.
  EXPECT_TRUE(editor->getMinimumStockInput()->isEnabled());
  EXPECT_EQ("0", text(editor->getMinimumStockInput()->getText()));
  EXPECT_EQ("0", text(editor->getCountLabel()->getText()));
  EXPECT_EQ("nincs adat", text(editor->getRefreshLabel()->getText()));
  EXPECT_EQ("nincs adat", text(editor->getLastPriceLabel()->getText()));
  EXPECT_EQ("0 HUF / 0 HUF", amounts(editor));
  EXPECT_FALSE(editor->getCopyButton()->shown());
  EXPECT_EQ("PRD--1-", text(editor->getKey()));
  EXPECT_EQ((std::vector<std::string>{"PRD--1-PRODUCT_NAME|1|A Termék Neve üres!",
                                      "PRD--1-PRODUCT_MEASURE|1|A Termékhez kötelező Mennyiségi egységet választani!",
                                      "PRD--1-PRODUCT_VATRATE|1|A Termékhez kötelező ÁFA-kulcsot választani!"}),
            messagesOf(editor));
  EXPECT_EQ("Név\n   Termék adatai", text(messageOf(editor, "PRODUCT_NAME")->location));
  // The choosers never offer the rates documents assign themselves.
  EXPECT_EQ(-1, editor->getPriceWidgets().vat->findItem("KBMÉ"));
  screenshot(editor, "ProductDataWindowNew");
}

TEST_F(ProductEditorTest, AProductIsCreatedCheckedAndSavedWithTheUser) {
  ProductDataWindow* editor = openProduct(-1);
  type(editor->getNameInput(), "Szilva");
  choose(editor->getMeasureInput(), "kg");
  EXPECT_EQ("kg", text(editor->getUnitLabel(0)->getText()));
  choose(editor->getPriceWidgets().vat, "27%");
  // A decimal comma is accepted: 12.5 * 1.27 = 15.875 shows as 15.88, and the save below stores
  // 12.5 with a point.
  type(editor->getPriceWidgets().net, "12,5");
  EXPECT_EQ("15.88", text(editor->getPriceWidgets().gross->getText()));
  type(editor->getMinimumStockInput(), "3");
  type(editor->getBarcodeInput(), "599");
  // The check follows the pause after the edits.
  EXPECT_EQ(3u, messagesOf(editor).size());
  checkNow(editor);
  EXPECT_TRUE(messagesOf(editor).empty());
  screenshot(editor, "ProductDataWindowFilled");

  ScriptedAnswers none;
  press(editor->getOkButton());
  EXPECT_TRUE(none.asked.empty());
  EXPECT_FALSE(isOpen(editor));
  const std::string user = text(FX::FXSystem::currentUserName());
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"1", "Szilva", "26", "15", "12.5", "3", "1", "1", "599", user}}),
            rows("select active, name, t_measure_1, t_vatrate_1, price, minstock, inventory, t_currency_1, barcode, "
                 "user from t_product"));
}

TEST_F(ProductEditorTest, AStoredProductShowsItsCurrencyRoundedPriceAndStock) {
  run(PRODUCTS);
  ProductDataWindow* alma = openProduct(1);
  EXPECT_EQ("Termék [Alma] adatai", text(alma->getTitle()));
  // The gross comes from the stored price, not from the rounded net: 10.555 * 1.27 = 13.40485
  // gives 13.4, whereas 10.56 * 1.27 = 13.4112 would give 13.41.
  EXPECT_EQ("10.56 EUR / 13.4 EUR", amounts(alma));
  EXPECT_EQ("4", text(alma->getCountLabel()->getText()));
  EXPECT_EQ("2014.03.05.", text(alma->getRefreshLabel()->getText()));
  // The last price is that of the invoice item, in the invoice's HUF, though the product itself is
  // priced in EUR.
  EXPECT_EQ("8.0 HUF", text(alma->getLastPriceLabel()->getText()));
  EXPECT_EQ("kg", text(alma->getUnitLabel(1)->getText()));
  EXPECT_EQ("piros", text(alma->getDescriptionInput()->getText()));
  // Alma, with stock and an invoiced item, has its unit locked; Körte below has neither and may
  // change it.
  EXPECT_FALSE(alma->getMeasureInput()->isEnabled());
  EXPECT_TRUE(alma->getCopyButton()->shown());
  EXPECT_TRUE(messagesOf(alma).empty());
  screenshot(alma, "ProductDataWindowStored");

  ProductDataWindow* korte = openProduct(2);
  EXPECT_TRUE(korte->getMeasureInput()->isEnabled());
  EXPECT_FALSE(korte->getActiveInput()->getCheck());
  EXPECT_FALSE(korte->getMinimumStockInput()->isEnabled());
  korte->getInventoryInput()->setCheck(TRUE, TRUE);
  EXPECT_TRUE(korte->getMinimumStockInput()->isEnabled());

  // A unit and a VAT rate that are gone leave their choosers empty.
  ProductDataWindow* orphan = openProduct(3);
  EXPECT_EQ(-1, orphan->getMeasureInput()->getCurrentItem());
  EXPECT_EQ(-1, orphan->getPriceWidgets().vat->getCurrentItem());
  // Ids that lead nowhere count as a missing choice and draw the same two codes as on a new
  // product.
  EXPECT_EQ((std::vector<std::string>{"PRD-3-PRODUCT_MEASURE", "PRD-3-PRODUCT_VATRATE"}), codes(orphan));
}

TEST_F(ProductEditorTest, ACurrencyChoiceConvertsThePricesAndTheSaveStoresTheCurrency) {
  run(PRODUCTS);
  // A price of 10 in place of 10.555 lets the conversions below work out without rounding.
  run("update t_product set price=10 where t_product_id=1");
  ProductDataWindow* editor = openProduct(1);
  EXPECT_EQ("10 EUR / 12.7 EUR", amounts(editor));
  choose(editor->getPriceWidgets().netCurrency, "HUF");
  // The rate is 293 HUF to the euro: 10 * 293 = 2930 and 12.7 * 293 = 3721.1. Choosing the net
  // currency switches the gross one too.
  EXPECT_EQ("2930 HUF / 3721.1 HUF", amounts(editor));
  // A typed gross gives the net: 127 / 1.27 = 100. The VAT change below keeps that net and moves
  // the gross to 125.
  type(editor->getPriceWidgets().gross, "127");
  EXPECT_EQ("100 HUF / 127 HUF", amounts(editor));
  choose(editor->getPriceWidgets().vat, "25%");
  EXPECT_EQ("100 HUF / 125 HUF", amounts(editor));
  press(editor->getOkButton());
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"100.0", "1", "8"}}),
            rows("select price, t_currency_1, t_vatrate_1 from t_product where t_product_id=1"));
}

TEST_F(ProductEditorTest, AnInvalidProductAsksWhetherToQuitWithoutSaving) {
  ProductDataWindow* editor = openProduct(-1);
  // A word in place of a number draws a price code, listed between those of the unit and the VAT
  // rate.
  type(editor->getPriceWidgets().net, "tíz");
  checkNow(editor);
  EXPECT_EQ((std::vector<std::string>{"PRD--1-PRODUCT_NAME", "PRD--1-PRODUCT_MEASURE", "PRD--1-PRODUCT_PRICE",
                                      "PRD--1-PRODUCT_VATRATE"}),
            codes(editor));
  // A click on a message goes to its field.
  Korvane::Message* price = messageOf(editor, "PRODUCT_PRICE");
  price->focusEvent->execute(price, -1);
  EXPECT_EQ(editor->getPriceWidgets().net, editor->getPriceWidgets().net->getParent()->getFocus());

  ScriptedAnswers cancel({FX::MBOX_CLICKED_CANCEL});
  press(editor->getOkButton());
  ASSERT_EQ(1u, cancel.asked.size());
  EXPECT_EQ("Érvénytelen Termékadatok! (figyelmeztetés)", cancel.asked[0].caption);
  EXPECT_EQ("\nÍgy a Termék nem menthető!", cancel.asked[0].text);
  EXPECT_EQ(FX::FXuint(FX::MBOX_QUIT_CANCEL), cancel.asked[0].buttons);
  EXPECT_TRUE(isOpen(editor));
  ScriptedAnswers quit({FX::MBOX_CLICKED_QUIT});
  press(editor->getOkButton());
  EXPECT_FALSE(isOpen(editor));
  EXPECT_TRUE(messagesOf(editor).empty());
  EXPECT_EQ("0", value("select count(*) from t_product"));
}

TEST_F(ProductEditorTest, TheCopyIsANewProductWithTheSameInputAndItsOwnMessages) {
  run(PRODUCTS);
  ProductDataWindow* alma = openProduct(1);
  press(alma->getCopyButton());
  ProductDataWindow* copy = last<ProductDataWindow>();
  ASSERT_NE(alma, copy);
  // Id -1 makes the copy a new product, so saving it adds a row and leaves Alma as it was.
  EXPECT_EQ(-1, copy->id);
  EXPECT_EQ(nullptr, copy->getListWindow());
  EXPECT_EQ("Alma *másolat*", text(copy->getNameInput()->getText()));
  EXPECT_EQ("10.56 EUR / 13.4 EUR", amounts(copy));
  EXPECT_EQ("kg", currentText(copy->getMeasureInput()));
  EXPECT_EQ("27%", currentText(copy->getPriceWidgets().vat));
  EXPECT_EQ("0808", text(copy->getVTSZInput()->getText()));
  EXPECT_EQ("A-1", text(copy->getProductNumberInput()->getText()));
  EXPECT_EQ("5", text(copy->getMinimumStockInput()->getText()));
  EXPECT_FALSE(copy->getCopyButton()->shown());
  EXPECT_TRUE(messagesOf(copy).empty());

  // Two new products keep their messages apart.
  ProductDataWindow* other = openProduct(-1);
  // Both windows have id -1 and so the same key, PRD--1-. The key alone cannot tell their messages
  // apart, and the three of this window have to survive a check in the other.
  EXPECT_EQ(3u, messagesOf(other).size());
  type(copy->getNameInput(), "");
  checkNow(copy);
  EXPECT_EQ((std::vector<std::string>{"PRD--1-PRODUCT_NAME"}), codes(copy));
  EXPECT_EQ(3u, messagesOf(other).size());
  // Closing this window takes its own messages away, not the copy's message under the same code.
  press(other->getCancelButton());
  EXPECT_EQ((std::vector<std::string>{"PRD--1-PRODUCT_NAME"}), codes(copy));
  type(copy->getNameInput(), "Alma 2");
  press(copy->getOkButton());
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"Alma"}, {"Alma 2"}}), rows("select name from t_product where name like 'Alma%' order by name"));
  // Currency 2, EUR, came along from the source; a product opened as new would have started with
  // HUF.
  EXPECT_EQ("2", value("select t_currency_1 from t_product where name='Alma 2'"));
}

TEST_F(ProductEditorTest, ARefusedSaveKeepsTheEditorAndItsInput) {
  run(PRODUCTS);
  // The trigger is on update, since product 2 exists already. After the refusal the table holds
  // the old name and the field the new one, so pressing OK again, with the trigger gone, is enough
  // to save it.
  run("create trigger refuse before update on t_product begin select raise(abort, 'refused'); end;");
  ProductDataWindow* editor = openProduct(2);
  type(editor->getNameInput(), "Körte II");
  ASSERT_EQ((std::vector<std::string>{"Mentési hiba"}), pressRefused(editor->getOkButton()));
  EXPECT_TRUE(isOpen(editor));
  EXPECT_EQ("Körte II", text(editor->getNameInput()->getText()));
  EXPECT_EQ("Körte", value("select name from t_product where t_product_id=2"));
  run("drop trigger refuse");
  press(editor->getOkButton());
  EXPECT_FALSE(isOpen(editor));
  EXPECT_EQ("Körte II", value("select name from t_product where t_product_id=2"));
}

}
