/*
 * Drives the main window of a complete program inside the test process, from its menus and trees
 * to list windows, editors, dialogs, messages and the exchange rate download. Most tests prepare a
 * settings file if they need one, call start(), send the window the same selectors its menus use,
 * and then inspect the child windows or the recorded questions. Questions and modal dialogs are
 * answered by scripts that must exist before the command is sent, since the command returns only
 * after the box is closed. Work from other threads or processes is waited for before its result is
 * checked. Menus are compared as flat rows of text, icon, target and message id.
 */
#include "AboutDialog.h"
#include "CatalogueWindows.h"
#include "Eventually.h"
#include "FXGUIHandOver.h"
#include "FXMDIClient.h"
#include "FXSelectableLabel.h"
#include "FXTDIButtonBar.h"
#include "GuiTestSupport.h"
#include "InProcessProgram.h"
#include "IconForStatus.h"
#include "InvoiceDataWindow.h"
#include "InvoiceListWindow.h"
#include "ListAction.h"
#include "ListOfMessage.h"
#include "LocalHttpServer.h"
#include "MNBThread.h"
#include "MenuItemPlugin.h"
#include "MessageList.h"
#include "OpenedEditor.h"
#include "ProgramWindowTest.h"
#include "ScriptedAnswers.h"
#include "StandIns.h"
#include "TempEnvironment.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <sqlite3.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

using namespace KorvaneTest;
using Korvane::TobrelWindow;

namespace {

// The main window of a started program on a new database; the start-up asks nothing.
class TobrelWindowTest : public ProgramWindowTest {
protected:
  // Calls the window's handler directly, as a menu entry would through its target, and then runs
  // the event loop so that work the command left behind is finished before the test looks. Returns
  // what the handler returned.
  long send(FX::FXSelector id, void* data = nullptr, FX::FXObject* sender = nullptr, FX::FXuint type = FX::SEL_COMMAND) {
    long handled = window->handle(sender, FXSEL(type, id), data);
    runEvents(&program.app());
    return handled;
  }
  // Packs a number into the message's data pointer, the form in which the show commands receive a
  // record id or a negated status.
  static void* value(long v) { return reinterpret_cast<void*>(FX::FXival(v)); }

