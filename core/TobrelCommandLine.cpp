// The command line of the application object and the running of SQL script files.

#include "Tobrel.h"

#include "FXPortableSetting.h"
#include "InvoiceXMLImport.h"
#include "TobrelDatabase.h"
#include "TobrelSettings.h"

#include <cstdlib>
#include <cstring>
#include <libintl.h>

namespace Korvane {

namespace {

bool isOption(const char* argument, const char* shortForm, const char* longForm) {
  return (shortForm && !strcmp(argument, shortForm)) || !strcmp(argument, longForm);
}

// The value of the option at `i`: the next argument unless it is missing or
// is itself an option.
const char* optionValue(int argc, char** argv, int i) {
  // A value starting with "-" counts as missing, so "-d -s /tmp" prints the database folder and
  // ends there, never reaching -s.
  if (i + 1 >= argc || argv[i + 1][0] == '-') return nullptr;
  return argv[i + 1];
}

}

// Goes through the arguments once, from left to right, and needs the settings made by init. A path
// given to -s or -d takes effect at once and the loop goes on; the other options end the run, so
// "-d /tmp --version" first switches the database and then prints the version. Unknown arguments
// are passed over. exitCode is written only by a failure or an import, so the caller must set it
// to 0 beforehand.
bool Tobrel::commandLineMode(int argc, char** argv, int& exitCode) {
  for (int i = 1; i < argc; i++) {
    const char* argument = argv[i];
    if (isOption(argument, "-h", "--help")) {
      printHelp();
      return true;
    }
    if (isOption(argument, "-v", "--version")) {
      printVersion();
      return true;
    }
    if (isOption(argument, nullptr, "--invoice-xml")) {
      // Unlike -s and -d, this option must have a value, and it takes the next argument even if
      // that starts with "-".
      if (i + 1 >= argc) {
        FX::fxmessage("%s", gettext("Hiányzik a számla-xml fájl neve a --invoice-xml kapcsoló után.\n"));
        exitCode = 1;
        return true;
      }
      exitCode = importInvoiceXml(argv[i + 1]);
      return true;
    }
    if (isOption(argument, "-s", "--settings")) {
      const char* value = optionValue(argc, argv, i);
      if (!value) {
        const FX::FXString file = settings->isPortable() ? settings->getPortableFile() : gettext("Alapértelmezett");
        FX::fxmessage(gettext("A beállítás fájl útvonala: %s\n\n"), file.text());
        return true;
      }
      // The settings are loaded before the database is reopened, so that the folder they name is
      // the one used. A failed reopening does not end the run here.
      settings->setPaths(FX::FXPath::expand(value));
      settings->load();
      settings->reopenDB(false);
      i++;
      continue;
    }
    if (isOption(argument, "-d", "--database")) {
      const char* value = optionValue(argc, argv, i);
      if (!value) {
        FX::fxmessage(gettext("Az adatbázis útvonala: %s\n\n"), TobrelSettings::displayPath(settings->DBPath->getValue()).text());
        return true;
      }
      // The folder is kept only once its database opened.
      const FX::FXString previous = settings->DBPath->getValue();
      settings->DBPath->setValue(FX::FXPath::expand(value));
      // The message is built while DBPath still holds the refused folder; only then is the old
      // value put back, and nothing is saved.
      if (!settings->reopenDB(false)) {
        FX::fxmessage("%s", settings->unusableDatabaseText(settings->openingFailure()).text());
        settings->DBPath->setValue(previous);
        exitCode = 1;
        return true;
      }
      // The folder is saved into the settings in force at this point, which is why order matters:
      // "-s /a -d /b" stores /b in the settings of /a, while "-d /b -s /a" stores it in the
      // earlier ones and then loads those of /a.
      settings->save();
      settings->load();
      i++;
      continue;
    }
  }
  // Reached only when no option ended the run, so printing help or importing an invoice needs no
  // display.
  connectDisplay();
  loadPlugins();
  return false;
}

FX::FXString Tobrel::makerNotice() const {
  // The translated text serves as the format, so a translation must keep its one %d; the same
  // holds for the %s of the texts printed below.
  return FX::FXStringFormat(gettext("(C) 2009-%d Zentrik. Minden jog fenntartva."), settings->year);
}

void Tobrel::printHelp() const {
  FX::fxmessage(gettext("Zentrik Korvane %s\n"), version.text());
  FX::fxmessage("%s\n", gettext("Számlázó és készletnyilvántartó program Windowsra és Linuxra."));
  FX::fxmessage("%s\n\n", makerNotice().text());
  FX::fxmessage("%s", gettext("Kapcsolók:\n-h, --help\t\t\tEz a súgó\n-v, --version\t\t\tCsak a programnév és verziószám kiírása.\n"));
  FX::fxmessage("%s", gettext("-d, --database [db-könyvtár]\tAz adatbázis könyvtárának meghatározása.\n"));
  FX::fxmessage("%s", gettext("-s, --settings [ini-könyvtár]\tA beállításokat tartalmazó fájl könyvtárának meghatározása.\n"));
  FX::fxmessage("%s", gettext("    --invoice-xml [xml-útvonal]\tSzámla előállítása a megadott xml alapján.\n"));
  FX::fxmessage("%s", gettext("A kapcsolók sorrendben érvényesülnek. ( \"-d /tmp -s /tmp\" != \"-s /tmp -d /tmp\" )\n"));
  FX::fxmessage("%s", gettext("\nKöszönjük, hogy programunkat választotta.\n\n"));
}

void Tobrel::printVersion() const {
  FX::fxmessage(gettext("Zentrik Korvane %s"), version.text());
  FX::fxmessage(" %s\n\n", makerNotice().text());
}

int Tobrel::importInvoiceXml(const FX::FXString& path) {
  InvoiceXMLImport import(this);
  const int code = import.run(path);
  // The report is printed whatever the code is, and goes through "%s" so that percent signs in it
  // stay plain text.
  FX::fxmessage("%s", import.getReport().text());
  return code;
}

int Tobrel::executeSQLFromFile(const FX::FXString& path, FX::FXString* error) {
  TobrelDatabase* db = getDB();
  // A skipped file answers 0 just like a successful run and leaves error untouched, so a caller
  // that must tell them apart has to check the file itself.
  if (!db || !FX::FXStat::isFile(path)) return 0;
  FX::FXFile file(path, FX::FXIO::Reading);
  if (!file.isOpen()) return 0;
  const FX::FXlong size = file.size();
  char* buffer = static_cast<char*>(malloc(size + 1));
  // fxerror ends the process, so neither a failed allocation nor a short read gets as far as the
  // database.
  if (!buffer) FX::fxerror("File is too big: %s (%lld bytes)", path.text(), static_cast<long long>(size));
  if (file.readBlock(buffer, size) != size) {
    free(buffer);
    FX::fxerror("Unable to read file: %s", path.text());
  }
  // The extra byte allocated above holds this terminator. The script is passed on as a C string,
  // so a zero byte inside the file would end it early.
  buffer[size] = '\0';
  FX::FXString failure;
  const int rc = db->runScript(buffer, true, failure);
  free(buffer);
  if (error) *error = failure;
  return rc;
}

}
