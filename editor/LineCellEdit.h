#ifndef KORVANE_LINECELLEDIT_H
#define KORVANE_LINECELLEDIT_H

#include <fx.h>

class TobrelDatabase;

namespace Korvane {

class Invoice;
class InvoiceItem;

namespace Plugin {
class EntityPluginProxy;
}

// The cells of one row of the line table as an edit reads and writes them.
class LineCells {
public:
  virtual ~LineCells();
  virtual FX::FXString text(int column) const = 0;
  virtual void setText(int column, const FX::FXString& text) = 0;
  // The catalogue record chosen in the name cell; empty when the name was typed.
  virtual FX::FXString chosenRecord() const = 0;
  // The choice cells (unit, VAT key): select the entry of an id; the
  // selected entry's id.
  virtual void selectId(int column, int id) = 0;
  virtual int selectedId(int column) const = 0;
  // The line's comment on the name cell: its icon and help text, none when empty.
  virtual void setNote(const FX::FXString& comment) = 0;
  // The editable cells after a name was chosen, or typed (`freeText`).
  virtual void setNewItem(bool freeText) = 0;
};

// Turns the texts of an edited row into the line behind it: the stages
// that follow the edited column, in a fixed chain, so that the line always
// agrees with its row.
class LineCellEdit {
public:
  enum { NAME, PRICE, QUANTITY, UNIT, VTSZ, VAT, NET, VAT_VALUE, GROSS };

  LineCellEdit(Invoice* invoice, TobrelDatabase* db, const Plugin::EntityPluginProxy* hooks, bool printDescription,
               bool printProductNr);

  // The edit of `column` in `row`; false when it is ignored (a closed
  // document, a row beyond the lines). The caller then recalculates.
  bool apply(LineCells& cells, int row, int column);

private:
  void nameStage(LineCells& cells, InvoiceItem* line);
  void quantityStage(LineCells& cells, InvoiceItem* line);
  void priceStage(LineCells& cells, InvoiceItem* line, bool edited);
  void vatStage(LineCells& cells, InvoiceItem* line);
  void unitStage(LineCells& cells, InvoiceItem* line);
  void vtszStage(LineCells& cells, InvoiceItem* line);
  void grossStage(LineCells& cells, InvoiceItem* line);

  Invoice* invoice;
  TobrelDatabase* db;
  const Plugin::EntityPluginProxy* hooks;
  bool printDescription;
  bool printProductNr;
};

}

#endif
