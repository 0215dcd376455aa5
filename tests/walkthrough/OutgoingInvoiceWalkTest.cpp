/*
 * Follows one cash invoice in forint through its whole life: filled in, checked, repaired, issued,
 * printed, listed and at last reversed by a storno. The steps build on each other, so their order
 * matters: the storno starts from the issued invoice's row, and the references count on both
 * documents being the first two of a fresh database. The same amounts are checked in the editor,
 * the tables, the PDF and the list, which shows where a wrong figure comes in.
 */
#include "DBComboBox.h"
#include "DBIconList.h"
#include "Invoice.h"
#include "InvoiceListWindow.h"
#include "WalkthroughSupport.h"

using namespace KorvaneTest;
using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItemListTable;

namespace {

class OutgoingInvoiceWalk : public Walkthrough {};

TEST_F(OutgoingInvoiceWalk, ANewCashInvoiceIsCheckedRepairedIssuedPrintedAndListed) {
  firstStart();
  auto* drafts = outgoingDrafts();
  ASSERT_NE(nullptr, drafts);
  shot(window, "open-invoices");
  send(drafts->getList(), FX::SEL_COMMAND, DBIconList::ID_NEW);
  InvoiceDataWindow* editor = newest<InvoiceDataWindow>();
  ASSERT_NE(nullptr, editor);
  shot(window, "new-invoice");

  // The expected list has a single name, so the typed start must match just one partner; the city
  // checked next comes from that partner's record.
  EXPECT_EQ(std::vector<std::string>{"Minta Építő Kft."}, pickPartner(editor->getBuyerPanel(), "Minta"));
  EXPECT_EQ("Szeged", text(editor->getBuyerPanel()->getcityInput()->getText()));
  EXPECT_EQ(std::vector<std::string>{"Másolópapír A4, 500 lap"}, addCatalogueLine(editor, "Másoló", "3"));
  EXPECT_EQ(std::vector<std::string>{"Golyóstoll, kék"}, addCatalogueLine(editor, "Golyós", "12"));
  addTypedLine(editor, "Nyomtatási munka", "1500", "2", "db", "27%");
  Korvane::DBComboBox* payment = editor->getPaymentCombo();
  // Cash has to be chosen before the summary is read: it brings the rounding to 5 and, on issue,
  // the settlement.
  choose(payment, payment->findItem("Készpénz"));
  events();
  pauseForCheck(editor);
  shot(window, "checked");

  // The typed line is the one to put into the catalogue: recorded as a service.
  const std::vector<std::string> codes = shownCodes(editor, editor->getMessageKey());
  // An ASSERT, because the repair below needs this message to act on.
  ASSERT_NE(codes.end(), std::find(codes.begin(), codes.end(), "NEW_ITEM")) << ::testing::PrintToString(codes);
  repair(editor, editor->getMessageKey(), "NEW_ITEM", 2);
  pauseForCheck(editor);
  shot(window, "repaired");
  // The messages are read anew after the second pause; the repaired one must have left the list.
  const std::vector<std::string> after = shownCodes(editor, editor->getMessageKey());
  EXPECT_EQ(after.end(), std::find(after.begin(), after.end(), "NEW_ITEM")) << ::testing::PrintToString(after);
  EXPECT_EQ("1500", value("select cast(price as integer) from t_service where name = 'Nyomtatási munka'"));

  // 3 x 1890 + 12 x 250 + 2 x 1500 net, 27% VAT on each line; cash rounds to 5.
  EXPECT_EQ("Számlaérték ÁFA nélkül: 11 670 HUF Végösszeg: 14 820.9 HUF Fizetendő: 14 820 HUF", summary(editor));

  // The stock warnings ask once; then the printer, the copies and the preview.
  const auto asked = ok(editor, {FX::MBOX_CLICKED_YES}, "issue");
  // `first` holds the titles of the message boxes, `second` those of the dialogs that followed.
  EXPECT_EQ(std::vector<std::string>{"Számlaadatok (figyelmeztetés)"}, asked.first);
  EXPECT_EQ((std::vector<std::string>{"Nyomtatás", "Nyomtatás", "Számla nyomtatása"}), asked.second);
  EXPECT_TRUE(children<InvoiceDataWindow>().empty());

  const std::string reference = std::to_string(currentYear()) + "/000001";
  // The cast drops any fraction, so 14820 here would also fit 14820.9. The exact payable amount is
  // pinned by the settlement below and by the storno query, which read two decimals.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{reference, "151", "11670", "14820", "Készpénz"}}),
            rows("select i.reference, i.t_invoicestatus_1, cast(i.sumnetto as integer), cast(i.sum as integer), "
                 "p.name from t_invoice i join t_payment p on p.t_payment_id = i.t_payment_1"));
  // The first line: 3 x 1890 = 5670, 27% of it is 1530.90, together 7200.90.
  EXPECT_EQ((std::vector<std::vector<std::string>>{
                {"Másolópapír A4, 500 lap", "3.00", "1890.00", "5670.00", "1530.90", "7200.90"},
                {"Golyóstoll, kék", "12.00", "250.00", "3000.00", "810.00", "3810.00"},
                {"Nyomtatási munka", "2.00", "1500.00", "3000.00", "810.00", "3810.00"}}),
            rows("select productname, printf('%.2f', quantity), printf('%.2f', itemprice), printf('%.2f', value), "
                 "printf('%.2f', vatvalue), printf('%.2f', grossvalue) from t_invoiceitem order by t_invoiceitem_id"));
  // Paid in cash at once: one settlement of the payable amount.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"14820.00"}}), rows("select printf('%.2f', amount) from t_settlement"));

