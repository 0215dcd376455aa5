#ifndef KORVANE_DBTABLEITEM_H
#define KORVANE_DBTABLEITEM_H

#include <fx.h>

#include <memory>
#include <vector>

namespace FXExt {
class FXSmartListLoader;
}

namespace Korvane {

// What an editable-table cell keeps beside its text: the value it was loaded
// with, its stored value (a chosen id, "0" or "1", an edited date) and the
// record of a row picked in a search combo. Owned by its cell.
struct DBTableDataItem {
  FX::FXString loaded;
  FX::FXString value;
  FX::FXString record;

  explicit DBTableDataItem(const FX::FXString& loaded = FX::FXString(), const FX::FXString& value = FX::FXString(),
                           const FX::FXString& record = FX::FXString())
      : loaded(loaded), value(value), record(record) {}
};

// The record of a cell of an editable table, or null.
DBTableDataItem* tableRecord(const FX::FXTableItem* cell);
// Gives `cell` the record `record`, deleting the one it had.
void setTableRecord(FX::FXTableItem* cell, DBTableDataItem* record);

// A text cell with an optional tooltip.
class DBTableItem : public FX::FXTableItem {
  FXDECLARE(DBTableItem)
public:
  DBTableItem(const FX::FXString& text, FX::FXIcon* icon = nullptr, void* data = nullptr);
  ~DBTableItem() override;

  void setEdit(bool edit) { editable = edit; }
  bool isEditable() const { return editable; }
  void setTip(const FX::FXString& text) { tip = text; }
  const FX::FXString& getTip() const { return tip; }

  FX::FXWindow* getControlFor(FX::FXTable* table) override;

protected:
  DBTableItem() {}
  FX::FXuchar editable = 1;
  FX::FXString tip;
};

// A cell picked with a search combo over the column's item source; after a
// pick its record holds the row's id as loaded and the row's record.
class DBSmartComboTableItem : public DBTableItem {
  FXDECLARE(DBSmartComboTableItem)
public:
  // The text argument is not used: the loader sets the text afterwards.
  DBSmartComboTableItem(const FX::FXString& text, FXExt::FXSmartListLoader* loader, int searchLength,
                        FX::FXIcon* icon, DBTableDataItem* data);

  void setData(void* data) { setTableRecord(this, static_cast<DBTableDataItem*>(data)); }
  void setIdValue(FX::FXString) {}

  FX::FXWindow* getControlFor(FX::FXTable* table) override;
  void setFromControl(FX::FXWindow* control) override;

protected:
  DBSmartComboTableItem() {}

private:
  FXExt::FXSmartListLoader* loader = nullptr;
  int searchLength = 0;
};

// A date cell: it shows its date with dots, and an edited date is also
// its record's value.
class DBDateTableItem : public FX::FXTableItem {
  FXDECLARE(DBDateTableItem)
public:
  DBDateTableItem(const FX::FXString& text, FX::FXIcon* icon, DBTableDataItem* data);
  ~DBDateTableItem() override;

  void setIdValue(FX::FXString) {}
  void setEdit(bool edit) { editable = edit; }
  // A stored date as the cell shows it: every "-" a ".".
  static FX::FXString shownDate(const FX::FXString& stored);

  FX::FXWindow* getControlFor(FX::FXTable* table) override;
  void setFromControl(FX::FXWindow* control) override;

protected:
  DBDateTableItem() {}

private:
  FX::FXuchar editable = 1;
};

// A fixed list of "id\tname" lines, up to the first empty one, read once
// for all the cells of a column.
struct ComboChoices {
  std::vector<FX::FXString> ids;
  std::vector<FX::FXString> names;

  static std::shared_ptr<const ComboChoices> parse(const FX::FXString& values);
};

// A choice from a fixed list: the cell shows the name, its record's value
// is the chosen id.
class DBComboTableItem : public FX::FXTableItem {
  FXDECLARE(DBComboTableItem)
public:
  DBComboTableItem(const FX::FXString& values, FX::FXIcon* icon, DBTableDataItem* data);
  DBComboTableItem(std::shared_ptr<const ComboChoices> choices, FX::FXIcon* icon, DBTableDataItem* data);
  ~DBComboTableItem() override;

  // Shows `text`; the first entry of that name gives the record its id.
  void setText(const FX::FXString& text) override;
  // A new record loaded with `id`; an id of the list shows its name.
  void setIdValue(FX::FXString id);
  void setData(DBTableDataItem* data) { setTableRecord(this, data); }
  void setEdit(bool edit) { editable = edit; }

  FX::FXWindow* getControlFor(FX::FXTable* table) override;
  void setFromControl(FX::FXWindow* control) override;

  long onChanged(FX::FXObject*, FX::FXSelector, void*) { return 1; }

protected:
  DBComboTableItem() {}

private:
  FX::FXuchar editable = 1;
  std::shared_ptr<const ComboChoices> choices;

  DBTableDataItem* record();
};

// A check box cell: it shows the checked or the unchecked icon and keeps
// "0" or "1"; an accepted edit takes the editor's check state.
class DBCheckBoxTableItem : public FX::FXTableItem {
  FXDECLARE(DBCheckBoxTableItem)
public:
  // The icon follows `text` read as a number; the cell makes its own record
  // {text, text, ""}.
  DBCheckBoxTableItem(const FX::FXString& text, FX::FXIcon* checked, FX::FXIcon* unchecked,
                      DBTableDataItem* data = nullptr);
  ~DBCheckBoxTableItem() override;
  void setEdit(bool edit) { editable = edit; }

  FX::FXWindow* getControlFor(FX::FXTable* table) override;
  void setFromControl(FX::FXWindow* control) override;

protected:
  DBCheckBoxTableItem() {}

private:
  FX::FXuchar editable = 1;
  FX::FXIcon* checked = nullptr;
  FX::FXIcon* unchecked = nullptr;
};

// A one-way choice cell, built like the check box cell: an accepted edit
// always sets it; owners clear the other rows themselves.
class DBChoiceTableItem : public FX::FXTableItem {
  FXDECLARE(DBChoiceTableItem)
public:
  DBChoiceTableItem(const FX::FXString& text, FX::FXIcon* checked, FX::FXIcon* unchecked,
                    DBTableDataItem* data = nullptr);
  ~DBChoiceTableItem() override;
  void setEdit(bool edit) { editable = edit; }

  FX::FXWindow* getControlFor(FX::FXTable* table) override;
  void setFromControl(FX::FXWindow* control) override;

protected:
  DBChoiceTableItem() {}

private:
  FX::FXuchar editable = 1;
  FX::FXIcon* checked = nullptr;
  FX::FXIcon* unchecked = nullptr;
};

}

#endif
