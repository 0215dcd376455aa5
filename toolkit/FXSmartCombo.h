#ifndef FXSMARTCOMBO_H
#define FXSMARTCOMBO_H

#include "FXButtonField.h"
#include "FXSmartListItem.h"

namespace FXExt {

class FXFitMenuButton;
class FXSmartList;
class FXSmartListLoader;

// The search field with which a record is picked out of a large table: a
// pause in typing loads the rows that match the typed text from the loader
// into a popup list of two-line rows; the keys move the selection, Return,
// Tab or a click picks a row. Its target hears SEL_CHANGED with the text
// (a character pointer) and is asked with SEL_UPDATE while the list is shut.
class FXSmartCombo : public FXButtonField {
  FXDECLARE(FXSmartCombo)
public:
  enum {
    ID_TEXT = FXButtonField::ID_LAST,
    ID_MENUBUTTON,
    ID_LIST,
    ID_SINGLE_TIMER,
    ID_LOAD_TIMER,
    ID_LAST
  };

  // Key releases send no SEL_CHANGED while set (table cell editors).
  FX::FXuchar silent = 0;
  // A load that yields exactly one row picks it by itself.
  FX::FXuchar autoSelectSingle = 0;
  // Typing starts no load below this many characters.
  FX::FXint minFilterLength = 0;

  // The pad values are not used; the loader stays its creator's.
  FXSmartCombo(FX::FXComposite* parent, FXSmartListLoader* loader, FX::FXObject* target = nullptr,
               FX::FXSelector message = 0, FX::FXuint opts = 0, FX::FXint x = 0, FX::FXint y = 0, FX::FXint w = 0,
               FX::FXint h = 0, FX::FXint pl = 0, FX::FXint pr = 0, FX::FXint pt = 0, FX::FXint pb = 0);
  ~FXSmartCombo() override;

  // Replaces the rows by those the loader gives for the text; answers their number.
  FX::FXint loadItems(bool autoSelect);
  void appendItem(FXSmartListItem* item);

  FX::FXString getText() const;
  // Changes nothing while the list is open; `notify` is not used.
  void setText(const FX::FXString& text, bool notify = false);
  FX::FXString getSelectedItemId() const;
  // The picked row's record; empty after the text was edited.
  FX::FXString getSelectedRecord() const;
  bool setSelectedItemId(const FX::FXString& id);
  bool hasSelectedItem() const { return hasSelection != 0; }
  FX::FXint getNumItems() const;
  FXSmartList* getList() const { return list; }
  void setObjectToFitList(FX::FXWindow* window);

  // Also shows the text from its first character.
  void disable() override;

  long onKeyPressed(FX::FXObject*, FX::FXSelector, void*);
  long onKeyReleased(FX::FXObject*, FX::FXSelector, void*);
  long onMenuButton(FX::FXObject*, FX::FXSelector, void*);
  long onItemSelected(FX::FXObject*, FX::FXSelector, void*);
  long onSingleItemSelectionTimeout(FX::FXObject*, FX::FXSelector, void*);
  long onLoadDataStart(FX::FXObject*, FX::FXSelector, void*);
  long onCmdSetStringValue(FX::FXObject*, FX::FXSelector, void*);

protected:
  FXSmartCombo();

private:
  // SEL_CHANGED to the target unless silent.
  long notifyTyped();
  void loadNow();

  FX::FXuchar hasSelection = 0;
  FX::FXint loadDelay = 500;
  FXSmartList* list = nullptr;
  FXSmartListLoader* loader = nullptr;
  FXFitMenuButton* button = nullptr;
  FX::FXuchar quickLoad = 1;
  // The key whose press picked a row: its release neither loads nor notifies.
  FX::FXint pickingKey = 0;
};

}

#endif
