#ifndef KORVANE_AFTERCOMMIT_H
#define KORVANE_AFTERCOMMIT_H

#include "LifeToken.h"

#include <functional>
#include <vector>

class TobrelDatabase;

namespace Korvane {

// Work that may only follow a kept change, such as talking to an outside
// service about what a save wrote. A task added while the calling thread has
// a transaction open on the database runs once the outermost transaction has
// committed, on the committing thread after the connection is free; a unit
// that rolls back (or whose commit fails, also when the engine ended the
// transaction on its own) drops the tasks added inside it. Without an open
// transaction the task runs at once.
class AfterCommit {
public:
  typedef std::function<void()> Task;
  typedef std::vector<Task> Tasks;

  static void add(const TobrelDatabase* db, Task task);
  // The counterpart: a task that puts the memory of `owner` back in step when
  // the unit it was added in rolls back, itself or with an enclosing unit,
  // while the owner still exists; dropped once the outermost unit has
  // committed, and at once without an open unit. Such tasks run last added
  // first.
  static void onRollback(const TobrelDatabase* db, const LifeToken& owner, Task task);

  // The transaction layer's hooks: a unit was opened; a unit ended (answers
  // the tasks due: those of a committed outermost unit, or the undoing of a
  // unit that rolled back); run the tasks due.
  static void opened(const TobrelDatabase* db, const void* unit);
  static Tasks closed(const TobrelDatabase* db, const void* unit, bool committed);
  static void run(const Tasks& due);
};

}

#endif
