/*
 * Tests the page that lists a record's documents in the product, service, suite and partner
 * editors. The fixture loads two plugins and a fixed set of five documents, and open() brings up
 * an editor and picks its documents page out of the editor's handlers. The tests then compare the
 * rows and totals, the columns and icons, and what a click and a double click do. Rows are looked
 * up by document id, so no test depends on the order of the list.
 */
#include "../catalogue/CatalogueWindowTest.h"
#include "CatalogueWindows.h"
#include "DBIconList.h"
#include "DocumentsPage.h"
#include "IconForStatus.h"
#include "InvoiceDataWindow.h"
#include "PartnerInvoices.h"
#include "ProductInvoices.h"

#include <algorithm>
#include <map>
#include <set>

using namespace KorvaneTest;
using Korvane::TobrelWindow;

namespace {

// Partner 5 buys documents 1 to 3 and sells document 5; partner 6 buys
// document 4. Product 1 is on three lines of document 1 and on documents
// 2 to 4 (two of them drafts without reference); service 1 on document 1,
// suite 1 on document 5. Document 2 is in EUR.
const char* const DOCUMENTS =
    "insert into t_partner (t_partner_id, name, active) values (5, 'Vevő Bt.', 1), (6, 'Másik Kft.', 1);"
    "insert into t_product (t_product_id, name, active, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 'Csavar', 1, 9, 15, 100, 1), (2, 'Anya', 1, 9, 15, 50, 1);"
    "insert into t_service (t_service_id, name, active, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 'Szerelés', 1, 3, 15, 10, 1);"
    "insert into t_suite (t_suite_id, name, active, t_measure_1, t_vatrate_1, price, t_currency_1) values "
    "(1, 'Készlet', 1, 9, 15, 1000, 1);"
    "insert into t_invoice (t_invoice_id, t_invoicestatus_1, year, t_currency_1, created, toname, sumnetto, sum, "
    "t_partner_1, t_partner_2) values "
    "(1, 151, 2024, 1, '2024-03-01', 'Vevő Bt.', 100, 127, 1, 5),"
    "(2, 151, 2024, 2, '2024-03-02', 'Vevő Bt.', 10, 12.7, 1, 5),"
    "(3, 101, 2024, 1, '2024-03-03', 'Vevő Bt.', 20, 25.4, 1, 5),"
    "(4, 101, 2024, 1, '2024-03-04', 'Másik Kft.', 30, 38.1, 1, 6),"
    "(5, 251, 2024, 1, '2024-03-05', 'Saját Kft.', 40, 50.8, 5, 1);"
    "update t_invoice set reference = null where t_invoice_id in (3, 4);"
    "update t_invoice set reference = 'SZ-000001' where t_invoice_id = 1;"
    "update t_invoice set reference = 'SZ-000002' where t_invoice_id = 2;"
    "update t_invoice set reference = 'B-7' where t_invoice_id = 5;"
    "insert into t_invoiceitem (t_invoice_1, t_product_1, t_service_1, t_suite_1, productname) values "
    "(1, 1, null, null, 'Csavar'), (1, 1, null, null, 'Csavar'), (1, 1, null, null, 'Csavar'), "
    "(1, null, 1, null, 'Szerelés'), (2, 1, null, null, 'Csavar'), (3, 1, null, null, 'Csavar'), "
    "(4, 1, null, null, 'Csavar'), (5, null, null, 1, 'Készlet');";

class DocumentPagesTest : public CatalogueWindowTest {
protected:
  void SetUp() override {
    // The base class's SetUp starts the program, so the plugins have to be named before it is
    // called.
    deliveredPlugins = {"KorvanePluginProductInvoices", "KorvanePluginPartnerInvoices"};
    CatalogueWindowTest::SetUp();
    // A skip in the base class's SetUp returns from that function alone. Without this check the
    // script would run with no program behind it.
    if (IsSkipped()) return;
    run(DOCUMENTS);
  }

