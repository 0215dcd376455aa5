#ifndef KORVANE_PANELISEDWINDOW_H
#define KORVANE_PANELISEDWINDOW_H

#include "DBForm.h"

#include <functional>
#include <vector>

namespace Korvane {

namespace Plugin {
namespace PanelProvider {
class Handler;
}
}

// A data-bound form that plug-ins extend with pages: the window's own
// controls form the first page, "Alapadatok"; every panel-provider module
// that accepts the window adds one page after it, in the collation order of
// the page names. Buttons in the form's button row switch the pages, and OK
// and Cancel reach every plug-in page.
class PanelisedWindow : public DBForm {
  FXDECLARE_ABSTRACT(PanelisedWindow)
public:
  enum { ID_PANEL = DBForm::ID_LAST + 1, ID_LAST };

  PanelisedWindow(FX::FXMDIClient* client, const FX::FXString& title, FX::FXIcon* icon, FX::FXPopup* menu,
                  FX::FXuint options, int x, int y, int width, int height);
  ~PanelisedWindow() override;

  // Builds the pages, then the window.
  void create() override;

  // Each concrete window builds its own controls into page 0.
  virtual void createGUI(FX::FXComposite* page) = 0;

  // The panel of the first page whose code name is `codeName`, or null.
  FX::FXVerticalFrame* getPanel(const FX::FXString& codeName) const;
  const std::vector<Plugin::PanelProvider::Handler*>& getHandlers() const { return handlers; }
  FX::FXSwitcher* getSwitcher() const { return switcher; }
  // The page buttons' frame; null once a window without plug-in pages is created.
  FX::FXHorizontalFrame* getPageButtons() const { return pageButtons; }

  // The switcher's change notice: a plug-in page that is shown gets onFocus.
  virtual long onPanelChanged(FX::FXObject* sender, FX::FXSelector selector, void* page);
  // Every page's OK or Cancel, in page order, up to the first negative
  // answer; the last answer, 0 without pages. Concrete windows call these as
  // part of their own OK and Cancel.
  virtual long onOkButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  virtual long onCancelButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);

  // Stores the record (`storeRecord`, which leaves the new record's id in
  // the form) and every page's OK as one unit: false when either fails, and
  // then nothing is kept and a new record has no id again.
  bool storeWithPages(const std::function<bool()>& storeRecord, FX::FXObject* sender, FX::FXSelector selector,
                      void* data);

protected:
  PanelisedWindow();

private:
  FX::FXSwitcher* switcher;
  std::vector<Plugin::PanelProvider::Handler*> handlers;
  FX::FXHorizontalFrame* pageButtons;
  FX::FXVerticalSeparator* pageSeparator;

  typedef long (Plugin::PanelProvider::Handler::*PageButtonHandler)(FX::FXObject*, FX::FXSelector, void*);

  void collectHandlers();
  long passToPages(PageButtonHandler handler, FX::FXObject* sender, FX::FXSelector selector, void* data);
};

}

#endif
