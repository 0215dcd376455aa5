#ifndef FXBUTTONFIELD_H
#define FXBUTTONFIELD_H

#include <fx.h>

namespace FXExt {

// A text field with a drop-down button on its right, inside a packer, and
// the popup that the button opens: the button takes its default width, the
// text field the rest and the focus. The search combo and the date input
// build their children into it.
class FXButtonField : public FX::FXPacker {
  FXDECLARE(FXButtonField)
public:
  ~FXButtonField() override;

  bool isEnabled() const { return enabled != 0; }
  bool isPaneShown() const;
  FX::FXTextField* getTextField() const { return textField; }

  // The text field and the button; the packer itself stays enabled.
  void enable() override;
  void disable() override;
  void setFocus() override;
  void create() override;
  void detach() override;
  void destroy() override;
  void layout() override;
  FX::FXint getDefaultWidth() override;
  FX::FXint getDefaultHeight() override;

  // The target is asked only while the popup is shut, so that a data target
  // does not overwrite what is being typed.
  long onUpdate(FX::FXObject*, FX::FXSelector, void*);
  long onCmdGetStringValue(FX::FXObject*, FX::FXSelector, void*);
  long onFocusSelf(FX::FXObject*, FX::FXSelector, void*);
  long onFocusOut(FX::FXObject*, FX::FXSelector, void*);

protected:
  FXButtonField();
  FXButtonField(FX::FXComposite* parent, FX::FXuint opts, FX::FXint x, FX::FXint y, FX::FXint w, FX::FXint h);

  // SEL_CHANGED with the field's text to the target.
  void notifyChanged();

  FX::FXTextField* textField = nullptr;
  FX::FXPopup* popup = nullptr;
  FX::FXMenuButton* dropButton = nullptr;
  FX::FXuchar enabled = 1;

private:
  FX::FXuchar focusGuard = 0;
};

}

#endif
