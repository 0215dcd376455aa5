#ifndef KORVANE_PLUGIN_QUICKUI_QUICKINCOMINGINVOICETABLE_H
#define KORVANE_PLUGIN_QUICKUI_QUICKINCOMINGINVOICETABLE_H

#include "DBTable.h"
#include "ProductGroupTreeData.h"

class TobrelDatabase;

namespace Korvane {

class Invoice;

namespace Plugin {
namespace QuickUI {
namespace UI {

// The goods of an intake, one row for each line of the document: row i and
// line i are made and removed together.
class QuickIncomingInvoiceTable : public DBTable {
  FXDECLARE(QuickIncomingInvoiceTable)
public:
  enum { NAME = 0, QUANTITY, PURCHASE_PRICE, SALE_PRICE, GROUP, COLUMNS };

  QuickIncomingInvoiceTable(FX::FXComposite* parent, Invoice* document, FX::FXObject* target, FX::FXSelector selector,
                            FX::FXuint options);
  ~QuickIncomingInvoiceTable() override;

  void loadProductGroupItems(TobrelDatabase* db);
  // The group of a catalogue product, -1 when it has none.
  int loadProductGroupForProduct(int id);
  // Gives the group cell of `row` the group `id`, shown by its name.
  void setGroup(int row, int id);
  // The id the group cell of `row` holds.
  int getGroup(int row) const;
  const FX::FXObjectListOf<ProductGroup::Model::ProductGroupTreeData>& getGroups() const { return groups; }

  // A row with a new line of the document.
  long onNewItem(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // A click into the empty table starts its first row.
  long onClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // The selected rows go with their lines, after the table's question.
  long onDeleteRow(FX::FXObject* sender, FX::FXSelector selector, void* data) override;

protected:
  QuickIncomingInvoiceTable() {}

private:
  Invoice* document = nullptr;
  FX::FXObjectListOf<ProductGroup::Model::ProductGroupTreeData> groups;
};

}
}
}
}

#endif
