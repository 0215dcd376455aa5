#include "CatalogueListWindows.h"
#include "PartnerDataWindow.h"
#include "PluginContainer.h"
#include "PluginSettingsDialogBox.h"
#include "SettingsWindow.h"
#include "WalkthroughSupport.h"
#include "BankAccountWidget.h"

#include <filesystem>
#include <set>

using namespace KorvaneTest;

namespace {

// Entries of the main window's menus that leave the program, start a browser
// or reach the network, and the window menu's arrangements.
const char* const NOT_OPENED[] = {"Kilépés", "Kézikönyv", "Frissítés ellenőrzése", "Árfolyamok frissítése",
                                  "Szinkronizálás webáruházzal"};
const char* const NOT_OPENED_MENUS[] = {"Ablak", "Kilépés"};

// Where the plug-ins' services are: a port nobody listens on.
const std::string CLOSED = "https://127.0.0.1:1";

// While it lives, every modal dialog that comes (one opened inside another
// too) is handed to `look`, then to `then`, which may act in it and answers
// whether it is accepted as its OK button does; else it is cancelled as its
// Cancel button does, and ended by force when it stays.
class EveryModal : public FX::FXObject {
public:
  EveryModal(FX::FXApp* app, std::function<void(FX::FXTopWindow*)> look,
             std::function<bool(FX::FXTopWindow*)> then = {})
      : app(app), look(std::move(look)), then(std::move(then)) {
    app->addTimeout(this, 1, 0);
  }
  ~EveryModal() override { app->removeTimeout(this, 1); }
  EveryModal(const EveryModal&) = delete;
  EveryModal& operator=(const EveryModal&) = delete;

  std::vector<std::string> titles;

  long handle(FX::FXObject*, FX::FXSelector, void*) override {
    app->addTimeout(this, 1, 1);
    FX::FXTopWindow* dialog = dynamic_cast<FX::FXTopWindow*>(app->getModalWindow());
    if (!dialog || dialog == busy) return 1;
    FX::FXTopWindow* outer = busy;
    busy = dialog;
    for (int pass = 0; pass < 4; pass++) app->runWhileEvents();
    titles.push_back(text(dialog->getTitle()));
    look(dialog);
    const bool yes = then && then(dialog);
    if (app->getModalWindow() == dialog)
      dialog->handle(this, FXSEL(FX::SEL_COMMAND, yes ? FX::FXDialogBox::ID_ACCEPT : FX::FXDialogBox::ID_CANCEL), nullptr);
    // A dialog that its answer left shown stays: its loop is ended.
    if (app->getModalWindow() == dialog && dialog->shown()) app->stopModal(dialog, 0);
    busy = outer;
    return 1;
  }

private:
  FX::FXApp* app;
  std::function<void(FX::FXTopWindow*)> look;
  std::function<bool(FX::FXTopWindow*)> then;
  FX::FXTopWindow* busy = nullptr;
};

// Every window of the program, opened as a user opens it, on a screen of
// each common size: it lies on the screen and its buttons show.
class ScreensWalk : public ::testing::WithParamInterface<const char*>, public ScreenOf, public Walkthrough {
protected:
  ScreensWalk() : ScreenOf(GetParam()) {}

  // The program with every delivered plug-in; the reporting plug-in's
  // first-run form is reached from the settings instead, the socket
  // interface listens on a port of the system's choice, and the services
  // the plug-ins reach are a closed port of this machine.
  void firstStartWithPlugins(const std::string& more = "") {
    const std::string delivered = KORVANE_BUILD_PREFIX "/share/korvane/plugins";
    for (const auto& file : std::filesystem::directory_iterator(delivered))
      if (file.path().extension() == ".plugin") program.deliveredPlugin(file.path().stem().string());
    program.settings(std::string(InProcessProgram::QUIET_SETTINGS) +
                     "[KorvanePluginNAVESzamla]\nHideWizard=1\nServiceLocation=" + CLOSED + "/invoiceService/v2\n"
                     "[KorvanePluginWebShop]\nServiceLocation=" + CLOSED + "/api/\n"
                     "[KorvanePluginVTSZBrowser]\nAddress=" + CLOSED + "\n"
                     "[KorvanePluginTEAORBrowser]\nAddress=" + CLOSED + "\n"
                     "[SocketIntegration]\nPort=0\n" + more);
    firstStart({}, true);
  }

