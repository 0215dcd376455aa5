#ifndef KORVANE_INVOICEITEMLISTTABLE_H
#define KORVANE_INVOICEITEMLISTTABLE_H

#include "DBTable.h"

#include <vector>

namespace Korvane {

class Invoice;
class InvoiceDataWindow;

// The grid of a document's lines in the editor: row i shows line i of the
// document through every add, delete and edit. Rows of stored lines carry
// the line's id as their label, new rows a label beginning with "-"; the
// ids of stored rows removed since loading are kept for the save.
class InvoiceItemListTable : public DBTable {
  FXDECLARE(InvoiceItemListTable)
public:
  enum { NAME, PRICE, QUANTITY, UNIT, VTSZ, VAT, NET, VAT_VALUE, GROSS, COLUMNS };

  InvoiceItemListTable(InvoiceDataWindow* window, Invoice* invoice, FX::FXComposite* parent, FX::FXObject* target,
                       FX::FXSelector selector, FX::FXuint options = 0, FX::FXint x = 0, FX::FXint y = 0,
                       FX::FXint width = 0, FX::FXint height = 0, FX::FXint padLeft = FX::DEFAULT_MARGIN,
                       FX::FXint padRight = FX::DEFAULT_MARGIN, FX::FXint padTop = FX::DEFAULT_MARGIN,
                       FX::FXint padBottom = FX::DEFAULT_MARGIN);

  // A bare row with empty cells, without a line; answers its index.
  int addRow();
  // A row whose cells show `cells` (the nine texts), labelled `label`.
  int appendRow(const FX::FXString& label, const FX::FXString* cells);
  // Records the stored id of the row and removes the row (not its line); 1.
  int deleteRow(unsigned row);
  // Columns 0 to 8 only.
  void setItemEditable(int row, int column, bool editable);
  // Whether a row lies inside the selection, read in the column where the
  // selection starts.
  bool isRowSelected(int row) const;
  // The row's label as a stored line id; 0 for a new row.
  int storedId(int row) const;

  const std::vector<int>& getDeletedLineIds() const { return deletedLineIds; }
  InvoiceDataWindow* getWindow() const { return window; }

  // Fits the columns to the width whenever the width changed.
  void layout() override;

  long onAddRow(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onDeleteRow(FX::FXObject* sender, FX::FXSelector selector, void* data) override;
  long onClicked(FX::FXObject* sender, FX::FXSelector selector, void* data);
  // The toolkit's table reports no click outside its cells, so a click on
  // the empty table is taken from the button's release.
  long onLeftButtonRelease(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isNewItemEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);
  long isDeleteItemEnabled(FX::FXObject* sender, FX::FXSelector selector, void* data);

protected:
  InvoiceItemListTable() {}

private:
  // Removes the rows (ascending) and their lines; answers how many.
  int removeLines(const std::vector<int>& rows);
  bool changeable() const;

  InvoiceDataWindow* window = nullptr;
  Invoice* invoice = nullptr;
  std::vector<int> deletedLineIds;
  FX::FXint fittedWidth = 0;
};

}

#endif
