#ifndef FXTEXTINPUTDIALOG_H
#define FXTEXTINPUTDIALOG_H

#include <fx.h>

namespace FX {

// A modal prompt for a text of several lines: a label with an optional icon
// over a text editor preset with a text, and OK and Cancel. The multi-line
// counterpart of the toolkit's one-line input dialog.
class FXTextInputDialog : public FXDialogBox {
  FXDECLARE(FXTextInputDialog)
public:
  // The options are not applied: the dialog always has every decoration.
  FXTextInputDialog(FXWindow* owner, const FXString& caption, const FXString& label, FXIcon* icon = NULL,
                    FXuint opts = 0, FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);
  FXTextInputDialog(FXApp* app, const FXString& caption, const FXString& label, FXIcon* icon = NULL, FXuint opts = 0,
                    FXint x = 0, FXint y = 0, FXint w = 0, FXint h = 0);

  void initialize(const FXString& label, FXIcon* icon);

  // Creates and shows the dialog with the whole text selected in the focused
  // editor; non-zero when the user accepted.
  FXuint execute(FXuint placement = PLACEMENT_CURSOR) override;

  FXString getText() const;
  void setText(const FXString& text);
  FXText* getEditor() const { return text; }

  // The whole prompt, shown under the cursor: true and the edited text in
  // `result` on OK; false and `result` untouched on cancel.
  static FXbool getString(FXString& result, FXWindow* owner, const FXString& caption, const FXString& label,
                          FXIcon* icon = NULL);
  static FXbool getString(FXString& result, FXApp* app, const FXString& caption, const FXString& label,
                          FXIcon* icon = NULL);

  long onCmdAccept(FXObject* sender, FXSelector selector, void* data);

protected:
  FXTextInputDialog() : text(NULL) {}

private:
  FXText* text;

  static FXbool ask(FXTextInputDialog& dialog, FXString& result);
};

}

#endif
