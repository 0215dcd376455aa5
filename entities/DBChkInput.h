#ifndef KORVANE_DBCHKINPUT_H
#define KORVANE_DBCHKINPUT_H

#include "DBAbstractInput.h"

namespace Korvane {

// A check box bound to a flag column: "1" is on, anything else off.
class DBChkInput : public FX::FXCheckButton, public DBAbstractInput {
  FXDECLARE(DBChkInput)
public:
  // Registers only under a non-empty field name.
  DBChkInput(FX::FXComposite* parent, FX::FXString fieldName, FX::FXString text, FX::FXObject* target = nullptr,
             FXSelector message = 0, FXuint opts = FX::CHECKBUTTON_NORMAL, FXint x = 0, FXint y = 0, FXint w = 0,
             FXint h = 0, FXint pl = FX::DEFAULT_PAD, FXint pr = FX::DEFAULT_PAD, FXint pt = FX::DEFAULT_PAD,
             FXint pb = FX::DEFAULT_PAD);

  void setDataValue(const FX::FXString& value) override;
  // "0" when off, "1" otherwise (also undecided).
  FX::FXString getDataValue() override;

protected:
  DBChkInput() {}
};

}

#endif
