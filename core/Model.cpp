#include "Model.h"

#include "DataBaseValueLoader.h"
#include "Statement.h"
#include "TobrelDatabase.h"

namespace Korvane {
namespace Model {

FXIMPLEMENT(Schema, FX::FXObject, nullptr, 0)
FXIMPLEMENT_ABSTRACT(Table, FX::FXObject, nullptr, 0)
FXIMPLEMENT_ABSTRACT(DeclaredTable, Table, nullptr, 0)
FXIMPLEMENT(Column, FX::FXObject, nullptr, 0)
FXIMPLEMENT(Index, FX::FXObject, nullptr, 0)

namespace {

// DATE, TEXT and unknown codes all become TEXT. FLAG is written as INTEGER and so reads back as
// INTEGER; sync compares names only, so the difference does not matter there.
const char* sqlType(Column::ColumnType type) {
  switch (type) {
    case Column::INTEGER:
    case Column::FLAG:
      return "INTEGER";
    case Column::DOUBLE:
      return "DOUBLE";
    case Column::TIMESTAMP:
      return "TIMESTAMP";
    default:
      return "TEXT";
  }
}

// A table as the database describes it.
class GenericTable : public Table {
public:
  // The null schema keeps this snapshot out of the list that Schema::sync walks.
  GenericTable(const FX::FXString& name) : Table(nullptr, name) {}
  void init() override {}
};

// Fills a GenericTable from the table's PRAGMA rows: its columns (mode 0),
// its indexes (mode 1) and each index's columns (mode 2).
class TableInfoParser : public DataBaseValueLoader {
public:
  enum { COLUMNS = 0, INDEXES = 1, INDEX_COLUMNS = 2 };

  TobrelDatabase* db;
  GenericTable* table;
  Index* currentIndex;
  int mode;
  FX::FXString columnName;
  Column::ColumnType type;
  unsigned char nullable;
  FX::FXString defaultValue;

  TableInfoParser(TobrelDatabase* db, GenericTable* table)
      : db(db), table(table), currentIndex(nullptr), mode(COLUMNS), type(Column::TEXT), nullable(1) {}