  // The editor of command `id` for `record`, and its documents page.
  struct Opened {
    // Borrowed pointers into the open editor, not to be used once it has been closed. They stay
    // null when the editor did not open or has no documents page.
    Korvane::PanelisedWindow* editor = nullptr;
    Korvane::Plugin::PanelProvider::Handler* page = nullptr;
    DBIconList* list = nullptr;
    FX::FXLabel* status = nullptr;
  };
  // The page is recognised by its type among all handlers of the editor. Callers check `list` for
  // null before they use the rest, because an editor without the page still comes back with
  // `editor` set.
  Opened open(FX::FXSelector id, int record) {
    Opened opened;
    opened.editor = openEditor<Korvane::PanelisedWindow>(id, record);
    if (!opened.editor) return opened;
    for (auto* handler : opened.editor->getHandlers()) {
      if (auto* documents = dynamic_cast<Korvane::Plugin::DocumentsPage*>(handler)) {
        opened.page = documents;
        opened.list = documents->getList();
        opened.status = documents->getStatusLabel();
      }
    }
    return opened;
  }
  // The rows as "id:first cell", sorted by id.
  static std::vector<std::string> rows(DBIconList* list) {
    // Sorting the pairs orders them by number, not by text, and makes the result independent of
    // the order in the list. A draft without reference has an empty first cell and becomes "3:".
    std::vector<std::pair<int, std::string>> found;
    for (FX::FXint i = 0; i < list->getNumItems(); i++)
      found.emplace_back(static_cast<DBIconItem*>(list->getItem(i))->getId(), text(list->getCellText(i, 0)));
    std::sort(found.begin(), found.end());
    std::vector<std::string> all;
    for (const auto& row : found) all.push_back(std::to_string(row.first) + ":" + row.second);
    return all;
  }
  // Gives the row's present index, or -1 if the document is not listed. A test that passes the
  // result on relies on the document being there.
  static int rowOf(DBIconList* list, int document) {
    for (FX::FXint i = 0; i < list->getNumItems(); i++)
      if (static_cast<DBIconItem*>(list->getItem(i))->getId() == document) return i;
    return -1;
  }
};

TEST_F(DocumentPagesTest, EachEditorListsItsDocumentsOncePerDocumentWithTheirTotals) {
  struct Case {
    const char* what;
    FX::FXSelector command;
    int record;
    std::vector<std::string> rows;
    // The sum texts of all rows; their currencies in any order.
    std::set<std::string> sums;
  };
  // The totals show whether a document was counted twice. Product 1 has documents 1, 3 and 4 in
  // HUF: 127 + 25.4 + 38.1 = 190.5, with 12.7 EUR kept apart. Were document 1 counted once per
  // line, the HUF sum would be 444.5. For partner 5 the sum is 127 + 25.4 + 50.8 = 203.2, where
  // the last part comes from the document on which it is the seller.
  const Case cases[] = {
    // Three lines of document 1 give one row; the two drafts without
    // reference stay apart.
    {"product", TobrelWindow::ID_SHOW_PRODUCT, 1, {"1:SZ-000001", "2:SZ-000002", "3:", "4:"}, {"190.5 HUF", "12.7 EUR"}},
    {"product on no document", TobrelWindow::ID_SHOW_PRODUCT, 2, {}, {"0 HUF"}},
    {"new product", TobrelWindow::ID_NEW_PRODUCT, -1, {}, {"0 HUF"}},
    {"service", TobrelWindow::ID_SHOW_SERVICE, 1, {"1:SZ-000001"}, {"127 HUF"}},
    {"suite", TobrelWindow::ID_SHOW_SUITE, 1, {"5:B-7"}, {"50.8 HUF"}},
    // Buyer of three documents and seller of one.
    {"partner", TobrelWindow::ID_SHOW_PARTNER, 5, {"1:SZ-000001", "2:SZ-000002", "3:", "5:B-7"},
     {"203.2 HUF", "12.7 EUR"}},
    {"other partner", TobrelWindow::ID_SHOW_PARTNER, 6, {"4:"}, {"38.1 HUF"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Opened opened = open(c.command, c.record);
    ASSERT_NE(nullptr, opened.list);
    EXPECT_EQ(c.rows, rows(opened.list));
    const std::string status = text(opened.status->getText());
    // The number of documents is taken from the expected rows, so the label is checked against the
    // same list. The sums are searched for one by one, since their order is left open.
    const std::string head = "Összesen: " + std::to_string(c.rows.size()) + " db bizonylat, ";
    ASSERT_EQ(head, status.substr(0, head.size())) << status;
    for (const std::string& sum : c.sums) EXPECT_NE(std::string::npos, status.find(sum)) << status;
    EXPECT_NE(std::string::npos, status.find("Kijelölve: 0 db bizonylat 0 HUF értékben")) << status;
    // Each case closes its editor and lets the pending events run before the next one opens, so
    // that the editors do not pile up.
    opened.editor->close(TRUE);
    runEvents();
  }
}

TEST_F(DocumentPagesTest, ThePagesShowTheirColumnsIconsAndNames) {
  Opened product = open(TobrelWindow::ID_SHOW_PRODUCT, 1);
  ASSERT_NE(nullptr, product.list);
  EXPECT_EQ("Bizonylatok", std::string(product.page->getPanelName()));
  std::vector<std::string> titles;
  for (FX::FXint i = 0; i < product.list->getNumHeaders(); i++) titles.push_back(text(product.list->getHeaderText(i)));
  EXPECT_EQ((std::vector<std::string>{"Sorszám", "Vevő", "Kiállítás dátuma", "Netto végösszeg", "Brutto végösszeg",
                                      "Pénznem"}),
            titles);
  EXPECT_EQ("ProductsInvoiceList", text(product.list->getName()));
  // Each row's small icon is its document status's.
  Korvane::IconForStatus* icons = app().getInvoiceStatusIcons();
  // The icons are compared as pointers: the list has to use the very icon that the program holds
  // for the status, not a copy.
  EXPECT_EQ(icons->getIconForStatus(151), product.list->getItemMiniIcon(rowOf(product.list, 1)));
  EXPECT_EQ(icons->getIconForStatus(101), product.list->getItemMiniIcon(rowOf(product.list, 3)));
  EXPECT_EQ("Vevő Bt.", text(product.list->getCellText(rowOf(product.list, 1), 1)));
  activate(product.editor);
  // The documents page is the last child of the switcher. It is brought to the front so that the
  // screenshot shows it.
  product.editor->getSwitcher()->setCurrent(product.editor->getSwitcher()->numChildren() - 1);
  runEvents();
  screenshot(product.editor, "ProductInvoicesPage");

  Opened partner = open(TobrelWindow::ID_SHOW_PARTNER, 5);
  ASSERT_NE(nullptr, partner.list);
  // One column fewer than in the product's list, which has six.
  EXPECT_EQ(5, partner.list->getNumHeaders());
  EXPECT_EQ("PartnersInvoiceList", text(partner.list->getName()));
  EXPECT_EQ(icons->getIconForStatus(251), partner.list->getItemMiniIcon(rowOf(partner.list, 5)));
  partner.editor->getSwitcher()->setCurrent(partner.editor->getSwitcher()->numChildren() - 1);
  runEvents();
  screenshot(partner.editor, "PartnerInvoicesPage");
}

TEST_F(DocumentPagesTest, AClickSumsTheSelectionAndADoubleClickOpensTheDocument) {
  Opened opened = open(TobrelWindow::ID_SHOW_PRODUCT, 1);
  ASSERT_NE(nullptr, opened.list);
  opened.list->selectItem(rowOf(opened.list, 1));
  opened.list->selectItem(rowOf(opened.list, 3));
  // The message is handed to the page directly, without a mouse. Documents 1 and 3 are both in
  // HUF, so the label has to show 127 + 25.4 = 152.4.
  opened.page->handle(opened.list, FXSEL(FX::SEL_CLICKED, 1), nullptr);
  EXPECT_NE(std::string::npos, text(opened.status->getText()).find("Kijelölve: 2 db bizonylat 152.4 HUF értékben"))
      << text(opened.status->getText());

  // Without a current row a double click opens nothing.
  opened.list->setCurrentItem(-1);
  opened.page->handle(opened.list, FXSEL(FX::SEL_DOUBLECLICKED, 1), nullptr);
  runEvents();
  EXPECT_EQ(nullptr, last<Korvane::InvoiceDataWindow>());

  // The current row decides which document opens, not the selection: documents 1 and 3 were
  // selected above, yet document 2 is the one expected.
  opened.list->setCurrentItem(rowOf(opened.list, 2));
  opened.page->handle(opened.list, FXSEL(FX::SEL_DOUBLECLICKED, 1), nullptr);
  runEvents();
  Korvane::InvoiceDataWindow* document = last<Korvane::InvoiceDataWindow>();
  ASSERT_NE(nullptr, document);
  EXPECT_EQ(2, document->id);
  // Opening a document must leave the editor it was opened from in place.
  EXPECT_TRUE(isOpen(opened.editor));
}

}
