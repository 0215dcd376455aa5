#ifndef DATABASEVALUELOADER_H
#define DATABASEVALUELOADER_H

// Receives every cell of a query result as text, row by row.
class DataBaseValueLoader {
protected:
  int numRows;

public:
  DataBaseValueLoader();

  // `value` is null for SQL NULL; a negative result skips the rest of the row.
  virtual int processValue(int column, const char* name, const char* value);
  virtual int getNumRows() const;
  virtual ~DataBaseValueLoader();
};

#endif
