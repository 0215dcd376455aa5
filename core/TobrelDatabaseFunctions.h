#ifndef KORVANE_TOBRELDATABASEFUNCTIONS_H
#define KORVANE_TOBRELDATABASEFUNCTIONS_H

struct sqlite3;

namespace Korvane {

// lpad(text, length, pad): `text` cut or padded on the left to `length` bytes.
int registerPaddingFunctions(sqlite3* db);

// regexp, lower, upper, like and icu_load_collation over ICU; stops at the
// first registration that fails and answers its SQLite result code.
int registerICUFunctions(sqlite3* db);

}

#endif