  // The last child in the client's list, which is the one opened most recently. Gives null when
  // there is none or when it has another type, so callers check the pointer before using it.
  template <class T> T* last() const {
    std::vector<FX::FXMDIChild*> all = children();
    return all.empty() ? nullptr : dynamic_cast<T*>(all.back());
  }
};

// One menu row: the entry's whole text ("label\taccelerator\thelp"), its
// icon's name, the target ("window", "client" or a module's menu name) and
// message id; "-" is a separator, "> text" a cascade.
struct Entry {
  std::string text;
  std::string icon;
  std::string target;
  FX::FXSelector id;
};

std::string iconName(Korvane::Tobrel& app, FX::FXIcon* icon) {
  if (!icon) return "";
// The list file holds one KORVANE_ICON entry for each icon. With this definition every entry turns
// into a comparison that returns the member's name, so icons added to the list are recognised here
// without further changes.
#define KORVANE_ICON(name) \
  if (icon == app.name) return #name;
#include "TobrelIcons.def"
#undef KORVANE_ICON
  // Reached only by icons that are not in the list; these are named after the first status in this
  // row that uses them. An icon unknown to both gives "?", which no expected table contains.
  for (unsigned status : {101u, 151u, 102u, 152u, 103u, 153u, 104u, 154u, 401u, 451u, 452u, 740u, 300u, 301u, 351u,
                          302u, 352u, 303u, 353u, 201u, 251u, 202u, 252u}) {
    if (icon == app.getInvoiceStatusIcons()->getIconForStatus(status)) return "status " + std::to_string(status);
  }
  return "?";
}

std::vector<Entry> entriesOf(Korvane::Tobrel& app, TobrelWindow* window, FX::FXPopup* pane) {
  std::vector<Entry> entries;
  // Walks the pane's children in order. Separators become "-" rows, and children that are not menu
  // captions are skipped.
  for (FX::FXWindow* w = pane->getFirst(); w; w = w->getNext()) {
    if (dynamic_cast<FX::FXMenuSeparator*>(w)) {
      entries.push_back({"-", "", "", 0});
      continue;
    }
    FX::FXMenuCaption* caption = dynamic_cast<FX::FXMenuCaption*>(w);
    if (!caption) continue;
    std::string text = caption->getText().text();
    if (!caption->getHelpText().empty() || dynamic_cast<FX::FXMenuCommand*>(w)) {
      FX::FXMenuCommand* command = dynamic_cast<FX::FXMenuCommand*>(w);
      const std::string accel = command ? command->getAccelText().text() : "";
      // The accelerator's tab is added even when the accelerator is empty but a help text follows.
      // "Partnerek" with help only therefore reads "Partnerek", two tabs and the help, while a
      // bare command keeps just its label.
      if (!accel.empty() || !caption->getHelpText().empty()) text += "\t" + accel;
      if (!caption->getHelpText().empty()) text += "\t" + std::string(caption->getHelpText().text());
    }
    // A cascade sends no command of its own, so its row has no target and the id 0. Its contents
    // are read by a separate call on the pane that cascadeOf() finds.
    if (dynamic_cast<FX::FXMenuCascade*>(w)) {
      entries.push_back({"> " + text, iconName(app, caption->getIcon()), "", 0});
      continue;
    }
    std::string target = "?";
    // A target that is neither the window, the client nor a plugin module stays "?", so a wrongly
    // wired entry shows up in the comparison.
    if (w->getTarget() == window) target = "window";
    else if (w->getTarget() == window->mdiClient) target = "client";
    else if (auto* module = dynamic_cast<Korvane::Plugin::MenuItemPlugin*>(w->getTarget())) target = module->getMenuName().text();
    entries.push_back({text, iconName(app, caption->getIcon()), target, w->getSelector()});
  }
  return entries;
}

// The toolkit keeps a label's hot-key marker apart from its text.
std::string withoutHotKey(const std::string& text) {
  return FX::stripHotKey(text.c_str()).text();
}

void expectEntries(const std::vector<Entry>& expected, const std::vector<Entry>& actual, const std::string& pane) {
  // Stops this function when the sizes differ, because the loop below indexes both lists with the
  // same counter. The calling test continues with its next pane.
  ASSERT_EQ(expected.size(), actual.size()) << pane;
  for (size_t i = 0; i < expected.size(); i++) {
    // Only the expected side is stripped: the tables are written with "&" markers, while the text
    // read from the menu no longer has them.
    EXPECT_EQ(withoutHotKey(expected[i].text), actual[i].text) << pane << " #" << i;
    EXPECT_EQ(expected[i].icon, actual[i].icon) << pane << " " << expected[i].text;
    EXPECT_EQ(expected[i].target, actual[i].target) << pane << " " << expected[i].text;
    EXPECT_EQ(expected[i].id, actual[i].id) << pane << " " << expected[i].text;
  }
}

// Finds a menu by the title as displayed, so the title is passed without "&". Gives null if the
// bar has no such menu.
FX::FXPopup* paneOf(TobrelWindow* window, const std::string& title) {
  for (FX::FXWindow* w = window->getMenuBar()->getFirst(); w; w = w->getNext()) {
    FX::FXMenuTitle* t = dynamic_cast<FX::FXMenuTitle*>(w);
    if (t && t->getText().text() == title) return t->getMenu();
  }
  return nullptr;
}

// Searches one level only; for a cascade inside a cascade the function is called again on the
// inner pane. The label may carry its "&".
FX::FXPopup* cascadeOf(FX::FXPopup* pane, const std::string& label) {
  for (FX::FXWindow* w = pane->getFirst(); w; w = w->getNext()) {
    FX::FXMenuCascade* c = dynamic_cast<FX::FXMenuCascade*>(w);
    if (c && c->getText().text() == withoutHotKey(label)) return c->getMenu();
  }
  return nullptr;
}

TEST(TobrelWindowIds, AreThoseOtherCodeSends) {
  // Other code sends these numbers, so inserting an id in the middle of the enumeration would
  // shift the ones after it. The invoice lists take 163 plus the list type, which leaves room for
  // types 0 to 1000.
  struct Case { int id; int expected; } cases[] = {
    {TobrelWindow::ID_INCOMING_ACCOUNT, 61}, {TobrelWindow::ID_DELIVERY_LETTER, 70}, {TobrelWindow::ID_QUIT, 71},
    {TobrelWindow::ID_SHOW_PARTNER, 73}, {TobrelWindow::ID_SHOW_INVOICE, 74}, {TobrelWindow::ID_SHOW_SUITE, 77},
    {TobrelWindow::ID_SUITE_DATA, 87}, {TobrelWindow::ID_DEBT_TREE, 89}, {TobrelWindow::ID_SETTINGS, 90},
    {TobrelWindow::ID_MESSAGE_LIST, 91}, {TobrelWindow::ID_ABOUT, 93}, {TobrelWindow::ID_REFRESH_CURRENCIES, 95},
    {TobrelWindow::ID_WINDOW_CHANGED, 97}, {TobrelWindow::ID_ERROR_MESSAGE, 98}, {TobrelWindow::ID_SEND_MESSAGE, 99},
    {TobrelWindow::ID_TOOL_PLUGIN_FIRST, 100}, {TobrelWindow::ID_TOOL_PLUGIN_LAST, 120},
    {TobrelWindow::ID_INVOICE_LIST_FIRST, 163}, {TobrelWindow::ID_INVOICE_LIST_LAST, 1163},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, c.id);
}

TEST_F(TobrelWindowTest, MenusFollowTheTableWithoutPlugins) {
  start();
  Korvane::Tobrel& app = program.app();
  std::vector<std::string> titles;
  for (FX::FXWindow* w = window->getMenuBar()->getFirst(); w; w = w->getNext())
    titles.push_back(static_cast<FX::FXMenuTitle*>(w)->getText().text());
  EXPECT_EQ((std::vector<std::string>{"Számla", "Eszközök", "Beállítások", "Ablak", "Kilépés", "Segítség"}), titles);
  // The sixth title, "Segítség", is set at the right end of the bar.
  EXPECT_TRUE(window->getMenuBar()->childAtIndex(5)->getLayoutHints() & FX::LAYOUT_RIGHT);

  expectEntries({{"&Bejövő számla", "icon_incoming", "window", 61}, {"&Kimenő számla", "icon_outgoing", "window", 62},
                 {"&Termék", "icon_product", "window", 64}, {"&Partner", "icon_partner", "window", 63},
                 {"&Szolgáltatás", "icon_service", "window", 66}, {"S&zett", "icon_suite", "window", 65},
                 {"Kimenő szállítólevél", "icon_transfer", "window", 70},
                 {"Ajánlattétel", "icon_outgoingoffer", "window", 67}, {"Pro-forma", "icon_outgoingoffer", "window", 68},
                 {"Előlegbekérő", "icon_advance", "window", 69}},
                entriesOf(app, window, window->getNewDocumentPane()), "new");
  expectEntries({{"&Kimenő számla\tF3\tKimenő számlák ", "icon_outgoing", "window", 62},
                 {"&Bejövő számla\tF2\tBejövő számlák", "icon_incoming", "window", 61},
                 {"-", "", "", 0},
                 {"> Bi&zonylatok\t\tSzámlák listázása állapot alapján", "icon_invoices", "", 0}},
                entriesOf(app, window, paneOf(window, "Számla")), "Számla");
  expectEntries({{"Árfolyamok &frissítése", "", "window", 95}}, entriesOf(app, window, paneOf(window, "Eszközök")),
                "Eszközök");
  expectEntries({{"&Partnerek\t\tPartnerek adatai", "icon_partner", "window", 72},
                 {"&Termékek\t\tTermékek adatai", "icon_product", "window", 85},
                 {"&Szolgáltatások\t\tSzolgáltatások adatai", "icon_service", "window", 86},
                 {"Sz&ettek\t\tSzettek adatai", "icon_suite", "window", 87},
                 {"-", "", "", 0},
                 {"&Fizetési módok\t\tFizetési módok beállítása", "icon_arrows", "window", 78},
                 {"Pénz&nemek\t\tPénznemek adatai", "icon_currency", "window", 81},
                 {"Ke&rekítési szabályok\t\tKerekítési szabályok", "icon_round", "window", 79},
                 {"&Mennyiségi egységek\t\tMennyiségi egységek adatai", "icon_measurement", "window", 82},
                 {"ÁFA-&kulcsok\t\tÁfakulcsok beállítása", "icon_percent", "window", 80},
                 {"K&özterülettípusok\t\tKözterülettípusok (utca, tér, HRSZ) adatai", "icon_placetype", "window", 83},
                 {"&Országok\t\tOrszágok adatai", "icon_country", "window", 84},
                 {"-", "", "", 0},
                 {"&Beállítások\t\tA rendszer Beállításai", "icon_settings", "window", 90}},
                entriesOf(app, window, paneOf(window, "Beállítások")), "Beállítások");
  // These entries go to the MDI client and not to the window. No document window is open at this
  // point, and four of the rows carry no text.
  expectEntries({{"&Vízszintes  elrendezés", "", "client", 40}, {"&Függőleges elrendezés", "", "client", 41},
                 {"&Lépcsőzetesen", "", "client", 42}, {"Be&zár\tCtrl-W", "", "client", 46},
                 {"-", "", "", 0},
                 {"", "", "client", 65401}, {"", "", "client", 65402}, {"", "", "client", 65403},
                 {"", "", "client", 65404}, {"&Többi ablak...", "", "client", 65415}},
                entriesOf(app, window, paneOf(window, "Ablak")), "Ablak");
  expectEntries({{"&Kilépés\tCtrl-X\tKilépés a programból", "icon_exit", "window", 71}},
                entriesOf(app, window, paneOf(window, "Kilépés")), "Kilépés");
  expectEntries({{"&Kézikönyv\tF1", "icon_help", "window", 92}, {"&Névjegy", "icon_invoices", "window", 93},
                 {"Frissítés ellenőrzése", "", "window", 96}},
                entriesOf(app, window, paneOf(window, "Segítség")), "Segítség");

  FX::FXPopup* lists = cascadeOf(paneOf(window, "Számla"), "Bi&zonylatok");
  ASSERT_NE(nullptr, lists);
  std::vector<Entry> cascades = entriesOf(app, window, lists);
  // Checks only the number of cascades here; three of them are then followed in detail, one of
  // them nested inside another.
  ASSERT_EQ(11u, cascades.size());
  EXPECT_EQ("> Kimenő számlák\t\tKimenő számlák listázása állapot alapján", cascades[0].text);
  EXPECT_EQ("icon_outgoing", cascades[0].icon);
  // The ids are 163 plus the list type: 264 is type 101, 314 is type 151 and 913 is type 750. In
  // the same way 664 and 714 further down are types 501 and 551.
  expectEntries({{"&Szerkesztés alatt", "icon_outgoingopened", "window", 264}, {"&Rögzített kimenő", "icon_outgoing", "window", 314},
                 {"&Összes rögzített", "icon_outgoing", "window", 913}},
                entriesOf(app, window, cascadeOf(lists, "&Kimenő számlák")), "Kimenő számlák");
  FX::FXPopup* orders = cascadeOf(lists, "&Megrendelések");
  ASSERT_NE(nullptr, orders);
  expectEntries({{"&Szerkesztés alatt", "icon_incomingopened", "window", 664}, {"&Rögzített megrendelések", "icon_incoming", "window", 714},
                 {"> &Visszaigazolások", "icon_incoming", "", 0}},
                entriesOf(app, window, orders), "Megrendelések");
  expectEntries({{"&Szerkesztés alatt", "icon_incomingopened", "window", 665},
                 {"&Rögzített visszaigazolások", "icon_incoming", "window", 715}},
                entriesOf(app, window, cascadeOf(orders, "&Visszaigazolások")), "Visszaigazolások");
  // Without plugins the report panel has no buttons.
  EXPECT_EQ(0, window->getReportButtons()->numChildren());
}

TEST_F(TobrelWindowTest, PluginModulesJoinTheirMenusAndAskForOneStockMenu) {
  program.plugin("KorvanePluginTestAlpha", "");
  program.plugin("KorvanePluginTestMenus", "");
  program.plugin("KorvanePluginTestGamma", "");
  // Switches one of the three modules off in the settings file, so only the other two may
  // contribute to the menus counted below.
  program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + "\n[Plugins]\nKorvanePluginTestGamma=false\n");
  start(true);
  Korvane::Tobrel& app = program.app();
  std::vector<Entry> tools = entriesOf(app, window, paneOf(window, "Eszközök"));
  // One stock entry, a separator and one module entry. The module's entry is sent to the module
  // itself with id 2, and not to the window.
  ASSERT_EQ(3u, tools.size());
  EXPECT_EQ("-", tools[1].text);
  EXPECT_EQ("Teszt Alfa", tools[2].target);
  EXPECT_EQ(2u, tools[2].id);
  std::vector<Entry> added = entriesOf(app, window, window->getNewDocumentPane());
  // The ten stock entries are followed by a separator and the module's entry.
  ASSERT_EQ(12u, added.size());
  EXPECT_EQ("-", added[10].text);
  EXPECT_EQ("Teszt új ablak", added[11].target);
  std::vector<Entry> settings = entriesOf(app, window, paneOf(window, "Beállítások"));
  // Third from the end: the module is placed ahead of the last separator and the settings entry,
  // among the base data, and not behind them.
  EXPECT_EQ("Teszt törzsadat", settings[settings.size() - 3].target);
  std::vector<Entry> invoices = entriesOf(app, window, paneOf(window, "Számla"));
  // The four rows of the plain menu plus a cascade for queries, which appears only because a
  // module offers one.
  ASSERT_EQ(5u, invoices.size());
  EXPECT_EQ("> Lekérdezések\t\tLekérdezések különböző szempontok alapján", invoices[4].text);
  EXPECT_EQ(1, window->getReportButtons()->numChildren());
  EXPECT_EQ("Teszt lekérdezés", std::string(static_cast<FX::FXButton*>(window->getReportButtons()->getFirst())->getText().text()));

