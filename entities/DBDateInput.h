#ifndef KORVANE_DBDATEINPUT_H
#define KORVANE_DBDATEINPUT_H

#include "DBAbstractInput.h"
#include "FXDateInput.h"

namespace Korvane {

// A date field bound to one column; its value is the date as
// "%04d.%02d.%02d", and a value with dashes is shown with dots.
class DBDateInput : public FXExt::FXDateInput, public DBAbstractInput {
  FXDECLARE(DBDateInput)
public:
  DBDateInput(FX::FXComposite* parent, FX::FXString fieldName, FXExt::FXDatePickerHoliday* holidays = nullptr,
              FX::FXObject* target = nullptr, FX::FXSelector selector = 0, FX::FXuint options = 0, FX::FXint x = 0,
              FX::FXint y = 0, FX::FXint width = 0, FX::FXint height = 0, FX::FXint padLeft = 2,
              FX::FXint padRight = 2, FX::FXint padTop = 2, FX::FXint padBottom = 2);

  void create() override;
  // Shows the date, telling the target; the calendar follows.
  void setDataValue(const FX::FXString& value) override;
  FX::FXString getDataValue() override;
  void loadFromDB() {}

protected:
  DBDateInput() {}
};

}

#endif
