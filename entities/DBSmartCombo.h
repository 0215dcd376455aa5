#ifndef KORVANE_DBSMARTCOMBO_H
#define KORVANE_DBSMARTCOMBO_H

#include "DBAbstractInput.h"
#include "FXSmartCombo.h"

namespace Korvane {

// A search combo bound to one column; its value is the text of its field.
class DBSmartCombo : public FXExt::FXSmartCombo, public DBAbstractInput {
  FXDECLARE(DBSmartCombo)
public:
  DBSmartCombo(FX::FXComposite* parent, FX::FXString fieldName, FXExt::FXSmartListLoader* loader,
               FX::FXObject* target = nullptr, FXSelector message = 0, FXuint opts = 0, FXint x = 0, FXint y = 0,
               FXint w = 0, FXint h = 0, FXint pl = 0, FXint pr = 0, FXint pt = 0, FXint pb = 0);

  void create() override;
  void setDataValue(const FX::FXString& value) override;
  FX::FXString getDataValue() override;
  void loadFromDB() {}

protected:
  DBSmartCombo() {}
};

}

#endif
