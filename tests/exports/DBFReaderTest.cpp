/*
 * Checks the DBF library against a separate reader, dbfread, so that a mistake shared by the
 * library's own reading and writing cannot hide. The first test reads ready-made tables both ways
 * and compares the raw dumps as text, with rawDump building the library's side. The second goes
 * the other way: it fills a new table through the library, lets the owner go out of scope and has
 * dbfread parse the file. Both compare one whole string, so line order and spacing are part of the
 * check.
 */
#include "CDBase.h"
#include "ExportTestSupport.h"
#include "PeerFiles.h"

#include <FX88592Codec.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

using namespace KorvaneTest;

namespace {

// The table in dbfdump.py's raw form, as this library reads it.
std::string rawDump(DBF_HANDLE table) {
  // Live and deleted lines are gathered apart because the dump puts deleted records after the live
  // ones, whatever their order in the file.
  std::string fields, live, deleted;
  for (int i = 0; i < dbf_getfieldcount(table); i++) {
    const DBF_FIELD* field = dbf_getfieldptr(table, i);
    const char letter = dbf_gettype_ext2int(field->type);
    fields += std::string("F\t") + field->name + "\t" + (letter ? std::string(1, letter) : "?") + "\t" +
              std::to_string(field->length) + "\t" + std::to_string(field->decimals) + "\n";
  }
  for (unsigned r = 0; r < dbf_getrecordcount(table); r++) {
    // The message takes the place of the dump, so the comparison fails and names the record.
    if (!dbf_setposition(table, r)) return "record " + std::to_string(r) + " does not read";
    std::string line = dbf_isrecorddeleted(table) ? "D" : "R";
    for (int i = 0; i < dbf_getfieldcount(table); i++) {
      const DBF_FIELD* field = dbf_getfieldptr(table, i);
      // Memo columns keep their descriptor line but add nothing here. Hex shows padding and
      // non-ASCII bytes exactly.
      if (field->type != DBF_DATA_TYPE_MEMO) line += "\t" + hex(field->ptr, size_t(field->length));
    }
    (dbf_isrecorddeleted(table) ? deleted : live) += line + "\n";
  }
  return fields + live + deleted;
}

TEST(DBFReaderTest, ThePublishedTablesReadAsTheIndependentReaderReadsThem) {
  const char* tables[] = {"people.dbf", "invalid_value.dbf", "memotest.dbf", "no_memofile.dbf"};
  KORVANE_REQUIRE_PEER(fileExists(peerFile("dbf/people.dbf")), peerFile("dbf"));
  for (const char* name : tables) {
    SCOPED_TRACE(name);
    const std::string path = peerFile(std::string("dbf/") + name);
    // Starting at -1 makes the check below fail if the call leaves it unset.
    int status = -1;
    const std::string expected = dbfread(path, "raw", status);
    ASSERT_EQ(0, status) << expected;
    CDBase table(dbf_open(path.c_str(), nullptr, 0, 0, name));
    ASSERT_TRUE(table.IsOpen());
    EXPECT_EQ(0, dbf_iseditable(table.GetHandle()));
    EXPECT_EQ(expected, rawDump(table.GetHandle()));
  }
}

TEST(DBFReaderTest, AWrittenTableReadsBackWithItsFieldsAndValues) {
  const std::string path = TempEnvironment::work() + "/EVERY.DBF";
  const std::vector<DBF_FIELD_DATA> fields = {
    field("NAME", DBF_DATA_TYPE_CHAR, 20),     field("COUNT", DBF_DATA_TYPE_INTEGER, 6),
    field("PRICE", DBF_DATA_TYPE_FLOAT, 12, 2), field("DAY", DBF_DATA_TYPE_DATE, 8),
    field("AT", DBF_DATA_TYPE_TIME, 9),         field("STAMP", DBF_DATA_TYPE_DATETIME, 17),
    field("NOTE", DBF_DATA_TYPE_MEMO, 10),     field("PAID", DBF_DATA_TYPE_BOOLEAN, 1),
  };
  struct Row {
    const char* name;
    const char* count;
    const char* price;
    const char* day;
    const char* at;
    const char* stamp;
    const char* note;
    const char* paid;
    bool deleted;
  };
  // In Latin-2 this is 19 + 485 + 5 = 509 bytes, which with two end marks fits one 512-byte memo
  // block.
  const std::string longNote = "Hosszú megjegyzés, " + std::string(485, 'x') + " vége";
  const Row rows[] = {
    {"Árvíztűrő tükörfúró", "42", "1234.5", "20240229", "093000000", "20240315093000120", longNote.c_str(), "T", false},
    {"Őrség", "-7", "0,25", "", "", "", "", "?", false},
    {"Törölt", "1", "1", "19991231", "235959999", "19991231235959999", "x", "F", true},
  };
  {
    CDBase table(dbf_create(path.c_str(), fields.data(), int(fields.size()), 0, "EVERY"));
    ASSERT_TRUE(table.IsOpen());
    DBF_HANDLE handle = table.GetHandle();
    FX::FXTextCodec* latin2 = new FX::FX88592Codec;
    for (const Row& row : rows) {
      ASSERT_EQ(1, dbf_addrecord(handle));
      const char* values[] = {row.name, row.count, row.price, row.day, row.at, row.stamp, row.note, row.paid};
      for (int i = 0; i < 8; i++) {
        // A skipped value leaves the field blank, so the second row's day and note come back as
        // None.
        if (!*values[i]) continue;
        // The literals are UTF-8, but the table is to hold Latin-2 with one byte a letter. That
        // way the first name takes 19 bytes and fits the 20 of NAME; in UTF-8 it would take 27.
        const FX::FXString text = latin2->utf2mb(values[i]);
        EXPECT_EQ(1, dbf_putfield(handle, dbf_getfieldptr(handle, i), text.text())) << values[i];
      }
      ASSERT_EQ(1, dbf_putrecord(handle, dbf_getposition(handle)));
      if (row.deleted) {
        ASSERT_EQ(1, dbf_deleterecord(handle, 1));
      }
    }
    delete latin2;
  }
  // No code page is named, so the reader is told the encoding.
  EXPECT_EQ(0, readFile(path)[29]);
  int status = -1;
  const std::string read = dbfread(path, "parsed", status);
  ASSERT_EQ(0, status) << read;
  // Time and timestamp columns are stored as character columns of 9 and 17 bytes, and the comma of
  // "0,25" has become a point.
  EXPECT_EQ("F\tNAME\tC\t20\t0\n"
            "F\tCOUNT\tN\t6\t0\n"
            "F\tPRICE\tF\t12\t2\n"
            "F\tDAY\tD\t8\t0\n"
            "F\tAT\tC\t9\t0\n"
            "F\tSTAMP\tC\t17\t0\n"
            "F\tNOTE\tM\t10\t0\n"
            "F\tPAID\tL\t1\t0\n"
            "R\tÁrvíztűrő tükörfúró\t42\t1234.5\t2024-02-29\t093000000\t20240315093000120\t" + longNote +
                "\tTrue\n" +
                "R\tŐrség\t-7\t0.25\tNone\t\t\tNone\tNone\n" +
                "D\tTörölt\t1\t1.0\t1999-12-31\t235959999\t19991231235959999\tx\tFalse\n",
            read);
}

}