  const std::string pdf = printed(reference);
  EXPECT_EQ(2, pdfPages(pdf)) << pdf;
  const std::string page = pdfText(pdf, 1);
  // 3 150.9 is the VAT of the three lines, 1530.9 + 810 + 810. The amount in words is the rounded
  // 14 820, not the total before rounding.
  for (const std::string& shown : {reference, std::string("Eredeti"), std::string("Minta Építő Kft."),
                                   std::string("11 670"), std::string("14 820"), std::string("3 150.9"),
                                   std::string("tizennégyezer-nyolcszázhúsz HUF")})
    EXPECT_NE(std::string::npos, page.find(shown)) << shown << "\n" << page;

  auto* issued = openFromTree<Korvane::InvoiceListWindow>({"Kimenő bizonylatok", "Kimenő számlák", "Rögzített számlák", "Kimenő"});
  ASSERT_NE(nullptr, issued);
  shot(window, "issued-invoices");
  ASSERT_EQ(1, issued->getList()->getNumItems());
  // A list row is one text with tabs between its columns; section() picks the column by its index
  // from 0.
  EXPECT_EQ(reference, text(issued->getList()->getItemText(0).section('\t', 0)));
  // The reference shows whole after its status icon.
  EXPECT_LE(issued->getList()->getFont()->getTextWidth(reference.c_str()) + 16 + 8, issued->getList()->getHeaderSize(0));
  // std::stod stops at the first character that cannot belong to the number, so a grouped "14 820"
  // would read as 14 and fail.
  EXPECT_EQ(14820.0, std::stod(text(issued->getList()->getItemText(0).section('\t', 5))));

  // The storno: the issued invoice opened from its list, "Sztornó" among what can follow it.
  openRow(issued, 0);
  InvoiceDataWindow* original = newest<InvoiceDataWindow>();
  ASSERT_NE(nullptr, original);
  shot(window, "issued-invoice");
  press(original->getSettlementPageButton());
  shot(window, "issued-settlements");
  press(original->getDataPageButton());
  FX::FXMenuCommand* storno = menuEntry(original, "Új számla ez alapján...", "Sztornó");
  ASSERT_NE(nullptr, storno);
  // A disabled entry would open nothing when pressed, and the failure would show only later.
  ASSERT_TRUE(storno->isEnabled());
  press(storno);
  InvoiceDataWindow* reversal = newest<InvoiceDataWindow>();
  ASSERT_NE(nullptr, reversal);
  // If no new window had opened, newest() would still answer the original, and the checks below
  // would run on the wrong document.
  ASSERT_NE(original, reversal);
  pauseForCheck(reversal);
  shot(window, "storno");
  // The lines show whole: every title fits its column, nothing to scroll sideways.
  InvoiceItemListTable* lines = reversal->getItemTable();
  EXPECT_FALSE(lines->horizontalScrollBar()->shown());
  for (int column = 0; column < lines->getNumColumns(); column++)
    EXPECT_LE(lines->getColumnHeader()->getFont()->getTextWidth(lines->getColumnText(column)) + 4,
              lines->getColumnWidth(column)) << text(lines->getColumnText(column));
  // The mirror of the original: each amount has its sign turned, and -14 820.9 is rounded to -14
  // 820.
  EXPECT_EQ("Számlaérték ÁFA nélkül: -11 670 HUF Végösszeg: -14 820.9 HUF Fizetendő: -14 820 HUF", summary(reversal));
  EXPECT_EQ((std::vector<std::string>{"Nyomtatás", "Nyomtatás", "Számla nyomtatása"}), ok(reversal, {}, "storno-issue").second);
  shot(window, "after-storno");
  const std::string stornoReference = std::to_string(currentYear()) + "/000002";
  // The table is joined to itself through t_invoice_1, which holds the id of the document a storno
  // is based on. The original has none, so the left join keeps its row and coalesce turns the null
  // into an empty text.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{reference, "151", "14820.00", ""}, {stornoReference, "152", "-14820.00", reference}}),
            rows("select i.reference, i.t_invoicestatus_1, printf('%.2f', i.sum), coalesce(b.reference, '') from t_invoice i "
                 "left join t_invoice b on b.t_invoice_id = i.t_invoice_1 order by i.t_invoice_id"));
  const std::string stornoPage = pdfText(printed(stornoReference), 1);
  for (const std::string& shown : {stornoReference, reference, std::string("-14 820")})
    EXPECT_NE(std::string::npos, stornoPage.find(shown)) << shown << "\n" << stornoPage;
}

}
