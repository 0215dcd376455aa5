#ifndef KORVANE_TEST_WIDGETS_NOTES_H
#define KORVANE_TEST_WIDGETS_NOTES_H

#include <fx.h>

#include <string>
#include <vector>

namespace KorvaneTest {

// The target of a widget under test: notes the texts of its SEL_CHANGED and
// SEL_COMMAND messages (a character pointer as data) and counts the
// SEL_UPDATE questions. It takes key presses only when told to.
class Notes : public FX::FXObject {
public:
  std::vector<std::string> changed;
  std::vector<std::string> commands;
  int updates = 0;
  int keys = 0;
  bool takeKeys = false;

  long handle(FX::FXObject*, FX::FXSelector selector, void* data) override {
    switch (FXSELTYPE(selector)) {
      case FX::SEL_CHANGED:
        changed.push_back(data ? static_cast<const char*>(data) : "<null>");
        return 1;
      case FX::SEL_COMMAND:
        commands.push_back(data ? static_cast<const char*>(data) : "<null>");
        return 1;
      case FX::SEL_UPDATE:
        updates++;
        return 0;
      case FX::SEL_KEYPRESS:
        keys++;
        return takeKeys ? 1 : 0;
      default:
        return 0;
    }
  }
};

}

#endif
