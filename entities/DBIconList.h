#ifndef KORVANE_DBICONLIST_H
#define KORVANE_DBICONLIST_H

#include "DataBaseValueLoader.h"
#include "FXColorIconItem.h"

#include <fx.h>
#include <FXArray.h>

#include <map>
#include <string>
#include <vector>

namespace Korvane {
class IconForStatus;
class Generator;
}

// Releases the row data of a DBIconItem: the heap integer of the row's id.
void zapDBIconListDataItem(void* data);

// One row of a DBIconList; its data is a heap integer holding the row's
// database id, handed to the release function when the row goes.
class DBIconItem : public FXExt::FXColorIconItem {
public:
  DBIconItem(const FX::FXString& text, FX::FXIcon* bigIcon, FX::FXIcon* miniIcon, void* data,
             void (*release)(void*));
  ~DBIconItem() override;

  void setFontColor(FX::FXColor color) { setForeColor(color); }
  FX::FXColor getFontColor() const { return getForeColor(); }

  // Takes the text over without copying it, leaving `text` empty.
  void adoptText(FX::FXString& text);
  // The row's database id, 0 without data.
  FX::FXint getId() const;

private:
  void (*release)(void*);
};

// Compares two rows of a list for sorting.
class ListCollator {
public:
  // Greater than 0 when a belongs after b.
  virtual int compareItems(FX::FXIconItem* a, FX::FXIconItem* b, int column, bool ascending, int type) = 0;
  virtual ~ListCollator() {}
};

// The read-only list of the list windows: filled from one query whose
// column 0 is the row's id; columns named with a leading "_" are hidden and
// a status column gives the row its icon. It sorts by the clicked header,
// keeps its column widths and sort order under its name, and hands New and
// Delete of its popup menu to its target; Print and Export it does itself.
class DBIconList : public FX::FXIconList {
  FXDECLARE(DBIconList)
public:
  enum COL_TYPE { TEXT = 0, NUMERIC = 1 };
  enum ExportFormat { EXPORT_ODS, EXPORT_CSV, EXPORT_XML };

  enum {
    ID_NEW = FX::FXIconList::ID_LAST + 2,
    ID_DELETE,
    ID_PRINT = ID_DELETE + 2,
    ID_EXPORT,
    ID_LAST
  };

  // Delivers the cells of a query into the list, one row per id.
  class IconListLoader : public DataBaseValueLoader {
  public:
    IconListLoader(DBIconList* list, void (*release)(void*));
    // Sorts the list.
    ~IconListLoader() override;
    int processValue(int column, const char* name, const char* value) override;
    // The row the cells go to: the one being built, or the one just
    // completed while its hidden columns after the shown ones come; null
    // before the first row.
    DBIconItem* getCurrentItem() const;

  private:
    DBIconList* list;
    // Keeps its room from row to row.
    std::string rowText;
    DBIconItem* item;
    // Complete rows, handed to the list together.
    std::vector<FX::FXObject*> rows;
    int hiddenCount;
    void (*release)(void*);
  };

  DBIconList(const FX::FXString& name, FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector selector,
             FX::FXuint options, FX::FXint x, FX::FXint y, FX::FXint width, FX::FXint height, FX::FXint, FX::FXint,
             FX::FXint, FX::FXint, void (*release)(void*));
  // Stores the column widths and the sort order.
  ~DBIconList() override;

  void create() override;
  // Fits the columns to the list's first width unless stored widths came.
  void layout() override;

  void addHeader(const FX::FXString& text, FX::FXIcon* icon, int width, COL_TYPE type);
  // A column no narrower than its title.
  void addTitledHeader(const FX::FXString& text, int width, COL_TYPE type);
  void setIconForStatus(int status, FX::FXIcon* icon);
  // The provider takes precedence over the list's own icons.
  void setIconForStatus(Korvane::IconForStatus* provider);
  FX::FXIcon* getIconForStatus(int status);

  // Empties the list and answers a loader for the next query; deleting the
  // loader sorts the list. The caller owns the loader.
  IconListLoader* getLoader();
  void sortList();
  void fitColumnsToCanvas();

  // Sends every row, as shown, through the writer, closes it and tells the
  // user how it went.
  void exportData(Korvane::Generator& generator);
  // Lays the chosen columns out, previews them and, on OK, asks for the
  // printer and prints.
  void print(long long columns);
  // The format of a file name: its own extension (".ods", ".csv", ".xml",
  // case-sensitive), else the chosen pattern's, which is then appended.
  static ExportFormat exportFormat(FX::FXString& fileName, const FX::FXString& patternExtension);
  // The writer of that format for the file.
  Korvane::Generator* makeGenerator(ExportFormat format, const FX::FXString& fileName) const;

  const FX::FXString& getName() const { return name; }
  const FX::FXString& getRootName() const { return rootName; }
  const FX::FXString& getRowName() const { return rowName; }
  // The element names of the XML export.
  void setExportNames(const FX::FXString& row, const FX::FXString& root) {
    rowName = row;
    rootName = root;
  }
  FX::FXint getSortColumn() const { return sortColumn; }
  bool isAscending() const { return ascending != 0; }
  FX::FXMenuPane* getPopup() const { return popup; }
  // The tab-separated section `column` of a row's text.
  FX::FXString getCellText(FX::FXint row, FX::FXint column) const;

  long onResize(FX::FXObject*, FX::FXSelector, void*);
  long onCmdHeader(FX::FXObject*, FX::FXSelector, void*);
  long onUpdHeader(FX::FXObject*, FX::FXSelector, void*);
  long onCmdExport(FX::FXObject*, FX::FXSelector, void*);
  // Asks for the columns, then prints them.
  long onCmdPrint(FX::FXObject*, FX::FXSelector, void*);
  long isNewEnabled(FX::FXObject*, FX::FXSelector, void*);
  long onCmdNew(FX::FXObject*, FX::FXSelector, void*);
  long isDeleteEnabled(FX::FXObject*, FX::FXSelector, void*);
  long onCmdDelete(FX::FXObject*, FX::FXSelector, void*);
  long onKeyRelease(FX::FXObject*, FX::FXSelector, void*);
  long onContextMenu(FX::FXObject*, FX::FXSelector, void*);

protected:
  DBIconList();

private:
  void appendRows(std::vector<FX::FXObject*>& rows);
  void readStoredLayout();
  void storeLayout();

  std::map<FX::FXint, FX::FXIcon*> statusIcons;
  ListCollator* comparer;
  FX::FXint sortColumn;
  FX::FXuchar ascending;
  bool fitAtLayout = true;
  FX::FXString name;
  FX::FXString rowName;
  FX::FXString rootName;
  FX::FXArray<FX::FXint> columnTypes;
  FX::FXMenuPane* popup;
  Korvane::IconForStatus* statusProvider;
  void (*release)(void*);
};

#endif
