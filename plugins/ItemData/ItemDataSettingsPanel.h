#ifndef KORVANE_PLUGIN_ITEMDATA_ITEMDATASETTINGSPANEL_H
#define KORVANE_PLUGIN_ITEMDATA_ITEMDATASETTINGSPANEL_H

#include "DBTable.h"
#include "PluginSettingsDialogBox.h"
#include "Statement.h"

#include <memory>

class DataBaseValueLoader;
class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace ItemData {

// Writes the user's item variables from the settings table, and reads what
// the table shows and asks.
class ItemDataSettingsPersister : public DBTablePersister {
public:
  explicit ItemDataSettingsPersister(TobrelDatabase* db);

  bool updateItem(int id, ValueMap values) override;
  bool deleteItem(int id) override;
  // The new variable's key and name first, then every column.
  bool insertItem(ValueMap values) override;
  FX::FXString getColName(int column) override;

  // The user's variables (types 1 to 99) as table rows, the key first.
  static bool loadVariables(TobrelDatabase* db, DataBaseValueLoader* loader);
  // How many catalogue items ask for the variable; -1 when the count failed.
  static int assignments(TobrelDatabase* db, int id);

private:
  std::unique_ptr<UpdateStatement> update;
  std::unique_ptr<InsertStatement> insert;
  std::unique_ptr<DeleteStatement> remove;
  TobrelDatabase* db;
};

// The plug-in's settings dialog: the table of the user's item variables.
class ItemDataSettingsPanel : public Plugin::UI::PluginSettingsDialogBox {
  FXDECLARE_ABSTRACT(ItemDataSettingsPanel)
public:
  enum { ID_TABLE = 103 };
  enum Column { NAME, TYPE, PROCESS, MANDATORY, PARAMETER, COLUMNS };

  ItemDataSettingsPanel(PluginContainer* container, FX::FXApp* app);
  ~ItemDataSettingsPanel() override;

  void create() override;
  void setColumnTexts();
  // Deletes the selected rows that no catalogue item uses, after asking;
  // the kept ones are named in one box.
  long onDelete(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isDeleteEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // Every row has a name and a type, and a list its options.
  bool checkItemList();
  long onOKButton(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // False at the first failing statement.
  bool save(ItemDataSettingsPersister* persister);

  DBTable* getTable() const { return table; }

private:
  bool assigned(FX::FXint row) const;

  TobrelDatabase* database;
  DBTable* table;
  FX::FXApp* application;
};

}
}
}

#endif
