#ifndef KORVANE_DBTABLE_H
#define KORVANE_DBTABLE_H

#include "DataBaseValueLoader.h"
#include "ValueMap.h"

#include <fx.h>

#include <functional>
#include <map>
#include <memory>
#include <vector>

namespace FXExt {
class FXSmartListLoader;
}

namespace Korvane {

class DBTable;
struct ComboChoices;

// Advanced for every row the user adds; the new row's label is "-" and the
// new seed.
extern FX::FXuint randomSeed;

// Writes the changes of an editable table; the owner of the table supplies
// it. Every operation answers whether it succeeded (the defaults write
// nothing and succeed).
class DBTablePersister {
public:
  virtual ~DBTablePersister();
  virtual bool updateItem(int id, ValueMap values);
  virtual bool deleteItem(int id);
  virtual bool insertItem(ValueMap values);
  // The database column of query column `column` (table column + 1); an
  // empty name is not stored.
  virtual FX::FXString getColName(int column);
};

// The editable grid over the rows of one query: query column 0 is the row's
// id, kept as the row label; each further column is one table column whose
// cells are of the kind configured for it. Rows the user adds are labelled
// "-" and a number; deleted stored rows are remembered until the save.
class DBTable : public FX::FXTable {
  FXDECLARE(DBTable)
public:
  enum COLUMN_TYPES { TEXT = 0, DATE = 1, CHECKBOX = 2, CHOICE = 3 };
  // The ids the owning windows rely on.
  enum { ID_NEWROW = 89, ID_DELETEROW = 90, ID_LAST };

  // Fills the rows of a table from a query.
  class DBTableLoader : public DataBaseValueLoader {
  public:
    explicit DBTableLoader(DBTable* table);
    int processValue(int column, const char* name, const char* value) override;

  private:
    DBTable* table;
  };

  DBTable(FX::FXComposite* parent, FX::FXObject* target = nullptr, FX::FXSelector selector = 0, FX::FXuint options = 0,
          FX::FXint x = 0, FX::FXint y = 0, FX::FXint width = 0, FX::FXint height = 0,
          FX::FXint padLeft = FX::DEFAULT_MARGIN, FX::FXint padRight = FX::DEFAULT_MARGIN,
          FX::FXint padTop = FX::DEFAULT_MARGIN, FX::FXint padBottom = FX::DEFAULT_MARGIN);
  ~DBTable() override;

  void create() override;
  void layout() override;

  // Column configuration, for the cells the loader makes afterwards. A
  // choice list holds "id\tname" lines; valuesAreIds, table-wide, is the
  // flag of the latest call.
  void setColumnValues(int column, FX::FXString values, bool valuesAreIds);
  void setColumnType(int column, COLUMN_TYPES type);
  // The table owns the loader.
  void setColumnLoader(int column, FXExt::FXSmartListLoader* loader);
  void setColumnLoaderCharNum(int column, int length);
  void setColumnCellJustify(int column, FX::FXuint justify);
  void setColumnReadOnly(int column, FX::FXuchar readOnly);
  // Gives every existing cell of the column that justification.
  void setContentColumnJustify(int column, FX::FXuint justify);
  void disablePopupMenu();
  FX::FXMenuPane* getPopupMenu() const { return popup; }

  // A new loader on this table; rows are appended. The caller deletes it.
  virtual DataBaseValueLoader* getLoader();
  // The text the save sends for a cell.
  virtual FX::FXString getItemToSave(int row, int column);
  // Whether the user changed a cell or deleted a stored row.
  bool changed();
  // Asks, then removes the selected rows that `deletable` lets go (every
  // one without it), remembering the stored ones' ids.
  void deleteSelectedRows(const std::function<bool(FX::FXint row)>& deletable = nullptr);
  // Deletions, then inserts of new rows and updates of changed stored rows;
  // stops at the first failure and answers false. The table is not changed.
  bool saveToDB(DBTablePersister* persister);
  void fitColumnsToCanvas();
  void loadFromDB();

  const std::vector<int>& getDeletedIds() const { return deletedIds; }
  // For owners that remove rows in their own way: a stored row's id to
  // delete at the save, and a reload that forgets the pending deletions.
  void rememberDeletedId(int id) { deletedIds.push_back(id); }
  void forgetDeletedIds() { deletedIds.clear(); }
  bool getValuesAreIds() const { return valuesAreIds; }

  virtual long onContextMenu(FX::FXObject* sender, FX::FXSelector selector, void* data);
  virtual long onAddRow(FX::FXObject* sender, FX::FXSelector selector, void* data);
  virtual long onDeleteRow(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isNewEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isDeleteEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onKeyRelease(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onResize(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onQueryTip(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  DBTable();

private:
  std::vector<int> deletedIds;
  std::map<int, std::shared_ptr<const ComboChoices>> columnChoices;
  std::map<int, FX::FXuint> columnJustify;
  std::map<int, FXExt::FXSmartListLoader*> columnLoaders;
  std::map<int, int> columnSearchLength;
  std::map<int, FX::FXuchar> columnReadOnly;
  std::map<int, COLUMN_TYPES> columnTypes;
  FX::FXMenuPane* popup;
  FX::FXString tipText;
  bool valuesAreIds;

  // Makes the cell of table column `column` in the last row from a loaded value.
  void loadCell(int column, const char* value);
  // Appends an empty row labelled `label`, without notification.
  void appendRow(const FX::FXString& label);
};

}

#endif
