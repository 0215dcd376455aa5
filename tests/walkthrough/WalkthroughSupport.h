#ifndef KORVANE_TEST_WALKTHROUGHSUPPORT_H
#define KORVANE_TEST_WALKTHROUGHSUPPORT_H

#include "DBComboBox.h"
#include "DatabaseTestSupport.h"
#include "FXPrinterList.h"
#include "FXSmartCombo.h"
#include "FXSmartList.h"
#include "GuiTestSupport.h"
#include "InsideModal.h"
#include "InvoiceDataWindow.h"
#include "InvoiceItemListTable.h"
#include "InvoiceListWindow.h"
#include "MessageList.h"
#include "ModalSteps.h"
#include "PartnerPanel.h"
#include "DBIconList.h"
#include "DBSmartCombo.h"
#include "PrintTestSupport.h"
#include "ScriptedAnswers.h"
#include "SetupWizard.h"
#include "StartedProgram.h"
#include "TempEnvironment.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"
#include "WidgetActions.h"

#include <fxkeys.h>
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {

// The screens of the common sizes the program must fit, as Xvfb's -screen takes them.
const char* const COMMON_SCREENS[] = {"1366x768x24", "1280x1024x24"};
// "1366x768" of "1366x768x24".
inline std::string screenSize(const std::string& screen) { return screen.substr(0, screen.rfind('x')); }

// Chooses the screen of the private display before the program starts on it.
struct ScreenOf {
  explicit ScreenOf(const char* screen) { PrivateDisplay::screen = screen; }
  ~ScreenOf() { PrivateDisplay::screen = "1280x1024x24"; }
};

// What of the top window a user cannot reach: the window itself when it
// does not lie whole on the screen, and each shown button that lies off the
// screen or outside a frame that holds it (a scrolled frame may hide it).
inline std::vector<std::string> offScreen(FX::FXTopWindow* top) {
  std::vector<std::string> off;
  FX::FXWindow* root = top->getRoot();
  const std::string title = text(top->getTitle());
  if (top->getX() < 0 || top->getY() < 0 || top->getX() + top->getWidth() > root->getWidth() ||
      top->getY() + top->getHeight() > root->getHeight())
    off.push_back(title + " " + std::to_string(top->getX()) + "," + std::to_string(top->getY()) + " " +
                  std::to_string(top->getWidth()) + "x" + std::to_string(top->getHeight()));
  std::vector<FX::FXWindow*> pending{top};
  while (!pending.empty()) {
    FX::FXWindow* w = pending.back();
    pending.pop_back();
    if (!w->shown() || dynamic_cast<FX::FXScrollArea*>(w)) continue;
    for (FX::FXWindow* child = w->getFirst(); child; child = child->getNext()) pending.push_back(child);
    auto* button = dynamic_cast<FX::FXButton*>(w);
    if (!button) continue;
    bool hidden = false;
    FX::FXint x = 0, y = 0;
    for (FX::FXWindow* in = button; in != top && !hidden; in = in->getParent()) {
      x += in->getX();
      y += in->getY();
      FX::FXWindow* frame = in->getParent();
      hidden = x < 0 || y < 0 || x + button->getWidth() > frame->getWidth() || y + button->getHeight() > frame->getHeight();
    }
    if (hidden || top->getX() + x + button->getWidth() > root->getWidth() ||
        top->getY() + y + button->getHeight() > root->getHeight())
      off.push_back(title + ": " + text(button->getText()));
  }
  return off;
}

// A bookkeeper's day with the whole program on a fresh HOME, at the size of
// a real screen: the first start goes through the setup wizard onto a test
// database with a catalogue, prints go to PDF files named by the document.
class Walkthrough : public StartedProgram {
protected:
  static constexpr const char* OFFICE = "Irodaszerek és irodai szolgáltatások";

  std::string prints;

  void SetUp() override {
    StartedProgram::SetUp();
    if (IsSkipped()) return;
    prints = TempEnvironment::work() + "/prints";
    makeFolders(prints);
  }

  // The windows take the toolkit several passes to lay out.
  void events() {
    for (int pass = 0; pass < 4; pass++) runEvents(app());
  }
  std::string shot(FX::FXWindow* shown, const std::string& name) {
    events();
    return saveScreenshot(app(), shown, "walk-" + name);
  }
  long send(FX::FXObject* target, FX::FXuint type, FX::FXSelector id, void* data = nullptr) {
    const long handled = target->handle(nullptr, FXSEL(type, id), data);
    events();
    return handled;
  }

  // The program's first start: the main window on the whole screen, then
  // the wizard's four pages with their proposals, a test database with the
  // office catalogue and a PDF printer. `look` sees each page; `plugins`
  // loads the program's plug-in folder.
  void firstStart(const std::function<void(Korvane::SetupWizard*, int page)>& look = {}, bool plugins = false) {
    start(plugins);
    window->position(0, 0, window->getRoot()->getWidth(), window->getRoot()->getHeight());
    events();
    ScriptedAnswers sampleData({FX::MBOX_CLICKED_YES});
    InsideModal inside(app(), true, [&](FX::FXTopWindow* top) {
      Korvane::SetupWizard* wizard = dynamic_cast<Korvane::SetupWizard*>(top);
      ASSERT_NE(nullptr, wizard);
      for (int page = 0; page < 4; page++) {
        if (page == 1) choose(wizard->getCatalogueCombo(), wizard->getCatalogueCombo()->findItem(OFFICE));
        if (page == 3) {
          FX::FXWindow* settings = wizard->getContainer()->childAtIndex(3);
          FXExt::FXPrinterList* printer = controlAfter<FXExt::FXPrinterList>(settings, "Alapértelmezett nyomtató:");
          ASSERT_NE(nullptr, printer);
          typeInto(printer, ("file:" + prints + "/%ID.pdf").c_str());
        }
        events();
        if (look) look(wizard, page);
        if (page < 3) send(wizard, FX::SEL_COMMAND, FX::FXWizard::ID_NEXT);
      }
    });
    Korvane::SetupWizard::runAtStartUp(window);
    ASSERT_TRUE(inside.ran);
    EXPECT_TRUE(sampleData.allAnswered()) << sampleData.captions().size();
    events();
  }

  // Key presses and releases as the keyboard sends them to the focus window.
  void typeKey(FX::FXWindow* to, FX::FXint keysym, const FX::FXString& text = FX::FXString(), FX::FXuint state = 0) {
    FX::FXEvent event{};
    event.type = FX::SEL_KEYPRESS;
    event.code = keysym;
    event.text = text;
    event.state = state;
    to->handle(to, FXSEL(FX::SEL_KEYPRESS, 0), &event);
    event.type = FX::SEL_KEYRELEASE;
    to->handle(to, FXSEL(FX::SEL_KEYRELEASE, 0), &event);
  }
  void typeText(FX::FXWindow* to, const FX::FXString& text) {
    for (FX::FXint i = 0; i < text.length(); i = text.inc(i)) {
      const FX::FXString character = text.mid(i, text.inc(i) - i);
      typeKey(to, FX::fxucs2keysym(character.wc(0)), character);
    }
  }
  // Types into a search combo, lets its pause in typing load the list and
  // answers the rows it offers.
  std::vector<std::string> typeIntoSearch(FXExt::FXSmartCombo* combo, const FX::FXString& typed) {
    combo->getTextField()->setFocus();
    typeText(combo->getTextField(), typed);
    fireTimeout(app(), combo, FXExt::FXSmartCombo::ID_LOAD_TIMER);
    events();
    shot(window, "offered-" + text(typed));
    std::vector<std::string> offered;
    for (FX::FXint i = 0; i < combo->getList()->getNumItems(); i++)
      offered.push_back(text(combo->getList()->getItemText(i)));
    return offered;
  }
  // Down to the offered row `index` and Return.
  void pickOffered(FXExt::FXSmartCombo* combo, int index) {
    for (int i = 0; i < index; i++) typeKey(combo->getTextField(), KEY_Down);
    typeKey(combo->getTextField(), KEY_Return);
    events();
  }

  // Double-clicks the item at the end of `path` in the document tree and
  // answers the newest window of class T then.
  template <class T> T* openFromTree(const std::vector<std::string>& path, FX::FXTreeList* tree = nullptr) {
    if (!tree) tree = window->getDocumentTree();
    FX::FXTreeItem* item = nullptr;
    for (const std::string& label : path) {
      FX::FXTreeItem* level = item ? item->getFirst() : tree->getFirstItem();
      while (level && text(level->getText()) != label) level = level->getNext();
      EXPECT_NE(nullptr, level) << label;
      if (!level) return nullptr;
      item = level;
    }
    tree->setCurrentItem(item, TRUE);
    tree->makeItemVisible(item);
    events();
    window->handle(tree, FXSEL(FX::SEL_DOUBLECLICKED, tree == window->getDocumentTree()
                                                          ? Korvane::TobrelWindow::ID_INVOICE_TREE
                                                          : Korvane::TobrelWindow::ID_DEBT_TREE),
                   item);
    events();
    return newest<T>();
  }
  // The drafts list of outgoing invoices, opened from the document tree.
  Korvane::InvoiceListWindow* outgoingDrafts() {
    return openFromTree<Korvane::InvoiceListWindow>({"Kimenő bizonylatok", "Kimenő számlák", "Nyitott számlák", "Kimenő"});
  }
  // A new document from `list`, with `buyer` picked by typing when given;
  // null when the editor did not come.
  Korvane::InvoiceDataWindow* newDocument(Korvane::InvoiceListWindow* list, const FX::FXString& buyer = FX::FXString()) {
    EXPECT_NE(nullptr, list);
    if (!list) return nullptr;
    send(list->getList(), FX::SEL_COMMAND, DBIconList::ID_NEW);
    Korvane::InvoiceDataWindow* editor = newest<Korvane::InvoiceDataWindow>();
    EXPECT_NE(nullptr, editor);
    if (editor && !buyer.empty()) {
      EXPECT_EQ(1u, pickPartner(editor->getBuyerPanel(), buyer).size()) << text(buyer);
    }
    return editor;
  }
  Korvane::InvoiceDataWindow* newOutgoingInvoice(const FX::FXString& buyer = FX::FXString()) {
    return newDocument(outgoingDrafts(), buyer);
  }
  // The search combo that edits the table's current cell, or null.
  FXExt::FXSmartCombo* cellSearch(FX::FXTable* table) {
    for (FX::FXWindow* child = table->getFirst(); child; child = child->getNext())
      if (auto* combo = dynamic_cast<FXExt::FXSmartCombo*>(child)) return combo;
    return nullptr;
  }

  // Types `typed` into the cell as the user does and ends the edit with Return.
  void typeCell(FX::FXTable* table, int row, int column, const FX::FXString& typed) {
    table->setCurrentItem(row, column, TRUE);
    table->startInput(row, column);
    FX::FXTextField* field = nullptr;
    for (FX::FXWindow* child = table->getFirst(); child && !field; child = child->getNext()) {
      if (auto* combo = dynamic_cast<FXExt::FXButtonField*>(child)) field = combo->getTextField();
      else field = dynamic_cast<FX::FXTextField*>(child);
    }
    ASSERT_NE(nullptr, field) << row << "," << column;
    field->selectAll();
    typeText(field, typed);
    table->acceptInput(TRUE);
    events();
  }

  // Chooses `choice` in a cell that offers a list, as a click in it does.
  void chooseInCell(FX::FXTable* table, int row, int column, const FX::FXString& choice) {
    table->setCurrentItem(row, column, TRUE);
    table->startInput(row, column);
    FX::FXComboBox* combo = nullptr;
    for (FX::FXWindow* child = table->getFirst(); child && !combo; child = child->getNext())
      combo = dynamic_cast<FX::FXComboBox*>(child);
    ASSERT_NE(nullptr, combo) << row << "," << column;
    const FX::FXint index = combo->findItem(choice);
    ASSERT_GE(index, 0) << text(choice);
    combo->setCurrentItem(index, TRUE);
    table->acceptInput(TRUE);
    events();
  }
  // The codes (after the window key) of the messages the panel shows for `source`.
  std::vector<std::string> shownCodes(FX::FXObject* source, const FX::FXString& key) {
    std::vector<std::string> codes;
    const auto* all = window->getMessageList()->rowsOf(source);
    for (FX::FXint i = 0; all && i < all->no(); i++) {
      if ((*all)[i]->isMarkedForRemoval()) continue;
      codes.push_back(text((*all)[i]->getMessage()->code).substr(size_t(key.length())));
    }
    return codes;
  }

  // Chooses repair `choice` (the check box for -1) of the shown message
  // with that code and presses the panel's repair button.
  void repair(FX::FXObject* source, const FX::FXString& key, const std::string& code, int choice) {
    Korvane::MessageList* panel = window->getMessageList();
    const auto* all = panel->rowsOf(source);
    bool found = false;
    for (FX::FXint i = 0; all && i < all->no(); i++) {
      Korvane::MessageRow* row = (*all)[i];
      const bool chosen = !row->isMarkedForRemoval() && text(row->getMessage()->code) == text(key) + code;
      found = found || chosen;
      for (FX::FXWindow* cell = row->getFirst(); cell; cell = cell->getNext()) {
        if (auto* box = dynamic_cast<FX::FXCheckButton*>(cell)) box->setCheck(chosen && choice < 0);
        if (auto* menu = dynamic_cast<FX::FXOptionMenu*>(cell)) menu->setCurrentNo(chosen && choice > 0 ? choice : 0);
      }
    }
    ASSERT_TRUE(found) << code;
    send(panel, FX::SEL_COMMAND, Korvane::MessageList::ID_REPAIR);
  }

  // Picks the counterparty by typing the start of its name into the panel's
  // name search and taking the first offered row; answers the offered names.
  std::vector<std::string> pickPartner(Korvane::PartnerPanel* panel, const FX::FXString& typed) {
    FXExt::FXSmartCombo* name = panel->getnameInput();
    std::vector<std::string> offered = typeIntoSearch(name, typed);
    if (!offered.empty()) pickOffered(name, 0);
    return offered;
  }
  // A new row whose name cell finds a catalogue item by typing; the first
  // offered item is taken and the quantity typed.
  std::vector<std::string> addCatalogueLine(Korvane::InvoiceDataWindow* editor, const FX::FXString& typed,
                                            const FX::FXString& quantity) {
    Korvane::InvoiceItemListTable* table = editor->getItemTable();
    send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
    const int row = table->getNumRows() - 1;
    FXExt::FXSmartCombo* cell = cellSearch(table);
    EXPECT_NE(nullptr, cell);
    if (!cell) return {};
    std::vector<std::string> offered = typeIntoSearch(cell, typed);
    if (!offered.empty()) pickOffered(cell, 0);
    table->acceptInput(TRUE);
    events();
    typeCell(table, row, Korvane::InvoiceItemListTable::QUANTITY, quantity);
    return offered;
  }
  // A new row typed by hand: name, unit price, quantity, unit and VAT key.
  void addTypedLine(Korvane::InvoiceDataWindow* editor, const FX::FXString& name, const FX::FXString& price,
                    const FX::FXString& quantity, const FX::FXString& unit, const FX::FXString& vat) {
    Korvane::InvoiceItemListTable* table = editor->getItemTable();
    send(table, FX::SEL_COMMAND, Korvane::DBTable::ID_NEWROW);
    const int row = table->getNumRows() - 1;
    FXExt::FXSmartCombo* cell = cellSearch(table);
    ASSERT_NE(nullptr, cell);
    typeText(cell->getTextField(), name);
    table->acceptInput(TRUE);
    events();
    typeCell(table, row, Korvane::InvoiceItemListTable::PRICE, price);
    typeCell(table, row, Korvane::InvoiceItemListTable::QUANTITY, quantity);
    chooseInCell(table, row, Korvane::InvoiceItemListTable::UNIT, unit);
    chooseInCell(table, row, Korvane::InvoiceItemListTable::VAT, vat);
  }
  // The pause after the last edit runs the document's check.
  void pauseForCheck(Korvane::InvoiceDataWindow* editor) {
    fireTimeout(app(), editor, Korvane::DBForm::ID_CHECK);
    events();
  }
  // A draft outgoing invoice to "Minta" of three reams of copy paper paid in
  // cash, checked; null when the editor did not come.
  Korvane::InvoiceDataWindow* copyPaperForCash() {
    Korvane::InvoiceDataWindow* editor = newOutgoingInvoice("Minta");
    EXPECT_NE(nullptr, editor);
    if (!editor) return nullptr;
    EXPECT_EQ(std::vector<std::string>{"Másolópapír A4, 500 lap"}, addCatalogueLine(editor, "Másoló", "3"));
    Korvane::DBComboBox* payment = editor->getPaymentCombo();
    choose(payment, payment->findItem("Készpénz"));
    events();
    pauseForCheck(editor);
    return editor;
  }
  // What the summary strip under the lines reads.
  std::string summary(Korvane::InvoiceDataWindow* editor) {
    std::string shown;
    for (FX::FXWindow* w = editor->getSummaryMatrix()->getFirst(); w; w = w->getNext())
      if (auto* label = dynamic_cast<FX::FXLabel*>(w)) shown += (shown.empty() ? "" : " ") + text(label->getText());
    return shown;
  }
  // OK in the editor: its questions answered by `answers`, the printing
  // dialogs (printer, copies, preview) accepted as they come, each looked
  // at under `name`. Answers the questions' captions and the dialogs' titles.
  std::pair<std::vector<std::string>, std::vector<std::string>> ok(Korvane::InvoiceDataWindow* editor,
                                                                   std::vector<FX::FXuint> answers,
                                                                   const std::string& name, int dialogs = 3) {
    ScriptedAnswers boxes(answers);
    std::vector<ModalSteps::Step> steps;
    for (int i = 0; i < dialogs; i++)
      steps.push_back({true, [this, name, i](FX::FXTopWindow* d) {
                         shot(d, name + "-" + std::to_string(i + 1));
                         std::vector<std::string> dead;
                         deadCommands(d, text(d->getTitle()), dead);
                         EXPECT_TRUE(dead.empty()) << ::testing::PrintToString(dead);
                       }});
    ModalSteps printing(app(), steps);
    send(editor, FX::SEL_COMMAND, Korvane::DBForm::ID_OK);
    EXPECT_TRUE(boxes.allAnswered()) << ::testing::PrintToString(boxes.captions());
    return {boxes.captions(), printing.titles};
  }
  // The PDF a document of that reference printed to.
  std::string printed(const std::string& reference) const {
    std::string name = reference;
    for (char& c : name)
      if (c == '/') c = '-';
    return prints + "/" + name + ".pdf";
  }

  // The entry `caption` (as the menu shows it) of the menu button `button`
  // under `in`, enabled or not as the window's update makes it.
  FX::FXMenuCommand* menuEntry(FX::FXWindow* in, const std::string& button, const std::string& caption) {
    FX::FXMenuButton* menu = withText<FX::FXMenuButton>(in, button);
    if (!menu || !menu->getMenu()) return nullptr;
    FX::FXMenuCommand* entry = withText<FX::FXMenuCommand>(menu->getMenu(), caption);
    if (entry) entry->handle(entry, FXSEL(FX::SEL_UPDATE, 0), nullptr);
    return entry;
  }
  // The entry `caption` of the main window's menu `title`, chosen.
  void chooseMenu(const std::string& title, const std::string& caption) {
    FX::FXMenuTitle* menu = withText<FX::FXMenuTitle>(window, title);
    ASSERT_NE(nullptr, menu) << title;
    FX::FXMenuCommand* entry = withText<FX::FXMenuCommand>(menu->getMenu(), caption);
    ASSERT_NE(nullptr, entry) << caption;
    press(entry);
  }
  static bool handles(FX::FXObject* target, FX::FXSelector selector) {
    for (const FX::FXMetaClass* kind = target->getMetaClass(); kind; kind = kind->getBaseClass())
      if (kind->search(FXSEL(FX::SEL_COMMAND, selector))) return true;
    return false;
  }
  // Every command widget under `in` (menu panes of buttons and cascades
  // included) whose target has no command handler for its message.
  void deadCommands(FX::FXWindow* in, const std::string& path, std::vector<std::string>& dead) {
    for (FX::FXWindow* w = in->getFirst(); w; w = w->getNext()) {
      std::string here = path;
      if (auto* label = dynamic_cast<FX::FXLabel*>(w)) here += "/" + text(label->getText());
      const bool command = dynamic_cast<FX::FXMenuCommand*>(w) || (dynamic_cast<FX::FXButton*>(w) && !dynamic_cast<FX::FXMenuButton*>(w));
      // The child-window area hands its commands to the active window.
      const bool forwarded = w->getTarget() && w->getTarget()->isMemberOf(FXMETACLASS(FX::FXMDIClient));
      if (command && w->getTarget() && !forwarded &&
          !handles(w->getTarget(), w->getSelector()))
        dead.push_back(here + " [" + w->getClassName() + " " + std::to_string(w->getSelector()) + " " + text(w->getParent()->getClassName()) + "] -> " + w->getTarget()->getClassName());
      if (command && !w->getTarget()) dead.push_back(here + " -> (none)");
      FX::FXPopup* pane = nullptr;
      if (auto* title = dynamic_cast<FX::FXMenuTitle*>(w)) pane = title->getMenu();
      if (auto* cascade = dynamic_cast<FX::FXMenuCascade*>(w)) pane = cascade->getMenu();
      if (auto* button = dynamic_cast<FX::FXMenuButton*>(w)) pane = button->getMenu();
      if (pane) deadCommands(pane, here, dead);
      deadCommands(w, here, dead);
    }
  }
  // The row `index` of a document list opened as a double click does.
  void openRow(DBIconList* rows, int index) {
    rows->setCurrentItem(index);
    rows->selectItem(index);
    send(rows->getTarget(), FX::SEL_DOUBLECLICKED, rows->getSelector(), (void*)(FX::FXival)index);
  }
  void openRow(Korvane::DocumentListWindow* list, int index) { openRow(list->getList(), index); }

  // The newest child window of class T.
  template <class T> T* newest() const {
    std::vector<T*> all = children<T>();
    return all.empty() ? nullptr : all.back();
  }
};

}

#endif
