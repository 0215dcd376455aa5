#ifndef KORVANE_PLUGINSETTINGSDIALOGBOX_H
#define KORVANE_PLUGINSETTINGSDIALOGBOX_H

#include <fx.h>

namespace Korvane {
namespace Plugin {

class PluginContainer;

namespace UI {

// The frame of a plug-in's settings dialog: the plug-in fills `contentFrame`,
// runs the dialog modally and stores its settings when it was accepted.
class PluginSettingsDialogBox : public FX::FXDialogBox {
public:
  FX::FXVerticalFrame* contentFrame;
  FX::FXHorizontalFrame* buttonFrame;
  FX::FXButton* okButton;

  PluginSettingsDialogBox(PluginContainer* container, FX::FXApp* app);
};

}
}
}

#endif
