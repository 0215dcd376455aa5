#ifndef FXSMARTLIST_H
#define FXSMARTLIST_H

#include <fx.h>

namespace FXExt {

// The popup list of a search combo: two-line rows, a selection that the
// keys move without notifying anyone.
class FXSmartList : public FX::FXList {
  FXDECLARE(FXSmartList)
public:
  // The pad values are not used.
  FXSmartList(FX::FXComposite* parent, FX::FXObject* target = nullptr, FX::FXSelector message = 0,
              FX::FXuint opts = FX::LIST_NORMAL, FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0, FX::FXint h = 0,
              FX::FXint pl = 0, FX::FXint pr = 0, FX::FXint pt = 0, FX::FXint pb = 0);
  ~FXSmartList() override;

  FX::FXint getSelectedIndex() const;
  FX::FXString getSelectedItemText() const;
  FX::FXString getSelectedItemId() const;
  FX::FXString getSelectedRecord() const;
  // Marks the first row with that id; false when no row has it.
  bool setSelectedItemId(const FX::FXString& id);
  // Marks row i (clamped to the rows there are) and scrolls it into view.
  void setSelectedItem(FX::FXint i);

  void moveSelectionUp();
  void moveSelectionDown();
  void moveSelectionPgUp();
  void moveSelectionPgDown();
  void moveSelectionHome();
  void moveSelectionEnd();
  // Marks the row when the list holds exactly one.
  void setOnlyItemSelected();

  FX::FXint getDefaultHeight() override;

  // The list font made smaller, for the rows' second line.
  FX::FXFont* getSmallFont() const;

protected:
  FXSmartList();

private:
  void moveSelectionTo(FX::FXint index);

  mutable FX::FXFont* smallFont = nullptr;
};

}

#endif
