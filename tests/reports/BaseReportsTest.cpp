/*
 * Checks the two query reports of the BaseReports plugin, one over document items and one over
 * document headers, in the running program. The report tests open a report from its panel button,
 * set filters on its context, press the query button and compare the listed document ids, rows and
 * totals with the inserted documents. Filters act together and stay set between queries, so a test
 * clears one before it tries the next. The last test follows the rows out of the list, into the
 * document editor, a printed PDF and a spreadsheet.
 */
#include "DBComboBox.h"
#include "DBIconList.h"
#include "FXDateInput.h"
#include "FXDatePicker.h"
#include "IconForStatus.h"
#include "InvoiceDataWindow.h"
#include "InvoiceReportContext.h"
#include "ItemReportContext.h"
#include "PrintTestSupport.h"
#include "CSVReadBack.h"
#include "ReportContainer.h"
#include "ReportModule.h"
#include "ReportWindow.h"
#include "ReportsTestSupport.h"

#include <fxkeys.h>

#include <algorithm>
#include <set>

using namespace KorvaneTest;
using Korvane::DBComboBox;
using Korvane::Plugin::ReportWindow;
using Korvane::Plugin::BaseReports::UI::InvoiceReportContext;
using Korvane::Plugin::BaseReports::UI::ItemReportContext;

namespace {

// Documents of the other statuses the reports name, and two they leave out,
// beside the export tests' documents 1 to 10:
//  11 offer (HUF, transfer) with "Csavar" twice (1 and 2 db: 3000, gross 3810)
//     and a line without a unit; 12 delivery note, 13 revoked delivery note
//     (each "Lámpa" 500, gross 635, cash); 14 incoming delivery note ("Anyag"
//     2 kg, 700, gross 889); 15 order ("Anyag" 1 kg, 100, gross 127);
//  16 product issue ("Csavar" 5 db, 0); 17 pro forma ("Szerelés" 1 óra,
//     10 EUR, gross 12.7); 18 advance request ("Előleg" 1 db, 20 EUR, gross 25.4);
//  19 a draft offer and 20 a document of status 1101, which no report lists.
// Document 1 gets a second settlement, on 04.05.
const char* const MORE_DOCUMENTS =
    "insert into t_invoice (t_invoice_id, t_invoicestatus_1, year, t_currency_1, t_partner_1, t_partner_2, fromname, "
    "toname, reference, created, deadline, compilance, sumnetto, sum, t_payment_1) values "
    "(11, 351, 2024, 1, 1, 2, 'Saját Kft.', 'Vevő Bt.', 'A-1', '2024-02-10', '2024-02-18', '2024-02-10', 3000, 3810, 2),"
    "(12, 451, 2024, 1, 1, 3, 'Saját Kft.', 'Kiss Ödön', 'SZ-1', '2024-03-02', '2024-03-02', '2024-03-02', 500, 635, 3),"
    "(13, 452, 2024, 1, 1, 3, 'Saját Kft.', 'Kiss Ödön', 'SZ-2', '2024-03-03', '2024-03-03', '2024-03-03', 500, 635, 3),"
    "(14, 252, 2024, 1, 2, 1, 'Vevő Bt.', 'Saját Kft.', 'BSZ-1', '2024-03-04', '2024-03-12', '2024-03-04', 700, 889, 2),"
    "(15, 551, 2024, 1, 2, 1, 'Vevő Bt.', 'Saját Kft.', 'M-1', '2024-03-05', '2024-03-05', '2024-03-05', 100, 127, 2),"
    "(16, 801, 2024, 1, 1, 1, 'Saját Kft.', 'Saját Kft.', 'K-1', '2024-03-06', '2024-03-06', '2024-03-06', 0, 0, 3),"
    "(17, 352, 2024, 2, 1, 2, 'Saját Kft.', 'Vevő Bt.', 'P-1', '2024-03-07', '2024-03-15', '2024-03-07', 10, 12.7, 2),"
    "(18, 353, 2024, 2, 1, 3, 'Saját Kft.', 'Kiss Ödön', 'EB-1', '2024-03-09', '2024-03-09', '2024-03-09', 20, 25.4, 3),"
    "(19, 301, 2024, 1, 1, 2, 'Saját Kft.', 'Vevő Bt.', '', '2024-03-10', '2024-03-10', '2024-03-10', 100, 127, 2),"
    "(20, 1101, 2024, 1, 1, 2, 'Saját Kft.', 'Vevő Bt.', '', '2024-03-10', '2024-03-10', '2024-03-10', 100, 127, 2);"
    "insert into t_invoiceitem (t_invoiceitem_id, t_invoice_1, productname, quantity, t_measurement_1, value, "
    "grossvalue) values (101, 11, 'Csavar', 1, 9, 1000, 1270), (102, 11, 'Csavar', 2, 9, 2000, 2540), "
    "(103, 11, 'Ajándék', 1, NULL, 0, 0), (104, 12, 'Lámpa', 1, 9, 500, 635), (105, 13, 'Lámpa', 1, 9, 500, 635), "
    "(106, 14, 'Anyag', 2, 26, 700, 889), (107, 15, 'Anyag', 1, 26, 100, 127), (108, 16, 'Csavar', 5, 9, 0, 0), "
    "(109, 17, 'Szerelés', 1, 3, 10, 12.7), (110, 18, 'Előleg', 1, 9, 20, 25.4), (111, 19, 'Vázlat', 1, 9, 100, 127), "
    "(112, 20, 'Vázlat', 1, 9, 100, 127);"
    "insert into t_settlement (date, amount, t_invoice_1) values ('2024-04-05', 500, 1);";

// Adds documents 11 to 20 to those the program starts with and offers helpers that work on a
// report as a user would. Several of them send the widgets' own messages, since changing a FOX
// widget from code does not by default tell its target.
class BaseReportsTest : public ReportProgramTest {
protected:
  void SetUp() override {
    ReportProgramTest::SetUp();
    if (IsSkipped()) return;
    startWith();
    // Needs the database startWith() opened, and has to run before a report is opened, because a
    // report already fills its list at opening.
    sql(MORE_DOCUMENTS);
  }