  // Two requests for the stock menu made one title, second in the bar.
  FX::FXMenuTitle* stock = dynamic_cast<FX::FXMenuTitle*>(window->getMenuBar()->childAtIndex(1));
  ASSERT_NE(nullptr, stock);
  EXPECT_EQ("Készlet", std::string(stock->getText().text()));
  EXPECT_EQ(2, stock->getMenu()->numChildren());
  // Six stock titles and the single shared one.
  EXPECT_EQ(7, window->getMenuBar()->numChildren());
  // A position far beyond the seven existing titles puts the new menu at the end of the bar
  // instead of failing.
  FX::FXMenuPane* far = window->insertMenuPane("&Messze", 40);
  EXPECT_EQ(far, static_cast<FX::FXMenuTitle*>(window->getMenuBar()->getLast())->getMenu());
}

TEST_F(TobrelWindowTest, ListWindowsOpenOncePerIdUnlessTheUserAsksForAnother) {
  start();
  // Each list command is paired with the id its window must carry. The sum 163 + 314 - 163 is
  // simply 314, the command for list type 151, and the two rows below it add types 701 and 101 to
  // 163 in the same way.
  struct Case { FX::FXSelector command; const char* windowId; } cases[] = {
    {72, "PartnerListWindow"}, {78, "BaseDataPaymentWindow"}, {79, "BaseDataRoundWindow"},
    {80, "BaseDataVatRateWindow"}, {81, "BaseDataCurrencyWindow"}, {82, "BaseDataMeasureWindow"},
    {83, "BaseDataPlaceWindow"}, {84, "BaseDataCountryWindow"}, {85, "ProductListWindow"},
    {86, "ServiceListWindow"}, {87, "SuiteListWindow"}, {163 + 314 - 163, "InvoiceListWindow151"},
    {163 + 701, "InvoiceListWindow701"}, {163 + 101, "InvoiceListWindow101"},
  };
  for (const Case& c : cases) {
    // With no answers scripted, a question would be recorded in asked, and the check below wants
    // that list empty: the first window of a kind opens without asking.
    ScriptedAnswers none;
    send(c.command);
    FXExt::FXTDIChild* opened = last<FXExt::FXTDIChild>();
    ASSERT_NE(nullptr, opened) << c.windowId;
    EXPECT_EQ(c.windowId, std::string(opened->getWindowId().text()));
    EXPECT_TRUE(none.asked.empty()) << c.windowId;
    EXPECT_EQ(window->mdiClient, opened->getParent());
  }
  // Each command must have opened exactly one window.
  EXPECT_EQ(size_t(ARRAYNUMBER(cases)), children().size());
  EXPECT_EQ(101u, last<Korvane::InvoiceListWindow>()->getListType());

  // The second partner list: "Nem" goes to the open one, "Igen" opens another.
  ScriptedAnswers answers({FX::MBOX_CLICKED_NO, FX::MBOX_CLICKED_YES});
  send(72);
  EXPECT_EQ(size_t(ARRAYNUMBER(cases)), children().size());
  // Answering no must also bring the existing partner list to the front; until now the last opened
  // invoice list was in front of it.
  EXPECT_EQ("PartnerListWindow", std::string(static_cast<FXExt::FXTDIChild*>(window->mdiClient->getActiveChild())->getWindowId().text()));
  send(72);
  EXPECT_EQ(size_t(ARRAYNUMBER(cases)) + 1, children().size());
  ASSERT_EQ(2u, answers.asked.size());
  EXPECT_EQ("Ablak megnyitása", answers.asked[0].caption);
  EXPECT_EQ(window, answers.asked[0].owner);
  // Checks only how the question begins, since more text may follow.
  EXPECT_EQ(0u, answers.asked[0].text.find("Egy ilyen típusú ablak már nyitva van!\nMégis kívánja megnyitni?"));
}

