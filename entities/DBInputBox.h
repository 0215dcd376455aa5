#ifndef KORVANE_DBINPUTBOX_H
#define KORVANE_DBINPUTBOX_H

#include "DBAbstractInput.h"

namespace Korvane {

// A multi-line text editor bound to one column.
class DBInputBox : public FX::FXText, public DBAbstractInput {
  FXDECLARE(DBInputBox)
public:
  DBInputBox(FX::FXComposite* parent, FX::FXString fieldName, FX::FXObject* target = nullptr, FXSelector message = 0,
             FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0, FXint pl = 3, FXint pr = 3,
             FXint pt = 2, FXint pb = 2);

  void create() override;
  // Replaces the whole text and tells the target, as an edit would.
  void setDataValue(const FX::FXString& value) override;
  FX::FXString getDataValue() override;

protected:
  DBInputBox() {}
};

}

#endif