  // Null if there is no "Számla" menu or it has no "Lekérdezések" cascade; the search ends at the
  // first title of that name.
  FX::FXMenuPane* queriesMenu() {
    for (FX::FXWindow* w = window->getMenuBar()->getFirst(); w; w = w->getNext()) {
      auto* title = dynamic_cast<FX::FXMenuTitle*>(w);
      if (!title || text(title->getText()) != "Számla") continue;
      auto* cascade = withText<FX::FXMenuCascade>(title->getMenu(), "Lekérdezések");
      return cascade ? dynamic_cast<FX::FXMenuPane*>(cascade->getMenu()) : nullptr;
    }
    return nullptr;
  }

  // Opens the report from the report panel's button showing its name.
  ReportWindow* open(const std::string& name) {
    FX::FXButton* button = withText<FX::FXButton>(window->getReportButtons(), name);
    EXPECT_NE(nullptr, button) << name;
    if (!button) return nullptr;
    // Sends the command the button would send on a click; events() then lets the new window appear
    // before it is looked up.
    button->getTarget()->handle(button, FXSEL(FX::SEL_COMMAND, button->getSelector()), nullptr);
    events();
    std::vector<ReportWindow*> open = children<ReportWindow>();
    return open.empty() ? nullptr : open.back();
  }

