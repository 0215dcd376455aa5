#ifndef KORVANE_PLUGIN_INVENTORY_INVENTORYCHECKWINDOW_H
#define KORVANE_PLUGIN_INVENTORY_INVENTORYCHECKWINDOW_H

#include "KorvaneTDIWindow.h"

class DataBaseValueLoader;
class TobrelDatabase;

namespace FXExt {
class FXWindowHeader;
}

namespace Korvane {

class DBTable;
class DBTablePersister;

namespace Plugin {
namespace Inventory {

class InventoryContainer;

namespace UI {

// One stock-taking sheet: the machine count and the counted quantity of
// every product in it. OK finalises it into the stock (or, with counts left
// empty and the user's consent, saves it for later), Cancel may save it for
// later; a finalised sheet is read-only.
class InventoryCheckWindow : public KorvaneTDIWindow {
  FXDECLARE(InventoryCheckWindow)
public:
  enum {
    ID_OK = 55,
    ID_CANCEL = 56,
    ID_TABLE = 59,
    ID_INVENTORY_TO_X = 60,
    ID_INVENTORY_TO_X_IF_EMPTY = 61,
    ID_TABLE_NEWROW = 89,
    ID_TABLE_DELETEROW = 90
  };
  // The columns of the sheet's table.
  enum { COLUMN_NAME = 0, COLUMN_MACHINE = 1, COLUMN_COUNTED = 2, COLUMN_PRODUCT = 3 };

  InventoryCheckWindow(TobrelWindow* mainWindow, InventoryContainer* container);
  ~InventoryCheckWindow() override;

  // Takes the stock-taking of `id` (-1 for a new one) with its comment,
  // date and state.
  void setId(int id);
  int getId() const { return id; }
  bool isFinalised() const { return finalised; }
  void create() override;
  void reload();
  void loadData(DataBaseValueLoader* loader);
  // The stock-taking's row and the table's changes; false when a step failed.
  bool saveData(bool final);
  // A writer of the table's rows into this stock-taking; the caller deletes it.
  DBTablePersister* getPersister();

  DBTable* getTable() const { return table; }
  FX::FXTextField* getCommentField() const { return commentField; }
  FXExt::FXWindowHeader* getHeader() const { return header; }

  long onOKClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCancelClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onMenuItemNotEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onMenuItemEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onInventoryToX(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onInventoryToXIfEmpty(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  InventoryCheckWindow();

private:
  InventoryContainer* container;
  int id;
  FX::FXString comment;
  FX::FXString date;
  bool finalised;
  FXExt::FXWindowHeader* header;
  FX::FXDataTarget* commentTarget;
  FX::FXTextField* commentField;
  DBTable* table;

  TobrelDatabase* database() const;
  // Saves in one transaction, finalising into the stock with `final`; on a
  // failure nothing is kept, the user is told and the sheet stays as it is.
  bool saveUnit(bool final);
  // Tells the user about the first counted cell that cannot be stored.
  bool countsReadable();
  void fillCounted(const char* caption, bool emptyOnly);
};

}
}
}
}

#endif
