#ifndef KORVANE_TEST_PRINTINGTESTSUPPORT_H
#define KORVANE_TEST_PRINTINGTESTSUPPORT_H

#include <fx.h>

#include <string>
#include <vector>

namespace KorvaneTest {

// The first window of class T among the children of `in`, depth first.
template <class T>
T* findChild(FX::FXWindow* in) {
  for (FX::FXWindow* child = in->getFirst(); child; child = child->getNext()) {
    if (T* found = dynamic_cast<T*>(child)) return found;
    if (T* found = findChild<T>(child)) return found;
  }
  return nullptr;
}

inline std::vector<std::string> itemsOf(FX::FXComboBox* combo) {
  std::vector<std::string> texts;
  for (FX::FXint i = 0; i < combo->getNumItems(); i++) texts.push_back(combo->getItemText(i).text());
  return texts;
}

}

#endif