TEST_F(TobrelWindowTest, TreeItemsOpenTheListsOfTheirTypes) {
  start();
  FX::FXTreeList* tree = window->getDocumentTree();
  // Goes through the tree depth first, entering collapsed branches too. Both list type and label
  // have to match, so that an item is not taken for another one of the same type.
  auto find = [](FX::FXTreeList* in, int listType, const char* label) -> FX::FXTreeItem* {
    for (FX::FXTreeItem* item = in->getFirstItem(); item; item = item->getBelow()) {
      auto* action = static_cast<Korvane::ListAction*>(item->getData());
      if (action && action->getListType() == listType && item->getText() == label) return item;
    }
    return nullptr;
  };
  // A group item opens nothing; "Kimenő" under "Rögzített számlák" is the menu's 314.
  tree->setCurrentItem(find(tree, 2, "Kimenő számlák"));
  send(TobrelWindow::ID_INVOICE_TREE, nullptr, tree, FX::SEL_DOUBLECLICKED);
  EXPECT_TRUE(children().empty());
  FX::FXTreeItem* issued = find(tree, 151, "Kimenő");
  ASSERT_NE(nullptr, issued);
  EXPECT_EQ("Rögzített számlák", std::string(issued->getParent()->getText().text()));
  tree->setCurrentItem(issued);
  send(TobrelWindow::ID_INVOICE_TREE, nullptr, tree, FX::SEL_DOUBLECLICKED);
  ASSERT_EQ(1u, children().size());
  EXPECT_EQ(151u, last<Korvane::InvoiceListWindow>()->getListType());
  ScriptedAnswers answers({FX::MBOX_CLICKED_NO});
  // The menu command for type 151 concerns the same list that the tree has just opened, so the
  // program asks, and the answer no leaves the single window in place.
  send(163 + 151);
  EXPECT_EQ(1u, answers.asked.size());
  EXPECT_EQ(1u, children().size());

  FX::FXTreeList* debts = window->getDebtTree();
  // The last entry below the second top-level item of the debt tree.
  FX::FXTreeItem* overdue = debts->getFirstItem()->getNext()->getLast();
  EXPECT_EQ("Késedelmes", std::string(overdue->getText().text()));
  debts->setCurrentItem(overdue);
  send(TobrelWindow::ID_DEBT_TREE, nullptr, debts, FX::SEL_DOUBLECLICKED);
  auto* unsettled = last<Korvane::UnsettledInvoiceListWindow>();
  ASSERT_NE(nullptr, unsettled);
  // The id holds the list type and a further number, so different unsettled lists can be open side
  // by side without being taken for each other.
  EXPECT_EQ("UnsettledInvoiceListWindow-151-1", std::string(unsettled->getWindowId().text()));
  EXPECT_TRUE(debts->getFirstItem()->isExpanded());
}

