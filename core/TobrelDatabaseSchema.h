#ifndef KORVANE_TOBRELDATABASESCHEMA_H
#define KORVANE_TOBRELDATABASESCHEMA_H

namespace Korvane {

// The schema of database version 20090804 with its triggers and views. It
// begins by creating _comment, which stops it on a database that has it; the
// other tables are created only when missing, because a plug-in may have
// declared one of them (the payment modes) before the first start-up.
extern const char* const baseSchemaScript;

// The rows a new database starts with.
extern const char* const initialDataScript;

}

#endif
