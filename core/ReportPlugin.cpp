/*
 * Opens a report from its menu entry: a fresh context goes into a new window, which is created and
 * filled before the summary is computed.
 */
#include "ReportPlugin.h"

#include "PluginContainer.h"
#include "ReportWindow.h"

namespace Korvane {
namespace Plugin {

FXIMPLEMENT_ABSTRACT(ReportPlugin, MenuItemPlugin, nullptr, 0)

ReportPlugin::ReportPlugin(PluginContainer* container) : MenuItemPlugin(container) {}

FX::FXString ReportPlugin::getMenuName() const {
  return getName();
}

FX::FXString ReportPlugin::getName() const {
  return container->title;
}

FX::FXIcon* ReportPlugin::getIcon32() const {
  return container->getIcon16();
}

long ReportPlugin::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  ReportContext* context = getContext();
  // Without a main window nothing takes the context over, so it is deleted here; deleting null
  // does nothing.
  if (!context || !container->mainWindow) {
    delete context;
    return 1;
  }
  // The window owns the context from here on; the pointer stays usable below only while the window
  // lives.
  ReportWindow* window = new ReportWindow(container->mainWindow, context);
  window->create();
  window->execute();
  context->refreshStat();
  window->setFocus();
  return 1;
}

ReportContext::ReportContext(ReportPlugin* module, const FX::FXString& name, FX::FXIcon* icon)
    : module(module), name(name), icon(icon) {}

ReportContext::~ReportContext() {}

}
}
