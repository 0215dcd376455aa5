/*
 * Sets up and tears down the application's shared objects and offers small services on them: text
 * comparison, database access, the browser and pop-ups. The constructor makes what needs no
 * settings; init must follow, since it finds the folders, installs the translator and creates the
 * settings that getDB, openBrowser and the command line work with. Pop-ups are tracked in a
 * dictionary with one entry for a key. The destructor stops the plug-ins first and deletes them
 * only after the settings and the hook registries are gone.
 */
#include "Tobrel.h"

#include "EntityPluginProxy.h"
#include "FXDetachedProcess.h"
#include "InvoiceStatusIcons.h"
#include "KorvaneIcons.h"
#include "KorvaneVersion.h"
#include "NotificationWindow.h"
#include "PluginContainer.h"
#include "RandomChars.h"
#include "TDIPluginProxy.h"
#include "TobrelSettings.h"
#include "TobrelWindow.h"
#include "Translator.h"

#include <FXArray.h>
#include <cstdlib>
#include <cstring>
#include <unicode/coll.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

// Registered under its qualified name.
FXIMPLEMENT(Korvane::Tobrel, FX::FXApp, nullptr, 0)

namespace Korvane {

Tobrel::Tobrel()
    : FX::FXApp("Korvane", "Zentrik"),
      settings(nullptr),
#define KORVANE_ICON(name) name(nullptr),
#include "TobrelIcons.def"
#undef KORVANE_ICON
      boldFont(nullptr),
      wizardImage(nullptr),
      collator(nullptr),
      invoiceStatusIcons(nullptr),
      mainWindow(nullptr),
      entityHooks(nullptr),
      tdiHooks(nullptr) {
  UErrorCode status = U_ZERO_ERROR;
  // Without a usable Hungarian collator the root locale's order is used. The status must be reset
  // before the second call, because ICU functions do nothing when handed a failed status.
  collator = icu::Collator::createInstance(icu::Locale("hu"), status);
  if (U_FAILURE(status) || !collator) {
    delete collator;
    status = U_ZERO_ERROR;
    collator = icu::Collator::createInstance(icu::Locale::getRoot(), status);
  }
  version = VERSION;
// The icon list is expanded with a different macro for the null initialisers, for the creation
// here and for the destructor's array, so an icon added to it is created and deleted without
// another edit in this file, given image data of the same name in KorvaneIcons.
#define KORVANE_ICON(name) name = new FX::FXGIFIcon(this, KorvaneIcons::name);
#include "TobrelIcons.def"
#undef KORVANE_ICON
  wizardImage = new FX::FXGIFImage(this, KorvaneIcons::icon_wizard);
  invoiceStatusIcons = new InvoiceStatusIcons(this);
  entityHooks = new Plugin::EntityPluginProxy(this);
}

Tobrel::~Tobrel() {
  // Plug-in work still running may need the settings and the database.
  for (FX::FXint i = 0; i < plugins.no(); i++) plugins[i]->stop();
  // Pop-ups go while the settings and the bold font they were given still exist.
  closeNotifications();
  delete settings;
  // getDB, openBrowser and displayNotification test this pointer, so a call made later in the
  // teardown finds no settings instead of a deleted object.
  settings = nullptr;
  delete tdiHooks;
  delete entityHooks;
  delete invoiceStatusIcons;
  delete collator;
  for (FX::FXint i = 0; i < plugins.no(); i++) delete plugins[i];
  plugins.clear();
  delete wizardImage;
  delete boldFont;
  // The icons go in reverse declaration order.
  FX::FXIcon* icons[] = {
#define KORVANE_ICON(name) name,
#include "TobrelIcons.def"
#undef KORVANE_ICON
  };
  for (int i = int(sizeof icons / sizeof icons[0]) - 1; i >= 0; i--) delete icons[i];
}

void Tobrel::init(int& argc, char** argv, bool connect) {
  // The toolkit takes its own arguments out of argv.
  const char* display = getenv("DISPLAY");
  displayName = display ? display : ":0.0";
  // This must run before the toolkit's init, which would remove the option. The last "-display"
  // wins, and one without a value after it is ignored.
  for (int i = 1; i + 1 < argc; i++) {
    if (!strcmp(argv[i], "-display")) displayName = argv[i + 1];
  }
  FX::FXApp::init(argc, argv, connect);
  FX::FXString programFolder = findProgramFolder(argc > 0 ? argv[0] : "");
  // Set before the settings are created, as they receive these markers.
  pathMarkers.setVariable("BINARY_DIR", programFolder);
  delete getTranslator();
  // Cleared at once, so that no text looked up while the new translator is being built reaches the
  // deleted one.
  setTranslator(nullptr);
  localeFolder = findLocaleFolder(programFolder);
  setTranslator(new Translator(this, localeFolder));
  delete settings;
  settings = new TobrelSettings(this, &pathMarkers);
  FX::FXFontDesc description;
  getNormalFont()->getFontDesc(description);
  description.weight = FX::FXFont::Bold;
  boldFont = new FX::FXFont(this, description);
}

void Tobrel::connectDisplay() {
  if (getDisplay()) return;
  if (!openDisplay(displayName.text()))
    FX::fxerror("%s::openDisplay: unable to open display %s\n", getClassName(), displayName.text());
}

FX::FXString Tobrel::findProgramFolder(const char* argument0) {
  FX::FXString argument(argument0 ? argument0 : "");
  // A name with a slash is resolved against the current folder: "bin/korvane" started in /opt
  // gives "/opt/bin". A bare name is searched for in PATH, and an empty string means it was not
  // found.
  if (argument.find('/') >= 0) return FX::FXPath::directory(FX::FXPath::absolute(argument));
  const char* path = getenv("PATH");
  FX::FXString found = FX::FXPath::search(path ? path : "", argument);
  if (found.empty()) return FX::FXString();
  return FX::FXPath::directory(FX::FXPath::absolute(found));
}

FX::FXString Tobrel::findLocaleFolder(const FX::FXString& programFolder) {
  const FX::FXString catalogue = "share/locale/hu/LC_MESSAGES/korvane.mo";
  const FX::FXString parent = FX::FXPath::upLevel(programFolder);
  const FX::FXString bases[] = {parent, "/usr/local", "/usr"};
  // The program's own parent folder is tried first, so a catalogue shipped beside the program wins
  // over an installed one: for "/opt/korvane/bin" the first try is under "/opt/korvane", and a
  // match answers "/opt/korvane/share/locale".
  for (const FX::FXString& base : bases) {
    if (FX::FXStat::exists(base + "/" + catalogue)) return base + "/share/locale";
  }
  return parent;
}

bool Tobrel::openBrowser(const FX::FXString& url) const {
  if (!settings || !settings->checkBrowser()) return false;
  FX::FXArray<FX::FXString> arguments;
  arguments.append(url);
  return FXExt::startDetached(settings->Browser->getValue(), arguments);
}

TobrelDatabase* Tobrel::getDB() const {
  return settings ? settings->database : nullptr;
}

int Tobrel::compare(const FX::FXString& a, const FX::FXString& b) const {
  // The texts are UTF-8, so the lengths passed are bytes, not letters. ICU's result is reduced to
  // -1, 0 or 1, where 0 means equal by the collator's rules.
  icu::UnicodeString left = icu::UnicodeString::fromUTF8(icu::StringPiece(a.text(), a.length()));
  icu::UnicodeString right = icu::UnicodeString::fromUTF8(icu::StringPiece(b.text(), b.length()));
  UErrorCode status = U_ZERO_ERROR;
  UCollationResult result = collator->compare(left, right, status);
  if (result == UCOL_LESS) return -1;
  if (result == UCOL_GREATER) return 1;
  return 0;
}

void Tobrel::applyWindowSettings(FX::FXMDIChild* child) {
  child->maximize(FALSE);
}

IconForStatus* Tobrel::getInvoiceStatusIcons() const {
  return invoiceStatusIcons;
}

void Tobrel::displayNotification(const FX::FXString& key, const FX::FXString& text, FX::FXObject* target,
                                 FX::FXSelector message) {
  // The dictionary keeps one window for a key; if the old one stayed, one of the two would be open
  // without an entry to find it by.
  removeNotification(key, TRUE);
  // Before the main window exists the root window is the owner, and without settings the pop-up
  // gets 5 seconds.
  FX::FXWindow* owner = mainWindow ? static_cast<FX::FXWindow*>(mainWindow) : getRootWindow();
  const int seconds = settings ? settings->PassiveMessageLength->getValue() : 5;
  NotificationWindow* popup = new NotificationWindow(owner, key, text, icon_tabclose, seconds, boldFont,
                                                     dataFolder + "sound" + "/" + "alert.wav", target, message);
  popup->create();
  popup->show();
  notifications.insert(key.text(), popup);
}

void Tobrel::removeNotification(const FX::FXString& key, FXbool deleteWindow) {
  NotificationWindow* popup = static_cast<NotificationWindow*>(notifications.find(key.text()));
  // The entry goes even when the window stays; with deleteWindow unset the window is left to the
  // caller. An unknown key has no effect.
  notifications.remove(key.text());
  if (popup && deleteWindow) delete popup;
}

void Tobrel::closeNotifications() {
  // The pointers are copied out and the dictionary is emptied before the first delete, so the walk
  // is not disturbed and no entry points at a destroyed window.
  FX::FXArray<NotificationWindow*> open;
  for (FX::FXint pos = notifications.first(); pos < notifications.size(); pos = notifications.next(pos)) {
    open.append(static_cast<NotificationWindow*>(notifications.data(pos)));
  }
  notifications.clear();
  for (FX::FXint i = 0; i < open.no(); i++) delete open[i];
}

void Tobrel::exit(FX::FXint code) {
  // The inherited exit is not called; only the event loop ends, and the cleanup is left to the
  // destructor.
  stop(code);
}

FX::FXString getRandomChars(int count) {
  return FX::getRandomChars(count);
}

}