TEST_F(TobrelWindowTest, EditorsGetTheStatusIdAndListWindowOfTheirCommand) {
  start();
  // Every command for a new document chooses the status its editor starts with, for example 61 an
  // incoming invoice with status 201.
  struct NewCase { FX::FXSelector command; unsigned status; } news[] = {
    {61, 201}, {62, 101}, {67, 301}, {68, 302}, {69, 303}, {70, 401},
  };
  for (const NewCase& c : news) {
    send(c.command);
    auto* editor = last<Korvane::InvoiceDataWindow>();
    ASSERT_NE(nullptr, editor) << c.command;
    EXPECT_EQ(c.status, editor->getStatus());
    // An id of -1 marks a document that is not stored yet, and without a sending list there is no
    // list window to go back to.
    EXPECT_EQ(-1, editor->id);
    EXPECT_EQ(-5, editor->getCollectionValue());
    EXPECT_EQ(nullptr, editor->getListWindow());
    EXPECT_NE(nullptr, editor->getInvoice());
  }
  send(163 + 101);
  auto* list = last<Korvane::InvoiceListWindow>();
  // The data decides what is shown. A negative number asks for a new document of that status, so
  // -101 gives status 101 and id -1. Zero or a positive number is taken as the id itself, with the
  // status left at 0. The sender is remembered only if it is a list window: the main window as
  // sender leaves the list empty.
  struct ShowCase { long data; FX::FXObject* sender; unsigned status; int id; bool fromList; } shows[] = {
    {-101, nullptr, 101, -1, false}, {0, nullptr, 0, 0, false}, {42, list, 0, 42, true}, {-251, window, 251, -1, false},
  };
  for (const ShowCase& c : shows) {
    send(TobrelWindow::ID_SHOW_INVOICE, value(c.data), c.sender);
    auto* editor = last<Korvane::InvoiceDataWindow>();
    ASSERT_NE(nullptr, editor);
    EXPECT_EQ(c.status, editor->getStatus()) << c.data;
    EXPECT_EQ(c.id, editor->id) << c.data;
    EXPECT_EQ(c.fromList ? list : nullptr, editor->getListWindow()) << c.data;
  }

  send(72);
  auto* partners = last<Korvane::PartnerListWindow>();
  // The same rule for the other records: the create commands 63 to 66 give -1, the show commands
  // pass their id on, and only a sending list window is kept as the editor's list.
  struct RecordCase { FX::FXSelector command; long data; FX::FXObject* sender; int id; FX::FXMDIChild* list; } records[] = {
    {63, 0, nullptr, -1, nullptr}, {TobrelWindow::ID_SHOW_PARTNER, 7, partners, 7, partners},
    {TobrelWindow::ID_SHOW_PARTNER, 8, window, 8, nullptr}, {64, 0, nullptr, -1, nullptr},
    {TobrelWindow::ID_SHOW_PRODUCT, 5, nullptr, 5, nullptr}, {66, 0, nullptr, -1, nullptr},
    {TobrelWindow::ID_SHOW_SERVICE, 6, nullptr, 6, nullptr}, {65, 0, nullptr, -1, nullptr},
    {TobrelWindow::ID_SHOW_SUITE, 9, nullptr, 9, nullptr},
  };
  const size_t before = children().size();
  for (const RecordCase& c : records) {
    send(c.command, value(c.data), c.sender);
    // Reads id and list in one form from editors of different classes, so that one table can cover
    // them all.
    const OpenedEditor editor = openedBy(children().back());
    ASSERT_TRUE(editor.editor) << c.command;
    EXPECT_EQ(c.id, editor.id) << c.command;
    EXPECT_EQ(c.list, editor.list) << c.command;
  }
  // Editors never ask: each command opened one.
  EXPECT_EQ(before + ARRAYNUMBER(records), children().size());
  // Offsets count rows of the table above: row 3 is command 64, a product, and row 7 is command
  // 65, a suite. Reordering the table means changing these numbers.
  EXPECT_NE(nullptr, dynamic_cast<Korvane::ProductDataWindow*>(children()[before + 3]));
  EXPECT_NE(nullptr, dynamic_cast<Korvane::SuiteDataWindow*>(children()[before + 7]));
}

TEST_F(TobrelWindowTest, TheDocumentTreesStateSurvivesARestart) {
  start();
  // Looks the item up through the current window on every call, so the same function still works
  // after the restart has replaced window and tree.
  auto findType = [this](int listType) -> FX::FXTreeItem* {
    for (FX::FXTreeItem* item = window->getDocumentTree()->getFirstItem(); item; item = item->getBelow())
      if (static_cast<Korvane::ListAction*>(item->getData())->getListType() == listType) return item;
    return nullptr;
  };
  ASSERT_TRUE(findType(3)->isExpanded());
  ASSERT_TRUE(findType(731)->isExpanded());
  window->getDocumentTree()->collapseTree(findType(3), false);
  window->getDocumentTree()->collapseTree(findType(761), false);
  // The state lists the types of the collapsed items, each between spaces. The spaces keep a
  // search for 3 from matching inside 301. Types 101 and 301 are in the list although this test
  // has not collapsed them.
  FX::FXString state = window->saveTreeItemState(window->getDocumentTree()->getFirstItem());
  for (int collapsed : {3, 761, 101, 301}) EXPECT_GE(state.find(FX::FXStringFormat(" %d ", collapsed)), 0) << collapsed;
  // FXString's find() gives a negative result when the text does not occur, so expanded items must
  // be absent from the state.
  for (int expanded : {1, 2, 731, 4, 760}) EXPECT_LT(state.find(FX::FXStringFormat(" %d ", expanded)), 0) << expanded;
  // Stopping writes the settings file; the next start reads the state back from it.
  stop();
  const std::string written = readFile(program.settingsFile());
  EXPECT_NE(std::string::npos, written.find("ClosedInvoiceTreeNodes=")) << written;
  EXPECT_NE(std::string::npos, written.find("Width=")) << written;

  start();
  EXPECT_FALSE(findType(3)->isExpanded());
  EXPECT_FALSE(findType(761)->isExpanded());
  // Its children keep their own state; " 3 " is no piece of 301 or 733.
  EXPECT_TRUE(findType(731)->isExpanded());
  EXPECT_TRUE(findType(733)->isExpanded());
  EXPECT_TRUE(findType(760)->isExpanded());
}

