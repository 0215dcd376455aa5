#ifndef KORVANE_DATABASEPREPARATION_H
#define KORVANE_DATABASEPREPARATION_H

#include <fx.h>

#include <vector>

namespace Korvane {

class Tobrel;

// Brings the company database to the program's schema without any window:
// the base schema and initial data, then the upgrade scripts of the data
// folder's dbpatch folder that are newer than the stored DBVersion.
class DatabasePreparation {
public:
  explicit DatabasePreparation(Tobrel* app);

  // Whether the file in the database's place is one the engine can read;
  // when not, `error` gets the engine's text.
  bool isReadable(FX::FXString& error) const;
  // Base schema and initial data (an existing database is left as it is).
  void createBaseSchema();
  // The scripts newer than the stored version, in ascending byte order.
  std::vector<FX::FXString> collectUpgradeScripts() const;
  // Runs each script whole in its own transaction and reconnects the
  // database after each, so the next one sees the new schema (the database
  // object stays the one that windows and plug-ins hold). A failing script
  // is rolled back whole and no later one runs: false, and failure() names
  // the script and the database's error.
  bool runUpgradeScripts(const std::vector<FX::FXString>& scripts);
  // Base schema and upgrade scripts; false as runUpgradeScripts.
  bool prepare();
  const FX::FXString& failure() const { return failureText; }

  FX::FXString scriptFolder() const;
  // The version the newest upgrade script brings a database to; "" when
  // there is no script.
  FX::FXString knownVersion() const;

  // The DBVersion of the database in `file`, read without writing; "" when
  // it cannot be read or holds none.
  static FX::FXString versionOf(const FX::FXString& file);

  // The scripts of `names` that run over version `version`, sorted.
  static std::vector<FX::FXString> newerThan(const std::vector<FX::FXString>& names, const FX::FXString& version);

private:
  Tobrel* app;
  FX::FXString failureText;
};

}

#endif
