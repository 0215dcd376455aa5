#ifndef KORVANE_SQLITEMEMORY_H
#define KORVANE_SQLITEMEMORY_H

namespace Korvane {

// How the engine takes its memory. The engine frees nearly every block a
// statement took when the statement ends, and Debian's build keeps no
// blocks of its own: small blocks are kept here, by size, for the thread
// that freed them, and handed out again without the allocator's lock.
class SQLiteMemory {
public:
  // Before the engine's first use: true when the engine takes its blocks from here.
  static bool install();
  // Whether an install took effect.
  static bool installed();
};

}

#endif
