/*
 * Opens the document lists and the unsettled lists on rows inserted directly with SQL, and checks
 * their columns, filter, totals and commands. DocumentListTest supplies the row writers, the
 * openers and the readers that turn a list into ids or cell texts. Each test calls start() first
 * and then writes documents, because the lists are compared with exactly those rows. A row added
 * while a list is open appears after the activation message SEL_SELECTED. Questions and modal
 * dialogs are answered by objects that must be in place before the command that raises them is
 * sent.
 */
#include "CSVReadBack.h"
#include "DBIconList.h"
#include "EditorTestSupport.h"
#include "IconForStatus.h"
#include "IconListFilter.h"
#include "InsideModal.h"
#include "InvoiceListWindow.h"
#include "InvoiceXMLTestSupport.h"
#include "TempEnvironment.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <set>
#include <sstream>
#include <sys/stat.h>

using Korvane::InvoiceDataWindow;
using Korvane::InvoiceListWindow;
using Korvane::UnsettledInvoiceListWindow;
using namespace KorvaneTest;

namespace {

// Document rows written straight into the database, with the program's
// main window to open the lists in.
class DocumentListTest : public EditorWindowTest {
public:
  // A document row; `columns` ("column=value, ...") set after the insert, so
  // that the numbering triggers do not overwrite the reference.
  int document(int status, const std::string& reference, const std::string& columns = "") {
    const int id = nextId++;
    // The defaults matter to the tests: net 100, gross 127, currency 1, and a deadline of
    // 2024-03-10, which the unsettled lists count as overdue. Buyer and seller names are both
    // filled in, so a list showing the wrong party is noticed.
    sql("insert into t_invoice (t_invoice_id, t_invoicestatus_1, year, t_currency_1, created, deadline, toname, "
        "tozip, tocity, toplacename, t_placetype_2, tohousenumber, fromname, fromzip, fromcity, fromplacename, "
        "t_placetype_1, fromhousenumber, sumnetto, sum, t_partner_1, t_partner_2) values (" +
        std::to_string(id) + ", " + std::to_string(status) +
        ", 2024, 1, '2024-03-01', '2024-03-10', 'Vevő Bt.', '9000', 'Győr', 'Kossuth', 1, '5', 'Saját Kft.', '1111', "
        "'Budapest', 'Fő', 1, '1', 100, 127, 1, 2);");
    // The columns text is pasted into the statement as it stands, so callers quote their own
    // values and double an apostrophe, as in 'O''Brien'.
    sql("update t_invoice set reference='" + reference + "'" + (columns.empty() ? "" : ", " + columns) +
        " where t_invoice_id=" + std::to_string(id) + ";");
    return id;
  }
  // The amount is pasted as an SQL number, so a negative one such as "-1100" works as well.
  void settle(int id, const std::string& amount) {
    sql("insert into t_settlement (date, amount, t_invoice_1) values ('2024-03-05', " + amount + ", " +
        std::to_string(id) + ");");
  }

  // The empty answer script lasts only until this method returns; callers that expect a question
  // install their own afterwards. The result is null when no such window is open, so it needs
  // checking before use.
  InvoiceListWindow* openList(int listType) {
    ScriptedAnswers none;
    window->openInvoiceList(listType);
    runEvents();
    return last<InvoiceListWindow>();
  }
  UnsettledInvoiceListWindow* openUnsettled(int listType, bool overdue) {
    window->openUnsettledInvoiceList(listType, overdue);
    runEvents();
    return last<UnsettledInvoiceListWindow>();
  }
  // Asks for the first child again on each turn instead of walking the siblings, since closing a
  // child takes it out of the client. The loop therefore relies on each close really removing its
  // window.
  void closeAll() {
    while (auto* child = dynamic_cast<FX::FXMDIChild*>(window->mdiClient->getFirst())) child->close(TRUE);
    runEvents();
  }

