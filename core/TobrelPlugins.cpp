// Plug-in loading and the module walks of the application object.

#include "Tobrel.h"

#include "EntityPluginProxy.h"
#include "FileIterator.h"
#include "FXStringIterator.h"
#include "InvoiceCheckPlugin.h"
#include "ListOfMessage.h"
#include "PluginContainer.h"
#include "TDIPluginProxy.h"

#include <dlfcn.h>

namespace Korvane {

namespace {

// Type of the get_plugin symbol looked up in each plug-in library; the cast from dlsym is not
// checked, so a plug-in must export exactly this signature.
typedef Plugin::PluginContainer* (*GetPluginFunction)(Tobrel*);

// Loads the plug-ins of one folder, each after the plug-ins its descriptor
// depends on. A plug-in that failed is not remembered, so it is tried again
// whenever it is met again.
class PluginIterator : public FileIterator {
public:
  PluginIterator(Tobrel* app, const FX::FXString& folder)
      : FileIterator(folder, "KorvanePlugin*.plugin"), app(app) {}

  int processFile(FX::FXString folder, FX::FXString name) override {
    loadWithDependancy(folder, name);
    return 1;
  }

  // Works recursively through loadDependencies. If A depends on B, B's library is opened first and
  // its stem recorded, so when the folder walk reaches B later it answers true at once and B is
  // not loaded twice.
  bool loadWithDependancy(const FX::FXString& folder, const FX::FXString& name) {
    // The stem is the key of both dictionaries and also names the library: "KorvanePluginX.plugin"
    // gives "KorvanePluginX" and so "libKorvanePluginX.so" in the same folder.
    const FX::FXString stem = FX::FXPath::title(name);
    if (loaded.find(stem.text())) return true;
    if (loading.find(stem.text())) {
      FX::fxwarning("PluginIterator::loadWithDependancy: %s is part of a dependency cycle\n", stem.text());
      return false;
    }
    // Only the presence of the key matters; this serves as a value that is not null, because find
    // answers null for a missing stem.
    loading.insert(stem.text(), this);
    const bool dependenciesLoaded = loadDependencies(folder, name);
    loading.remove(stem.text());
    if (!dependenciesLoaded) return false;

    // RTLD_GLOBAL lets plug-ins opened later resolve symbols from this one, and RTLD_NOW makes an
    // unresolved symbol fail here. Both are why dependencies have to be open before this line.
    void* library = dlopen((folder + "/lib" + stem + ".so").text(), RTLD_NOW | RTLD_GLOBAL);
    if (!library) {
      FX::fxwarning("PluginIterator::processFile: Plugin not found: error (%s)\n", dlerror());
      return false;
    }
    // Clears any older error, so that the text read after a failed dlsym belongs to that call.
    dlerror();
    GetPluginFunction getPlugin = reinterpret_cast<GetPluginFunction>(dlsym(library, "get_plugin"));
    if (!getPlugin) {
      const char* error = dlerror();
      FX::fxwarning("PluginIterator::processFile: get_plugin error (%s)\n", error ? error : "");
      dlclose(library);
      return false;
    }
    Plugin::PluginContainer* container = getPlugin(app);
    if (!container) {
      FX::fxwarning("PluginIterator::processFile: get_plugin of %s gave no plugin\n", stem.text());
      dlclose(library);
      return false;
    }
    container->library = library;
    // A disabled plug-in misses only init: it still joins the application's list and counts as
    // loaded for those that depend on it.
    if (container->isEnabled()) container->init();
    app->plugins.append(container);
    loaded.insert(stem.text(), container);
    return true;
  }

private:
  Tobrel* app;
  // Stem of every plug-in loaded so far → its container (not owned).
  FX::FXDict loaded;
  // Stems whose dependencies are being loaded: meeting one again is a cycle.
  FX::FXDict loading;

  // False when any dependency failed; every one is tried.
  bool loadDependencies(const FX::FXString& folder, const FX::FXString& name) {
    FX::FXSettings descriptor;
    // An unreadable descriptor counts as one without dependencies, so the library itself is still
    // tried.
    if (!descriptor.parseFile(folder + "/" + name, false)) {
      FX::fxwarning("PluginIterator::loadWithDependancy: %s%s%s parsing failed", folder.text(), "/", name.text());
      return true;
    }
    if (!descriptor.existingSection("LoadInfo")) return true;
    const FX::FXString depends = descriptor.readStringEntry("LoadInfo", "Depends", "");
    bool all = true;
    for (FXExt::FXStringIterator it(depends, ',', 0); it.hasNext(); ++it) {
      const FX::FXString dependency = it.get();
      if (dependency.empty()) break;
      if (!loadWithDependancy(folder, dependency + ".plugin")) all = false;
    }
    return all;
  }
};

// Runs every document-check module on one document.
class InvoiceCheckWalker : public Plugin::PluginModuleEnumerator {
public:
  InvoiceCheckWalker(FX::FXWindow* window, Invoice* invoice, ListOfMessage& messages, const FX::FXString& caller)
      : window(window), invoice(invoice), messages(messages), caller(caller) {}

  // The cast is unchecked and relies on the walk being started for InvoiceCheckPlugin, as
  // checkInvoice does.
  int enumerate(Plugin::PluginModule* module) override {
    return static_cast<Plugin::InvoiceCheckPlugin*>(module)->checkInvoice(window, invoice, messages, caller);
  }

private:
  FX::FXWindow* window;
  Invoice* invoice;
  ListOfMessage& messages;
  FX::FXString caller;
};

}

// The proxies are built after the folder walk, when the plug-in list is filled. Each is created
// before the one it replaces is deleted, so a constructor that throws leaves the old one in place.
void Tobrel::loadPlugins() {
  PluginIterator iterator(this, dataFolder + "plugins");
  iterator.run();

  Plugin::EntityPluginProxy* newEntityHooks = new Plugin::EntityPluginProxy(this);
  delete entityHooks;
  entityHooks = newEntityHooks;
  Plugin::TDIPluginProxy* newTdiHooks = new Plugin::TDIPluginProxy(this);
  delete tdiHooks;
  tdiHooks = newTdiHooks;
}

// Goes from the plug-in loaded last to the first and skips disabled ones. A negative answer ends
// the walk and is handed back unchanged.
int Tobrel::enumeratePluginModules(Plugin::PluginModuleEnumerator* e, const FX::FXMetaClass* kind) const {
  int result = 0;
  for (FX::FXint i = plugins.no() - 1; i >= 0; i--) {
    if (!plugins[i]->isEnabled()) continue;
    const int answer = plugins[i]->enumerateModules(e, kind);
    if (answer < 0) return answer;
    result = answer + 1;
  }
  return result;
}

// The enabled match that was loaded last wins; null when there is none.
Plugin::PluginContainer* Tobrel::getPlugin(const FX::FXMetaClass* kind) const {
  for (FX::FXint i = plugins.no() - 1; i >= 0; i--) {
    if (plugins[i]->isEnabled() && plugins[i]->isMemberOf(kind)) return plugins[i];
  }
  return nullptr;
}

// The answer is the growth of the list, not the result of the walk: 2 messages before and 5 after
// give 3. Modules must therefore only append to the list.
int Tobrel::checkInvoice(FX::FXWindow* window, Invoice* invoice, ListOfMessage& messages, FX::FXString caller) {
  const FX::FXint before = messages.no();
  InvoiceCheckWalker walker(window, invoice, messages, caller);
  enumeratePluginModules(&walker, FXMETACLASS(Plugin::InvoiceCheckPlugin));
  return messages.no() - before;
}

}
