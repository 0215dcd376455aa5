#ifndef KORVANE_PLUGIN_PRODUCTDATA_VARIABLEEDITDIALOG_H
#define KORVANE_PLUGIN_PRODUCTDATA_VARIABLEEDITDIALOG_H

#include "DBTable.h"

#include <fx.h>

namespace Korvane {

class Tobrel;

namespace Plugin {
namespace ProductData {
namespace Settings {

// "Változók karbantartása": the table of every variable with its type,
// print and XML flags and parameter. OK writes the changes as one unit.
class VariableEditDialog : public FX::FXDialogBox {
  FXDECLARE(VariableEditDialog)
public:
  enum Column { NAME, TYPE, PRINT, XML, ARGS, COLUMNS };

  explicit VariableEditDialog(Tobrel* app);

  // Runs the dialog; an accepted one is saved, and a failed save says so
  // and runs the dialog again with the edits. Non-zero once saved.
  FX::FXuint execute(FX::FXuint placement = FX::PLACEMENT_CURSOR) override;
  void load();
  // The table's changes in one transaction; false, with nothing kept, when
  // a statement failed.
  bool save();

  DBTable* getTable() const { return table; }

private:
  Tobrel* app;
  DBTable* table;

protected:
  VariableEditDialog() : app(nullptr), table(nullptr) {}
};

}
}
}
}

#endif
