#ifndef KORVANE_DBFORM_H
#define KORVANE_DBFORM_H

#include "FXTDIChild.h"
#include "ValueMap.h"

#include <map>
#include <set>

class DataBaseValueLoader;

namespace Korvane {

class DBAbstractInput;
class DBFormPersister;

// An editor window over one database row: its inputs register under their
// column names, the form fills them from a query row and hands their values
// to its persister on OK. Any change may propose the delayed check, which
// runs checkAll() once the user pauses.
class DBForm : public FXExt::FXTDIChild {
  FXDECLARE_ABSTRACT(DBForm)
public:
  enum { ID_OK = FXExt::FXTDIChild::ID_LAST + 1, ID_CANCEL, ID_CHECK, ID_LAST };

  // The row shown; 0 or less for a row not stored yet.
  int id;

  DBForm(FX::FXMDIClient* client, const FX::FXString& title, FX::FXIcon* icon, FX::FXPopup* menu, FXuint opts,
         FXint x, FXint y, FXint w, FXint h);
  ~DBForm() override;

  void create() override;

  // Stores `input` under `name`, replacing an input stored there; answers it.
  DBAbstractInput* registerAbstractInput(FX::FXString name, DBAbstractInput* input);
  // Drops the input's own entry; an input that replaced it under its name stays.
  void unregisterAbstractInput(DBAbstractInput* input);
  DBAbstractInput* getInput(const FX::FXString& name) const;

  // Takes over the persister (the earlier one is deleted).
  void setPersister(DBFormPersister* persister);
  DBFormPersister* getPersister() const { return persister; }

  // A loader that fills the inputs from the cells of its query by column
  // name; the caller deletes it.
  DataBaseValueLoader* getLoader();
  // Every input's value under its name.
  ValueMap getValues();
  // Inserts a new row (keeping its id) or updates the shown one; false when
  // the persister failed. A form without a persister saves nothing.
  bool saveChanges();
  // Restarts the delayed check with DelayedCheckTimeout milliseconds.
  void proposeCheckAll();

  FXbool close(FXbool notify = FALSE) override;
  // Checks the whole form and shows the result; the answer is the editor's summary.
  virtual int checkAll() = 0;
  virtual bool verify();

  FX::FXVerticalFrame* getContentFrame() const { return contentFrame; }
  FX::FXHorizontalFrame* getButtonRow() const { return buttonRow; }
  FX::FXButton* getOkButton() const { return okButton; }
  FX::FXButton* getCancelButton() const { return cancelButton; }

  long onOkButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCancelButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long checkAll(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  DBForm();

private:
  std::map<FX::FXString, DBAbstractInput*> registry;
  // Every input that registered here, replaced ones too: they are told when
  // the form goes first.
  std::set<DBAbstractInput*> bound;
  FX::FXVerticalFrame* bottomArea;
  FX::FXVerticalFrame* contentFrame;
  FX::FXHorizontalFrame* buttonRow;
  FX::FXButton* okButton;
  FX::FXButton* cancelButton;
  DBFormPersister* persister;
};

}

#endif
