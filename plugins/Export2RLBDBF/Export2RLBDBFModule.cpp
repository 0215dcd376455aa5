/*
 * Runs the export wizard from a menu command and turns its result into message boxes. The wizard
 * lives on the stack of onMenuCommand, so its result and folder have to be read before that method
 * returns. The export itself happens inside execute; report only reads the outcome.
 */
#include "Export2RLBDBFModule.h"

#include "Export2RLBDBFIcons.h"
#include "Export2RLBDBFTexts.h"
#include "ExportWizard.h"
#include "FXPrompt.h"
#include "PluginContainer.h"
#include "RLBExport.h"
#include "Tobrel.h"

namespace Korvane {
namespace Plugin {
namespace Export2RLBDBF {

FXIMPLEMENT_ABSTRACT(Export2RLBDBFModule, ToolPlugin, nullptr, 0)

Export2RLBDBFModule::Export2RLBDBFModule(PluginContainer* container)
    : ToolPlugin(container), picture(new FX::FXGIFImage(container->app, Export2RLBDBFIcons::wizard_rlbexport)) {}

// The picture is lent to each wizard that onMenuCommand makes, so it has to live as long as the
// module.
Export2RLBDBFModule::~Export2RLBDBFModule() { delete picture; }

long Export2RLBDBFModule::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  GUI::ExportWizard wizard(container->app, picture);
  wizard.setIcon(container->getIcon16());
  if (wizard.execute(FX::PLACEMENT_OWNER)) report(container->app, wizard.getResult(), wizard.getFolder());
  return 1;
}

void Export2RLBDBFModule::report(FX::FXApp* app, const ExportResult& result, const FX::FXString& folder) {
  const char* caption = translate("RLB-export");
  if (result.done) {
    FXExt::FXPrompt::information(app, FX::MBOX_OK, caption,
                                 translate("A KSZLAKET.DBF nevű exportfájl sikeresen elkészült a %s könyvtárban!\n"
                                           "Tartalmaz: %d db számlát."),
                                 folder.text(), result.count);
    if (result.unrecorded.empty()) return;
    FX::FXString list;
    // Each entry starts with a newline, so the list continues below the message's closing colon.
    for (const Util::UnrecordedInvoice& invoice : result.unrecorded)
      list += "\n" + invoice.reference + ": " + invoice.reason;
    FXExt::FXPrompt::warning(app, FX::MBOX_OK, caption,
                             translate("Ezek a számlák a fájlba kerültek, de nem lettek exportáltként megjelölve, "
                                       "így a következő exportban újra szerepelnek:%s"),
                             list.text());
  } else if (!result.error.empty()) {
    // The error goes in as an argument, so a percent sign in it is not taken for a format.
    FXExt::FXPrompt::error(app, FX::MBOX_OK, caption, "%s", result.error.text());
  }
}

}
}
}
