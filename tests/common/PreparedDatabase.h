#ifndef KORVANE_TEST_PREPAREDDATABASE_H
#define KORVANE_TEST_PREPAREDDATABASE_H

#include <string>

class TobrelDatabase;

namespace KorvaneTest {

// A company database with the base schema and every delivered upgrade
// script, made once and copied for each case: the making is eleven commits,
// the copy one file. It is kept in the build folder under a name that holds
// a digest of the scripts and of the engine's and ICU's versions, so a
// changed script makes a new one; test programs running side by side share it.
//
// The prepared file, made when missing; "" when it could not be made.
std::string preparedDatabaseFile();

// Copies the prepared database to `path`, where no file may be yet.
bool copyPreparedDatabase(const std::string& path);

// Gives the open, still empty database `db` the prepared content (its file
// is replaced and reopened); a database that holds tables already, or one
// whose file cannot be replaced, gets the base schema and the upgrade
// scripts run on it instead. Answers 0, or the first failed script's code.
int usePreparedDatabase(TobrelDatabase* db);

}

#endif
