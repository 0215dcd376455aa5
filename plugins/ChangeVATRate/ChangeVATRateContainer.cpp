/*
 * Connects the VAT replacement to the program: a tools-menu module opens the dialog, a start-up
 * question offers the 27% key, and a settings box switches that question on or off. The question
 * and the settings box share one stored flag, which both read afresh before using it. The database
 * work is left to Model, and the replacement itself runs inside the dialog's execute.
 */
#include "ChangeVATRateContainer.h"

#include "ChangeVATRateDialog.h"
#include "ChangeVATRateIcons.h"
#include "ChangeVATRateTexts.h"
#include "FXPrompt.h"
#include "PluginSettingsDialogBox.h"
#include "Tobrel.h"
#include "TobrelWindow.h"
#include "VATReplacement.h"

#include <memory>

namespace Korvane {
namespace Plugin {
namespace ChangeVATRate {

namespace {

// The flag is read and written under this one name; a renamed key would no longer find the stored
// answer.
constexpr const char* ASK_SETTING = "addTaxRate27OnStart";

}

FXIMPLEMENT_ABSTRACT(ChangeVATRateContainer, IconPluginContainer, nullptr, 0)

ChangeVATRateContainer::ChangeVATRateContainer(Tobrel* app)
    : IconPluginContainer(app, DOMAIN, N_("ÁFA-kulcs csere"), "2009.06.25", N_("Segíti az ÁFA kulcsok gyors cseréjét."),
                          ChangeVATRateIcons::icon_changevatrate) {}

int ChangeVATRateContainer::init() {
  modules.append(new ChangeVATRateModule(this));
  return 1;
}

void ChangeVATRateContainer::askAtStart() {
  getPluginSetting(addTaxRate27OnStart, ASK_SETTING, FX::FXuchar(1));
  if (!addTaxRate27OnStart) return;
  FXExt::FXMap<FX::FXString, double> rates;
  rates.set("27%", 27);
  TobrelDatabase* db = app->getDB();
  // missing holds pointers into rates, so rates has to live until addRates is done.
  const auto missing = Model::missingRates(db, rates);
  if (missing.empty()) return;
  const FX::FXString caption = FX::FXStringFormat("%s: %s", title.text(), translate("ÁFA-kulcsok változása"));
  // The catalogue's text is printf-style: "%%" reads as one percent sign.
  FX::FXString question(translate("2012 január 1-től új, 27%%-os ÁFA-kulcs lép érvénybe.\nLétrehozzam?"));
  question.substitute("%%", "%");
  // The question now holds a bare percent sign, so it goes in as an argument of "%s" and not as
  // the format itself.
  if (FXExt::FXPrompt::question(mainWindow, FX::MBOX_YES_NO, caption.text(), "%s", question.text()) !=
      FX::MBOX_CLICKED_YES)
    return;
  if (!Model::addRates(db, missing))
    FXExt::FXPrompt::error(mainWindow, FX::MBOX_OK, caption.text(), "%s",
                           translate("Az ÁFA-kulcs létrehozása nem sikerült."));
}

long ChangeVATRateContainer::onHasSettings(FX::FXObject*, FX::FXSelector, void*) { return 1; }

long ChangeVATRateContainer::onSettings(FX::FXObject*, FX::FXSelector, void*) {
  getPluginSetting(addTaxRate27OnStart, ASK_SETTING, FX::FXuchar(1));
  // The check button edits this copy, so a cancelled box leaves the member as it was.
  FX::FXuchar asked = addTaxRate27OnStart;
  Plugin::UI::PluginSettingsDialogBox dialog(this, app);
  FX::FXDataTarget target(asked);
  new FX::FXCheckButton(dialog.contentFrame,
                        translate("Rákérdezés a nem létező ÁFA-kulcsok létrehozására a program indulásakor"), &target,
                        FX::FXDataTarget::ID_VALUE);
  if (dialog.execute(FX::PLACEMENT_CURSOR)) {
    addTaxRate27OnStart = asked;
    setPluginSetting(addTaxRate27OnStart, ASK_SETTING);
    savePluginSettings();
  }
  return 1;
}

FXIMPLEMENT_ABSTRACT(ChangeVATRateModule, ToolPlugin, nullptr, 0)

ChangeVATRateModule::ChangeVATRateModule(ChangeVATRateContainer* container) : ToolPlugin(container) {}

long ChangeVATRateModule::onMenuCommand(FX::FXObject*, FX::FXSelector, void*) {
  std::unique_ptr<UI::ChangeVATRateDialog> dialog(new UI::ChangeVATRateDialog(container->mainWindow, this));
  dialog->execute(FX::PLACEMENT_SCREEN);
  return 1;
}

}
}
}

// C linkage keeps the symbol's name unmangled, so it can be looked up as get_plugin. The caller
// receives a newly allocated container.
extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new Korvane::Plugin::ChangeVATRate::ChangeVATRateContainer(app);
}
