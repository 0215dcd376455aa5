/*
 * Checks who deletes what in the owning list and in the map built of key and value pairs. Tracked
 * reports each destruction into a vector that outlives the list, and shared pointers show by their
 * use counts when the map lets go of its pairs.
 */
#include "FXMap.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Records the order in which members are destroyed.
struct Tracked : public FX::FXObject {
  int id;
  std::vector<int>* destroyed;
  Tracked(int id, std::vector<int>* destroyed) : id(id), destroyed(destroyed) {}
  ~Tracked() { destroyed->push_back(id); }
};

TEST(FXManagedObjectListOf, DeletesMembersFirstOneFirstButNotRemovedOnes) {
  std::vector<int> destroyed;
  Tracked* removed = new Tracked(9, &destroyed);
  {
    FX::FXManagedObjectListOf<Tracked> list;
    list.append(new Tracked(1, &destroyed));
    list.append(removed);
    list.append(NULL);
    list.append(new Tracked(2, &destroyed));
    list.remove(removed);
    EXPECT_TRUE(destroyed.empty());
  }
  EXPECT_EQ((std::vector<int>{1, 2}), destroyed);
  // The list gave this member up on removal, so the test has to delete it.
  delete removed;
}

TEST(FXMap, LooksUpTheFirstEqualKeyOrAnswersTheDefault) {
  FXExt::FXMap<FX::FXString, int> map;
  map.set("a", 1);
  map.set("b", 2);
  // Appending a pair goes round the key lookup of set, which is how the map gets a second "a".
  map.append(new FXExt::FXPair<FX::FXString, int>("a", 3));
  EXPECT_EQ(1, map.get("a"));
  EXPECT_EQ(2, map.get("b"));
  EXPECT_EQ(0, map.get("missing"));
  EXPECT_EQ(nullptr, map.find("missing"));

  map.set("a", 10);
  ASSERT_EQ(3, map.no());
  EXPECT_EQ(10, map[0]->value);
  EXPECT_EQ(3, map[2]->value);
}

TEST(FXMap, DestroyingTheMapDestroysTheKeyAndValueOfEveryPair) {
  std::shared_ptr<int> key = std::make_shared<int>(1);
  std::shared_ptr<int> value = std::make_shared<int>(2);
  {
    FXExt::FXMap<std::shared_ptr<int>, std::shared_ptr<int> > map;
    map.set(key, value);
    EXPECT_EQ(value, map.get(key));
    // Shared pointers compare by address, so another object holding 1 is a different key.
    EXPECT_EQ(nullptr, map.get(std::make_shared<int>(1)));
    EXPECT_EQ(2, value.use_count());
  }
  EXPECT_EQ(1, key.use_count());
  EXPECT_EQ(1, value.use_count());
}

}