  // The main window at the size of a small screen, the report in it, saved as "<name>.png".
  void shown(ReportWindow* report, const std::string& name) {
    window->position(0, 0, 1280, 768);
    report->setFocus();
    events();
    events();
    shot(window, name);
  }
  // One string per row, its columns separated by tabs. Sorting makes the text printed on a failure
  // independent of the list's order.
  static std::vector<std::string> rows(ReportWindow* report) {
    std::vector<std::string> texts;
    for (FX::FXint i = 0; i < report->getList()->getNumItems(); i++) texts.push_back(text(report->getList()->getItemText(i)));
    std::sort(texts.begin(), texts.end());
    return texts;
  }
  // A row carries the id of its document, so several item rows of one document fall together here.
  // Whether a document is listed twice only shows in getNumItems().
  static std::set<int> ids(ReportWindow* report) {
    std::set<int> found;
    DBIconList* list = report->getList();
    for (FX::FXint i = 0; i < list->getNumItems(); i++) found.insert(static_cast<DBIconItem*>(list->getItem(i))->getId());
    return found;
  }
  void query(ReportWindow* report) {
    leftClick(&app(), report->getQueryButton());
    events();
  }
  // Selects the rows of these documents as clicks on them do.
  void select(ReportWindow* report, const std::set<int>& documents) {
    DBIconList* list = report->getList();
    // killSelection() and selectItem() notify nobody by default, so the click message below is
    // what makes the report work out its selected totals. Ids that are not in the list are passed
    // over.
    list->killSelection();
    for (FX::FXint i = 0; i < list->getNumItems(); i++)
      if (documents.count(static_cast<DBIconItem*>(list->getItem(i))->getId())) list->selectItem(i);
    report->handle(list, FXSEL(FX::SEL_CLICKED, ReportWindow::ID_LIST), nullptr);
  }
  // As typing into the field: the text as it stands.
  static void typeDate(FXExt::FXDateInput* input, const char* date) { input->setValue(date, true); }
  // As a click on a day of the calendar.
  static void pickDate(FXExt::FXDateInput* input, FX::FXDate date) {
    // The date has to be in the picker before the message is sent, since the message carries none
    // itself.
    input->getPicker()->setSelectedDate(date);
    input->handle(input->getPicker(), FXSEL(FX::SEL_LEFTBUTTONPRESS, FXExt::FXDateInput::ID_PICKER), nullptr);
  }
  static void pick(DBComboBox* combo, const std::string& shown) {
    // findItem() gives -1 for an unknown text. The ASSERT leaves only this helper, so the test
    // goes on with the old choice.
    const FX::FXint index = combo->findItem(shown.c_str());
    ASSERT_LE(0, index) << shown;
    choose(combo, index);
  }
};

TEST_F(BaseReportsTest, ThePluginLoadsWithItsTwoReportsInTheQueriesMenuAndThePanel) {
  auto* reports = dynamic_cast<Korvane::Plugin::BaseReports::ReportContainer*>(container("KorvanePluginBaseReports"));
  ASSERT_NE(nullptr, reports);
  EXPECT_EQ("Alapértelmezett riportok|2011.02.18|-Lekérdezés számlatételekre\n-Lekérdezés számlafejlécekre",
            text(reports->title + "|" + reports->version + "|" + reports->description));
  ASSERT_NE(nullptr, reports->getIcon16());
  EXPECT_EQ(16, reports->getIcon16()->getWidth());
  EXPECT_EQ(nullptr, reports->getIcon32());
  // A zero result is what FOX gives for a message no handler took, here the one for the plugin's
  // settings.
  EXPECT_EQ(0, reports->handle(nullptr, FXSEL(FX::SEL_UPDATE, Korvane::Plugin::PluginContainer::ID_SETTINGS), nullptr));
  ASSERT_EQ(2, reports->modules.no());
  auto* items = dynamic_cast<Korvane::Plugin::BaseReports::ReportModule*>(reports->modules[0]);
  auto* headers = dynamic_cast<Korvane::Plugin::BaseReports::ReportModule*>(reports->modules[1]);
  ASSERT_TRUE(items && headers);
  EXPECT_EQ(32, items->getIcon32()->getWidth());
  EXPECT_EQ(16, headers->getIcon16()->getHeight());

  // The menu sorts by name, the panel keeps the module order.
  FX::FXMenuPane* queries = queriesMenu();
  ASSERT_NE(nullptr, queries);
  std::vector<std::string> entries;
  for (FX::FXWindow* w = queries->getFirst(); w; w = w->getNext())
    if (auto* c = dynamic_cast<FX::FXMenuCommand*>(w)) entries.push_back(text(c->getText()));
  // The names part after "Számla", where f sorts before t. In the panel the item report comes
  // first because it is modules[0].
  EXPECT_EQ((std::vector<std::string>{"Számlafejlécek lekérdezése", "Számlatételek lekérdezése"}), entries);
  std::vector<std::string> buttons;
  for (FX::FXWindow* w = window->getReportButtons()->getFirst(); w; w = w->getNext())
    if (auto* b = dynamic_cast<FX::FXButton*>(w)) buttons.push_back(text(b->getText()));
  EXPECT_EQ((std::vector<std::string>{"Számlatételek lekérdezése", "Számlafejlécek lekérdezése"}), buttons);

  // A .mo file holds its texts as plain bytes, so a search proves they were installed, though not
  // which message each one translates.
  const std::string catalogue = readFile(KORVANE_BUILD_PREFIX "/share/locale/hu/LC_MESSAGES/KorvanePluginBaseReports.mo");
  for (const char* t : {"Alapértelmezett riportok", "Számlatételek lekérdezése", "Szállítólevelek (bejövő)",
                        "Összesen: %d db számla, %s értékben. Kijelölve %d db számla %s értékben"})
    EXPECT_NE(std::string::npos, catalogue.find(t)) << t;
}

TEST_F(BaseReportsTest, ADisabledPluginMakesNoModuleAndNoEntry) {
  // SetUp has already started the program with the plugin on. The settings take effect at a start,
  // so it is stopped, configured and started again.
  stop();
  program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + "\n[Plugins]\nKorvanePluginBaseReports=false\n");
  start(true);
  // Disabling leaves the container loaded and only keeps its modules from being made.
  ASSERT_NE(nullptr, container("KorvanePluginBaseReports"));
  EXPECT_EQ(0, container("KorvanePluginBaseReports")->modules.no());
  EXPECT_EQ(nullptr, withText<FX::FXButton>(window->getReportButtons(), "Számlatételek lekérdezése"));
}

