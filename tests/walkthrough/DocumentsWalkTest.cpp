/*
 * Takes three kinds of document through their editors: an incoming invoice, an offer turned into
 * an invoice, and a draft that is kept, reopened and issued. Each test starts with firstStart,
 * opens the fitting list from the tree and fills the editor by typing and picking. The outcome is
 * then read from t_invoice and t_invoiceitem, where row counts matter as much as values, since a
 * follow-up must add rows and a reopened draft must not.
 */
#include "DBComboBox.h"
#include "DBIconList.h"
#include "DBInput.h"
#include "InvoiceListWindow.h"
#include "WalkthroughSupport.h"

using namespace KorvaneTest;
using Korvane::InvoiceDataWindow;

namespace {

class DocumentsWalk : public Walkthrough {};

TEST_F(DocumentsWalk, AnIncomingInvoiceIsRecordedFromItsSupplier) {
  firstStart();
  InvoiceDataWindow* editor = newDocument(
      openFromTree<Korvane::InvoiceListWindow>({"Bejövő bizonylatok", "Bejövő számlák", "Bejövő számla szerkesztés alatt"}));
  ASSERT_NE(nullptr, editor);
  // On an incoming invoice the user's own company is the buyer and is already filled in, so only
  // the seller has to be picked.
  EXPECT_EQ("Próba Kereskedelmi Kft.", text(editor->getBuyerPanel()->getnameInput()->getText()));
  EXPECT_EQ(std::vector<std::string>{"Tiszta Forrás Bt."}, pickPartner(editor->getSellerPanel(), "Tiszta"));
  editor->getReferenceInput()->setFocus();
  editor->getReferenceInput()->selectAll();
  // The supplier's number is typed in and must be stored unchanged, unlike an outgoing invoice's,
  // which is given by the program.
  typeText(editor->getReferenceInput(), "TF-2026/0042");
  EXPECT_EQ(std::vector<std::string>{"Iratrendező, 75 mm"}, addCatalogueLine(editor, "Iratren", "10"));
  pauseForCheck(editor);
  shot(window, "incoming");
  // Each panel shows its whole name row, the open-partner button included.
  for (Korvane::PartnerPanel* panel : {editor->getSellerPanel(), editor->getBuyerPanel()}) {
    FX::FXWindow* button = panel->getActorButton();
    FX::FXint x = 0, y = 0;
    // Turns the button's right edge into the panel's coordinates. It may reach at most the inner
    // edge: in a panel 300 wide with right padding 4 and border 2, x may be up to 294.
    button->translateCoordinatesTo(x, y, panel, button->getWidth(), 0);
    EXPECT_TRUE(button->shown());
    EXPECT_LE(x, panel->getWidth() - panel->getPadRight() - panel->getBorderWidth()) << text(panel->getText());
  }
  const auto asked = ok(editor, {FX::MBOX_CLICKED_YES}, "incoming-issue", 0);
  // The incoming invoice brings up exactly one box, the warning, and the scripted Yes lets the
  // recording go on.
  EXPECT_EQ(std::vector<std::string>{"Számlaadatok (figyelmeztetés)"}, asked.first);
  shot(window, "incoming-issued");
  EXPECT_TRUE(children<InvoiceDataWindow>().empty()) << ::testing::PrintToString(asked.first);
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"TF-2026/0042", "251", "Tiszta Forrás Bt.", "Próba Kereskedelmi Kft."}}),
            rows("select reference, t_invoicestatus_1, fromname, toname from t_invoice"));
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"Iratrendező, 75 mm", "10.00"}}),
            rows("select productname, printf('%.2f', quantity) from t_invoiceitem"));
}

