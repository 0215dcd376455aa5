/*
 * Tests the layer between the typed cells of a discount rule and its row in t_allowance. initDB
 * creates the tables and the five kinds; the readers turn a typed value or date into its stored
 * form or refuse it; AllowancePersister reads a row of cells and then inserts or updates, or
 * deletes by id, and returns whether that worked. The persister tests compare the stored rules as
 * SQL literals, so NULL, a number and a quoted text can't be mistaken for each other.
 */
#include "AllowanceRules.h"
#include "DatabaseTestSupport.h"
#include "InvoiceTestSupport.h"

#include <gtest/gtest.h>

#include <functional>

using namespace KorvaneTest;
namespace Model = Korvane::Plugin::Allowance::Model;
using Model::RuleField;

namespace {

class AllowanceRulesTest : public ::testing::Test {
protected:
  // GoogleTest builds a new fixture object for each test, so each test opens its database anew.
  std::unique_ptr<TobrelDatabaseSQLLite> db = openPreparedDatabase();

  void SetUp() override { Model::initDB(db.get()); }
  void sql(const std::string& script) { ASSERT_EQ(0, db->execute(nullptr, script.c_str(), true)) << script; }
  std::string query(const std::string& select) { return text(db->query(select.c_str(), true)); }
  // Every rule as its stored literals, by id.
  std::string rules() {
    return query("select group_concat(row, ' ') from (select t_allowance_id || ':' || quote(t_productgroup_1) || '|' || "
                 "quote(t_partnergroup_1) || '|' || quote(value) || '|' || quote(t_allowancetype_1) || '|' || "
                 "quote(aw_from) || '|' || quote(aw_to) || '|' || quote(description) as row from t_allowance order by "
                 "t_allowance_id)");
  }
};

Korvane::ValueMap row(const char* group, const char* partner, const char* value, const char* kind, const char* from,
                      const char* to) {
  // The description is left out, so inserts store NULL there and an update clears an existing one.
  return {{"t_productgroup_1", group}, {"t_partnergroup_1", partner}, {"value", value},
          {"t_allowancetype_1", kind}, {"aw_from", from},             {"aw_to", to}};
}

TEST_F(AllowanceRulesTest, InitMakesTheFiveKindsOnceAndAnotherRunChangesNothing) {
  const std::string kinds = "select group_concat(t_allowancetype_id || ':' || name, ' ') from t_allowancetype";
  EXPECT_EQ("1:százalék 2:érték 3:fix ár 4:százalék a beszerzési árhoz 5:érték a beszerzési árhoz", query(kinds));
  // The schema text from sqlite_master shows whether the second run altered a table; the single
  // rule inserted below shows whether data survived it.
  const std::string schema = "select group_concat(sql, ';') from sqlite_master where name like 't_allowance%'";
  const std::string before = query(schema);
  sql("insert into t_allowance (value) values (5)");
  ::testing::internal::CaptureStderr();
  Model::initDB(db.get());
  EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
  EXPECT_EQ(before, query(schema));
  EXPECT_EQ("1:százalék 2:érték 3:fix ár 4:százalék a beszerzési árhoz 5:érték a beszerzési árhoz", query(kinds));
  EXPECT_EQ("1", query("select count(*) from t_allowance"));
}

TEST_F(AllowanceRulesTest, ThePersisterStoresEachCellAsTheRuleTableHoldsIt) {
  const std::string before = "1:7|NULL|10.0|3|'2024-01-01'|'2024-12-31'|'régi'";
  struct Case {
    const char* what;
    std::function<bool(Model::AllowancePersister&)> save;
    // False means the row was refused: the table then has to be as before, and stderr stays empty
    // because no statement was sent.
    bool saved;
    std::string after;
  } cases[] = {
    {"every item and every partner are NULL; a comma is a point; dots of a date are dashes",
     [](Model::AllowancePersister& p) { return p.insertItem(row("0", "", "5,5", "1", "2024.01.05", "")); }, true,
     before + " 2:NULL|NULL|5.5|1|'2024-01-05'|NULL|NULL"},
    {"NULL texts and empty cells store NULL",
     [](Model::AllowancePersister& p) { return p.insertItem(row("NULL", "NULL", "", "", "", "")); }, true,
     before + " 2:NULL|NULL|NULL|NULL|NULL|NULL|NULL"},
    {"groups and kind as chosen; blanks between digit groups go",
     [](Model::AllowancePersister& p) { return p.insertItem(row("3", "2", " 1 000,25", "5", "2024-02-29", "2024.03.05.")); },
     true, before + " 2:3|2|1000.25|5|'2024-02-29'|'2024-03-05'|NULL"},
    {"a row with a date that is no day is refused before any statement",
     [](Model::AllowancePersister& p) { return p.insertItem(row("3", "2", "5", "1", "2024.3.5", "")); }, false, before},
    {"a value that is no number is refused",
     [](Model::AllowancePersister& p) { return p.updateItem(1, row("3", "2", "1e308", "1", "", "")); }, false, before},
    {"an update sets the seven columns of its row",
     [](Model::AllowancePersister& p) { return p.updateItem(1, row("0", "4", "0.1", "2", "", "2025.01.31")); }, true,
     "1:NULL|4|0.1|2|NULL|'2025-01-31'|NULL"},
    {"a delete takes its row", [](Model::AllowancePersister& p) { return p.deleteItem(1); }, true, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // With the sequence row gone, numbering goes on from the id 1 inserted here, so a rule added
    // by a case gets id 2 each time. The values follow the table's column order, where the kind
    // comes after the dates; rules() prints it before them.
    sql("delete from t_allowance; delete from sqlite_sequence where name='t_allowance';"
        "insert into t_allowance values (1, 7, NULL, 10, '2024-01-01', '2024-12-31', 3, 'régi');");
    Model::AllowancePersister persister(db.get());
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(c.saved, c.save(persister));
    EXPECT_EQ("", ::testing::internal::GetCapturedStderr());
    EXPECT_EQ(c.after, rules());
  }
}

TEST(AllowanceCellsTest, ValuesAndDatesAreReadExactlyOrRefused) {
  struct Value {
    // A number is an optional sign and digits, with at most one comma or point that has digits on
    // both sides; exponents, quotes and overlong numbers such as the one with 23 digits are
    // refused. An empty or blank cell is read as no value.
    const char* typed;
    bool read;
    const char* stored;
  } values[] = {
    {"5,5", true, "5.5"}, {"10", true, "10"},     {"-3.25", true, "-3.25"}, {"+7", true, "7"},    {"", true, ""},
    {" ", true, ""},      {"0,0001", true, "0.0001"}, {"abc", false, ""},  {"1e308", false, ""}, {"5.5.5", false, ""},
    {"5,", false, ""},    {",5", false, ""},      {"--1", false, ""},       {"12345678901234567890123", false, ""},
    {"5%", false, ""},    {"'5'", false, ""},
  };
  for (const Value& v : values) {
    SCOPED_TRACE(v.typed);
    FX::FXString stored;
    EXPECT_EQ(v.read, Model::readRuleValue(v.typed, stored));
    // The output is compared only after success; what it holds after a refusal is left open.
    if (v.read) {
      EXPECT_EQ(v.stored, str(stored));
    }
  }
  struct Date {
    // The day has to exist in the calendar, so 2024.02.29 is read and 2023.02.29 is not; month and
    // day need two digits, and one closing dot is accepted.
    const char* typed;
    bool read;
    const char* stored;
  } dates[] = {
    {"2024.03.15", true, "2024-03-15"}, {"2024-03-15", true, "2024-03-15"}, {"2024.03.15.", true, "2024-03-15"},
    {"", true, ""},                     {"2024.02.29", true, "2024-02-29"}, {"2023.02.29", false, ""},
    {"2024.13.40", false, ""},          {"2024.04.31", false, ""},          {"2024.3.5", false, ""},
    {"tegnap", false, ""},              {"2024.0a.01", false, ""},          {"0000.01.01", false, ""},
  };
  for (const Date& d : dates) {
    SCOPED_TRACE(d.typed);
    FX::FXString stored;
    EXPECT_EQ(d.read, Model::readRuleDate(d.typed, stored));
    if (d.read) {
      EXPECT_EQ(d.stored, str(stored));
    }
  }
}

TEST(AllowanceCellsTest, ARowIsRefusedByItsFirstUnreadableCell) {
  struct Case {
    Korvane::ValueMap values;
    // The cells are read in the order value, from, to, and the first bad one is named: the second
    // row has both "abc" and "tegnap" and reports VALUE.
    RuleField refused;
  } cases[] = {
    {row("0", "", "5", "1", "", ""), RuleField::NONE},
    {row("0", "", "abc", "1", "tegnap", ""), RuleField::VALUE},
    {row("0", "", "5", "1", "2024.13.40", "x"), RuleField::FROM},
    {row("0", "", "5", "1", "2024.01.01", "2024.02.30"), RuleField::TO},
  };
  for (const Case& c : cases) {
    Model::RuleRow rule;
    // Cast to int so that a failed comparison prints plain numbers.
    EXPECT_EQ(int(c.refused), int(Model::readRuleRow(c.values, rule))) << str(Korvane::valueOf(c.values, "value"));
  }
}

TEST_F(AllowanceRulesTest, ARefusedStatementFailsItsOperation) {
  sql("insert into t_allowance values (1, 7, NULL, 10, NULL, NULL, 3, NULL);");
  struct Case {
    const char* trigger;
    std::function<bool(Model::AllowancePersister&)> save;
  } cases[] = {
    {"before update on t_allowance", [](Model::AllowancePersister& p) { return p.updateItem(1, row("", "", "1", "1", "", "")); }},
    {"before insert on t_allowance", [](Model::AllowancePersister& p) { return p.insertItem(row("", "", "1", "1", "", "")); }},
    {"before delete on t_allowance", [](Model::AllowancePersister& p) { return p.deleteItem(1); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.trigger);
    // raise(abort) makes SQLite reject the statement, which gives the persister a failing
    // operation on an otherwise working database.
    sql(std::string("create trigger refuse ") + c.trigger + " begin select raise(abort, 'refused'); end;");
    Model::AllowancePersister persister(db.get());
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(c.save(persister));
    EXPECT_NE(std::string::npos, ::testing::internal::GetCapturedStderr().find("refused"));
    // The next case creates a trigger of the same name, which would fail while this one exists.
    sql("drop trigger refuse");
  }
  EXPECT_EQ("1:7|NULL|10.0|3|NULL|NULL|NULL", rules());
}

}