TEST_F(BaseReportsTest, TheItemReportListsEveryItemAtOpeningAndFiltersOnTheQueryButton) {
  ReportWindow* report = open("Számlatételek lekérdezése");
  ASSERT_NE(nullptr, report);
  auto* context = dynamic_cast<ItemReportContext*>(report->getContext());
  ASSERT_NE(nullptr, context);
  EXPECT_EQ("Számlatételek lekérdezése", text(report->getTitle()));
  EXPECT_EQ("ReportList-Számlatételek lekérdezése", text(report->getList()->getName()));
  shown(report, "ItemReport");

  // Every document of the thirteen codes; an item without a unit never.
  const std::set<int> listed = ids(report);
  // Documents 19 and 20 are left out for their status. Document 11 is present through its "Csavar"
  // lines although its third line has no unit.
  EXPECT_EQ((std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18}), listed);
  // Items 101 and 102 make the row checked below: 1 + 2 = 3 db, 1000 + 2000 = 3000 net and 1270 +
  // 2540 = 3810 gross.
  const std::vector<std::string> all = rows(report);
  // "Csavar" twice in one document is one row; in another document another.
  EXPECT_NE(all.end(), std::find(all.begin(), all.end(),
                                 "Csavar\t3.0\tdb\t3000.0\t3810.0\tHUF\tA-1\tRögzített ajánlat\t2024.02.10.\tSaját Kft.\t"
                                 "Vevő Bt.\t3000.0\t3810.0\t2024.02.18.\t2024.02.10."))
      << ::testing::PrintToString(all);
  // A match at position 0 is one in the product column. "Ajándék" has no unit, "Vázlat" is on
  // documents 19 and 20.
  EXPECT_EQ(0, std::count_if(all.begin(), all.end(), [](const std::string& r) { return r.find("Ajándék") == 0; }));
  EXPECT_EQ(0, std::count_if(all.begin(), all.end(), [](const std::string& r) { return r.find("Vázlat") == 0; }));

  // The row's icon is its status's.
  DBIconList* list = report->getList();
  for (FX::FXint i = 0; i < list->getNumItems(); i++) {
    const int id = static_cast<DBIconItem*>(list->getItem(i))->getId();
    const unsigned status = unsigned(db()->queryInt(("select t_invoicestatus_1 from t_invoice where t_invoice_id=" +
                                                     std::to_string(id)).c_str(), true, 0));
    EXPECT_EQ(app().getInvoiceStatusIcons()->getIconForStatus(status), list->getItem(i)->getMiniIcon()) << id;
  }
  const std::string first = text(context->getTotals(0)->getText());
  // The count is of rows, not documents; nothing is selected yet, so the second half stays at
  // zero.
  EXPECT_EQ(0u, first.find("Összesen: " + std::to_string(all.size()) + " találat, ")) << first;
  EXPECT_NE(std::string::npos, first.find(" értékben. Kijelölve: 0 találat 0 HUF értékben.")) << first;
  EXPECT_NE(std::string::npos, text(context->getTotals(1)->getText()).find(". Kijelölve: 0 db.")) << context->getTotals(1)->getText().text();

  // The buyer, a typed and a picked date: the items of documents 12 and 13 and 18.
  pick(context->getPanel().buyer, "Kiss Ödön");
  typeDate(context->getPanel().createdFrom, "2024.03.02");
  pickDate(context->getPanel().createdTo, FX::FXDate(2024, 3, 9));
  EXPECT_EQ("2024.03.09", text(context->getPanel().createdTo->getValue()));
  query(report);
  // Both ends of the range count: document 12 was created on 03.02 and 18 on 03.09. Document 5
  // comes from the export tests' own documents.
  EXPECT_EQ((std::set<int>{5, 12, 13, 18}), ids(report)) << ::testing::PrintToString(rows(report));

  // Item 0 is no filter; a product filter keeps its items only.
  pick(context->getPanel().buyer, "Minden Partner");
  typeDate(context->getPanel().createdFrom, "");
  typeDate(context->getPanel().createdTo, "");
  // Buyer and dates are cleared by now, so the currency is the only filter in force.
  pick(context->getPanel().currency, "EUR");
  query(report);
  EXPECT_EQ((std::set<int>{2, 4, 17, 18}), ids(report));
  const std::string eur = text(context->getTotals(0)->getText());
  EXPECT_EQ(0u, eur.find("Összesen: 4 találat, ")) << eur;

  // A click changes the selected totals, the list stays as it was.
  FX::FXIconItem* row = report->getList()->getItem(0);
  select(report, {17, 18});
  // The same item object at the same place shows that the click did not rebuild the list.
  EXPECT_EQ(row, report->getList()->getItem(0));
  // The gross values of the two documents: 12.7 + 25.4 = 38.1.
  EXPECT_NE(std::string::npos, text(context->getTotals(0)->getText()).find("Kijelölve: 2 találat 38.1 EUR értékben."))
      << context->getTotals(0)->getText().text();
  const std::string quantities = text(context->getTotals(1)->getText());
  EXPECT_NE(std::string::npos, quantities.find("Kijelölve: ")) << quantities;
  // Quantities are added up per unit: document 17 gives the hour, 18 the piece.
  EXPECT_NE(std::string::npos, quantities.find("1 óra")) << quantities;
  EXPECT_NE(std::string::npos, quantities.find("1 db")) << quantities;
}

