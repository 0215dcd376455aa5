#ifndef KORVANE_DOCUMENTSPAGE_H
#define KORVANE_DOCUMENTSPAGE_H

#include "DBIconList.h"
#include "PanelProvider.h"

#include <fx.h>

namespace Korvane {

class PanelisedWindow;
class Tobrel;

namespace Plugin {

// The "Bizonylatok" page of a catalogue editor: the documents its query
// finds for the edited record, with their totals under the list. The page's
// texts go through the gettext domain of the plug-in that makes it.
class DocumentsPage : public PanelProvider::Handler {
  FXDECLARE_ABSTRACT(DocumentsPage)
public:
  enum { ID_LIST = 1 };

  // One column of the list: its title and initial width.
  struct Column {
    const char* title;
    int width;
  };

  // What one plug-in's page shows: the list (named `listName` for its
  // stored layout) with its columns, the query's status column, the cells
  // the totals are grouped and summed by, and the texts' domain.
  struct Layout {
    const char* listName;
    const Column* columns;
    int columnCount;
    int statusColumn;
    int currencyCell;
    int grossCell;
    const char* domain;
  };

  // The page's parts, made inside the page by build().
  struct Widgets {
    DBIconList* list = nullptr;
    FX::FXLabel* status = nullptr;
  };

  // Turns the status column into the row's small icon; every other column
  // goes to the list's loader.
  class Loader : public DBIconList::IconListLoader {
  public:
    Loader(DBIconList* list, Tobrel* app, int statusColumn);
    int processValue(int column, const char* name, const char* value) override;

  private:
    Tobrel* app;
    int statusColumn;
  };

  // The page of `window` runs `sql` (the record's id bound to "id") and
  // shows `icon` on its button.
  DocumentsPage(PanelProvider::Plugin* module, PanelisedWindow* window, Tobrel* app, const Layout& layout,
                const FX::FXString& sql, FX::FXIcon* icon);

  const char* getPanelName() const override;
  FX::FXIcon* getIcon16() const override;
  void createGUI(FX::FXComposite* page) override;
  long onOKButton(FX::FXObject* sender, FX::FXSelector selector, void* data) override;

  long onCmdInvoiceClick(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdInvoiceDblClick(FX::FXObject* sender, FX::FXSelector selector, void* data);

  DBIconList* getList() const { return widgets.list; }
  FX::FXLabel* getStatusLabel() const { return widgets.status; }

  // The list (sending its events to `target` with `id`) and the status label
  // under it, with the columns given, texts through `domain`.
  static Widgets build(FX::FXComposite* page, FX::FXObject* target, FX::FXSelector id, const char* listName,
                       const Column* columns, int columnCount, const char* domain);

  // Runs the query of the edited record into the list; a record not stored
  // yet lists nothing.
  static void fill(Widgets& widgets, Tobrel* app, const FX::FXString& sql, int recordId, int statusColumn);

  // "Összesen: ..." over the rows, grouped by the currency cell and summing
  // the gross cell.
  static void showStatus(Widgets& widgets, int currencyCell, int grossCell, const char* domain);

  // Asks the main window to open the current row's document; nothing
  // without a current row.
  static void openCurrent(const Widgets& widgets, FX::FXObject* sender, Tobrel* app);

private:
  PanelisedWindow* window;
  Tobrel* app;
  Layout layout;
  FX::FXString sql;
  FX::FXIcon* icon;
  Widgets widgets;
};

}
}

#endif
