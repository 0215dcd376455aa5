/*
 * Declares the plugin container that holds the report modules, which are added in init and not in
 * the constructor.
 */
#ifndef KORVANE_PLUGIN_BASEREPORTS_REPORTCONTAINER_H
#define KORVANE_PLUGIN_BASEREPORTS_REPORTCONTAINER_H

#include "PluginContainer.h"

namespace Korvane {
namespace Plugin {
namespace BaseReports {

// The base reports: the invoice-item and the invoice-header report.
class ReportContainer : public PluginContainer {
  FXDECLARE_ABSTRACT(ReportContainer)
public:
  explicit ReportContainer(Tobrel* app);
  ~ReportContainer() override;

  FX::FXIcon* getIcon16() override;
  int init() override;

private:
  // Owned: made in the constructor and deleted in the destructor.
  FX::FXIcon* icon;
};

}
}
}

#endif
