#ifndef FXPORTABLESETTINGS_H
#define FXPORTABLESETTINGS_H

#include "FXManagedObjectListOf.h"

#include <vector>

namespace FXExt {

class FXPortableSettings;

// One setting: a section, a key and a value that the store reads at load and
// writes at save. It registers itself with the store, which owns it.
class FXPortableGenericSetting : public FX::FXObject {
protected:
  FXPortableSettings* store;
  const char* section;
  const char* key;

  // section and key are not copied: they must live as long as the setting.
  FXPortableGenericSetting(FXPortableSettings* store, const char* section, const char* key);

public:
  virtual void writeValue() = 0;
  virtual void readValue() = 0;
  virtual void reset() = 0;
  // A new data target bound to the value, owned by the caller; NULL when the type has none.
  virtual FX::FXDataTarget* getDataTarget() = 0;
};

// Keeps every registered setting either in a settings file found along a
// search list (a portable installation) or in the toolkit's per-user registry.
class FXPortableSettings {
protected:
  FX::FXApp* app;
  FX::FXString paths;
  FX::FXString fileName;
  FX::FXString portableFile;
  FX::FXManagedObjectListOf<FXPortableGenericSetting> settings;
  // The settings file in use could not be read whole: the file as it was is
  // kept beside it, as `aside`, before it is next written.
  bool damaged;
  FX::FXString aside;
  // The lines of the file that could not be read and were skipped.
  std::vector<int> skipped;

public:
  FXPortableSettings(FX::FXApp* app, const FX::FXString& paths, const FX::FXString& fileName);
  FXPortableSettings(const FXPortableSettings&) = delete;
  FXPortableSettings& operator=(const FXPortableSettings&) = delete;

  // false when the settings could not be written.
  virtual bool save();
  // Writes what the registry holds now, without taking the settings' values
  // first (a plug-in's own keys). The settings file, and the per-user
  // registry's folders and file, are readable by their owner alone: they may
  // hold credentials.
  bool flush();
  virtual void load();
  virtual ~FXPortableSettings();

  void setPaths(const FX::FXString& paths);
  void addSetting(FXPortableGenericSetting* setting);
  bool isPortable() const;
  // The settings file in use; empty when the toolkit registry is used.
  const FX::FXString& getPortableFile() const;
  FX::FXApp* getApp() const;
  void setModified(bool modified);
  // The lines of the settings file that the last load could not read and
  // skipped (the other settings were read); empty when every line was read.
  const std::vector<int>& skippedLines() const { return skipped; }
  // Where the file as it was is kept before it is next written.
  const FX::FXString& keptAs() const { return aside; }

protected:
  // false when nothing of the file could be read: the defaults are used.
  bool readSettingsFile(const FX::FXString& path);
  FX::FXString freeAsideName() const;
  bool keepFileAside();
  bool writeSettingsFile();
  bool writeRegistry();
};

}

#endif
