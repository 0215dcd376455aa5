#ifndef KORVANE_TEST_PRIVATEDISPLAY_H
#define KORVANE_TEST_PRIVATEDISPLAY_H

#include <string>
#include <sys/types.h>

namespace KorvaneTest {

// An X server of the test's own (Xvfb), so that windows of a program under
// test are not mixed up with those of tests running beside it.
class PrivateDisplay {
public:
  PrivateDisplay();
  ~PrivateDisplay();
  PrivateDisplay(const PrivateDisplay&) = delete;
  PrivateDisplay& operator=(const PrivateDisplay&) = delete;

  bool ok() const { return !displayName.empty(); }
  const std::string& name() const { return displayName; }

  // Makes this display the one that DISPLAY names for the rest of the test.
  void use() const;

  // The screen of displays started from now on, as Xvfb's -screen takes it.
  static std::string screen;

private:
  pid_t server = -1;
  std::string displayName;
  std::string previousDisplay;
  bool hadPrevious = false;
};

}

#endif
