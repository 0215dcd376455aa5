#ifndef FXFILEFIELD_H
#define FXFILEFIELD_H

#include <fx.h>

namespace FXExt {

// A text field with a "..." button that opens a file dialog. The owner's
// target and message are the text field's, so a chosen name reaches the
// owner as if typed; a cancelled dialog changes nothing.
class FXFileField : public FX::FXHorizontalFrame {
  FXDECLARE(FXFileField)
public:
  // Choose an existing file, or name a file to write.
  enum Modes { OPEN = 0, SAVE = 1 };
  enum { ID_BUTTON = FX::FXHorizontalFrame::ID_LAST, ID_LAST };

  // The pad values are not used.
  FXFileField(FX::FXComposite* parent, FX::FXString patterns, FX::FXObject* target = nullptr,
              FX::FXSelector message = 0, FX::FXuint opts = 0, Modes mode = OPEN, FX::FXint x = 0, FX::FXint y = 0,
              FX::FXint w = 0, FX::FXint h = 0, FX::FXint pl = 0, FX::FXint pr = 0, FX::FXint pt = 0,
              FX::FXint pb = 0);

  FX::FXTextField* getTextField() const { return textField; }
  FX::FXButton* getButton() const { return button; }

  long onCmdButton(FX::FXObject*, FX::FXSelector, void*);

protected:
  FXFileField() {}

private:
  FX::FXTextField* textField = nullptr;
  FX::FXButton* button = nullptr;
  FX::FXString patterns;
  Modes mode = OPEN;
};

// The same for a folder.
class FXPathField : public FX::FXHorizontalFrame {
  FXDECLARE(FXPathField)
public:
  enum { ID_BUTTON = FX::FXHorizontalFrame::ID_LAST, ID_LAST };

  FXPathField(FX::FXComposite* parent, FX::FXObject* target = nullptr, FX::FXSelector message = 0,
              FX::FXuint opts = 0, FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
              FX::FXint pl = 0, FX::FXint pr = 0, FX::FXint pt = 0, FX::FXint pb = 0);

  FX::FXTextField* getTextField() const { return textField; }
  FX::FXButton* getButton() const { return button; }

  long onCmdButton(FX::FXObject*, FX::FXSelector, void*);

protected:
  FXPathField() {}

private:
  FX::FXTextField* textField = nullptr;
  FX::FXButton* button = nullptr;
};

}

#endif
