// A plug-in with one setting of its own, the greeting its settings dialog edits.

#include "PluginContainer.h"
#include "PluginSettingsDialogBox.h"
#include "Tobrel.h"

namespace {

class SettingsContainer : public Korvane::Plugin::PluginContainer {
public:
  explicit SettingsContainer(Korvane::Tobrel* app)
      : PluginContainer(app, "KorvanePluginTestSettings", "Teszt Beállítások", "1.0", "Saját beállítással") {}

  // The nonzero answer says that this plug-in has settings, which onSettings then edits.
  long onHasSettings(FX::FXObject*, FX::FXSelector, void*) override { return 1; }

  long onSettings(FX::FXObject*, FX::FXSelector, void*) override {
    FX::FXString greeting;
    // "Jó napot" is the default for a greeting that has not been stored yet.
    getPluginSetting(greeting, "Greeting", "Jó napot");
    // The target ties the text field to the local greeting, so typing changes that copy. Both are
    // declared before the dialog and therefore outlive it, as the field refers to them until it is
    // destroyed.
    FX::FXDataTarget target(greeting);
    Korvane::Plugin::UI::PluginSettingsDialogBox dialog(this, app);
    FX::FXMatrix* rows = new FX::FXMatrix(dialog.contentFrame, 2, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X);
    new FX::FXLabel(rows, "Köszöntés:");
    new FX::FXTextField(rows, 30, &target, FX::FXDataTarget::ID_VALUE,
                        FX::TEXTFIELD_NORMAL | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN);
    // Only an accepted dialog stores the greeting; after a cancel the edited copy is dropped and
    // the old setting stays.
    if (dialog.execute(FX::PLACEMENT_SCREEN)) setPluginSetting(greeting, "Greeting");
    return 1;
  }
};

}

extern "C" Korvane::Plugin::PluginContainer* get_plugin(Korvane::Tobrel* app) {
  return new SettingsContainer(app);
}
