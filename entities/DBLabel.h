#ifndef KORVANE_DBLABEL_H
#define KORVANE_DBLABEL_H

#include "DBAbstractInput.h"

namespace Korvane {

// A read-only label bound to one column; it gives back exactly what it shows.
class DBLabel : public FX::FXLabel, public DBAbstractInput {
  FXDECLARE(DBLabel)
public:
  DBLabel(FX::FXComposite* parent, FX::FXString fieldName, const FX::FXString& text, FX::FXIcon* icon = nullptr,
          FXuint opts = FX::LABEL_NORMAL, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0,
          FXint pl = FX::DEFAULT_PAD, FXint pr = FX::DEFAULT_PAD, FXint pt = FX::DEFAULT_PAD,
          FXint pb = FX::DEFAULT_PAD);

  void create() override;
  // Shows the value as it is: an ampersand is not taken for a hot key.
  void setDataValue(const FX::FXString& value) override;
  FX::FXString getDataValue() override;

protected:
  DBLabel() {}
};

}

#endif