  // A PNG of the window, and what of it lies out of reach.
  void look(FX::FXTopWindow* top, const std::string& name) {
    std::string file = screenSize(GetParam()) + "-" + name;
    for (char& c : file)
      if (c == '/' || c == ' ' || c == ':') c = '_';
    shot(top, file);
    EXPECT_EQ(std::vector<std::string>{}, offScreen(top)) << name;
  }

  // Looks at the window `top` on each page of the page switchers and tab
  // books under `within`, its folded frames unfolded.
  void lookAtEveryPage(FX::FXTopWindow* top, FX::FXWindow* within, const std::string& name) {
    std::vector<FX::FXWindow*> books;
    std::vector<FX::FXWindow*> pending{within};
    while (!pending.empty()) {
      FX::FXWindow* w = pending.back();
      pending.pop_back();
      if (dynamic_cast<FX::FXSwitcher*>(w) || dynamic_cast<FX::FXTabBook*>(w)) books.push_back(w);
      // A check button folds a frame when it targets a window; others target data.
      auto* fold = dynamic_cast<FX::FXCheckButton*>(w);
      auto* folded = fold ? dynamic_cast<FX::FXWindow*>(fold->getTarget()) : nullptr;
      if (folded && fold->getSelector() == FX::FXWindow::ID_TOGGLESHOWN && !folded->shown()) press(fold);
      for (FX::FXWindow* child = w->getLast(); child; child = child->getPrev()) pending.push_back(child);
    }
    laidOut(top);
    look(top, name);
    for (FX::FXWindow* book : books) {
      auto* tabs = dynamic_cast<FX::FXTabBook*>(book);
      const FX::FXint count = tabs ? book->numChildren() / 2 : book->numChildren();
      const FX::FXint shown = tabs ? tabs->getCurrent() : static_cast<FX::FXSwitcher*>(book)->getCurrent();
      for (FX::FXint page = 0; page < count; page++) {
        // The pages that hold this book open first.
        for (FX::FXWindow* w = book; w != within; w = w->getParent()) {
          FX::FXWindow* holder = w->getParent();
          if (auto* outer = dynamic_cast<FX::FXSwitcher*>(holder)) outer->setCurrent(holder->indexOfChild(w));
          if (auto* outer = dynamic_cast<FX::FXTabBook*>(holder)) outer->setCurrent(holder->indexOfChild(w) / 2);
        }
        if (tabs) tabs->setCurrent(page);
        else static_cast<FX::FXSwitcher*>(book)->setCurrent(page);
        laidOut(top);
        look(top, name + "-" + std::to_string(books.size() > 1 ? indexOf(books, book) : 0) + "." + std::to_string(page));
      }
      if (tabs) tabs->setCurrent(shown);
      else static_cast<FX::FXSwitcher*>(book)->setCurrent(shown);
    }
  }
  // The toolkit lays a changed window out when it idles, which a modal
  // loop driven by a test does not reach.
  void laidOut(FX::FXTopWindow* top) {
    top->layout();
    events();
  }
  static size_t indexOf(const std::vector<FX::FXWindow*>& all, FX::FXWindow* one) {
    return size_t(std::find(all.begin(), all.end(), one) - all.begin());
  }

  // Does `open` and looks at every window it opens on its every page: each
  // modal dialog on the way (then handed to `then` and cancelled unless it
  // answers true), each new child window in the main window and each new
  // top window (then closed). Message boxes are answered by their refusing
  // button unless `boxes` is off. Answers the titles of what opened.
  std::vector<std::string> lookAtWhatOpens(const std::string& name, const std::function<void()>& open,
                                           const std::function<bool(FX::FXTopWindow*)>& then = {}, bool boxes = true) {
    std::vector<std::string> opened;
    std::unique_ptr<ScriptedAnswers> answers(boxes ? new ScriptedAnswers : nullptr);
    const std::vector<FX::FXMDIChild*> before = children<FX::FXMDIChild>();
    const std::set<FX::FXWindow*> tops = shownTops();
    {
      EveryModal modal(app(), [&](FX::FXTopWindow* dialog) {
        lookAtEveryPage(dialog, dialog, name + "-" + text(dialog->getTitle()));
      }, then);
      open();
      events();
      opened = modal.titles;
    }
    for (FX::FXMDIChild* child : children<FX::FXMDIChild>()) {
      if (std::find(before.begin(), before.end(), child) != before.end()) continue;
      opened.push_back(text(child->getTitle()));
      lookAtEveryPage(window, child, name + "-" + text(child->getTitle()));
      EveryModal closing(app(), [](FX::FXTopWindow*) {});
      child->close(TRUE);
      events();
    }
    for (FX::FXWindow* top : shownTops()) {
      if (tops.count(top)) continue;
      auto* shell = dynamic_cast<FX::FXTopWindow*>(top);
      if (!shell) continue;
      opened.push_back(text(shell->getTitle()));
      lookAtEveryPage(shell, shell, name + "-" + text(shell->getTitle()));
      shell->hide();
      events();
    }
    return opened;
  }

