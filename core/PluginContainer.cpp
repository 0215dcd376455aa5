/*
 * Gives plug-ins their common base: do-nothing life-cycle defaults, access to settings and the
 * walk over their modules. Settings go through the application's registry with the plug-in's name
 * as section, while the enabled flag sits in a shared section with that name as key. Two plug-ins
 * of one name would therefore share their values, and a renamed one no longer finds its old ones.
 */
#include "PluginContainer.h"

#include "Tobrel.h"
#include "TobrelSettings.h"

#include <dlfcn.h>
#include <libintl.h>

namespace Korvane {
namespace Plugin {

FXDEFMAP(PluginContainer) PluginContainerMap[] = {
  FXMAPFUNC(FX::SEL_COMMAND, PluginContainer::ID_SETTINGS, PluginContainer::onSettings),
  FXMAPFUNC(FX::SEL_UPDATE, PluginContainer::ID_SETTINGS, PluginContainer::onHasSettings),
  FXMAPFUNC(FX::SEL_COMMAND, PluginContainer::ID_DISABLE, PluginContainer::onDisable),
};

FXIMPLEMENT_ABSTRACT(PluginContainer, FX::FXObject, PluginContainerMap, ARRAYNUMBER(PluginContainerMap))

namespace {

const char PLUGINS_SECTION[] = "Plugins";

}

// Reads the locale folder through app at once, so app must not be null and that folder must
// already be set.
PluginContainer::PluginContainer(Tobrel* app, const FX::FXString& name, const FX::FXString& title,
                                 const FX::FXString& version, const FX::FXString& description)
    : app(app),
      name(name),
      title(title),
      version(version),
      description(description),
      mainWindow(nullptr),
      library(nullptr) {
  init_gettext(name.text());
}

PluginContainer::~PluginContainer() {}

FX::FXIcon* PluginContainer::getIcon16() {
  return nullptr;
}

FX::FXIcon* PluginContainer::getIcon32() {
  return nullptr;
}

FX::FXIcon* PluginContainer::getIcon64() {
  return nullptr;
}

int PluginContainer::init() {
  return 1;
}

int PluginContainer::start() {
  return 1;
}

void PluginContainer::askAtStart() {}

void PluginContainer::stop() {}

long PluginContainer::onSettings(FX::FXObject*, FX::FXSelector, void*) {
  return 1;
}

long PluginContainer::onHasSettings(FX::FXObject*, FX::FXSelector, void*) {
  return 0;
}

long PluginContainer::onDisable(FX::FXObject* sender, FX::FXSelector, void*) {
  if (sender && sender->isMemberOf(FXMETACLASS(FX::FXToggleButton))) {
    const bool pressed = static_cast<FX::FXToggleButton*>(sender)->getState();
    // The entry stores "enabled" while the button shows "disabled", hence the inversion: a pressed
    // button writes false, and isEnabled() then answers false.
    app->reg().writeBoolEntry(PLUGINS_SECTION, name.text(), !pressed);
  }
  return 1;
}

void PluginContainer::init_gettext(const char* domain) const {
  bindtextdomain(domain, app->localeFolder.text());
  // Makes gettext return UTF-8, the encoding of FOX strings, whatever character set the user's
  // locale has.
  bind_textdomain_codeset(domain, "utf-8");
}

// A plug-in without an entry counts as enabled.
bool PluginContainer::isEnabled() const {
  return app->reg().readBoolEntry(PLUGINS_SECTION, name.text(), true);
}

// Overwrites value and also returns it; def is the result when the section has no such key.
FX::FXuchar PluginContainer::getPluginSetting(FX::FXuchar& value, const FX::FXString& key, const FX::FXuchar& def) {
  value = app->reg().readBoolEntry(name.text(), key.text(), def);
  return value;
}

FX::FXString& PluginContainer::getPluginSetting(FX::FXString& value, const FX::FXString& key,
                                                const FX::FXString& def) {
  value = app->reg().readStringEntry(name.text(), key.text(), def.text());
  return value;
}

int PluginContainer::getPluginSetting(int& value, const FX::FXString& key, const int& def) {
  value = app->reg().readIntEntry(name.text(), key.text(), def);
  return value;
}

void PluginContainer::setPluginSetting(FX::FXuchar& value, const FX::FXString& key) {
  app->reg().writeBoolEntry(name.text(), key.text(), value);
}

void PluginContainer::setPluginSetting(FX::FXString& value, const FX::FXString& key) {
  app->reg().writeStringEntry(name.text(), key.text(), value.text());
}

void PluginContainer::setPluginSetting(int& value, const FX::FXString& key) {
  app->reg().writeIntEntry(name.text(), key.text(), value);
}

bool PluginContainer::savePluginSettings() { return app->settings && app->settings->flush(); }

// The result is the last matching module's answer plus one, not a sum: two modules answering 1 and
// 4 give 5, and no match gives 0. An answer of -1 ends the walk and is returned unchanged.
int PluginContainer::enumerateModules(PluginModuleEnumerator* e, const FX::FXMetaClass* kind) {
  int result = 0;
  for (FX::FXint i = 0; i < modules.no(); i++) {
    if (!modules[i]->isMemberOf(kind)) continue;
    int answer = e->enumerate(modules[i]);
    if (answer < 0) return answer;
    result = answer + 1;
  }
  return result;
}

void PluginContainer::closeDll() {
  if (library) dlclose(library);
  library = nullptr;
}

}
}
