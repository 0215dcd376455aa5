/*
 * Builds the program's settings with their defaults, fills them from the settings file or
 * registry, and keeps the matching company database open. The constructor creates the setting
 * objects, fixes the paths and then calls load(), which finds the data folder, help page and
 * browser and opens the database through reopenDB(). The database is owned here, and openedDBPath
 * remembers the DBPath value it was opened for, so load() and save() can tell when the user has
 * chosen another folder. A few values live in t_settings instead, read by loadInvoiceText() and
 * written by save(). The list sizes are cached counts, with -1 for unknown.
 */
#include "TobrelSettings.h"

#include "DownloadCurrencyRatesFromMNB.h"
#include "PartnerCheckThread.h"
#include "FXCURL.h"
#include "FXPrompt.h"
#include "Invoice.h"
#include "KorvaneVersion.h"
#include "Statement.h"
#include "Tobrel.h"
#include "TobrelDatabaseSQLLite.h"

#include <libintl.h>

#include <cstdlib>
#include <ctime>
#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

namespace Korvane {

namespace {

// No stored value equals it, so it tells an absent name from any value.
const char* const absentSetting = ":~:§--?m^^m#É";

// In order of preference: getBrowsersList keeps this order and load() takes the first one found,
// so xdg-open is chosen only when no other name is on the PATH.
const char* const browserNames[] = {
  "x-www-browser", "www-browser", "firefox", "iceweasel", "firefox3", "swiftweasel", "konqueror",
  "google-chrome", "chrome", "chromium-browser", "galeon", "epiphany", "seamonkey", "iceape",
  "opera", "netsurf", "midori", "dillo", "kazehakase", "netscape", "xdg-open",
};

// Tests by opening, so a folder the user may not read counts as absent too.
bool isFolder(const FX::FXString& path) {
  DIR* dir = opendir(path.text());
  if (!dir) return false;
  closedir(dir);
  return true;
}

const FX::FXString helpPage("share/doc/korvane/help.html");

}

// The application is cast to Tobrel without a check, so it must be one. The load() called at the
// end is this class's own version, since virtual calls in a constructor go no further down.
TobrelSettings::TobrelSettings(FX::FXApp* application, FXExt::FXPathMarkers* markers)
    : FXExt::FXPortableSettings(application, "", "Korvane.ini"),
      year(0),
      startInvoiceNumber(1),
      printerHistory(nullptr),
      database(nullptr),
      catalogueCount(-1),
      partnerCount(-1),
      issuedInvoiceCount(-1),
      app(static_cast<Tobrel*>(application)),
      openedDBPath(".--,.."),
      pathMarkers(markers) {
  // These objects must exist before load() runs, because it reads and changes DBPath, HTMLHelp and
  // Browser. The arguments after the owner are section, key and default; path settings also take
  // the markers, which stand for folders such as ${BINARY_DIR}.
  DBPath = new FXExt::FXPortablePathSetting(this, markers, "Program", "DBPath", "");
  HTMLHelp = new FXExt::FXPortablePathSetting(this, markers, "Program", "HTMLHelp", "");
  Browser = new FXExt::FXPortablePathSetting(this, markers, "Program", "Browser", "");
  RunWizard = new FXExt::FXPortableBoolSetting(this, "Program", "RunWizard", true);
  HorizontalSplitter = new FXExt::FXPortableIntSetting(this, "Program", "HorizontalSplitter", 0);
  VerticalSplitter = new FXExt::FXPortableIntSetting(this, "Program", "VerticalSplitter", 120);
  DelayedCheckTimeout = new FXExt::FXPortableIntSetting(this, "Program", "DelayedCheckTimeout", 500);
  DefaultPrinter = new FXExt::FXPortableStringSetting(this, "Program", "DefaultPrinter", "");
  ConfirmExit = new FXExt::FXPortableBoolSetting(this, "Program", "ConfirmExit", true);
  CloseIconDelay = new FXExt::FXPortableIntSetting(this, "Program", "CloseIconDelay", 100);
  Currency = new FXExt::FXPortableStringSetting(this, "Invoice", "Currency", "HUF");
  NrOfCopies = new FXExt::FXPortableIntSetting(this, "Invoice", "NrOfCopies", 2);
  ConfirmNrOfCopies = new FXExt::FXPortableBoolSetting(this, "Invoice", "ConfirmNrOfCopies", true);
  ShowPreview = new FXExt::FXPortableBoolSetting(this, "Invoice", "ShowPreview", true);
  Landscape = new FXExt::FXPortableBoolSetting(this, "Invoice", "Landscape", false);
  ConfirmPrinter = new FXExt::FXPortableBoolSetting(this, "Invoice", "ConfirmPrinter", true);
  ExecuteCmdAfterPrint = new FXExt::FXPortablePathSetting(this, markers, "Invoice", "ExecuteCmdAfterPrint", "");
  ExecuteCmdAfterPrintXML = new FXExt::FXPortableBoolSetting(this, "Invoice", "ExecuteCmdAfterPrintXML", true);
  ExecuteCmdAfterPrintCopy = new FXExt::FXPortableBoolSetting(this, "Invoice", "ExecuteCmdAfterPrintCopy", true);
  ExecuteCmdAfterPrintFormat = new FXExt::FXPortableStringSetting(this, "Invoice", "ExecuteCmdAfterPrintFormat", "PDF");
  PriceRatio = new FXExt::FXPortableIntSetting(this, "Suite", "PriceRatio", 20);
  PrintItemDescription = new FXExt::FXPortableBoolSetting(this, "Invoice", "PrintItemDescription", false);
  Top = new FXExt::FXPortableIntSetting(this, "Invoice/Margin", "Top", 10);
  Bottom = new FXExt::FXPortableIntSetting(this, "Invoice/Margin", "Bottom", 10);
  Left = new FXExt::FXPortableIntSetting(this, "Invoice/Margin", "Left", 10);
  Right = new FXExt::FXPortableIntSetting(this, "Invoice/Margin", "Right", 10);
  command = new FXExt::FXPortableStringSetting(this, "PRINTER", "command", "lpr -P%PRINTERNAME -C%DOCUMENTTITLE");
  FooterText = new FXExt::FXPortableStringSetting(this, "Invoice", "FooterText", "");
  WithGrid = new FXExt::FXPortableBoolSetting(this, "Invoice", "WithGrid", false);
  BackColor1 = new FXExt::FXPortableColorSetting(this, "Invoice", "BackColor1", 0x00FFFFFF);
  Logo = new FXExt::FXPortablePathSetting(this, markers, "Invoice", "Logo", "");
  LogoSize = new FXExt::FXPortableIntSetting(this, "Invoice", "LogoSize", 100);
  PrintIncomingInvoice = new FXExt::FXPortableBoolSetting(this, "Invoice", "PrintIncomingInvoice", false);
  PrintProForma = new FXExt::FXPortableBoolSetting(this, "Invoice", "PrintProForma", true);
  RoundVAT = new FXExt::FXPortableBoolSetting(this, "Invoice", "RoundVAT", false);
  ItemGroupNameSum = new FXExt::FXPortableBoolSetting(this, "Invoice", "ItemGroupNameSum", false);
  AutoRepairWarnings = new FXExt::FXPortableStringSetting(this, "Program", "AutoRepairWarnings", "");
  DownloadCurrenciesAtStart = new FXExt::FXPortableIntSetting(this, "Program", "DownloadCurrenciesAtStart", -1);
  CheckVersionAtStart = new FXExt::FXPortableIntSetting(this, "Program", "CheckVersionAtStart", -1);
  BruttoPriceInList = new FXExt::FXPortableBoolSetting(this, "Program", "BruttoPriceInList", false);
  PassiveMessageLength = new FXExt::FXPortableIntSetting(this, "Program", "PassiveMessageLength", 5);
  BackgroundImage = new FXExt::FXPortablePathSetting(this, markers, "Program", "BackgroundImage", "");
  DropMessages = new FXExt::FXPortableStringSetting(this, "Program", "DropMessages", "");
  WarningMessages = new FXExt::FXPortableStringSetting(this, "Program", "WarningMessages", "");
  ErrorMessages = new FXExt::FXPortableStringSetting(this, "Program", "ErrorMessages", "");
  UseLockFile = new FXExt::FXPortableBoolSetting(this, "Program", "UseLockFile", false);
  ClosedInvoiceTreeNodes = new FXExt::FXPortableStringSetting(this, "Program", "ClosedInvoiceTreeNodes", "");
  Invoice2013 = new FXExt::FXPortableBoolSetting(this, "Program", "Invoice2013", false);
  BarCodeInProductList = new FXExt::FXPortableBoolSetting(this, "Program", "BarCodeInProductList", false);
  PrintProductNr = new FXExt::FXPortableBoolSetting(this, "Invoice", "PrintProductNr", false);
  SelectSinglePartner = new FXExt::FXPortableBoolSetting(this, "InvoiceDataWindow", "SelectSinglePartner", true);
  // The service addresses take their defaults from the code that uses them, so a stored value can
  // redirect a service without a new build.
  MNBAddress = new FXExt::FXPortableStringSetting(this, "Program", "MNBAddress", DownloadCurrencyRatesFromMNB::DEFAULT_ADDRESS);
  MNBNamespace = new FXExt::FXPortableStringSetting(this, "Program", "MNBNamespace", DownloadCurrencyRatesFromMNB::DEFAULT_NAMESPACE);
  VersionAddress = new FXExt::FXPortableStringSetting(this, "Program", "VersionAddress", VERSION_PAGE);
  TaxQueryAddress = new FXExt::FXPortableStringSetting(this, "Program", "TaxQueryAddress", PartnerCheckThread::DEFAULT_QUERY_ADDRESS);
  TaxDebtorAddress = new FXExt::FXPortableStringSetting(this, "Program", "TaxDebtorAddress", PartnerCheckThread::DEFAULT_DEBTOR_ADDRESS);
  // Font sizes are in tenths of a point, as FOX counts them: 140 is 14 points.
  InvoiceTitleFont = invoiceFontSetting("InvoiceTitleFont", 140, 70);
  InvoiceNameFont = invoiceFontSetting("InvoiceNameFont", 120, 70);
  InvoiceHeaderFont = invoiceFontSetting("InvoiceHeaderFont", 100, 40);
  InvoiceCellTitleFont = invoiceFontSetting("InvoiceCellTitleFont", 80, 70);
  InvoiceCellContentFont = invoiceFontSetting("InvoiceCellContentFont", 80, 40);
  LowColor = new FXExt::FXPortableColorSetting(this, "Inventory", "LowColor", 0xFF0000FF);

  printerHistory = new FXExt::FXHistory(application, "PrinterCommands");
  // With the program in /opt/korvane/bin, parentFolder becomes /opt/korvane, the settings path
  // /opt/korvane/etc and the bundle /opt/korvane/share/korvane/cacert.pem.
  const FX::FXString programFolder = markers->decodePath("${BINARY_DIR}");
  // Only a bundle put beside the program replaces the system's store, which libcurl reads at each request.
  const FX::FXString caBundle = FX::FXPath::absolute(programFolder, "../share/korvane/cacert.pem");
  if (access(caBundle.text(), R_OK) == 0) FX::FXCURL::CA_PATH = caBundle;
  parentFolder = FX::FXPath::upLevel(programFolder);
  // Has to come before load(), which needs to know where to look for the settings file.
  setPaths(parentFolder + "/etc");
  load();
  loadInvoiceText();
}

TobrelSettings::~TobrelSettings() {
  // Saving comes first because it still uses both the printer history and the database deleted
  // below.
  save();
  delete printerHistory;
  delete database;
}

// The setting copies the default font's description, so the font itself is only lent.
FXExt::FXPortableFontSetting* TobrelSettings::invoiceFontSetting(const char* key, FX::FXuint size, FX::FXuint weight) {
  // Starts from the application's normal font, so whatever is not replaced here, such as the
  // typeface, follows the user's desktop font.
  FX::FXFontDesc description;
  getApp()->getNormalFont()->getFontDesc(description);
  description.size = size;
  description.weight = weight;
  FX::FXFont font(getApp(), description);
  return new FXExt::FXPortableFontSetting(this, "Invoice/Font", key, &font);
}

// May run again after the constructor. The stored values are read first, then paths that are empty
// or no longer valid are replaced, and last the database is opened if its folder changed.
void TobrelSettings::load() {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  // tm_year counts from 1900, so 124 means 2024. save() puts this year into the reference format.
  year = local.tm_year + 1900;

  FX::FXString defaultDBFolder = FX::FXSystem::getHomeDirectory() + "/.foxrc/" + app->getVendorName() + "/";
  FXExt::FXPortableSettings::load();

  // The program's own tree comes before the system folders, so a copy unpacked elsewhere uses the
  // data and help page it brought along.
  const FX::FXString bases[] = {parentFolder, "/usr", "/usr/local"};
  app->dataFolder = FX::FXString();
  for (const FX::FXString& base : bases) {
    // The stored folder keeps its trailing "/", because loadPlugins appends "plugins" to it
    // directly. It stays empty when no base has the folder.
    if (isFolder(base + "/share/korvane/")) {
      app->dataFolder = base + "/share/korvane/";
      break;
    }
  }

  // A portable copy sets the help page anew at each load, so it stays right after the whole folder
  // has been moved.
  if (isPortable()) {
    HTMLHelp->setValue(parentFolder + "/" + helpPage);
  } else {
    FX::FXString found;
    for (const FX::FXString& base : bases) {
      if (FX::FXStat::isFile(base + "/" + helpPage)) {
        found = base + "/" + helpPage;
        break;
      }
    }
    if (HTMLHelp->getValue().empty()) HTMLHelp->setValue(found);
    // A stored page is kept only while the file exists; otherwise the first page found replaces
    // it, or an empty path when there is none.
    if (!FX::FXStat::isFile(HTMLHelp->getValue())) HTMLHelp->setValue(found);
  }

  // The user's choice stands as long as it names an existing file; otherwise the first browser on
  // the PATH is taken, or none.
  if (Browser->getValue().empty() || !FX::FXStat::isFile(Browser->getValue())) {
    FX::FXArray<FX::FXString> browsers;
    getBrowsersList(browsers);
    Browser->setValue(browsers.no() > 0 ? browsers[0] : FX::FXString());
  }

  // A portable copy keeps its database beside its settings file, others in the vendor's folder
  // under ~/.foxrc.
  if (DBPath->getValue().empty()) DBPath->setValue(isPortable() ? FX::FXPath::directory(getPortableFile()) : defaultDBFolder);
  // openedDBPath is updated only after this call, because reopenDB compares it with DBPath and
  // would otherwise keep the old database. It is recorded even when opening fails, so another
  // load() with the same folder does not try again.
  if (!database || openedDBPath != DBPath->getValue()) reopenDB(false);
  loadInvoiceText();
  openedDBPath = DBPath->getValue();
}

bool TobrelSettings::save() {
  // With year 2024 and suffix "AB" this gives "2024/.:N:./AB"; loadInvoiceText takes the suffix
  // back as the third part between slashes.
  FX::FXString format = FX::FXStringFormat("%d/.:N:.", year);
  if (!referenceSuffix.empty()) format.append("/" + referenceSuffix);
  printerHistory->save();
  // A database that has not received its schema yet (a run that ends on the
  // command line before the start-up) has nowhere to keep these values.
  bool hasSettingsTable = database && database->queryInt("select count(*) from sqlite_master where name='t_settings'", false, 0) > 0;
  // The values belong to the open database. If DBPath has changed since it was opened, nothing is
  // written to it and the invoice values are read from it again; the switch to the new folder is
  // left to load() or reopenDB().
  if (openedDBPath == DBPath->getValue()) {
    if (hasSettingsTable) {
      saveDBSetting("ReferenceFormat", format);
      saveDBSetting("InvoiceCurrency", Currency->getValue());
      saveDBSetting("StartInvoiceNumber", FX::FXStringVal(startInvoiceNumber));
    }
  } else {
    loadInvoiceText();
  }
  return FXExt::FXPortableSettings::save();
}

// Without force, an unchanged folder keeps the open database and repeats the outcome of its last
// opening.
bool TobrelSettings::reopenDB(bool force) {
  if (database && openedDBPath == DBPath->getValue() && !force) return openFailure.empty();
  // SQLite creates a missing database file but not a missing folder.
  mkdirRec(databaseFolder());
  delete database;
  // Cleared before the next one is built, so that code running meanwhile finds no database rather
  // than a deleted one.
  database = nullptr;
  TobrelDatabaseSQLLite* opened = new TobrelDatabaseSQLLite(app, databaseFile().text());
  openFailure = opened->openingFailure();
  // The object is kept even when opening failed, so a database that is not null may still be
  // unusable; openFailure tells the two apart. It has to be set before readFromDB, whose queries
  // go through it.
  database = opened;
  readFromDB();
  return openFailure.empty();
}

void TobrelSettings::readFromDB() {
  setPSSCount();
  setPartnerCount();
  setInvoiceCount();
  loadInvoiceText();
}

FX::FXString TobrelSettings::unusableDatabaseText(const FX::FXString& reason) const {
  // The arguments are matched by position, so a translation must keep the path before the reason.
  return FX::FXStringFormat(gettext("A(z) \"%s\" fájl nem használható adatbázisként.\nAz adatbázis hibaüzenete: %s\n"),
                            displayPath(databaseFile()).text(), reason.text());
}

FX::FXString TobrelSettings::skippedLinesText() const {
  if (skippedLines().empty()) return FX::FXString();
  FX::FXString lines;
  for (size_t i = 0; i < skippedLines().size(); i++) lines.append(FX::FXStringFormat(i == 0 ? "%d." : ", %d.", skippedLines()[i]));
  return FX::FXStringFormat(gettext("A beállításfájl %s sora nem olvasható, ezért kimaradt; a többi beállítás megmaradt. "
                                    "A fájl (%s) eddigi változata a következő mentéskor \"%s\" néven megmarad mellette.\n"),
                            lines.text(), displayPath(getPortableFile()).text(), FX::FXPath::name(keptAs()).text());
}

FX::FXString TobrelSettings::databaseFolder() const {
  FX::FXString folder = DBPath->getValue();
  // An empty DBPath stays empty, so the file name is then relative to the working folder; adding a
  // slash would point to the root folder.
  if (!folder.empty() && folder[folder.length() - 1] != '/') folder.append('/');
  return folder;
}

FX::FXString TobrelSettings::databaseFile() const {
  return databaseFolder() + "Korvane.db";
}

// A missing row gives defaultValue, and so does having no database. saveDBSetting relies on the
// first to find out whether a row exists.
FX::FXString TobrelSettings::loadDBSetting(const FX::FXString& name, const FX::FXString& defaultValue) {
  if (!database) return defaultValue;
  Statement statement(database, "select value from t_settings where name=%name;");
  statement.setString("name", name);
  return statement.queryString(defaultValue, false);
}

bool TobrelSettings::saveDBSetting(const FX::FXString& name, const FX::FXString& value) {
  if (!database) return false;
  // Asks with a default that no stored value equals, so a row holding an empty text is still
  // recognised and updated instead of being inserted a second time.
  bool absent = loadDBSetting(name, absentSetting) == absentSetting;
  // Both statements use the same two parameter names, so the binding below serves either one.
  Statement statement(database, absent ? "insert into t_settings (value, name) values (%value, %name);"
                                       : "update t_settings set value=%value  where name=%name;");
  statement.setString("value", value);
  statement.setString("name", name);
  return statement.execute(nullptr, true) == 0;
}

void TobrelSettings::loadInvoiceText() {
  // Undoes the format written by save(): "2024/.:N:./AB" gives "AB", and a format without a third
  // part gives an empty suffix.
  referenceSuffix = loadDBSetting("ReferenceFormat", "").section('/', 2);
  int number = int(strtol(loadDBSetting("StartInvoiceNumber", "1").text(), nullptr, 10));
  // Numbering starts at 1 at the lowest: "0", "-5" and text that is not a number all become 1,
  // while "250" stays 250.
  startInvoiceNumber = number >= 2 ? number : 1;
}

// A database without the row counts as a test one, the same as after setDBModeTest.
bool TobrelSettings::isLiveDB() { return loadDBSetting("LIVEMODE", "0") == "1"; }

void TobrelSettings::setDBModeLive() {
  if (database) {
    // Deleting before inserting leaves exactly one row, whether or not the name was there before.
    database->execute(nullptr, "delete from t_settings where name='LIVEMODE';insert into t_settings( name, value ) values( 'LIVEMODE', '1' );", true);
  }
}

void TobrelSettings::setDBModeTest() { saveDBSetting("LIVEMODE", "0"); }

FX::FXString TobrelSettings::getOwnerName() const {
  // The owner is the partner row marked both vendor and active; the three owner queries share this
  // condition and must be changed together. Without such a row the name is empty.
  return database ? Statement(database, "select name owner from t_partner where vendor=1 and active=1; ").queryString("", 0)
                  : FX::FXString();
}

int TobrelSettings::getOwnerId() const {
  if (!database) return 0;
  const FX::FXString id = Statement(database, "select t_partner_id from t_partner where vendor=1 and active=1; ").queryString("", 0);
  // 0 stands for no owner, whether the row or the database is missing.
  return id.empty() ? 0 : int(strtol(id.text(), nullptr, 10));
}

FX::FXString TobrelSettings::getOwnerTaxNr() const {
  return database ? Statement(database, "select taxnr from t_partner where vendor=1 and active=1; ").queryString("", 1)
                  : FX::FXString();
}

void TobrelSettings::setPSSCount() {
  // Each subquery yields a single row, so joining them also yields one, and its sum is the size of
  // the catalogue: 2 services, 5 products and 1 suite give 8.
  catalogueCount = database ? database->queryInt("select a.c + b.c + c.c from( select count( * ) c from t_service )  as a, "
                                                 "( select count( * ) c from t_product )  as b, ( select count( * ) c from t_suite )  as c",
                                                 false, -1)
                            : -1;
}

void TobrelSettings::setPartnerCount() {
  partnerCount = database ? database->queryInt("select count( * ) from t_partner where active=1", false, -1) : -1;
}

void TobrelSettings::setInvoiceCount() {
  if (!database) {
    issuedInvoiceCount = -1;
    return;
  }
  FX::FXArray<FX::FXint> issued;
  // Only these four statuses count as issued; an invoice with another status is left out of the
  // number.
  for (FX::FXint status : {Invoice::INVOICE, Invoice::STORNO, Invoice::CORRECTION, Invoice::ADVANCE}) issued.append(status);
  Statement count(database, "select count( t_invoice_id ) from t_invoice where t_invoicestatus_1 in %issued");
  count.setIn("issued", issued);
  // queryInt takes plain SQL, so the statement is used here only to put the status list into the
  // text.
  issuedInvoiceCount = database->queryInt(count.getStatementSQL(), false, -1);
}

void TobrelSettings::setDB(TobrelDatabase* db) {
  // The settings take ownership of db and delete the previous database. The comparison matters
  // when the current one is passed again, which would otherwise be deleted and then used.
  if (database != db) delete database;
  database = db;
  if (database) {
    setPSSCount();
    setPartnerCount();
    setInvoiceCount();
  }
}

// Appends full paths in the order of browserNames and does not empty the list first. A missing
// PATH is searched as an empty one.
void TobrelSettings::getBrowsersList(FX::FXArray<FX::FXString>& list) const {
  const char* path = getenv("PATH");
  for (const char* name : browserNames) {
    FX::FXString found = FX::FXPath::search(path ? path : "", name);
    if (!found.empty()) list.append(found);
  }
}

bool TobrelSettings::checkBrowser() {
  const FX::FXString& browser = Browser->getValue();
  if (browser.empty()) {
    // The text goes in as an argument of "%s", so a percent sign in a translation is not taken for
    // a format. The message further down is itself the format, and its translation must keep the
    // one %s.
    FXExt::FXPrompt::warning(app, FX::MBOX_OK, gettext("Súgó megjelenítése"), "%s",
                             gettext("Nincs beállítva böngésző!\n\nA kézikönyv olvasásához állítson be egyet!\n(Beállítások->Beállítások->Program->Böngésző)!"));
    return false;
  }
  if (FX::FXStat::isFile(browser)) return true;
  FXExt::FXPrompt::warning(app, FX::MBOX_OK, gettext("Súgó megjelenítése"),
                           gettext("Rosszul van beállítva a böngésző!\n\nA használni próbált: \"%s\"\n\nA kézikönyv olvasásához állítson be egyet!\n(Beállítások->Beállítások->Program->Böngésző)!"),
                           browser.text());
  return false;
}

FX::FXString TobrelSettings::displayPath(const FX::FXString& path) {
  // An empty path is returned as it is, because making it absolute would show the current folder
  // instead. Otherwise "/opt/korvane/bin/../data" is shown as "/opt/korvane/data".
  return path.empty() ? path : FX::FXPath::simplify(FX::FXPath::absolute(path));
}

// Creates the part before each slash, so the last folder is made only when the path ends in "/",
// as databaseFolder() ensures: "/a/b/" makes "/a" and then "/a/b".
void TobrelSettings::mkdirRec(FX::FXString folder) {
  if (folder.empty() || isFolder(folder)) return;
  for (FX::FXint at = 0; at < folder.length(); at++) {
    // Skips the root slash, which has nothing before it, and the second of two slashes in a row,
    // whose folder has already been handled.
    if (folder[at] != '/' || at == 0 || folder[at - 1] == '/') continue;
    FX::FXString prefix(folder.text(), at);
    // Private: the folder holds the books, and by default the registry too.
    if (!isFolder(prefix)) mkdir(prefix.text(), 0700);
  }
}

}
