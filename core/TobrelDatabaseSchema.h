#ifndef KORVANE_TOBRELDATABASESCHEMA_H
#define KORVANE_TOBRELDATABASESCHEMA_H

namespace Korvane {

// The schema of database version 20090804 with its triggers and views; it
// begins by creating _comment, which stops it on a database that has it.
extern const char* const baseSchemaScript;

// The rows a new database starts with.
extern const char* const initialDataScript;

}

#endif
