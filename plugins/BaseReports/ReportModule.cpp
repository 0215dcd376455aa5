/*
 * Implements a report module that is described by its constructor arguments: two embedded GIFs
 * become icons, and getContext passes the translated name and small icon to the stored maker. The
 * name is kept as a bare pointer, so its string must outlive the module.
 */
#include "ReportModule.h"

#include "PluginContainer.h"
#include "ReportTexts.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace BaseReports {

namespace {

FX::FXIcon* gifIcon(FX::FXApp* app, const unsigned char* data) {
  return new FX::FXGIFIcon(app, data, FXRGB(192, 192, 192), FX::IMAGE_ALPHACOLOR);
}

}

FXIMPLEMENT_ABSTRACT(ReportModule, ReportPlugin, nullptr, 0)

ReportModule::ReportModule(PluginContainer* container, const char* name, const unsigned char* gif16,
                           const unsigned char* gif32, ContextMaker makeContext)
    : ReportPlugin(container),
      name(name),
      icon16(gifIcon(container->app, gif16)),
      icon32(gifIcon(container->app, gif32)),
      makeContext(makeContext) {}

ReportModule::~ReportModule() {
  // getContext hands out this same pointer, not a copy.
  delete icon16;
  delete icon32;
}

FX::FXString ReportModule::getName() const { return translate(name); }

ReportContext* ReportModule::getContext() { return makeContext(this, getName(), icon16); }

}
}
}
