/*
 * Turns SQL with named placeholders and bound values into text the database can run, and reads
 * single results back. The set methods store each value under its name through slot(), sorted into
 * a form that decides whether a parameter can carry it. compose(), which the insert, delete and
 * update kinds override, then writes the text in one of two ways: with all values as literals for
 * getStatementSQL(), or with numbered parameters for getTemplate(). shapeHash() and sameShape()
 * tell when a template made for one statement fits another, and templateValues() then refills its
 * parameters.
 */
#include "Statement.h"

#include "TobrelDatabase.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <functional>
#include <string_view>

namespace {

// One optional sign, then digits to the end: "-12" and "+5" pass, while "", "-" and "1 " do not.
bool isIntegerLiteral(const FX::FXString& text) {
  FX::FXint i = 0;
  if (i < text.length() && (text[i] == '-' || text[i] == '+')) i++;
  if (i == text.length()) return false;
  for (; i < text.length(); i++) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// Accepts "12.5", ".5", "5." and "-1e-3". A second point ends the digit loop, so "1.2.3" fails the
// final check that the whole text was used; "." has no digit and "1e" no exponent digit.
bool isDecimalLiteral(const FX::FXString& text) {
  FX::FXint i = 0, n = text.length();
  if (i < n && (text[i] == '-' || text[i] == '+')) i++;
  int digits = 0, points = 0;
  for (; i < n; i++) {
    if (text[i] >= '0' && text[i] <= '9') {
      digits++;
    } else if (text[i] == '.' && points == 0) {
      points++;
    } else {
      break;
    }
  }
  if (digits == 0) return false;
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    i++;
    if (i < n && (text[i] == '-' || text[i] == '+')) i++;
    int exponentDigits = 0;
    for (; i < n && text[i] >= '0' && text[i] <= '9'; i++) exponentDigits++;
    if (exponentDigits == 0) return false;
  }
  return i == n;
}

bool startsAt(const FX::FXString& text, FX::FXint at, const std::string& part) {
  // The length check comes first, so that memcmp never reads past the end of the text.
  if (size_t(at) + part.size() > size_t(text.length())) return false;
  return memcmp(text.text() + at, part.data(), part.size()) == 0;
}

void append(std::string& out, const FX::FXString& text) { out.append(text.text(), size_t(text.length())); }

// The text of a literal that is one quoted string, such as 'it''s'.
bool unquoted(const FX::FXString& literal, std::string& text) {
  const FX::FXint n = literal.length();
  if (n < 2 || literal[0] != '\'' || literal[n - 1] != '\'') return false;
  const char* at = literal.text() + 1;
  const char* const end = literal.text() + n - 1;
  text.clear();
  while (const char* quote = static_cast<const char*>(memchr(at, '\'', size_t(end - at)))) {
    // Inside, a quote stands only doubled.
    if (quote + 1 >= end || quote[1] != '\'') return false;
    // Takes one quote of the pair and steps over both: 'it''s' yields "it'" and then "s". A text
    // such as 'a' || 'b' fails above; what was gathered by then stays in `text`, and bindLiteral()
    // overwrites it.
    text.append(at, size_t(quote + 1 - at));
    at = quote + 2;
  }
  text.append(at, size_t(end - at));
  return true;
}

// The value of an integer literal that a 64-bit integer holds.
bool integerOf(const FX::FXString& literal, long long& value) {
  // At most 18 characters, sign included, stay below the 64-bit limit of about 9.2e18, so strtoll
  // cannot overflow. Longer numbers are left as literals.
  if (!isIntegerLiteral(literal) || literal.length() > 18) return false;
  value = strtoll(literal.text(), nullptr, 10);
  return true;
}

// Whether "%" and the name stand somewhere in the text.
bool placeholderIn(const FX::FXString& text, const std::string& name) {
  const char* at = text.text();
  const char* end = at + text.length();
  while ((at = static_cast<const char*>(memchr(at, '%', size_t(end - at))))) {
    at++;
    if (size_t(end - at) >= name.size() && memcmp(at, name.data(), name.size()) == 0) return true;
  }
  return false;
}

// Appends `n` bytes of text with every quote doubled.
void appendDoubled(std::string& out, const char* at, size_t n) {
  const char* const end = at + n;
  while (const char* quote = static_cast<const char*>(memchr(at, '\'', size_t(end - at)))) {
    out.append(at, size_t(quote + 1 - at));
    out.push_back('\'');
    at = quote + 1;
  }
  out.append(at, size_t(end - at));
}


}

