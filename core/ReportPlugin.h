#ifndef KORVANE_REPORTPLUGIN_H
#define KORVANE_REPORTPLUGIN_H

#include "MenuItemPlugin.h"

class Statement;

namespace Korvane {
namespace Plugin {

class ReportContext;

// A report that the user opens from the main window: an entry of its
// queries menu and a button of the document tree's report panel.
class ReportPlugin : public MenuItemPlugin {
  FXDECLARE_ABSTRACT(ReportPlugin)
public:
  explicit ReportPlugin(PluginContainer* container);

  // The menu entry shows the report's name.
  FX::FXString getMenuName() const override;
  // The container's title.
  virtual FX::FXString getName() const;
  // The report panel's icon: the container's 16-pixel icon.
  virtual FX::FXIcon* getIcon32() const;
  // A new context for one open report.
  virtual ReportContext* getContext() = 0;
  // Opens a report window on a new context, filled at once.
  long onMenuCommand(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
};

// One open report, implemented by the report plug-in.
class ReportContext {
public:
  ReportPlugin* module;
  FX::FXString name;
  FX::FXIcon* icon;

  ReportContext(ReportPlugin* module, const FX::FXString& name, FX::FXIcon* icon);
  ReportContext(const ReportContext&) = delete;
  ReportContext& operator=(const ReportContext&) = delete;

  // The report's query with the current filter values; the caller runs and deletes it.
  virtual Statement* getStatement() = 0;
  // Filter widgets go to `toolbar`, anything else to `content`; sets up the columns of `list`.
  virtual void createGUI(FX::FXComposite* toolbar, FX::FXComposite* content, FX::FXIconList* list) = 0;
  // Recomputes the report's summary after the list was filled or clicked.
  virtual void refreshStat() = 0;
  virtual ~ReportContext();
};

}
}

#endif
