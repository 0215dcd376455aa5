/*
 * Adds SQL functions to an SQLite connection: left padding in plain bytes, and pattern matching,
 * case mapping, LIKE and collations built on ICU. The two register functions at the end hand the
 * callbacks to SQLite, which then calls them with argument values while a statement runs. A
 * callback answers through its context, and one that returns without setting a result yields SQL
 * NULL. No state is shared between the functions; a compiled pattern or a collator is handed to
 * SQLite together with the function that closes it. Registration holds for one connection, so each
 * newly opened one needs it again.
 */
#include "TobrelDatabaseFunctions.h"

#include <sqlite3.h>
#include <unicode/uchar.h>
#include <unicode/ucol.h>
#include <unicode/uregex.h>
#include <unicode/ustring.h>
#include <unicode/utf8.h>

#include <cstring>
#include <string>
#include <vector>

namespace Korvane {

namespace {

// Counts bytes, not characters, in `length`. A NULL text is padded as if it were empty, and the
// pad repeats from its own start: lpad('7', 4, 'ab') has three bytes to fill and gives 'aba7'.
void lpadFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  const unsigned char* text = sqlite3_value_text(argv[0]);
  sqlite3_int64 textBytes = text ? sqlite3_value_bytes(argv[0]) : 0;
  sqlite3_int64 length = sqlite3_value_int64(argv[1]);
  const unsigned char* pad = sqlite3_value_text(argv[2]);
  sqlite3_int64 padBytes = pad ? sqlite3_value_bytes(argv[2]) : 0;
  // A NULL or empty pad becomes one space, which also keeps the modulo in the fill loop from
  // dividing by zero.
  if (padBytes == 0) {
    pad = reinterpret_cast<const unsigned char*>(" ");
    padBytes = 1;
  }
  if (length <= 0) {
    sqlite3_result_text(context, "", 0, SQLITE_STATIC);
    return;
  }
  // The limit of -1 only reads the connection's setting. Testing it before the allocation stops a
  // huge requested length from claiming memory.
  if (length > sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LENGTH, -1)) {
    sqlite3_result_error_toobig(context);
    return;
  }
  // Text that is long enough keeps its first `length` bytes: lpad('abcdef', 4, 'x') gives 'abcd'.
  if (textBytes >= length) {
    sqlite3_result_text64(context, reinterpret_cast<const char*>(text), sqlite3_uint64(length), SQLITE_TRANSIENT, SQLITE_UTF8);
    return;
  }
  char* result = static_cast<char*>(sqlite3_malloc64(sqlite3_uint64(length)));
  if (!result) {
    sqlite3_result_error_nomem(context);
    return;
  }
  sqlite3_int64 fill = length - textBytes;
  for (sqlite3_int64 i = 0; i < fill; i++) result[i] = char(pad[i % padBytes]);
  if (textBytes > 0) memcpy(result + fill, text, size_t(textBytes));
  // SQLite takes over the buffer and releases it with sqlite3_free, so it must come from SQLite's
  // allocator and must not be freed here.
  sqlite3_result_text64(context, result, sqlite3_uint64(length), sqlite3_free, SQLITE_UTF8);
}

// sqlite3_result_error copies the text, so the message can be freed at once. If it could not be
// allocated, the bare function name is reported instead.
void reportICUError(sqlite3_context* context, const char* where, UErrorCode status) {
  char* message = sqlite3_mprintf("ICU error: %s(): %s", where, u_errorName(status));
  sqlite3_result_error(context, message ? message : where, -1);
  sqlite3_free(message);
}

void closeExpression(void* expression) { uregex_close(static_cast<URegularExpression*>(expression)); }

