#ifndef STATEMENT_H
#define STATEMENT_H

#include "DataBaseValueLoader.h"

#include <fx.h>
#include <FXArray.h>

#include <cstring>
#include <string>
#include <vector>

class TobrelDatabase;

// SQL text forms of bound values.
FX::FXString formatTEXT(const FX::FXString& text);
FX::FXString formatTEXTLike(const FX::FXString& text);
FX::FXString formatDATE(const FX::FXString& date);
FX::FXString formatINTEGER(const FX::FXString& text);
FX::FXString formatDOUBLE(const FX::FXString& text);

// A value of a statement that travels beside its text, in the place of a
// "?NNN" parameter.
// A text points into the statement's own value, valid while the statement
// lives and is not bound anew.
struct BoundValue {
  enum Kind { NULL_VALUE, INTEGER, TEXT };
  Kind kind;
  long long integer;
  const char* text;
  size_t length;
  // The bound name it carries, by its place in the order of binding.
  size_t source;
};

// The name of a bound value, as written in the caller's text or held in a
// toolkit string; valid while the call that takes it runs.
struct BoundName {
  BoundName(const char* name) : text(name), length(strlen(name)) {}
  BoundName(const FX::FXString& name) : text(name.text()), length(size_t(name.length())) {}
  const char* text;
  size_t length;
};

// The first non-NULL cell of the last row that has one.
class LastValueLoader : public DataBaseValueLoader {
public:
  FX::FXString result;
  int processValue(int column, const char* name, const char* value) override;
};

// SQL with %name placeholders; each bound name is replaced by its value's
// SQL literal when the statement runs, never by outside text as it is.
class Statement {
  friend class StatementLogger;

protected:
  TobrelDatabase* db;

public:
  FX::FXString sql;

protected:
  // A bound name, its SQL literal and the value a parameter carries for it.
  struct Value {
    // Whether a parameter stands for it and of what kind; LITERAL stays in the text.
    enum Form { NULL_VALUE, INTEGER, TEXT, LITERAL };
    std::string name;
    // The literal; for a TEXT the text itself, whose literal is made when asked for.
    std::string data;
    Form form = LITERAL;
    long long integer = 0;
  };
  // In the order they were first bound.
  std::vector<Value> values;
  // A bit for each name bound, by its length and ends: a name whose bit is
  // clear is new without a search.
  unsigned long long namesBound[4] = {0, 0, 0, 0};
  // The last template kept a value in its text (a comment, or a value in quotes).
  mutable bool valuesInText = false;

public:
  Statement(TobrelDatabase* db);
  Statement(TobrelDatabase* db, const FX::FXString& sql);
  Statement(TobrelDatabase* db, const char* sql);

  virtual FX::FXString getStatementSQL();
  virtual ~Statement();

  // The same statement with its values apart: the text has "?1", "?2" ...
  // where `values` go, in order. A value that a parameter cannot stand for
  // (a date function, a list, a pattern with its escape) stays in the text
  // as its literal, so the text is the same for every run whose values
  // differ only in what they hold.
  std::string getTemplate(std::vector<BoundValue>& values);
  // Whether the last template carried every value as a parameter, none in its text.
  bool templateHoldsNoValue() const { return !valuesInText; }
  // The values of a template made for a statement of the same shape: each
  // parameter carries this statement's value of the name it carried there.
  void templateValues(std::vector<BoundValue>& values) const;
  // A number for what decides the template but for the values' contents:
  // the text and the names, kinds and literals bound (a statement of the
  // same class with the same text composes it in the same way).
  size_t shapeHash() const;
  // Whether `other` has the same text and the same names, kinds and literals bound.
  bool sameShape(const Statement& other) const;
  // The values that parameters carry, in the order they were bound.
  void parameterValues(std::vector<BoundValue>& values) const;

  void setInt(BoundName name, int value);
  void setInt(BoundName name, const int* value);
  void setInt(BoundName name, const FX::FXString& value);
  void setDouble(BoundName name, double value);
  void setDouble(BoundName name, const FX::FXString& value);
  void setString(BoundName name, const FX::FXString& value);
  void setDate(BoundName name, FX::FXString value);
  void setTimeStamp(BoundName name, long seconds);
  void setLike(BoundName name, const FX::FXString& value);
  void setIn(BoundName name, const FX::FXArray<FX::FXint>& values);
  void setNULL(BoundName name);
  void setCurrentDate(BoundName name);

  // The SQLite result code, so that a caller inside a transaction can roll back.
  int execute(DataBaseValueLoader* loader, unsigned char warn);
  // The first non-NULL cell of the last row that has one, else `def`.
  // A statement that fails answers `def` too and sets `*failed`, when given.
  int queryInt(int def, bool* failed = nullptr);
  double queryDouble(double def, bool* failed = nullptr);
  FX::FXString queryString(const FX::FXString& def, unsigned char warn, bool* failed = nullptr);

protected:
  // Appends the statement: with `values`, in its template form. True when
  // its text holds a comment.
  virtual bool compose(std::string& out, std::vector<BoundValue>* values) const;
  // Appends `text` with every bound placeholder replaced, in one pass; true
  // when the text holds a comment.
  bool substitute(std::string& out, std::vector<BoundValue>* values, const FX::FXString& text) const;
  // About the length of the composed text, so that it is made in one piece.
  size_t expectedLength() const;
  // The values in the byte order of their names.
  std::vector<const Value*> ordered() const;
  // Appends a bound value's literal, or its parameter with the value kept in `values`.
  void appendValue(std::string& out, std::vector<BoundValue>* values, const Value& value) const;
  // The parameter that carries a bound value.
  BoundValue parameterOf(const Value& value) const;

private:
  // The value of a name, added when new.
  Value& slot(BoundName name);
  // Binds a literal, with the parameter that can stand for it.
  void bindLiteral(BoundName name, const FX::FXString& literal);

};

class InsertStatement : public Statement {
  FX::FXString table;

public:
  InsertStatement(TobrelDatabase* db, const FX::FXString& table);

protected:
  bool compose(std::string& out, std::vector<BoundValue>* values) const override;
};

class DeleteStatement : public Statement {
  FX::FXString table;

public:
  DeleteStatement(TobrelDatabase* db, const FX::FXString& table);

protected:
  bool compose(std::string& out, std::vector<BoundValue>* values) const override;
};

// Bound names that occur in the WHERE text are used there; all others are
// set. Its text names the table and the condition.
class UpdateStatement : public Statement {
  FX::FXString table;
  FX::FXString where;

public:
  UpdateStatement(TobrelDatabase* db, const FX::FXString& table, const FX::FXString& where);

protected:
  bool compose(std::string& out, std::vector<BoundValue>* values) const override;
};

// Runs a statement's SQL and builds a text line of each row it returns.
class StatementLogger : public DataBaseValueLoader {
  const char* title;
  FX::FXString line;

public:
  StatementLogger(const char* title, const Statement* statement);
  void printLine();
  int processValue(int column, const char* name, const char* value) override;

  const FX::FXString& getLine() const { return line; }
};

#endif
