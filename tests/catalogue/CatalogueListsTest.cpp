/*
 * Drives the partner, product, service and suite lists as a user would and compares what they show
 * with the database. A test usually runs FIXTURE first, opens a list by its menu command, sends
 * messages to the window, its filter or its list widget, and then reads the rows back as
 * tab-separated texts. Deletions raise questions, so a ScriptedAnswers object has to exist before
 * the delete command is sent. Row numbers change with each refill, which is why rows are looked up
 * by name again before they are used.
 */
#include "CatalogueWindowTest.h"
#include "CatalogueWindows.h"
#include "DBComboBox.h"
#include "DBInput.h"
#include "DBIconList.h"
#include "IconListFilter.h"
#include "OpenedEditor.h"
#include "TobrelSettings.h"

#include <functional>

using namespace KorvaneTest;
using Korvane::CatalogueListWindow;
using Korvane::TobrelWindow;

namespace {

// The rows cover the edge cases of the lists. Partner 2 is inactive, partner 3 has no address and
// partner 4 has no name. Only product 1 has a stock row, product 4 has no currency, and its
// barcode consists partly of the LIKE wildcards % and _. The single invoice item refers to a
// product, a service and a suite, so that one row shows what each deletion does to its reference.
const char* const FIXTURE =
    "insert into t_partner (t_partner_id, name, active, zip, city, placename, t_placetype_1, housenumber, phone, "
    "bankaccount) values (1, 'Alma Kft.', 1, '1011', 'Budapest', 'Fő', 1, '2', '+36 1 234 5678', '11111111-22222222'),"
    "(2, 'Béla Bt.', 0, '6720', 'Szeged', 'Kossuth', null, '3', '', ''), (3, 'Cím Nélkül', 1, null, null, null, null, "
    "null, null, null), (4, null, 1, '1000', 'Budapest', 'Név', 1, '1', null, null);"
    "insert into t_invoice (t_invoice_id, t_currency_1, t_partner_2, toname) values (1, 1, 1, 'Alma Kft.');"
    "insert into t_invoiceitem (t_invoiceitem_id, t_invoice_1, itemprice, t_product_1, t_service_1, t_suite_1) values "
    "(1, 1, 8, 1, 1, 1);"
    "insert into t_product (t_product_id, name, active, t_measure_1, t_vatrate_1, price, minstock, inventory, "
    "t_currency_1, barcode, description) values (1, 'Alma', 1, 26, 15, 10, 5, 1, 2, '5991234', 'piros'),"
    "(2, 'Körte', 1, 9, 15, 100, 0, 1, 1, null, ''), (3, 'Szilva', 0, 9, 8, 20, 10, 0, 1, null, null),"
    "(4, 'Barack', 1, 9, 15, 7.5, 3, 1, null, '100%_', null);"
    "insert into t_inventory (t_product_1, count, price, refresh, t_invoiceitem_1) values (1, 4, 8, '2014-03-05', 1);"
    "insert into t_service (t_service_id, name, active, t_measure_1, t_vatrate_1, price, t_currency_1, barcode, "
    "description) values (1, 'Szerelés', 1, 3, 15, 5000, 1, 'SZ1', 'helyszínen'), (2, 'Tervezés', 0, 2, 8, 100, 2, "
    "null, null);"
    "insert into t_suite (t_suite_id, name, active, t_measure_1, t_vatrate_1, price, t_currency_1, barcode, "
    "description) values (1, 'Csomag', 1, 9, 15, 1500, 1, 'CS1', 'doboz');";

class CatalogueListsTest : public CatalogueWindowTest {
protected:
  // The caller names the expected window type. A missing window is reported here and null is
  // returned, because gtest's ASSERT macros cannot be used in a function that returns a value.
  template <class List> List* openList(FX::FXSelector command) {
    chooseSetting(command);
    List* list = last<List>();
    EXPECT_NE(nullptr, list);
    return list;
  }
  // Gives the rows in display order, with columns joined by tabs. An empty value still leaves its
  // tab, so a shifted or missing column shows up in the comparison.
  static std::vector<std::string> shown(CatalogueListWindow* window) {
    std::vector<std::string> all;
    DBIconList* list = window->getList();
    for (int i = 0; i < list->getNumItems(); i++) all.push_back(text(list->getItemText(i)));
    return all;
  }
  static std::vector<std::string> headers(CatalogueListWindow* window) {
    std::vector<std::string> all;
    for (int i = 0; i < window->getList()->getNumHeaders(); i++) all.push_back(text(window->getList()->getHeaderText(i)));
    return all;
  }
  // Compares the whole first column and gives the first match. The result is -1 when no row has
  // that name, which tests also use to prove that a record is gone.
  static int rowOf(CatalogueListWindow* window, const std::string& name) {
    for (int i = 0; i < window->getList()->getNumItems(); i++)
      if (text(window->getList()->getItemText(i).section('\t', 0)) == name) return i;
    return -1;
  }
  // Types into the filter and lets its pause pass.
  void typeFilter(CatalogueListWindow* window, const char* typed) {
    Korvane::IconListFilter* filter = window->getFilter();
    // The field gets the focus message before the text, in the order in which a user would cause
    // them.
    filter->handle(filter->getTextField(), FXSEL(FX::SEL_FOCUSIN, Korvane::IconListFilter::ID_TEXT), nullptr);
    filter->getTextField()->setText(typed);
    // FOX's setText does not notify the target by default, so the change message is sent by hand;
    // without it the filter would not learn of the text.
    filter->handle(filter->getTextField(), FXSEL(FX::SEL_CHANGED, Korvane::IconListFilter::ID_TEXT), nullptr);
    // The filter has to have a timer waiting at this point. A failed ASSERT leaves only this
    // helper, and the calling test goes on.
    ASSERT_TRUE(fire(filter, Korvane::IconListFilter::ID_TEXT));
    runEvents();
  }
  // FOX keeps the current row and the selected rows apart, so both are set. Doing this from code
  // sends no click, and the window needs that message to bring its summary up to date.
  void selectRow(CatalogueListWindow* window, int row) {
    window->getList()->setCurrentItem(row);
    window->getList()->selectItem(row);
    window->handle(window->getList(), FXSEL(FX::SEL_CLICKED, CatalogueListWindow::ID_LIST), nullptr);
  }
  // The command goes to the list widget and not to the window. It works on the selected rows, so
  // select before calling it; the question is asked while handle runs.
  long deleteSelected(CatalogueListWindow* window) {
    long handled = window->getList()->handle(window->getList(), FXSEL(FX::SEL_COMMAND, DBIconList::ID_DELETE), nullptr);
    runEvents();
    return handled;
  }
};

TEST_F(CatalogueListsTest, EachListOpensFromTheMenuAndShowsItsColumnsRowsAndIcons) {
  // The records have to be stored before a list is opened, since the tests expect the rows right
  // after the menu command.
  run(FIXTURE);
  auto* partners = openList<Korvane::PartnerListWindow>(TobrelWindow::ID_PARTNER_DATA);
  EXPECT_EQ("PartnerListWindow", text(partners->getWindowId()));
  EXPECT_EQ("Partnerek listája", text(partners->getTitle()));
  EXPECT_EQ((std::vector<std::string>{"Név", "Cím", "Telefon", "Bankszámlaszám"}), headers(partners));
  // Partner 2 has no place type, which leaves two spaces before the house number and no full stop
  // after it. The null fields of partner 3 become empty columns, and the nameless partner 4 is not
  // listed. An inactive partner is listed and differs by its icon.
  EXPECT_EQ((std::vector<std::string>{"Alma Kft.\t1011 Budapest, Fő utca 2.\t+36 1 234 5678\t11111111-22222222",
                                      "Béla Bt.\t6720 Szeged, Kossuth  3\t\t", "Cím Nélkül\t\t\t"}),
            shown(partners));
  EXPECT_EQ(app().icon_partnerinactive, partners->getList()->getItemMiniIcon(rowOf(partners, "Béla Bt.")));
  EXPECT_EQ(app().icon_partner, partners->getList()->getItemMiniIcon(rowOf(partners, "Alma Kft.")));
  // The partner list has no summary line, so this pointer must not be followed for it as it is for
  // the other three lists.
  EXPECT_EQ(nullptr, partners->getStatLabel());
  EXPECT_EQ("PartnerLista ", text(partners->getList()->getRootName()));
  screenshot(partners, "PartnerListWindow");

  auto* products = openList<Korvane::ProductListWindow>(TobrelWindow::ID_PRODUCT_DATA);
  EXPECT_EQ("Termékek listája", text(products->getTitle()));
  EXPECT_EQ((std::vector<std::string>{"Termék neve", "Aktuális készlet", "Netto egységár", "Utolsó beszerzési ár",
                                      "ÁFA-kulcs", "Utolsó beszerzés dátuma", "Leírás"}),
            headers(products));
  // Rows are ordered by name, so Barack with id 4 comes second. Alma's stock of 4 and purchase
  // price of 8 come from its stock row. That price is in HUF although Alma is sold in EUR, because
  // the currency is the one of the invoice that the stock row leads to. Products without a stock
  // row show a question mark and "nincs adat", and a missing currency shows as a dash.
  EXPECT_EQ((std::vector<std::string>{"Alma\t4.0 kg\t10.0 EUR\t8.0 HUF\t27%\t2014-03-05\tpiros",
                                      "Barack\t? db\t7.5 -\tnincs adat\t27%\tnincs adat\t",
                                      "Körte\t? db\t100.0 HUF\tnincs adat\t27%\tnincs adat\t",
                                      "Szilva\t? db\t20.0 HUF\tnincs adat\t25%\tnincs adat\t"}),
            shown(products));
  const FX::FXColor low = app().settings->LowColor->getValue();
  // Alma has 4 in stock against a minimum of 5, and Barack has no stock row against a minimum of
  // 3, so both are marked low. Körte's minimum is 0. Szilva has a minimum of 10 but is inactive
  // and has inventory set to 0, and it keeps the normal colour.
  struct Colour { const char* name; bool low; } colours[] = {{"Alma", true}, {"Barack", true}, {"Körte", false}, {"Szilva", false}};
  for (const Colour& c : colours) {
    auto* row = static_cast<DBIconItem*>(products->getList()->getItem(rowOf(products, c.name)));
    EXPECT_EQ(c.low, row->getFontColor() == low) << c.name;
  }
  EXPECT_EQ(app().icon_productinactive, products->getList()->getItemMiniIcon(rowOf(products, "Szilva")));
  EXPECT_EQ(app().icon_product, products->getList()->getItemMiniIcon(rowOf(products, "Alma")));
  const std::string stat = text(products->getStatLabel()->getText());
  // The value is stock times price, so Alma gives 4 times 10, which is 40 EUR. The total spans
  // several currencies, and only its fixed parts are searched for, so the order of the amounts is
  // left open.
  EXPECT_EQ(0u, stat.find("Összesen: 4 termék, ")) << stat;
  EXPECT_NE(std::string::npos, stat.find("40 EUR")) << stat;
  EXPECT_NE(std::string::npos, stat.find(" értékben. Kijelölve 0 termék 0 HUF értékben")) << stat;
  screenshot(products, "ProductListWindow");

  auto* services = openList<Korvane::ServiceListWindow>(TobrelWindow::ID_SERVICE_DATA);
  EXPECT_EQ("Szolgáltatások listája", text(services->getTitle()));
  EXPECT_EQ((std::vector<std::string>{"Név", "Netto egységár", "Mennyiségi egység", "ÁFA-kulcs", "Leírás"}),
            headers(services));
  EXPECT_EQ((std::vector<std::string>{"Szerelés\t5000.0 HUF\tóra\t27%\thelyszínen", "Tervezés\t100.0 EUR\tnap\t25%\t"}),
            shown(services));
  EXPECT_EQ(app().icon_serviceinactive, services->getList()->getItemMiniIcon(rowOf(services, "Tervezés")));
  // The click message makes the summary count the selection: one service at its net price of 100
  // EUR, without conversion to HUF.
  selectRow(services, rowOf(services, "Tervezés"));
  const std::string serviceStat = text(services->getStatLabel()->getText());
  EXPECT_EQ(0u, serviceStat.find("Összesen: 2 szolgáltatás, ")) << serviceStat;
  EXPECT_NE(std::string::npos, serviceStat.find("Kijelölve 1 szolgáltatás 100 EUR értékben")) << serviceStat;
  screenshot(services, "ServiceListWindow");

  auto* suites = openList<Korvane::SuiteListWindow>(TobrelWindow::ID_SUITE_DATA);
  EXPECT_EQ("Szettek listája", text(suites->getTitle()));
  EXPECT_EQ((std::vector<std::string>{"Csomag\t1500.0 HUF\tdb\t27%\tdoboz"}), shown(suites));
  // With a single currency in the list the whole sentence can be compared. An empty selection is
  // given as 0 HUF.
  EXPECT_EQ("Összesen: 1 szett, 1500 HUF értékben. Kijelölve 0 szett 0 HUF értékben",
            text(suites->getStatLabel()->getText()));
  EXPECT_EQ("SzettLista ", text(suites->getList()->getRootName()));
  EXPECT_EQ("Szett", text(suites->getList()->getRowName()));
  screenshot(suites, "SuiteListWindow");
}

TEST_F(CatalogueListsTest, TheFilterIsBoundAndMatchesNamesOrAWholeBarcode) {
  run(FIXTURE);
  auto* products = openList<Korvane::ProductListWindow>(TobrelWindow::ID_PRODUCT_DATA);
  // Part of a name is enough, in either letter case, but a barcode has to match in full: "599"
  // finds nothing while "5991234" finds Alma. The characters % and _ stand for themselves, so
  // alone they match no name, and "100%_" finds only the product with that barcode. Quotes and a
  // backslash are plain text too. An empty filter brings back all four products.
  struct Case { const char* typed; std::vector<std::string> names; } cases[] = {
    {"alm", {"Alma"}},
    {"5991234", {"Alma"}},
    {"599", {}},
    {"100%_", {"Barack"}},
    {"%", {}},
    {"_", {}},
    {"x' or 1=1 --", {}},
    {"\\", {}},
    {"'", {}},
    {"", {"Alma", "Barack", "Körte", "Szilva"}},
  };
  // The table is read before and after the whole series to show that no typed text changed a
  // record.
  const auto stored = rows("select * from t_product order by t_product_id");
  for (const Case& c : cases) {
    typeFilter(products, c.typed);
    std::vector<std::string> names;
    for (const std::string& row : shown(products)) names.push_back(row.substr(0, row.find('\t')));
    EXPECT_EQ(c.names, names) << c.typed;
  }
  EXPECT_EQ(stored, rows("select * from t_product order by t_product_id"));
  // The typed text stays across an activation's refill.
  typeFilter(products, "kör");
  // Opening a second list takes the activation away from the products, so that activating them
  // below is a real change. Each window keeps its own filter text.
  auto* services = openList<Korvane::ServiceListWindow>(TobrelWindow::ID_SERVICE_DATA);
  // This is the full barcode of Szerelés; no service name contains it.
  typeFilter(services, "SZ1");
  EXPECT_EQ(1, services->getList()->getNumItems());
  activate(products);
  EXPECT_EQ(1, products->getList()->getNumItems());
  EXPECT_EQ("kör", text(products->getFilter()->getText()));
  // The clear button refills at once.
  products->getFilter()->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::IconListFilter::ID_CLEAR), nullptr);
  EXPECT_EQ(4, products->getList()->getNumItems());
}

