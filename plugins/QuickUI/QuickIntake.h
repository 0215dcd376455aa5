#ifndef KORVANE_PLUGIN_QUICKUI_QUICKINTAKE_H
#define KORVANE_PLUGIN_QUICKUI_QUICKINTAKE_H

#include "FXDecimal.h"

#include <fx.h>

#include <vector>

class TobrelDatabase;

namespace Korvane {

class Invoice;

namespace Plugin {
namespace ProductGroup {
namespace Model {
class ProductGroupTreeData;
}
}

namespace QuickUI {

// What the intake table adds to a line of its document: the sale price and
// the group (0 for none) of the product a typed name creates.
struct IntakeRow {
  FXExt::FXDecimal salePrice = FXExt::FXDecimal(0, 0, 4);
  int groupId = 0;
};

// The unit of measure or the VAT rate of every line: its id and its name.
struct IntakeChoice {
  int id = 0;
  FX::FXString name;
};

// Goods received, stored in one step as an issued incoming invoice from the
// configured partner, with the products that typed names stand for.
class QuickIntake {
public:
  // The reference the intake proposes: the year and the id the next
  // document will most likely get.
  static FX::FXString proposedReference(TobrelDatabase* db, int year);

  // The product groups, parents first, each level by name; none when the
  // groups' table cannot be read.
  static void loadGroups(TobrelDatabase* db, FX::FXObjectListOf<ProductGroup::Model::ProductGroupTreeData>& groups);
  // The group of a catalogue product (the last membership found), -1 when it has none.
  static int groupOfProduct(TobrelDatabase* db, int productId);

  // A quantity or price as typed: an empty text is 0, a decimal comma reads
  // as a point; false for a text that is no number or one too large for a
  // decimal.
  static bool readNumber(const FX::FXString& text, FXExt::FXDecimal& value);

  // One unit: the document becomes an issued incoming invoice (251) whose
  // lines carry `unit`, and `vat` unless a catalogue item gave them a rate
  // of its own; each line without a catalogue item but with
  // a name becomes a new product (the row's sale price, `unit`, `vat`, the
  // currency named `currency`) with its group membership; then the document
  // is stored with its hooks (the stock among them) and the unit committed.
  // `rows` go with the lines by index. On the first failure nothing is kept:
  // the document and its lines are as before the call (the lines of new
  // products without catalogue item again), `failure` says what failed, and
  // the answer is false.
  static bool store(TobrelDatabase* db, Invoice& document, const std::vector<IntakeRow>& rows, const IntakeChoice& unit,
                    const IntakeChoice& vat, const FX::FXString& currency, FX::FXString& failure);
};

}
}
}

#endif