// A message list that reports its own destruction, so the test can tell when the receiver has
// finished with it. The flag belongs to the test and has to outlive the list.
class CountedList : public Korvane::ListOfMessage {
public:
  explicit CountedList(bool& gone) : gone(gone) {}
  ~CountedList() override { gone = true; }

private:
  bool& gone;
};

TEST_F(TobrelWindowTest, MessagesFromAWorkerReachThePanelAndErrorsShowTheirBox) {
  start();
  send(TobrelWindow::ID_PARTNER_DATA);
  send(TobrelWindow::ID_INVOICE_LIST_FIRST + 101);
  send(62);
  auto* editor = last<Korvane::InvoiceDataWindow>();
  window->getMessageList()->setActive(editor);
  // Turns to the other tab on purpose, so that the later check for tab 0 proves that arriving
  // messages bring their panel forward.
  window->getTabBook()->setCurrent(1);
  bool gone = false;
  FXExt::FXGUIHandOver handOver(&program.app());
  std::thread worker([&] {
    // Allocated on the worker and given away with post(). The receiving side deletes it, which is
    // what sets the flag; the worker must not touch the list afterwards.
    CountedList* list = new CountedList(gone);
    list->source = editor;
    list->append(new Korvane::Message("CHK0101", 1, "Hibás adószám", "Vevő"));
    list->append(new Korvane::Message("CHK0102", 0, "Hiányzó cím", "Vevő"));
    handOver.post(window, FXSEL(FX::SEL_IO_READ, TobrelWindow::ID_SEND_MESSAGE), list);
  });
  // The worker is joined before any event is handled, so post() must not wait for the main thread
  // to take the message, or this would hang.
  worker.join();
  // Gives the delivery 200 rounds with pauses of 5 ms, about one second of waiting, and ends early
  // once the list is gone.
  for (int round = 0; round < 200 && !gone; round++) {
    program.app().runWhileEvents();
    usleep(5000);
  }
  EXPECT_TRUE(gone);
  const FX::FXObjectListOf<Korvane::MessageRow>* rows = window->getMessageList()->rowsOf(editor);
  ASSERT_NE(nullptr, rows);
  // The editor files its own check messages beside them.
  int posted = 0;
  // Only codes starting with "CHK" are counted, because the editor's own messages stand in the
  // same group.
  for (FX::FXint i = 0; i < rows->no(); i++) posted += (*rows)[i]->getMessage()->code.left(3) == "CHK" ? 1 : 0;
  EXPECT_EQ(2, posted);
  EXPECT_EQ(0, window->getTabBook()->getCurrent());
  window->resize(1000, 700);
  saveScreenshot(&program.app(), window, "main-window");
  // A null message changes nothing.
  window->getTabBook()->setCurrent(1);
  window->sendMessage(editor, nullptr);
  EXPECT_EQ(1, window->getTabBook()->getCurrent());

  ScriptedAnswers answers({FX::MBOX_CLICKED_OK});
  // The percent sign checks that the text reaches the box literally and is not used as a format
  // string.
  EXPECT_EQ(1, send(TobrelWindow::ID_ERROR_MESSAGE, new FX::FXString("A 100% biztos hiba")));
  ASSERT_EQ(1u, answers.asked.size());
  EXPECT_EQ("Hiba történt", answers.asked[0].caption);
  EXPECT_EQ("A 100% biztos hiba", answers.asked[0].text);
  EXPECT_EQ(FXExt::FXPrompt::Error, answers.asked[0].kind);
}

// A settings file edited by hand: a byte-order mark, a section line without
// its "]" and a binary line. Every other setting is kept, and the lines are
// named once, on the message panel.
TEST_F(TobrelWindowTest, TheLinesOfAHandEditedSettingsFileThatCannotBeReadAreNamedOnce) {
  program.settings("\xEF\xBB\xBF" + std::string(InProcessProgram::QUIET_SETTINGS) +
                   "[Invoice]\nNrOfCopies=3\n[Invoice/Margin\nTop=40\n\x01\x02\x03\n[PRINTER]\ncommand=lp -d office\n");
  ::testing::internal::CaptureStderr();
  start();
  ::testing::internal::GetCapturedStderr();
  ASSERT_TRUE(window->isStarted());
  EXPECT_EQ(3, program.app().settings->NrOfCopies->getValue());
  EXPECT_EQ(10, program.app().settings->Top->getValue());
  EXPECT_STREQ("lp -d office", program.app().settings->command->getValue().text());
  // Messages that belong to no window are filed under null.
  const FX::FXObjectListOf<Korvane::MessageRow>* rows = window->getMessageList()->rowsOf(nullptr);
  ASSERT_NE(nullptr, rows);
  // One message names all the lines together, not one message for each line.
  ASSERT_EQ(1, rows->no());
  const Korvane::Message* message = (*rows)[0]->getMessage();
  EXPECT_EQ("SETTINGSLINES", std::string(message->code.text()));
  EXPECT_EQ("A beállításfájl 9., 10., 11. sora nem olvasható, ezért kimaradt; a többi beállítás megmaradt. A fájl (" +
                program.settingsFile() + ") eddigi változata a következő mentéskor \"Korvane.ini.damaged\" néven megmarad "
                "mellette.\n",
            std::string(message->text.text()));
  window->resize(1000, 700);
  runEvents(&program.app());
  saveScreenshot(&program.app(), window, "main-window-settings-lines");
  stop();
  // The unreadable original is kept beside the new file when the settings are saved, so hand-made
  // edits are not lost.
  EXPECT_TRUE(fileExists(program.settingsFile() + ".damaged"));
  EXPECT_NE(std::string::npos, readFile(program.settingsFile()).find("NrOfCopies=3"));

  // The file written at the end is whole: the next start names nothing.
  start();
  const FX::FXObjectListOf<Korvane::MessageRow>* next = window->getMessageList()->rowsOf(nullptr);
  // There may be no group for null at all when nothing was filed under it, hence the check of the
  // pointer first.
  EXPECT_TRUE(!next || next->no() == 0);
}

