#ifndef KORVANE_TEST_CATALOGUEDATABASE_H
#define KORVANE_TEST_CATALOGUEDATABASE_H

#include "DatabaseTestSupport.h"
#include "Tobrel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace KorvaneTest {

// A fresh company database (base schema and every upgrade script) that
// refers to an application object, as the program's database does.
class CatalogueDatabase : public ::testing::Test {
protected:
  Korvane::Tobrel app;
  std::unique_ptr<TobrelDatabaseSQLLite> db;

  void SetUp() override {
    db.reset(new TobrelDatabaseSQLLite(&app, databasePath().c_str()));
    ASSERT_EQ(0, usePreparedDatabase(db.get()));
  }

  void TearDown() override { db.reset(); }

  void run(const std::string& sql) { ASSERT_EQ(0, db->execute(nullptr, sql.c_str(), true)) << sql; }

  std::vector<std::vector<std::string>> rows(const std::string& sql) { return queryRows(db.get(), sql); }

  std::string value(const std::string& sql) { return text(db->query(sql.c_str(), true)); }
};

}

#endif
