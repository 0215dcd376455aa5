#ifndef KORVANE_SPLASH_H
#define KORVANE_SPLASH_H

#include <fx.h>

namespace Korvane {

// The start-up dialog: prepares the company database (base schema, upgrade
// scripts), looks at another program's lock and a read-only database, runs
// the numbering self-test and the year change, and the rate download and
// the version check when they are due. Its window is never shown: it speaks
// only through message boxes of the application.
class Splash : public FX::FXDialogBox {
public:
  explicit Splash(FX::FXWindow* owner);

  // Runs the steps in order, once. False when the program must end because
  // the file in the database's place is no database (the box has told the
  // user, the file is untouched). A refused lock, a failed upgrade script and
  // a failed self-test end the process here.
  bool execute();

  // Whether a periodic task of `intervalDays` days is due after its last
  // run on `lastDay` ("%04d-%02d-%02d", empty when never).
  static bool isDue(int intervalDays, const FX::FXString& lastDay);
};

}

#endif
