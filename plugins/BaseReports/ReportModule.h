#ifndef KORVANE_PLUGIN_BASEREPORTS_REPORTMODULE_H
#define KORVANE_PLUGIN_BASEREPORTS_REPORTMODULE_H

#include "ReportPlugin.h"

namespace Korvane {
namespace Plugin {
namespace BaseReports {

// One report in the queries menu and the report panel: its name (translated
// when asked), its two icons and the context it opens.
class ReportModule : public ReportPlugin {
  FXDECLARE_ABSTRACT(ReportModule)
public:
  // A new context of `module` under its name and small icon.
  typedef ReportContext* (*ContextMaker)(ReportPlugin* module, const FX::FXString& name, FX::FXIcon* icon);

  ReportModule(PluginContainer* container, const char* name, const unsigned char* gif16, const unsigned char* gif32,
               ContextMaker makeContext);
  ~ReportModule() override;

  FX::FXIcon* getIcon16() const override { return icon16; }
  FX::FXString getName() const override;
  FX::FXIcon* getIcon32() const override { return icon32; }
  ReportContext* getContext() override;

private:
  const char* name;
  FX::FXIcon* icon16;
  FX::FXIcon* icon32;
  ContextMaker makeContext;
};

// The ContextMaker of the context class `Context`.
template <class Context>
ReportContext* makeContext(ReportPlugin* module, const FX::FXString& name, FX::FXIcon* icon) {
  return new Context(module, name, icon);
}

}
}
}

#endif
