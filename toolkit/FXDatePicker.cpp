/*
 * Shows one month as a grid of day cells under a header with month arrows and a year that turns
 * into a spinner. Two dates drive it: shownDate gives the month on view, selectedDate the chosen
 * day, and they part company as soon as the user pages. A change of month or year ends in fill,
 * which rebuilds the cells from both dates; a click on a day only restyles two cells. The target
 * hears of clicks and month steps, not of dates set by code.
 */
#include "FXDatePicker.h"

#include <fxkeys.h>

#include <initializer_list>

namespace FXExt {

// Carries the month into the year, then cuts the day to the length of the new month. 15 January
// 2024 minus one month gives month 0, so 12 is added and the year drops to 2023; 31 March 2024
// minus one month gives 29 February.
FX::FXDate addMonths(const FX::FXDate& date, FX::FXint months) {
  FX::FXint year, month, day;
  date.getDate(year, month, day);
  month += months;
  while (month < 1) {
    month += 12;
    year--;
  }
  while (month > 12) {
    month -= 12;
    year++;
  }
  const FX::FXint length = FX::FXDate(year, month, 1).daysInMonth();
  return FX::FXDate(year, month, FXMIN(day, length));
}

FXDEFMAP(FXDatePickerLabel) FXDatePickerLabelMap[] = {
  FXMAPFUNC(FX::SEL_LEFTBUTTONPRESS, 0, FXDatePickerLabel::onLeftBtnPress),
  FXMAPFUNC(FX::SEL_PAINT, 0, FXDatePickerLabel::onPaint),
};

FXIMPLEMENT(FXDatePickerLabel, FX::FXLabel, FXDatePickerLabelMap, ARRAYNUMBER(FXDatePickerLabelMap))

FXDatePickerLabel::FXDatePickerLabel() {}

FXDatePickerLabel::FXDatePickerLabel(FX::FXComposite* parent, FX::FXObject* target, FX::FXSelector message,
                                     const FX::FXString& text, FX::FXIcon* icon, FX::FXuint opts, FX::FXint x,
                                     FX::FXint y, FX::FXint w, FX::FXint h, FX::FXint pl, FX::FXint pr, FX::FXint pt,
                                     FX::FXint pb)
    : FX::FXLabel(parent, text, icon, opts, x, y, w, h, pl, pr, pt, pb), cellTarget(target), cellMessage(message) {
  reset();
  selectionBackColor = getApp()->getSelbackColor();
  selectionTextColor = getApp()->getSelforeColor();
  // No holiday hook exists yet; a holiday would show in dark green.
  holidayTextColor = FXRGB(0, 128, 0);
  weekendTextColor = FXRGB(255, 0, 0);
}

// Marks the cell as lying outside the month: active is 0, so onLabelSelected ignores clicks on it,
// and today is 0, so no frame is drawn.
void FXDatePickerLabel::reset() {
  today = holiday = weekend = selected = active = 0;
  day = -1;
  setText(" ");
}

// Sets the state but not the colours, so select or deselect must follow, as in fill. Without a
// hook no day is a holiday.
void FXDatePickerLabel::init(FX::FXDate& date, FX::FXDate& todayDate, FXDatePickerHoliday* hook) {
  day = date.day();
  setText(FX::FXStringVal(day));
  today = date == todayDate;
  weekend = date.dayOfWeek() == FX::FXDate::Sun || date.dayOfWeek() == FX::FXDate::Sat;
  holiday = hook && hook->isHoliday(date);
  active = 1;
  selected = 0;
}

void FXDatePickerLabel::select() {
  selected = 1;
  setBackColor(selectionBackColor);
  setTextColor(selectionTextColor);
  update();
}

void FXDatePickerLabel::deselect() {
  selected = 0;
  setBackColor(getApp()->getBackColor());
  // A holiday that falls on a weekend takes the holiday colour.
  if (holiday)
    setTextColor(holidayTextColor);
  else if (weekend)
    setTextColor(weekendTextColor);
  else
    setTextColor(getApp()->getForeColor());
  update();
}

// Passes itself as the sender, because the picker learns from the sender which day was clicked.
long FXDatePickerLabel::onLeftBtnPress(FX::FXObject*, FX::FXSelector, void*) {
  return cellTarget && cellTarget->handle(this, FXSEL(FX::SEL_LEFTBUTTONPRESS, cellMessage), nullptr);
}

long FXDatePickerLabel::onPaint(FX::FXObject* sender, FX::FXSelector selector, void* data) {
  // The label paints first, otherwise its background would cover the frame. An outline of width w
  // spans w + 1 pixels, so a cell 20 wide is framed from 1 to 18, one pixel inside each edge.
  FX::FXLabel::onPaint(sender, selector, data);
  if (today) {
    FX::FXDCWindow dc(this);
    dc.setForeground(FXRGB(0, 0, 0));
    dc.drawRectangle(1, 1, width - 3, height - 3);
  }
  return 1;
}

FXDEFMAP(FXDatePicker) FXDatePickerMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, FXDatePicker::ID_PREV, FXDatePicker::onCmdPrev),
  FXMAPFUNC(FX::SEL_COMMAND, FXDatePicker::ID_NEXT, FXDatePicker::onCmdNext),
  FXMAPFUNC(FX::SEL_LEFTBUTTONPRESS, FXDatePicker::ID_LABEL, FXDatePicker::onLabelSelected),
  FXMAPFUNC(FX::SEL_COMMAND, FXDatePicker::ID_YEAR, FXDatePicker::onCmdYear),
  FXMAPFUNC(FX::SEL_COMMAND, FXDatePicker::ID_YEARNO, FXDatePicker::onCmdYearNo),
  FXMAPFUNC(FX::SEL_KEYPRESS, FXDatePicker::ID_YEARNO, FXDatePicker::onKpYearNo),
  FXMAPFUNC(FX::SEL_MOUSEWHEEL, 0, FXDatePicker::onVMouseWheel),
};