TEST_F(CatalogueListsTest, TheGrossPriceSettingChangesCaptionAndValuesAtTheNextRefill) {
  run(FIXTURE);
  auto* services = openList<Korvane::ServiceListWindow>(TobrelWindow::ID_SERVICE_DATA);
  app().settings->BruttoPriceInList->setValue(true);
  EXPECT_EQ("Netto egységár", text(services->getList()->getHeaderText(1)));
  // Changing the setting alone leaves the heading as it was. This command makes the window fill
  // its list again, and heading and values then change together.
  services->handle(services->getFilter(), FXSEL(FX::SEL_COMMAND, CatalogueListWindow::ID_FILTER), nullptr);
  EXPECT_EQ("Brutto egységár", text(services->getList()->getHeaderText(1)));
  // The gross price is 5000 times 1.27, which is 6350. The next row has a rate of 25%, so 100
  // becomes 125, and its currency stays EUR.
  EXPECT_EQ("6350.0 HUF", text(services->getList()->getItemText(rowOf(services, "Szerelés")).section('\t', 1)));
  EXPECT_EQ("125.0 EUR", text(services->getList()->getItemText(rowOf(services, "Tervezés")).section('\t', 1)));

  // The barcode column is read once, when the product list is made.
  app().settings->BarCodeInProductList->setValue(true);
  auto* products = openList<Korvane::ProductListWindow>(TobrelWindow::ID_PRODUCT_DATA);
  // The barcode takes position 6 and moves the description to position 7, which makes eight
  // columns.
  EXPECT_EQ("Vonalkód", text(products->getList()->getHeaderText(6)));
  // Only the selling price becomes gross, 10 times 1.27 giving 12.7. The last purchase price stays
  // at 8.0.
  EXPECT_EQ("Alma\t4.0 kg\t12.7 EUR\t8.0 HUF\t27%\t2014-03-05\t5991234\tpiros",
            text(products->getList()->getItemText(rowOf(products, "Alma"))));
  // Switching the setting off and reloading must not drop the column from an open window, neither
  // from the headings nor from the rows, or the values would stand under the wrong captions.
  app().settings->BarCodeInProductList->setValue(false);
  products->reload();
  EXPECT_EQ(8, products->getList()->getNumHeaders());
  EXPECT_EQ("Alma\t4.0 kg\t12.7 EUR\t8.0 HUF\t27%\t2014-03-05\t5991234\tpiros",
            text(products->getList()->getItemText(rowOf(products, "Alma"))));
  EXPECT_EQ(app().icon_product, products->getList()->getItemMiniIcon(rowOf(products, "Alma")));
}