  static std::vector<std::string> headers(DBIconList* list) {
    std::vector<std::string> titles;
    for (FX::FXint i = 0; i < list->getNumHeaders(); i++) titles.push_back(str(list->getHeaderText(i)));
    return titles;
  }
  // The item data of a row points at the document id. The ids come back sorted, so comparisons
  // ignore the display order and the expected vectors have to be ascending.
  static std::vector<int> ids(DBIconList* list) {
    std::vector<int> found;
    for (FX::FXint i = 0; i < list->getNumItems(); i++)
      found.push_back(*static_cast<FX::FXint*>(list->getItemData(i)));
    std::sort(found.begin(), found.end());
    return found;
  }
  // Keeps the display order, unlike ids().
  static std::vector<std::string> column(DBIconList* list, int c) {
    std::vector<std::string> cells;
    for (FX::FXint i = 0; i < list->getNumItems(); i++) cells.push_back(str(list->getCellText(i, c)));
    return cells;
  }
  // Returns -1 for a document that is not listed, which the tests also use to prove that a row is
  // gone.
  static int rowOf(DBIconList* list, int id) {
    for (FX::FXint i = 0; i < list->getNumItems(); i++)
      if (*static_cast<FX::FXint*>(list->getItemData(i)) == id) return i;
    return -1;
  }
  // Types a filter text without waiting for the delay. setText sends no change message by itself,
  // so SEL_CHANGED is sent by hand, and then the filter's ID_TEXT timeout is fired directly. A
  // failed ASSERT leaves only this helper; the calling test goes on.
  void filterBy(Korvane::DocumentListWindow* list, const char* text) {
    Korvane::IconListFilter* filter = list->getFilter();
    filter->getTextField()->setFocus();
    runEvents();
    filter->getTextField()->setText(text);
    filter->handle(filter->getTextField(), FXSEL(FX::SEL_CHANGED, Korvane::IconListFilter::ID_TEXT), nullptr);
    ASSERT_TRUE(fireTimeout(list->getFilter(), Korvane::IconListFilter::ID_TEXT));
    runEvents();
  }
  // The member hides the namespace function of the same name, so the call has to be qualified.
  bool fireTimeout(FX::FXObject* target, FX::FXSelector id) { return KorvaneTest::fireTimeout(&app(), target, id); }

