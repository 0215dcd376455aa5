#ifndef KORVANE_MODEL_H
#define KORVANE_MODEL_H

#include "FXManagedObjectListOf.h"

#include <new>
#include <fx.h>
#include <FXArray.h>

class TobrelDatabase;

namespace Korvane {
namespace Model {

class Table;
class Column;
class Index;

class Column : public FX::FXObject {
  FXDECLARE(Column)
public:
  // Any int is a code: unknown ones are written as TEXT.
  enum ColumnType : int { TEXT = 0, INTEGER = 1, DOUBLE = 2, DATE = 3, TIMESTAMP = 4, FLAG = 5 };
  // Kept with the column; no SQL is written for it.
  enum OnDeleteType { DELETE_NOACTION = 0, DELETE_RESTRICT = 1, DELETE_SETNULL = 2, DELETE_SETDEFAULT = 3, DELETE_CASCADE = 4 };

protected:
  Table* table;
  FX::FXString name;
  ColumnType type;
  unsigned char nullable;
  FX::FXString defaultValue;
  FX::FXString referredTable;
  FX::FXString referredColumn;
  OnDeleteType onDelete;

  Column() : table(nullptr), type(TEXT), nullable(1), onDelete(DELETE_NOACTION) {}

public:
  Column(Table* table, const FX::FXString& name, ColumnType type, unsigned char nullable, const FX::FXString& defaultValue);

  const FX::FXString& getName() const { return name; }
  ColumnType getType() const { return type; }
  bool isNullable() const { return nullable != 0; }
  const FX::FXString& getDefaultValue() const { return defaultValue; }
  const FX::FXString& getReferredTable() const { return referredTable; }
  const FX::FXString& getReferredColumn() const { return referredColumn; }
  bool isFK() const { return !referredTable.empty(); }
  void setReference(const FX::FXString& referredTable, const FX::FXString& referredColumn, OnDeleteType onDelete);
};

// The tables a plug-in declares; sync() creates what the database lacks.
class Schema : public FX::FXObject {
  FXDECLARE(Schema)
protected:
  FX::FXManagedObjectListOf<Table> tables;

public:
  Schema();
  void addTable(Table* table);
  void sync(TobrelDatabase* db);
  // Syncs twice: a table the first pass creates gets its indexes at the second.
  void syncWithIndexes(TobrelDatabase* db);
};

// One declared table. Its key column, named after the table with "_id", is
// never declared: every table has it.
class Table : public FX::FXObject {
  FXDECLARE_ABSTRACT(Table)
protected:
  Schema* schema;
  FX::FXString name;
  bool initialised;
  FX::FXManagedObjectListOf<Column> columns;
  FX::FXManagedObjectListOf<Index> indexes;

  Table() : schema(nullptr), initialised(false) {}

public:
  Table(Schema* schema, const FX::FXString& name);

  // Declares the columns and indexes.
  virtual void init() = 0;

  void addColumn(const FX::FXString& name, Column::ColumnType type);
  void addColumn(Column* column);
  void addIndex(Index* index);
  // A column referring to another table's key (`referredTable` + "_id" when
  // `referredColumn` is empty), with an index over it when asked.
  void addReference(const FX::FXString& name, Column::ColumnType type, unsigned char nullable, const FX::FXString& referredTable,
                    unsigned char withIndex, const FX::FXString& referredColumn, Column::OnDeleteType onDelete);

  const FX::FXString& getName() const { return name; }
  int getColNo() const { return columns.no(); }
  Column* getColumn(int i) const { return columns[i]; }
  Column* getColumn(const FX::FXString& name) const;
  Index* getIndex(const FX::FXString& name) const;

  void super_init();
  // Creates the table, or adds the declared columns and indexes it lacks.
  void sync(TobrelDatabase* db);
};

// One column of a DeclaredTable, in Table::addReference's order: a plain
// nullable column when only the name and type are given, a reference when
// `referredTable` is set.
struct ColumnDeclaration {
  const char* name;
  Column::ColumnType type;
  unsigned char nullable = 1;
  const char* referredTable = nullptr;
  unsigned char withIndex = 0;
  const char* referredColumn = "";
  Column::OnDeleteType onDelete = Column::DELETE_NOACTION;
};

// A table whose columns are a fixed list, declared in the list's order.
class DeclaredTable : public Table {
  FXDECLARE_ABSTRACT(DeclaredTable)
public:
  template <int N>
  DeclaredTable(Schema* schema, const FX::FXString& name, const ColumnDeclaration (&columns)[N])
      : Table(schema, name), declarations(columns), count(N) {}

  void init() override;

private:
  const ColumnDeclaration* declarations;
  int count;
};

class Index : public FX::FXObject {
  FXDECLARE(Index)
protected:
  Table* table;
  FX::FXString name;
  FX::FXArray<FX::FXString> columns;

  Index() : table(nullptr) {}

public:
  Index(Table* table, const FX::FXString& name);

  void addColumn(const FX::FXString& column);
  const FX::FXString& getName() const { return name; }
  // The column names joined by ", ".
  FX::FXString getColumns() const;
  bool operator==(const Index& other) const;
};

int exists(TobrelDatabase* db, Table* table);
FX::FXString getColumnDefinition(Column* column);
FX::FXString getColumnDefinitions(Table* table);
void create(TobrelDatabase* db, Table* table);
void alterTableAddColumn(TobrelDatabase* db, Table* table, const FX::FXObjectListOf<Column>& columns);
void addIndices(TobrelDatabase* db, Table* table, const FX::FXObjectListOf<Index>& indexes);
// The table as the database has it; the caller deletes it.
Table* getTableInfo(TobrelDatabase* db, const FX::FXString& name);

}
}

#endif
