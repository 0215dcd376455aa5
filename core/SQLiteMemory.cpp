#include "SQLiteMemory.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>

namespace Korvane {

namespace {

bool tookEffect = false;

}

#if !defined(__SANITIZE_ADDRESS__)
namespace {

// Blocks up to CLASSES * GRAIN bytes are kept, in classes of GRAIN bytes.
const size_t GRAIN = 64;
const size_t CLASSES = 18;
const size_t LARGEST = GRAIN * CLASSES;
// What one thread keeps at most.
const size_t KEPT_BYTES = size_t(2) << 20;
// Before each block, the bytes it holds; the block stays 8-byte aligned.
const size_t HEADER = 8;

size_t& capacityOf(void* block) { return *reinterpret_cast<size_t*>(static_cast<char*>(block) - HEADER); }

size_t roundedUp(size_t bytes) {
  bytes = (bytes + 7) & ~size_t(7);
  return bytes <= LARGEST ? (bytes + GRAIN - 1) / GRAIN * GRAIN : bytes;
}

// Trivially destroyed, so that a block freed while the thread ends finds it.
struct Kept {
  void* heads[CLASSES];
  size_t bytes;
  // Whether the thread gives its blocks back when it ends, and has done so.
  bool armed;
  bool closed;
};
thread_local Kept kept = {{}, 0, false, false};

// Gives the kept blocks back when the thread ends.
struct Closing {
  void arm() { kept.armed = true; }
  ~Closing() {
    kept.closed = true;
    for (void*& head : kept.heads) {
      while (head) {
        void* next = *static_cast<void**>(head);
        free(static_cast<char*>(head) - HEADER);
        head = next;
      }
    }
    kept.bytes = 0;
  }
};
thread_local Closing closing;

void* take(int requested) {
  if (requested <= 0) return nullptr;
  const size_t capacity = roundedUp(size_t(requested));
  if (capacity <= LARGEST) {
    void*& head = kept.heads[capacity / GRAIN - 1];
    if (head) {
      void* block = head;
      head = *static_cast<void**>(block);
      kept.bytes -= capacity;
      return block;
    }
    if (!kept.armed && !kept.closed) closing.arm();
  }
  char* raw = static_cast<char*>(malloc(HEADER + capacity));
  if (!raw) return nullptr;
  *reinterpret_cast<size_t*>(raw) = capacity;
  return raw + HEADER;
}

void give(void* block) {
  if (!block) return;
  const size_t capacity = capacityOf(block);
  if (capacity <= LARGEST && capacity % GRAIN == 0 && kept.armed && !kept.closed &&
      kept.bytes + capacity <= KEPT_BYTES) {
    void*& head = kept.heads[capacity / GRAIN - 1];
    *static_cast<void**>(block) = head;
    head = block;
    kept.bytes += capacity;
    return;
  }
  free(static_cast<char*>(block) - HEADER);
}

void* resize(void* block, int requested) {
  if (!block) return take(requested);
  if (requested <= 0) {
    give(block);
    return nullptr;
  }
  const size_t capacity = capacityOf(block);
  if (size_t(requested) <= capacity) return block;
  void* larger = take(requested);
  if (!larger) return nullptr;
  memcpy(larger, block, capacity);
  give(block);
  return larger;
}

int sizeOf(void* block) { return block ? int(capacityOf(block)) : 0; }

int roundUp(int requested) { return requested <= 0 ? 0 : int(roundedUp(size_t(requested))); }

int start(void*) { return SQLITE_OK; }

void stop(void*) {}

}
#endif

bool SQLiteMemory::install() {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizer watches each block only when the allocator hands it out.
  return false;
#else
  static const sqlite3_mem_methods methods = {take, give, resize, sizeOf, roundUp, start, stop, nullptr};
  if (sqlite3_config(SQLITE_CONFIG_MALLOC, &methods) != SQLITE_OK) return false;
  tookEffect = true;
  return true;
#endif
}

bool SQLiteMemory::installed() { return tookEffect; }

}
