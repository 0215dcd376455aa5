#ifndef KORVANE_DBFORMPERSISTER_H
#define KORVANE_DBFORMPERSISTER_H

#include "ValueMap.h"

class Statement;
class TobrelDatabase;

namespace Korvane {

// Writes the values of a data-bound form as a row. Every operation answers
// whether it succeeded, so that a failed save keeps the form open.
class DBFormPersister {
public:
  // True; the base class writes nothing.
  virtual bool updateItem(int id, ValueMap values);
  // The new row's id, -1 when it could not be stored.
  virtual int insertItem(ValueMap values) = 0;
  // True; the base class deletes nothing.
  virtual bool deleteItem(int id);
  virtual ~DBFormPersister();
};

// The persister of one table whose key column is the table's name followed
// by "_id"; new rows take the next value of the table's sequence. Subclasses
// bind the columns they write in setFields.
class SimpleFormPersister : public DBFormPersister {
public:
  SimpleFormPersister(TobrelDatabase* db, FX::FXString table);

  bool updateItem(int id, ValueMap values) override;
  int insertItem(ValueMap values) override;
  bool deleteItem(int id) override;

  virtual void setIdField(Statement* statement, int id, ValueMap values);
  virtual void setAllFields(Statement* statement, int id, ValueMap values);
  virtual void setFields(Statement* statement, ValueMap values) = 0;

protected:
  TobrelDatabase* db;
  FX::FXString table;
  FX::FXString idField;
};

}

#endif