TEST_F(BaseReportsTest, TheDocumentTypeAndRelatedChoicesSelectTheirDocuments) {
  ReportWindow* report = open("Számlatételek lekérdezése");
  ASSERT_NE(nullptr, report);
  auto* context = dynamic_cast<ItemReportContext*>(report->getContext());
  DBComboBox* type = context->getPanel().documentType;
  // Twelve types follow the entry for all of them; the choices in the table below are indices into
  // this list.
  ASSERT_EQ(13, type->getNumItems());
  EXPECT_EQ("Minden Típus", text(type->getItemText(0)));
  // Nothing is chosen at first, which the report treats as no filter: the test before this one
  // gets every type without touching the field.
  EXPECT_EQ(-1, type->getCurrentItem());
  // Choices 1 and 2 share no document, and the later ones are narrower, so 3 lies wholly within 1.
  // Document 13, the revoked delivery note, is in none of these sets though the unfiltered report
  // lists it. Choice 4 is not tried.
  const struct {
    int choice;
    std::set<int> documents;
  } types[] = {{1, {1, 2, 3, 4, 5, 6, 7, 8, 11, 12, 16, 17, 18}}, {2, {10, 14, 15}}, {3, {1, 2, 3, 4, 5, 6, 7, 8}},
               {5, {3}}, {6, {4}}, {7, {5}}, {8, {11, 17}}, {9, {12}}, {10, {14}}, {11, {15}}, {12, {16}}};
  for (const auto& c : types) {
    choose(type, c.choice);
    query(report);
    EXPECT_EQ(c.documents, ids(report)) << type->getItemText(c.choice).text();
  }
  // Entry 0 lifts the type filter, which would otherwise narrow the related choices too.
  choose(type, 0);
  FXExt::FXComboBox* related = context->getPanel().related;
  // Choice 2 gives documents 1 and 2 together, which 3 and 4 then tell apart.
  const struct {
    int choice;
    std::set<int> documents;
  } relations[] = {{2, {1, 2}}, {3, {1}}, {4, {2}}};
  for (const auto& c : relations) {
    choose(related, c.choice);
    query(report);
    EXPECT_EQ(c.documents, ids(report)) << related->getItemText(c.choice).text();
  }
  choose(related, 1);
  query(report);
  // The opposite of choice 2: the 17 listed documents without 1 and 2 leave 15.
  EXPECT_EQ((std::set<int>{3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18}), ids(report));
}

