#ifndef KORVANE_DBCHOICEINPUT_H
#define KORVANE_DBCHOICEINPUT_H

#include "DBAbstractInput.h"

namespace Korvane {

// The toolkit's choose-from-a-list dialog as a data-bound input; its field
// name is also its caption. It keeps the value it was given and answers it.
class DBChoiceInput : public FX::FXChoiceBox, public DBAbstractInput {
  FXDECLARE(DBChoiceInput)
public:
  // Registers only under a non-empty field name.
  DBChoiceInput(FX::FXComposite* parent, FX::FXString fieldName, const FX::FXString& text, FX::FXIcon* icon,
                const FX::FXString& choices, FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);

  void create() override;
  void setDataValue(const FX::FXString& value) override;
  FX::FXString getDataValue() override;

protected:
  DBChoiceInput() {}

private:
  FX::FXString value;
};

}

#endif