// regexp(pattern, text): 1 when the whole text matches the ICU pattern.
void regexpFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  // The function is registered for any number of arguments, so the count has to be tested before
  // argv is read.
  if (argc != 2) {
    sqlite3_result_error(context, "wrong number of arguments to function regexp()", -1);
    return;
  }
  // Looks for the expression compiled by an earlier call, stored under argument 0, so that a
  // constant pattern is not compiled again for each row.
  URegularExpression* expression = static_cast<URegularExpression*>(sqlite3_get_auxdata(context, 0));
  if (!expression) {
    const UChar* pattern = static_cast<const UChar*>(sqlite3_value_text16(argv[0]));
    if (!pattern) return;
    UErrorCode status = U_ZERO_ERROR;
    expression = uregex_open(pattern, -1, 0, nullptr, &status);
    if (U_FAILURE(status)) {
      uregex_close(expression);
      reportICUError(context, "uregex_open", status);
      return;
    }
    // The compiled pattern stays with the statement while its argument is constant.
    sqlite3_set_auxdata(context, 0, expression, closeExpression);
    // SQLite may discard the stored expression straight away, for instance when memory is short,
    // and closes it then. The old pointer could be dangling, so it is fetched again.
    expression = static_cast<URegularExpression*>(sqlite3_get_auxdata(context, 0));
    if (!expression) {
      sqlite3_result_error_nomem(context);
      return;
    }
  }
  const UChar* text = static_cast<const UChar*>(sqlite3_value_text16(argv[1]));
  if (!text) return;
  UErrorCode status = U_ZERO_ERROR;
  uregex_setText(expression, text, -1, &status);
  if (U_FAILURE(status)) {
    reportICUError(context, "uregex_setText", status);
    return;
  }
  UBool matched = uregex_matches(expression, 0, &status);
  static const UChar nothing[1] = {0};
  // The reset needs a status of its own: ICU calls do nothing when handed a failed status, and the
  // outcome of the match must survive until it is reported below.
  UErrorCode resetStatus = U_ZERO_ERROR;
  // The text belongs to SQLite: the expression must not keep pointing at it.
  uregex_setText(expression, nothing, 0, &resetStatus);
  if (U_FAILURE(status)) {
    reportICUError(context, "uregex_matches", status);
    return;
  }
  sqlite3_result_int(context, matched ? 1 : 0);
}

