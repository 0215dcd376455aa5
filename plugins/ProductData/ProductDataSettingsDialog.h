#ifndef KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATASETTINGSDIALOG_H
#define KORVANE_PLUGIN_PRODUCTDATA_PRODUCTDATASETTINGSDIALOG_H

#include "DataBaseValueLoader.h"

#include <fx.h>
#include <FXArray.h>

namespace FXExt {
class FXDualList;
}

namespace Korvane {

class Tobrel;

namespace Plugin {
namespace ProductData {

class ProductDataAssociation;

namespace Settings {

// "Változók kiválasztása": the variables of one group, chosen and ordered in
// a dual list. OK writes the attachments and their positions as one unit.
class SettingsDialog : public FX::FXDialogBox, private DataBaseValueLoader {
  FXDECLARE(SettingsDialog)
public:
  enum { ID_EDITVARIABLES = 63 };

  // `excluded` keeps variables out of the available list; the group's own
  // come back in the selected one. Positions start at 100 times `depth`.
  SettingsDialog(Tobrel* app, FX::FXArray<int> excluded, int groupId, int depth);
  // Deletes the records of both lists.
  ~SettingsDialog() override;

  void loadData();
  // Runs the dialog; an accepted one is saved, and a failed save says so
  // and runs the dialog again with the moves. Non-zero once saved.
  FX::FXuint execute(FX::FXuint placement = FX::PLACEMENT_CURSOR) override;
  // The attachments as the lists hold them, in one transaction; false, with
  // nothing kept, when a statement failed.
  bool save();

  FXExt::FXDualList* getLists() const { return lists; }

  long onEditVariables(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  SettingsDialog() {}

private:
  int processValue(int column, const char* name, const char* value) override;
  void clearLists();

  Tobrel* app = nullptr;
  FX::FXArray<int> excluded;
  int groupId = 0;
  int base = 0;
  FXExt::FXDualList* lists = nullptr;
  ProductDataAssociation* record = nullptr;
  // The rows being read go to the selected list.
  bool intoSelected = false;
};

}
}
}
}

#endif
