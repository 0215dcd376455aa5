/*
 * Issues an invoice, makes a correction from it and follows that correction to the database, the
 * printed page and the list of corrections. The base invoice sells three packs of paper at 1890
 * net and the correction brings this down to two. The steps depend on each other: the correction
 * is reached through the issued invoice's own menu, and its number follows that of the base.
 */
#include "DBIconList.h"
#include "InvoiceListWindow.h"
#include "WalkthroughSupport.h"

using namespace KorvaneTest;
using Korvane::InvoiceDataWindow;
using Korvane::InvoiceItemListTable;

namespace {

class CorrectionWalk : public Walkthrough {};

TEST_F(CorrectionWalk, ACorrectionReversesTheIssuedLinesAndChargesTheCorrectedOnes) {
  firstStart();
  InvoiceDataWindow* editor = copyPaperForCash();
  ASSERT_NE(nullptr, editor);
  ok(editor, {FX::MBOX_CLICKED_YES}, "correction-base");
  ASSERT_TRUE(children<InvoiceDataWindow>().empty());
  // The first number of the current year, built at run time so that the test holds in any year.
  const std::string reference = std::to_string(currentYear()) + "/000001";

  auto* issued = openFromTree<Korvane::InvoiceListWindow>({"Kimenő bizonylatok", "Kimenő számlák", "Rögzített számlák", "Kimenő"});
  ASSERT_NE(nullptr, issued);
  ASSERT_EQ(1, issued->getList()->getNumItems());
  openRow(issued, 0);
  InvoiceDataWindow* original = newest<InvoiceDataWindow>();
  ASSERT_NE(nullptr, original);
  FX::FXMenuCommand* correct = menuEntry(original, "Új számla ez alapján...", "Helyesbítés");
  ASSERT_NE(nullptr, correct);
  ASSERT_TRUE(correct->isEnabled());
  press(correct);
  InvoiceDataWindow* correction = newest<InvoiceDataWindow>();
  ASSERT_NE(nullptr, correction);
  // Makes sure that newest found a second editor and not the original invoice again, which would
  // make the checks below read the wrong window.
  ASSERT_NE(original, correction);
  pauseForCheck(correction);
  shot(window, "correction-new");
  // The issued line comes reversed; the corrected quantity is charged on a new line.
  InvoiceItemListTable* lines = correction->getItemTable();
  ASSERT_EQ(1, lines->getNumRows());
  EXPECT_EQ("Másolópapír A4, 500 lap", text(lines->getItemText(0, InvoiceItemListTable::NAME)));
  EXPECT_EQ(-3.0, std::stod(text(lines->getItemText(0, InvoiceItemListTable::QUANTITY))));
  EXPECT_EQ("Minta Építő Kft.", text(correction->getBuyerPanel()->getnameInput()->getText()));
  EXPECT_EQ(std::vector<std::string>{"Másolópapír A4, 500 lap"}, addCatalogueLine(correction, "Másoló", "2"));
  pauseForCheck(correction);
  shot(window, "correction-lines");
  // -3 x 1890 + 2 x 1890 net, 27% VAT; cash rounds to 5.
  EXPECT_EQ("Számlaérték ÁFA nélkül: -1 890 HUF Végösszeg: -2 400.3 HUF Fizetendő: -2 400 HUF", summary(correction));

  const auto asked = ok(correction, {}, "correction-issue");
  // The second part of the result holds the titles of the printing dialogs in order; the first
  // part is only printed to explain a failure.
  EXPECT_EQ((std::vector<std::string>{"Nyomtatás", "Nyomtatás", "Számla nyomtatása"}), asked.second)
      << ::testing::PrintToString(asked.first);
  EXPECT_TRUE(children<InvoiceDataWindow>().empty());
  shot(window, "correction-issued");
  const std::string correctionReference = std::to_string(currentYear()) + "/000002";
  // The stored sum is the rounded amount to pay: 5670 x 1.27 = 7200.9 becomes 7200, and -1890 x
  // 1.27 = -2400.3 becomes -2400. The left join keeps the base invoice, which points to no other,
  // and coalesce turns its missing reference into an empty string.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{reference, "151", "5670.00", "7200.00", ""},
                                                    {correctionReference, "153", "-1890.00", "-2400.00", reference}}),
            rows("select i.reference, i.t_invoicestatus_1, printf('%.2f', i.sumnetto), printf('%.2f', i.sum), "
                 "coalesce(b.reference, '') from t_invoice i left join t_invoice b on b.t_invoice_id = i.t_invoice_1 "
                 "order by i.t_invoice_id"));
  // Both lines keep the unit price positive and carry the sign in the quantity: -3 x 1890 = -5670
  // with -1530.90 VAT, and 2 x 1890 = 3780 with 1020.60 VAT. Together they give the -1890 net of
  // the correction. The subselect relies on there being a single invoice with status 153.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"-3.00", "1890.00", "-5670.00", "-1530.90"},
                                                    {"2.00", "1890.00", "3780.00", "1020.60"}}),
            rows("select printf('%.2f', quantity), printf('%.2f', itemprice), printf('%.2f', value), "
                 "printf('%.2f', vatvalue) from t_invoiceitem where t_invoice_1 = "
                 "(select t_invoice_id from t_invoice where t_invoicestatus_1 = 153) order by t_invoiceitem_id"));

  const std::string page = pdfText(printed(correctionReference), 1);
  // The page must show both numbers, the correction's own and that of the invoice it corrects.
  for (const std::string& shown : {correctionReference, reference, std::string("HELYESBÍTŐ SZÁMLA"),
                                   std::string("-1 890"), std::string("-2 400"), std::string("Minta Építő Kft.")})
    EXPECT_NE(std::string::npos, page.find(shown)) << shown << "\n" << page;

  auto* corrections = openFromTree<Korvane::InvoiceListWindow>({"Kimenő bizonylatok", "Kimenő számlák", "Rögzített számlák", "Helyesbítő"});
  ASSERT_NE(nullptr, corrections);
  shot(window, "corrections");
  // Two invoices are issued by now, yet this branch of the tree may list only the correction.
  ASSERT_EQ(1, corrections->getList()->getNumItems());
  // A row's text holds its columns separated by tabs; the first is the reference.
  EXPECT_EQ(correctionReference, text(corrections->getList()->getItemText(0).section('\t', 0)));
}

}
