/*
 * Lays out the calculator and converts through a currency map that the frame owns. Focus entering
 * either text field rebuilds the map and refills both combos, while an edit or a new currency only
 * converts with the map in memory. The constructor loads the currencies last, because loading
 * writes into combos that must exist by then.
 */
#include "CurrencyCalculatorFrame.h"

#include "Currency.h"
#include "FXComboBox.h"
#include "FXWindowHeader.h"
#include "Tobrel.h"

#include <libintl.h>

#include <initializer_list>

namespace Korvane {

FXDEFMAP(CurrencyCalculatorFrame) CurrencyCalculatorFrameMap[] = {
  FXMAPFUNC(FX::SEL_FOCUSIN, CurrencyCalculatorFrame::ID_AMOUNT, CurrencyCalculatorFrame::refresh),
  FXMAPFUNC(FX::SEL_COMMAND, CurrencyCalculatorFrame::ID_AMOUNT, CurrencyCalculatorFrame::onCalculate),
  FXMAPFUNC(FX::SEL_CHANGED, CurrencyCalculatorFrame::ID_AMOUNT, CurrencyCalculatorFrame::onCalculate),
  FXMAPFUNC(FX::SEL_COMMAND, CurrencyCalculatorFrame::ID_FROM, CurrencyCalculatorFrame::onCalculate),
  FXMAPFUNC(FX::SEL_COMMAND, CurrencyCalculatorFrame::ID_TO, CurrencyCalculatorFrame::onCalculate),
};

FXIMPLEMENT(CurrencyCalculatorFrame, FX::FXVerticalFrame, CurrencyCalculatorFrameMap,
            ARRAYNUMBER(CurrencyCalculatorFrameMap))

CurrencyCalculatorFrame::CurrencyCalculatorFrame() {}

CurrencyCalculatorFrame::CurrencyCalculatorFrame(FX::FXComposite* parent)
    : FX::FXVerticalFrame(parent, FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_Y, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4) {
  new FXExt::FXWindowHeader(this, gettext("Árfolyamszámoló"), nullptr);
  FX::FXMatrix* matrix =
      new FX::FXMatrix(this, 3, FX::MATRIX_BY_COLUMNS | FX::LAYOUT_FILL_X, 0, 0, 0, 0, 4, 4, 4, 4, 4, 4);
  const FX::FXuint field = FX::TEXTFIELD_REAL | FX::FRAME_SUNKEN | FX::FRAME_RAISED | FX::LAYOUT_FILL_X |
                           FX::LAYOUT_FILL_COLUMN;
  const FX::FXuint combo =
      FX::COMBOBOX_STATIC | FX::FRAME_SUNKEN | FX::FRAME_RAISED | FX::LAYOUT_FILL_X | FX::LAYOUT_FILL_COLUMN;
  new FX::FXLabel(matrix, gettext("Összeg"), nullptr, FX::LABEL_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
  amountField = new FX::FXTextField(matrix, 10, this, ID_AMOUNT, field, 0, 0, 0, 0, 2, 2, 2, 2);
  fromCurrency = new FXExt::FXComboBox(matrix, 0, this, ID_FROM, combo, 0, 0, 0, 0, 2, 2, 2, 2);
  new FX::FXLabel(matrix, gettext("Összeg"), nullptr, FX::LABEL_NORMAL, 0, 0, 0, 0, 2, 2, 2, 2);
  // Sharing ID_AMOUNT makes focus on the result reload the rates as well; being read-only, the
  // field takes no typing that would start a conversion.
  resultField =
      new FX::FXTextField(matrix, 10, this, ID_AMOUNT, field | FX::TEXTFIELD_READONLY, 0, 0, 0, 0, 2, 2, 2, 2);
  toCurrency = new FXExt::FXComboBox(matrix, 0, this, ID_TO, combo, 0, 0, 0, 0, 2, 2, 2, 2);
  loadCurrencies();
}

// Defined here because the header only declares CurrencyMap, and the unique_ptr needs the full
// type to delete it.
CurrencyCalculatorFrame::~CurrencyCalculatorFrame() {}

void CurrencyCalculatorFrame::loadCurrencies() {
  currencies.reset(new CurrencyMap());
  TobrelDatabase* db = static_cast<Tobrel*>(getApp())->getDB();
  // Without a database the new map stays as constructed, and the combos are filled from that.
  if (db) currencies->load(db);
  // The drop-down lists show at most seven rows: 3 currencies give 3, 20 give 7.
  const FX::FXint shown = FXMIN(currencies->size(), 7);
  for (FXExt::FXComboBox* each : {fromCurrency, toCurrency}) {
    currencies->fillComboBox(each);
    each->setNumVisible(shown);
  }
}

long CurrencyCalculatorFrame::refresh(FX::FXObject*, FX::FXSelector, void*) {
  loadCurrencies();
  return 1;
}

long CurrencyCalculatorFrame::onCalculate(FX::FXObject*, FX::FXSelector, void*) {
  const double amount = FX::FXDoubleVal(amountField->getText());
  // The wanted currency goes before the one the amount is in; swapping them would invert the
  // conversion.
  const double result = currencies->convert(amount, toCurrency->getText(), fromCurrency->getText());
  // FALSE suppresses the change message, which would otherwise come back here through ID_AMOUNT.
  // Two decimals are shown, so 3.14159 appears as 3.14.
  resultField->setText(FX::FXStringFormat("%.2lf", result), FALSE);
  return 1;
}

}
