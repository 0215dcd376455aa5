/*
 * Pins down the DBF library's behaviour through its C interface, down to the bytes in the files.
 * The tests either build a table with dbf_create and then inspect the fields or the finished file,
 * or assemble a file by hand from header, descriptor and record bytes and open it. A CDBase owns
 * the handle in both cases, so it has to stay alive while the handle and its field pointers are in
 * use. Writing follows one order: add a record, which becomes the current one, put its fields,
 * then put the record at its position. Tests that inspect the finished table close it first.
 */
#include "CDBase.h"
#include "ExportTestSupport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

using namespace KorvaneTest;

namespace {

// Gives the stored bytes with their padding. The field is not null-terminated, so its length sets
// the end. The pointer shows the current record, so the same field gives other bytes after
// dbf_setposition.
std::string bytesOf(const DBF_FIELD* field) { return std::string(field->ptr, size_t(field->length)); }

// Gives the value as the library reads it, trimmed and with memo text looked up. The returned
// length, not a terminator, sets the end, and a refused read returns 0 and so looks like an empty
// value. The 600 bytes leave room for the 510 a memo block can return.
std::string valueOf(DBF_HANDLE table, const DBF_FIELD* field) {
  char text[600];
  const size_t length = dbf_getfield(table, field, text, sizeof text, DBF_DATA_TYPE_ANY);
  return std::string(text, length);
}

class DBFTableTest : public ::testing::Test {
protected:
  std::string path(const std::string& name) { return TempEnvironment::work() + "/" + name; }

  // A new editable table of the fields, with one blank current record when `withRecord`.
  DBF_HANDLE create(CDBase& owner, const std::vector<DBF_FIELD_DATA>& fields, const std::string& name = "T.DBF",
                    bool withRecord = true) {
    // The owner takes the handle even when creation failed, so callers check the returned handle
    // for null before using it.
    owner.Attach(dbf_create(path(name).c_str(), fields.data(), int(fields.size()), 0, "T"));
    if (owner.IsOpen() && withRecord) {
      EXPECT_EQ(1, dbf_addrecord(owner.GetHandle()));
    }
    return owner.GetHandle();
  }