  // Ids rise by one from 1000 in the order of creation, so documents named in that order already
  // form a sorted vector.
  int nextId = 1000;
};

// The party's name is column 1 and its address column 2 in both sets; the tests address cells by
// these positions.
const std::vector<std::string> buyerColumns = {"Sorszám",         "Vevő",             "Vevő címe", "Kiállítás dátuma",
                                               "Netto végösszeg", "Brutto végösszeg", "Pénznem"};
const std::vector<std::string> sellerColumns = {"Sorszám",         "Eladó",            "Eladó címe", "Kiállítás dátuma",
                                                "Netto végösszeg", "Brutto végösszeg", "Pénznem"};

TEST_F(DocumentListTest, EveryListTypeShowsItsStatusesUnderItsPartysColumns) {
  start();
  // One document of each status goes into the same database, so a list that shows a status too
  // many fails just like one that misses a status. The types from 701 to 770 below cover each of
  // these statuses once.
  const int statuses[] = {101, 102, 103, 104, 151, 152, 153, 154, 201, 202, 251, 252, 301, 302,
                          303, 351, 352, 353, 401, 451, 452, 501, 502, 551, 552, 601, 651};
  std::map<int, int> idOf;
  for (int status : statuses) idOf[status] = document(status, "R" + std::to_string(status));
  struct Case {
    // Either a group such as 701, which collects several statuses, or a single status such as 151,
    // which lists that status alone.
    int listType;
    std::vector<int> shown;
    bool seller;
    const char* title;
  } cases[] = {
    {701, {101, 102, 103, 104}, false, "Nyitott számlák"},
    {720, {201, 251}, true, "Bejövő számlák"},
    {721, {202, 252}, true, "Bejövő szállítólevelek"},
    {731, {301, 302}, false, "Nyitott ajánlatok"},
    {732, {351, 352}, false, "Rögzített ajánlatok"},
    {733, {303, 353}, false, "Előlegbekérő"},
    {740, {401, 451, 452}, false, "Szállítólevél"},
    {750, {151, 152, 153, 154}, false, "Rögzített számlák"},
    {760, {501, 551}, true, "Megrendelések"},
    {761, {502, 552}, true, "Visszaigazolások"},
    {770, {601, 651}, false, "Beszerzés saját célra"},
    {151, {151}, false, "Rögzített számla"},
    {251, {251}, true, "Rögzített bejövő számla"},
    {353, {353}, false, "Rögzített előlegbekérő"},
    {452, {452}, false, "Visszavont szállítólevél"},
    {551, {551}, true, "Rögzített megrendelés"},
    {651, {651}, false, "Rögzített beszerzés saját célra"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.listType);
    InvoiceListWindow* list = openList(c.listType);
    ASSERT_NE(nullptr, list);
    EXPECT_EQ(c.title, str(list->getTitle()));
    EXPECT_EQ(FX::FXStringFormat("InvoiceListWindow%d", c.listType).text(), str(list->getWindowId()));
    EXPECT_EQ(c.seller ? sellerColumns : buyerColumns, headers(list->getList()));
    std::vector<int> expected;
    // No sorting is needed: the statuses above and those of each case are ascending, and ids
    // follow the order of creation.
    for (int status : c.shown) expected.push_back(idOf[status]);
    EXPECT_EQ(expected, ids(list->getList()));
    // The seller lists must show the "from" name and the others the "to" name. Type 720 with its
    // two documents expects "Saját Kft." twice.
    const std::string name = c.seller ? "Saját Kft." : "Vevő Bt.";
    EXPECT_EQ(std::vector<std::string>(c.shown.size(), name), column(list->getList(), 1));
    closeAll();
  }
}

TEST_F(DocumentListTest, RowsShowTheAddressAmountsAndStatisticsOfTheList) {
  start();
  const int full = document(151, "2024/000001");
  // Without a zip the whole address cell is expected to be empty, although the city and street are
  // still there.
  const int noZip = document(151, "2024/000002", "tozip=NULL, sum=254, sumnetto=200");
  // Here zip and city remain, and the missing street, place type and house number leave three
  // blanks before the full stop.
  const int bare = document(151, "2024/000003", "toplacename=NULL, t_placetype_2=NULL, tohousenumber=NULL");
  const int euro = document(151, "2024/000004", "t_currency_1=2, sum=10.5");
  InvoiceListWindow* list = openList(151);
  DBIconList* rows = list->getList();
  ASSERT_EQ(4, rows->getNumItems());
  const std::vector<std::string> shown = {"2024/000001", "Vevő Bt.", "9000 Győr, Kossuth utca 5.", "2024-03-01",
                                          "100.0", "127.0", "HUF"};
  for (size_t c = 0; c < shown.size(); c++) EXPECT_EQ(shown[c], str(rows->getCellText(rowOf(rows, full), int(c))));
  EXPECT_EQ("", str(rows->getCellText(rowOf(rows, noZip), 2)));
  EXPECT_EQ("9000 Győr,   .", str(rows->getCellText(rowOf(rows, bare), 2)));
  EXPECT_EQ("EUR", str(rows->getCellText(rowOf(rows, euro), 6)));
  EXPECT_EQ(app().getInvoiceStatusIcons()->getIconForStatus(151), rows->getItemMiniIcon(rowOf(rows, full)));
  // Amounts are totalled by currency: 127 + 254 + 127 = 508 HUF from three documents and 10.5 EUR
  // from the fourth.
  EXPECT_EQ("Összesen: 4 db számla, 10.5 EUR, 508 HUF értékben. Kijelölve 0 db számla 0 HUF értékben",
            str(list->getStatLabel()->getText()));

  // selectItem does not notify the window, so the SEL_CLICKED message below is what makes it
  // recount the selection: 254 HUF and 10.5 EUR.
  rows->selectItem(rowOf(rows, noZip));
  rows->selectItem(rowOf(rows, euro));
  send(list, FX::SEL_CLICKED, InvoiceListWindow::ID_LIST);
  EXPECT_EQ("Összesen: 4 db számla, 10.5 EUR, 508 HUF értékben. Kijelölve 2 db számla 10.5 EUR, 254 HUF értékben",
            str(list->getStatLabel()->getText()));
  screenshot(window, "invoice-list-151");

  // Activation reloads: a document stored meanwhile appears.
  document(151, "2024/000005");
  send(list, FX::SEL_SELECTED, 0);
  EXPECT_EQ(5, rows->getNumItems());
}

TEST_F(DocumentListTest, TheFilterMatchesReferenceNameOrDateAndTakesEveryCharacterLiterally) {
  start();
  // The first three documents carry "2015" in one place each: the reference, the name and the
  // date. The filter "2015" has to find all three.
  const int byReference = document(151, "2015/000001", "created='2024-01-01'");
  const int byName = document(151, "2024/000002", "toname='Alfa 2015 Kft.', created='2024-01-02'");
  const int byDate = document(151, "2024/000003", "created='2015-06-30'");
  const int percent = document(151, "2024/000004", "toname='50% kedvezmény', created='2024-01-04'");
  const int underscore = document(151, "2024/000005", "toname='a_b Bt.', created='2024-01-05'");
  const int quote = document(151, "2024/000006", "toname='O''Brien', created='2024-01-06'");
  // The counterpart of 'a_b Bt.': if the underscore worked as an SQL wildcard, the filter "a_b"
  // would list this document too.
  document(151, "2024/000007", "toname='aXb Bt.', created='2024-01-07'");
  InvoiceListWindow* list = openList(151);
  struct Case {
    const char* filter;
    std::vector<int> shown;
  } cases[] = {
    {"2015", {byReference, byName, byDate}},
    {"%", {percent}},
    {"a_b", {underscore}},
    {"O'Brien", {quote}},
    {"' or '1'='1", {}},
    {"x'); delete from t_invoice; --", {}},
    {"\\", {}},
  };
  // One list serves all cases, each filter text replacing the one before. The two texts with SQL
  // in them must match nothing, as no document contains them.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.filter);
    filterBy(list, c.filter);
    EXPECT_EQ(c.shown, ids(list->getList()));
  }
  // All seven documents are still there after the filter text that spells out a delete statement.
  EXPECT_EQ("7", query("select count(*) from t_invoice;"));
  // The clear button lists everything at once.
  send(list->getFilter(), FX::SEL_COMMAND, Korvane::IconListFilter::ID_CLEAR);
  EXPECT_EQ(7, list->getList()->getNumItems());
}

