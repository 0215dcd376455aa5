/*
 * Checks the base record class without a database: whether a field may be changed, which storing
 * operation save picks, and what becomes of plugin data attached by name. Record logs insert and
 * update instead of running them, so save can be given a null database. Note counts its live
 * instances, which shows when an entity deletes or clones one. That counter is global, so the
 * tests using it set it to 0 first and read it again once the records are gone.
 */
#include "Entity.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

int liveData = 0;

class Note : public Korvane::EntityMiscData {
public:
  Note(Korvane::Entity* owner, const char* text) : EntityMiscData(owner), text(text) { liveData++; }
  ~Note() override { liveData--; }
  EntityMiscData* clone(Korvane::Entity* newOwner) const override { return new Note(newOwner, text.c_str()); }
  std::string text;
};

// A record with two fields that logs which of its storing operations ran.
class Record : public Korvane::Entity {
public:
  using Entity::Entity;
  void detectId(TobrelDatabase*) override {}
  void insert(TobrelDatabase*) override { log.push_back("insert"); }
  void update(TobrelDatabase*) override { log.push_back("update"); }
  void setModified() { flags |= MODIFIED; }

  int a = 0;
  int b = 0;
  std::vector<std::string> log;
};

TEST(Entity, LockedFieldsAreRefusedOnlyOutsideSetDataMode) {
  Record record;
  EXPECT_TRUE(record.isChangeAllowed(&record.a));
  // Locks go by the field's address. A new record starts in set-data mode, so this one has no
  // effect until endSetData.
  record.lock(&record.a);
  EXPECT_TRUE(record.isChangeAllowed(&record.a));

  record.endSetData();
  EXPECT_FALSE(record.isChangeAllowed(&record.a));
  EXPECT_TRUE(record.isChangeAllowed(&record.b));

  record.beginSetData();
  EXPECT_TRUE(record.isChangeAllowed(&record.a));
  record.endSetData();
  EXPECT_FALSE(record.isChangeAllowed(&record.a));

  // Outside set-data mode a lock works at once, and locking the field again changes nothing.
  record.lock(&record.b);
  record.lock(&record.b);
  EXPECT_FALSE(record.isChangeAllowed(&record.b));
}

TEST(Entity, SavesByIdAndModifiedBit) {
  // An id of 0 or -1 is inserted whether or not the modified bit is set; id 5 is updated with the
  // bit and left alone without it.
  struct Case {
    int id;
    bool modified;
    std::vector<std::string> log;
  } cases[] = {
    {0, false, {"insert"}}, {-1, true, {"insert"}}, {5, false, {}}, {5, true, {"update"}},
  };
  for (const Case& c : cases) {
    Record record(c.id);
    if (c.modified) record.setModified();
    record.save(nullptr);
    EXPECT_EQ(c.log, record.log) << c.id << " " << c.modified;
  }
}

TEST(Entity, KeepsOnePluginDataEntryPerName) {
  liveData = 0;
  {
    Record record;
    EXPECT_EQ(nullptr, record.getMiscData("ProductData"));
    Note* first = new Note(&record, "first");
    record.addMiscData("ProductData", first);
    // The same object again must not be deleted as a replaced entry, or the record would keep a
    // dangling pointer.
    record.addMiscData("ProductData", first);
    EXPECT_EQ(1, liveData);
    Note* second = new Note(&record, "second");
    // The record deletes the entry it replaces, so of two notes one is left.
    record.addMiscData("ProductData", second);
    EXPECT_EQ(1, liveData);
    EXPECT_EQ(second, record.getMiscData("ProductData"));
    record.addMiscData("Other", new Note(&record, "other"));
    record.clearMiscData();
    EXPECT_EQ(0, liveData);
    EXPECT_EQ(nullptr, record.getMiscData("Other"));
    record.addMiscData("Left", new Note(&record, "left"));
  }
  EXPECT_EQ(0, liveData);
}

TEST(Entity, ACopyClonesPluginDataButNotLocks) {
  liveData = 0;
  {
    Record original(5);
    original.setModified();
    original.addMiscData(".Private", new Note(&original, "private"));
    original.addMiscData("Shared", new Note(&original, "shared"));
    original.lock(&original.a);
    original.endSetData();

    Record copy(original);
    // Two originals and one clone: the entry whose name begins with a dot is not copied.
    EXPECT_EQ(3, liveData);
    EXPECT_EQ(nullptr, copy.getMiscData(".Private"));
    Note* clone = static_cast<Note*>(copy.getMiscData("Shared"));
    ASSERT_NE(nullptr, clone);
    EXPECT_NE(original.getMiscData("Shared"), clone);
    EXPECT_EQ(&copy, clone->owner);
    EXPECT_EQ("shared", clone->text);

    EXPECT_EQ(5, copy.getId());
    EXPECT_TRUE(copy.isChangeAllowed(&copy.a));
    // The lock is effective at once, so the copy is outside set-data mode, like the original.
    copy.lock(&copy.a);
    EXPECT_FALSE(copy.isChangeAllowed(&copy.a));
    // An update shows that id 5 and the modified bit were both copied.
    copy.save(nullptr);
    EXPECT_EQ((std::vector<std::string>{"update"}), copy.log);
  }
  EXPECT_EQ(0, liveData);
}

TEST(Entity, IsRegisteredAsEntity) {
  EXPECT_EQ(FXMETACLASS(Korvane::Entity), FX::FXMetaClass::getMetaClassFromName("Entity"));
  EXPECT_EQ(FXMETACLASS(FX::FXObject), FXMETACLASS(Korvane::Entity)->getBaseClass());
  // A subclass without a registration of its own is told apart as "Entity".
  Record record;
  EXPECT_STREQ("Entity", record.getClassName());
}

}