// FIXTURE is not run here, so there is no row from which a currency could be taken, and both sums
// fall back to 0 HUF.
TEST_F(CatalogueListsTest, AnEmptyListCountsNothingInTheHomeCurrency) {
  auto* suites = openList<Korvane::SuiteListWindow>(TobrelWindow::ID_SUITE_DATA);
  EXPECT_EQ(0, suites->getList()->getNumItems());
  EXPECT_EQ("Összesen: 0 szett, 0 HUF értékben. Kijelölve 0 szett 0 HUF értékben",
            text(suites->getStatLabel()->getText()));
  auto* products = openList<Korvane::ProductListWindow>(TobrelWindow::ID_PRODUCT_DATA);
  EXPECT_EQ("Összesen: 0 termék, 0 HUF értékben. Kijelölve 0 termék 0 HUF értékben",
            text(products->getStatLabel()->getText()));
}

TEST_F(CatalogueListsTest, ADoubleClickOpensTheRowsEditorAndNewAnEmptyOne) {
  run(FIXTURE);
  auto* partners = openList<Korvane::PartnerListWindow>(TobrelWindow::ID_PARTNER_DATA);
  // The number of child windows is the measure here, as an editor would be one more child.
  const size_t before = children().size();
  // Without a current row nothing opens.
  partners->getList()->setCurrentItem(-1);
  partners->handle(partners->getList(), FXSEL(FX::SEL_DOUBLECLICKED, CatalogueListWindow::ID_LIST), nullptr);
  EXPECT_EQ(before, children().size());

  // The ids are those of FIXTURE, so the test proves that the editor got the record behind the row
  // and not the row's position: Béla Bt. and Körte both have id 2.
  struct Case { FX::FXSelector command; const char* row; int id; } cases[] = {
    {TobrelWindow::ID_PARTNER_DATA, "Béla Bt.", 2}, {TobrelWindow::ID_PRODUCT_DATA, "Körte", 2},
    {TobrelWindow::ID_SERVICE_DATA, "Szerelés", 1}, {TobrelWindow::ID_SUITE_DATA, "Csomag", 1},
  };
  for (const Case& c : cases) {
    // The partner list is still open from the first part of the test. The editors opened on the
    // way are no catalogue lists, so the search below still finds the list wanted.
    if (c.command != TobrelWindow::ID_PARTNER_DATA) chooseSetting(c.command);
    auto* list = last<CatalogueListWindow>();
    ASSERT_NE(nullptr, list);
    // A double click works on the current row, so setting that is enough and nothing needs to be
    // selected.
    list->getList()->setCurrentItem(rowOf(list, c.row));
    list->handle(list->getList(), FXSEL(FX::SEL_DOUBLECLICKED, CatalogueListWindow::ID_LIST), nullptr);
    runEvents();
    OpenedEditor editor = openedBy(children().back());
    ASSERT_TRUE(editor.editor) << c.row;
    EXPECT_EQ(c.id, editor.id) << c.row;
    EXPECT_EQ(list, editor.list) << c.row;
    // The row is still the current one when a new record is asked for, and the editor must not
    // take it over. It has the id -1 for a record not yet stored, but knows its list as before.
    list->getList()->handle(list->getList(), FXSEL(FX::SEL_COMMAND, DBIconList::ID_NEW), nullptr);
    runEvents();
    editor = openedBy(children().back());
    EXPECT_EQ(-1, editor.id) << c.row;
    EXPECT_EQ(list, editor.list) << c.row;
  }
}

