#ifndef FXEXT_FXCOMBOBOX_H
#define FXEXT_FXCOMBOBOX_H

#include <fx.h>

namespace FXExt {

// The toolkit combo box with type-ahead: printable keys typed while it has
// the focus build a lookup text, and the first item from the current one on
// (wrapping around) whose text starts with it, case-sensitively, becomes the
// current item as if picked. A lookup that no item starts with gives back
// the item that was current before its first key. A pause of the typing
// speed forgets the lookup.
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
  // Items found by typing become current without telling the target, which
  // hears of the choice at Return: for an editor whose owner takes its value
  // when the editing ends (a table cell's, which its table closes at the
  // first notification).
  void setQuietLookup(bool quiet) { quietLookup = quiet; }

  long onKeyPress(FX::FXObject*, FX::FXSelector, void*);
  long onLookupTimer(FX::FXObject*, FX::FXSelector, void*);

protected:
  FXComboBox() {}

private:
  // Makes the first item from the current one on that starts with the
  // lookup current; false when none does.
  bool lookUp();
  // Makes `index` current as a pick from the list does; -1 for none.
  void pick(FX::FXint index);

  FX::FXString lookup;
  // The item current before the lookup's first key.
  FX::FXint lookupStart = -1;
  bool quietLookup = false;
};

}

#endif
