#ifndef KORVANE_DBTABLEFOCUSEVENT_H
#define KORVANE_DBTABLEFOCUSEVENT_H

#include "Message.h"

namespace Korvane {

class DBTable;

// Takes the user to a cell of an editable table: row -1 is the row after
// the last one, and an empty table first gets a row of its own.
class DBTableFocusEvent : public MessageEvent {
public:
  DBTable* table;
  int row;
  // -1: no cell, the table only takes the focus.
  int column;
  bool startEditing;

  DBTableFocusEvent(DBTable* table, int row, int column, bool startEditing);
  void execute(Message* message, int choice) override;
};

}

#endif
