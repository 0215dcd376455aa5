#ifndef KORVANE_PLUGIN_NAVINVOICE_INVOICEENTITYPLUGIN_H
#define KORVANE_PLUGIN_NAVINVOICE_INVOICEENTITYPLUGIN_H

#include "EntityPlugin.h"

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {

class Container;

// After a document's save: an issued invoice, storno, correction or advance
// invoice whose buyer has a tax number gets its sending, submitted once the
// save has committed.
class InvoiceEntityPlugin : public EntityPlugin {
  FXDECLARE_ABSTRACT(InvoiceEntityPlugin)
public:
  explicit InvoiceEntityPlugin(Container* container);

  bool canHandle(const FX::FXMetaClass& entityClass) const override;
  // False only when the sending could not be stored: the save is undone.
  bool save(Entity* entity) const override;

  // Whether the after-save hook reports a document of that status and buyer tax number.
  static bool reports(int status, const FX::FXString& buyerTaxNumber);

private:
  Container* owner;
};

}
}
}

#endif