TEST_F(CatalogueListsTest, DeleteAsksAndDocumentsKeepTheirCopyOfTheRecord) {
  run(FIXTURE);
  auto* partners = openList<Korvane::PartnerListWindow>(TobrelWindow::ID_PARTNER_DATA);
  // A deletion the database refuses changes nothing and says so: the
  // documents keep their link to the partner.
  run("create trigger refuse before delete on t_partner begin select raise(abort, 'refused'); end;");
  partners->getList()->selectItem(rowOf(partners, "Alma Kft."));
  // Only the question needs an answer. The second captured box is the error message that follows
  // the refused deletion.
  ScriptedAnswers refused({FX::MBOX_CLICKED_YES});
  deleteSelected(partners);
  EXPECT_EQ((std::vector<std::string>{"Partner törlése", "Törlési hiba"}), refused.captions());
  // The two parts are the number of partners with id 1 and the partner that the invoice refers to.
  // Both being 1 shows that no reference was cleared for a partner that is still there.
  EXPECT_EQ("1|1", value("select (select count(*) from t_partner where t_partner_id=1) || '|' || t_partner_2 from t_invoice "
                         "where t_invoice_id=1"));
  run("drop trigger refuse;");
  partners->getList()->deselectItem(rowOf(partners, "Alma Kft."));

  partners->getList()->selectItem(rowOf(partners, "Alma Kft."));
  ScriptedAnswers no({FX::MBOX_CLICKED_NO});
  deleteSelected(partners);
  // The count is asserted before asked[0] is read, as an empty vector has no first element. The
  // question names the partner with the address as the list shows it.
  ASSERT_EQ(1u, no.asked.size());
  EXPECT_EQ("Partner törlése", no.asked[0].caption);
  EXPECT_EQ("Töröljem a(z) \"Alma Kft. (1011 Budapest, Fő utca 2.)\" partnert?", no.asked[0].text);
  EXPECT_EQ("1", value("select count(*) from t_partner where t_partner_id=1"));
  EXPECT_EQ(3, partners->getList()->getNumItems());

  partners->getList()->selectItem(rowOf(partners, "Alma Kft."));
  ScriptedAnswers yes({FX::MBOX_CLICKED_YES});
  deleteSelected(partners);
  EXPECT_EQ("0", value("select count(*) from t_partner where t_partner_id=1"));
  // The reference becomes null, but the name copied into the invoice stays, so the document can
  // still be read without the partner.
  EXPECT_EQ((std::vector<std::vector<std::string>>{{"<null>", "Alma Kft."}}),
            rows("select t_partner_2, toname from t_invoice where t_invoice_id=1"));
  // Three partners were listed, not the four stored, because the nameless one does not appear.
  EXPECT_EQ(2, partners->getList()->getNumItems());

  // Each case carries its table and the column of t_invoiceitem that refers to it, from which the
  // queries below are put together.
  struct Case { FX::FXSelector command; const char* row; const char* caption; const char* question; const char* table; const char* reference; } cases[] = {
    {TobrelWindow::ID_PRODUCT_DATA, "Alma", "Termék törlése", "Töröljem a(z) \"Alma\" terméket?", "t_product", "t_product_1"},
    {TobrelWindow::ID_SERVICE_DATA, "Szerelés", "Szolgáltatás törlése", "Töröljem a(z) \"Szerelés\" szolgáltatást?", "t_service", "t_service_1"},
    {TobrelWindow::ID_SUITE_DATA, "Csomag", "Szett törlése", "Töröljem a(z) \"Csomag\" szettet?", "t_suite", "t_suite_1"},
  };
  for (const Case& c : cases) {
    chooseSetting(c.command);
    auto* list = last<CatalogueListWindow>();
    const int before = list->getList()->getNumItems();
    list->getList()->selectItem(rowOf(list, c.row));
    ScriptedAnswers answers({FX::MBOX_CLICKED_YES});
    deleteSelected(list);
    // Exactly one box means that the question was asked and no error followed.
    ASSERT_EQ(1u, answers.asked.size()) << c.row;
    EXPECT_EQ(c.caption, answers.asked[0].caption);
    EXPECT_EQ(c.question, answers.asked[0].text);
    EXPECT_EQ("0", value(std::string("select count(*) from ") + c.table + " where name='" + c.row + "'"));
    // The item row itself survives, since the first row of the result is read; only its reference
    // has become null.
    EXPECT_EQ("<null>", rows(std::string("select ") + c.reference + " from t_invoiceitem")[0][0]) << c.row;
    EXPECT_EQ(before - 1, list->getList()->getNumItems()) << c.row;
    EXPECT_EQ(-1, rowOf(list, c.row));
  }
}


