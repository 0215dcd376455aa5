#ifndef KORVANE_TESTINVOICE_H
#define KORVANE_TESTINVOICE_H

#include "Invoice.h"

namespace Korvane {

// The fixed sample document that shows how the invoice-look settings print;
// calculated on construction and never stored.
class TestInvoice : public Invoice {
public:
  TestInvoice();

  FX::FXString getPrintName() override;
};

}

#endif
