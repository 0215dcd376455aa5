#ifndef KORVANE_INVOICESTATUSICONS_H
#define KORVANE_INVOICESTATUSICONS_H

#include "IconForStatus.h"

namespace Korvane {

class Tobrel;

// The application's shared icon for each document status code.
class InvoiceStatusIcons : public IconForStatus {
public:
  explicit InvoiceStatusIcons(Tobrel* app);
  FX::FXIcon* getIconForStatus(unsigned int status) const override;

private:
  Tobrel* app;
};

}

#endif