TEST_F(CatalogueListsTest, ARecordMadeInItsEditorShowsInItsListWhenActiveAgainAndIsDeletedThere) {
  // The three editors have different types and required fields, so each case brings its own
  // function to fill and save one. A failed ASSERT inside it ends only that function. A suite
  // needs no more than a name, while the other two are also given a measure and a VAT rate.
  struct Case {
    FX::FXSelector command;
    const char* table;
    std::function<void(FX::FXMDIChild*)> fill;
  } cases[] = {
    {TobrelWindow::ID_PRODUCT_DATA, "t_product", [this](FX::FXMDIChild* opened) {
       auto* editor = dynamic_cast<Korvane::ProductDataWindow*>(opened);
       ASSERT_NE(nullptr, editor);
       type(editor->getNameInput(), "Újdonság");
       choose(editor->getMeasureInput(), "db");
       choose(editor->getPriceWidgets().vat, "27%");
       press(editor->getOkButton());
     }},
    {TobrelWindow::ID_SERVICE_DATA, "t_service", [this](FX::FXMDIChild* opened) {
       auto* editor = dynamic_cast<Korvane::ServiceDataWindow*>(opened);
       ASSERT_NE(nullptr, editor);
       type(editor->getNameInput(), "Újdonság");
       choose(editor->getMeasureInput(), "óra");
       choose(editor->getPriceWidgets().vat, "27%");
       press(editor->getOkButton());
     }},
    {TobrelWindow::ID_SUITE_DATA, "t_suite", [this](FX::FXMDIChild* opened) {
       auto* editor = dynamic_cast<Korvane::SuiteDataWindow*>(opened);
       ASSERT_NE(nullptr, editor);
       type(editor->getNameInput(), "Újdonság");
       press(editor->getOkButton());
     }},
  };
  // Without FIXTURE the tables start empty, so the new record is the only one and the count has to
  // be 0 again after its deletion.
  for (const Case& c : cases) {
    chooseSetting(c.command);
    auto* list = last<CatalogueListWindow>();
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(-1, rowOf(list, "Újdonság")) << c.table;
    list->getList()->handle(list->getList(), FXSEL(FX::SEL_COMMAND, DBIconList::ID_NEW), nullptr);
    runEvents();
    c.fill(children().back());
    // Saving happens in the editor. Activating the list afterwards makes it read the new record.
    activate(list);
    const int row = rowOf(list, "Újdonság");
    // rowOf gives -1 for a missing row, and selecting that would make no sense, so the test stops
    // here.
    ASSERT_LE(0, row) << c.table;
    list->getList()->selectItem(row);
    ScriptedAnswers yes({FX::MBOX_CLICKED_YES});
    deleteSelected(list);
    EXPECT_EQ(-1, rowOf(list, "Újdonság")) << c.table;
    EXPECT_EQ("0", value(std::string("select count(*) from ") + c.table)) << c.table;
    // The list is closed before the next case opens its own.
    list->close(TRUE);
    runEvents();
  }
}

}
