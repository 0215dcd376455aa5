#ifndef FXDATEPICKER_H
#define FXDATEPICKER_H

#include <fx.h>

namespace FXExt {

// Tells the calendar which days are holidays.
class FXDatePickerHoliday {
public:
  virtual bool isHoliday(FX::FXDate& date) = 0;
  virtual ~FXDatePickerHoliday() {}
};

// One day cell of the calendar: the day's number, today outlined, weekends
// and holidays in their colours unless selected.
class FXDatePickerLabel : public FX::FXLabel {
  FXDECLARE(FXDatePickerLabel)
public:
  FXDatePickerLabel(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector message, const FX::FXString& text,
                    FX::FXIcon* icon = nullptr, FX::FXuint opts = 0, FX::FXint x = 0, FX::FXint y = 0,
                    FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = 2, FX::FXint pr = 2, FX::FXint pt = 2,
                    FX::FXint pb = 2);

  // An empty cell: no day, every mark cleared.
  void reset();
  // Shows the day of `date`.
  void init(FX::FXDate& date, FX::FXDate& today, FXDatePickerHoliday* holiday);
  void select();
  void deselect();

  FX::FXint getDay() const { return day; }
  bool isToday() const { return today != 0; }
  bool isWeekend() const { return weekend != 0; }
  bool isSelected() const { return selected != 0; }
  bool isActive() const { return active != 0; }

  long onLeftBtnPress(FX::FXObject*, FX::FXSelector, void*);
  long onPaint(FX::FXObject*, FX::FXSelector, void*);

protected:
  FXDatePickerLabel();

private:
  FX::FXObject* cellTarget = nullptr;
  FX::FXSelector cellMessage = 0;
  FX::FXint day = -1;
  FX::FXuchar today = 0;
  FX::FXuchar holiday = 0;
  FX::FXuchar weekend = 0;
  FX::FXuchar selected = 0;
  FX::FXuchar active = 0;
  FX::FXColor selectionBackColor = 0;
  FX::FXColor selectionTextColor = 0;
  FX::FXColor holidayTextColor = 0;
  FX::FXColor weekendTextColor = 0;
};

// A month calendar: a year button that turns into a spinner, the month
// between two arrows, and six weeks from Monday. A click on a day tells the
// target with SEL_LEFTBUTTONPRESS and the selected date; a change of the
// shown month with SEL_CHANGED and the shown date.
class FXDatePicker : public FX::FXVerticalFrame {
  FXDECLARE(FXDatePicker)
public:
  enum {
    ID_PREV = FX::FXVerticalFrame::ID_LAST,
    ID_NEXT,
    ID_LABEL = ID_NEXT + 2,
    ID_YEAR,
    ID_YEARNO,
    ID_LAST
  };

  // The calendar owns the holiday hook, which may be none.
  FXDatePicker(FX::FXComposite* parent, FXDatePickerHoliday* holiday = nullptr, FX::FXObject* target = nullptr,
               FX::FXSelector message = 0, FX::FXuint opts = 0, FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0,
               FX::FXint h = 0, FX::FXint pl = 2, FX::FXint pr = 2, FX::FXint pt = 2, FX::FXint pb = 2);
  ~FXDatePicker() override;

  void create() override;
  void detach() override;

  // Shows the month of `date`.
  void fill(FX::FXDate& date);
  FX::FXDate getSelectedDate() const { return selectedDate; }
  FX::FXDate getShownDate() const { return shownDate; }
  // Shows and selects `date`.
  FX::FXDate setSelectedDate(FX::FXDate date);
  void showSpinner();
  void hideSpinner();

  FX::FXLabel* getMonthLabel() const { return monthLabel; }
  FX::FXButton* getYearButton() const { return yearButton; }
  FX::FXSpinner* getYearSpinner() const { return yearSpinner; }
  // Cell i of the 42, row by row from Monday.
  FXDatePickerLabel* getDayCell(FX::FXint i) const { return dayCells[i]; }
  FXDatePickerLabel* getCurrentCell() const { return currentCell; }

  long onCmdPrev(FX::FXObject*, FX::FXSelector, void*);
  long onCmdNext(FX::FXObject*, FX::FXSelector, void*);
  long onLabelSelected(FX::FXObject*, FX::FXSelector, void*);
  long onCmdYear(FX::FXObject*, FX::FXSelector, void*);
  long onCmdYearNo(FX::FXObject*, FX::FXSelector, void*);
  long onKpYearNo(FX::FXObject*, FX::FXSelector, void*);
  long onVMouseWheel(FX::FXObject*, FX::FXSelector, void*);

protected:
  FXDatePicker();

private:
  // The shown month moved by `months` (one back or forward).
  void moveMonth(FX::FXint months);

  FX::FXFont* boldFont = nullptr;
  FX::FXObject* pickerTarget = nullptr;
  FX::FXSelector pickerMessage = 0;
  FX::FXLabel* monthLabel = nullptr;
  FX::FXButton* yearButton = nullptr;
  FX::FXVerticalFrame* header = nullptr;
  FX::FXSpinner* yearSpinner = nullptr;
  FX::FXColor monthBackColor = 0;
  FX::FXColor monthTextColor = 0;
  FX::FXColor yearBackColor = 0;
  FX::FXColor yearTextColor = 0;
  FX::FXArrowButton* rightArrow = nullptr;
  FX::FXArrowButton* leftArrow = nullptr;
  FX::FXHorizontalFrame* monthRow = nullptr;
  FX::FXLabel* weekdayHeadings[7] = {};
  FXDatePickerLabel* dayCells[42] = {};
  FXDatePickerLabel* currentCell = nullptr;
  FX::FXDate shownDate;
  FX::FXDate selectedDate;
  FXDatePickerHoliday* holiday = nullptr;
};

// The same day `months` months away, lowered to that month's last day when
// it has fewer days.
FX::FXDate addMonths(const FX::FXDate& date, FX::FXint months);

}

#endif
