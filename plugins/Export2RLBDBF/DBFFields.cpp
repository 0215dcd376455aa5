/*
 * Converts between C values and the blank-padded text that fields hold in the current record's
 * buffer. The typed writers format their value and end in dbf_putfield, which checks the text
 * against the field's type and stores it, or hands it to putMemo. Most readers get trimmed text
 * from dbf_getfield and parse it. The time_t and struct tm functions call each other: one handles
 * the number types as seconds, the other the date types as digits in local time.
 */
#include "DBFData.h"

#include <clocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

using namespace DBFInternal;

namespace {

const char* const NUMBER_CHARACTERS = "+-.,0123456789";
// The question mark can be stored too; dbf_getfield_bool reads it as false.
const char* const LOGICAL_CHARACTERS = "YyNnFfTt?";

// strtod and snprintf follow the locale's decimal character, while putFloat stores a point, so
// values are converted on the way in and out.
char localePoint() {
  const struct lconv* conventions = localeconv();
  return conventions && conventions->decimal_point && *conventions->decimal_point ? *conventions->decimal_point : '.';
}

void replaceFirstPoint(char* text, char point) {
  char* found = strpbrk(text, ",.");
  if (found) *found = point;
}

// Reads exactly `count` digits at `text`; false when any is not a digit.
bool digits(const char* text, int count, int& value) {
  value = 0;
  for (int i = 0; i < count; i++) {
    // A terminating zero is no digit either, so a short text ends the loop before anything behind
    // it is read. After a failure value holds a partial number.
    if (text[i] < '0' || text[i] > '9') return false;
    value = value * 10 + (text[i] - '0');
  }
  return true;
}

// The day is checked against 31 whatever the month is.
bool validDay(int month, int day) { return month >= 1 && month <= 12 && day >= 1 && day <= 31; }

bool validTime(int hour, int minute, int second, int milliseconds) {
  return hour >= 0 && hour <= 23 && minute >= 0 && minute <= 59 && second >= 0 && second <= 59 && milliseconds >= 0 &&
         milliseconds <= 999;
}

// A date text for a date field: its first eight characters are digits of
// a year, a month 1 to 12 and a day 1 to 31.
bool dateText(const char* text) {
  int year = 0, month = 0, day = 0;
  // Longer text passes as well; fill later cuts it to the field's length.
  if (strlen(text) < 8) return false;
  return digits(text, 4, year) && digits(text + 4, 2, month) && digits(text + 6, 2, day) && validDay(month, day);
}

// The handle's text buffer holding a copy of `text`.
char* copyText(DBF_HANDLE handle, const char* text) {
  const size_t length = strlen(text);
  if (handle->textsize < length + 1) {
    // The result goes to a separate pointer because a failed realloc leaves the old block alive,
    // and the handle must keep owning it.
    char* grown = (char*)realloc(handle->text, length + 1);
    if (!grown) {
      setError(handle, DBF_ERROR_OUTOFMEMORY, "Out of memory");
      return nullptr;
    }
    handle->text = grown;
    handle->textsize = length + 1;
  }
  memcpy(handle->text, text, length + 1);
  return handle->text;
}

// Works in place and returns a pointer into the same buffer, so the result must not be freed.
char* trimmed(char* text) {
  while (*text == ' ') text++;
  size_t length = strlen(text);
  while (length > 0 && text[length - 1] == ' ') text[--length] = 0;
  return text;
}

// Left-aligns the text and writes no terminating zero, since the next byte may belong to another
// field. With length 5, "AB" is stored with three blanks after it and "ABCDEFG" as "ABCDE".
void fill(const DBF_FIELD* field, const char* text, size_t length) {
  memset(field->ptr, ' ', (size_t)field->length);
  memcpy(field->ptr, text, length < (size_t)field->length ? length : (size_t)field->length);
}

// Normalises a number to the six decimals of "%f", then fits it to the field. "3,14" becomes
// "3.140000"; a field of length 6 gets "3.140" and a blank, one of length 12 with 8 decimals gets
// "3.14000000" and two blanks.
void putFloat(const DBF_FIELD* field, char* text) {
  const char point = localePoint();
  replaceFirstPoint(text, point);
  // The largest double needs 309 digits before the point, so "%f" fits with room to spare.
  char formatted[512];
  snprintf(formatted, sizeof formatted, "%f", strtod(text, nullptr));
  replaceFirstPoint(formatted, '.');
  size_t length = strlen(formatted);
  const size_t room = (size_t)field->length;
  const bool cut = length > room;
  // One character less than the room is kept, which leaves the last byte blank.
  if (cut) length = room > 0 ? room - 1 : 0;
  formatted[length] = 0;
  const char* dot = strchr(formatted, '.');
  if (dot) {
    int carried = int(formatted + length - dot - 1);
    // Adds zeros up to the field's decimals. After a cut the reserved blank counts as used, so no
    // zero can take its place.
    while (carried < field->decimals && length + (cut ? 1 : 0) < room && length + 1 < sizeof formatted) {
      formatted[length++] = '0';
      carried++;
    }
  }
  // A cut value ends in a blank where a zero byte would make other readers refuse the number.
  memset(field->ptr, ' ', room);
  memcpy(field->ptr, formatted, length);
}

void putInteger(const DBF_FIELD* field, const char* text) {
  char formatted[32];
  // strtoll stops at the first character that is not part of an integer, so "12.7" is stored as
  // "12".
  snprintf(formatted, sizeof formatted, "%lld", strtoll(text, nullptr, 10));
  fill(field, formatted, strlen(formatted));
}

}