FXIMPLEMENT(FXDatePicker, FX::FXVerticalFrame, FXDatePickerMap, ARRAYNUMBER(FXDatePickerMap))

FXDatePicker::FXDatePicker() {}

FXDatePicker::FXDatePicker(FX::FXComposite* parent, FXDatePickerHoliday* holiday, FX::FXObject* target,
                           FX::FXSelector message, FX::FXuint opts, FX::FXint x, FX::FXint y, FX::FXint w,
                           FX::FXint h, FX::FXint pl, FX::FXint pr, FX::FXint pt, FX::FXint pb)
    : FX::FXVerticalFrame(parent, opts, x, y, w, h, pl, pr, pt, pb, 0, 0),
      pickerTarget(target),
      pickerMessage(message),
      holiday(holiday) {
  FX::FXApp* app = getApp();
  setBackColor(app->getBaseColor());
  monthBackColor = yearBackColor = app->getSelMenuBackColor();
  monthTextColor = yearTextColor = app->getSelMenuTextColor();

  header = new FX::FXVerticalFrame(this, FX::FRAME_LINE | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  header->setBackColor(yearBackColor);
  yearButton = new FX::FXButton(header, FX::FXString::null, nullptr, this, ID_YEAR,
                                FX::BUTTON_TOOLBAR | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
  yearButton->setBackColor(yearBackColor);
  yearButton->setTextColor(yearTextColor);
  FX::FXFontDesc description;
  app->getNormalFont()->getFontDesc(description);
  description.weight = FX::FXFont::Bold;
  boldFont = new FX::FXFont(app, description);
  yearButton->setFont(boldFont);
  yearSpinner = new FX::FXSpinner(header, 1, this, ID_YEARNO, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
  yearSpinner->setRange(1900, 2900);
  // Button and spinner share one place in the header; showSpinner and hideSpinner swap them.
  yearSpinner->hide();
  monthRow = new FX::FXHorizontalFrame(header, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 4, 0);
  monthRow->setBackColor(yearBackColor);
  leftArrow = new FX::FXArrowButton(monthRow, this, ID_PREV, FX::ARROW_LEFT | FX::FRAME_THICK | FX::LAYOUT_FILL_Y);
  monthLabel = new FX::FXLabel(monthRow, FX::FXString::null, nullptr, FX::LAYOUT_FILL_X, 0, 0, 0, 0, 2, 2, 2, 2);
  monthLabel->setBackColor(monthBackColor);
  monthLabel->setTextColor(monthTextColor);
  rightArrow = new FX::FXArrowButton(monthRow, this, ID_NEXT,
                                     FX::ARROW_RIGHT | FX::FRAME_THICK | FX::LAYOUT_FILL_Y | FX::LAYOUT_RIGHT);
  for (FX::FXArrowButton* arrow : {leftArrow, rightArrow}) {
    arrow->setBackColor(yearBackColor);
    arrow->setHiliteColor(yearBackColor);
    arrow->setArrowColor(yearTextColor);
  }

  FX::FXMatrix* grid =
      new FX::FXMatrix(this, 7, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1);
  // This colour shows through the one-pixel gaps between the cells as grid lines.
  grid->setBackColor(app->getShadowColor());
  // Monday first: the toolkit counts the week from Sunday.
  for (FX::FXint i = 0; i < 7; i++) {
    // Column 0 asks for day 1, Monday, and column 6 for day 0, Sunday.
    weekdayHeadings[i] = new FX::FXLabel(grid, tr(FX::FXDate::dayNameShort((i + 1) % 7)), nullptr,
                                         FX::LAYOUT_FIX_WIDTH, 0, 0, 0, 0, 2, 2, 2, 2);
    weekdayHeadings[i]->setFont(boldFont);
  }
  // Six weeks are needed: a month of 31 days that starts on a Sunday has 6 empty cells before it
  // and fills 37.
  for (FX::FXint i = 0; i < 42; i++) {
    dayCells[i] = new FXDatePickerLabel(grid, this, ID_LABEL, " ", nullptr,
                                        FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y | FX::LAYOUT_CENTER_X |
                                            FX::LAYOUT_CENTER_Y,
                                        0, 0, 0, 0, 2, 2, 2, 2);
    dayCells[i]->setBackColor(FXRGB(255, 255, 255));
  }
  shownDate = selectedDate = FX::FXDate::localDate();
  fill(shownDate);
}

// The picker owns the hook it was given, so the hook must come from new and must not be shared
// between pickers.
FXDatePicker::~FXDatePicker() {
  delete holiday;
  delete boldFont;
}

void FXDatePicker::create() {
  FX::FXVerticalFrame::create();
  boldFont->create();
  // The width needs the created font: every heading as wide as the widest.
  FX::FXint widest = 0;
  for (FX::FXLabel* heading : weekdayHeadings) widest = FXMAX(widest, boldFont->getTextWidth(heading->getText()));
  // The 4 extra pixels are the label's left and right padding of 2 each.
  for (FX::FXLabel* heading : weekdayHeadings) heading->setWidth(widest + 4);
  recalc();
}

void FXDatePicker::detach() {
  FX::FXVerticalFrame::detach();
  boldFont->detach();
}

void FXDatePicker::fill(FX::FXDate& date) {
  monthLabel->setText(tr(FX::FXDate::monthName(date.month())));
  yearButton->setText(FX::FXStringFormat("%04d", date.year()));
  yearSpinner->setValue(date.year());
  // Counts the empty cells before the 1st, with Monday as 0. 1 March 2024 is a Friday, day 5, so
  // (5 + 6) % 7 = 4 and the 31st lands in cell 34.
  const FX::FXint offset = (FX::FXDate(date.year(), date.month(), 1).dayOfWeek() + 6) % 7;
  // The loop below visits only days of this month, so the remaining cells have to be emptied here.
  for (FXDatePickerLabel* cell : dayCells) cell->reset();
  FX::FXDate today = FX::FXDate::localDate();
  // Stays null when the selected day is not in the month shown; onLabelSelected checks for that.
  currentCell = nullptr;
  const FX::FXint length = date.daysInMonth();
  for (FX::FXint d = 1; d <= length; d++) {
    FX::FXDate day(date.year(), date.month(), d);
    FXDatePickerLabel* cell = dayCells[offset + d - 1];
    cell->init(day, today, holiday);
    if (day == selectedDate) {
      currentCell = cell;
      cell->select();
    } else {
      cell->deselect();
    }
  }
}

// Sends no message, so the target can call it from its own handlers without setting off a loop.
FX::FXDate FXDatePicker::setSelectedDate(FX::FXDate date) {
  shownDate = selectedDate = date;
  fill(shownDate);
  return date;
}

void FXDatePicker::showSpinner() {
  yearButton->hide();
  yearSpinner->show();
  yearSpinner->setFocus();
  header->recalc();
}

void FXDatePicker::hideSpinner() {
  yearSpinner->hide();
  yearButton->show();
  header->recalc();
}

// Moves the view only; selectedDate stays. The day is cut and not restored: from 31 January 2024
// two single steps forward give 29 February, then 29 March. The target receives a pointer to
// shownDate, not to the selection.
void FXDatePicker::moveMonth(FX::FXint months) {
  hideSpinner();
  shownDate = addMonths(shownDate, months);
  fill(shownDate);
  if (pickerTarget) pickerTarget->handle(this, FXSEL(FX::SEL_CHANGED, pickerMessage), &shownDate);
}

long FXDatePicker::onCmdPrev(FX::FXObject*, FX::FXSelector, void*) {
  moveMonth(-1);
  return 1;
}

long FXDatePicker::onCmdNext(FX::FXObject*, FX::FXSelector, void*) {
  moveMonth(1);
  return 1;
}

// Only the sign of the wheel value counts, so each event moves one month however large the value
// is.
long FXDatePicker::onVMouseWheel(FX::FXObject*, FX::FXSelector, void* data) {
  // Away from the user goes back.
  moveMonth(static_cast<FX::FXEvent*>(data)->code > 0 ? -1 : 1);
  return 1;
}

long FXDatePicker::onLabelSelected(FX::FXObject* sender, FX::FXSelector, void*) {
  FXDatePickerLabel* cell = static_cast<FXDatePickerLabel*>(sender);
  if (!cell->isActive()) return 1;
  if (currentCell) currentCell->deselect();
  currentCell = cell;
  cell->select();
  selectedDate = FX::FXDate(shownDate.year(), shownDate.month(), cell->getDay());
  hideSpinner();
  // selectedDate must be set before this call, because FXDateInput reads it back through
  // getSelectedDate while handling the message.
  if (pickerTarget) pickerTarget->handle(this, FXSEL(FX::SEL_LEFTBUTTONPRESS, pickerMessage), &selectedDate);
  return 1;
}

long FXDatePicker::onCmdYear(FX::FXObject*, FX::FXSelector, void*) {
  showSpinner();
  return 1;
}

// Changes the year on view and leaves selectedDate alone. Unlike moveMonth it sends the target
// nothing, and the spinner stays open for further steps.
long FXDatePicker::onCmdYearNo(FX::FXObject*, FX::FXSelector, void*) {
  // 29 February turns into the 28th in a common year.
  const FX::FXDate first(yearSpinner->getValue(), shownDate.month(), 1);
  shownDate = FX::FXDate(first.year(), first.month(), FXMIN(shownDate.day(), first.daysInMonth()));
  fill(shownDate);
  return 1;
}

long FXDatePicker::onKpYearNo(FX::FXObject* sender, FX::FXSelector, void* data) {
  // Other keys are reported as not handled; Return applies the year and brings the button back.
  if (static_cast<FX::FXEvent*>(data)->code != KEY_Return) return 0;
  onCmdYearNo(sender, FXSEL(FX::SEL_COMMAND, ID_YEARNO), nullptr);
  hideSpinner();
  return 1;
}

}
