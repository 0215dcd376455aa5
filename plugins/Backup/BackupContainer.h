#ifndef KORVANE_PLUGIN_BACKUP_BACKUPCONTAINER_H
#define KORVANE_PLUGIN_BACKUP_BACKUPCONTAINER_H

#include "MenuItemPlugin.h"
#include "PluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace Backup {

// Backs the company database up into compressed archives and puts the
// newest archive of a folder back in its place; two entries of the Tools menu.
class BackupContainer : public PluginContainer {
  FXDECLARE_ABSTRACT(BackupContainer)
public:
  FX::FXIcon* backupIcon;
  FX::FXIcon* restoreIcon;

  explicit BackupContainer(Tobrel* app);
  ~BackupContainer() override;

  FX::FXIcon* getIcon16() override;
};

class BackupModule : public ToolPlugin {
  FXDECLARE_ABSTRACT(BackupModule)
public:
  explicit BackupModule(BackupContainer* container);
  FX::FXString getMenuName() const override;
  // Asks for a folder and backs up into it.
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  // Writes the archive of the open database into `folder` and says how it
  // went; the archive's path, "" when none was made.
  FX::FXString backupInto(const FX::FXString& folder);
};

class RestoreModule : public ToolPlugin {
  FXDECLARE_ABSTRACT(RestoreModule)
public:
  explicit RestoreModule(BackupContainer* container);
  FX::FXString getMenuName() const override;
  FX::FXIcon* getIcon16() const override;
  // Asks for a folder and restores its newest archive.
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  // Puts the database of the newest archive in `folder` in place of the open
  // one once the user agreed and it is checked whole, and says how it went;
  // true when it was put in place.
  bool restoreFrom(const FX::FXString& folder);
};

}
}
}

#endif
