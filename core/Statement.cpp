#include "Statement.h"

#include "TobrelDatabase.h"

#include <cstring>
#include <ctime>

namespace {

bool isIntegerLiteral(const FX::FXString& text) {
  FX::FXint i = 0;
  if (i < text.length() && (text[i] == '-' || text[i] == '+')) i++;
  if (i == text.length()) return false;
  for (; i < text.length(); i++) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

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

bool startsAt(const FX::FXString& text, FX::FXint at, const FX::FXString& part) {
  if (at + part.length() > text.length()) return false;
  return memcmp(&text[at], part.text(), size_t(part.length())) == 0;
}

}

FX::FXString formatTEXT(const FX::FXString& text) {
  FX::FXString result(text);
  result.substitute("'", "''");
  return result;
}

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
  return "'" + formatTEXT(result) + "'";
}

FX::FXString formatINTEGER(const FX::FXString& text) {
  if (text.empty() || text == "NULL") return "NULL";
  if (isIntegerLiteral(text)) return text;
  return "'" + formatTEXT(text) + "'";
}

FX::FXString formatDOUBLE(const FX::FXString& text) {
  if (text.empty()) return "NULL";
  FX::FXString number(text);
  number.substitute(',', '.');
  if (isDecimalLiteral(number)) return number;
  return "'" + formatTEXT(number) + "'";
}

Statement::Statement(TobrelDatabase* db) : db(db) {}

Statement::Statement(TobrelDatabase* db, const FX::FXString& sql) : db(db), sql(sql) {}

Statement::~Statement() {}

FX::FXString Statement::substitute(const FX::FXString& text) const {
  FX::FXString result;
  FX::FXint i = 0;
  while (i < text.length()) {
    if (text[i] == '%') {
      // Of two names that both match here, the longer one wins.
      const std::pair<const FX::FXString, FX::FXString>* found = nullptr;
      for (const auto& bound : values) {
        if (startsAt(text, i + 1, bound.first) && (!found || bound.first.length() > found->first.length())) found = &bound;
      }
      if (found && !found->first.empty()) {
        result.append(found->second);
        i += 1 + found->first.length();
        continue;
      }
    }
    result.append(text[i]);
    i++;
  }
  return result;
}

FX::FXString Statement::getStatementSQL() { return substitute(sql); }

void Statement::setInt(const FX::FXString& name, int value) { values[name] = FX::FXStringVal(value); }

void Statement::setInt(const FX::FXString& name, const int* value) {
  values[name] = value ? FX::FXStringVal(*value) : FX::FXString("NULL");
}

void Statement::setInt(const FX::FXString& name, const FX::FXString& value) { values[name] = formatINTEGER(value); }

void Statement::setDouble(const FX::FXString& name, double value) {
  FX::FXString text;
  text.format("%.*G", 6, value);
  values[name] = text;
}

void Statement::setDouble(const FX::FXString& name, const FX::FXString& value) { values[name] = formatDOUBLE(value); }

void Statement::setString(const FX::FXString& name, FX::FXString value) { values[name] = "'" + formatTEXT(value) + "'"; }

void Statement::setDate(const FX::FXString& name, FX::FXString value) { values[name] = formatDATE(value); }

void Statement::setTimeStamp(const FX::FXString& name, long seconds) {
  time_t when = time_t(seconds);
  struct tm local;
  char text[64];
  if (!localtime_r(&when, &local) || !strftime(text, sizeof text, "'%Y-%m-%d %H:%M:%S.000000'", &local)) {
    values[name] = "NULL";
    return;
  }
  values[name] = text;
}

void Statement::setLike(const FX::FXString& name, const FX::FXString& value) {
  values[name] = "'%" + formatTEXTLike(value) + "%' escape '\\'";
}

void Statement::setIn(const FX::FXString& name, const FX::FXArray<FX::FXint>& list) {
  FX::FXString text("(");
  for (FX::FXint i = 0; i < list.no(); i++) {
    if (i > 0) text.append(',');
    text.append(FX::FXStringVal(list[i]));
  }
  text.append(')');
  values[name] = text;
}

void Statement::setNULL(const FX::FXString& name) { values[name] = "NULL"; }

void Statement::setCurrentDate(const FX::FXString& name) { values[name] = "current_date"; }

int Statement::execute(DataBaseValueLoader* loader, unsigned char warn) {
  return db->execute(loader, getStatementSQL(), warn != 0);
}

int Statement::queryInt(int def) { return db->queryInt(getStatementSQL(), true, def); }

double Statement::queryDouble(double def) { return db->queryDouble(getStatementSQL(), true, def); }

FX::FXString Statement::queryString(const FX::FXString& def, unsigned char warn) {
  FX::FXString result = db->query(getStatementSQL(), warn != 0);
  return result.empty() ? def : result;
}

InsertStatement::InsertStatement(TobrelDatabase* db, const FX::FXString& table)
    : Statement(db, "insert into " + table), table(table) {}

FX::FXString InsertStatement::getStatementSQL() {
  FX::FXString names, literals;
  for (const auto& bound : values) {
    if (!names.empty()) {
      names.append(", ");
      literals.append(", ");
    }
    names.append(bound.first);
    literals.append(bound.second);
  }
  return "insert into " + table + "(" + names + ") values (" + literals + ")";
}

DeleteStatement::DeleteStatement(TobrelDatabase* db, const FX::FXString& table)
    : Statement(db, "delete from " + table + " where "), table(table) {}

FX::FXString DeleteStatement::getStatementSQL() {
  FX::FXString condition;
  for (const auto& bound : values) {
    if (!condition.empty()) condition.append(" and ");
    condition.append(bound.first + "=" + bound.second);
  }
  return "delete from " + table + " where (" + condition + ")";
}

UpdateStatement::UpdateStatement(TobrelDatabase* db, const FX::FXString& table, const FX::FXString& where)
    : Statement(db, "update  " + table + " set "), table(table), where(where) {}

FX::FXString UpdateStatement::getStatementSQL() {
  FX::FXString assignments;
  for (const auto& bound : values) {
    if (where.find("%" + bound.first) >= 0) continue;
    if (!assignments.empty()) assignments.append(", ");
    assignments.append(bound.first + "=" + bound.second);
  }
  return "update  " + table + " set " + assignments + " where " + substitute(where);
}

StatementLogger::StatementLogger(const char* title, const Statement* statement) : title(title) {
  Statement plain(statement->db, statement->sql);
  plain.values = statement->values;
  statement->db->execute(this, plain.getStatementSQL(), true);
}

void StatementLogger::printLine() { line.clear(); }

int StatementLogger::processValue(int column, const char*, const char* value) {
  if (column == 0) line.clear();
  line.append(value ? value : "[NULL]");
  line.append(", ");
  return 1;
}