  // Every widget of class T under `in`.
  template <class T> static std::vector<T*> all(FX::FXWindow* in) {
    std::vector<T*> found;
    for (FX::FXWindow* child = in->getFirst(); child; child = child->getNext()) {
      if (T* one = dynamic_cast<T*>(child)) found.push_back(one);
      std::vector<T*> inner = all<T>(child);
      found.insert(found.end(), inner.begin(), inner.end());
    }
    return found;
  }
  Korvane::Plugin::PluginContainer* nav() {
    for (FX::FXint i = 0; i < program.app().plugins.no(); i++)
      if (program.app().plugins[i]->name == "KorvanePluginNAVESzamla") return program.app().plugins[i];
    return nullptr;
  }

  std::set<FX::FXWindow*> shownTops() const {
    std::set<FX::FXWindow*> shown;
    for (FX::FXWindow* top = window->getRoot()->getFirst(); top; top = top->getNext())
      if (top->shown()) shown.insert(top);
    return shown;
  }

  // The enabled commands of a menu pane and of the panes it cascades to, with their path.
  void commandsOf(FX::FXPopup* pane, const std::string& path, std::vector<std::pair<std::string, FX::FXMenuCommand*>>& into) {
    for (FX::FXWindow* w = pane->getFirst(); w; w = w->getNext()) {
      if (auto* cascade = dynamic_cast<FX::FXMenuCascade*>(w)) {
        commandsOf(cascade->getMenu(), path + "/" + text(cascade->getText()), into);
        continue;
      }
      auto* entry = dynamic_cast<FX::FXMenuCommand*>(w);
      if (!entry || !entry->getTarget()) continue;
      entry->getTarget()->handle(entry, FXSEL(FX::SEL_UPDATE, entry->getSelector()), nullptr);
      const std::string caption = text(entry->getText());
      if (!entry->isEnabled() || caption.empty() ||
          std::find(std::begin(NOT_OPENED), std::end(NOT_OPENED), caption) != std::end(NOT_OPENED))
        continue;
      into.push_back({path + "/" + caption, entry});
    }
  }
};

TEST_P(ScreensWalk, EveryWindowTheMenusOpenFitsTheScreenWithItsButtons) {
  firstStartWithPlugins();
  look(window, "main");
  std::vector<std::pair<std::string, FX::FXMenuCommand*>> entries;
  for (FX::FXWindow* w = window->getMenuBar()->getFirst(); w; w = w->getNext()) {
    auto* title = dynamic_cast<FX::FXMenuTitle*>(w);
    if (!title || std::find(std::begin(NOT_OPENED_MENUS), std::end(NOT_OPENED_MENUS), text(title->getText())) !=
                      std::end(NOT_OPENED_MENUS))
      continue;
    commandsOf(title->getMenu(), text(title->getText()), entries);
  }
  FX::FXMenuButton* newWindow = findWidget<FX::FXMenuButton>(window, [](FX::FXMenuButton* b) {
    return text(b->getTipText()) == "Új ablak";
  });
  ASSERT_NE(nullptr, newWindow);
  commandsOf(newWindow->getMenu(), "Új ablak", entries);
  ASSERT_GT(entries.size(), 30u);
  for (const auto& entry : entries) {
    SCOPED_TRACE(entry.first);
    const std::vector<std::string> opened = lookAtWhatOpens(entry.first, [&] { press(entry.second); });
    EXPECT_FALSE(opened.empty()) << entry.first;
  }
}

TEST_P(ScreensWalk, EveryWindowOpenedFromAnotherFitsTheScreenWithItsButtons) {
  firstStartWithPlugins();
  std::string lines;
  for (int i = 1; i <= 60; i++) lines += "A(z) 2026/0000" + std::to_string(i) + " számla nem exportálható.\n";
  std::string line;
  for (int i = 0; i < 30; i++) line += "Hosszú hibaüzenet egy sorban. ";
  const auto box = [this](const std::string& said) {
    return [this, said] { FXExt::FXPrompt::error(window, FX::MBOX_OK, "Hiba", "%s", said.c_str()); };
  };
  const auto never = [](FX::FXTopWindow*) { return false; };
  FX::FXTopWindow* settingsWindow = nullptr;
  const auto newPartner = [this] {
    send(window, FX::SEL_COMMAND, Korvane::TobrelWindow::ID_NEW_PARTNER);
    return newest<Korvane::PartnerDataWindow>();
  };
  const struct {
    const char* name;
    std::function<void()> open;
    std::function<bool(FX::FXTopWindow*)> then;
    bool boxes;
    std::vector<std::string> opened;
  } cases[] = {
    {"box-of-many-lines", box(lines), never, false, {"Hiba"}},
    {"box-of-a-long-line", box(line), never, false, {"Hiba"}},
    // The plug-ins' settings from the settings' plug-in page.
    {"plugin-settings", [this] { chooseMenu("Beállítások", "Beállítások"); },
     [this, &settingsWindow](FX::FXTopWindow* dialog) -> bool {
       // A plug-in's OK and Mégsem are the settings window's own in size.
       if (auto* box = dynamic_cast<Korvane::Plugin::UI::PluginSettingsDialogBox*>(dialog)) {
         for (const char* caption : {"OK", "Mégsem"}) {
           FX::FXButton* own = withText<FX::FXButton>(box->buttonFrame, caption);
           FX::FXButton* program = withText<FX::FXButton>(settingsWindow, caption);
           EXPECT_TRUE(own && program) << text(dialog->getTitle()) << " " << caption;
           if (!own || !program) continue;
           EXPECT_EQ(program->getWidth(), own->getWidth()) << text(dialog->getTitle()) << " " << caption;
           EXPECT_EQ(program->getHeight(), own->getHeight()) << text(dialog->getTitle()) << " " << caption;
         }
       }
       if (!dynamic_cast<Korvane::SettingsWindow*>(dialog)) return false;
       settingsWindow = dialog;
       for (FX::FXButton* b : all<FX::FXButton>(dialog))
         if (b->getSelector() == Korvane::Plugin::PluginContainer::ID_SETTINGS && b->getTarget() &&
             b->getTarget()->handle(b, FXSEL(FX::SEL_UPDATE, b->getSelector()), nullptr))
           press(b);
       return false;
     }, true, {}},
    // The reporting plug-in's form with its expert frame, and its first-run form.
    {"reporting-expert", [this] { nav()->handle(nullptr, FXSEL(FX::SEL_COMMAND, Korvane::Plugin::PluginContainer::ID_SETTINGS), nullptr); },
     [this](FX::FXTopWindow* dialog) {
       FX::FXCheckButton* expert = withText<FX::FXCheckButton>(dialog, "Szakértő beállítások");
       if (!expert) return false;
       // No empty band: the form is as high as what it shows, folded and unfolded.
       EXPECT_EQ(dialog->getDefaultHeight(), dialog->getHeight());
       leftClick(app(), expert);
       laidOut(dialog);
       EXPECT_EQ(dialog->getDefaultHeight(), dialog->getHeight());
       look(dialog, "reporting-expert-shown");
       return false;
     }, true, {"Beállítások: NAV E-Számla"}},
    {"reporting-first-run", [this] { nav()->onSettings(nav(), 0, nullptr); }, never, true, {"Beállítások: NAV E-Számla"}},
    {"bank-accounts", [&] {
       Korvane::PartnerDataWindow* partner = newPartner();
       ASSERT_NE(nullptr, partner);
       press(partner->getBankAccount()->getDetailsButton());
     }, never, true, {"Számlaszámok részletei", "Partner adatai"}},
    // The list's column choice accepted opens its preview.
    {"list-print", [this] {
       chooseMenu("Beállítások", "Partnerek");
       auto* list = newest<Korvane::CatalogueListWindow>();
       ASSERT_NE(nullptr, list);
       send(list->getList(), FX::SEL_COMMAND, DBIconList::ID_PRINT);
     }, [](FX::FXTopWindow* dialog) { return text(dialog->getTitle()) == "Nyomtatás"; }, true,
     {"Nyomtatás", "Lista nyomtatása", "Partnerek listája"}},
    {"invoice-preview", [this] {
       Korvane::InvoiceDataWindow* editor = newOutgoingInvoice("Minta");
       ASSERT_NE(nullptr, editor);
       press(editor->getPrintPreviewButton());
     }, never, true, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::string> opened = lookAtWhatOpens(c.name, c.open, c.then, c.boxes);
    if (!c.opened.empty()) EXPECT_EQ(c.opened, opened);
    else EXPECT_FALSE(opened.empty());
  }
}

TEST_P(ScreensWalk, EveryWindowAnIssuedInvoiceOpensFitsTheScreenWithItsButtons) {
  // The web shop, which asks to log in when a document moves stock, is walked from the menus.
  firstStartWithPlugins("[Plugins]\nKorvanePluginWebShop=false\n");
  Korvane::InvoiceDataWindow* editor = copyPaperForCash();
  ASSERT_NE(nullptr, editor);
  ok(editor, {FX::MBOX_CLICKED_YES}, screenSize(GetParam()) + "-issue");
  auto* issued = openFromTree<Korvane::InvoiceListWindow>({"Kimenő bizonylatok", "Kimenő számlák", "Rögzített számlák", "Kimenő"});
  ASSERT_NE(nullptr, issued);
  ASSERT_EQ(1, issued->getList()->getNumItems());
  // The issued invoice's editor, opened anew when an entry has closed it.
  Korvane::InvoiceDataWindow* original = nullptr;
  const auto reopened = [&] {
    const std::vector<Korvane::InvoiceDataWindow*> open = children<Korvane::InvoiceDataWindow>();
    if (std::find(open.begin(), open.end(), original) == open.end()) {
      openRow(issued, 0);
      original = newest<Korvane::InvoiceDataWindow>();
    }
    return original;
  };
  ASSERT_NE(nullptr, reopened());
  look(window, "issued");
  // The follow-up documents, the actions and the editor's settings, but the
  // partner check that reaches the network.
  const auto entries = [&] {
    std::vector<std::pair<std::string, FX::FXMenuCommand*>> found;
    for (FX::FXMenuButton* button : all<FX::FXMenuButton>(reopened()))
      if (button->shown() && button->getMenu()) commandsOf(button->getMenu(), "issued/" + text(button->getText()), found);
    return found;
  };
  std::vector<std::string> walked;
  for (size_t i = 0; i < entries().size(); i++) {
    const auto entry = entries()[i];
    if (entry.first.find("NAV ellenőrzése") != std::string::npos) continue;
    SCOPED_TRACE(entry.first);
    walked.push_back(entry.first);
    lookAtWhatOpens(entry.first, [&] { press(entry.second); });
  }
  for (const char* followUp : {"Sztornó", "Helyesbítés"})
    EXPECT_NE(walked.end(), std::find_if(walked.begin(), walked.end(), [&](const std::string& path) {
      return path.find(followUp) != std::string::npos;
    })) << followUp << " " << ::testing::PrintToString(walked);
}

// A new invoice opened in the main window shows its lines without the
// editor scrolling: six rows at least, more on a taller screen.
TEST_P(ScreensWalk, TheEditorShowsItsLineTableWithoutScrolling) {
  firstStartWithPlugins();
  Korvane::InvoiceDataWindow* editor = newOutgoingInvoice();
  ASSERT_NE(nullptr, editor);
  laidOut(window);
  look(window, "editor-lines");
  Korvane::InvoiceItemListTable* lines = editor->getItemTable();
  FX::FXScrollWindow* scroll = nullptr;
  for (FX::FXWindow* w = lines->getParent(); w && !scroll; w = w->getParent()) scroll = dynamic_cast<FX::FXScrollWindow*>(w);
  ASSERT_NE(nullptr, scroll);
  EXPECT_FALSE(scroll->verticalScrollBar()->shown());
  EXPECT_LE(scroll->getContentHeight(), scroll->getViewportHeight());
  const FX::FXint usable = lines->getHeight() - lines->getMarginTop() - lines->getMarginBottom() -
                           lines->getColumnHeaderHeight() -
                           (lines->horizontalScrollBar()->shown() ? lines->horizontalScrollBar()->getHeight() : 0);
  const FX::FXint rows = usable / lines->getDefRowHeight();
  EXPECT_GE(rows, screenSize(GetParam()) == "1366x768" ? 6 : 12);
}

INSTANTIATE_TEST_SUITE_P(Screens, ScreensWalk, ::testing::ValuesIn(COMMON_SCREENS),
                         [](const ::testing::TestParamInfo<const char*>& info) { return screenSize(info.param); });

}
