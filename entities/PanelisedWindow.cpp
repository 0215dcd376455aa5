/*
 * A form whose content is split into pages: its own first page, then one for each handler that
 * plug-in modules supply. create() builds the pages and the buttons that switch between them. OK
 * and Cancel are passed to the handlers in page order, and a negative answer from one stops the
 * round. storeWithPages puts the record and the pages' data into one transaction, so that they are
 * stored together or not at all.
 */
#include "PanelisedWindow.h"

#include "DBTransaction.h"
#include "PanelProvider.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"

#include <libintl.h>

#include <memory>

namespace Korvane {

FXDEFMAP(PanelisedWindow) PanelisedWindowMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, DBForm::ID_OK, PanelisedWindow::onOkButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, DBForm::ID_CANCEL, PanelisedWindow::onCancelButtonClicked),
  FXMAPFUNC(FX::SEL_COMMAND, PanelisedWindow::ID_PANEL, PanelisedWindow::onPanelChanged),
};

FXIMPLEMENT_ABSTRACT(PanelisedWindow, DBForm, PanelisedWindowMap, ARRAYNUMBER(PanelisedWindowMap))

namespace {

const FX::FXuint pageButtonOptions = FX::BUTTON_TOOLBAR | FX::FRAME_RAISED | FX::ICON_BEFORE_TEXT | FX::LAYOUT_FILL_Y;

// Collects the page handlers of the accepting panel-provider modules in
// the collation order of their names; equal names keep the walk's order.
class HandlerCollector : public Plugin::PluginModuleEnumerator {
public:
  HandlerCollector(PanelisedWindow* window, Tobrel* app, std::vector<Plugin::PanelProvider::Handler*>& handlers)
      : window(window), app(app), handlers(handlers) {}

  // Modules of another type, those that decline the window and those without a handler are passed
  // over. Each path answers 0, whether or not a handler was added.
  int enumerate(Plugin::PluginModule* module) override {
    Plugin::PanelProvider::Plugin* provider = dynamic_cast<Plugin::PanelProvider::Plugin*>(module);
    if (!provider || !provider->acceptWindow(window)) return 0;
    Plugin::PanelProvider::Handler* handler = provider->getHandler(window);
    if (!handler) return 0;
    const FX::FXString name = handler->getPanelName();
    // Searches from the back for the place. With A and C present, B steps over C, stops at A and
    // goes in at index 1. Since only a greater name is stepped over, an equal one stays in front.
    size_t place = handlers.size();
    while (place > 0 && app->compare(handlers[place - 1]->getPanelName(), name) > 0) place--;
    handlers.insert(handlers.begin() + static_cast<std::ptrdiff_t>(place), handler);
    return 0;
  }

private:
  PanelisedWindow* window;
  Tobrel* app;
  std::vector<Plugin::PanelProvider::Handler*>& handlers;
};

}

PanelisedWindow::PanelisedWindow() : switcher(nullptr), pageButtons(nullptr), pageSeparator(nullptr) {}

PanelisedWindow::PanelisedWindow(FX::FXMDIClient* client, const FX::FXString& title, FX::FXIcon* icon,
                                 FX::FXPopup* menu, FX::FXuint options, int x, int y, int width, int height)
    : DBForm(client, title, icon, menu, options, x, y, width, height),
      switcher(nullptr),
      pageButtons(nullptr),
      pageSeparator(nullptr) {}

PanelisedWindow::~PanelisedWindow() {
  // The window owns its handlers. They go before the base class destroys the widgets, so the page
  // frames still exist while the handlers are deleted.
  for (Plugin::PanelProvider::Handler* handler : handlers) delete handler;
  handlers.clear();
}

void PanelisedWindow::collectHandlers() {
  // The cast is unchecked: the window must belong to a Tobrel application.
  Tobrel* app = static_cast<Tobrel*>(getApp());
  HandlerCollector collector(this, app, handlers);
  app->enumeratePluginModules(&collector, FXMETACLASS(Plugin::PanelProvider::Plugin));
}

