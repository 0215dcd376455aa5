#ifndef KORVANE_COLLAPSABLEINVOICEINFO_H
#define KORVANE_COLLAPSABLEINVOICEINFO_H

#include "FXCollapsablePanel.h"

namespace Korvane {

class Invoice;

// The editor's header, which folds into a one-line summary of the parties,
// dates, payment mode and currency. The editor builds the header as the
// second child; create() adds the summary as the third.
class CollapsableInvoiceInfo : public FXExt::FXCollapsablePanel {
  FXDECLARE(CollapsableInvoiceInfo)
public:
  enum { ID_COLLAPSE = 57 };

  CollapsableInvoiceInfo(FX::FXComposite* parent, Invoice* invoice, FX::FXIcon* openIcon, FX::FXIcon* closedIcon,
                         FXuint options);

  void create() override;
  // Collapses the panel for good.
  void setDisabledClosed();

  FX::FXLabel* getTitleLabel() const { return title; }
  // The value labels: creation date, fulfilment, deadline, payment, currency.
  FX::FXLabel* getValueLabel(int index) const { return values[index]; }

  // Takes the summary of the document as it is now when `data` is not null.
  long onCollapse(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  CollapsableInvoiceInfo() {}

private:
  Invoice* invoice = nullptr;
  FX::FXLabel* title = nullptr;
  FX::FXLabel* values[5] = {};
};

}

#endif
