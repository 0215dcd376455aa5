#ifndef KORVANE_BASEDATASTRINGTONUMERIC_H
#define KORVANE_BASEDATASTRINGTONUMERIC_H

#include "FXTDIChild.h"

class DataBaseValueLoader;
class TobrelDatabase;

namespace Korvane {

class DBTable;
class DBTablePersister;
class TobrelWindow;

// An editor of one lookup table: an editable table over its rows with OK
// and Mégsem. Every activation reloads the rows (dropping unsaved edits);
// a row still used elsewhere (the hidden usage count of its query is not 0)
// cannot be deleted; OK writes the changes in one transaction only when
// every visible cell is filled, and Mégsem asks before dropping changes.
class BaseDataStringToNumeric : public FXExt::FXTDIChild {
  FXDECLARE(BaseDataStringToNumeric)
public:
  enum { ID_CANCEL = FXExt::FXTDIChild::ID_LAST + 1, ID_OK, ID_TABLE, ID_LAST };

  explicit BaseDataStringToNumeric(TobrelWindow* mainWindow);

  void create() override;

  // Runs the table's query into the loader and aligns its columns.
  virtual void loadData(DataBaseValueLoader* loader);
  // A new persister of the table on the open database, or none; the caller deletes it.
  virtual DBTablePersister* getPersister();
  virtual FX::FXString getName();
  // Empties the table and gives it its columns, titles, kinds and the
  // hidden usage-count column.
  virtual void setColumnTexts();
  // 1 when the current row may be deleted (a menu command sender is
  // enabled), -1 when it may not.
  virtual long isDeleteEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  virtual long onDeleteRow(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // Every visible cell that is not a check box holds a text.
  virtual bool saveAllowed();

  // Reloads the rows from the database.
  void reload();

  long onCmdButtonOk(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdButtonCancel(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onFocus(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onUpdDeleteRow(FX::FXObject* sender, FX::FXSelector selector, void* data);

  DBTable* getTable() const { return table; }
  FX::FXButton* getOkButton() const { return okButton; }
  FX::FXButton* getCancelButton() const { return cancelButton; }
  FX::FXHorizontalFrame* getButtonRow() const { return buttonRow; }
  FX::FXVerticalFrame* getOuterFrame() const { return outerFrame; }
  TobrelWindow* getMainWindow() const { return mainWindow; }

protected:
  BaseDataStringToNumeric();

  TobrelDatabase* database() const;
  // The usage count's column, -1 for none.
  int countColumn = -1;
  // The rule for editors with a usage count: a stored row that is used
  // stays (a menu command sender is disabled).
  long usageRule(FX::FXObject* sender);

private:
  TobrelWindow* mainWindow = nullptr;
  FX::FXVerticalFrame* outerFrame = nullptr;
  FX::FXHorizontalFrame* buttonRow = nullptr;
  FX::FXButton* okButton = nullptr;
  FX::FXButton* cancelButton = nullptr;
  DBTable* table = nullptr;

  // Saves in one transaction and closes; a refused cell rule or a failed
  // save says so and keeps the window open with its edits.
  void saveAndClose();
};

}

#endif
