/*
 * Records two kinds of purchase documents that are not printed: a purchase for the company's own
 * use, and an order to a supplier with the confirmation made from it. The tree folder from which a
 * document is started decides its kind, and with it which side the company fills, how the
 * reference is formed and in which list the document appears. Each test goes from the editor to
 * the database and then to the list of recorded documents.
 */
#include "DBIconList.h"
#include "InvoiceListWindow.h"
#include "WalkthroughSupport.h"

using namespace KorvaneTest;
using Korvane::InvoiceDataWindow;

namespace {

class PurchaseOrderWalk : public Walkthrough {};

TEST_F(PurchaseOrderWalk, AnOwnUsePurchaseIsRecordedForTheCompanyItself) {
  firstStart();
  InvoiceDataWindow* editor = newDocument(
      openFromTree<Korvane::InvoiceListWindow>({"Kimenő bizonylatok", "Beszerzés saját célra", "Szerkesztés alatt"}));
  ASSERT_NE(nullptr, editor);
  // Both sides are the company.
  EXPECT_EQ("Próba Kereskedelmi Kft.", text(editor->getSellerPanel()->getnameInput()->getText()));
  EXPECT_EQ("Próba Kereskedelmi Kft.", text(editor->getBuyerPanel()->getnameInput()->getText()));
  EXPECT_EQ(std::vector<std::string>{"Golyóstoll, kék"}, addCatalogueLine(editor, "Golyós", "5"));
  pauseForCheck(editor);
  shot(window, "ownuse");
  // 5 x 250 = 1250, with 27% VAT 1587.5. The payable amount goes to the whole forint, 1588, not to
  // a multiple of 5 as in the order below.
  EXPECT_EQ("Számlaérték ÁFA nélkül: 1 250 HUF Végösszeg: 1 587.5 HUF Fizetendő: 1 588 HUF", summary(editor));
  EXPECT_TRUE(shownCodes(editor, editor->getMessageKey()).empty());
  // Recorded without questions and without a print.
  const auto asked = ok(editor, {}, "ownuse-issue", 0);
  EXPECT_TRUE(asked.first.empty()) << ::testing::PrintToString(asked.first);
  EXPECT_TRUE(children<InvoiceDataWindow>().empty());
  // The stored sum is the rounded one: 1587.5 cast to an integer would give 1587.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"651", "Próba Kereskedelmi Kft.", "Próba Kereskedelmi Kft.", "1250", "1588"}}),
            rows("select t_invoicestatus_1, fromname, toname, cast(sumnetto as integer), cast(sum as integer) from t_invoice"));
  auto* stored = openFromTree<Korvane::InvoiceListWindow>({"Kimenő bizonylatok", "Beszerzés saját célra", "Rögzített beszerzés"});
  ASSERT_NE(nullptr, stored);
  shot(window, "ownuse-list");
  ASSERT_EQ(1, stored->getList()->getNumItems());
  // These references have their own prefix and eight digits, where an outgoing invoice has no
  // prefix and six.
  EXPECT_EQ("SC:" + std::to_string(currentYear()) + "/00000001", text(stored->getList()->getItemText(0).section('\t', 0)));
}