// ICU maps the letters of plain ASCII text, without a locale, as ASCII does;
// so such text (codes and most names of the lookups) is mapped here at once.
bool changedASCIICase(sqlite3_context* context, sqlite3_value* value, bool toUpper) {
  // Answers false, with no result set, for NULL or for text with any byte from 0x80 up; the caller
  // then goes on to ICU. The byte count is asked for after the text, because fetching the text may
  // convert the value.
  const unsigned char* text = sqlite3_value_text(value);
  if (!text) return false;
  const int bytes = sqlite3_value_bytes(value);
  std::string result(reinterpret_cast<const char*>(text), size_t(bytes));
  for (char& c : result) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
    if (toUpper && c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    if (!toUpper && c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  }
  sqlite3_result_text(context, result.data(), int(result.size()), SQLITE_TRANSIENT);
  return true;
}

// lower(text [, locale]) and upper(text [, locale]) with ICU's case mapping.
void changeCase(sqlite3_context* context, int argc, sqlite3_value** argv, bool toUpper) {
  if (sqlite3_value_type(argv[0]) == SQLITE_NULL) return;
  // A given locale rules out the shortcut, since it can change even ASCII letters: Turkish maps
  // 'i' to a dotted capital.
  if (argc == 1 && changedASCIICase(context, argv[0], toUpper)) return;
  const UChar* text = static_cast<const UChar*>(sqlite3_value_text16(argv[0]));
  if (!text) return;
  int32_t units = sqlite3_value_bytes16(argv[0]) / int32_t(sizeof(UChar));
  const char* locale = argc == 2 ? reinterpret_cast<const char*>(sqlite3_value_text(argv[1])) : nullptr;
  std::vector<UChar> result(size_t(units) + 1);
  // Case mapping can lengthen text. Upper-casing "ßß" starts with room for 3 units but needs 4, so
  // the first pass overflows and reports 4, the buffer grows to 5 and the second pass fits.
  for (int attempt = 0; attempt < 2; attempt++) {
    UErrorCode status = U_ZERO_ERROR;
    int32_t produced = toUpper ? u_strToUpper(result.data(), int32_t(result.size()), text, units, locale, &status)
                               : u_strToLower(result.data(), int32_t(result.size()), text, units, locale, &status);
    if (status == U_BUFFER_OVERFLOW_ERROR && attempt == 0) {
      result.resize(size_t(produced) + 1);
      continue;
    }
    if (U_FAILURE(status)) {
      reportICUError(context, toUpper ? "u_strToUpper" : "u_strToLower", status);
      return;
    }
    // SQLite wants the length in bytes: 4 units are passed as 8.
    sqlite3_result_text16(context, result.data(), produced * int(sizeof(UChar)), SQLITE_TRANSIENT);
    return;
  }
}

void lowerFunction(sqlite3_context* context, int argc, sqlite3_value** argv) { changeCase(context, argc, argv, false); }
void upperFunction(sqlite3_context* context, int argc, sqlite3_value** argv) { changeCase(context, argc, argv, true); }

// One element of a LIKE pattern.
struct LikeToken {
  enum Kind { Literal, AnyOne, AnyRun } kind;
  // Has a meaning only for Literal. It is negative for an ill-formed byte sequence, which is kept
  // unfolded.
  UChar32 folded;
};

// Yields one entry per character, so that '_' covers a whole character however many bytes it
// takes. Folding is one to one as well: 'ß' does not become "ss".
std::vector<UChar32> foldedCodePoints(const unsigned char* text, int32_t bytes) {
  std::vector<UChar32> points;
  int32_t at = 0;
  while (at < bytes) {
    UChar32 c;
    U8_NEXT(text, at, bytes, c);
    points.push_back(c < 0 ? c : u_foldCase(c, U_FOLD_CASE_DEFAULT));
  }
  return points;
}

// Matches with one remembered '%' at a time, so that no pattern can make the
// match take more than the product of the two lengths.
bool likeMatches(const std::vector<LikeToken>& pattern, const std::vector<UChar32>& text) {
  // `starToken` is the index of the latest '%', with size_t(-1) for none, and `starText` is where
  // the text after its run is currently assumed to begin.
  size_t p = 0, t = 0, starToken = size_t(-1), starText = 0;
  while (t < text.size()) {
    if (p < pattern.size() && pattern[p].kind == LikeToken::AnyRun) {
      starToken = p++;
      starText = t;
    } else if (p < pattern.size() && (pattern[p].kind == LikeToken::AnyOne || pattern[p].folded == text[t])) {
      p++;
      t++;
    } else if (starToken != size_t(-1)) {
      // On a mismatch the latest '%' swallows one more character and matching resumes behind it.
      // With a%bc and "abxbc", 'c' fails on 'x', the run grows from "" to "b" and then "bx", and
      // "bc" fits. Earlier '%' need no second try, as their parts already matched at the earliest
      // place.
      p = starToken + 1;
      t = ++starText;
    } else {
      return false;
    }
  }
  while (p < pattern.size() && pattern[p].kind == LikeToken::AnyRun) p++;
  // Trailing '%' match nothing, so "a%" takes "a"; any other token left over means the text was
  // too short.
  return p == pattern.size();
}

// like(pattern, text [, escape]): SQL LIKE with ICU case folding.
void likeFunction(sqlite3_context* context, int argc, sqlite3_value** argv) {
  // The pattern comes first because SQLite turns `text LIKE pattern` into like(pattern, text).
  const unsigned char* patternText = sqlite3_value_text(argv[0]);
  int32_t patternBytes = sqlite3_value_bytes(argv[0]);
  const unsigned char* text = sqlite3_value_text(argv[1]);
  int32_t textBytes = sqlite3_value_bytes(argv[1]);
  if (!patternText || !text) return;
  if (patternBytes > sqlite3_limit(sqlite3_context_db_handle(context), SQLITE_LIMIT_LIKE_PATTERN_LENGTH, -1)) {
    sqlite3_result_error(context, "LIKE or GLOB pattern too complex", -1);
    return;
  }
  UChar32 escape = -1;
  if (argc == 3) {
    const unsigned char* escapeText = sqlite3_value_text(argv[2]);
    if (!escapeText) return;
    int32_t escapeBytes = sqlite3_value_bytes(argv[2]);
    int32_t at = 0;
    if (escapeBytes > 0) U8_NEXT(escapeText, at, escapeBytes, escape);
    // One character may take several bytes, so the test is that decoding it used them all; 'é'
    // passes with 2, 'ab' stops at 1 and is refused.
    if (escapeBytes == 0 || at != escapeBytes || escape < 0) {
      sqlite3_result_error(context, "ESCAPE expression must be a single character", -1);
      return;
    }
  }
  std::vector<LikeToken> pattern;
  int32_t at = 0;
  while (at < patternBytes) {
    UChar32 c;
    U8_NEXT(patternText, at, patternBytes, c);
    // The character after the escape is taken literally, so 10\% with escape '\' matches only
    // "10%". An escape that ends the pattern is treated like an ordinary character.
    if (c == escape && at < patternBytes) {
      U8_NEXT(patternText, at, patternBytes, c);
      pattern.push_back({LikeToken::Literal, c < 0 ? c : u_foldCase(c, U_FOLD_CASE_DEFAULT)});
    } else if (c == '%') {
      // Neighbouring '%' collapse into one token, as a second run adds nothing: "a%%b" becomes
      // three tokens.
      if (pattern.empty() || pattern.back().kind != LikeToken::AnyRun) pattern.push_back({LikeToken::AnyRun, 0});
    } else if (c == '_') {
      pattern.push_back({LikeToken::AnyOne, 0});
    } else {
      pattern.push_back({LikeToken::Literal, c < 0 ? c : u_foldCase(c, U_FOLD_CASE_DEFAULT)});
    }
  }
  sqlite3_result_int(context, likeMatches(pattern, foldedCodePoints(text, textBytes)) ? 1 : 0);
}

// SQLite passes lengths in bytes and text without a promised terminator, so both are halved to
// UTF-16 units for ICU.
int compareCollated(void* collator, int leftBytes, const void* left, int rightBytes, const void* right) {
  UCollationResult result = ucol_strcoll(static_cast<UCollator*>(collator), static_cast<const UChar*>(left),
                                         leftBytes / int(sizeof(UChar)), static_cast<const UChar*>(right),
                                         rightBytes / int(sizeof(UChar)));
  return result == UCOL_LESS ? -1 : result == UCOL_GREATER ? 1 : 0;
}

void closeCollator(void* collator) { ucol_close(static_cast<UCollator*>(collator)); }

// icu_load_collation(locale, name): a collation `name` on this connection.
void loadCollationFunction(sqlite3_context* context, int, sqlite3_value** argv) {
  const char* locale = reinterpret_cast<const char*>(sqlite3_value_text(argv[0]));
  const char* name = reinterpret_cast<const char*>(sqlite3_value_text(argv[1]));
  if (!locale || !name) return;
  UErrorCode status = U_ZERO_ERROR;
  UCollator* collator = ucol_open(locale, &status);
  if (U_FAILURE(status)) {
    ucol_close(collator);
    reportICUError(context, "ucol_open", status);
    return;
  }
  sqlite3* db = sqlite3_context_db_handle(context);
  // On success SQLite owns the collator and calls closeCollator when the collation is replaced or
  // the connection closes. On failure this call does not run the destructor, so the collator is
  // closed here.
  if (sqlite3_create_collation_v2(db, name, SQLITE_UTF16, collator, compareCollated, closeCollator) != SQLITE_OK) {
    ucol_close(collator);
    sqlite3_result_error(context, sqlite3_errmsg(db), -1);
  }
}

struct FunctionEntry {
  const char* name;
  int arguments;
  int encoding;
  void (*function)(sqlite3_context*, int, sqlite3_value**);
};

// An argument count of -1 accepts any number. lower and upper appear for both encodings so SQLite
// can pick the closer one; these entries and the like ones take the place of its built-in versions
// on the connection.
const FunctionEntry icuFunctions[] = {
  {"regexp", -1, SQLITE_ANY, regexpFunction},
  {"lower", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, lowerFunction},
  {"lower", 2, SQLITE_UTF16 | SQLITE_DETERMINISTIC, lowerFunction},
  {"upper", 1, SQLITE_UTF16 | SQLITE_DETERMINISTIC, upperFunction},
  {"upper", 2, SQLITE_UTF16 | SQLITE_DETERMINISTIC, upperFunction},
  {"lower", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, lowerFunction},
  {"lower", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, lowerFunction},
  {"upper", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, upperFunction},
  {"upper", 2, SQLITE_UTF8 | SQLITE_DETERMINISTIC, upperFunction},
  {"like", 2, SQLITE_UTF8, likeFunction},
  {"like", 3, SQLITE_UTF8, likeFunction},
  {"icu_load_collation", 2, SQLITE_UTF8, loadCollationFunction},
};

}

// connect() registers the ICU functions only after this has answered SQLITE_OK.
int registerPaddingFunctions(sqlite3* db) {
  return sqlite3_create_function(db, "lpad", 3, SQLITE_UTF8, nullptr, lpadFunction, nullptr, nullptr);
}

// Entries registered before a failing one stay on the connection.
int registerICUFunctions(sqlite3* db) {
  for (const FunctionEntry& entry : icuFunctions) {
    int rc = sqlite3_create_function(db, entry.name, entry.arguments, entry.encoding, nullptr, entry.function, nullptr, nullptr);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

}