TEST_F(DocumentsWalk, AnOfferBecomesAnInvoiceByItsFollowUp) {
  firstStart();
  InvoiceDataWindow* offer = newDocument(openFromTree<Korvane::InvoiceListWindow>(
      {"Kimenő bizonylatok", "Ajánlattétel/Pro forma", "Nyitott ajánlatok", "Ajánlat szerkesztés alatt"}));
  ASSERT_NE(nullptr, offer);
  EXPECT_EQ(std::vector<std::string>{"Kék Duna Vendéglátó Zrt."}, pickPartner(offer->getBuyerPanel(), "Kék"));
  EXPECT_EQ(std::vector<std::string>{"Irodai takarítás"}, addCatalogueLine(offer, "Irodai t", "4"));
  pauseForCheck(offer);
  shot(window, "offer");
  const auto offerAsked = ok(offer, {}, "offer-issue");
  EXPECT_TRUE(children<InvoiceDataWindow>().empty()) << ::testing::PrintToString(offerAsked.first);

  // The recorded offer is under a different branch from the one where offers are edited, so it has
  // to be opened again from there.
  auto* offers = openFromTree<Korvane::InvoiceListWindow>({"Kimenő bizonylatok", "Ajánlattétel/Pro forma", "Rögzített ajánlatok", "Rögzített ajánlat"});
  ASSERT_NE(nullptr, offers);
  shot(window, "offers");
  ASSERT_EQ(1, offers->getList()->getNumItems());
  openRow(offers, 0);
  InvoiceDataWindow* stored = newest<InvoiceDataWindow>();
  ASSERT_NE(nullptr, stored);
  FX::FXMenuCommand* toInvoice = menuEntry(stored, "Új számla ez alapján...", "Kimenő számla");
  ASSERT_NE(nullptr, toInvoice);
  ASSERT_TRUE(toInvoice->isEnabled());
  press(toInvoice);
  InvoiceDataWindow* invoice = newest<InvoiceDataWindow>();
  // The follow-up must open an editor of its own; the stored offer's window stays a separate one.
  ASSERT_NE(stored, invoice);
  pauseForCheck(invoice);
  shot(window, "offer-to-invoice");
  EXPECT_EQ("Kék Duna Vendéglátó Zrt.", text(invoice->getBuyerPanel()->getnameInput()->getText()));
  const auto asked = ok(invoice, {}, "offer-invoice-issue");
  EXPECT_TRUE(children<InvoiceDataWindow>().empty()) << ::testing::PrintToString(asked.first);
  const std::string reference = std::to_string(currentYear()) + "/000001";
  // The offer keeps its own row with status 351 and the invoice is added as a second one. The case
  // expression blanks the offer's reference, so only the invoice's is compared; it is still
  // 000001, so the offer used up no invoice number.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"351", "", "Kék Duna Vendéglátó Zrt."}, {"151", reference, "Kék Duna Vendéglátó Zrt."}}),
            rows("select t_invoicestatus_1, case when t_invoicestatus_1 = 151 then reference else '' end, toname "
                 "from t_invoice order by t_invoice_id"));
  // The line is copied, not moved: the offer's and the invoice's each remain, with the same
  // quantity.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"Irodai takarítás", "4.00"}, {"Irodai takarítás", "4.00"}}),
            rows("select productname, printf('%.2f', quantity) from t_invoiceitem order by t_invoiceitem_id"));
}

TEST_F(DocumentsWalk, ADraftKeptByMegsemIsReopenedExtendedAndIssuedWithItsLinesOnce) {
  firstStart();
  Korvane::InvoiceListWindow* drafts = outgoingDrafts();
  InvoiceDataWindow* editor = newDocument(drafts, "Minta");
  ASSERT_NE(nullptr, editor);
  addCatalogueLine(editor, "Másoló", "2");
  pauseForCheck(editor);
  // Mégsem, then Yes to keeping it: the draft is saved, nothing printed.
  {
    ScriptedAnswers keep({FX::MBOX_CLICKED_YES, FX::MBOX_CLICKED_YES});
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_CANCEL);
    // The check for an empty list avoids reading a first caption that is not there; with no box
    // shown, the comparison simply fails.
    EXPECT_EQ("Számla adatainak rögzítése", keep.captions().empty() ? std::string() : keep.captions()[0]);
  }
  EXPECT_TRUE(children<InvoiceDataWindow>().empty());
  // The subselect counts the lines of all invoices, which is enough because the draft is the only
  // one.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"101", "1"}}),
            rows("select t_invoicestatus_1, (select count(*) from t_invoiceitem) from t_invoice"));
  // The list window was opened before the draft was saved, so it is told that it is selected again
  // before its rows are counted.
  send(drafts, FX::SEL_SELECTED, 0);
  shot(window, "drafts");
  ASSERT_EQ(1, drafts->getList()->getNumItems());
  const FX::FXString draft = drafts->getList()->getItemText(0).section('\t', 0);
  // The draft's label must fit the first column with 24 pixels to spare: a text 100 wide needs a
  // header of at least 124.
  EXPECT_LE(drafts->getList()->getFont()->getTextWidth(draft) + 16 + 8, drafts->getList()->getHeaderSize(0)) << text(draft);

  openRow(drafts, 0);
  InvoiceDataWindow* reopened = newest<InvoiceDataWindow>();
  ASSERT_NE(nullptr, reopened);
  EXPECT_EQ("Minta Építő Kft.", text(reopened->getBuyerPanel()->getnameInput()->getText()));
  ASSERT_EQ(1, reopened->getItemTable()->getNumRows());
  addCatalogueLine(reopened, "Golyós", "5");
  pauseForCheck(reopened);
  shot(window, "draft-reopened");
  ok(reopened, {FX::MBOX_CLICKED_YES}, "draft-issue");
  EXPECT_TRUE(children<InvoiceDataWindow>().empty());
  // One row shows that the draft itself became the issued invoice. Its net sum covers the old and
  // the new line: 2 x 1890 = 3780, and five pens bring the other 1250.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"151", std::to_string(currentYear()) + "/000001", "5030.00"}}),
            rows("select t_invoicestatus_1, reference, printf('%.2f', sumnetto) from t_invoice"));
  // The paper line was already stored with the draft, so issuing must not insert it a second time;
  // two rows are expected, not three.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"Másolópapír A4, 500 lap", "2.00"}, {"Golyóstoll, kék", "5.00"}}),
            rows("select productname, printf('%.2f', quantity) from t_invoiceitem order by t_invoiceitem_id"));
}

}