  // A table file made of the given bytes, opened read-only.
  DBF_HANDLE openBytes(CDBase& owner, const std::string& bytes) {
    // The file is written again on each call, so an owner from an earlier call should be closed by
    // then.
    writeFile(path("raw.dbf"), bytes);
    owner.Attach(dbf_open(path("raw.dbf").c_str(), nullptr, 0, 0, "raw"));
    return owner.GetHandle();
  }
};

// A dBASE III header with the version, record count, header and record
// lengths; the date is 2024.03.15.
std::string header(unsigned char version, unsigned count, unsigned headerLength, unsigned recordLength) {
  std::string bytes(32, '\0');
  // The year counts from 1900, so 124 is 2024. The month counts from 1.
  bytes[0] = char(version);
  bytes[1] = char(124);
  bytes[2] = 3;
  bytes[3] = 15;
  // Numbers are stored low byte first: a count of 3 becomes 03 00 00 00, and a header length of 65
  // becomes 41 00 in hex.
  for (int i = 0; i < 4; i++) bytes[4 + i] = char((count >> (8 * i)) & 0xFF);
  bytes[8] = char(headerLength & 0xFF);
  bytes[9] = char(headerLength >> 8);
  bytes[10] = char(recordLength & 0xFF);
  bytes[11] = char(recordLength >> 8);
  return bytes;
}

// Builds a 32-byte field descriptor: name from byte 0 padded with zeros, type letter at 11, length
// at 16 and decimals at 17. A name may have up to 11 bytes; a twelfth would be overwritten by the
// letter.
std::string descriptor(const char* name, char letter, unsigned length, unsigned decimals = 0) {
  std::string bytes(32, '\0');
  memcpy(&bytes[0], name, strlen(name));
  bytes[11] = letter;
  bytes[16] = char(length);
  bytes[17] = char(decimals);
  return bytes;
}

// A valid table of one character field NAME (6) and its records.
std::string smallTable(const std::vector<std::string>& records, unsigned storedCount) {
  // The header length is 32 + 32 + 1 = 65, counting the closing carriage return, and a record is 1
  // flag byte + 6 = 7. Callers must pass records of exactly 7 bytes. The stored count is a
  // separate argument so that it can disagree with them.
  std::string bytes = header(0x03, storedCount, 65, 7) + descriptor("NAME", 'C', 6) + "\r";
  for (const std::string& record : records) bytes += record;
  return bytes + "\x1a";
}

// Shows which texts are cut, which are refused and how the rest are padded. Digits beyond an
// integer field are dropped from the right, and a fraction is cut off, so " -7.9 " becomes -7. A
// float is written with six decimals whatever the field declares: "2,5" gives 2.500000. Dates are
// checked for shape and for month and day range, not against the calendar, which is why 31
// February passes. Empty text blanks a number but is refused for a logical field.
TEST_F(DBFTableTest, FieldWritesStoreTheTextEachKindAllows) {
  const struct {
    const char* what;
    int type, length, decimals;
    const char* text;
    const char* stored;  // null: refused with the error text below
    const char* error;
  } cases[] = {
    {"integer", DBF_DATA_TYPE_INTEGER, 8, 0, "42", "42      ", nullptr},
    {"integer too long", DBF_DATA_TYPE_INTEGER, 8, 0, "123456789", "12345678", nullptr},
    {"integer fraction", DBF_DATA_TYPE_INTEGER, 8, 0, " -7.9 ", "-7      ", nullptr},
    {"integer empty", DBF_DATA_TYPE_INTEGER, 8, 0, "", "        ", nullptr},
    {"integer letters", DBF_DATA_TYPE_INTEGER, 8, 0, "12a", nullptr, "Invalid type (not a FLOAT/NUMERIC)"},
    {"float", DBF_DATA_TYPE_FLOAT, 10, 2, "2,5", "2.500000  ", nullptr},
    {"float cut", DBF_DATA_TYPE_FLOAT, 6, 2, "1234.5", "1234. ", nullptr},
    {"float letters", DBF_DATA_TYPE_FLOAT, 10, 2, "1e5", nullptr, "Invalid type (not a FLOAT/NUMERIC)"},
    {"character cut", DBF_DATA_TYPE_CHAR, 6, 0, "1111222", "111122", nullptr},
    {"character padded", DBF_DATA_TYPE_CHAR, 6, 0, "AB", "AB    ", nullptr},
    {"leap day", DBF_DATA_TYPE_DATE, 8, 0, "20240229", "20240229", nullptr},
    {"day 31 of February", DBF_DATA_TYPE_DATE, 8, 0, "20240231", "20240231", nullptr},
    {"date with dashes", DBF_DATA_TYPE_DATE, 8, 0, "2024-02-29", nullptr, "Invalid type (not a DATE)"},
    {"month 13", DBF_DATA_TYPE_DATE, 8, 0, "20241301", nullptr, "Invalid type (not a DATE)"},
    {"day 0", DBF_DATA_TYPE_DATE, 8, 0, "20240100", nullptr, "Invalid type (not a DATE)"},
    {"logical X", DBF_DATA_TYPE_BOOLEAN, 1, 0, "X", nullptr, "Invalid type (not a LOGICAL)"},
    {"logical empty", DBF_DATA_TYPE_BOOLEAN, 1, 0, "", nullptr, "Invalid type (not a LOGICAL)"},
    {"logical unknown", DBF_DATA_TYPE_BOOLEAN, 1, 0, "?", "?", nullptr},
    {"logical word", DBF_DATA_TYPE_BOOLEAN, 1, 0, "Yes", "Y", nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDBase owner;
    DBF_HANDLE table = create(owner, {field("F", c.type, c.length, c.decimals)});
    ASSERT_TRUE(table);
    const DBF_FIELD* f = dbf_getfieldptr(table, 0);
    // Kept as a copy, since the pointer would show the bytes after the write.
    const std::string before = bytesOf(f);
    EXPECT_EQ(c.stored ? 1 : 0, dbf_putfield(table, f, c.text));
    if (c.stored) {
      EXPECT_EQ(std::string(c.stored), bytesOf(f));
    } else {
      // A refused write has one error code for each kind of field; the text tells the kinds apart.
      // The field must keep its old bytes.
      EXPECT_EQ(DBF_ERROR_WRITE, dbf_getlasterror(table));
      EXPECT_STREQ(c.error, dbf_getlasterror_str(table));
      EXPECT_EQ(before, bytesOf(f));
    }
  }
}

TEST_F(DBFTableTest, TypedWritersFormatTheirValues) {
  CDBase owner;
  DBF_HANDLE table = create(owner, {field("N", DBF_DATA_TYPE_INTEGER, 10), field("L", DBF_DATA_TYPE_BOOLEAN, 1),
                                    field("D", DBF_DATA_TYPE_DATE, 8), field("T", DBF_DATA_TYPE_CHAR, 9),
                                    field("S", DBF_DATA_TYPE_CHAR, 17)});
  ASSERT_TRUE(table);
  const DBF_FIELD* number = dbf_getfieldptr_name(table, "N");
  // Fractions are cut towards zero, not rounded: 1234567.89 gives 1234567 and -31050.99 gives
  // -31050.
  EXPECT_EQ(1, dbf_putfield_float(table, number, 1234567.89));
  EXPECT_EQ("1234567   ", bytesOf(number));
  EXPECT_EQ(1, dbf_putfield_float(table, number, 2.5));
  EXPECT_EQ("2         ", bytesOf(number));
  EXPECT_EQ(1, dbf_putfield_float(table, number, -31050.99));
  EXPECT_EQ("-31050    ", bytesOf(number));
  // Twelve digits in a ten-byte field keep the leading ten, so the call succeeds although the
  // stored value is a different number.
  EXPECT_EQ(1, dbf_putfield_numeric(table, number, 123456789012L));
  EXPECT_EQ("1234567890", bytesOf(number));

  const DBF_FIELD* flag = dbf_getfieldptr_name(table, "L");
  EXPECT_EQ(1, dbf_putfield_bool(table, flag, 1));
  EXPECT_EQ("T", bytesOf(flag));
  EXPECT_EQ(1, dbf_putfield_bool(table, flag, 0));
  EXPECT_EQ("F", bytesOf(flag));

  struct tm when;
  // Zeroing also sets tm_isdst to 0, which mktime reads further down as standard time.
  memset(&when, 0, sizeof when);
  // In struct tm the year counts from 1900 and the month from 0, so this is 15 March 2024,
  // 09:05:07.
  when.tm_year = 124;
  when.tm_mon = 2;
  when.tm_mday = 15;
  when.tm_hour = 9;
  when.tm_min = 5;
  when.tm_sec = 7;
  const DBF_FIELD* date = dbf_getfieldptr_name(table, "D");
  // The date field gets its eight digits without a form being named. The character fields below
  // are told whether to hold a time or a timestamp.
  EXPECT_EQ(1, dbf_putfield_tm(table, date, &when, 0, -1));
  EXPECT_EQ("20240315", bytesOf(date));
  // Milliseconds keep their last three digits and do not carry: 1042 is stored as 042 and the
  // seconds stay at 07.
  EXPECT_EQ(1, dbf_putfield_tm(table, dbf_getfieldptr_name(table, "T"), &when, 1042, DBF_DATA_TYPE_TIME));
  EXPECT_EQ("090507042", bytesOf(dbf_getfieldptr_name(table, "T")));
  EXPECT_EQ(1, dbf_putfield_tm(table, dbf_getfieldptr_name(table, "S"), &when, 3, DBF_DATA_TYPE_DATETIME));
  EXPECT_EQ("20240315090507003", bytesOf(dbf_getfieldptr_name(table, "S")));

  // A calendar time written into a numeric field reads back as the same time.
  time_t moment = mktime(&when);
  // The time is some 1.7 thousand million seconds, ten digits, which just fills this field.
  EXPECT_EQ(1, dbf_putfield_time(table, number, moment, 0, -1));
  time_t back = 0;
  int milliseconds = -1;
  EXPECT_EQ(1, dbf_getfield_time(table, number, &back, &milliseconds));
  EXPECT_EQ(moment, back);
  EXPECT_EQ(0, milliseconds);
  // A date field has no time of day, so it reads as local midnight of its day. The expected value
  // is built from the same tm with the clock fields cleared.
  EXPECT_EQ(1, dbf_getfield_time(table, date, &back, &milliseconds));
  struct tm midnight = when;
  midnight.tm_hour = midnight.tm_min = midnight.tm_sec = 0;
  // With -1, mktime works out for itself whether summer time applies at midnight.
  midnight.tm_isdst = -1;
  EXPECT_EQ(mktime(&midnight), back);
}

TEST_F(DBFTableTest, ReadersGiveTheTrimmedValueOrTheirError) {
  CDBase owner;
  DBF_HANDLE table = create(owner, {field("C", DBF_DATA_TYPE_CHAR, 8), field("N", DBF_DATA_TYPE_INTEGER, 6),
                                    field("F", DBF_DATA_TYPE_FLOAT, 8, 2), field("L", DBF_DATA_TYPE_BOOLEAN, 1)});
  ASSERT_TRUE(table);
  const DBF_FIELD* text = dbf_getfieldptr(table, 0);
  const DBF_FIELD* number = dbf_getfieldptr(table, 1);
  const DBF_FIELD* decimal = dbf_getfieldptr(table, 2);
  const DBF_FIELD* flag = dbf_getfieldptr(table, 3);
  // The two leading spaces are stored and are taken off by the reader, not by the writer.
  dbf_putfield(table, text, "  AB");
  char wide[16];
  EXPECT_EQ(2u, dbf_getfield(table, text, wide, sizeof wide, DBF_DATA_TYPE_CHAR));
  EXPECT_STREQ("AB", wide);
  // The buffer's size counts before the leading spaces go.
  char buffer[4];
  // Four bytes hold three characters and the terminator. The copy is "  A", and trimming leaves
  // "A" with length 1.
  EXPECT_EQ(1u, dbf_getfield(table, text, buffer, sizeof buffer, DBF_DATA_TYPE_CHAR));
  EXPECT_STREQ("A", buffer);
  // Without a buffer the call still returns the trimmed length, so a caller can ask for the size
  // first.
  EXPECT_EQ(2u, dbf_getfield(table, text, nullptr, 0, DBF_DATA_TYPE_ANY));
  dbf_putfield(table, text, "ABCDEFG");
  EXPECT_EQ(3u, dbf_getfield(table, text, buffer, sizeof buffer, DBF_DATA_TYPE_ANY));
  EXPECT_STREQ("ABC", buffer);

  long integer = 0;
  // A blank number is an error, not zero, so a caller has to look at the return value as well as
  // the result.
  EXPECT_EQ(0, dbf_getfield_numeric(table, number, &integer));
  EXPECT_EQ(DBF_ERROR_FIELD, dbf_getlasterror(table));
  EXPECT_STREQ("Invalid field type (not a NUMERIC)", dbf_getlasterror_str(table));
  dbf_putfield(table, number, "-15");
  EXPECT_EQ(1, dbf_getfield_numeric(table, number, &integer));
  EXPECT_EQ(-15, integer);

  // Asking for one type refuses fields of another; DBF_DATA_TYPE_ANY lifts that check.
  EXPECT_EQ(0u, dbf_getfield(table, number, buffer, sizeof buffer, DBF_DATA_TYPE_CHAR));
  EXPECT_STREQ("Unexpected field type", dbf_getlasterror_str(table));
  EXPECT_EQ(0u, dbf_getfield(table, nullptr, buffer, sizeof buffer, DBF_DATA_TYPE_ANY));
  EXPECT_STREQ("Invalid field index", dbf_getlasterror_str(table));

  double real = 0;
  // The field holds -15 by now, so this refusal comes from its integer type, not from its
  // contents.
  EXPECT_EQ(0, dbf_getfield_float(table, number, &real));
  EXPECT_EQ(DBF_ERROR_TYPE, dbf_getlasterror(table));
  EXPECT_STREQ("Invalid type (not a FLOAT)", dbf_getlasterror_str(table));
  dbf_putfield(table, decimal, "12.25");
  EXPECT_EQ(1, dbf_getfield_float(table, decimal, &real));
  EXPECT_DOUBLE_EQ(12.25, real);

  int truth = -1;
  // The refusal depends on the field being a character field, whatever text it holds.
  EXPECT_EQ(0, dbf_getfield_bool(table, text, &truth));
  EXPECT_STREQ("Invalid type (not a LOGICAL)", dbf_getlasterror_str(table));
  // An unknown "?" reads successfully as 0, so this call cannot tell it from "F". The stored byte
  // has to be read for that.
  const struct {
    const char* stored;
    int value;
  } flags[] = {{"Y", 1}, {"y", 1}, {"T", 1}, {"t", 1}, {"N", 0}, {"F", 0}, {"?", 0}};
  for (const auto& c : flags) {
    dbf_putfield(table, flag, c.stored);
    EXPECT_EQ(1, dbf_getfield_bool(table, flag, &truth));
    EXPECT_EQ(c.value, truth) << c.stored;
  }

  // A null field is refused on writing with DBF_ERROR_FIELD, while a bad value gives
  // DBF_ERROR_WRITE. The text also differs from the one the reader gives for a null field.
  EXPECT_EQ(0, dbf_putfield(table, nullptr, "x"));
  EXPECT_STREQ("Not a valid field index", dbf_getlasterror_str(table));
  EXPECT_EQ(DBF_ERROR_FIELD, dbf_getlasterror(table));
}

// The text must have exactly the length of its form: 8 digits for a date, 9 for a time, 17 for
// both together. Hours end at 23 and minutes at 59, so 240000000 and 126000000 fail. A character
// type has no date form and refuses even a good date.
TEST_F(DBFTableTest, DatesParseOnlyInTheirFullShape) {
  const struct {
    const char* text;
    int type;
    bool valid;
  } cases[] = {
    {"20240229", DBF_DATA_TYPE_DATE, true},      {"20240231", DBF_DATA_TYPE_DATE, true},
    {"2024022", DBF_DATA_TYPE_DATE, false},      {"202402291", DBF_DATA_TYPE_DATE, false},
    {"20241301", DBF_DATA_TYPE_DATE, false},     {"2024-2-29", DBF_DATA_TYPE_DATE, false},
    {"235959999", DBF_DATA_TYPE_TIME, true},     {"240000000", DBF_DATA_TYPE_TIME, false},
    {"126000000", DBF_DATA_TYPE_TIME, false},    {"20240315235959999", DBF_DATA_TYPE_DATETIME, true},
    {"20240315245959999", DBF_DATA_TYPE_DATETIME, false}, {"20240315", DBF_DATA_TYPE_CHAR, false},
  };
  for (const auto& c : cases) EXPECT_EQ(c.valid ? 1 : 0, dbf_isvaliddate(c.text, c.type)) << c.text;
  // Nothing initialises this, so the parse below has to stop the test if it fails.
  struct tm parsed;
  int milliseconds = 0;
  ASSERT_EQ(1, dbf_parsedate("20240315093007120", &parsed, &milliseconds, DBF_DATA_TYPE_DATETIME));
  EXPECT_EQ(124, parsed.tm_year);
  EXPECT_EQ(2, parsed.tm_mon);
  EXPECT_EQ(15, parsed.tm_mday);
  EXPECT_EQ(9, parsed.tm_hour);
  EXPECT_EQ(30, parsed.tm_min);
  EXPECT_EQ(7, parsed.tm_sec);
  EXPECT_EQ(120, milliseconds);
}

// Numbers 0, 4 and 5 share the letter C, and C maps back to 0, so going to a letter and back loses
// 4 and 5. Numbers outside the range have no text, and an unlisted letter gives -1.
TEST_F(DBFTableTest, TypeNumbersLettersAndTexts) {
  const struct {
    int type;
    char letter;
    const char* text;
  } cases[] = {{0, 'C', "CHAR"},  {1, 'N', "NUMERIC"}, {2, 'F', "FLOAT"}, {3, 'D', "DATE"},   {4, 'C', "CHAR"},
               {5, 'C', "CHAR"},  {6, 'M', "MEMO"},    {7, 'L', "LOGICAL"}, {-1, 0, nullptr}, {-2, '?', nullptr},
               {8, 0, nullptr}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.letter, dbf_gettype_ext2int(c.type)) << c.type;
    EXPECT_STREQ(c.text, dbf_gettypetext(c.type));
  }
  EXPECT_EQ(0, dbf_gettype_int2ext('C'));
  EXPECT_EQ(6, dbf_gettype_int2ext('M'));
  EXPECT_EQ(-1, dbf_gettype_int2ext('X'));
  EXPECT_EQ(-1, dbf_gettype_int2ext(0));
}

// The memo name differs from the table name in its last character alone, which becomes T or t to
// match the case it replaces. No extension is looked for, so "plain" becomes "plait".
TEST_F(DBFTableTest, MemoFilesAreNamedAfterTheTable) {
  const struct {
    const char* table;
    const char* memo;
  } cases[] = {{"DATA.DBF", "DATA.DBT"}, {"data.dbf", "data.dbt"}, {"x.DbF", "x.DbT"}, {"plain", "plait"}};
  for (const auto& c : cases) {
    char name[64];
    ASSERT_EQ(1, dbf_getmemofilename(c.table, name, sizeof name));
    EXPECT_STREQ(c.memo, name);
  }
  // Four bytes cannot hold "LONG.DBT" with its terminator, so the call fails. An empty name and an
  // overlong one fail as well.
  char name[4];
  EXPECT_EQ(0, dbf_getmemofilename("", name, sizeof name));
  EXPECT_EQ(0, dbf_getmemofilename("LONG.DBF", name, sizeof name));
  EXPECT_EQ(0, dbf_getmemofilename(std::string(5000, 'a').c_str(), name, sizeof name));
}

// Compares a new file byte by byte before a record exists, then again after one is written. Two
// fields go past the limits of a descriptor: a name longer than 11 bytes and a length that does
// not fit one byte.
TEST_F(DBFTableTest, ANewTableHasItsHeaderDescriptorsAndEndMarks) {
  std::vector<DBF_FIELD_DATA> fields;
  for (int i = 0; i < 28; i++) fields.push_back(field(("FIELD" + std::to_string(i)).c_str(), DBF_DATA_TYPE_CHAR, 10));
  fields[1] = field("AVERYLONGNAME", DBF_DATA_TYPE_INTEGER, 8);
  fields[2] = field("WIDE", DBF_DATA_TYPE_CHAR, 300);
  CDBase owner;
  DBF_HANDLE table = create(owner, fields, "T.DBF", false);
  ASSERT_TRUE(table);
  // One flag byte, 26 fields of 10, the number of 8 and the wide field cut from 300 to 255: 524
  // bytes.
  const unsigned recordLength = 1 + 26 * 10 + 8 + 255;
  std::string file = readFile(path("T.DBF"));
  // The header is 32 + 28 * 32 + 1 = 929 bytes, and two closing bytes follow it.
  ASSERT_EQ(929u + 2, file.size());
  time_t now = time(nullptr);
  struct tm today;
  localtime_r(&now, &today);
  EXPECT_EQ(0x03, file[0]);
  EXPECT_EQ(today.tm_year, file[1]);
  EXPECT_EQ(today.tm_mon + 1, file[2]);
  EXPECT_EQ(today.tm_mday, file[3]);
  EXPECT_EQ(std::string(4, '\0'), file.substr(4, 4));
  // The casts stop a byte above 127 from turning negative where char is signed; the low byte of
  // 929 is 161.
  EXPECT_EQ(929, (unsigned char)file[8] | (unsigned char)file[9] << 8);
  EXPECT_EQ(recordLength, unsigned((unsigned char)file[10] | (unsigned char)file[11] << 8));
  EXPECT_EQ(std::string(20, '\0'), file.substr(12, 20));
  // Field 1 sits at 32 + 32 = 64 and field 2 at 96. The long name is cut to 11 bytes and so has no
  // zero before its type letter.
  EXPECT_EQ(descriptor("AVERYLONGNA", 'N', 8), file.substr(64, 32));
  EXPECT_EQ(descriptor("WIDE", 'C', 255), file.substr(96, 32));
  // Byte 928 is the carriage return that closes the header. The other two bytes lie where the
  // first record will go.
  EXPECT_EQ("\r\r\x1a", file.substr(928));
  // Lookup ignores case and works with the name as cut, not as it was passed in.
  EXPECT_EQ(255, dbf_getfieldptr_name(table, "wide")->length);
  EXPECT_EQ(1, dbf_getfieldptr_name(table, "averylongna")->type);

  EXPECT_EQ(1, dbf_addrecord(table));
  dbf_putfield(table, dbf_getfieldptr(table, 0), "first");
  EXPECT_EQ(1, dbf_putrecord(table, 0));
  owner.Close();
  file = readFile(path("T.DBF"));
  // The record starts at 929 over the two closing bytes, and no end mark follows it: the size is
  // exactly 929 + 524, and the last byte is padding of the last field.
  ASSERT_EQ(929u + recordLength, file.size());
  EXPECT_EQ(" first     ", file.substr(929, 11));
  EXPECT_EQ(std::string("\x01\0\0\0", 4), file.substr(4, 4));
  EXPECT_EQ(' ', file.back());
}

// A search ignores case, but the name keeps the spelling it was created with. The whole name has
// to match, so KELTX does not find KELT. An index outside the table gives a null pointer, and
// passing null on gives an unknown type instead of a crash.
TEST_F(DBFTableTest, FieldsAreFoundByNameInAnyCase) {
  CDBase owner;
  DBF_HANDLE table = create(owner, {field("KELT", DBF_DATA_TYPE_DATE, 8), field("Datum", DBF_DATA_TYPE_DATE, 8)});
  ASSERT_TRUE(table);
  EXPECT_EQ(0, dbf_findfield(table, "kelt"));
  EXPECT_EQ(1, dbf_findfield(table, "DATUM"));
  EXPECT_EQ(-1, dbf_findfield(table, "KELTX"));
  EXPECT_EQ(DBF_ERROR_FIELD, dbf_getlasterror(table));
  EXPECT_STREQ("Invalid field pointer", dbf_getlasterror_str(table));
  EXPECT_EQ(nullptr, dbf_getfieldptr(table, 2));
  EXPECT_EQ(nullptr, dbf_getfieldptr(table, -1));
  EXPECT_EQ(DBF_DATA_TYPE_UNKNOWN, dbf_getfield_type(table, nullptr));
  DBF_FIELD_INFO info;
  EXPECT_EQ(1, dbf_getfield_info(table, 1, &info));
  EXPECT_STREQ("Datum", info.name);
  EXPECT_EQ(DBF_DATA_TYPE_DATE, info.type);
  EXPECT_EQ(8, info.length);
  EXPECT_EQ(0, dbf_getfield_info(table, 2, &info));
}

TEST_F(DBFTableTest, RecordsAreAddedInsertedDeletedAndRead) {
  CDBase owner;
  DBF_HANDLE table = create(owner, {field("NAME", DBF_DATA_TYPE_CHAR, 6), field("N", DBF_DATA_TYPE_INTEGER, 4)}, "T.DBF",
                            false);
  ASSERT_TRUE(table);
  const DBF_FIELD* name = dbf_getfieldptr(table, 0);
  const DBF_FIELD* number = dbf_getfieldptr(table, 1);
  // The new record is the current one, so its own position is where it has to be put.
  for (const char* text : {"A", "B", "C"}) {
    ASSERT_EQ(1, dbf_addrecord(table));
    dbf_putfield(table, name, text);
    dbf_putfield(table, number, "7");
    ASSERT_EQ(1, dbf_putrecord(table, dbf_getposition(table)));
  }
  EXPECT_EQ(3u, dbf_getrecordcount(table));
  // Inserting at 1 moves B and C up by one and leaves B's contents in the new place, so B appears
  // twice. The new record is not blank, and a caller has to fill it in.
  ASSERT_EQ(1, dbf_insertrecord(table, 1));
  EXPECT_EQ(4u, dbf_getrecordcount(table));
  std::vector<std::string> names;
  for (unsigned i = 0; i < 4; i++) {
    ASSERT_EQ(1, dbf_setposition(table, i));
    names.push_back(valueOf(table, name) + valueOf(table, number));
  }
  EXPECT_EQ((std::vector<std::string>{"A7", "B7", "B7", "C7"}), names);

  // With four records the valid positions are 0 to 3. A refused insert must leave the count alone.
  EXPECT_EQ(0, dbf_insertrecord(table, 5));
  EXPECT_EQ(DBF_ERROR_RECORD, dbf_getlasterror(table));
  EXPECT_EQ(4u, dbf_getrecordcount(table));
  EXPECT_EQ(0, dbf_setposition(table, 4));
  EXPECT_STREQ("Invalid record", dbf_getlasterror_str(table));

  // Deleting marks the record and keeps it in place, so the count and the positions of the others
  // stay the same. No dbf_putrecord follows, yet the star is in the file checked below.
  ASSERT_EQ(1, dbf_setposition(table, 2));
  ASSERT_EQ(1, dbf_deleterecord(table, 1));
  EXPECT_EQ(1, dbf_isrecorddeleted(table));
  EXPECT_EQ(DBF_ERROR_NONE, dbf_getlasterror(table));
  // The deleted state belongs to the current record, so moving to another one changes the answer.
  ASSERT_EQ(1, dbf_setposition(table, 1));
  EXPECT_EQ(0, dbf_isrecorddeleted(table));
  EXPECT_EQ(1, dbf_ismodified(table));
  owner.Close();

  const std::string file = readFile(path("T.DBF"));
  // A record is 1 + 6 + 4 = 11 bytes, so the last 44 bytes are the four records with nothing after
  // them.
  EXPECT_EQ(std::string(" A     7   ") + " B     7   " + "*B     7   " + " C     7   ", file.substr(file.size() - 44));
  CDBase reopened(dbf_open(path("T.DBF").c_str(), nullptr, 0, 0, nullptr));
  ASSERT_TRUE(reopened.IsOpen());
  EXPECT_EQ(4u, dbf_getrecordcount(reopened.GetHandle()));
  EXPECT_TRUE(reopened.SetPosition(2));
  EXPECT_EQ(1, dbf_isrecorddeleted(reopened.GetHandle()));
  EXPECT_EQ(0, dbf_iseditable(reopened.GetHandle()));
  // A table opened read-only refuses the write with the same text as a null field, though the
  // field here is valid.
  EXPECT_EQ(0, dbf_putfield(reopened.GetHandle(), dbf_getfieldptr(reopened.GetHandle(), 0), "x"));
  EXPECT_STREQ("Not a valid field index", dbf_getlasterror_str(reopened.GetHandle()));
  DBF_INFO info;
  ASSERT_EQ(1, dbf_getinfo(reopened.GetHandle(), &info));
  EXPECT_EQ(0x03, info.version);
  EXPECT_EQ(2, info.fieldcount);
  EXPECT_EQ(0, info.memo);
  EXPECT_EQ(0, info.modified);
}

// Follows memo text from the field, which holds a block number, to the .DBT file, which holds the
// text. The file is divided into blocks of 512 bytes; block 0 is its header, so the first text
// goes into block 1.
TEST_F(DBFTableTest, MemoTextsRoundTripThroughTheMemoFile) {
  CDBase owner;
  DBF_HANDLE table = create(owner, {field("ID", DBF_DATA_TYPE_INTEGER, 3), field("NOTE", DBF_DATA_TYPE_MEMO, 10)},
                            "MEMO.DBF", false);
  ASSERT_TRUE(table);
  // Creating a table with a memo field creates the memo file beside it at once.
  ASSERT_TRUE(fileExists(path("MEMO.DBT")));
  EXPECT_NE(nullptr, dbf_getmemofile(table));
  const DBF_FIELD* note = dbf_getfieldptr(table, 1);
  const std::string longText(600, 'x');  // more than one block holds
  const char* texts[] = {"Első megjegyzés  ", "", longText.c_str()};
  for (const char* text : texts) {
    ASSERT_EQ(1, dbf_addrecord(table));
    EXPECT_EQ(1, dbf_putfield(table, note, text));
    ASSERT_EQ(1, dbf_putrecord(table, dbf_getposition(table)));
  }
  ASSERT_EQ(1, dbf_setposition(table, 0));
  // The block number is stored as eight digits, padded to the field's ten bytes.
  EXPECT_EQ("00000001  ", bytesOf(note));
  // Writing again reuses the record's block.
  EXPECT_EQ(1, dbf_putfield(table, note, "Első megjegyzés"));
  ASSERT_EQ(1, dbf_putrecord(table, 0));
  owner.Close();
  const std::string memoFile = readFile(path("MEMO.DBT"));
  // One header block and one for each of the three texts. The empty text takes a block too, and
  // the second write to record 0 has added none.
  EXPECT_EQ(512u * 4, memoFile.size());
  // dBASE III blocks: the text, then two 0x1A bytes.
  EXPECT_EQ("Első megjegyzés\x1a\x1a", memoFile.substr(512, strlen("Első megjegyzés") + 2));
  // Block 2 belongs to the empty text and begins directly with the end marks.
  EXPECT_EQ("\x1a\x1a", memoFile.substr(1024, 2));

  CDBase reopened(dbf_open(path("MEMO.DBF").c_str(), nullptr, 0, 0, nullptr));
  DBF_HANDLE read = reopened.GetHandle();
  ASSERT_TRUE(read);
  // Version byte 0x83 marks a table with a memo file, where one without has 0x03. The mask undoes
  // the sign of char.
  EXPECT_EQ(0x83, readFile(path("MEMO.DBF"))[0] & 0xFF);
  std::vector<std::string> back;
  for (unsigned i = 0; i < 3; i++) {
    ASSERT_EQ(1, dbf_setposition(read, i));
    back.push_back(valueOf(read, dbf_getfieldptr(read, 1)));
  }
  // A text has one block at most: 512 bytes less two end marks leave 510 of the 600, and the rest
  // is dropped without an error from the write.
  EXPECT_EQ((std::vector<std::string>{"Első megjegyzés", "", std::string(510, 'x')}), back);

  // A blank memo field names no block.
  CDBase plain;
  DBF_HANDLE blank = create(plain, {field("NOTE", DBF_DATA_TYPE_MEMO, 10)}, "B.DBF");
  ASSERT_TRUE(blank);
  // A field that was never written is reported as having no memo data, unlike the empty text
  // above, which has a block of its own.
  EXPECT_EQ(0u, dbf_getfield(blank, dbf_getfieldptr(blank, 0), nullptr, 0, DBF_DATA_TYPE_ANY));
  EXPECT_EQ(DBF_ERROR_NOMEMODATA, dbf_getlasterror(blank));
  EXPECT_STREQ("No memo data available", dbf_getlasterror_str(blank));
  EXPECT_EQ(0, dbf_memo_open(blank, nullptr));
  EXPECT_EQ(DBF_ERROR_NOMEMOFILE, dbf_getlasterror(blank));
  EXPECT_STREQ("", dbf_getlasterror_str(blank));
}

// Reading goes by the block itself, so both forms are read under either version byte. Writing goes
// by the table's version: 0x8B puts a marker before the text and 0x83 puts end marks after it.
TEST_F(DBFTableTest, BothMemoBlockFormsReadAndEachTableWritesItsOwn) {
  std::string header512(512, '\0');
  header512[0] = 3;  // next free block
  std::string fourth(512, ' ');
  // The marked form starts with four fixed bytes and a length stored low byte first. Here that is
  // 5 for "negy!", which begins at byte 8.
  const char marker[] = {char(0xFF), char(0xFF), 0x08, 0x00, 5, 0, 0, 0};
  fourth.replace(0, 8, marker, 8);
  fourth.replace(8, 5, "negy!");
  std::string third(512, '\0');
  third.replace(0, 10, "harom\x1a\x1a  ");
  const struct {
    unsigned char version;
    bool markedBlocks;
  } cases[] = {{0x8B, true}, {0x83, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(int(c.version));
    // Both files are written again for each version because the edit below changes block 2.
    writeFile(path("raw.dbt"), header512 + fourth + third);
    writeFile(path("raw.dbf"), header(c.version, 2, 65, 11) + descriptor("NOTE", 'M', 10) + "\r" + " 00000001  " +
                                   " 00000002  " + "\x1a");
    // The 1 opens the table for editing; the other opens in these tests pass 0 and are read-only.
    CDBase owner(dbf_open(path("raw.dbf").c_str(), nullptr, 1, 0, "raw"));
    DBF_HANDLE table = owner.GetHandle();
    ASSERT_TRUE(table);
    const DBF_FIELD* note = dbf_getfieldptr(table, 0);
    ASSERT_EQ(1, dbf_setposition(table, 0));
    EXPECT_EQ("negy!", valueOf(table, note));
    ASSERT_EQ(1, dbf_setposition(table, 1));
    EXPECT_EQ("harom", valueOf(table, note));
    // The byte 0x1A ends a memo text, so what follows it is lost and "új" reads back.
    EXPECT_EQ(1, dbf_putfield(table, note, "új\x1avége"));
    EXPECT_EQ("új", valueOf(table, note));
    owner.Close();
    // Block 2 starts at 1024, so the new text went into the record's existing block.
    const std::string block = readFile(path("raw.dbt")).substr(1024, 12);
    if (c.markedBlocks) {
      EXPECT_EQ(std::string(marker, 4), block.substr(0, 4));
    } else {
      // In UTF-8 "új" takes three bytes; with two end marks and seven zeros that makes 12. The
      // zeros show that the old text is cleared and not left behind the marks.
      EXPECT_EQ(std::string("új\x1a\x1a\0\0\0\0\0\0\0", 12), block);
    }
  }
}

// Makes memory run out in a child process, so the limit cannot harm the tests that follow. The
// child judges the outcome and passes it back as its exit code.
TEST_F(DBFTableTest, AFailedAllocationIsReportedAsOutOfMemory) {
#ifdef __SANITIZE_ADDRESS__
  // AddressSanitizer reserves its shadow memory up front, so no address-space limit leaves it room to run.
  GTEST_SKIP() << "an address-space limit cannot be set under AddressSanitizer";
#endif
  CDBase owner;
  DBF_HANDLE table = create(owner, {field("NAME", DBF_DATA_TYPE_CHAR, 10)});
  ASSERT_TRUE(table);
  const std::string huge(64u << 20, 'x');  // the text buffer must grow to hold a copy
  ::fflush(nullptr);
  // Output buffered before the fork would exist in both processes and could be printed twice,
  // hence the flush first.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Address space for what is mapped now and a little more, not for another copy.
    std::string maps = readFile("/proc/self/statm");
    // The first number in statm is the mapped size in pages, and std::stoul stops at the space
    // after it. Adding 16 MiB leaves room for small allocations but not for another 64 MiB text.
    struct rlimit limit;
    limit.rlim_cur = limit.rlim_max = (rlim_t)(std::stoul(maps) * (unsigned long)sysconf(_SC_PAGESIZE)) + (16u << 20);
    setrlimit(RLIMIT_AS, &limit);
    const int written = dbf_putfield(table, dbf_getfieldptr(table, 0), huge.c_str());
    const bool reported = dbf_getlasterror(table) == DBF_ERROR_OUTOFMEMORY &&
                          strcmp(dbf_getlasterror_str(table), "Out of memory") == 0;
    // The failed write must leave the ten blanks of the new record as they were.
    const bool untouched = bytesOf(dbf_getfieldptr(table, 0)) == std::string(10, ' ');
    // Leaves without running destructors or exit handlers, which belong to the parent and its open
    // table.
    _exit(written == 0 && reported && untouched ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(child, waitpid(child, &status, 0));
  // A child killed by a signal, as after a crash, fails here before its exit code is looked at.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(0, WEXITSTATUS(status)) << "the failed allocation was not reported as error 100";
  // The limit applied to the child alone, so the parent's table goes on working.
  EXPECT_EQ(1, dbf_putfield(table, dbf_getfieldptr(table, 0), "kicsi"));
}

// The header is 68 + 2 * 48 + 1 = 165 bytes long and a record takes 1 + 5 + 3 = 9. Version byte
// 0x04 goes with this layout, and 36 zero bytes stretch the usual 32-byte header to 68.
TEST_F(DBFTableTest, ALongHeaderTableReadsItsWideDescriptors) {
  // Header 68 bytes, descriptors 48 bytes: name at 0, letter at 32, length at 33.
  std::string bytes = header(0x04, 1, 68 + 2 * 48 + 1, 1 + 5 + 3) + std::string(36, '\0');
  for (const auto& f : {std::make_pair("NAME", 'C'), std::make_pair("QTY", 'N')}) {
    std::string wide(48, '\0');
    memcpy(&wide[0], f.first, strlen(f.first));
    wide[32] = f.second;
    wide[33] = char(f.second == 'C' ? 5 : 3);
    bytes += wide;
  }
  // After the carriage return come the flag byte, "Anna " in five bytes and "12 " in three.
  bytes += "\r Anna 12 \x1a";
  CDBase owner;
  DBF_HANDLE table = openBytes(owner, bytes);
  ASSERT_TRUE(table);
  ASSERT_EQ(2, dbf_getfieldcount(table));
  EXPECT_EQ(1u, dbf_getrecordcount(table));
  ASSERT_EQ(1, dbf_setposition(table, 0));
  EXPECT_EQ("Anna", valueOf(table, dbf_getfieldptr_name(table, "NAME")));
  EXPECT_EQ("12", valueOf(table, dbf_getfieldptr_name(table, "QTY")));
  EXPECT_EQ(DBF_DATA_TYPE_INTEGER, dbf_getfield_type(table, dbf_getfieldptr(table, 1)));
}

// The file has 65 + 3 * 7 + 1 = 87 bytes. The 22 after the header hold three whole records, and
// the end mark left over does not count as a fourth. The deleted record is counted and can still
// be read.
TEST_F(DBFTableTest, ARecordCountOfZeroIsTakenFromTheFileSize) {
  CDBase owner;
  DBF_HANDLE table = openBytes(owner, smallTable({" one   ", " two   ", "*three "}, 0));
  ASSERT_TRUE(table);
  EXPECT_EQ(3u, dbf_getrecordcount(table));
  ASSERT_EQ(1, dbf_setposition(table, 2));
  EXPECT_EQ("three", valueOf(table, dbf_getfieldptr(table, 0)));
  EXPECT_EQ(1, dbf_isrecorddeleted(table));
}

// Each case breaks one thing in a good table. A header or descriptor that makes no sense must stop
// the table from opening. Where just the records are missing or incomplete, the table opens and
// the bad positions are refused one by one.
TEST_F(DBFTableTest, DamagedFilesAreRefusedOrReadWithinTheRecord) {
  const std::string good = smallTable({" one   ", " two   "}, 2);
  std::string badMonth = good;
  badMonth[2] = 13;
  std::string badDay = good;
  badDay[3] = 0;
  std::string badVersion = good;
  badVersion[0] = 0x02;
  std::string fieldTooLong = good;
  fieldTooLong[32 + 16] = 40;  // NAME of 40 bytes in a record of 7
  std::string noRecordLength = good;
  noRecordLength[10] = noRecordLength[11] = 0;
  // The X stands where the carriage return belongs, at byte 64. The header length still says 65,
  // so the record is found.
  std::string noTerminator = header(0x03, 1, 65, 7) + descriptor("NAME", 'C', 6) + "X one   ";
  std::string hugeHeader = good;
  // The header length becomes 65535, far past the end, so no record position can lie inside the
  // file.
  hugeHeader[8] = hugeHeader[9] = char(0xFF);
  const struct {
    const char* what;
    std::string bytes;
    bool opens;
    // Counts the positions that can be reached, which may be fewer than the header promises: the
    // file cut at 65 + 7 + 3 claims two records but holds one and three bytes of the next.
    unsigned records;  // records that read
  } cases[] = {
    {"empty file", "", false, 0},
    {"truncated header", good.substr(0, 20), false, 0},
    {"month 13", badMonth, false, 0},
    {"day 0", badDay, false, 0},
    {"unknown version", badVersion, false, 0},
    {"field past the record", fieldTooLong, false, 0},
    {"record length 0", noRecordLength, false, 0},
    {"truncated descriptor", good.substr(0, 40), false, 0},
    {"no terminator", noTerminator, true, 1},
    {"header longer than the file", hugeHeader, true, 0},
    {"records cut short", good.substr(0, 65 + 7 + 3), true, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    CDBase owner;
    DBF_HANDLE table = openBytes(owner, c.bytes);
    // Stops the test on a mismatch, because the steps below depend on whether there is a handle.
    ASSERT_EQ(c.opens, table != nullptr);
    if (!table) continue;
    unsigned readable = 0;
    for (unsigned i = 0; i < dbf_getrecordcount(table); i++) {
      if (!dbf_setposition(table, i)) {
        EXPECT_EQ(DBF_ERROR_RECORD, dbf_getlasterror(table));
        continue;
      }
      readable++;
      // The values are thrown away; the point is that reading them stays within the record and
      // does not crash.
      for (int f = 0; f < dbf_getfieldcount(table); f++) valueOf(table, dbf_getfieldptr(table, f));
    }
    EXPECT_EQ(c.records, readable);
  }
}

}
