/*
 * Checks the lock file that an open database keeps beside itself at databasePath() + ".lck", and
 * the DBLockInfo read from it. The helpers build the expected bytes independently of the code
 * under test: pid, user length, user, host length, host, with the numbers as four bytes each. Most
 * tests plant a file first and open the database afterwards, since opening is what reads an
 * existing lock or writes a new one. They then compare the fields, the bytes left on disk, or
 * whether the file is gone after closing.
 */
#include "DatabaseTestSupport.h"

#include <sys/stat.h>

using namespace KorvaneTest;

namespace {

// The braces build the string from a list of four chars, so zero bytes are kept and the length is
// always 4. 0x7ffffffe gives 7f ff ff fe.
std::string bigEndian(uint32_t value) {
  return {char(value >> 24), char((value >> 16) & 0xff), char((value >> 8) & 0xff), char(value & 0xff)};
}

std::string lockFile(uint32_t pid, const std::string& user, const std::string& host) {
  return bigEndian(pid) + bigEndian(uint32_t(user.size())) + user + bigEndian(uint32_t(host.size())) + host;
}

std::string lockPath() { return databasePath() + ".lck"; }

// Must differ from getpid(), because a lock file with this process's id counts as its own.
const uint32_t otherPid = 0x7ffffffe;

TEST(DBLockInfoTest, TheLockFileHoldsPidUserAndHostBigEndian) {
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
  const DBLockInfo* info = db->getLockInfo();
  EXPECT_EQ(uint32_t(getpid()), info->pid);
  EXPECT_NE("unknown", text(info->host));
  EXPECT_EQ(lockFile(info->pid, text(info->user), text(info->host)), readFile(lockPath()));
}

TEST(DBLockInfoTest, AnEmptyUserNameIsWrittenWithLengthZero) {
  SqliteLockInfo info;
  // The fields are overwritten after lock(), so the file written next holds these values and not
  // the ones lock() left.
  info.lock((TempEnvironment::work() + "/other.lck").c_str(), 0);
  info.user = "";
  info.host = "h";
  ASSERT_TRUE(info.writeLockFile());
  // 4 bytes of pid, 4 of user length, 0 of user, 4 of host length and 1 for "h" make 13.
  EXPECT_EQ(13u, readFile(TempEnvironment::work() + "/other.lck").size());
}

TEST(DBLockInfoTest, AnotherProcessesLockIsReadKeptAndCanBeTakenOver) {
  const std::string foreign = lockFile(otherPid, "somebody", "elsewhere");
  ASSERT_TRUE(writeFile(lockPath(), foreign));
  {
    std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
    const DBLockInfo* info = db->getLockInfo();
    EXPECT_TRUE(info->isLockedByOther());
    EXPECT_EQ(otherPid, info->pid);
    EXPECT_EQ("somebody", text(info->user));
    EXPECT_EQ("elsewhere", text(info->host));
  }
  // Opening and closing under a foreign lock must leave the file byte for byte as it was, or the
  // real holder would lose its lock.
  EXPECT_EQ(foreign, readFile(lockPath()));

  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
  // The explicit lock takes over: the first four bytes become this process's pid, and from then on
  // closing removes the file.
  db->lock(1);
  EXPECT_FALSE(db->getLockInfo()->isLockedByOther());
  EXPECT_EQ(bigEndian(uint32_t(getpid())), readFile(lockPath()).substr(0, 4));
  db.reset();
  EXPECT_FALSE(fileExists(lockPath()));
}

TEST(DBLockInfoTest, ALockFileWithThisProcessesIdIsOwnAndRemovedAtTheEnd) {
  ASSERT_TRUE(writeFile(lockPath(), lockFile(uint32_t(getpid()), "me", "here")));
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
  EXPECT_FALSE(db->getLockInfo()->isLockedByOther());
  db.reset();
  EXPECT_FALSE(fileExists(lockPath()));
}

TEST(DBLockInfoTest, ATruncatedLockFileSuppliesOnlyTheFieldsItHoldsWhole) {
  // 29 bytes: pid in 0-3, user length in 4-7, "somebody" in 8-15, host length in 16-19,
  // "elsewhere" in 20-28. So 10 bytes cut the user short, 16 end right after it, and 28 lack the
  // last byte of the host.
  const std::string whole = lockFile(otherPid, "somebody", "elsewhere");
  struct Case {
    size_t keep;
    uint32_t pid;
    const char* user;
    const char* host;
  } cases[] = {
    {0, 0, "unknown", "unknown"},
    {3, 0, "unknown", "unknown"},
    {4, otherPid, "unknown", "unknown"},
    {10, otherPid, "unknown", "unknown"},
    {16, otherPid, "somebody", "unknown"},
    {whole.size() - 1, otherPid, "somebody", "unknown"},
    {whole.size(), otherPid, "somebody", "elsewhere"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(writeFile(lockPath(), whole.substr(0, c.keep)));
    {
      std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
      const DBLockInfo* info = db->getLockInfo();
      EXPECT_EQ(c.pid, info->pid) << c.keep;
      EXPECT_EQ(c.user, text(info->user)) << c.keep;
      EXPECT_EQ(c.host, text(info->host)) << c.keep;
      // Holds even for the empty file, where the pid is 0: an unreadable lock still counts as
      // someone else's.
      EXPECT_TRUE(info->isLockedByOther());
    }
    EXPECT_EQ(whole.substr(0, c.keep), readFile(lockPath())) << "the lock file was changed";
  }
}

TEST(DBLockInfoTest, LengthsThatRunPastTheEndOrAreNegativeAreUnreadable) {
  // The first two cases spoil the user length, the third the host length behind a good user "ab".
  // Read as signed 32-bit numbers, 0xffffffff is -1 and 0x80000000 is the lowest value, so a check
  // for "too long" alone would let them through.
  const std::string cases[] = {
    bigEndian(otherPid) + bigEndian(0x7fffffff) + "abc",
    bigEndian(otherPid) + bigEndian(0xffffffff) + "abc",
    bigEndian(otherPid) + bigEndian(2) + "ab" + bigEndian(0x80000000) + "host",
  };
  for (const std::string& content : cases) {
    ASSERT_TRUE(writeFile(lockPath(), content));
    // Declared inside the loop, so each database is closed before the next content is written.
    std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
    EXPECT_EQ(otherPid, db->getLockInfo()->pid);
    EXPECT_EQ("unknown", text(db->getLockInfo()->host));
  }
}

TEST(DBLockInfoTest, AFolderNamedLikeTheLockFileIsNeitherReadNorWritten) {
  // Creates a folder at the lock path itself, so the path exists but can't be read as a file.
  ASSERT_TRUE(makeFolders(lockPath()));
  {
    std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
    const DBLockInfo* info = db->getLockInfo();
    EXPECT_EQ(0u, info->pid);
    EXPECT_EQ("unknown", text(info->user));
    EXPECT_EQ("unknown", text(info->host));
    EXPECT_TRUE(info->isLockedByOther());
  }
  struct stat st;
  ASSERT_EQ(0, stat(lockPath().c_str(), &st));
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

}
