#ifndef KORVANE_TEST_OWNERRECORD_H
#define KORVANE_TEST_OWNERRECORD_H

#include <string>

namespace KorvaneTest {

// The owning company that a test installation records for the programs it
// starts, so that their start-up goes on past the setup wizard.
extern const char* const OWNER_NAME;

// Links every delivered upgrade script into `folder`, made when missing.
bool linkUpgradeScripts(const std::string& folder);
// Adds to the upgrade-script folder `folder` a script that runs after every
// delivered one, at each start, and records the owning company when none
// is recorded yet.
bool recordOwner(const std::string& folder);

}

#endif
