/*
 * Checks how statements with %name placeholders become SQL, first as text and then by running
 * them. The text tests pass a null database and compare getStatementSQL() with the expected
 * string. The database tests work on a small table made anew for each of them. They cover binding,
 * rebinding, default answers and failures. The later ones repeat statements of the same shape with
 * other values and compare a run through execute() with a run of the finished text.
 */
#include "DatabaseTestSupport.h"

#include "Statement.h"

#include <ctime>

using namespace KorvaneTest;

namespace {

// The literal that one setter binds, read back through a statement "%v".
std::string literal(const std::function<void(Statement&)>& bind) {
  // No database is needed while only the text is built. With nothing around the placeholder, the
  // result is exactly the literal.
  Statement statement(nullptr, "%v");
  bind(statement);
  return text(statement.getStatementSQL());
}

// Text passed to a number setter stays unquoted only if the whole of it is a number: "+12" is kept
// as it is. "1; drop table t" becomes a string literal, with quotes inside it doubled, and empty
// text or the word NULL becomes NULL.
TEST(StatementLiterals, EachSetterBindsItsSqlForm) {
  // Passed by address: the pointer form of setInt binds the number behind it, or NULL for a null
  // pointer.
  int seven = 7;
  // The list is written in its own order as (3,-1). An empty list becomes (), which SQLite accepts
  // as a set without members.
  FX::FXArray<FX::FXint> ids;
  ids.append(3);
  ids.append(-1);
  // A double keeps six significant digits, so 1234567 becomes 1.23457E+06. A double given as text
  // keeps its digits, and a decimal comma becomes a point.
  struct Case {
    const char* what;
    std::function<void(Statement&)> bind;
    // For setLike the text is wrapped in % signs, and its own %, _ and backslash are escaped: 50%
    // becomes '%50\%%' with the escape clause behind it.
    const char* expected;
  } cases[] = {
    {"int", [](Statement& s) { s.setInt("v", -42); }, "-42"},
    {"int pointer", [&](Statement& s) { s.setInt("v", &seven); }, "7"},
    {"null int pointer", [](Statement& s) { s.setInt("v", static_cast<const int*>(nullptr)); }, "NULL"},
    {"int text", [](Statement& s) { s.setInt("v", FX::FXString("12")); }, "12"},
    {"signed int text", [](Statement& s) { s.setInt("v", FX::FXString("+12")); }, "+12"},
    {"empty int text", [](Statement& s) { s.setInt("v", FX::FXString("")); }, "NULL"},
    {"NULL int text", [](Statement& s) { s.setInt("v", FX::FXString("NULL")); }, "NULL"},
    {"other int text", [](Statement& s) { s.setInt("v", FX::FXString("1; drop table t")); }, "'1; drop table t'"},
    {"quoted int text", [](Statement& s) { s.setInt("v", FX::FXString("1'); drop table t_invoice; --")); }, "'1''); drop table t_invoice; --'"},
    {"double", [](Statement& s) { s.setDouble("v", 1.5); }, "1.5"},
    {"large double", [](Statement& s) { s.setDouble("v", 1234567); }, "1.23457E+06"},
    {"small double", [](Statement& s) { s.setDouble("v", 0.000012345); }, "1.2345E-05"},
    {"tenth", [](Statement& s) { s.setDouble("v", 0.1); }, "0.1"},
    {"double text with comma", [](Statement& s) { s.setDouble("v", FX::FXString("12,5")); }, "12.5"},
    {"double text with exponent", [](Statement& s) { s.setDouble("v", FX::FXString("-1.5e3")); }, "-1.5e3"},
    {"empty double text", [](Statement& s) { s.setDouble("v", FX::FXString("")); }, "NULL"},
    {"other double text", [](Statement& s) { s.setDouble("v", FX::FXString("1.2.3")); }, "'1.2.3'"},
    {"double text with a quote", [](Statement& s) { s.setDouble("v", FX::FXString("1') or ('1")); }, "'1'') or (''1'"},
    {"string", [](Statement& s) { s.setString("v", "O'Brien"); }, "'O''Brien'"},
    {"empty string", [](Statement& s) { s.setString("v", ""); }, "''"},
    {"date", [](Statement& s) { s.setDate("v", "2024.03.15"); }, "'2024-03-15'"},
    {"date with a quote", [](Statement& s) { s.setDate("v", "2024'); drop table t; --"); }, "'2024''); drop table t; --'"},
    {"like", [](Statement& s) { s.setLike("v", "50%"); }, "'%50\\%%' escape '\\'"},
    {"like with every special", [](Statement& s) { s.setLike("v", "a_b\\c'd"); }, "'%a\\_b\\\\c''d%' escape '\\'"},
    {"in", [&](Statement& s) { s.setIn("v", ids); }, "(3,-1)"},
    {"empty in", [](Statement& s) { s.setIn("v", FX::FXArray<FX::FXint>()); }, "()"},
    {"null", [](Statement& s) { s.setNULL("v"); }, "NULL"},
    {"current date", [](Statement& s) { s.setCurrentDate("v"); }, "current_date"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.expected, literal(c.bind)) << c.what;
}

TEST(StatementLiterals, TimeStampsAreLocalTimeWithSixZeroDecimals) {
  struct tm local = {};
  // struct tm counts years from 1900 and months from 0, so month 2 is March.
  local.tm_year = 2024 - 1900;
  local.tm_mon = 2;
  local.tm_mday = 15;
  local.tm_hour = 8;
  local.tm_min = 5;
  local.tm_sec = 9;
  // Lets mktime() find out itself whether daylight saving time applies. It reads the fields as
  // local time, so the expected text does not depend on the time zone of the machine.
  local.tm_isdst = -1;
  long seconds = long(mktime(&local));
  EXPECT_EQ("'2024-03-15 08:05:09.000000'", literal([&](Statement& s) { s.setTimeStamp("v", seconds); }));
}

// A bound value that looks like a placeholder is not replaced again: with a bound to "x %b", the
// %b in the literal stays although b is bound too.
TEST(StatementSubstitution, PlaceholdersAreReplacedInOnePassAndNeverInsideLiterals) {
  struct Case {
    // Where one bound name begins another, the longer one wins: %ident is not read as %id followed
    // by "ent". With only id bound to 5, %idx becomes 5x.
    const char* sql;
    std::function<void(Statement&)> bind;
    // Binding a name again replaces its value wherever the name occurs, so %id %id gives 3 3.
    // Unbound names and a lone % stay in the text.
    const char* expected;
  } cases[] = {
    {"select %name", [](Statement& s) { s.setString("name", "%name"); }, "select '%name'"},
    {"%a %b", [](Statement& s) { s.setString("a", "x %b"); s.setInt("b", 2); }, "'x %b' 2"},
    {"name like '%x' and id=%id", [](Statement& s) { s.setInt("id", 5); }, "name like '%x' and id=5"},
    {"%idx", [](Statement& s) { s.setInt("id", 5); }, "5x"},
    {"%id %ident", [](Statement& s) { s.setInt("id", 1); s.setInt("ident", 2); }, "1 2"},
    {"%id %id %", [](Statement& s) { s.setInt("id", 1); s.setInt("id", 3); }, "3 3 %"},
    // Names of one length and the same ends, each bound again.
    {"%axb %ayb", [](Statement& s) { s.setInt("axb", 1); s.setInt("ayb", 2); s.setInt("axb", 3); s.setNULL("ayb"); },
     "3 NULL"},
    {"%unbound", [](Statement&) {}, "%unbound"},
  };
  for (const Case& c : cases) {
    Statement statement(nullptr, c.sql);
    c.bind(statement);
    EXPECT_EQ(c.expected, text(statement.getStatementSQL())) << c.sql;
  }
}

TEST(StatementBuilders, InsertUpdateAndDeleteAreBuiltFromTheBoundNamesInByteOrder) {
  InsertStatement insert(nullptr, "t_currency");
  insert.setString("name", "HUF");
  insert.setString("Rate", "x");
  insert.setInt("active", 1);
  // Capital letters come before small ones in byte order, which puts Rate first. The values follow
  // the same order as the names.
  EXPECT_EQ("insert into t_currency(Rate, active, name) values ('x', 1, 'HUF')", text(insert.getStatementSQL()));

  // Names that occur in the condition, here a and b, are used there and left out of the set list.
  UpdateStatement update(nullptr, "t", "a=%a and b=%b");
  update.setInt("a", 1);
  update.setInt("b", 2);
  update.setString("c", "z");
  EXPECT_EQ("update  t set c='z' where a=1 and b=2", text(update.getStatementSQL()));

  DeleteStatement remove(nullptr, "t");
  remove.setInt("b", 2);
  // The value "%b" has to stay as it is, although b is bound as well.
  remove.setString("a", "%b");
  EXPECT_EQ("delete from t where (a='%b' and b=2)", text(remove.getStatementSQL()));
  // Without a bound name the condition is empty, which is no valid SQL. Such a delete fails
  // instead of emptying the table.
  EXPECT_EQ("delete from t where ()", text(DeleteStatement(nullptr, "t").getStatementSQL()));
}

class StatementDatabaseTest : public ::testing::Test {
protected:
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
  // num and day have no declared type, so SQLite stores what it is given without converting it.
  void SetUp() override { db->execute(nullptr, "create table t (id INTEGER PRIMARY KEY, name TEXT, num, day);", true); }
};

TEST_F(StatementDatabaseTest, OutsideTextIsStoredAsTextAndNeverRunAsSql) {
  const FX::FXString hostile("1'); drop table t; --");
  InsertStatement insert(db.get(), "t");
  insert.setInt("id", 1);
  insert.setString("name", hostile);
  // The same text goes through the string, number and date setters; none of them may let it end
  // the literal early.
  insert.setInt("num", hostile);
  insert.setDate("day", hostile);
  EXPECT_EQ(0, insert.execute(nullptr, true));

  Statement read(db.get(), "select name || '|' || num || '|' || day from t where id=%id");
  read.setInt("id", FX::FXString("1"));
  EXPECT_EQ("1'); drop table t; --|1'); drop table t; --|1'); drop table t; --", text(read.queryString("", true)));
  Statement typed(db.get(), "select typeof(num) from t");
  // The untyped column shows that the number setter passed the value on as text.
  EXPECT_EQ("text", text(typed.queryString("", true)));
}

TEST_F(StatementDatabaseTest, LikePatternsMatchTheirTextLiterally) {
  // The rows come in pairs in which an unescaped wildcard would match both: "50%" would also find
  // 500, and "a_b" would also find axb.
  db->execute(nullptr, "insert into t (name) values ('50%'), ('500'), ('a_b'), ('axb'), ('back\\slash'), ('it''s');", true);
  struct Case {
    const char* search;
    const char* expected;
  } cases[] = {{"50%", "50%"}, {"a_b", "a_b"}, {"\\s", "back\\slash"}, {"'", "it's"}, {"A_B", "a_b"}};
  // Joining the names makes a match too many visible. "A_B" finds a_b because LIKE ignores the
  // case of ASCII letters.
  for (const Case& c : cases) {
    Statement find(db.get(), "select group_concat(name) from t where name like %s");
    find.setLike("s", c.search);
    EXPECT_EQ(c.expected, text(find.queryString("", true))) << c.search;
  }
}

TEST_F(StatementDatabaseTest, StatementsRunAgainWithNewlyBoundValuesAndReportFailures) {
  InsertStatement insert(db.get(), "t");
  // One object inserts three rows; binding a name again replaces the value of the run before. num
  // becomes 1.5, 3 and 4.5.
  for (int i = 1; i <= 3; i++) {
    insert.setInt("id", i);
    insert.setDouble("num", i * 1.5);
    EXPECT_EQ(0, insert.execute(nullptr, true));
  }
  Statement sum(db.get(), "select sum(num) from t where id in %ids");
  FX::FXArray<FX::FXint> ids;
  ids.append(1);
  ids.append(3);
  sum.setIn("ids", ids);
  // Ids 1 and 3 add up to 1.5 + 4.5 = 6.
  EXPECT_DOUBLE_EQ(6.0, sum.queryDouble(-1));
  // The unbound %none stays in the text, which SQLite cannot parse, so the default is returned.
  EXPECT_EQ(-1, Statement(db.get(), "select id from t where id in %none").queryInt(-1));

  UpdateStatement update(db.get(), "t", "id=%id");
  update.setInt("id", 2);
  update.setString("name", "two");
  EXPECT_EQ(0, update.execute(nullptr, true));
  EXPECT_EQ("two", text(Statement(db.get(), "select name from t where id=2").queryString("", true)));

  // Nothing is bound, so the condition is empty and the statement fails; the three rows counted
  // below are still there.
  DeleteStatement nothing(db.get(), "t");
  EXPECT_NE(0, nothing.execute(nullptr, false));
  EXPECT_EQ(3, Statement(db.get(), "select count(*) from t").queryInt(-1));
  EXPECT_EQ("fallback", text(Statement(db.get(), "select name from t where id=99").queryString("fallback", true)));
}

TEST_F(StatementDatabaseTest, QueriesAnswerTheFirstNonNullCellOfTheLastRowThatHasOneOrTheirDefault) {
  // Later rows override earlier ones: of the rows (1, 2) and (NULL, 3) the answer is 3, while a
  // last row of NULL leaves the 1 standing. An empty text in the last row replaces the 4 and then
  // counts as no answer, which gives the default.
  struct Case {
    const char* sql;
    // Text is read as a number from its leading digits: '12abc' gives 12, and 'abc' gives 0, not
    // the default.
    int number;
    const char* text;
    // A failed query and one without a value both return the default; the flag is what tells them
    // apart.
    bool fails;
  } cases[] = {
    {"select 1, 2 union all select NULL, 3", 3, "3", false},
    {"select 1 union all select NULL", 1, "1", false},
    {"select 4 union all select ''", -1, "none", false},
    {"select NULL", -1, "none", false},
    {"select 1 where 0", -1, "none", false},
    {"select '12abc'", 12, "12abc", false},
    {"select 'abc'", 0, "abc", false},
    {"select no_such_column", -1, "none", true},
  };
  for (const Case& c : cases) {
    bool numberFailed = false, textFailed = false;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(c.number, Statement(db.get(), c.sql).queryInt(-1, &numberFailed)) << c.sql;
    EXPECT_EQ(c.text, text(Statement(db.get(), c.sql).queryString("none", true, &textFailed))) << c.sql;
    ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(c.fails, numberFailed) << c.sql;
    EXPECT_EQ(c.fails, textFailed) << c.sql;
  }
}

// A statement of a shape that ran before takes that template with its own
// values: bound in another order, named twice, bound but unused, of another
// kind, or under another condition.
TEST_F(StatementDatabaseTest, AStatementOfAShapeThatRanBeforeCarriesItsOwnValues) {
  db->execute(nullptr, "insert into t (id, name, num) values (1, 'a', 2), (2, 'b', 1);", true);
  // Both updates have the same table and the same bound names and differ only in the condition.
  // The first renames the row with id 1, the second the row with num 1, which has id 2. The new
  // name is the condition's own text, whose %id must not be replaced.
  for (const char* where : {"id=%id", "num=%id"}) {
    UpdateStatement rename(db.get(), "t", where);
    rename.setInt("id", 1);
    rename.setString("name", where);
    EXPECT_EQ(0, rename.execute(nullptr, true)) << where;
  }
  EXPECT_EQ("id=%id,num=%id", text(db->query("select group_concat(name) from (select name from t order by id)", true)));

  const char* const range = "select group_concat(id) from (select id from t where id>=%low and id<=%high order by id)";
  // One value stands in two places: 3 gives 3/30. NULL times 10 is NULL, so a bound NULL gives
  // none/none.
  const char* const twice = "select ifnull(%v, 'none') || '/' || ifnull(%v * 10, 'none')";
  // The name v begins the name v2. With v 1 and v2 5 the result is 5 - 1 = 4, whichever of the two
  // was bound first.
  const char* const longer = "select %v2 - %v";
  const struct Case {
    const char* sql;
    // Bound in the order listed, which differs between cases of the same text.
    std::vector<std::pair<const char*, int>> values;
    bool null;
    const char* expected;
  } cases[] = {
    {range, {{"low", 1}, {"high", 2}}, false, "1,2"},
    {range, {{"low", 2}, {"high", 2}}, false, "2"},
    {range, {{"high", 1}, {"low", 1}}, false, "1"},
    {twice, {{"v", 3}}, false, "3/30"},
    {twice, {{"v", 4}}, false, "4/40"},
    {twice, {}, true, "none/none"},
    {longer, {{"v", 1}, {"v2", 5}}, false, "4"},
    {longer, {{"v2", 9}, {"v", 2}}, false, "7"},
    {longer, {{"v", 1}, {"v2", 8}, {"unused", 3}}, false, "7"},
  };
  // In the second pass each text has already run with other values, so a value left from an
  // earlier run would show.
  for (int pass = 0; pass < 2; pass++) {
    for (const Case& c : cases) {
      Statement select(db.get(), c.sql);
      for (const auto& value : c.values) select.setInt(value.first, value.second);
      if (c.null) select.setNULL("v");
      EXPECT_EQ(c.expected, text(select.queryString("", true))) << pass << ": " << c.sql;
    }
  }
}

// Run prepared with its values bound, a statement stores and reads what its
// text with the literals in place stores and reads.
TEST_F(StatementDatabaseTest, BoundValuesStoreAndReadAsTheirLiteralsDo) {
  // The four columns convert differently: the text 007 becomes a number in i and r and stays text
  // in t and n. A value bound with the wrong type would therefore show in at least one of them.
  db->execute(nullptr, "create table typed (i INTEGER, r DOUBLE, t TEXT, n);", true);
  const struct {
    const char* what;
    std::function<void(Statement&)> bind;
  } cases[] = {
    {"integer", [](Statement& s) { s.setInt("v", -42); }},
    {"signed integer text", [](Statement& s) { s.setInt("v", FX::FXString("+12")); }},
    {"integer beyond 64 bits", [](Statement& s) { s.setInt("v", FX::FXString("123456789012345678901")); }},
    {"null", [](Statement& s) { s.setNULL("v"); }},
    {"quoted text", [](Statement& s) { s.setString("v", "it's"); }},
    {"text of digits", [](Statement& s) { s.setString("v", "007"); }},
    {"decimal as text", [](Statement& s) { s.setString("v", "12.50"); }},
    {"empty text", [](Statement& s) { s.setString("v", ""); }},
    {"date", [](Statement& s) { s.setDate("v", "2024.03.15"); }},
    {"double", [](Statement& s) { s.setDouble("v", 389.1234); }},
    {"current date", [](Statement& s) { s.setCurrentDate("v"); }},
  };
  // Reads type and value of each column, and then uses the placeholder in two comparisons, since a
  // value in a condition may be converted differently from a stored one.
  const char* const read = "select typeof(i)||quote(i)||typeof(r)||quote(r)||typeof(t)||quote(t)||typeof(n)||quote(n)"
                           "||(%v is t)||(%v is i) from typed";
  for (const auto& c : cases) {
    Statement insert(db.get(), "insert into typed values (%v, %v, %v, %v)");
    c.bind(insert);
    ASSERT_EQ(0, db->execute(nullptr, "delete from typed;", true));
    // First the finished text with its literals, run directly on the database; this gives the
    // result to compare with.
    ASSERT_EQ(0, db->execute(nullptr, insert.getStatementSQL(), true)) << c.what;
    Statement select(db.get(), read);
    c.bind(select);
    const std::string asText = text(db->query(select.getStatementSQL(), true));
    ASSERT_EQ(0, db->execute(nullptr, "delete from typed;", true));
    // The same object again, on an emptied table, this time through its own execute().
    ASSERT_EQ(0, insert.execute(nullptr, true)) << c.what;
    EXPECT_EQ(asText, text(select.queryString("", true))) << c.what;
    // Two failing queries would both answer an empty text and compare equal; this rules that out.
    EXPECT_NE("", asText) << c.what;
  }
}

// Texts that are not one statement a parameter can stand in, a loader that
// runs the same statement again, and more texts than are kept.
TEST_F(StatementDatabaseTest, EveryOtherTextRunsAsItIs) {
  // Two statements in one text, with the same names used in both: they insert ids 1 and 2.
  Statement script(db.get(), "insert into t (id, name) values (%id, %name); insert into t (id, name) values (%id + 1, %name);");
  script.setInt("id", 1);
  script.setString("name", "pair");
  EXPECT_EQ(0, script.execute(nullptr, true));
  // A placeholder is replaced between quotes too, so 'id=%id' becomes 'id=1' and the answer is
  // id=1pair. The apostrophe in the trailing comment must not be taken for the start of a literal.
  Statement quoted(db.get(), "select 'id=%id' || name from t where id=%id -- it's the first");
  quoted.setInt("id", 1);
  EXPECT_EQ("id=1pair", text(quoted.queryString("", true)));
  // A parameter cannot stand for a table name. The literal 'made' can, because SQLite accepts a
  // quoted string as a name here.
  Statement create(db.get(), "create table %table (a)");
  create.setString("table", "made");
  EXPECT_EQ(0, create.execute(nullptr, true));
  EXPECT_EQ(1, db->queryInt("select count(*) from sqlite_master where name='made'", true, -1));

  struct Nested : DataBaseValueLoader {
    TobrelDatabase* db;
    std::vector<std::string> seen;
    int processValue(int column, const char* name, const char* value) override {
      // Runs once per row, on the first column; the limit of 4 stops the nesting if the rows
      // should not end.
      if (column == 0 && seen.size() < 4) {
        // The same text as the outer statement, run while that one is still delivering its row. It
        // binds 2, so a value shared between the two would change one of the results.
        Statement again(db, "select name || %id from t where id=%id");
        again.setInt("id", 2);
        seen.push_back(text(again.queryString("", true)));
      }
      return 0;
    }
  } nested;
  nested.db = db.get();
  Statement outer(db.get(), "select name || %id from t where id=%id");
  outer.setInt("id", 1);
  ASSERT_EQ(0, outer.execute(&nested, true));
  // The outer query has one row, so the loader ran once, and it saw the name and id of the second
  // row.
  EXPECT_EQ(std::vector<std::string>{"pair2"}, nested.seen);

  // The number in the text makes 300 different statements. One row has id 1, so each answers 1 +
  // i.
  for (int i = 0; i < 300; i++) {
    Statement many(db.get(), "select count(*) + " + FX::FXStringVal(i) + " from t where id=%id");
    many.setInt("id", 1);
    EXPECT_EQ(i + 1, many.queryInt(-1));
  }
  ::testing::internal::CaptureStderr();
  Statement missing(db.get(), "select x from nowhere where id=%id");
  missing.setString("id", "it's");
  EXPECT_NE(0, missing.execute(nullptr, true));
  // The warning shows the statement with its literals in place, quotes doubled, and not the
  // placeholders.
  EXPECT_EQ("SQL error: no such table: nowhere in statement: select x from nowhere where id='it''s'\n",
            ::testing::internal::GetCapturedStderr());
}

TEST_F(StatementDatabaseTest, TheLoggerBuildsALineOfEachRow) {
  db->execute(nullptr, "insert into t (id, name) values (1, 'a'), (2, NULL);", true);
  Statement select(db.get(), "select id, name from t where id=%id");
  select.setInt("id", 2);
  StatementLogger logger("rows", &select);
  // A comma and a space follow each value, the last one included, and NULL is shown as [NULL].
  EXPECT_EQ("2, [NULL], ", text(logger.getLine()));
  logger.printLine();
  // Printing takes the line away, so the next one starts empty.
  EXPECT_EQ("", text(logger.getLine()));
}

}
