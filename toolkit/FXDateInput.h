#ifndef FXDATEINPUT_H
#define FXDATEINPUT_H

#include "FXButtonField.h"

namespace FXExt {

class FXDatePicker;
class FXDatePickerHoliday;

// The date field of the forms: a text field holding "%04d.%02d.%02d" with a
// drop-down month calendar that follows what is typed and puts a picked day
// back. It never rejects or corrects what is typed; its owner validates.
// Its target hears SEL_CHANGED with the text (a character pointer) and is
// asked with SEL_UPDATE while the calendar is shut.
class FXDateInput : public FXButtonField {
  FXDECLARE(FXDateInput)
public:
  enum { ID_PICKER = FXButtonField::ID_LAST, ID_TEXT, ID_BUTTON, ID_LAST };

  // The pad values go to the text field; the calendar owns the holiday hook.
  FXDateInput(FX::FXComposite* parent, FXDatePickerHoliday* holiday = nullptr, FX::FXObject* target = nullptr,
              FX::FXSelector message = 0, FX::FXuint opts = 0, FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0,
              FX::FXint h = 0, FX::FXint pl = 2, FX::FXint pr = 2, FX::FXint pt = 2, FX::FXint pb = 2);

  // Reads a typed date: three numbers of up to 4, 2 and 2 digits separated
  // by dots, a month above 12 counted as December; false when the numbers
  // are missing or out of range (year 1 to 2999, month from 1, day 1 to 31).
  // A day past the month's end runs on into the next month.
  static bool scanDate(const FX::FXString& text, FX::FXDate& date);

  // The field's text as typed; the argument is not used.
  FX::FXString getValue(char unused = 0) const;
  // Dashes become dots; the calendar follows a valid date.
  void setValue(FX::FXString value, bool notify = false);
  // The field shows `date`, without notification.
  void setDate(FX::FXDate date);
  FXDatePicker* getPicker() const { return picker; }
  FX::FXMenuButton* getButton() const { return dropButton; }

  long onDateSelected(FX::FXObject*, FX::FXSelector, void*);
  long onDateEntered(FX::FXObject*, FX::FXSelector, void*);
  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
  long onKeyReleased(FX::FXObject*, FX::FXSelector, void*);
  long onPaneKeyPress(FX::FXObject*, FX::FXSelector, void*);
  long onCmdSetStringValue(FX::FXObject*, FX::FXSelector, void*);

protected:
  FXDateInput();

private:
  // Selects, shows and writes `date` into the field.
  void moveTo(FX::FXDate date);

  FXDatePicker* picker = nullptr;
};

}

#endif
