/*
 * Offers a backup entry and a restore entry and carries both out. A backup copies the open
 * database to a private file beside it, packs that copy into a ".tmp" archive in the chosen folder
 * and renames it to its final name once it is complete. A restore takes the newest archive of a
 * folder, asks the user, lets BackupArchive check and swap the database, then runs the upgrade
 * scripts and reloads the settings. Both modules reach the application and the owner window of
 * their prompts through the container, and they report each outcome themselves.
 */
#include "BackupContainer.h"

#include "BackupArchive.h"
#include "BackupIcons.h"
#include "DatabasePreparation.h"
#include "FXPrompt.h"
#include "SafeRename.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <libintl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace Korvane {
namespace Plugin {
namespace Backup {

namespace {

// Kept as source text and passed through gettext at each use, so the caption follows the language
// set at that time.
const char* const BACKUP_CAPTION = "Biztonsági mentés";
const char* const RESTORE_CAPTION = "Visszaállítás";

// Callers pass a bare file name from nameFor or newestIn; an absolute name would make
// FXPath::absolute ignore the folder.
FX::FXString joined(const FX::FXString& folder, const FX::FXString& name) {
  return FX::FXPath::absolute(folder, name);
}

// The open database's size in bytes, from its pages; 0 when the database
// is busy answering (the copy's size decides then).
FX::FXulong databaseSize(TobrelDatabase* db) {
  // strtoull turns an empty answer into 0, which makes the product 0 and lets the first size check
  // pass. With 1000 pages of 4096 bytes the result is 4096000.
  const FX::FXulong pages = strtoull(db->query("PRAGMA page_count;", false).text(), nullptr, 10);
  const FX::FXulong pageSize = strtoull(db->query("PRAGMA page_size;", false).text(), nullptr, 10);
  return pages * pageSize;
}

// Gives 0 when stat fails, so a missing file passes the size limit and it is left to the write to
// report the trouble.
FX::FXulong fileSize(const FX::FXString& path) {
  struct stat info;
  return stat(path.text(), &info) == 0 ? FX::FXulong(info.st_size) : 0;
}

// Shared by the check before the copy and the one after it. The cast makes the argument match %llu
// whatever integer type FXulong is on the platform.
void refuseTooLarge(FX::FXWindow* owner, FX::FXulong size) {
  FXExt::FXPrompt::error(owner, FX::MBOX_OK, gettext(BACKUP_CAPTION),
                         gettext("Az adatbázis (%llu bájt) túl nagy: a biztonsági mentés csak 4 GiB-nál kisebb "
                                 "adatbázist tud menteni!"),
                         static_cast<unsigned long long>(size));
}

}

// The null map and the 0 mean that the class adds no message handlers of its own; its base class
// handles them.
FXIMPLEMENT_ABSTRACT(BackupContainer, PluginContainer, nullptr, 0)

BackupContainer::BackupContainer(Tobrel* app)
    : PluginContainer(app, "BackupModule", "Biztonsági mentés", "2015.02.25",
                      "A futó alklalmazás által használt adatbázis fájlt másolja a felhasználó által megadott helyre."),
      backupIcon(new FX::FXGIFIcon(app, BackupIcons::icon_backup)),
      restoreIcon(new FX::FXGIFIcon(app, BackupIcons::icon_restore)) {
  // Each module keeps a pointer to this container, which therefore has to outlive them.
  modules.append(new BackupModule(this));
  modules.append(new RestoreModule(this));
}

// The icons belong to the container; getIcon16 here and in RestoreModule only lend them out.
BackupContainer::~BackupContainer() {
  delete backupIcon;
  delete restoreIcon;
}

FX::FXIcon* BackupContainer::getIcon16() { return backupIcon; }

FXIMPLEMENT_ABSTRACT(BackupModule, ToolPlugin, nullptr, 0)

BackupModule::BackupModule(BackupContainer* container) : ToolPlugin(container) {}

FX::FXString BackupModule::getMenuName() const { return gettext("Biztonsági mentés"); }

// An empty folder means the dialog was cancelled, and nothing is done then. The result of
// backupInto is dropped because it has already told the user; returning 1 marks the message as
// handled in FOX.
long BackupModule::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXString folder = FX::FXDirDialog::getOpenDirectory(
      container->mainWindow, gettext("Jelölje ki a könyvtárat, ahová az adatbázis menthető"),
      FX::FXSystem::getHomeDirectory());
  if (!folder.empty()) backupInto(folder);
  return 1;
}

// Works in the order size check, copy, second size check, archive, rename. Each failing step shows
// its own message and returns "", and the private copy is removed on each path after it was made.
FX::FXString BackupModule::backupInto(const FX::FXString& folder) {
  TobrelDatabase* db = container->app->getDB();
  FX::FXWindow* owner = container->mainWindow;
  const FX::FXulong size = databaseSize(db);
  // A cheap early refusal that spares copying a database the archive's size words cannot hold.
  // Exactly 4294967295 bytes still passes, one byte more is refused.
  if (size > LARGEST_MEMBER) {
    refuseTooLarge(owner, size);
    return "";
  }
  // FXThread::time counts nanoseconds while nameFor takes seconds, hence the division by
  // 1000000000.
  const FX::FXString archive = joined(folder, BackupArchive::nameFor(FX::FXThread::time() / 1000000000));
  // The suffix keeps an unfinished archive from matching the "Korvane*.db.Z" pattern newestIn
  // looks for, so a restore does not pick it up.
  const FX::FXString temporary = archive + ".tmp";
  // The copy lies beside the live database, not in the backup folder, and the random part keeps it
  // apart from other files there.
  const FX::FXString copy = container->app->settings->databaseFile() + "." + getRandomChars(8) + ".copy";
  FX::FXString error;
  if (!db->copyTo(copy, error)) {
    FXExt::FXPrompt::error(owner, FX::MBOX_OK, gettext(BACKUP_CAPTION),
                           gettext("Nem sikerült másolatot készíteni az adatbázisról: %s"), error.text());
    return "";
  }
  // The copy's real size decides: the first check saw 0 if the database was busy, and the database
  // may have grown since.
  if (fileSize(copy) > LARGEST_MEMBER) {
    refuseTooLarge(owner, fileSize(copy));
    unlink(copy.text());
    return "";
  }
  const bool written = BackupArchive::write(copy, temporary, error);
  // Removed before the result is looked at, so that success and failure both leave no copy of the
  // database behind.
  unlink(copy.text());
  if (!written) {
    FXExt::FXPrompt::error(owner, FX::MBOX_OK, gettext(BACKUP_CAPTION),
                           gettext("Nem tudom a(z) '%s' fájlt írni a biztonsági mentéshez!"), temporary.text());
    return "";
  }
  // The final name appears only after write has succeeded. On failure the prompt names the
  // temporary file, not the archive, as that is the one the data went into.
  if (!FXExt::renameNoReplace(temporary, archive)) {
    FXExt::FXPrompt::information(owner, FX::MBOX_OK, gettext(BACKUP_CAPTION),
                                 gettext("Nem tudom átnevezni a biztonsági mentés során keletkező '%s' nevű átmeneti fájlt!"),
                                 temporary.text());
    return "";
  }
  FXExt::FXPrompt::information(owner, FX::MBOX_OK, gettext(BACKUP_CAPTION),
                               gettext("Sikeresen elkészült a biztonsági mentést tartalmazó '%s' fájl!"), archive.text());
  return archive;
}

FXIMPLEMENT_ABSTRACT(RestoreModule, ToolPlugin, nullptr, 0)

RestoreModule::RestoreModule(BackupContainer* container) : ToolPlugin(container) {}

FX::FXString RestoreModule::getMenuName() const { return gettext("Visszaállítás biztonsági mentésből"); }

// The cast relies on the constructor, which accepts nothing but a BackupContainer.
FX::FXIcon* RestoreModule::getIcon16() const { return static_cast<BackupContainer*>(container)->restoreIcon; }

// As with the backup, a cancelled dialog gives an empty folder, and restoreFrom reports its own
// outcome.
long RestoreModule::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  const FX::FXString folder = FX::FXDirDialog::getOpenDirectory(
      container->mainWindow, gettext("Jelölje ki a könyvtárat, ahonnan a biztonsági mentés visszatölthető"),
      FX::FXSystem::getHomeDirectory());
  if (!folder.empty()) restoreFrom(folder);
  return 1;
}

