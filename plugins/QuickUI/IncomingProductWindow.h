#ifndef KORVANE_PLUGIN_QUICKUI_INCOMINGPRODUCTWINDOW_H
#define KORVANE_PLUGIN_QUICKUI_INCOMINGPRODUCTWINDOW_H

#include "FXTDIChild.h"
#include "Invoice.h"

namespace Korvane {

class DBComboBox;
class TobrelWindow;

namespace Plugin {
namespace QuickUI {

// The intake's document with a data target on its reference, so that the
// reference field edits the document itself.
class InvoiceWithDataTarget : public Invoice {
public:
  FX::FXDataTarget referenceTarget;

  InvoiceWithDataTarget() : Invoice(-1), referenceTarget(reference) {}
};

namespace UI {

class QuickIncomingInvoiceTable;

// "Termék bevételezése": goods received from the configured partner, listed
// with quantity, purchase price, sale price and group; OK stores them as one
// issued incoming invoice and creates the products typed in by name.
class IncomingProductWindow : public FXExt::FXTDIChild {
  FXDECLARE(IncomingProductWindow)
public:
  enum { ID_OK = 55, ID_CANCEL_INTAKE = 56, ID_TABLE = 57, ID_SUM = 58 };

  IncomingProductWindow(TobrelWindow* mainWindow, int partnerId, const FX::FXString& partnerName, int measureId,
                        int vatRateId);
  ~IncomingProductWindow() override;

  Invoice& getDocument() { return document; }
  QuickIncomingInvoiceTable* getTable() const { return table; }
  DBComboBox* getUnitCombo() const { return unitCombo; }
  DBComboBox* getVatCombo() const { return vatCombo; }
  FX::FXLabel* getSumLabel() const { return sum; }

  long onChange(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onUpdSum(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdButtonOk(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long onCmdButtonCancel(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  IncomingProductWindow() {}

private:
  InvoiceWithDataTarget document;
  FX::FXint measureId = 0;
  FX::FXint vatRateId = 0;
  FX::FXDataTarget measureTarget;
  FX::FXDataTarget vatTarget;
  DBComboBox* unitCombo = nullptr;
  DBComboBox* vatCombo = nullptr;
  QuickIncomingInvoiceTable* table = nullptr;
  FX::FXLabel* sum = nullptr;
  FX::FXFont* sumFont = nullptr;

  // "%s %s": the net total to two decimals and the currency.
  FX::FXString sumText();
  void changeName(int row);
  // The first cell whose text is no number, as the box that names it; empty when every one reads.
  FX::FXString unreadableCell() const;
};

}
}
}
}

#endif