TEST_F(TobrelWindowTest, QuittingAsksOnlyWhenConfirmExitIsSet) {
  program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + "ConfirmExit=true\n");
  start();
  // The menu command, a signal and the close button of the window must all pass through the same
  // question.
  for (FX::FXuint selector : {FXSEL(FX::SEL_COMMAND, TobrelWindow::ID_QUIT), FXSEL(FX::SEL_SIGNAL, TobrelWindow::ID_QUIT),
                              FXSEL(FX::SEL_CLOSE, 0)}) {
    ScriptedAnswers answers({FX::MBOX_CLICKED_NO, FX::MBOX_CLICKED_YES});
    // The handler is called directly to see its result: 0 means that the user chose to stay, 1
    // that the program may quit. The script answers no first and yes second.
    EXPECT_EQ(0, window->handle(nullptr, selector, nullptr));
    EXPECT_EQ(1, window->handle(nullptr, selector, nullptr));
    EXPECT_EQ((std::vector<std::string>{"Kilépés", "Kilépés"}), answers.captions());
    EXPECT_EQ("Biztos, hogy kilép a programból?", answers.asked[0].text);
  }
  // With the setting off, the same command is accepted at once and no question is recorded.
  program.app().settings->ConfirmExit->setValue(false);
  ScriptedAnswers none;
  EXPECT_EQ(1, window->handle(nullptr, FXSEL(FX::SEL_COMMAND, TobrelWindow::ID_QUIT), nullptr));
  EXPECT_TRUE(none.asked.empty());
}

TEST_F(TobrelWindowTest, TheHelpPageReachesTheBrowserAsOneArgument) {
  const std::string tools = TempEnvironment::root() + "/tools";
  makeFolders(tools);
  const std::string seen = TempEnvironment::root() + "/seen";
  // The script records the number of its arguments and the arguments themselves. It writes to a
  // temporary name and renames it at the end, so the file the test waits for is complete as soon
  // as it exists.
  writeFile(tools + "/browser", "#!/bin/sh\nprintf '%s\\n' \"$#\" \"$@\" > \"" + seen + ".tmp\"\nmv \"" + seen + ".tmp\" \"" +
                                    seen + "\"\n");
  chmod((tools + "/browser").c_str(), 0755);
  const std::string help = TempEnvironment::root() + "/súgó 'a' \"b\" $HOME `id`.html";
  writeFile(help, "<html/>");
  program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + "Browser=" + tools + "/browser\n");
  start();
  program.app().settings->HTMLHelp->setValue(help.c_str());
  ScriptedAnswers none;
  EXPECT_EQ(1, send(TobrelWindow::ID_HELP));
  EXPECT_TRUE(none.asked.empty());
  // The browser runs as a process of its own, so its output can arrive after the command has
  // returned.
  eventually([&] { return fileExists(seen); });
  EXPECT_EQ("1\nfile://" + help + "\n", readFile(seen));

  // Without a usable browser: the settings' warning, then the help's error.
  program.app().settings->Browser->setValue((tools + "/missing").c_str());
  // Two boxes appear one after the other, so two answers are needed; the order of the captions is
  // checked as well.
  ScriptedAnswers answers({FX::MBOX_CLICKED_OK, FX::MBOX_CLICKED_OK});
  send(TobrelWindow::ID_HELP);
  EXPECT_EQ((std::vector<std::string>{"Súgó megjelenítése", "Súgó megnyitása"}), answers.captions());
  EXPECT_EQ("A böngésző elindítása sikertelen!\n Kérem, ellenőrizze, hogy a Beállítások->Beállítások->Program->Böngésző "
            "mező helyes értéket tartalmaz-e!",
            answers.asked[1].text);
}

TEST_F(TobrelWindowTest, TheAboutBoxAndTheSettingsDialogRunModally) {
  start();
  // The answers are used in the order the dialogs open: the about box and the first settings
  // dialog are accepted, the second settings dialog is cancelled.
  DialogAnswers dialogs(&program.app(), {true, true, false});
  EXPECT_EQ(1, send(TobrelWindow::ID_ABOUT));
  // The dialog starts from the stored settings.
  program.app().settings->CloseIconDelay->setValue(1234);
  program.app().settings->save();
  EXPECT_EQ(1, send(TobrelWindow::ID_SETTINGS));
  // Accepting the dialog applies the settings to the open window, here the delay of the tab bar.
  EXPECT_EQ(1234, window->getTabBar()->closeIconDelay);
  program.app().settings->CloseIconDelay->setValue(99);
  program.app().settings->save();
  EXPECT_EQ(1, send(TobrelWindow::ID_SETTINGS));
  // The stored value is now 99, but a cancelled dialog applies nothing, so the tab bar keeps 1234.
  EXPECT_EQ(1234, window->getTabBar()->closeIconDelay);
  EXPECT_EQ((std::vector<std::string>{"A programról", "Beállítások", "Beállítások"}), dialogs.titles);
}

}