TEST_F(DocumentListTest, NewOpensAnEditorOfTheListsKindAfterTheConfirmationsOfRiskyKinds) {
  start();
  // A risky kind (104) asks first; its question is refused here.
  struct Case {
    // Becomes the status of the new editor as it stands, so list 701 opens an editor with status
    // 701.
    int listType;
    bool enabled;
    bool opens;
  } enabling[] = {{101, true, true},   {104, true, false},  {201, true, true},   {303, true, true},
                  {601, true, true},   {701, true, true},   {733, true, true},   {760, true, true},
                  {151, false, false}, {252, false, false}, {732, false, false}, {750, false, false},
                  {761, false, false}, {770, false, false}};
  for (const Case& c : enabling) {
    SCOPED_TRACE(c.listType);
    InvoiceListWindow* list = openList(c.listType);
    FX::FXMenuCommand* entry = dynamic_cast<FX::FXMenuCommand*>(list->getList()->getPopup()->getFirst());
    ASSERT_NE(nullptr, entry);
    // The popup is not on screen, so the update messages that would enable or grey the entry are
    // sent by hand, to the popup first and then to the entry.
    list->getList()->getPopup()->handle(nullptr, FXSEL(FX::SEL_UPDATE, 0), nullptr);
    entry->handle(nullptr, FXSEL(FX::SEL_UPDATE, 0), nullptr);
    EXPECT_EQ(c.enabled, entry->isEnabled() == TRUE);
    // The Insert key reaches the window even when the entry is grey.
    ScriptedAnswers refused({FX::MBOX_CLICKED_CANCEL});
    send(list->getList(), FX::SEL_COMMAND, DBIconList::ID_NEW);
    // Only type 104 may ask. For the greyed types the command must end without a question and
    // without an editor.
    EXPECT_EQ(c.listType == 104 ? 1u : 0u, refused.asked.size());
    InvoiceDataWindow* editor = last<InvoiceDataWindow>();
    EXPECT_EQ(c.opens, editor != nullptr);
    if (editor) {
      EXPECT_EQ(list, editor->getListWindow());
      EXPECT_EQ(unsigned(c.listType), editor->getStatus());
    }
    closeAll();
  }

  // The storno of a document outside the program: a question, then the exact sentence.
  struct Confirmation {
    int listType;
    FX::FXuint answer;
    // Null means that the question is refused, so the typing dialog must not appear at all.
    const char* typed;
    bool opened;
  } confirmations[] = {
    {102, FX::MBOX_CLICKED_OK, "A számla nem szerepel a rendszerben", true},
    {102, FX::MBOX_CLICKED_OK, "a számla nem szerepel a rendszerben", false},
    {102, FX::MBOX_CLICKED_CANCEL, nullptr, false},
    {103, FX::MBOX_CLICKED_OK, "A szamla nem szerepel a rendszerben", false},
    {104, FX::MBOX_CLICKED_OK, "Előleg", true},
    {104, FX::MBOX_CLICKED_OK, "Eloleg", false},
  };
  for (const Confirmation& c : confirmations) {
    SCOPED_TRACE(std::to_string(c.listType) + (c.typed ? c.typed : ""));
    InvoiceListWindow* list = openList(c.listType);
    ScriptedAnswers answers({c.answer});
    std::string prompt;
    // Runs inside the typing dialog: fills in each text field with the case's text and collects
    // the label texts. It must not run when typed is null, which the check on typing.ran below
    // covers.
    InsideModal typing(&app(), true, [&](FX::FXTopWindow* dialog) {
      EXPECT_EQ("Figyelmeztetés", str(dialog->getTitle()));
      // Declared as std::function because the lambda calls itself to reach nested frames.
      std::function<void(FX::FXWindow*)> walk = [&](FX::FXWindow* w) {
        for (FX::FXWindow* child = w->getFirst(); child; child = child->getNext()) {
          if (auto* field = dynamic_cast<FX::FXTextField*>(child)) field->setText(c.typed);
          if (auto* label = dynamic_cast<FX::FXLabel*>(child)) prompt += str(label->getText());
          walk(child);
        }
      };
      walk(dialog);
    });
    send(list, FX::SEL_COMMAND, DBIconList::ID_NEW);
    ASSERT_EQ(1u, answers.asked.size());
    EXPECT_EQ(c.listType == 104 ? "Előzmények nélküli Előlegszámla (figyelmeztetés)"
                                : "Rendszeren kívül rögzített számla (figyelmeztetés)",
              answers.asked[0].caption);
    EXPECT_EQ(c.typed != nullptr, typing.ran);
    if (c.typed) {
      // The dialog has to show, in quotation marks, the very text that the user must type.
      EXPECT_NE(std::string::npos, prompt.find(c.listType == 104 ? "\"Előleg\"" : "\"A számla nem szerepel a rendszerben\""));
    }
    InvoiceDataWindow* editor = last<InvoiceDataWindow>();
    EXPECT_EQ(c.opened, editor != nullptr);
    if (editor) {
      EXPECT_EQ(unsigned(c.listType), editor->getStatus());
    }
    closeAll();
  }
}