int LastValueLoader::processValue(int, const char*, const char* value) {
  // A NULL cell leaves the result alone and lets the next cell be tried. -1 ends the row but not
  // the query, so a later row can still replace the result.
  if (!value) return 0;
  result = value;
  return -1;
}

namespace {

// `text` with every quote doubled, between `before` and `after` (0 for none).
FX::FXString quoted(const FX::FXString& text, char before, char after) {
  std::string result;
  result.reserve(size_t(text.length()) + 2);
  if (before) result.push_back(before);
  appendDoubled(result, text.text(), size_t(text.length()));
  if (after) result.push_back(after);
  return FX::FXString(result.data(), FX::FXint(result.size()));
}

}

FX::FXString formatTEXT(const FX::FXString& text) { return quoted(text, 0, 0); }

// The backslash must be doubled first; done later, it would also double the backslashes put before
// % and _. The result needs the escape clause that setLike() adds.
FX::FXString formatTEXTLike(const FX::FXString& text) {
  FX::FXString result(text);
  result.substitute("\\", "\\\\");
  result.substitute("%", "\\%");
  result.substitute("_", "\\_");
  result.substitute("'", "''");
  return result;
}

FX::FXString formatDATE(const FX::FXString& date) {
  FX::FXString result(date);
  result.substitute('.', '-');
  return quoted(result, '\'', '\'');
}

// "12" stays a number and empty text becomes NULL, but "12a" becomes the quoted text '12a', so odd
// input reaches the database as a string and not as SQL.
FX::FXString formatINTEGER(const FX::FXString& text) {
  if (text.empty() || text == "NULL") return "NULL";
  if (isIntegerLiteral(text)) return text;
  return "'" + formatTEXT(text) + "'";
}

FX::FXString formatDOUBLE(const FX::FXString& text) {
  if (text.empty()) return "NULL";
  FX::FXString number(text);
  // A decimal comma is accepted: "1,5" becomes 1.5. "1.234,5" turns into "1.234.5", which is no
  // number and is quoted.
  number.substitute(',', '.');
  if (isDecimalLiteral(number)) return number;
  return "'" + formatTEXT(number) + "'";
}

Statement::Statement(TobrelDatabase* db) : db(db) {}

Statement::Statement(TobrelDatabase* db, const FX::FXString& sql) : db(db), sql(sql) {}

Statement::Statement(TobrelDatabase* db, const char* sql) : db(db), sql(sql) {}

Statement::~Statement() {}

BoundValue Statement::parameterOf(const Value& value) const {
  // `source` is worked out from the address, so `value` must be an element of this statement's own
  // vector and not a copy. A LITERAL would come out as NULL_VALUE; the callers keep it away from
  // here.
  BoundValue bound{BoundValue::NULL_VALUE, value.integer, nullptr, 0, size_t(&value - this->values.data())};
  if (value.form == Value::INTEGER) {
    bound.kind = BoundValue::INTEGER;
  } else if (value.form == Value::TEXT) {
    bound.kind = BoundValue::TEXT;
    bound.text = value.data.data();
    bound.length = value.data.size();
  }
  return bound;
}

void Statement::appendValue(std::string& out, std::vector<BoundValue>* values, const Value& value) const {
  // Without a list to fill, or for a LITERAL, the value goes into the text. `data` is then
  // ready-made SQL, except for a TEXT, which is quoted only here.
  if (!values || value.form == Value::LITERAL) {
    if (value.form != Value::TEXT) {
      out.append(value.data);
      return;
    }
    out.push_back('\'');
    appendDoubled(out, value.data.data(), value.data.size());
    out.push_back('\'');
    return;
  }
  // Pushed before the number is made, so numbering starts at 1 and the third value gets "?3". A
  // name used twice gets two parameters with the same `source`.
  values->push_back(parameterOf(value));
  char number[24];
  char* at = number + sizeof number;
  // The digits are written backwards from the end of the buffer; 24 bytes hold the 20 digits of
  // the largest 64-bit count and the question mark.
  for (size_t n = values->size(); n > 0; n /= 10) *--at = char('0' + n % 10);
  *--at = '?';
  out.append(at, size_t(number + sizeof number - at));
}

