#ifndef KORVANE_TEST_WIDGETACTIONS_H
#define KORVANE_TEST_WIDGETACTIONS_H

#include <fx.h>

#include <functional>
#include <string>
#include <vector>

namespace KorvaneTest {

// The first widget under `in` (itself included) of type T that `match` accepts.
template <class T>
T* findWidget(FX::FXWindow* in, const std::function<bool(T*)>& match) {
  if (T* self = dynamic_cast<T*>(in)) {
    if (!match || match(self)) return self;
  }
  for (FX::FXWindow* child = in->getFirst(); child; child = child->getNext()) {
    if (T* found = findWidget<T>(child, match)) return found;
  }
  return nullptr;
}

template <class T>
T* findWidget(FX::FXWindow* in) {
  return findWidget<T>(in, std::function<bool(T*)>());
}

// Every widget under `in` (itself left out) of type T, in creation order.
template <class T>
std::vector<T*> allWidgets(FX::FXWindow* in) {
  std::vector<T*> found;
  for (FX::FXWindow* w = in->getFirst(); w; w = w->getNext()) {
    if (T* one = dynamic_cast<T*>(w)) found.push_back(one);
    std::vector<T*> below = allWidgets<T>(w);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

// The first widget of type T under `in` that is made after the label (not a
// button) showing `text`, wherever it stands; the label itself when it is a T.
template <class T>
T* firstAfterLabel(FX::FXWindow* in, const std::string& text) {
  bool seen = false;
  for (FX::FXWindow* w : allWidgets<FX::FXWindow>(in)) {
    if (auto* label = dynamic_cast<FX::FXLabel*>(w))
      if (!dynamic_cast<FX::FXButton*>(w) && std::string(label->getText().text()) == text) seen = true;
    if (seen)
      if (T* found = dynamic_cast<T*>(w)) return found;
  }
  return nullptr;
}

// Whether `w` and every parent of it below `top` are shown.
inline bool shownUpTo(FX::FXWindow* w, FX::FXWindow* top) {
  for (; w && w != top; w = w->getParent())
    if (!w->shown()) return false;
  return true;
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

// The list's item texts in order.
inline std::vector<std::string> listTexts(FX::FXList* list) {
  std::vector<std::string> shown;
  for (FX::FXint i = 0; i < list->getNumItems(); i++) shown.push_back(list->getItemText(i).text());
  return shown;
}

// Marks the list's item `text` alone, as a click does; false when there is none.
inline bool markAlone(FX::FXList* list, const char* text) {
  list->killSelection();
  const FX::FXint at = list->findItem(text);
  if (at < 0) return false;
  list->selectItem(at);
  list->setCurrentItem(at);
  return true;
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

}

#endif
