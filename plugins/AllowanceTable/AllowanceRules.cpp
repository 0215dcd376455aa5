/*
 * Keeps the discount rules in the database and checks what is typed into them. initDB creates the
 * tables, the load functions fill the choices, the product group tree and the rule list, and
 * AllowancePersister writes single rows. Before a write, readRuleRow turns the cell texts into a
 * RuleRow, in which an empty text stands for no value and is stored as NULL. A row that cannot be
 * read is not written.
 */
#include "AllowanceRules.h"

#include "AllowanceTexts.h"
#include "ComboLoader.h"
#include "FXDecimal.h"
#include "ProductGroupTreeData.h"
#include "Statement.h"
#include "TobrelDatabase.h"

#include <sqlite3.h>

#include <cstdlib>

namespace Korvane {
namespace Plugin {
namespace Allowance {
namespace Model {

namespace {

// Each script is run on its own, so one that fails does not hold back the next. On a database that
// has the tables already, the create statements fail and the fixed ids collide with the primary
// key, so no kind is entered twice. Kinds 4 and 5 have a script of their own, and so still reach a
// database that holds only 1 to 3.
const char* const INIT_SCRIPTS[] = {
  "create table t_allowancetype (  t_allowancetype_id INTEGER PRIMARY KEY AUTOINCREMENT, name text);",
  "insert into t_allowancetype (t_allowancetype_id, name) values(1,'százalék');insert into t_allowancetype "
  "(t_allowancetype_id, name) values(2,'érték');insert into t_allowancetype (t_allowancetype_id, name) values(3,'fix ár');",
  "insert into t_allowancetype (t_allowancetype_id, name) values(4,'százalék a beszerzési árhoz');insert into "
  "t_allowancetype (t_allowancetype_id, name) values(5,'érték a beszerzési árhoz');",
  "create table t_allowance (  t_allowance_id INTEGER PRIMARY KEY AUTOINCREMENT, t_productgroup_1 int, "
  "t_partnergroup_1 int, value double, aw_from date, aw_to date, t_allowancetype_1 int, description text);",
};

bool isDigits(const FX::FXString& text, FX::FXint from, FX::FXint to) {
  // An empty range is no number, which is how readRuleValue comes to refuse "5." and ".5".
  if (from >= to) return false;
  for (FX::FXint i = from; i < to; i++)
    if (text[i] < '0' || text[i] > '9') return false;
  return true;
}

// The range must have passed isDigits, and be short enough for an int; the callers pass at most
// four digits.
int number(const FX::FXString& text, FX::FXint from, FX::FXint to) {
  int result = 0;
  for (FX::FXint i = from; i < to; i++) result = result * 10 + (text[i] - '0');
  return result;
}

// By this rule 2024 and 2000 are leap years and 1900 is not.
bool leapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// An id cell: none for "", "NULL" and `none`; otherwise digits only.
bool readId(const FX::FXString& text, const char* none, FX::FXString& id) {
  id = FX::FXString();
  if (text.empty() || text == "NULL" || (none && text == none)) return true;
  // Nine digits at most, so that the largest id, 999999999, still fits an int.
  if (!isDigits(text, 0, text.length()) || text.length() > 9) return false;
  id = text;
  return true;
}

void bindInteger(Statement& statement, const char* name, const FX::FXString& text) {
  if (text.empty())
    statement.setNULL(name);
  else
    statement.setInt(name, text);
}

void bindText(Statement& statement, const char* name, const FX::FXString& text) {
  if (text.empty())
    statement.setNULL(name);
  else
    statement.setString(name, text);
}

}

void initDB(TobrelDatabase* db) {
  for (const char* script : INIT_SCRIPTS) db->execute(nullptr, script, false);
}

FX::FXString loadPartnerGroupChoices(TobrelDatabase* db) {
  ComboLoader loader;
  Statement query(db, "select t_partnergroup_id, name from t_partnergroup");
  query.execute(&loader, true);
  // The first choice has nothing before its tab, and readId takes an empty id as no group, so the
  // rule applies to all partners.
  FX::FXString choices = FX::FXString("\t") + translate("Összes partner") + "\n";
  return choices + loader.choices;
}

FX::FXString loadKindChoices(TobrelDatabase* db) {
  ComboLoader loader;
  Statement query(db, "select t_allowancetype_id, name from t_allowancetype");
  query.execute(&loader, true);
  return loader.choices;
}

namespace {

class NodeLoader : public DataBaseValueLoader {
public:
  explicit NodeLoader(ProductGroupNodes& nodes) : nodes(nodes) {}
  int processValue(int column, const char*, const char* value) override {
    // Column 0 opens a new node and the later columns fill the last one, so the id must stay first
    // in the select.
    if (column == 0) {
      nodes.append(new ProductGroup::Model::ProductGroupTreeData());
      nodes[nodes.no() - 1]->groupId = value ? int(strtol(value, nullptr, 10)) : 0;
    } else if (column == 1) {
      nodes[nodes.no() - 1]->name = value ? value : "";
    } else if (column == 2) {
      // A group without a parent gets 0, the id of the "all products" node, and so hangs directly
      // below it.
      nodes[nodes.no() - 1]->parentId = value ? int(strtol(value, nullptr, 10)) : 0;
    }
    return 0;
  }

private:
  ProductGroupNodes& nodes;
};

}

void loadProductGroupNodes(TobrelDatabase* db, ProductGroupNodes& nodes) {
  // The list owns its nodes: a reload deletes the old ones, so pointers to them must not be kept
  // across this call.
  for (FX::FXint i = 0; i < nodes.no(); i++) delete nodes[i];
  nodes.clear();
  ProductGroup::Model::ProductGroupTreeData* all = new ProductGroup::Model::ProductGroupTreeData();
  all->groupId = 0;
  // No group has the id -1, so this node is the root and not its own child.
  all->parentId = -1;
  all->name = translate("Összes termék");
  nodes.append(all);
  NodeLoader loader(nodes);
  Statement query(db, "select t_productgroup_id, name, t_productgroup_1 from t_productgroup order by t_productgroup_1, name");
  query.execute(&loader, true);
}

void loadRules(TobrelDatabase* db, DataBaseValueLoader* loader) {
  // The columns are in the order of ruleColumnName, and the two must be changed together.
  Statement query(db, "select t_allowance_id, t_productgroup_1,t_partnergroup_1,value,t_allowancetype_1, aw_from, aw_to "
                      "from t_allowance;");
  query.execute(loader, true);
}

bool readRuleValue(const FX::FXString& text, FX::FXString& value) {
  FX::FXString number(text);
  // Spaces are dropped wherever they stand and a comma counts as the decimal point: "1 234,5" is
  // read as "1234.5". An empty cell is accepted and leaves the value empty.
  number.substitute(" ", "");
  number.substitute(',', '.');
  value = FX::FXString();
  if (number.empty()) return true;
  FX::FXint start = number[0] == '-' || number[0] == '+' ? 1 : 0;
  const FX::FXint point = number.find('.');
  const FX::FXint whole = point < 0 ? number.length() : point;
  if (!isDigits(number, start, whole)) return false;
  // A second point is no digit, so "1.2.3" is refused here.
  if (point >= 0 && !isDigits(number, point + 1, number.length())) return false;
  if (number[0] == '+') number.erase(0, 1);
  const FXExt::FXDecimal exact(number, 4);
  if (exact.noValue) return false;
  value = number;
  return true;
}

bool readRuleDate(const FX::FXString& text, FX::FXString& date) {
  FX::FXString day(text);
  day.trim();
  day.substitute('.', '-');
  date = FX::FXString();
  if (day.empty()) return true;
  // A trailing point of the written form ("2024.03.15.") is no part of the day.
  if (day.length() == 11 && day[10] == '-') day.trunc(10);
  if (day.length() != 10 || day[4] != '-' || day[7] != '-') return false;
  if (!isDigits(day, 0, 4) || !isDigits(day, 5, 7) || !isDigits(day, 8, 10)) return false;
  const int year = number(day, 0, 4), month = number(day, 5, 7), dayOfMonth = number(day, 8, 10);
  static const int LENGTHS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || month < 1 || month > 12 || dayOfMonth < 1) return false;
  // February 2024 has 28 + 1 days, so 2024-02-29 is accepted and 2023-02-29 is not.
  const int length = LENGTHS[month - 1] + (month == 2 && leapYear(year) ? 1 : 0);
  if (dayOfMonth > length) return false;
  date = day;
  return true;
}

RuleField readRuleRow(const ValueMap& values, RuleRow& row) {
  // Choice cells hold ids the window offered; a foreign text in one counts as none.
  if (!readId(valueOf(values, "t_productgroup_1"), "0", row.productGroup)) row.productGroup = FX::FXString();
  if (!readId(valueOf(values, "t_partnergroup_1"), nullptr, row.partnerGroup)) row.partnerGroup = FX::FXString();
  if (!readId(valueOf(values, "t_allowancetype_1"), nullptr, row.kind)) row.kind = FX::FXString();
  // The first cell that cannot be read is returned, and the fields after it are then left unread,
  // so the row may be used only after NONE.
  if (!readRuleValue(valueOf(values, "value"), row.value)) return RuleField::VALUE;
  if (!readRuleDate(valueOf(values, "aw_from"), row.from)) return RuleField::FROM;
  if (!readRuleDate(valueOf(values, "aw_to"), row.to)) return RuleField::TO;
  return RuleField::NONE;
}

AllowancePersister::AllowancePersister(TobrelDatabase* db)
    : update(new UpdateStatement(db, "t_allowance", "t_allowance_id=%t_allowance_id")),
      insert(new InsertStatement(db, "t_allowance")),
      remove(new DeleteStatement(db, "t_allowance")) {}

AllowancePersister::~AllowancePersister() {}

bool AllowancePersister::bind(Statement& statement, const ValueMap& values) {
  RuleRow row;
  // The whole row is read before anything is bound, so a refused row leaves the statement's
  // parameters as they were.
  if (readRuleRow(values, row) != RuleField::NONE) return false;
  // The statements are used again for row after row, so every parameter is set each time, to NULL
  // if need be, and nothing of the previous row carries over.
  bindInteger(statement, "t_productgroup_1", row.productGroup);
  bindInteger(statement, "t_partnergroup_1", row.partnerGroup);
  // The decimal's own text, so that no double stands between the typed value and the stored one.
  if (row.value.empty())
    statement.setNULL("value");
  else
    statement.setDouble("value", row.value);
  bindInteger(statement, "t_allowancetype_1", row.kind);
  bindText(statement, "aw_from", row.from);
  bindText(statement, "aw_to", row.to);
  statement.setNULL("description");
  return true;
}

bool AllowancePersister::insertItem(ValueMap values) {
  return bind(*insert, values) && insert->execute(nullptr, true) == SQLITE_OK;
}

bool AllowancePersister::updateItem(int id, ValueMap values) {
  if (!bind(*update, values)) return false;
  // bind does not set the id, which the update's condition needs, so it is added here.
  update->setInt("t_allowance_id", id);
  return update->execute(nullptr, true) == SQLITE_OK;
}

bool AllowancePersister::deleteItem(int id) {
  remove->setInt("t_allowance_id", id);
  return remove->execute(nullptr, true) == SQLITE_OK;
}

FX::FXString AllowancePersister::getColName(int column) { return ruleColumnName(column); }

FX::FXString ruleColumnName(int column) {
  static const char* const NAMES[] = {"t_allowance_id", "t_productgroup_1", "t_partnergroup_1", "value",
                                      "t_allowancetype_1", "aw_from", "aw_to"};
  // A column outside 0 to 6 gives an empty name.
  return column >= 0 && column < 7 ? FX::FXString(NAMES[column]) : FX::FXString();
}

}
}
}
}
