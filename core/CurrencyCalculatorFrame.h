#ifndef KORVANE_CURRENCYCALCULATORFRAME_H
#define KORVANE_CURRENCYCALCULATORFRAME_H

#include <fx.h>

#include <memory>

namespace FXExt {
class FXComboBox;
}

namespace Korvane {

class CurrencyMap;

// The exchange calculator of the main window: an amount, the currency it is
// in and the currency wanted, converted at every edit with the stored rates,
// which are read again whenever one of its fields gets the focus.
class CurrencyCalculatorFrame : public FX::FXVerticalFrame {
  FXDECLARE(CurrencyCalculatorFrame)
public:
  enum { ID_AMOUNT = FX::FXVerticalFrame::ID_LAST, ID_FROM, ID_TO, ID_LAST };

  explicit CurrencyCalculatorFrame(FX::FXComposite* parent);
  ~CurrencyCalculatorFrame() override;

  FX::FXTextField* getAmountField() const { return amountField; }
  FX::FXTextField* getResultField() const { return resultField; }
  FXExt::FXComboBox* getFromCombo() const { return fromCurrency; }
  FXExt::FXComboBox* getToCombo() const { return toCurrency; }

  long refresh(FX::FXObject*, FX::FXSelector, void*);
  long onCalculate(FX::FXObject*, FX::FXSelector, void*);

protected:
  CurrencyCalculatorFrame();

private:
  // Reads the rates of t_currency anew and refills both combos.
  void loadCurrencies();

  FX::FXTextField* amountField = nullptr;
  FXExt::FXComboBox* fromCurrency = nullptr;
  FXExt::FXComboBox* toCurrency = nullptr;
  FX::FXTextField* resultField = nullptr;
  // Made anew at each reload: a map keeps the rates it already holds.
  std::unique_ptr<CurrencyMap> currencies;
};

}

#endif
