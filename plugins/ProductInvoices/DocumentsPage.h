#ifndef KORVANE_PLUGIN_DOCUMENTSPAGE_H
#define KORVANE_PLUGIN_DOCUMENTSPAGE_H

// What the two "Bizonylatok" pages share: the page's widgets, its row
// loader and its status line. Each library compiles this file with its own
// gettext domain.

#include "DBIconList.h"

#include <fx.h>

namespace Korvane {

class PanelisedWindow;
class Tobrel;

namespace Plugin {
namespace DocumentsPage {

// One column of the list: its title and initial width.
struct Column {
  const char* title;
  int width;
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

// The list (sending its events to `target` with `id`) and the status label
// under it, with the columns given, texts through `domain`.
Widgets build(FX::FXComposite* page, FX::FXObject* target, FX::FXSelector id, const char* listName,
              const Column* columns, int columnCount, const char* domain);

// Runs the query of the edited record into the list; a record not stored
// yet lists nothing.
void fill(Widgets& widgets, Tobrel* app, const FX::FXString& sql, int recordId, int statusColumn);

// "Összesen: ..." over the rows, grouped by the currency cell and summing
// the gross cell.
void showStatus(Widgets& widgets, int currencyCell, int grossCell, const char* domain);

// Asks the main window to open the current row's document; nothing
// without a current row.
void openCurrent(const Widgets& widgets, FX::FXObject* sender, Tobrel* app);

}
}
}

#endif
