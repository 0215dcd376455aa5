#ifndef KORVANE_CATALOGUEITEMWINDOW_H
#define KORVANE_CATALOGUEITEMWINDOW_H

#include "CatalogueEditorSupport.h"
#include "PanelisedWindow.h"

class DataBaseValueLoader;

namespace Korvane {

class DBChkInput;
class DBComboBox;
class DBFormPersister;
class DBInput;
class DBInputBox;
class TobrelWindow;

// The texts and rules that tell the product and the service editor apart
// in what they share.
struct CatalogueItemKind {
  const char* keyTag;  // "PRD", "SVC"
  const char* title;
  const char* namedTitle;  // with the name for %s
  ItemCheck checks;
  const char* invalidCaption;
  const char* invalidText;
  // Whether Quit after a failed check runs the Cancel path, plug-in pages included.
  bool quitRunsCancel;
};

// What the product and service editors share: the head of the first page
// with the copy button, the name, description, barcode, unit and price
// rows, the field checks, OK and Cancel, and the copy of the shared inputs.
// Not a toolkit class of its own: each editor registers itself directly
// over PanelisedWindow and maps its ids to these handlers.
class CatalogueItemWindow : public PanelisedWindow {
public:
  void create() override;
  virtual void loadData(DataBaseValueLoader* loader) = 0;

  // The check's findings replace the window's messages; 1 when one is an error.
  int checkAll() override;
  ListOfMessage checkItem();
  FX::FXString getName();
  void onClose();
  void discard() override { onClose(); }

  long onOkButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onCancelButtonClicked(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  // An edit that only restarts the delayed check.
  long onInputChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onVATChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onPriceChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onPriceWithTaxChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCurrencyChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCurrencyWithTaxChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCurrencyCostChanged(FX::FXObject* sender, FX::FXSelector selector, void* data);

  const FX::FXString& getKey() const { return messages.getKey(); }
  CataloguePriceFields& getPrices() { return prices; }
  const PriceWidgets& getPriceWidgets() const { return priceWidgets; }
  FX::FXButton* getCopyButton() const { return copyButton; }
  DBChkInput* getActiveInput() const { return active; }
  DBInput* getNameInput() const { return name; }
  DBInputBox* getDescriptionInput() const { return description; }
  DBInput* getBarcodeInput() const { return barcode; }
  DBComboBox* getMeasureInput() const { return measure; }

protected:
  explicit CatalogueItemWindow(const CatalogueItemKind& kind);
  CatalogueItemWindow(TobrelWindow* mainWindow, FX::FXIcon* icon, const CatalogueItemKind& kind);

  TobrelDatabase* database() const;
  FX::FXString homeCurrency() const;

  virtual DBFormPersister* newPersister() = 0;
  // The number in the message key.
  virtual int keyNumber() const { return id; }

  // The untitled group box and its head row with the copy button; the
  // editor adds its check boxes to the row.
  FX::FXHorizontalFrame* head(FX::FXComposite* content, const char* copyLabel, FX::FXIcon* icon, FX::FXSelector copyId);
  // The separator under the head row and the grid with the name and
  // description rows.
  FX::FXMatrix* nameRows(FX::FXSelector nameId);
  // The barcode, unit and price rows.
  void priceRows(FX::FXMatrix* grid, FX::FXSelector measureId, const EditorLayout::PriceIds& ids);

  // Copies the shared inputs into `target` (see the editors' copy) and
  // answers its check.
  int copyShared(CatalogueItemWindow* target);
  // A new editor of the same kind filled from this one.
  template <class Editor> long openCopy(Editor* self) {
    Editor* target = new Editor(mainWindow, nullptr);
    target->id = -1;
    target->create();
    self->copy(target);
    target->setFocus();
    return 1;
  }

  TobrelWindow* mainWindow = nullptr;
  FX::FXGroupBox* group = nullptr;
  DBChkInput* active = nullptr;
  DBInput* name = nullptr;
  DBInputBox* description = nullptr;
  DBInput* barcode = nullptr;
  DBComboBox* measure = nullptr;
  FX::FXButton* copyButton = nullptr;
  bool isNew = false;
  PriceWidgets priceWidgets;
  CataloguePriceFields prices;
  EditorMessages messages;

private:
  const CatalogueItemKind& kind;
};

}

#endif
