#ifndef KORVANE_TEST_SETTINGSTESTSUPPORT_H
#define KORVANE_TEST_SETTINGSTESTSUPPORT_H

#include "DatabaseTestSupport.h"
#include "GuiTestSupport.h"
#include "ProgramWindowTest.h"
#include "ScriptedAnswers.h"
#include "TobrelWindow.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace KorvaneTest {

// The first widget under `in` (itself included) of type T that `match` accepts.
template <class T>
T* findWidget(FX::FXWindow* in, const std::function<bool(T*)>& match = [](T*) { return true; }) {
  if (T* self = dynamic_cast<T*>(in)) {
    if (match(self)) return self;
  }
  for (FX::FXWindow* child = in->getFirst(); child; child = child->getNext()) {
    if (T* found = findWidget<T>(child, match)) return found;
  }
  return nullptr;
}

// The widget that follows the label showing `text`: the control of a
// labelled row, or the cell holding it.
inline FX::FXWindow* afterLabel(FX::FXWindow* in, const std::string& text) {
  FX::FXLabel* label = findWidget<FX::FXLabel>(in, [&](FX::FXLabel* l) {
    return !l->isMemberOf(FXMETACLASS(FX::FXButton)) && std::string(l->getText().text()) == text;
  });
  return label ? label->getNext() : nullptr;
}

template <class T>
T* controlAfter(FX::FXWindow* in, const std::string& label) {
  FX::FXWindow* next = afterLabel(in, label);
  return next ? findWidget<T>(next) : nullptr;
}

template <class T>
T* withText(FX::FXWindow* in, const std::string& text) {
  return findWidget<T>(in, [&](T* w) { return std::string(w->getText().text()) == text; });
}

// What the user's edits make a widget tell its target.
inline void typeInto(FX::FXTextField* field, const FX::FXString& text) {
  field->setText(text);
  if (field->getTarget()) field->getTarget()->handle(field, FXSEL(FX::SEL_COMMAND, field->getSelector()), (void*)text.text());
}

// As a click on the item in the combo's list.
inline void choose(FX::FXComboBox* combo, FX::FXint index) {
  combo->setCurrentItem(index);
  const FX::FXString text = combo->getItemText(index);
  combo->setText(text);
  if (combo->getTarget()) combo->getTarget()->handle(combo, FXSEL(FX::SEL_COMMAND, combo->getSelector()), (void*)text.text());
}

inline void typeInto(FX::FXComboBox* combo, const FX::FXString& text) {
  combo->setText(text);
  if (combo->getTarget()) combo->getTarget()->handle(combo, FXSEL(FX::SEL_COMMAND, combo->getSelector()), (void*)text.text());
}

inline void setValue(FX::FXSpinner* spinner, FX::FXint value) {
  spinner->setValue(value);
  if (spinner->getTarget())
    spinner->getTarget()->handle(spinner, FXSEL(FX::SEL_COMMAND, spinner->getSelector()), (void*)(FX::FXival)value);
}

inline void press(FX::FXWindow* button) {
  FX::FXuval state = 1;
  if (auto* check = dynamic_cast<FX::FXCheckButton*>(button)) {
    check->setCheck(!check->getCheck());
    state = check->getCheck();
  } else if (auto* toggle = dynamic_cast<FX::FXToggleButton*>(button)) {
    toggle->setState(!toggle->getState());
    state = toggle->getState();
  } else if (auto* radio = dynamic_cast<FX::FXRadioButton*>(button)) {
    radio->setCheck(TRUE);
  }
  if (button->getTarget()) button->getTarget()->handle(button, FXSEL(FX::SEL_COMMAND, button->getSelector()), (void*)state);
}

// The started program on a new database with its main window through the
// start-up dialog (whose only box is the year change), as the program runs
// it before the setup wizard.
class StartedProgram : public ProgramWindowTest {
protected:
  FX::FXApp* app() { return &program.app(); }
  TobrelDatabase* db() { return program.app().getDB(); }
  std::string value(const std::string& sql) { return text(db()->query(sql.c_str(), true)); }
  std::vector<std::vector<std::string>> rows(const std::string& sql) {
    RowCollector collector;
    db()->execute(&collector, sql.c_str(), true);
    return collector.rows;
  }
  void sql(const std::string& script) {
    FX::FXString error;
    ASSERT_EQ(0, db()->runScript(script.c_str(), true, error)) << text(error);
  }
};

}

#endif