void Statement::templateValues(std::vector<BoundValue>& values) const {
  // `source` is an index taken from another statement, so it is valid only after sameShape() has
  // matched the two, names and binding order included.
  for (BoundValue& value : values) value = parameterOf(this->values[value.source]);
}

Statement::Value& Statement::slot(BoundName name) {
  // For "id" this is 2*37 + 105*5 + 100 = 699, and 699 & 255 = 187: bit 59 of word 2. Different
  // names can share a bit, so a set bit only means that the search is needed.
  const size_t bit = name.length == 0 ? 0 : (name.length * 37 + size_t(name.text[0]) * 5 + size_t(name.text[name.length - 1])) & 255;
  unsigned long long& word = namesBound[bit / 64];
  const unsigned long long mask = 1ULL << (bit % 64);
  if (word & mask) {
    for (Value& value : values) {
      if (value.name.size() == name.length && memcmp(value.name.data(), name.text, name.length) == 0) return value;
    }
  }
  word |= mask;
  if (values.empty()) values.reserve(8);
  // Growing the vector moves its elements, so a reference from an earlier slot() call must not be
  // used after this one.
  values.emplace_back();
  values.back().name.assign(name.text, name.length);
  return values.back();
}

void Statement::bindLiteral(BoundName name, const FX::FXString& literal) {
  // The tests run from the narrowest form to the widest. "NULL", "12" and 'abc' can travel as
  // parameters; 1.5, (1,2) and current_date match none of them and stay in the text as LITERAL.
  Value& value = slot(name);
  value.integer = 0;
  if (literal == "NULL") {
    value.form = Value::NULL_VALUE;
  } else if (integerOf(literal, value.integer)) {
    value.form = Value::INTEGER;
  } else if (unquoted(literal, value.data)) {
    // Its literal is made again from the text when asked for.
    value.form = Value::TEXT;
    return;
  } else {
    value.form = Value::LITERAL;
  }
  value.data.assign(literal.text(), size_t(literal.length()));
}

size_t Statement::expectedLength() const {
  size_t length = size_t(sql.length()) + 16;
  // Only a reservation: the 4 allows for quotes and separators, and the string still grows if the
  // guess is short.
  for (const Value& value : values) length += value.name.size() + value.data.size() + 4;
  return length;
}

std::vector<const Statement::Value*> Statement::ordered() const {
  std::vector<const Value*> order;
  order.reserve(values.size());
  for (const Value& value : values) order.push_back(&value);
  // Sorting makes the composed text independent of the order of the set calls. The pointers last
  // only until the next new name is bound.
  std::sort(order.begin(), order.end(), [](const Value* a, const Value* b) { return strcmp(a->name.c_str(), b->name.c_str()) < 0; });
  return order;
}

