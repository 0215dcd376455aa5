/*
 * Moves the focus to a table and, when a cell is asked for, opens that cell for editing.
 */
#include "DBTableFocusEvent.h"

#include "DBTable.h"

namespace Korvane {

DBTableFocusEvent::DBTableFocusEvent(DBTable* table, int row, int column, bool startEditing)
    : MessageEvent(FOCUS), table(table), row(row), column(column), startEditing(startEditing) {}

void DBTableFocusEvent::execute(Message*, int) {
  if (!table) return;
  table->setFocus();
  int at = row < 0 ? table->getNumRows() : row;
  // With no rows, one is added through the table's own command, and row 3, say, becomes 0.
  if (table->getNumRows() == 0) {
    table->handle(table, FXSEL(FX::SEL_COMMAND, DBTable::ID_NEWROW), nullptr);
    at = 0;
  }
  table->cancelInput();
  if (!startEditing || column < 0 || at >= table->getNumRows() || column >= table->getNumColumns()) return;
  table->setCurrentItem(at, column, FALSE);
  table->startInput(at, column);
}

}
