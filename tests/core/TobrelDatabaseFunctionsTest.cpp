/*
 * Checks SQL functions and operators by running small expressions on an open database and
 * comparing the answers as text. A table of cases pairs each expression with its expected text,
 * and value() wraps it into a query. Input that has to fail goes straight to execute or query with
 * warnings off.
 */
#include "DatabaseTestSupport.h"

using namespace KorvaneTest;

namespace {

class SqlFunctionsTest : public ::testing::Test {
protected:
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();

  // Wraps the expression in coalesce so that NULL and empty text stay apart: lower(NULL) gives
  // '<null>' while lower('') gives an empty string. query alone would answer empty text for both.
  std::string value(const std::string& expression) {
    return text(db->query(("select coalesce(" + expression + ", '<null>')").c_str(), true));
  }
};

struct Expression {
  const char* sql;
  const char* expected;
};

TEST_F(SqlFunctionsTest, LpadPadsOrCutsToExactlyTheLengthInBytes) {
  // The pad repeats from its start and may be cut: lpad('7', 6, 'ab') needs five bytes and gets
  // ababa. Longer text keeps its first bytes, and a NULL or empty pad counts as a space.
  const Expression cases[] = {
    {"lpad('42', 6, '0')", "000042"},
    {"lpad('7', 6, 'ab')", "ababa7"},
    {"lpad('1234567', 6, '0')", "123456"},
    {"lpad('123456', 6, '0')", "123456"},
    {"lpad('', 6, '0')", "000000"},
    {"lpad(NULL, 3, NULL)", "   "},
    {"lpad(17, 6, '0')", "000017"},
    {"lpad('x', 3, '')", "  x"},
    {"lpad('x', 0, '0')", ""},
    {"lpad('x', -4, '0')", ""},
  };
  for (const Expression& c : cases) EXPECT_EQ(c.expected, value(c.sql)) << c.sql;
  EXPECT_EQ("", text(db->query("select lpad('x', 2000000000, '0')", false)));
}

TEST_F(SqlFunctionsTest, CaseMappingFollowsUnicodeAndTheGivenLocale) {
  const Expression cases[] = {
    {"lower('ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP')", "árvíztűrő tükörfúrógép"},
    {"upper('árvíztűrő tükörfúrógép')", "ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"},
    {"upper('straße')", "STRASSE"},
    {"upper('i', 'tr_TR')", "İ"},
    {"lower('I', 'tr_TR')", "ı"},
    {"lower(NULL)", "<null>"},
    {"lower('HU-Zala 8900')", "hu-zala 8900"},
    {"upper('de@[x]')", "DE@[X]"},
    {"lower(12)", "12"},
    {"typeof(lower(12))", "text"},
    {"lower('')", ""},
  };
  for (const Expression& c : cases) EXPECT_EQ(c.expected, value(c.sql)) << c.sql;
}

TEST_F(SqlFunctionsTest, LikeFoldsTheCaseOfAccentedLettersAndHonoursItsWildcards) {
  // Folding covers case but not accents, so 'ő' does not match 'o'. The long last case has no
  // match, which a naive backtracking matcher would find out only after trying a huge number of
  // splits.
  const Expression cases[] = {
    {"'ÁRVÍZ' like 'árvíz'", "1"},
    {"'Őszibarack' like '%SZI%'", "1"},
    {"'ő' like 'o'", "0"},
    {"'2015/000001' like '2015/%'", "1"},
    {"'2016/000001' like '2015/%'", "0"},
    {"'2015X000001' like '2015_%'", "1"},
    {"'50%' like '%0\\%%' escape '\\'", "1"},
    {"'500' like '%0\\%%' escape '\\'", "0"},
    {"'a_b' like '%a\\_b%' escape '\\'", "1"},
    {"'axb' like '%a\\_b%' escape '\\'", "0"},
    {"'' like '%'", "1"},
    {"'abc' like ''", "0"},
    {"NULL like 'a'", "<null>"},
    {"'aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaab' like '%a%a%a%a%a%a%a%a%a%a%a%a%c'", "0"},
  };
  for (const Expression& c : cases) EXPECT_EQ(c.expected, value(c.sql)) << c.sql;
  EXPECT_NE(0, db->execute(nullptr, "select 'a' like 'a' escape 'xy'", false));
}

TEST_F(SqlFunctionsTest, RegexpMatchesTheWholeTextWithIcuPatterns) {
  const Expression cases[] = {
    {"'12345678-1-42' regexp '[0-9]{8}-[1-5]-[0-9]{2}'", "1"},
    {"'x12345678-1-42' regexp '[0-9]{8}-[1-5]-[0-9]{2}'", "0"},
    {"'Árvíz' regexp '\\p{Lu}\\p{Ll}+'", "1"},
    {"NULL regexp 'a'", "<null>"},
  };
  for (const Expression& c : cases) EXPECT_EQ(c.expected, value(c.sql)) << c.sql;
  db->execute(nullptr, "create table t (v); insert into t values ('ab'), ('abc'), ('b');", true);
  EXPECT_EQ("2", text(db->query("select count(*) from t where v regexp 'ab.*'", true)));
  EXPECT_NE(0, db->execute(nullptr, "select 'a' regexp '('", false));
}

TEST_F(SqlFunctionsTest, HungarianCollationSortsAccentedLettersAfterTheirBaseLetter) {
  // The collation has to be registered on the connection before a table can name it.
  db->execute(nullptr, "select icu_load_collation('hu_HU', 'hu');", true);
  db->execute(nullptr, "create table names (name TEXT collate hu);"
                       "insert into names values ('b'), ('á'), ('a'), ('cs'), ('c'), ('ő'), ('o'), ('z');", true);
  // Plain byte order would put á and ő after z.
  EXPECT_EQ("a,á,b,c,cs,o,ő,z", text(db->query("select group_concat(name) from (select name from names order by name)", true)));
}

}
