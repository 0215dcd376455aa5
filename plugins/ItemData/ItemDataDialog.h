#ifndef KORVANE_PLUGIN_ITEMDATA_ITEMDATADIALOG_H
#define KORVANE_PLUGIN_ITEMDATA_ITEMDATADIALOG_H

#include "MemoryGuard.h"

#include <fx.h>

#include <vector>

namespace Korvane {

class InvoiceItem;

namespace Plugin {
namespace ItemData {

class ItemDataList;

namespace UI {

// The rows of a line's per-unit values, one cell per entry, with a pop-up
// menu that adds and deletes rows through its target.
class ItemDataTable : public FX::FXTable {
  FXDECLARE(ItemDataTable)
public:
  enum { ID_ADD_ROW = FX::FXTable::ID_LAST + 1, ID_DELETE_ROW, ID_LAST };

  ItemDataTable(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector selector, FX::FXuint options,
                FX::FXint padLeft, FX::FXint padRight, FX::FXint padTop, FX::FXint padBottom);
  ~ItemDataTable() override;

  void create() override;
  void layout() override;
  // The table owns the menu.
  void setPopupMenu(FX::FXMenuPane* menu);

  long onContextMenu(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // Appends a row, then tells the target.
  long onAddRow(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // The selected rows and the current one, from the bottom up: the target
  // hears of each before it goes.
  long onDeleteRow(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  ItemDataTable() : popup(nullptr) {}

private:
  FX::FXMenuPane* popup;
};

}

// The item data of one document line: its per-line values in a form and its
// per-unit rows in a table. Edits go straight into the line's entries; the
// document's save stores them.
class ItemDataDialog : public FX::FXDialogBox {
  FXDECLARE(ItemDataDialog)
public:
  enum { ID_TABLE = FX::FXDialogBox::ID_LAST + 1, ID_LAST };

  ItemDataDialog(FX::FXWindow* owner, InvoiceItem* line);
  ~ItemDataDialog() override;

  void createContent(FX::FXComposite* parent);
  // Gives the row's other entries the quantity just typed.
  void triggerQtyChange(int row, int column);

  UI::ItemDataTable* getTable() const { return table; }

  long onAddRow(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onDeleteRow(FX::FXObject* sender, FX::FXSelector selector, void* row);
  long onChange(FX::FXObject* sender, FX::FXSelector selector, void* range);

protected:
  ItemDataDialog() : line(nullptr), table(nullptr), list(nullptr) {}

private:
  // The table column of an entry of a row: its variable's column, else the first free one.
  int columnOf(int itemvariable, const std::vector<bool>& taken) const;

  InvoiceItem* line;
  MemoryGuard<FX::FXDataTarget> targets;
  UI::ItemDataTable* table;
  ItemDataList* list;
};

}
}
}

#endif