  // Takes one cell at a time and depends on a row's cells arriving in column order: name, type and
  // not-null flag wait in fields until cell 4, the default, completes the column. A null value is
  // read as an empty string.
  int processValue(int column, const char*, const char* value) override {
    FX::FXString cell(value ? value : "");
    if (mode == COLUMNS) {
      switch (column) {
        case 1:
          columnName = cell;
          break;
        case 2: {
          FX::FXString upper(cell);
          upper.upper();
          type = upper == "INTEGER" ? Column::INTEGER : upper == "DOUBLE" ? Column::DOUBLE : upper == "TIMESTAMP" ? Column::TIMESTAMP : Column::TEXT;
          break;
        }
        case 3:
          nullable = cell != "1";
          break;
        case 4:
          defaultValue = cell;
          new Column(table, columnName, type, nullable, defaultValue);
          break;
      }
    } else if (mode == INDEXES) {
      if (column == 1) {
        currentIndex = new Index(table, cell);
        // The same parser receives the rows of the nested query, so the mode is switched first and
        // put back for the next index row. This needs execute to deliver its rows before it
        // returns.
        mode = INDEX_COLUMNS;
        db->execute(this, "PRAGMA INDEX_INFO( '" + formatTEXT(cell) + "' )", false);
        mode = INDEXES;
      }
    } else if (column == 2) {
      currentIndex->addColumn(cell);
    }
    return 1;
  }
};

}

Schema::Schema() {}

void Schema::addTable(Table* table) {
  if (tables.find(table) < 0) tables.append(table);
}

void Schema::sync(TobrelDatabase* db) {
  for (FX::FXint i = 0; i < tables.no(); i++) tables[i]->sync(db);
}

void Schema::syncWithIndexes(TobrelDatabase* db) {
  sync(db);
  sync(db);
}

Table::Table(Schema* schema, const FX::FXString& name) : schema(schema), name(name), initialised(false) {
  if (schema) schema->addTable(this);
}

void Table::addColumn(const FX::FXString& columnName, Column::ColumnType type) { new Column(this, columnName, type, 1, ""); }

void Table::addColumn(Column* column) {
  if (columns.find(column) < 0) columns.append(column);
}

void Table::addIndex(Index* index) {
  if (indexes.find(index) < 0) indexes.append(index);
}

// An empty referredColumn becomes the key name that getColumnDefinitions writes, so t_payment
// yields t_payment_id. With withIndex set, column c of table t gets the index idx_t_c, the name
// later syncs look for.
void Table::addReference(const FX::FXString& columnName, Column::ColumnType type, unsigned char nullable, const FX::FXString& referredTable,
                         unsigned char withIndex, const FX::FXString& referredColumn, Column::OnDeleteType onDelete) {
  Column* column = new Column(this, columnName, type, nullable, "");
  column->setReference(referredTable, referredColumn.empty() ? referredTable + "_id" : referredColumn, onDelete);
  if (withIndex) {
    Index* index = new Index(this, "idx_" + name + "_" + columnName);
    index->addColumn(columnName);
  }
}

Column* Table::getColumn(const FX::FXString& columnName) const {
  for (FX::FXint i = 0; i < columns.no(); i++) {
    if (columns[i]->getName() == columnName) return columns[i];
  }
  return nullptr;
}

Index* Table::getIndex(const FX::FXString& indexName) const {
  for (FX::FXint i = 0; i < indexes.no(); i++) {
    if (indexes[i]->getName() == indexName) return indexes[i];
  }
  return nullptr;
}

// Keeps init to a single run: another would make new Column objects with the same names, which
// addColumn's pointer check would not catch.
void Table::super_init() {
  if (!initialised) init();
  initialised = true;
}

void Table::sync(TobrelDatabase* db) {
  super_init();
  if (exists(db, this) != 0) {
    // The comparison runs from declared to actual, so extra columns in the database, its key
    // column among them, are passed over.
    Table* actual = getTableInfo(db, name);
    FX::FXObjectListOf<Column> missingColumns;
    for (FX::FXint i = 0; i < columns.no(); i++) {
      if (!actual->getColumn(columns[i]->getName())) missingColumns.append(columns[i]);
    }
    // Columns go in before the indexes, since a missing index may cover a column that was missing
    // too.
    alterTableAddColumn(db, this, missingColumns);
    FX::FXObjectListOf<Index> missingIndexes;
    for (FX::FXint i = 0; i < indexes.no(); i++) {
      if (!actual->getIndex(indexes[i]->getName())) missingIndexes.append(indexes[i]);
    }
    addIndices(db, this, missingIndexes);
    delete actual;
  } else {
    // The indexes follow at the next sync.
    create(db, this);
  }
}

void DeclaredTable::init() {
  for (int i = 0; i < count; i++) {
    const ColumnDeclaration& column = declarations[i];
    if (column.referredTable)
      addReference(column.name, column.type, column.nullable, column.referredTable, column.withIndex,
                   column.referredColumn, column.onDelete);
    else
      addColumn(column.name, column.type);
  }
}

Column::Column(Table* table, const FX::FXString& name, ColumnType type, unsigned char nullable, const FX::FXString& defaultValue)
    : table(table), name(name), type(type), nullable(nullable), defaultValue(defaultValue), onDelete(DELETE_NOACTION) {
  if (table) table->addColumn(this);
}

void Column::setReference(const FX::FXString& table, const FX::FXString& column, OnDeleteType kind) {
  referredTable = table;
  referredColumn = column;
  onDelete = kind;
}

Index::Index(Table* table, const FX::FXString& name) : table(table), name(name) {
  if (table) table->addIndex(this);
}

void Index::addColumn(const FX::FXString& column) { columns.append(column); }

FX::FXString Index::getColumns() const {
  FX::FXString joined;
  for (FX::FXint i = 0; i < columns.no(); i++) {
    if (i > 0) joined.append(", ");
    joined.append(columns[i]);
  }
  return joined;
}

// Column order counts: an index over a, b differs from one over b, a. The tables are not compared.
bool Index::operator==(const Index& other) const { return name == other.name && getColumns() == other.getColumns(); }

int exists(TobrelDatabase* db, Table* table) {
  return db->queryInt("select count(1) from sqlite_master where name ='" + formatTEXT(table->getName()) + "'", false, -1);
}

// For example, a required INTEGER column user_id referring to t_user gives "user_id INTEGER NOT
// NULL REFERENCES t_user(t_user_id)".
FX::FXString getColumnDefinition(Column* column) {
  FX::FXString definition = column->getName() + " " + sqlType(column->getType());
  if (!column->isNullable()) definition.append(" NOT NULL");
  if (column->isFK()) definition.append(" REFERENCES " + column->getReferredTable() + "(" + column->getReferredColumn() + ")");
  return definition;
}

// The key comes first, so each declared column can simply follow a comma, and a table that
// declares none still gets a valid list. Payment's begins "t_payment_id INTEGER PRIMARY KEY
// AUTOINCREMENT, name TEXT, delay INTEGER".
FX::FXString getColumnDefinitions(Table* table) {
  FX::FXString definitions = table->getName() + "_id INTEGER PRIMARY KEY AUTOINCREMENT";
  for (FX::FXint i = 0; i < table->getColNo(); i++) definitions.append(", " + getColumnDefinition(table->getColumn(i)));
  return definitions;
}

void create(TobrelDatabase* db, Table* table) {
  db->query("create table " + table->getName() + " ( " + getColumnDefinitions(table) + ") ;", false);
}

void alterTableAddColumn(TobrelDatabase* db, Table* table, const FX::FXObjectListOf<Column>& columns) {
  for (FX::FXint i = 0; i < columns.no(); i++) {
    db->query("alter table " + table->getName() + " add column " + getColumnDefinition(columns[i]) + " ;", false);
  }
}

void addIndices(TobrelDatabase* db, Table* table, const FX::FXObjectListOf<Index>& indexes) {
  for (FX::FXint i = 0; i < indexes.no(); i++) {
    db->query("create index " + indexes[i]->getName() + " on " + table->getName() + " (" + indexes[i]->getColumns() + ") ;", false);
  }
}

// The parser's mode has to match the query about to run, because it alone tells the kinds of rows
// apart. A table without indexes keeps an empty index list.
Table* getTableInfo(TobrelDatabase* db, const FX::FXString& name) {
  GenericTable* table = new GenericTable(name);
  TableInfoParser parser(db, table);
  db->execute(&parser, "PRAGMA TABLE_INFO( '" + formatTEXT(name) + "' )", false);
  parser.mode = TableInfoParser::INDEXES;
  db->execute(&parser, "PRAGMA INDEX_LIST( '" + formatTEXT(name) + "' )", false);
  return table;
}

}
}