bool Statement::substitute(std::string& out, std::vector<BoundValue>* values, const FX::FXString& text) const {
  bool comment = false;
  const char* const start = text.text();
  const FX::FXint length = text.length();
  char quote = 0;
  FX::FXint copied = 0;
  for (FX::FXint i = 0; i < length; i++) {
    // Only quotes, comments and placeholders matter; the rest is skipped at once.
    i += FX::FXint(strcspn(start + i, !quote ? "%'\"-/" : quote == '\'' ? "%'" : "%\""));
    if (i >= length) break;
    const char c = start[i];
    // A doubled quote closes the text and reopens it at once, so 'it''s' needs no case of its own.
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"') {
      quote = c;
    } else if ((c == '-' || c == '/') && i + 1 < length && start[i + 1] == (c == '-' ? '-' : '*')) {
      comment = true;
    }
    if (c != '%' || i + 1 >= length) continue;
    // Of two names that both match here, the longer one wins.
    const Value* found = nullptr;
    // With "id" and "idx" both bound, "%idx" takes idx whichever was bound first. A % that no
    // bound name follows stays as it is.
    for (const Value& bound : this->values) {
      if (!bound.name.empty() && bound.name[0] == start[i + 1] && startsAt(text, i + 1, bound.name) &&
          (!found || bound.name.size() > found->name.size()))
        found = &bound;
    }
    if (!found) continue;
    out.append(start + copied, size_t(i - copied));
    // Inside a quoted text a parameter would be text itself.
    if (quote && values && found->form != Value::LITERAL) valuesInText = true;
    appendValue(out, quote ? nullptr : values, *found);
    // Moves to the name's last byte, and the loop's own step passes it: in "a=%id" i goes from 2
    // to 4 and copying resumes at 5. Inserted values are never scanned, so a % inside one is not
    // replaced.
    i += FX::FXint(found->name.size());
    copied = i + 1;
  }
  out.append(start + copied, size_t(length - copied));
  return comment;
}

bool Statement::compose(std::string& out, std::vector<BoundValue>* values) const { return substitute(out, values, sql); }

FX::FXString Statement::getStatementSQL() {
  std::string out;
  out.reserve(expectedLength());
  compose(out, nullptr);
  return FX::FXString(out.data(), FX::FXint(out.size()));
}

std::string Statement::getTemplate(std::vector<BoundValue>& values) {
  values.clear();
  values.reserve(this->values.size());
  // Cleared before composing, because substitute() only ever sets it.
  valuesInText = false;
  std::string out;
  out.reserve(expectedLength());
  // Comments may hide quotes from the scan, so a text with one keeps its values in it.
  if (compose(out, &values)) {
    values.clear();
    out.clear();
    compose(out, nullptr);
    valuesInText = true;
  }
  return out;
}

size_t Statement::shapeHash() const {
  // Texts of one length differ nearly always in their first or last bytes;
  // an equal shape is compared whole.
  const size_t length = size_t(sql.length());
  // A text of 100 bytes gives bytes 0-31 and 68-99; one shorter than 32 bytes is taken whole both
  // times.
  const size_t sample = std::min<size_t>(length, 32);
  size_t hash = std::hash<std::string_view>()(std::string_view(sql.text(), sample)) ^
                std::hash<std::string_view>()(std::string_view(sql.text() + length - sample, sample)) * 3 ^ length;
  for (const Value& value : values) {
    // Names differ in length or at their ends nearly always; an equal shape is compared whole.
    size_t part = value.name.size() * 131 + size_t(value.form);
    if (!value.name.empty()) part = part * 31 + size_t(value.name.front()) * 7 + size_t(value.name.back());
    // Only a LITERAL adds its contents, since only those stand in the template. Hashing the other
    // values would give each run a hash of its own.
    if (value.form == Value::LITERAL) part ^= std::hash<std::string>()(value.data) << 1;
    hash = hash * 31 + part;
  }
  return hash;
}

bool Statement::sameShape(const Statement& other) const {
  if (sql.length() != other.sql.length() || values.size() != other.values.size() ||
      memcmp(sql.text(), other.sql.text(), size_t(sql.length())) != 0)
    return false;
  // Compared position by position, so the same names bound in another order do not match.
  // templateValues() relies on this for its indexes.
  for (size_t i = 0; i < values.size(); i++) {
    const Value& mine = values[i];
    const Value& theirs = other.values[i];
    if (mine.form != theirs.form || mine.name != theirs.name || (mine.form == Value::LITERAL && mine.data != theirs.data))
      return false;
  }
  return true;
}

// Gives one entry for each bound name, whereas getTemplate() gives one for each place where a name
// is used: "%a, %a" makes one here and two there.
void Statement::parameterValues(std::vector<BoundValue>& bound) const {
  bound.clear();
  bound.reserve(values.size());
  for (const Value& value : values) {
    if (value.form != Value::LITERAL) bound.push_back(parameterOf(value));
  }
}

