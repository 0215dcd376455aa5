#ifndef KORVANE_PLUGIN_ALLOWANCETABLE_ALLOWANCERULES_H
#define KORVANE_PLUGIN_ALLOWANCETABLE_ALLOWANCERULES_H

#include "DBTable.h"

#include <memory>

class DataBaseValueLoader;
class Statement;
class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace ProductGroup {
namespace Model {
class ProductGroupTreeData;
}
}
namespace Allowance {
namespace Model {

typedef FX::FXObjectListOf<ProductGroup::Model::ProductGroupTreeData> ProductGroupNodes;

// Creates the kinds of discount with their five rows and the rule table; on a
// database that has them every script fails silently and nothing changes.
void initDB(TobrelDatabase* db);

// What the discount window offers and lists. The choice lists are "id\tname"
// lines: the partner groups after "Összes partner" (no id), the kinds.
FX::FXString loadPartnerGroupChoices(TobrelDatabase* db);
FX::FXString loadKindChoices(TobrelDatabase* db);
// The groups as tree nodes under a first node "Összes termék" (id 0, parent
// -1); a group without a parent hangs under it. Empties `nodes` first.
void loadProductGroupNodes(TobrelDatabase* db, ProductGroupNodes& nodes);
// Every rule: id, product group, partner group, value, kind, from, to.
void loadRules(TobrelDatabase* db, DataBaseValueLoader* loader);

// A rule's cells as the statements bind them: an integer text, a plain
// decimal text with "." or a 'YYYY-MM-DD' date; empty for NULL.
struct RuleRow {
  FX::FXString productGroup;
  FX::FXString partnerGroup;
  FX::FXString value;
  FX::FXString kind;
  FX::FXString from;
  FX::FXString to;
};
// Which cell of a row could not be read.
enum class RuleField { NONE, VALUE, FROM, TO };

// A discount value: blanks dropped, a decimal comma read as a point; an
// empty text is none. False for anything but a plain decimal number that an
// exact decimal holds.
bool readRuleValue(const FX::FXString& text, FX::FXString& value);
// A date of a calendar day, year.month.day with dots or dashes; an empty
// text is none. False for any other text.
bool readRuleDate(const FX::FXString& text, FX::FXString& date);
// The cells of a table row by their saved names; "", "NULL" and, for the
// product group, "0" (every item) give none. The first cell that cannot be
// read is named and the row is refused.
RuleField readRuleRow(const ValueMap& values, RuleRow& row);

// The stored column of query column `column` (table column + 1); "" for none.
FX::FXString ruleColumnName(int column);

// Writes the discount window's rows into t_allowance. Every operation
// refuses a row it cannot read and stops at a failed statement, answering
// false; the caller's unit then rolls back.
class AllowancePersister : public DBTablePersister {
public:
  explicit AllowancePersister(TobrelDatabase* db);
  ~AllowancePersister() override;

  bool updateItem(int id, ValueMap values) override;
  bool deleteItem(int id) override;
  bool insertItem(ValueMap values) override;
  FX::FXString getColName(int column) override;

private:
  std::unique_ptr<Statement> update;
  std::unique_ptr<Statement> insert;
  std::unique_ptr<Statement> remove;

  // Binds the seven columns of a rule; false when the row cannot be read.
  static bool bind(Statement& statement, const ValueMap& values);
};

}
}
}
}

#endif
