#ifndef KORVANE_LIFETOKEN_H
#define KORVANE_LIFETOKEN_H

#include <memory>

namespace Korvane {

// Tells work queued for later (the undoing of a unit that rolls back) whether
// the object it would touch still exists: the object holds the token, the
// work a watch of it, which expires with the object. A copy of the object
// gets a token of its own.
class LifeToken {
public:
  LifeToken() : alive(std::make_shared<char>()) {}
  LifeToken(const LifeToken&) : LifeToken() {}
  LifeToken& operator=(const LifeToken&) { return *this; }

  std::weak_ptr<const void> watch() const { return alive; }

private:
  std::shared_ptr<char> alive;
};

}

#endif
