#ifndef KORVANE_PLUGIN_BASEREPORTS_REPORTPANEL_H
#define KORVANE_PLUGIN_BASEREPORTS_REPORTPANEL_H

#include "ReportStatement.h"

#include <fx.h>

class TobrelDatabase;

namespace FXExt {
class FXComboBox;
class FXDateInput;
}

namespace Korvane {

class DBComboBox;
class Tobrel;

namespace Plugin {
namespace BaseReports {
namespace UI {

// The filter grid both reports build, row by row, and the filters they
// share; the window's widget tree owns the widgets.
class ReportPanel {
public:
  FXExt::FXDateInput* createdFrom = nullptr;
  FXExt::FXDateInput* createdTo = nullptr;
  FXExt::FXDateInput* deadlineFrom = nullptr;
  FXExt::FXDateInput* deadlineTo = nullptr;
  FXExt::FXDateInput* fulfilledFrom = nullptr;
  FXExt::FXDateInput* fulfilledTo = nullptr;
  DBComboBox* currency = nullptr;
  DBComboBox* seller = nullptr;
  DBComboBox* buyer = nullptr;
  DBComboBox* documentType = nullptr;
  FXExt::FXComboBox* paidState = nullptr;
  FXExt::FXComboBox* related = nullptr;

  // A frame with the two-column grid in the filter area.
  void begin(FX::FXComposite* filterArea);
  // A row of a label and a "kezdete:" and "vége:" date pair.
  void dateRange(const char* label, FXExt::FXDateInput*& from, FXExt::FXDateInput*& to);
  // The three date ranges both reports start with.
  void documentDates();
  DBComboBox* dataCombo(const char* label, const char* field, int rows = 10);
  FXExt::FXComboBox* plainCombo(const char* label, int rows);
  // The seller, buyer, currency and document-type rows.
  void partiesAndType();
  // The paid-state and related-documents rows.
  void states();

  // Fills the shared combos; each has no current item after.
  void fill(TobrelDatabase* db);
  // Item 0 and one item per row (id, name) of the query.
  static void fillFromQuery(DBComboBox* combo, TobrelDatabase* db, const char* sql, const char* all);
  static void fillChoices(FXExt::FXComboBox* combo, const char* const* texts, int count);

  // The shared filters as the widgets hold them.
  void read(ReportFilter& filter) const;
  // The chosen item's id, 0 while the filter is off.
  static int chosenId(DBComboBox* combo);
  // The current position, below 1 while the filter is off.
  static int position(FX::FXComboBox* combo);

  // A sunken frame under the list with `count` totals lines.
  static void totals(FX::FXComposite* listArea, FX::FXLabel** lines, int count);
  // The columns, each no icon and width 1, and the document-status icons.
  static void columns(Tobrel* app, FX::FXIconList* list, const char* const* titles, int count, const int* numeric);

private:
  FX::FXMatrix* grid = nullptr;
};

}
}
}
}

#endif