TEST_F(PurchaseOrderWalk, AnOrderFromASupplierIsRecordedAndConfirmed) {
  firstStart();
  InvoiceDataWindow* editor = newDocument(
      openFromTree<Korvane::InvoiceListWindow>({"Bejövő bizonylatok", "Megrendelések", "Megrendelés szerkesztés alatt"}));
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ("Próba Kereskedelmi Kft.", text(editor->getBuyerPanel()->getnameInput()->getText()));
  // The company is the buyer here, so the partner is picked on the seller's side.
  EXPECT_EQ(std::vector<std::string>{"Tiszta Forrás Bt."}, pickPartner(editor->getSellerPanel(), "Tiszta"));
  EXPECT_EQ(std::vector<std::string>{"Iratrendező, 75 mm"}, addCatalogueLine(editor, "Iratren", "10"));
  pauseForCheck(editor);
  shot(window, "order");
  // 10 pieces make 7900 net, with 27% VAT 10 033, rounded to 10 035.
  EXPECT_EQ("Számlaérték ÁFA nélkül: 7 900 HUF Végösszeg: 10 033 HUF Fizetendő: 10 035 HUF", summary(editor));
  // The company as buyer raises the warnings an incoming invoice raises.
  EXPECT_EQ(std::vector<std::string>{"Számlaadatok (figyelmeztetés)"}, ok(editor, {FX::MBOX_CLICKED_YES}, "order-issue", 0).first);
  EXPECT_TRUE(children<InvoiceDataWindow>().empty());

  auto* orders = openFromTree<Korvane::InvoiceListWindow>({"Bejövő bizonylatok", "Megrendelések", "Rögzített megrendelés"});
  ASSERT_NE(nullptr, orders);
  shot(window, "orders");
  ASSERT_EQ(1, orders->getList()->getNumItems());
  // The confirmation is made from the recorded order, so the order is opened from its list again
  // after its first editor has closed.
  openRow(orders, 0);
  InvoiceDataWindow* order = newest<InvoiceDataWindow>();
  ASSERT_NE(nullptr, order);
  FX::FXMenuCommand* confirm = menuEntry(order, "Új számla ez alapján...", "Megrendelés visszaigazolása");
  ASSERT_NE(nullptr, confirm);
  ASSERT_TRUE(confirm->isEnabled());
  press(confirm);
  InvoiceDataWindow* confirmation = newest<InvoiceDataWindow>();
  // newest() would answer the order itself if the entry had opened nothing.
  ASSERT_NE(order, confirmation);
  pauseForCheck(confirmation);
  shot(window, "confirmation");
  // Nothing is typed into the confirmation: supplier, line and amounts must all come over from the
  // order.
  EXPECT_EQ("Tiszta Forrás Bt.", text(confirmation->getSellerPanel()->getnameInput()->getText()));
  EXPECT_EQ("Számlaérték ÁFA nélkül: 7 900 HUF Végösszeg: 10 033 HUF Fizetendő: 10 035 HUF", summary(confirmation));
  // Unlike the order, the confirmation is recorded without a question.
  EXPECT_TRUE(ok(confirmation, {}, "confirmation-issue", 0).first.empty());
  // The order's editor, open until now, must be gone as well as the confirmation's.
  EXPECT_TRUE(children<InvoiceDataWindow>().empty());

  const std::string year = std::to_string(currentYear());
  // The number runs on from the order to its confirmation although the prefix changes: 00000001,
  // then 00000002. The last column is the reference of the document each is based on, empty for
  // the order.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"MR:" + year + "/00000001", "551", "Tiszta Forrás Bt.", "10035", ""},
                                                    {"MV:" + year + "/00000002", "552", "Tiszta Forrás Bt.", "10035", "MR:" + year + "/00000001"}}),
            rows("select i.reference, i.t_invoicestatus_1, i.fromname, cast(i.sum as integer), coalesce(b.reference, '') "
                 "from t_invoice i left join t_invoice b on b.t_invoice_id = i.t_invoice_1 order by i.t_invoice_id"));
  // Two equal rows, because the confirmation stores its own copy of the order's line.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"Iratrendező, 75 mm", "10.00"}, {"Iratrendező, 75 mm", "10.00"}}),
            rows("select productname, printf('%.2f', quantity) from t_invoiceitem order by t_invoiceitem_id"));
  auto* confirmations = openFromTree<Korvane::InvoiceListWindow>(
      {"Bejövő bizonylatok", "Megrendelések", "Visszaigazolások", "Visszaigazolt megrendelések"});
  ASSERT_NE(nullptr, confirmations);
  shot(window, "confirmations");
  // The order must not appear in this list, only what confirms it.
  ASSERT_EQ(1, confirmations->getList()->getNumItems());
  EXPECT_EQ("MV:" + year + "/00000002", text(confirmations->getList()->getItemText(0).section('\t', 0)));
}

}
