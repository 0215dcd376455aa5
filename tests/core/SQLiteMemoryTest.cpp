#include "DatabaseTestSupport.h"

#include "SQLiteMemory.h"

#include <sqlite3.h>

#include <cstring>
#include <thread>
#include <vector>

using namespace KorvaneTest;

namespace {

// Blocks of every size class's edges, and larger ones: each holds what was
// written into it, through a resize too, also when another thread frees it.
TEST(SQLiteMemory, EveryBlockHoldsItsBytesThroughResizesAndThreads) {
  std::unique_ptr<TobrelDatabaseSQLLite> db = openDatabase();
  ASSERT_EQ(1, db->queryInt("select 1", true, -1));
  const int sizes[] = {1, 7, 8, 63, 64, 65, 500, 1024, 1151, 1152, 1153, 4096, 100000};
  struct Block {
    unsigned char* at;
    int size;
  };
  auto fill = [](const Block& block) {
    for (int i = 0; i < block.size; i++) block.at[i] = static_cast<unsigned char>(i * 7 + block.size);
  };
  auto holds = [](const Block& block, int bytes) {
    for (int i = 0; i < bytes; i++) {
      if (block.at[i] != static_cast<unsigned char>(i * 7 + block.size)) return false;
    }
    return true;
  };
  for (int round = 0; round < 3; round++) {
    std::vector<Block> blocks;
    for (int size : sizes) {
      Block block{static_cast<unsigned char*>(sqlite3_malloc(size)), size};
      ASSERT_NE(nullptr, block.at) << size;
      EXPECT_GE(sqlite3_msize(block.at), sqlite3_uint64(size)) << size;
      EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(block.at) % 8) << size;
      fill(block);
      blocks.push_back(block);
    }
    for (Block& block : blocks) {
      EXPECT_TRUE(holds(block, block.size)) << block.size;
      unsigned char* larger = static_cast<unsigned char*>(sqlite3_realloc(block.at, block.size * 3 + 100));
      ASSERT_NE(nullptr, larger) << block.size;
      block.at = larger;
      EXPECT_TRUE(holds(block, block.size)) << block.size;
      EXPECT_GE(sqlite3_msize(block.at), sqlite3_uint64(block.size * 3 + 100)) << block.size;
    }
    // Half are freed here, half by a thread that ends afterwards.
    std::vector<Block> theirs(blocks.begin() + blocks.size() / 2, blocks.end());
    for (size_t i = 0; i < blocks.size() / 2; i++) sqlite3_free(blocks[i].at);
    std::thread([&theirs] {
      for (const Block& block : theirs) sqlite3_free(block.at);
      // Blocks taken and freed in the thread are given back when it ends.
      for (int size : {64, 640, 1152}) sqlite3_free(sqlite3_malloc(size));
    }).join();
  }
  if (Korvane::SQLiteMemory::installed()) {
    // A small block holds its whole size class.
    void* small = sqlite3_malloc(65);
    EXPECT_EQ(128u, sqlite3_msize(small));
    sqlite3_free(small);
  }
}

// Connections in several threads at once, each with its statements.
TEST(SQLiteMemory, ConnectionsInThreadsRunTheirStatements) {
  std::vector<std::thread> threads;
  std::vector<long long> sums(4, -1);
  for (int t = 0; t < 4; t++) {
    threads.emplace_back([&sums, t] {
      sqlite3* connection = nullptr;
      const std::string path = TempEnvironment::work() + "/t" + std::to_string(t) + ".db";
      if (sqlite3_open(path.c_str(), &connection) != SQLITE_OK) return;
      sqlite3_exec(connection, "create table t (v); begin;", nullptr, nullptr, nullptr);
      for (int i = 0; i < 300; i++) {
        char* sql = sqlite3_mprintf("insert into t values (%d || '%s')", i, std::string(size_t(i), 'x').c_str());
        sqlite3_exec(connection, sql, nullptr, nullptr, nullptr);
        sqlite3_free(sql);
      }
      sqlite3_exec(connection, "commit;", nullptr, nullptr, nullptr);
      sqlite3_stmt* sum = nullptr;
      if (sqlite3_prepare_v2(connection, "select sum(length(v)) from t", -1, &sum, nullptr) == SQLITE_OK &&
          sqlite3_step(sum) == SQLITE_ROW)
        sums[size_t(t)] = sqlite3_column_int64(sum, 0);
      sqlite3_finalize(sum);
      sqlite3_close(connection);
    });
  }
  for (std::thread& thread : threads) thread.join();
  // 0..299 written out (790 digits) and as many x's (44,850).
  for (long long sum : sums) EXPECT_EQ(45640, sum);
}

}