// Nothing is changed until the user has agreed and the archive could be opened. After that
// restoreInto does the checking and the swap, and the upgrade and the settings follow on the
// database now in place.
bool RestoreModule::restoreFrom(const FX::FXString& folder) {
  FX::FXWindow* owner = container->mainWindow;
  const FX::FXString newest = BackupArchive::newestIn(folder);
  if (newest.empty()) {
    FXExt::FXPrompt::error(owner, FX::MBOX_OK, gettext(RESTORE_CAPTION),
                           gettext("Nem találtam a(z) '%s' könyvtárban biztonsági mentést!"), folder.text());
    return false;
  }
  const FX::FXString archive = joined(folder, newest);
  // Anything but a click on Yes, closing the dialog included, ends the restore here.
  if (FXExt::FXPrompt::warning(owner, FX::MBOX_YES_NO, gettext(RESTORE_CAPTION),
                               gettext("Megkezdődhet az adatbázis visszaállítása a %s fájlból?\nEz lecseréli a jelenlegi "
                                       "adatbázist!\nHa a jelenlegi adatbázisban újabb számlák vannak, mint a biztonsági "
                                       "mentésben, akkor azok el fognak veszni!"),
                               archive.text()) != FX::MBOX_CLICKED_YES)
    return false;
  // Opened only to find out whether it can be read, so that this case gets its own message instead
  // of one about a damaged archive. The descriptor is closed at once since restoreInto takes the
  // path.
  const int readable = open(archive.text(), O_RDONLY | O_CLOEXEC);
  if (readable < 0) {
    FXExt::FXPrompt::error(owner, FX::MBOX_OK, gettext(RESTORE_CAPTION),
                           gettext("Nem tudom megnyitni a biztonsági mentést tartalmazó '%s' fájlt!"), archive.text());
    return false;
  }
  close(readable);
  Tobrel* app = container->app;
  // Lies in the live database's folder, which is also where the free room is measured. restoreInto
  // removes it however it ends.
  const FX::FXString temporary = app->settings->databaseFile() + ".tmp";
  DatabasePreparation preparation(app);
  // Read before the swap, as the limit above which an archive's database is refused; the message
  // for Newer shows it too. The same preparation object later runs the scripts and holds their
  // failure text.
  const FX::FXString known = preparation.knownVersion();
  Findings found;
  // Only Whole goes on to the upgrade below; each other result shows its message and returns
  // false.
  switch (BackupArchive::restoreInto(app->getDB(), archive, temporary, known, found)) {
  case Unpacked::Whole:
    break;
  case Unpacked::DigestDiffers:
    FXExt::FXPrompt::information(owner, FX::MBOX_OK, gettext(RESTORE_CAPTION),
                                 gettext("A visszaállítás meghiúsult! A '%s' fájl hibaellenőrzése sikertelen!"),
                                 archive.text());
    return false;
  case Unpacked::Damaged:
    FXExt::FXPrompt::error(owner, FX::MBOX_OK, gettext(RESTORE_CAPTION),
                           gettext("A visszaállítás meghiúsult! A '%s' fájl sérült!"), archive.text());
    return false;
  case Unpacked::NoRoom:
    FXExt::FXPrompt::error(owner, FX::MBOX_OK, gettext(RESTORE_CAPTION),
                           gettext("A visszaállítás meghiúsult! A '%s' fájl adatbázisa (%llu bájt) nem fér el az "
                                   "adatbázis könyvtárában (szabad hely: %llu bájt)!"),
                           archive.text(), static_cast<unsigned long long>(found.size),
                           static_cast<unsigned long long>(found.room));
    return false;
  case Unpacked::Newer:
    FXExt::FXPrompt::error(owner, FX::MBOX_OK, gettext(RESTORE_CAPTION),
                           gettext("A visszaállítás meghiúsult! A '%s' fájl adatbázisának változata (%s) újabb, mint "
                                   "amit ez a program ismer (%s): a program újabb változatával állítható vissza."),
                           archive.text(), found.version.text(), known.text());
    return false;
  case Unpacked::NotReplaced:
    FXExt::FXPrompt::error(owner, FX::MBOX_OK, gettext(RESTORE_CAPTION),
                           gettext("A visszaállítás meghiúsult! Az adatbázis nem cserélhető le: %s"), found.why.text());
    return false;
  }
  // An older database is brought to this program's schema, as a start does.
  const bool upgraded = preparation.runUpgradeScripts(preparation.collectUpgradeScripts());
  // Read again even if the upgrade failed, because the database has been replaced by then and the
  // settings in memory still come from the previous one.
  app->settings->readFromDB();
  if (!upgraded) {
    FXExt::FXPrompt::error(owner, FX::MBOX_OK, gettext(RESTORE_CAPTION),
                           gettext("A visszaállítás megtörtént a '%s' fájlból, de az adatbázis frissítése "
                                   "sikertelen:\n%s"),
                           archive.text(), preparation.failure().text());
    return false;
  }
  FXExt::FXPrompt::information(owner, FX::MBOX_OK, gettext(RESTORE_CAPTION),
                               gettext("A visszaállítás sikeresen megtörtént a '%s' fájlból!"), archive.text());
  return true;
}

}
}
}

// C linkage keeps the name unmangled, so the function can be found in the plugin by the plain name
// get_plugin.
extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::Backup::BackupContainer(app);
}