extern "C" {

int dbf_putfield(DBF_HANDLE handle, const DBF_FIELD* field, const char* text) {
  if (!validField(handle, field) || !handle->editable) {
    setError(handle, DBF_ERROR_FIELD, "Not a valid field index");
    return 0;
  }
  // The checks below trim and edit the text in place, so they work on the handle's copy and leave
  // the caller's string alone. Null counts as empty text.
  char* value = copyText(handle, text ? text : "");
  if (!value) return 0;
  switch (field->type) {
    case DBF_DATA_TYPE_INTEGER:
    case DBF_DATA_TYPE_FLOAT: {
      value = trimmed(value);
      // Exponents, inner blanks and words such as "nan" are refused here.
      if (strspn(value, NUMBER_CHARACTERS) != strlen(value)) {
        setError(handle, DBF_ERROR_WRITE, "Invalid type (not a FLOAT/NUMERIC)");
        return 0;
      }
      // An empty number is stored as blanks, not as 0.
      if (!*value)
        fill(field, "", 0);
      else if (field->type == DBF_DATA_TYPE_INTEGER)
        putInteger(field, value);
      else
        putFloat(field, value);
      return 1;
    }
    case DBF_DATA_TYPE_DATE:
      if (!dateText(value)) {
        setError(handle, DBF_ERROR_WRITE, "Invalid type (not a DATE)");
        return 0;
      }
      break;
    case DBF_DATA_TYPE_BOOLEAN:
      // strchr also finds the terminating zero, so empty text has to be ruled out first. Only the
      // first character is tested; a field of length 1 keeps the "T" of "True".
      if (!*value || !strchr(LOGICAL_CHARACTERS, *value)) {
        setError(handle, DBF_ERROR_WRITE, "Invalid type (not a LOGICAL)");
        return 0;
      }
      break;
    case DBF_DATA_TYPE_MEMO: return putMemo(handle, field, value);
    // Character, time and datetime fields take any text, cut or padded to their length.
    default: break;
  }
  fill(field, value, strlen(value));
  return 1;
}

int dbf_putfield_bool(DBF_HANDLE handle, const DBF_FIELD* field, int value) {
  return dbf_putfield(handle, field, value ? "T" : "F");
}

// The digits still have to pass the check for the field's own type, so 20240131 can be written to
// a date field.
int dbf_putfield_numeric(DBF_HANDLE handle, const DBF_FIELD* field, long value) {
  char text[32];
  snprintf(text, sizeof text, "%ld", value);
  return dbf_putfield(handle, field, text);
}

int dbf_putfield_float(DBF_HANDLE handle, const DBF_FIELD* field, double value) {
  char text[512];
  // May print a comma under some locales; dbf_putfield accepts both characters and putFloat stores
  // a point.
  snprintf(text, sizeof text, "%f", value);
  return dbf_putfield(handle, field, text);
}

// The type selects the conversion and may differ from the field's own, which lets a character
// field receive date digits. As a float, 10 seconds and 250 milliseconds become 10.25.
int dbf_putfield_time(DBF_HANDLE handle, const DBF_FIELD* field, time_t value, int milliseconds, int type) {
  if (type < 0) type = dbf_getfield_type(handle, field);
  switch (type) {
    case DBF_DATA_TYPE_INTEGER:
    case DBF_DATA_TYPE_MEMO: return dbf_putfield_numeric(handle, field, (long)value);
    case DBF_DATA_TYPE_FLOAT: return dbf_putfield_float(handle, field, (double)value + milliseconds / 1000.0);
    case DBF_DATA_TYPE_DATE:
    case DBF_DATA_TYPE_TIME:
    case DBF_DATA_TYPE_DATETIME: {
      struct tm local;
      if (!localtime_r(&value, &local)) return 0;
      return dbf_putfield_tm(handle, field, &local, milliseconds, type);
    }
    default: return 0;
  }
}

int dbf_putfield_tm(DBF_HANDLE handle, const DBF_FIELD* field, const struct tm* value, int milliseconds, int type) {
  if (type < 0) type = dbf_getfield_type(handle, field);
  // Accepts years counted from 1900 as well as full years: 124 and 2024 both give 2024.
  const int year = value->tm_year < 1900 ? value->tm_year + 1900 : value->tm_year;
  char text[64];
  switch (type) {
    case DBF_DATA_TYPE_DATE:
      snprintf(text, sizeof text, "%04d%02d%02d", year, value->tm_mon + 1, value->tm_mday);
      return dbf_putfield(handle, field, text);
    case DBF_DATA_TYPE_TIME:
      // Fixed widths without separators, as dbf_parsedate expects: 14:05:09 and 7 milliseconds
      // give "140509007".
      snprintf(text, sizeof text, "%02d%02d%02d%03d", value->tm_hour, value->tm_min, value->tm_sec, milliseconds % 1000);
      return dbf_putfield(handle, field, text);
    case DBF_DATA_TYPE_DATETIME:
      snprintf(text, sizeof text, "%04d%02d%02d%02d%02d%02d%03d", year, value->tm_mon + 1, value->tm_mday, value->tm_hour,
               value->tm_min, value->tm_sec, milliseconds % 1000);
      return dbf_putfield(handle, field, text);
    case DBF_DATA_TYPE_INTEGER:
    case DBF_DATA_TYPE_FLOAT:
    case DBF_DATA_TYPE_MEMO: {
      // mktime normalises the struct it is given, so it gets a copy of the caller's const value.
      // dbf_putfield_time handles these types itself and does not call back.
      struct tm copy = *value;
      return dbf_putfield_time(handle, field, mktime(&copy), milliseconds, type);
    }
    default: return 0;
  }
}

size_t dbf_getfield(DBF_HANDLE handle, const DBF_FIELD* field, char* buffer, size_t size, int type) {
  if (!validField(handle, field)) {
    setError(handle, DBF_ERROR_FIELD, "Invalid field index");
    return 0;
  }
  if (type != DBF_DATA_TYPE_ANY && type != field->type) {
    setError(handle, DBF_ERROR_FIELD, "Unexpected field type");
    return 0;
  }
  // Has to come before the copy below, because the value of a memo field comes from getMemo and
  // not from the bytes in the record.
  if (field->type == DBF_DATA_TYPE_MEMO) return getMemo(handle, field, buffer, size);
  // Holds a field of up to 255 bytes and the terminating zero.
  char value[256];
  size_t length = (size_t)field->length;
  memcpy(value, field->ptr, length);
  value[length] = 0;
  while (length > 0 && value[length - 1] == ' ') value[--length] = 0;
  // Gives the text the decimal character that strtod expects in dbf_getfield_float; other callers
  // see the locale's character too.
  if (field->type == DBF_DATA_TYPE_FLOAT) replaceFirstPoint(value, localePoint());
  if (!buffer) {
    const char* start = value;
    while (*start == ' ') start++;
    return strlen(start);
  }
  if (size == 0) return 0;
  snprintf(buffer, size, "%s", value);
  size_t lead = strspn(buffer, " ");
  // Source and target overlap, hence memmove. The extra byte moves the terminating zero along.
  memmove(buffer, buffer + lead, strlen(buffer + lead) + 1);
  return strlen(buffer);
}

int dbf_getfield_numeric(DBF_HANDLE handle, const DBF_FIELD* field, long* value) {
  const int type = dbf_getfield_type(handle, field);
  char text[256];
  // A date is read as one number, 31 January 2024 as 20240131. A blank field has length 0 and
  // counts as a failure.
  if ((type != DBF_DATA_TYPE_INTEGER && type != DBF_DATA_TYPE_DATE && type != DBF_DATA_TYPE_MEMO) ||
      dbf_getfield(handle, field, text, sizeof text, type) == 0) {
    setError(handle, DBF_ERROR_FIELD, "Invalid field type (not a NUMERIC)");
    return 0;
  }
  *value = strtol(text, nullptr, 10);
  return 1;
}

int dbf_getfield_float(DBF_HANDLE handle, const DBF_FIELD* field, double* value) {
  if (dbf_getfield_type(handle, field) != DBF_DATA_TYPE_FLOAT) {
    setError(handle, DBF_ERROR_TYPE, "Invalid type (not a FLOAT)");
    return 0;
  }
  char text[21];
  // A blank field gives empty text, which strtod turns into 0, so the call succeeds where
  // dbf_getfield_numeric would fail.
  dbf_getfield(handle, field, text, sizeof text, DBF_DATA_TYPE_FLOAT);
  *value = strtod(text, nullptr);
  return 1;
}

int dbf_getfield_bool(DBF_HANDLE handle, const DBF_FIELD* field, int* value) {
  if (dbf_getfield_type(handle, field) != DBF_DATA_TYPE_BOOLEAN) {
    setError(handle, DBF_ERROR_TYPE, "Invalid type (not a LOGICAL)");
    return 0;
  }
  // Looks straight at the record buffer; a blank or a question mark gives 0 and still succeeds.
  const char flag = field->ptr[0];
  *value = flag == 'Y' || flag == 'y' || flag == 'T' || flag == 't';
  return 1;
}

// The number types write through milliseconds without a test, so it must not be null for them.
int dbf_getfield_time(DBF_HANDLE handle, const DBF_FIELD* field, time_t* value, int* milliseconds) {
  switch (dbf_getfield_type(handle, field)) {
    case DBF_DATA_TYPE_INTEGER:
    case DBF_DATA_TYPE_MEMO: {
      long seconds = 0;
      if (!dbf_getfield_numeric(handle, field, &seconds)) return 0;
      *value = (time_t)seconds;
      *milliseconds = 0;
      return 1;
    }
    case DBF_DATA_TYPE_FLOAT: {
      double seconds = 0;
      if (!dbf_getfield_float(handle, field, &seconds)) return 0;
      // Rounding down keeps the milliseconds from going negative: -1.25 becomes -2 seconds and 750
      // milliseconds.
      const double whole = floor(seconds);
      *value = (time_t)whole;
      *milliseconds = (int)((seconds - whole) * 1000);
      return 1;
    }
    case DBF_DATA_TYPE_DATE:
    case DBF_DATA_TYPE_TIME:
    case DBF_DATA_TYPE_DATETIME: {
      struct tm local;
      if (!dbf_getfield_tm(handle, field, &local, milliseconds)) return 0;
      *value = mktime(&local);
      return 1;
    }
    default: return 0;
  }
}

int dbf_getfield_tm(DBF_HANDLE handle, const DBF_FIELD* field, struct tm* value, int* milliseconds) {
  const int type = dbf_getfield_type(handle, field);
  switch (type) {
    case DBF_DATA_TYPE_INTEGER:
    case DBF_DATA_TYPE_FLOAT:
    case DBF_DATA_TYPE_MEMO: {
      time_t seconds = 0;
      // dbf_getfield_time calls back here only for the date types, so the two functions cannot
      // loop.
      if (!dbf_getfield_time(handle, field, &seconds, milliseconds)) return 0;
      return localtime_r(&seconds, value) != nullptr;
    }
    case DBF_DATA_TYPE_DATE:
    case DBF_DATA_TYPE_TIME:
    case DBF_DATA_TYPE_DATETIME: {
      char text[80];
      dbf_getfield(handle, field, text, sizeof text, DBF_DATA_TYPE_ANY);
      return dbf_parsedate(text, value, milliseconds, type);
    }
    default: return 0;
  }
}

// Needs exactly 8 digits for a date, 9 for a time and 17 for both. "20240131140509007" is 31
// January 2024, 14:05:09 and 7 milliseconds. The outputs are written only after the whole text has
// passed, and either may be null.
int dbf_parsedate(const char* text, struct tm* out, int* milliseconds, int type) {
  // Parts that the type lacks keep these values: a time alone falls on 1 January 1900, a date
  // alone on midnight.
  int year = 1900, month = 1, day = 1, hour = 0, minute = 0, second = 0, millis = 0;
  const size_t length = text ? strlen(text) : 0;
  const char* time = text;
  switch (type) {
    case DBF_DATA_TYPE_DATE:
    case DBF_DATA_TYPE_DATETIME:
      // The length is compared first, so null text, counted as length 0, fails before it is read.
      if (length != (type == DBF_DATA_TYPE_DATE ? 8u : 17u) || !digits(text, 4, year) || !digits(text + 4, 2, month) ||
          !digits(text + 6, 2, day) || !validDay(month, day))
        return 0;
      time = text + 8;
      if (type == DBF_DATA_TYPE_DATE) break;
      // A datetime continues with its last nine digits; the length test below is for a time alone,
      // as the full 17 were checked above.
      [[fallthrough]];
    case DBF_DATA_TYPE_TIME:
      if ((type == DBF_DATA_TYPE_TIME && length != 9) || !digits(time, 2, hour) || !digits(time + 2, 2, minute) ||
          !digits(time + 4, 2, second) || !digits(time + 6, 3, millis) || !validTime(hour, minute, second, millis))
        return 0;
      break;
    default: return 0;
  }
  if (out) {
    memset(out, 0, sizeof *out);
    out->tm_year = year - 1900;
    out->tm_mon = month - 1;
    out->tm_mday = day;
    out->tm_hour = hour;
    out->tm_min = minute;
    out->tm_sec = second;
    // A negative value lets mktime work out whether daylight saving time applies.
    out->tm_isdst = -1;
  }
  if (milliseconds) *milliseconds = millis;
  return 1;
}

int dbf_isvaliddate(const char* text, int type) { return dbf_parsedate(text, nullptr, nullptr, type); }

}