namespace {

TEST_F(TobrelWindowTest, TheAboutBoxShowsTheVersionsAndSelectableContacts) {
  start();
  Korvane::AboutDialog about(window);
  about.create();
  about.show(FX::PLACEMENT_OWNER);
  runEvents(&program.app());
  saveScreenshot(&program.app(), &about, "about-box");
  std::vector<std::string> labels;
  std::vector<FXExt::FXSelectableLabel*> contacts;
  // Visits the dialog's children at every depth and sorts them into plain labels and selectable
  // fields. It is held in a std::function so that it can call itself.
  std::function<void(FX::FXWindow*)> walk = [&](FX::FXWindow* w) {
    for (FX::FXWindow* child = w->getFirst(); child; child = child->getNext()) {
      if (auto* label = dynamic_cast<FX::FXLabel*>(child)) labels.push_back(label->getText().text());
      if (auto* field = dynamic_cast<FXExt::FXSelectableLabel*>(child)) contacts.push_back(field);
      walk(child);
    }
  };
  walk(&about);
  auto has = [&](const std::string& text) { return std::find(labels.begin(), labels.end(), text) != labels.end(); };
  EXPECT_TRUE(has("Zentrik Korvane"));
  // The spaces at both ends are part of the label, and the comparison is exact.
  EXPECT_TRUE(has(" (2020.06.30 - \"999\") static "));
  EXPECT_TRUE(has("Készült a FOX Toolkit (1.6." + std::to_string(FOX_LEVEL) + " verzió) alkalmazásával."));
  // The library that runs, not the one compiled against.
  EXPECT_TRUE(has(std::string("SQLite verzió: ") + sqlite3_libversion()));
  ASSERT_EQ(3u, contacts.size());
  for (FXExt::FXSelectableLabel* contact : contacts) {
    // The contacts can be selected and copied but not edited, and they send their messages
    // nowhere.
    EXPECT_FALSE(contact->isEditable());
    EXPECT_EQ(nullptr, contact->getTarget());
    EXPECT_EQ(program.app().getTipbackColor(), contact->getBackColor());
  }
  about.hide();
}

}

namespace {

TEST_F(TobrelWindowTest, OpensAsWithDefaultsOnDamagedWindowSettings) {
  const std::string pictures = TempEnvironment::root() + "/pictures";
  makeFolders(pictures);
  writeFile(pictures + "/damaged.png", "\x89PNG\r\n\x1a\nnot really");
  writeFile(pictures + "/scan.tif", "II*\0garbage");
  // Each round uses another background picture that cannot be shown: one that is missing, one with
  // only a PNG signature followed by text, and one in a third format.
  for (const std::string& image : {pictures + "/missing.gif", pictures + "/damaged.png", pictures + "/scan.tif"}) {
    // Each value is unusable in its own way: a negative splitter position, one at the upper limit
    // of int, a negative delay, a tree state with stray bytes and "3x", and a column width too
    // large for 32 bits. None of them may stop the window from opening.
    program.settings(std::string(InProcessProgram::QUIET_SETTINGS) +
                     "HorizontalSplitter=-50\nVerticalSplitter=2147483647\nCloseIconDelay=-7\n"
                     "ClosedInvoiceTreeNodes=\x01\xff garbage 3x\nBackgroundImage=" + image +
                     "\n\n[UISettings]\nMessageList-Sizes=-5 \xff 99999999999999\n");
    start();
    ASSERT_TRUE(window->isStarted()) << image;
    EXPECT_EQ(nullptr, window->mdiClient->getBackImage()) << image;
    // The "3x" in the stored state must not be read as type 3 or collapse the first item.
    EXPECT_TRUE(window->getDocumentTree()->getFirstItem()->isExpanded());
    // Columns whose stored width is negative or unreadable must still be at least 15 wide, so that
    // they stay visible.
    for (FX::FXint i = 0; i < 3; i++) EXPECT_GE(window->getMessageList()->getHeader()->getItemSize(i), 15);
    // Opening a list shows that the window still works and does not merely exist.
    send(TobrelWindow::ID_PARTNER_DATA);
    EXPECT_EQ(1u, children().size());
    stop();
    // The settings saved by this round are removed so that they do not reach the next one.
    removeTree(program.settingsFile());
  }
}

}

namespace {

TEST_F(TobrelWindowTest, TheRateRefreshRunsOneDownloadAtATimeWithTheWindow) {
  // The answers are produced outside the test's own thread, so the counter is changed under a
  // lock.
  std::mutex lock;
  int asked = 0;
  LocalHttpServer bank([&](const HttpRequest&) {
    std::lock_guard<std::mutex> hold(lock);
    asked++;
    // The rates arrive as escaped XML inside the answer, with a decimal comma: "399,5" has to end
    // up in the database as 399.5.
    HttpResponse answer = ratesAnswer("&lt;Rate unit=\"1\" curr=\"EUR\"&gt;399,5&lt;/Rate&gt;");
    // The delay keeps the first download running while the second command is sent; with an
    // immediate answer the test could miss the overlap.
    answer.delayMilliseconds = 300;
    return answer;
  });
  ASSERT_TRUE(bank.ok());
  program.settings(std::string(InProcessProgram::QUIET_SETTINGS) + "MNBAddress=" + bank.url("/mnb") + "\n");
  start();
  // No thread exists until a refresh is asked for, because the quiet settings start no download.
  EXPECT_EQ(nullptr, window->getRateThread());
  send(TobrelWindow::ID_REFRESH_CURRENCIES);
  Korvane::MNBThread* first = window->getRateThread();
  ASSERT_NE(nullptr, first);
  EXPECT_TRUE(first->running());
  // A second command while the download runs changes nothing.
  send(TobrelWindow::ID_REFRESH_CURRENCIES);
  EXPECT_EQ(first, window->getRateThread());
  // Waits for the download to end; the events are run afterwards so that whatever it handed to the
  // window is handled before the rate is read.
  first->join();
  runEvents(&program.app());
  // A single request proves that the second command did not start another download. The counter
  // can be read without the lock here, since the only download has ended.
  EXPECT_EQ(1, asked);
  EXPECT_EQ("399.5", std::string(program.app().getDB()->query("select rate from t_currency where name='EUR'", true).text()));
}

}