TEST_F(BaseReportsTest, TheHeaderReportListsDocumentsOnceWithTheirSettlementsAndPaymentKinds) {
  ReportWindow* report = open("Számlafejlécek lekérdezése");
  ASSERT_NE(nullptr, report);
  auto* context = dynamic_cast<InvoiceReportContext*>(report->getContext());
  ASSERT_NE(nullptr, context);
  shown(report, "InvoiceReport");
  EXPECT_EQ((std::set<int>{1, 2, 3, 4, 5, 6, 7, 8, 10, 11, 12, 13, 14, 15, 16, 17, 18}), ids(report));
  EXPECT_EQ(17, report->getList()->getNumItems()) << "document 1 has two settlements and is one row";
  const std::vector<std::string> all = rows(report);
  EXPECT_NE(all.end(), std::find(all.begin(), all.end(),
                                 "SZ-1\tRögzített szállítólevél\t2024.03.02.\tSaját Kft.\tKiss Ödön\t500.0\t635.0\t"
                                 "2024.03.02.\t2024.03.02.\tHUF"))
      << ::testing::PrintToString(all);
  EXPECT_NE(std::string::npos, text(context->getTotals()->getText()).find("Összesen: 17 db számla, "))
      << context->getTotals()->getText().text();
  EXPECT_NE(std::string::npos, text(context->getTotals()->getText()).find("Kijelölve 0 db számla 0 HUF értékben"));

  // Settled in March: A once (its April settlement left out), and the cash documents settled on issue.
  typeDate(context->getSettledFrom(), "2024.03.01");
  typeDate(context->getSettledTo(), "2024.03.31");
  query(report);
  // Documents 12, 13 and 18 have the cash payment kind as well, but were inserted without a
  // settlement row, so no settlement date can match.
  EXPECT_EQ((std::set<int>{1, 5, 6, 7, 8, 10}), ids(report));
  // Checked besides the ids because a set would hide a second row for document 1.
  EXPECT_EQ(6, report->getList()->getNumItems());

  // A text that is no date is bound as typed and compared as text.
  typeDate(context->getSettledFrom(), "nem dátum");
  query(report);
  // As text, "n" sorts after the digits, so no stored date reaches this lower bound.
  EXPECT_EQ(0, report->getList()->getNumItems());
  EXPECT_EQ("Összesen: 0 db számla, 0 HUF értékben. Kijelölve 0 db számla 0 HUF értékben",
            text(context->getTotals()->getText()));

  typeDate(context->getSettledFrom(), "");
  typeDate(context->getSettledTo(), "");
  choose(context->getPaymentKind(), 1);
  query(report);
  // The inserted documents here are those with payment 3; the next choice gives those with payment
  // 2. The 9 and 8 documents together are the 17 listed ones.
  EXPECT_EQ((std::set<int>{5, 6, 7, 8, 10, 12, 13, 16, 18}), ids(report));
  choose(context->getPaymentKind(), 2);
  query(report);
  EXPECT_EQ((std::set<int>{1, 2, 3, 4, 11, 14, 15, 17}), ids(report));
  choose(context->getPaymentKind(), 0);
  choose(context->getPanel().paidState, 2);
  query(report);
  // The cash documents 12, 13 and 18 appear because no settlement was recorded for them, and
  // document 1 in spite of its two. Document 16 has a sum of 0 and is left out.
  EXPECT_EQ((std::set<int>{1, 2, 3, 4, 11, 12, 13, 14, 15, 17, 18}), ids(report));

  // Document 17 is 12.7 EUR gross, so document 2 contributes the other 63.5.
  select(report, {2, 17});
  EXPECT_NE(std::string::npos, text(context->getTotals()->getText()).find("Kijelölve 2 db számla 76.2 EUR értékben"))
      << context->getTotals()->getText().text();
}