TEST_F(DocumentListTest, DeleteRemovesTheSelectedDraftsTogetherOrNoneOfThem) {
  start();
  const int first = document(101, "E1");
  const int second = document(102, "E2");
  const int kept = document(103, "E3");
  InvoiceListWindow* list = openList(701);
  DBIconList* rows = list->getList();
  // Rows are looked up by id on each call, since the list may have been rebuilt by the attempt
  // before. Clearing the selection first keeps leftovers out of the deletion.
  auto selectBoth = [&] {
    rows->killSelection();
    rows->selectItem(rowOf(rows, first));
    rows->selectItem(rowOf(rows, second));
  };

  // Cancel deletes nothing.
  selectBoth();
  {
    ScriptedAnswers answers({FX::MBOX_CLICKED_CANCEL});
    send(rows, FX::SEL_COMMAND, DBIconList::ID_DELETE);
    ASSERT_EQ(1u, answers.asked.size());
    EXPECT_EQ("Számla törlése (figyelmeztetés)", answers.asked[0].caption);
    EXPECT_EQ("Biztosan törölni kívánja a kiválasztott számlát?", answers.asked[0].text);
  }
  EXPECT_EQ("3", query("select count(*) from t_invoice;"));

  // A document that cannot be deleted keeps the other one too.
  sql("create trigger refuse_second before delete on t_invoice when old.t_invoice_id = " + std::to_string(second) +
      " begin select raise(abort, 'kept'); end;");
  // The trigger refuses only the second document. The first could be deleted on its own, so a
  // count of 3 afterwards proves that its deletion was undone or never done.
  selectBoth();
  {
    // The first OK confirms the deletion, the second one closes the box that follows the refusal.
    ScriptedAnswers answers({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK});
    send(rows, FX::SEL_COMMAND, DBIconList::ID_DELETE);
    EXPECT_EQ(2u, answers.asked.size());
  }
  EXPECT_EQ("3", query("select count(*) from t_invoice;"));
  // The trigger has to go before the next attempt, which expects the same two documents to be
  // deleted.
  sql("drop trigger refuse_second;");

  selectBoth();
  {
    ScriptedAnswers answers({FX::MBOX_CLICKED_OK});
    send(rows, FX::SEL_COMMAND, DBIconList::ID_DELETE);
    EXPECT_TRUE(answers.allAnswered());
  }
  // The query joins the remaining ids into one text, so a single id means that exactly this
  // document is left.
  EXPECT_EQ(std::to_string(kept), query("select group_concat(t_invoice_id) from t_invoice;"));
  EXPECT_EQ(std::vector<int>{kept}, ids(rows));
  closeAll();

  // Issued delivery notes are offered for deletion but kept; issued invoices are not offered.
  const int note = document(451, "SZ1");
  list = openList(451);
  list->getList()->selectItem(0);
  {
    ScriptedAnswers answers;
    send(list->getList(), FX::SEL_COMMAND, DBIconList::ID_DELETE);
    EXPECT_TRUE(answers.asked.empty());
  }
  EXPECT_EQ("1", query("select count(*) from t_invoice where t_invoice_id=" + std::to_string(note) + ";"));
  // The update handler answers 1 where Delete is offered and -1 where it is not. No document of
  // status 151 exists at this point, so the second answer comes from the kind of list, not from
  // its rows.
  EXPECT_EQ(1, list->handle(nullptr, FXSEL(FX::SEL_UPDATE, DBIconList::ID_DELETE), nullptr));
  EXPECT_EQ(-1, openList(151)->handle(nullptr, FXSEL(FX::SEL_UPDATE, DBIconList::ID_DELETE), nullptr));
}

