/*
 * Issues one invoice in euro with a typed line and a catalogue line, and follows its amounts from
 * the editor's table to the summary, the database and the printed PDF. The stored rate is set to
 * 401.5 before the editor opens, so the expected figures can be worked out by hand. Once the
 * invoice is issued its editor is gone, and the remaining checks read only the tables and the
 * print.
 */
#include "DBComboBox.h"
#include "DBIconList.h"
#include "InvoiceListWindow.h"
#include "WalkthroughSupport.h"

using namespace KorvaneTest;
using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItemListTable;

namespace {

class ForeignCurrencyWalk : public Walkthrough {};

TEST_F(ForeignCurrencyWalk, AnInvoiceInEuroTakesTheStoredRateAndPrintsBothCurrenciesToTheCent) {
  firstStart();
  sql("update t_currency set rate = 401.5 where name = 'EUR';");
  InvoiceDataWindow* editor = newOutgoingInvoice("Minta");
  ASSERT_NE(nullptr, editor);
  Korvane::DBComboBox* currency = editor->getCurrencyCombo();
  // The currency is chosen before the lines are added: the typed 100 then stands as 100 EUR, while
  // the catalogue's forint price is converted.
  choose(currency, currency->findItem("EUR"));
  events();
  Korvane::DBComboBox* payment = editor->getPaymentCombo();
  choose(payment, payment->findItem("Készpénz"));
  events();
  addTypedLine(editor, "Tanácsadás", "100", "3", "db", "27%");
  EXPECT_EQ(std::vector<std::string>{"Másolópapír A4, 500 lap"}, addCatalogueLine(editor, "Másoló", "3"));
  pauseForCheck(editor);
  shot(window, "euro-invoice");
  InvoiceItemListTable* lines = editor->getItemTable();
  std::vector<std::vector<std::string>> shown;
  for (int row = 0; row < lines->getNumRows(); row++) {
    shown.emplace_back();
    for (int column : {InvoiceItemListTable::PRICE, InvoiceItemListTable::QUANTITY, InvoiceItemListTable::NET,
                       InvoiceItemListTable::VAT_VALUE, InvoiceItemListTable::GROSS})
      shown.back().push_back(text(lines->getItemText(row, column)));
  }
  // 1890 HUF at 401.5 is 4.7073 EUR: shown to the cent, kept whole.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"100", "3", "300", "81", "381"}, {"4.71", "3", "14.12", "3.81", "17.93"}}),
            shown);
  // Net is 300 + 14.12 and gross 381 + 17.93. The payable amount equals the gross although the
  // payment is cash: the rounding to 5 of a forint invoice does not touch euros.
  EXPECT_EQ("Számlaérték ÁFA nélkül: 314.12 EUR Végösszeg: 398.93 EUR Fizetendő: 398.93 EUR", summary(editor));
  // The catalogue's price taken as converted is neither a price change nor a sale.
  const std::vector<std::string> codes = shownCodes(editor, editor->getMessageKey());
  EXPECT_EQ(codes.end(), std::find(codes.begin(), codes.end(), "BASEPRICE_WARNING")) << ::testing::PrintToString(codes);
  EXPECT_EQ(nullptr, lines->getItem(1, InvoiceItemListTable::PRICE)->getIcon());

  const auto asked = ok(editor, {FX::MBOX_CLICKED_YES}, "euro-issue");
  EXPECT_EQ(std::vector<std::string>{"Számlaadatok (figyelmeztetés)"}, asked.first);
  EXPECT_TRUE(children<InvoiceDataWindow>().empty());
  const std::string reference = std::to_string(currentYear()) + "/000001";
  EXPECT_EQ((std::vector<std::vector<std::string>>{{reference, "EUR", "401.50", "314.12", "398.93"}}),
            rows("select i.reference, c.name, printf('%.2f', i.currencyrate), printf('%.2f', i.sumnetto), "
                 "printf('%.2f', i.sum) from t_invoice i join t_currency c on c.t_currency_id = i.t_currency_1"));
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"100.0000", "300.00"}, {"4.7073", "14.12"}}),
            rows("select printf('%.4f', itemprice), printf('%.2f', value) from t_invoiceitem order by t_invoiceitem_id"));

  // The EUR totals, and the HUF ones at the document's rate.
  const std::string page = pdfText(printed(reference), 1);
  // The HUF totals do not come from the rounded euro ones: 4.7073 x 3 = 14.1219, and 314.1219 x
  // 401.5 = 126 119.94, with 27% VAT of 34 052.38. The rounded 314.12 would give 126 119.18.
  for (const std::string& printedText :
       {std::string("Fizetendő összesen (EUR):"), std::string("314.12"), std::string("398.93"), std::string("84.81"),
        std::string("(1 EUR = 401.5 HUF), 398.93 EUR = 160 172.33 HUF"), std::string("126 119.94"),
        std::string("34 052.38"), std::string("4.7073"), std::string("17.93")})
    EXPECT_NE(std::string::npos, page.find(printedText)) << printedText << "\n" << page;
}

}
