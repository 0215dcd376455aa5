#ifndef KORVANE_INVOICEITEMLOADER_H
#define KORVANE_INVOICEITEMLOADER_H

#include "DataBaseValueLoader.h"

#include <fx.h>

namespace Korvane {

class Invoice;
class InvoiceItem;

// Builds one line of `document` from each row of a line query, the cells
// taken by position. Whoever takes the collected lines owns them.
class InvoiceItemLoader : public DataBaseValueLoader {
public:
  Invoice* document;
  InvoiceItem* current;
  FX::FXObjectListOf<InvoiceItem> items;
  int count;

  explicit InvoiceItemLoader(Invoice* document);
  InvoiceItemLoader(const InvoiceItemLoader&) = delete;
  InvoiceItemLoader& operator=(const InvoiceItemLoader&) = delete;
  // Frees only a line whose row did not arrive whole.
  ~InvoiceItemLoader() override;

  int processValue(int column, const char* name, const char* value) override;
};

}

#endif
