/*
 * Takes the program from a database file of unknown state to one it can work with, in one straight
 * pass through execute(). Control leaves that pass in three ways: false for an unusable file,
 * fxerror(), which ends the process, or true at the end. The upgrade scripts are collected before
 * the lock question but run after it, so a user who leaves there has had none of them run. The
 * periodic tasks share one pattern: askedInterval() yields a number of days and isDue() weighs it
 * against the stored last day.
 */
#include "Splash.h"

#include "DBLockInfo.h"
#include "DatabasePreparation.h"
#include "FXPrompt.h"
#include "MNBThread.h"
#include "TimeAndRounding.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"
#include "VersionCheck.h"

#include <cstdlib>
#include <cstring>
#include <libintl.h>

namespace Korvane {

namespace {

// Asks once whether the periodic task may run (7 days) or never (0) and
// stores the answer; the setting's value after that.
int askedInterval(Tobrel* app, FXExt::FXPortableIntSetting* setting, const char* caption, const char* text) {
  // -1 stands for a question not yet asked. Anything but Yes stores 0, so the question does not
  // return while the setting keeps that value.
  if (setting->getValue() == -1) {
    const FX::FXuint answer = FXExt::FXPrompt::question(app, FX::MBOX_YES_NO, caption, "%s", text);
    setting->setValue(answer == FX::MBOX_CLICKED_YES ? 7 : 0);
  }
  return setting->getValue();
}

}

Splash::Splash(FX::FXWindow* owner)
    : FX::FXDialogBox(owner->getApp(), "", FX::DECOR_NONE, 0, 0, 300, 200, 0, 0, 0, 0) {
  // FOX deletes the frame and the label together with their parent, so neither is kept or freed
  // here.
  FX::FXVerticalFrame* frame =
      new FX::FXVerticalFrame(this, FX::FRAME_RAISED | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  new FX::FXLabel(frame, gettext("Alkalmazás betöltése"));
}

bool Splash::isDue(int intervalDays, const FX::FXString& lastDay) {
  // Dates written year-month-day sort as text in the order of days. With a limit day of 2024-05-10
  // a last run on 2024-05-09 is due and one on 2024-05-10 is not; an empty last day sorts before
  // any date and is due.
  return strcmp(localDashDate(intervalDays).text(), lastDay.text()) > 0;
}

bool Splash::execute() {
  Tobrel* app = static_cast<Tobrel*>(getApp());
  TobrelSettings* settings = app->settings;
  DatabasePreparation preparation(app);

  FX::FXString damage;
  // Must stay ahead of the schema and upgrade steps, which may write: the box promises that the
  // file is left alone.
  if (!preparation.isReadable(damage)) {
    FXExt::FXPrompt::error(app, FX::MBOX_OK, gettext("Sérült adatbázis"),
                           gettext("A(z) \"%s\" fájl nem használható adatbázisként.\nAz adatbázis hibaüzenete: %s\n\n"
                                   "A program most kilép, a fájlt nem módosítja."),
                           settings->databaseFile().text(), damage.text());
    return false;
  }

  app->beginWaitCursor();
  preparation.createBaseSchema();
  const std::vector<FX::FXString> scripts = preparation.collectUpgradeScripts();

  TobrelDatabase* db = app->getDB();
  if (settings->UseLockFile->getValue()) {
    const DBLockInfo* lock = db->getLockInfo();
    if (lock->isLockedByOther()) {
      const FX::FXuint answer = FXExt::FXPrompt::error(
          app, FX::MBOX_YES_NO, gettext("Az adatbázist másik program használja"),
          gettext("Az adatbázist már másik program (gépnév: %s, felhasználó: %s, ID: %d ) használja.\n\n"
                  "· Kilép, hogy megóvja az adatbázist a párhuzamos módosítástól?\n"
                  "· Ez az üzenet akkor is megjelenhet, ha a programból nem szabályosan lépett ki, vagy az összeomlott.\n"
                  "   Ebben az esetben nyomjon \"Nem\"-et.\n"),
          lock->host.text(), lock->user.text(), int(lock->pid));
      // Yes means leave. Any other answer goes on and takes the lock, which is the way past one
      // left behind by a crash.
      if (answer == FX::MBOX_CLICKED_YES) {
        FX::fxerror(gettext("Az adatbázist már másik program (hostnév: %s, felhasználó: %s, ID: %d ) használja"),
                    lock->host.text(), lock->user.text(), int(lock->pid));
      }
      db->lock(true);
    }
  }

  if (db->isReadOnly()) {
    FXExt::FXPrompt::error(app, FX::MBOX_OK, gettext("Csak olvasható adatbázis"),
                           gettext("Az adatbázis csak olvasható (nem írható) módban került megnyitásra!\n\n"
                                   "Kérem, mihamarabb ellenőrizze és javítsa az adatbázis fájl és könyvtárának "
                                   "jogosultságait, vagy értesítse a rendszergazdát!\nAz adatbázis útvonala: %s"),
                           settings->DBPath->getValue().text());
  }

  if (!preparation.runUpgradeScripts(scripts)) {
    // The wait cursor begun before the schema step has to be ended on this path too, before the
    // box waits for a click.
    app->endWaitCursor();
    FXExt::FXPrompt::error(app, FX::MBOX_OK, gettext("Adatbázis frissítése sikertelen"), "%s",
                           preparation.failure().text());
    FX::fxerror("%s", preparation.failure().text());
  }
  // Read again after the scripts, so that nothing below depends on the pointer from before the
  // upgrade.
  db = app->getDB();
  app->endWaitCursor();

  // The database's own padding and replacement must give what the program
  // computes, or numbering would go wrong.
  FX::FXString format = db->query("select value from t_settings where name='ReferenceFormat'", true);
  // substitute() changes the string it is called on, hence the copy. A format of 2024/.:N:. gives
  // 2024/000001 here, and the query below must build the same text with replace() and lpad().
  const FX::FXString expected = FX::FXString(format).substitute(".:N:.", "000001");
  const FX::FXString numbered = db->query(
      "select replace(value, '.:N:.',''||lpad(1, 6, '0') )  from t_settings where name='ReferenceFormat'", true);
  if (numbered != expected) {
    FXExt::FXPrompt::error(app, FX::MBOX_OK, gettext("Integritás teszt"), "%s",
                           gettext("A számlázóprogram nem fog helyesen működni ezen a rendszeren!!\n"
                                   "Lépjen kapcsolatba a fejlesztővel!"));
    FX::fxerror(gettext("A számlasorszám generálás sikertelen lesz a program használata során: %s!=%s!\n"),
                numbered.text(), expected.text());
  }

  format = settings->loadDBSetting("ReferenceFormat", "");
  // The first four characters are read as the format's year: 2023/.:N:. in the program year 2024
  // starts the numbers at 1 again. A format of four characters or fewer is not compared.
  if (format.length() > 4 && int(strtol(format.left(4).text(), nullptr, 10)) != settings->year) {
    settings->startInvoiceNumber = 1;
    settings->save();
    // A database without documents has no year to leave: it takes this one silently.
    const bool hasDocuments = db->queryInt("select exists (select 1 from t_invoice)", true, 1) != 0;
    if (hasDocuments) {
      FXExt::FXPrompt::information(app, FX::MBOX_OK, app->getAppName().text(),
                                   gettext("Az évváltás megtörtént.\nA számlázó mostantól %d kezdetű sorszámokat generál!"),
                                   settings->year);
    }
  }

  const int rateDays = askedInterval(
      app, settings->DownloadCurrenciesAtStart, gettext("Árfolyamok időszakos frissítése"),
      gettext("Szeretné, hogy a program meghatározott időszakonként (alapértelmezés szerint 7 nap) frissítse az "
              "árfolyamokat az Internetről?\n\nA beállítás megváltoztatható a Beállítások->Beállítások->Program->"
              "Indításkor futtatandó folyamatok->Árfolyamfrissítés mezőben."));
  if (rateDays > 0) {
    app->beginWaitCursor();
    if (isDue(rateDays, settings->loadDBSetting("LastCurrencyDate", ""))) {
      MNBThread download(app, app->getDB(), nullptr);
      download.run();
    }
    app->endWaitCursor();
  }

  const int versionDays = askedInterval(
      app, settings->CheckVersionAtStart, gettext("Programfrissítés keresése"),
      gettext("Szeretné, hogy a program meghatározott időszakonként (alapértelmezés szerint 7 nap) megvizsgálja, "
              "hogy elérhető-e a program új verziója az Interneten?\n\nA beállítás megváltoztatható a "
              "Beállítások->Beállítások->Program->Indításkor futtatandó folyamatok->Verziófrissítés mezőben.\n"));
  // With 0 days the stored day is not even read. This function only reads the two last-run days
  // and never writes them.
  if (versionDays > 0 && isDue(versionDays, settings->loadDBSetting("LastVersionCheck", ""))) {
    checkVersion(app, nullptr);
  }
  return true;
}

}
