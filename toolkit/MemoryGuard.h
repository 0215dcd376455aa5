#ifndef MEMORYGUARD_H
#define MEMORYGUARD_H

#include <cstddef>
#include <vector>

// An owning array of pointers: its destructor deletes every non-null element.
template <class T>
class MemoryGuard {
public:
  MemoryGuard() = default;
  MemoryGuard(const MemoryGuard&) = delete;
  MemoryGuard& operator=(const MemoryGuard&) = delete;
  ~MemoryGuard() {
    for (T* item : items) delete item;
  }

  // Takes `item` over and answers it.
  T* add(T* item) {
    items.push_back(item);
    return item;
  }
  std::size_t size() const { return items.size(); }
  T* operator[](std::size_t index) const { return items[index]; }

private:
  std::vector<T*> items;
};

#endif
