#ifndef KORVANE_PANELPROVIDER_H
#define KORVANE_PANELPROVIDER_H

#include "PluginModule.h"

namespace Korvane {

class PanelisedWindow;

namespace Plugin {
namespace PanelProvider {

class Handler;

// Adds a page to data windows with pages (the partner, product, service and
// suite editors).
class Plugin : public PluginModule {
  FXDECLARE_ABSTRACT(Plugin)
public:
  explicit Plugin(PluginContainer* container);

  // Whether the module adds a page to this window.
  virtual bool acceptWindow(PanelisedWindow* window) = 0;
  // A new handler for the window, which the window owns.
  virtual Handler* getHandler(PanelisedWindow* window) = 0;
};

// The page of one plug-in in one data window; it lives as long as the window.
class Handler : public FX::FXObject {
  FXDECLARE_ABSTRACT(Handler)
public:
  Plugin* module;

  explicit Handler(Plugin* module);

  // The icon of the module's container, shown on the page's button.
  virtual FX::FXIcon* getIcon16() const;
  // The page's panel, for plug-ins that want it found by other plug-ins.
  virtual FX::FXVerticalFrame* getPanel() const;
  virtual void createGUI(FX::FXComposite* page) = 0;
  // The page's button text, translated.
  virtual const char* getPanelName() const = 0;
  // Stores the page's data; a negative answer stops the OK processing.
  virtual long onOKButton(FX::FXObject* sender, FX::FXSelector sel, void* ptr) = 0;
  // A negative answer stops the Cancel processing.
  virtual long onCancelButton(FX::FXObject* sender, FX::FXSelector sel, void* ptr);
  // The `name` of the module's container: identifies the page for look-ups.
  virtual FX::FXString getCodeName() const;
  virtual void onFocus();
};

}
}
}

#endif