TEST_F(BaseReportsTest, ADoubleClickOpensTheDocumentAndTheListPrintsAndExports) {
  ReportWindow* report = open("Számlafejlécek lekérdezése");
  ASSERT_NE(nullptr, report);
  auto* context = dynamic_cast<InvoiceReportContext*>(report->getContext());
  pick(context->getPanel().seller, "Vevő Bt.");
  query(report);
  // An ASSERT, as the row lookup below needs document 14 in the list.
  ASSERT_EQ((std::set<int>{10, 14, 15}), ids(report));
  DBIconList* list = report->getList();
  FX::FXint row = -1;
  for (FX::FXint i = 0; i < list->getNumItems(); i++)
    if (static_cast<DBIconItem*>(list->getItem(i))->getId() == 14) row = i;
  // The double click message carries no row, so the current item has to be set first to tell the
  // report which document is meant.
  list->setCurrentItem(row);
  {
    ScriptedAnswers anyBox;
    report->handle(list, FXSEL(FX::SEL_DOUBLECLICKED, ReportWindow::ID_LIST), nullptr);
    events();
  }
  std::vector<Korvane::InvoiceDataWindow*> editors = children<Korvane::InvoiceDataWindow>();
  ASSERT_EQ(1u, editors.size());
  EXPECT_EQ(14, editors[0]->id);
  {
    ScriptedAnswers anyBox;
    editors[0]->close(TRUE);
    events();
  }
  EXPECT_TRUE(children<Korvane::InvoiceDataWindow>().empty());

  // Printed to a file, read by pdftotext.
  const std::string pdf = TempEnvironment::work() + "/report.pdf";
  // The "file:" prefix turns the printer into an output file; it has to be set before the print
  // command is given.
  app().settings->DefaultPrinter->setValue(("file:" + pdf).c_str());
  // Three dialogs are provided for, each accepted and saved as a picture under its own title.
  std::vector<ModalSteps::Step> steps(3, ModalSteps::Step{true, [this](FX::FXTopWindow* d) {
                                        shot(d, "ReportPrint-" + text(d->getTitle()));
                                      }});
  {
    ModalSteps printing(&app(), steps);
    list->setFocus();
    keyStroke(list, FX::KEY_p, "p", FX::CONTROLMASK);
    events();
  }
  ASSERT_TRUE(fileExists(pdf));
  const std::string page = pdfText(pdf);
  // Long texts wrap in their column: each word is on the page.
  for (const char* shown : {"BE-1", "BSZ-1", "M-1", "Rögzített", "bejövő", "2024.03.04.", "889.0"})
    EXPECT_NE(std::string::npos, page.find(shown)) << shown << "\n" << page;

  // Exported to a spreadsheet, read by LibreOffice.
  const std::string ods = TempEnvironment::work() + "/report.ods";
  {
    // Answers the box that follows the export. It and the file dialog's step must be in place
    // before the keystroke that starts the export.
    ScriptedAnswers done({FX::MBOX_CLICKED_OK});
    ModalSteps choice(&app(), {{true, [&](FX::FXTopWindow* dialog) {
                                  dynamic_cast<FX::FXFileDialog*>(dialog)->setFilename(ods.c_str());
                                }}});
    keyStroke(list, FX::KEY_e, "e", FX::CONTROLMASK);
    events();
    EXPECT_TRUE(choice.allRan());
  }
  const std::string folder = TempEnvironment::work() + "/converted";
  std::string output;
  // A HOME of its own keeps LibreOffice's profile apart from the user's, so settings or a running
  // instance there do not interfere.
  ASSERT_EQ(0, runCommand("HOME='" + TempEnvironment::home() +
                              "' soffice --headless --norestore --convert-to 'csv:Text - txt - csv (StarCalc):44,34,76' "
                              "--outdir '" + folder + "' '" + ods + "'",
                          output))
      << output;
  const std::string read = readBackCSV(folder + "/report.csv");
  EXPECT_EQ(3, std::count(read.begin(), read.end(), '\n')) << read;
  // Cells do not wrap, so unlike on the printed page the whole status text can be searched for.
  for (const char* shown : {"BE-1", "BSZ-1", "M-1", "Rögzített bejövő számla", "2024.03.04."})
    EXPECT_NE(std::string::npos, read.find(shown)) << shown << "\n" << read;
}

}