void Statement::setInt(BoundName name, int value) {
  Value& bound = slot(name);
  bound.form = Value::INTEGER;
  bound.integer = value;
  bound.data = std::to_string(value);
}

void Statement::setInt(BoundName name, const int* value) {
  if (value)
    setInt(name, *value);
  else
    setNULL(name);
}

void Statement::setInt(BoundName name, const FX::FXString& value) { bindLiteral(name, formatINTEGER(value)); }

void Statement::setDouble(BoundName name, double value) {
  FX::FXString text;
  // Six significant digits are kept: 1234.5678 becomes 1234.57. 2.0 becomes "2", which
  // bindLiteral() stores as an INTEGER.
  text.format("%.*G", 6, value);
  bindLiteral(name, text);
}

void Statement::setDouble(BoundName name, const FX::FXString& value) { bindLiteral(name, formatDOUBLE(value)); }

// A text is bound as it is; its literal is the text quoted.
void Statement::setString(BoundName name, const FX::FXString& value) {
  Value& bound = slot(name);
  bound.form = Value::TEXT;
  bound.integer = 0;
  bound.data.assign(value.text(), size_t(value.length()));
}

// `value` is a copy, so the caller's date keeps its points. An empty date is bound as empty text,
// not as NULL.
void Statement::setDate(BoundName name, FX::FXString value) {
  value.substitute('.', '-');
  setString(name, value);
}

void Statement::setTimeStamp(BoundName name, long seconds) {
  time_t when = time_t(seconds);
  struct tm local;
  char text[64];
  // The format brings its own quotes, which bindLiteral() strips again to bind a TEXT. The time is
  // local, and a time that cannot be converted becomes NULL.
  if (!localtime_r(&when, &local) || !strftime(text, sizeof text, "'%Y-%m-%d %H:%M:%S.000000'", &local)) {
    setNULL(name);
    return;
  }
  bindLiteral(name, text);
}

void Statement::setLike(BoundName name, const FX::FXString& value) {
  // "50%" gives '%50\%%' escape '\'. The quotes in the middle keep it from being one quoted
  // string, so it is a LITERAL and each search term makes a shape of its own.
  bindLiteral(name, "'%" + formatTEXTLike(value) + "%' escape '\\'");
}

void Statement::setIn(BoundName name, const FX::FXArray<FX::FXint>& list) {
  // 3 and 7 give "(3,7)", always a LITERAL. An empty list gives "()", which SQLite accepts and
  // which matches nothing.
  FX::FXString text("(");
  for (FX::FXint i = 0; i < list.no(); i++) {
    if (i > 0) text.append(',');
    text.append(FX::FXStringVal(list[i]));
  }
  text.append(')');
  bindLiteral(name, text);
}

void Statement::setNULL(BoundName name) {
  Value& bound = slot(name);
  bound.form = Value::NULL_VALUE;
  bound.integer = 0;
  bound.data.assign("NULL");
}

void Statement::setCurrentDate(BoundName name) { bindLiteral(name, "current_date"); }

int Statement::execute(DataBaseValueLoader* loader, unsigned char warn) { return db->runStatement(loader, *this, warn != 0); }

namespace {

// The first non-NULL cell of the last row that has one, read as a number.
class LastNumberLoader : public DataBaseValueLoader {
public:
  bool found = false;
  long number = 0;
  int processValue(int, const char*, const char* value) override {
    if (!value) return 0;
    // Set anew for each non-NULL cell, so an empty text in a later row takes back an earlier
    // number and queryInt() answers its default.
    found = *value != '\0';
    if (found) number = strtol(value, nullptr, 10);
    return -1;
  }
};

}

int Statement::queryInt(int def, bool* failed) {
  LastNumberLoader loader;
  if (db->runStatement(&loader, *this, true) != 0) {
    // Only ever set to true, never cleared, so the caller has to start it at false.
    if (failed) *failed = true;
    return def;
  }
  return loader.found ? int(loader.number) : def;
}

double Statement::queryDouble(double def, bool* failed) {
  // The empty default folds failure, no row, NULL and empty text into one case, and all of them
  // give `def`.
  const FX::FXString value = queryString("", 1, failed);
  return value.empty() ? def : strtod(value.text(), nullptr);
}