TEST_F(DocumentListTest, ADoubleClickOpensTheDocumentWithTheListAsItsOwner) {
  start();
  const int id = document(101, "E1");
  InvoiceListWindow* list = openList(701);
  // The current item, not the selection, decides what opens; -1 means none, so the double click
  // must do nothing.
  list->getList()->setCurrentItem(-1);
  send(list, FX::SEL_DOUBLECLICKED, InvoiceListWindow::ID_LIST);
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  list->getList()->setCurrentItem(0);
  send(list, FX::SEL_DOUBLECLICKED, InvoiceListWindow::ID_LIST);
  InvoiceDataWindow* editor = last<InvoiceDataWindow>();
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ(id, editor->getInvoice()->getId());
  EXPECT_EQ(list, editor->getListWindow());
}

// The cells of an exported file as python3 reads them (csv, or zipfile and
// the spreadsheet's content.xml), one row per line, cells joined by "|".
std::string readBack(const std::string& path, const std::string& kind) {
  // Any kind other than "ods" is read as CSV.
  if (kind != "ods") return readBackCSV(path);
  // The script is written next to the exported file. It repeats a cell as often as
  // number-columns-repeated says, because a spreadsheet may store equal neighbours once; without
  // that, a row with adjacent empty cells would come out shorter than its CSV twin.
  const std::string script = path + ".py";
  writeFile(script,
            "import sys, zipfile, xml.etree.ElementTree as ET\n"
            "t = '{urn:oasis:names:tc:opendocument:xmlns:table:1.0}'\n"
            "root = ET.fromstring(zipfile.ZipFile(sys.argv[1]).read('content.xml'))\n"
            "for row in root.iter(t + 'table-row'):\n"
            "    cells = []\n"
            "    for cell in row.iter(t + 'table-cell'):\n"
            "        n = int(cell.get(t + 'number-columns-repeated', '1'))\n"
            "        cells += [''.join(cell.itertext())] * n\n"
            "    print('|'.join(cells))\n");
  std::string output;
  // The script's output is added to the failure message, so a Python error can be read there.
  EXPECT_EQ(0, runCommand("python3 '" + script + "' '" + path + "'", output)) << output;
  return output;
}

TEST_F(DocumentListTest, TheAddressExportWritesEachDocumentsBestAddress) {
  start();
  // Gives partner 2 a separate mailing address in the columns that start with l.
  sql("update t_partner set lname='Posta Részleg', lcity='Pécs', lzip='7600', lplacename='Rákóczi', t_placetype_2=1, "
      "lhousenumber='8', lfloor='2' where t_partner_id=2;");
  // Partner 3 has a mailing zip but an empty mailing city. The export must then take the partner's
  // own address, with zip 6000 and not 6001.
  sql("insert into t_partner (t_partner_id, active, buyer, name, zip, city, placename, housenumber, t_placetype_1, "
      "lcity, lzip) values (3, 1, 1, 'Harmadik Kft.', '6000', 'Kecskemét', 'Széchenyi', '3', 1, '', '6001');");
  const int mailing = document(151, "A1");
  const int own = document(151, "A2", "t_partner_2=3, toname='Harmadik Kft.'");
  // Without a partner the export falls back to the address stored on the document itself.
  const int none = document(151, "A3", "t_partner_2=NULL, toname='Ismeretlen', tocity='Eger', tozip='3300', "
                                       "toplacename='Dobó', tohousenumber='9', todoor='4'");
  document(151, "A4");
  InvoiceListWindow* list = openList(151);
  DBIconList* rows = list->getList();
  // A4 stays unselected, and none of the exported files may contain it.
  for (int id : {mailing, own, none}) rows->selectItem(rowOf(rows, id));

  const std::string folder = TempEnvironment::root() + "/export";
  makeFolders(folder);
  // Each line has twelve fields, and the empty ones count. The floor is the eleventh ("2" in A1)
  // and the door the twelfth ("4" in A3).
  const std::string expected = "A1|Vevő Bt.|Posta Részleg|Pécs|7600|Rákóczi|utca|8|||2|\n"
                               "A2|Harmadik Kft.||Kecskemét|6000|Széchenyi|utca|3||||\n"
                               "A3|Ismeretlen||Eger|3300|Dobó|utca|9||||4\n";
  {
    ScriptedAnswers none;
    // The extension in the file name wins over the second argument, so this writes CSV despite
    // ".ods". The argument counts only for a name without an extension: "cimek" with ".xml"
    // becomes "cimek.xml".
    ASSERT_TRUE(list->exportAddresses((folder + "/cimek.csv").c_str(), ".ods"));
    ASSERT_TRUE(list->exportAddresses((folder + "/cimek.ods").c_str(), ".csv"));
    ASSERT_TRUE(list->exportAddresses((folder + "/cimek").c_str(), ".xml"));
    EXPECT_TRUE(none.asked.empty());
  }
  EXPECT_EQ(expected, readBack(folder + "/cimek.csv", "csv"));
  EXPECT_EQ(expected, readBack(folder + "/cimek.ods", "ods"));
  EXPECT_EQ(0, std::system(("xmllint --noout '" + folder + "/cimek.xml'").c_str()));
  // The exit status of the pipe is that of grep, and -x matches whole lines, so a count of 13
  // would not pass for 3.
  EXPECT_EQ(0, std::system(("xmllint --xpath 'count(/addressList/address)' '" + folder +
                            "/cimek.xml' | grep -qx 3").c_str()));

  // Through the file dialog: no extension and the CSV pattern give ".csv".
  InsideModal fileChoice(&app(), true, [&](FX::FXTopWindow* dialog) {
    auto* files = dynamic_cast<FX::FXFileDialog*>(dialog);
    ASSERT_NE(nullptr, files);
    EXPECT_EQ("Címlista exportálása", str(files->getTitle()));
    // Patterns are counted from 0, so 1 is the second entry of the dialog's list, the CSV one.
    files->setCurrentPattern(1);
    files->setFilename((folder + "/valasztott").c_str());
  });
  send(list, FX::SEL_COMMAND, InvoiceListWindow::ID_EXPORT_ADDRESSES);
  EXPECT_TRUE(fileChoice.ran);
  EXPECT_EQ(expected, readBack(folder + "/valasztott.csv", "csv"));

  // A folder that cannot be written: an error box naming the file.
  const std::string locked = TempEnvironment::root() + "/locked";
  makeFolders(locked);
  // Takes away the write permission but leaves the folder readable.
  chmod(locked.c_str(), 0500);
  // Skipped where the folder is still writable despite its mode, as it is for root; the export
  // would succeed there.
  if (access((locked + "/.").c_str(), W_OK) != 0) {
    ScriptedAnswers answers({FX::MBOX_CLICKED_OK});
    EXPECT_FALSE(list->exportAddresses((locked + "/cimek.csv").c_str(), ".csv"));
    ASSERT_EQ(1u, answers.asked.size());
    EXPECT_EQ("Címlista exportálása", answers.asked[0].caption);
    EXPECT_NE(std::string::npos, answers.asked[0].text.find(locked + "/cimek.csv"));
  }
  // Gives the write permission back, so that the folder can be cleaned up afterwards.
  chmod(locked.c_str(), 0700);
}

