#ifndef FXEXT_FXCOLLAPSABLEPANEL_H
#define FXEXT_FXCOLLAPSABLEPANEL_H

#include <fx.h>

namespace FXExt {

// A frame whose first child is a toggle; the owner adds the open content as
// the second child and the collapsed content as the third. Toggle off shows
// the open content, on the collapsed one.
class FXCollapsablePanel : public FX::FXHorizontalFrame {
  FXDECLARE(FXCollapsablePanel)
public:
  enum {
    ID_TOGGLE = FX::FXHorizontalFrame::ID_LAST + 1,
    ID_LAST
  };

  FXCollapsablePanel(FX::FXComposite* parent, FX::FXIcon* openIcon, FX::FXIcon* collapsedIcon, FX::FXObject* target,
                     FX::FXSelector message, FXuint opts);

  // Starts open: the collapsed content is hidden before creation.
  void create() override;
  // Each acts only when the toggle is in its state (on, resp. off).
  void collapse();
  void open();
  // Only the toggle follows.
  void enable() override;
  void disable() override;

  FX::FXToggleButton* getToggle() const { return toggle; }

  long onButtonCmd(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onMouseWheel(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  FXCollapsablePanel() : toggle(nullptr), panelTarget(nullptr), panelMessage(0) {}

private:
  FX::FXToggleButton* toggle;
  FX::FXObject* panelTarget;
  FX::FXSelector panelMessage;

  FX::FXWindow* openContent() const;
  FX::FXWindow* collapsedContent() const;
  void switchTo(FX::FXWindow* shown, FX::FXWindow* hidden);
};

}

#endif
