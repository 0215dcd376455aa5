/*
 * Holds tasks back until a database's outermost transaction commits, and undo tasks until a unit
 * rolls back. opened() and closed() maintain a stack of levels per database, and the tasks go onto
 * the innermost one. closed() returns what is due instead of running it, so that run() can work
 * without the registry lock.
 */
#include "AfterCommit.h"

#include <map>
#include <mutex>
#include <thread>

namespace Korvane {

namespace {

struct Level {
  const void* unit;
  AfterCommit::Tasks tasks;
  AfterCommit::Tasks undo;
};

// The open units of one database, outermost first, all on one thread: the
// connection's guard keeps a transaction to the thread that opened it.
struct OpenUnits {
  std::thread::id owner;
  std::vector<Level> levels;
};

std::mutex registryLock;
std::map<const TobrelDatabase*, OpenUnits>& registry() {
  static std::map<const TobrelDatabase*, OpenUnits> units;
  return units;
}

}

void AfterCommit::add(const TobrelDatabase* db, Task task) {
  {
    std::lock_guard<std::mutex> hold(registryLock);
    auto open = registry().find(db);
    if (open != registry().end() && open->second.owner == std::this_thread::get_id()) {
      open->second.levels.back().tasks.push_back(std::move(task));
      return;
    }
  }
  // Reached when this thread has no open unit. The lock is already released, so the task may call
  // back into this class.
  task();
}

void AfterCommit::onRollback(const TobrelDatabase* db, const LifeToken& owner, Task task) {
  std::lock_guard<std::mutex> hold(registryLock);
  auto open = registry().find(db);
  // Without an open unit on this thread there is nothing to undo, and the task is dropped.
  if (open == registry().end() || open->second.owner != std::this_thread::get_id()) return;
  std::weak_ptr<const void> living = owner.watch();
  open->second.levels.back().undo.push_back([living, task]() {
    if (!living.expired()) task();
  });
}

void AfterCommit::opened(const TobrelDatabase* db, const void* unit) {
  std::lock_guard<std::mutex> hold(registryLock);
  OpenUnits& open = registry()[db];
  if (open.levels.empty()) open.owner = std::this_thread::get_id();
  open.levels.push_back(Level{unit, Tasks(), Tasks()});
}

AfterCommit::Tasks AfterCommit::closed(const TobrelDatabase* db, const void* unit, bool committed) {
  std::lock_guard<std::mutex> hold(registryLock);
  auto open = registry().find(db);
  if (open == registry().end()) return Tasks();
  std::vector<Level>& levels = open->second.levels;
  size_t at = 0;
  while (at < levels.size() && levels[at].unit != unit) at++;
  // Ended already with an enclosing unit.
  if (at == levels.size()) return Tasks();
  Tasks due;
  // If B is open inside A, committing B moves its tasks to A, and committing A then returns them
  // all.
  if (committed) {
    // Units left open inside a committed one are kept with it.
    Tasks& into = at == 0 ? due : levels[at - 1].tasks;
    for (size_t i = at; i < levels.size(); i++)
      for (Task& task : levels[i].tasks) into.push_back(std::move(task));
    // An enclosing unit may still roll back what this one kept.
    if (at > 0)
      for (size_t i = at; i < levels.size(); i++)
        for (Task& task : levels[i].undo) levels[at - 1].undo.push_back(std::move(task));
  } else {
    // Undo runs newest first, inner units before outer ones.
    for (size_t i = levels.size(); i-- > at;)
      for (auto task = levels[i].undo.rbegin(); task != levels[i].undo.rend(); ++task) due.push_back(std::move(*task));
  }
  levels.erase(levels.begin() + static_cast<long>(at), levels.end());
  // An empty entry must go, because add() takes the last level unchecked.
  if (levels.empty()) registry().erase(open);
  return due;
}

void AfterCommit::run(const Tasks& due) {
  for (const Task& task : due) task();
}

}
