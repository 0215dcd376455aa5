#ifndef FXEXT_FXCOMBOBOX_H
#define FXEXT_FXCOMBOBOX_H

#include <fx.h>

namespace FXExt {

// The toolkit combo box with type-ahead: printable keys typed while it has
// the focus build a lookup text, and the first item from the current one on
// (wrapping around) whose text starts with it, case-sensitively, becomes the
// current item as if picked. A pause of the typing speed forgets the lookup.
class FXComboBox : public FX::FXComboBox {
  FXDECLARE(FXExt::FXComboBox)
public:
  enum { ID_LOOKUP_TIMER = FX::FXComboBox::ID_LAST, ID_LAST };

  FXComboBox(FX::FXComposite* parent, FX::FXint cols, FX::FXObject* target = nullptr, FX::FXSelector message = 0,
             FX::FXuint opts = FX::COMBOBOX_NORMAL, FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0,
             FX::FXint h = 0, FX::FXint pl = FX::DEFAULT_PAD, FX::FXint pr = FX::DEFAULT_PAD,
             FX::FXint pt = FX::DEFAULT_PAD, FX::FXint pb = FX::DEFAULT_PAD);
  ~FXComboBox() override;

  void detach() override;
  void destroy() override;

  const FX::FXString& getLookup() const { return lookup; }

  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
  long onLookupTimer(FX::FXObject*, FX::FXSelector, void*);

protected:
  FXComboBox() {}

private:
  // Makes the first item from the current one on that starts with the
  // lookup current; false when none does.
  bool lookUp();

  FX::FXString lookup;
};

}

#endif