TEST_F(DocumentListTest, TheUnsettledListShowsWhatIsStillOwed) {
  start();
  // Owes 1000 - 400 = 600 and is one day late, so it belongs in both the full and the overdue
  // list.
  const int partly = document(151, "U01", "sum=1000, deadline='2024-03-14'");
  settle(partly, "400");
  const int paid = document(151, "U02", "sum=1000");
  settle(paid, "1000");
  // The invoice of 500 and its storno of -500 cancel each other out, and neither may be listed.
  const int stornoed = document(151, "U03", "sum=500");
  document(152, "U04", "sum=-500, t_invoice_1=" + std::to_string(stornoed));
  // Due on the very day the test counts from: listed as unsettled, but not yet overdue.
  const int dueToday = document(151, "U05", "deadline='2024-03-15'");
  const int proforma = document(352, "U06", "deadline='2024-03-20'");
  const int storno = document(152, "U07", "sum=200, t_invoice_1=" + std::to_string(paid));
  settle(storno, "-1100");
  // Refers to a document id that does not exist, and is expected in none of the lists.
  document(152, "U08", "sum=200, t_invoice_1=99999");
  // An outgoing invoice with a negative sum is money owed to the buyer, so it appears among the
  // incoming ones of type 251. The filter finds it there by the buyer's name.
  const int owedBack = document(151, "U09", "sum=-500, toname='Visszafizetendő Kft.'");
  const int incoming = document(251, "U10", "sum=300, fromname='Szállító Zrt.'");
  const int incomingPaid = document(251, "U11", "sum=300");
  settle(incomingPaid, "300");

  struct Case {
    int listType;
    bool overdue;
    const char* filter;
    std::vector<int> shown;
  } cases[] = {
    {151, false, "", {partly, dueToday, proforma, storno}},
    {151, true, "", {partly, storno}},
    {151, false, "Vevő", {partly, dueToday, proforma, storno}},
    {151, false, "Szállító", {}},
    {251, false, "", {owedBack, incoming}},
    {251, false, "Visszafizetendő", {owedBack}},
    {251, false, "Szállító", {incoming}},
    {251, true, "", {owedBack, incoming}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.listType) + (c.overdue ? " overdue " : " all ") + c.filter);
    UnsettledInvoiceListWindow* list = openUnsettled(c.listType, c.overdue);
    // An empty filter is not typed at all, so these cases check the list as it opens.
    if (c.filter[0]) filterBy(list, c.filter);
    std::vector<int> expected = c.shown;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(expected, ids(list->getList()));
    closeAll();
  }

  UnsettledInvoiceListWindow* list = openUnsettled(151, false);
  DBIconList* rows = list->getList();
  EXPECT_EQ("Nem törlesztetett számlák listája: Rögzített számla, összes", str(list->getTitle()));
  // The window id holds the type and the overdue flag, here 0.
  EXPECT_EQ("UnsettledInvoiceListWindow-151-0", str(list->getWindowId()));
  EXPECT_EQ((std::vector<std::string>{"Sorszám", "Eladó", "Vevő", "Határidő", "Fizetendő", "Fizetve", "Hátralék"}),
            headers(rows));
  const int row = rowOf(rows, partly);
  // The number after the deadline is the days overdue: 1 for the 14th, 0 for the 15th and -5 for
  // the 20th. The last three cells are the sum, what was paid and the rest, 1000 - 400 = 600.
  const std::vector<std::string> shown = {"U01",          "Saját Kft.", "Vevő Bt.", "2024-03-14 (1)",
                                          "1000.0 HUF",   "400.0 HUF",  "600.0 HUF"};
  for (size_t c = 0; c < shown.size(); c++) EXPECT_EQ(shown[c], str(rows->getCellText(row, int(c))));
  EXPECT_EQ(app().getInvoiceStatusIcons()->getIconForStatus(151), rows->getItemMiniIcon(row));
  // Each row has the icon of its own status, so a pro forma differs from the invoices in the same
  // list.
  EXPECT_EQ(app().getInvoiceStatusIcons()->getIconForStatus(352), rows->getItemMiniIcon(rowOf(rows, proforma)));
  EXPECT_EQ("2024-03-15 (0)", str(rows->getCellText(rowOf(rows, dueToday), 3)));
  EXPECT_EQ("2024-03-20 (-5)", str(rows->getCellText(rowOf(rows, proforma), 3)));
  EXPECT_EQ("0 HUF", str(rows->getCellText(rowOf(rows, proforma), 5)));
  // The total adds the full sums, not what is still owed: 1000 + 127 + 127 + 200 = 1454.
  EXPECT_EQ("Összesen: 4 db számla, 1454 HUF értékben. Kijelölve 0 db számla 0 HUF értékben",
            str(list->getStatLabel()->getText()));
  screenshot(window, "unsettled-list-151");

  // New and Delete are never offered, and their keys do nothing.
  EXPECT_EQ(-1, list->handle(nullptr, FXSEL(FX::SEL_UPDATE, DBIconList::ID_NEW), nullptr));
  EXPECT_EQ(-1, list->handle(nullptr, FXSEL(FX::SEL_UPDATE, DBIconList::ID_DELETE), nullptr));
  // A row is selected first, so that Delete would have something to remove if it were carried out.
  rows->selectItem(row);
  send(rows, FX::SEL_COMMAND, DBIconList::ID_DELETE);
  send(rows, FX::SEL_COMMAND, DBIconList::ID_NEW);
  EXPECT_EQ(nullptr, last<InvoiceDataWindow>());
  // The four are U01, U02, U03 and U05; the negative U09 is left out by the condition on the sum.
  EXPECT_EQ("4", query("select count(*) from t_invoice where t_invoicestatus_1=151 and sum > 0;"));

  // A paid-up pro forma leaves the list.
  settle(proforma, "127");
  send(list, FX::SEL_SELECTED, 0);
  EXPECT_EQ(-1, rowOf(rows, proforma));

  // A double click opens the document in an editor of the list's kind, without an owner list.
  rows->setCurrentItem(rowOf(rows, partly));
  send(list, FX::SEL_DOUBLECLICKED, UnsettledInvoiceListWindow::ID_LIST);
  InvoiceDataWindow* editor = last<InvoiceDataWindow>();
  ASSERT_NE(nullptr, editor);
  EXPECT_EQ(partly, editor->getInvoice()->getId());
  // The status is the list's type 151, and unlike an editor opened from an InvoiceListWindow this
  // one has no list to refer back to.
  EXPECT_EQ(151u, editor->getStatus());
  EXPECT_EQ(nullptr, editor->getListWindow());
  editor->onClose();
  runEvents();

  UnsettledInvoiceListWindow* overdue = openUnsettled(251, true);
  EXPECT_EQ("Nem törlesztetett számlák listája: Rögzített bejövő számla, késedelmes", str(overdue->getTitle()));
  screenshot(window, "unsettled-list-251-overdue");
}

}