// Call it only once, as each run builds a new switcher and collects the handlers again. The order
// of building counts: the own page is the switcher's child 0, so the page of handlers[i] is child
// i + 1.
void PanelisedWindow::create() {
  switcher = new FX::FXSwitcher(getContentFrame(), FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4);
  // Makes the switcher report a change of page to onPanelChanged.
  switcher->setTarget(this);
  switcher->setSelector(ID_PANEL);
  FX::FXVerticalFrame* ownPage =
      new FX::FXVerticalFrame(switcher, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
  pageButtons = new FX::FXHorizontalFrame(getButtonRow(), FX::LAYOUT_LEFT | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0,
                                          0, 1, 0);
  pageSeparator = new FX::FXVerticalSeparator(getButtonRow(), FX::SEPARATOR_GROOVE | FX::LAYOUT_LEFT | FX::LAYOUT_FILL_Y);
  new FX::FXButton(pageButtons, gettext("Alapadatok"), getIcon(), switcher, FX::FXSwitcher::ID_OPEN_FIRST,
                   pageButtonOptions);
  // The own page is filled before the modules are asked, so acceptWindow and getHandler meet a
  // window whose own fields are built.
  createGUI(ownPage);

  collectHandlers();
  for (size_t i = 0; i < handlers.size(); i++) {
    FX::FXVerticalFrame* page =
        new FX::FXVerticalFrame(switcher, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 0, 0, 0, 0);
    handlers[i]->createGUI(page);
    // The offset i + 1 skips the own page: the button of handlers[0] opens child 1.
    new FX::FXButton(pageButtons, handlers[i]->getPanelName(), handlers[i]->getIcon16(), switcher,
                     FX::FXSwitcher::ID_OPEN_FIRST + FX::FXSelector(i + 1), pageButtonOptions);
  }

  DBForm::create();

  // With the own page alone there is nothing to switch, so the bar goes, along with the button
  // inside it. The pointers are cleared because the window lives on.
  if (handlers.empty()) {
    delete pageButtons;
    delete pageSeparator;
    pageButtons = nullptr;
    pageSeparator = nullptr;
  }
}

// Gives null for an unknown code name, and for every name before create() has collected the
// handlers.
FX::FXVerticalFrame* PanelisedWindow::getPanel(const FX::FXString& codeName) const {
  for (Plugin::PanelProvider::Handler* handler : handlers)
    if (handler->getCodeName() == codeName) return handler->getPanel();
  return nullptr;
}

long PanelisedWindow::onPanelChanged(FX::FXObject* sender, FX::FXSelector selector, void* page) {
  // The page index travels in the pointer itself. 0 is the own page, which has no handler; 2 gives
  // the focus to handlers[1].
  const FX::FXival shown = reinterpret_cast<FX::FXival>(page);
  if (shown >= 1 && shown <= FX::FXival(handlers.size()) && FXSELTYPE(selector) == FX::SEL_COMMAND)
    handlers[size_t(shown - 1)]->onFocus();
  return sender ? sender->handle(this, FXSEL(FX::SEL_COMMAND, 0), page) : 0;
}

long PanelisedWindow::onOkButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  return passToPages(&Plugin::PanelProvider::Handler::onOKButton, sender, selector, data);
}

long PanelisedWindow::onCancelButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  return passToPages(&Plugin::PanelProvider::Handler::onCancelButton, sender, selector, data);
}

bool PanelisedWindow::storeWithPages(const std::function<bool()>& storeRecord, FX::FXObject* sender,
                                     FX::FXSelector selector, void* data) {
  // storeRecord may change id, and a rollback in the database does not reset the member. If id
  // goes from -1 to 42 and a page then refuses, it has to be -1 again, or the form would refer to
  // a row that was never kept.
  const int before = id;
  std::unique_ptr<DBTransaction> unit(static_cast<Tobrel*>(getApp())->getDB()->tx(""));
  // Each step runs only if the one before succeeded: the pages are asked after the record is
  // stored, and the commit comes last. A page refuses with a negative answer; 0 and above let the
  // storing go on.
  if (unit->isStarted() && storeRecord() &&
      passToPages(&Plugin::PanelProvider::Handler::onOKButton, sender, selector, data) >= 0 && unit->commit())
    return true;
  // A transaction that never started or has already ended is not rolled back.
  if (unit->isStarted() && !unit->isCommitted() && !unit->isRolledBack()) unit->rollback();
  id = before;
  return false;
}

// Returns the last answer received, or 0 without pages. Answers 1, -1, 1 give -1 and the third
// page is not called, while 1, 0 give 0. Pages before the refusing one have already done their
// work, which storeWithPages undoes by its rollback.
long PanelisedWindow::passToPages(PageButtonHandler handler, FX::FXObject* sender, FX::FXSelector selector,
                                  void* data) {
  long answer = 0;
  for (Plugin::PanelProvider::Handler* page : handlers) {
    answer = (page->*handler)(sender, selector, data);
    if (answer < 0) break;
  }
  return answer;
}

}