FX::FXString Statement::queryString(const FX::FXString& def, unsigned char warn, bool* failed) {
  LastValueLoader loader;
  FX::FXString result;
  if (db->runStatement(&loader, *this, warn != 0) != 0) {
    if (failed) *failed = true;
    result = def;
  } else if (loader.result.empty()) {
    result = def;
  } else {
    // adopt() takes over the loader's buffer instead of copying it; the loader is not used
    // afterwards.
    result.adopt(loader.result);
  }
  return result;
}

// The base text only serves the shape, setting tables apart; the SQL that runs is put together in
// compose().
InsertStatement::InsertStatement(TobrelDatabase* db, const FX::FXString& table)
    : Statement(db, "insert into " + table), table(table) {}

bool InsertStatement::compose(std::string& out, std::vector<BoundValue>* bound) const {
  out.append("insert into ");
  append(out, table);
  out.push_back('(');
  // One sorted list feeds both loops, so each column meets its own value: name and id bound in
  // that order give (id, name) values (?1, ?2). Column names go in unquoted and must come from the
  // program, not from data.
  const std::vector<const Value*> order = ordered();
  bool first = true;
  for (const Value* value : order) {
    if (!first) out.append(", ");
    out.append(value->name);
    first = false;
  }
  out.append(") values (");
  first = true;
  for (const Value* value : order) {
    if (!first) out.append(", ");
    appendValue(out, bound, *value);
    first = false;
  }
  out.push_back(')');
  return false;
}

DeleteStatement::DeleteStatement(TobrelDatabase* db, const FX::FXString& table)
    : Statement(db, "delete from " + table + " where "), table(table) {}

bool DeleteStatement::compose(std::string& out, std::vector<BoundValue>* bound) const {
  out.append("delete from ");
  append(out, table);
  out.append(" where (");
  bool first = true;
  // With nothing bound the condition is "()", which is not valid SQL, so no row is deleted. A name
  // bound to NULL gives "name=NULL", which is true for no row.
  for (const Value* value : ordered()) {
    if (!first) out.append(" and ");
    out.append(value->name);
    out.push_back('=');
    appendValue(out, bound, *value);
    first = false;
  }
  out.push_back(')');
  return false;
}

UpdateStatement::UpdateStatement(TobrelDatabase* db, const FX::FXString& table, const FX::FXString& where)
    : Statement(db, "update  " + table + " set  where " + where), table(table), where(where) {}

bool UpdateStatement::compose(std::string& out, std::vector<BoundValue>* bound) const {
  out.append("update  ");
  append(out, table);
  out.append(" set ");
  bool first = true;
  for (const Value* value : ordered()) {
    // A name used in the condition is a search key, not a column to set: with name and id bound
    // and "id=%id" as condition, the text is "set name=?1 where id=?2".
    if (placeholderIn(where, value->name)) continue;
    if (!first) out.append(", ");
    out.append(value->name);
    out.push_back('=');
    appendValue(out, bound, *value);
    first = false;
  }
  out.append(" where ");
  // The condition is the caller's SQL, so its comment flag is passed on and getTemplate() can fall
  // back to literals.
  return substitute(out, bound, where);
}

StatementLogger::StatementLogger(const char* title, const Statement* statement) : title(title) {
  Statement plain(statement->db, statement->sql);
  plain.values = statement->values;
  // The bits must be copied along with the values: with clear bits slot() would take a bound name
  // for a new one and add it twice.
  std::copy(std::begin(statement->namesBound), std::end(statement->namesBound), std::begin(plain.namesBound));
  // The rows arrive while this constructor runs, so the line is already built when it returns.
  statement->db->execute(this, plain.getStatementSQL(), true);
}

void StatementLogger::printLine() { line.clear(); }

int StatementLogger::processValue(int column, const char*, const char* value) {
  // Each row starts afresh, so the line ends up holding the last row: a 1 and a NULL read "1,
  // [NULL], ".
  if (column == 0) line.clear();
  line.append(value ? value : "[NULL]");
  line.append(", ");
  return 1;
}
