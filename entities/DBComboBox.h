#ifndef KORVANE_DBCOMBOBOX_H
#define KORVANE_DBCOMBOBOX_H

#include "DBAbstractInput.h"
#include "FXComboBox.h"
#include "PairLoader.h"

namespace Korvane {

// A combo box whose items carry the ids of a lookup table; its value is the
// id of the current item. A toolkit data target on an integer selects the
// item by id and reads the id back.
class DBComboBox : public FXExt::FXComboBox, public DBAbstractInput {
  FXDECLARE(DBComboBox)
public:
  DBComboBox(FX::FXComposite* parent, FX::FXString fieldName, FXint columns, FX::FXObject* target = nullptr,
             FXSelector message = 0, FXuint opts = FX::COMBOBOX_NORMAL, FXint x = 0, FXint y = 0, FXint w = 0,
             FXint h = 0, FXint pl = FX::DEFAULT_PAD, FXint pr = FX::DEFAULT_PAD, FXint pt = FX::DEFAULT_PAD,
             FXint pb = FX::DEFAULT_PAD);
  ~DBComboBox() override;

  // Appends one item per pair, its id copied (none for a null id). A first
  // item "[nincs]" becomes current, otherwise no item is; nobody is told.
  void setItems(const IdTextPairs* items);
  // Selects the first item with the id read from the start of `value` (the
  // empty text is 0), telling the target; a text without a number or an id
  // no item has changes nothing.
  void setDataValue(const FX::FXString& value) override;
  // The current item's id, empty without a current item or id.
  FX::FXString getDataValue() override;
  // Selects the first item showing `text`, telling the target.
  void setDataText(const FX::FXString& text);
  FXint getItemIndexByDataValue(int id) const;
  FXint getItemIndexByDataText(FX::FXString text) const;

  long onCmdSetIntValue(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdGetIntValue(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  DBComboBox() {}

private:
  const int* idAt(FXint index) const;
};

}

#endif
