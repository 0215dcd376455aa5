#ifndef KORVANE_CATALOGUEEDITORSUPPORT_H
#define KORVANE_CATALOGUEEDITORSUPPORT_H

#include "CataloguePriceFields.h"
#include "ListOfMessage.h"
#include "Message.h"

#include <fx.h>

#include <memory>
#include <vector>

class DataBaseValueLoader;
class TobrelDatabase;

namespace Korvane {

class DBComboBox;
class DBInput;
class TobrelWindow;

// The price group of an editor's widgets: writes go through the inputs'
// value setters, choosers follow silently.
class PriceWidgets : public PriceInputs {
public:
  DBInput* net = nullptr;
  DBInput* gross = nullptr;
  DBInput* cost = nullptr;
  DBComboBox* vat = nullptr;
  DBComboBox* netCurrency = nullptr;
  DBComboBox* grossCurrency = nullptr;
  DBComboBox* costCurrency = nullptr;

  bool hasCost() const override { return cost != nullptr; }
  FX::FXString getAmount(Amount which) const override;
  void setAmount(Amount which, const FX::FXString& value) override;
  FX::FXString getVATName() const override;
  bool hasCurrency(Chooser which) const override;
  FX::FXString getCurrency(Chooser which) const override;
  void followCurrency(Chooser which, Chooser from) override;
  void selectCurrency(Chooser which, const FX::FXString& name) override;

private:
  DBInput* input(Amount which) const;
  DBComboBox* chooser(Chooser which) const;
};

// The check messages an editor window shows in the main window's panel,
// under its key: every code begins with it, and the window's messages are
// withdrawn by it. The focus and repair events the messages point to
// belong to this object.
class EditorMessages {
public:
  EditorMessages(TobrelWindow* mainWindow, FX::FXObject* window);
  EditorMessages(const EditorMessages&) = delete;
  EditorMessages& operator=(const EditorMessages&) = delete;
  ~EditorMessages();

  // "tag-number-".
  void setKey(const FX::FXString& tag, int number);
  const FX::FXString& getKey() const { return key; }
  bool hasKey() const { return !key.empty(); }

  FocusEvent* focusOn(FX::FXWindow* widget) { return focusEvents(widget); }
  // Kept until the window goes.
  template <class Event> Event* keep(Event* event) {
    events.emplace_back(event);
    return event;
  }

  // Replaces the window's messages by those of `found`; true when any is an error.
  bool show(ListOfMessage& found);
  void send(Message* message);
  // Withdraws the window's messages.
  void clear();

private:
  TobrelWindow* mainWindow;
  FX::FXObject* window;
  FX::FXString key;
  FocusEvent::FocusEventPool focusEvents;
  std::vector<std::unique_ptr<MessageEvent>> events;
};

// The choosers of the catalogue editors.
class CatalogueChoosers {
public:
  // (id, name) rows of `query`, in its order.
  static void fill(DBComboBox* combo, TobrelDatabase* db, void (*query)(TobrelDatabase*, DataBaseValueLoader*));
  // The VAT rates by name, without the two that documents assign themselves.
  static void fillVATRates(DBComboBox* combo, TobrelDatabase* db);
  // The shown text of the current item, empty without one.
  static FX::FXString currentText(const FX::FXComboBox* combo);
};

// The layout of the editors' first pages: captions right-aligned in a
// first column 150 pixels wide, inputs filling the second.
class EditorLayout {
public:
  static FX::FXMatrix* grid(FX::FXComposite* parent);
  static FX::FXLabel* caption(FX::FXComposite* grid, const char* text);
  // The second column's cell for more than one widget.
  static FX::FXHorizontalFrame* cell(FX::FXComposite* grid);
  static DBInput* input(FX::FXComposite* parent, const char* field, FX::FXObject* target, FX::FXSelector id);
  // A chooser the user cannot type into.
  static DBComboBox* chooser(FX::FXComposite* parent, const char* field, FX::FXObject* target, FX::FXSelector id,
                             bool wide = true);

  // The message ids of a price group's widgets; a cost id of 0 leaves the cost out.
  struct PriceIds {
    FX::FXSelector price;
    FX::FXSelector currency;
    FX::FXSelector cost;
    FX::FXSelector costCurrency;
    FX::FXSelector vat;
    FX::FXSelector priceWithTax;
    FX::FXSelector currencyWithTax;
  };
  // The rows of the net price, the cost, the VAT rate and the gross price,
  // each amount with its currency chooser; the chooser beside the gross
  // price is registered last, so the form stores its currency.
  static void priceRows(FX::FXComposite* grid, FX::FXObject* target, TobrelDatabase* db, PriceWidgets& widgets,
                        const PriceIds& ids);
};

// The field checks shared by the product and service editors, in their
// order: name, unit, price, VAT rate; every message an error.
struct ItemCheck {
  const char* codePrefix;  // "PRODUCT_", "SERVICE_"
  const char* nameText;
  const char* measureText;
  const char* priceText;
  const char* vatText;
};

ListOfMessage checkCatalogueItem(EditorMessages& messages, const ItemCheck& texts, const FX::FXString& title,
                                 DBInput* name, DBComboBox* measure, DBInput* price, DBComboBox* vat);

// The question an editor asks when its input cannot be saved: true for Quit.
bool quitWithoutSaving(FX::FXWindow* owner, const char* caption, const char* text);
// The box of a save that the database refused.
void reportFailedSave(FX::FXWindow* owner);

}

#endif
