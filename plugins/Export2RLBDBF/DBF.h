#ifndef KORVANE_DBF_H
#define KORVANE_DBF_H

// dBASE tables (".DBF") with an optional memo file, as plain functions over
// an opaque table handle. Every file access goes through a minizip
// file-function table. Results are 1/0 for success/failure unless stated;
// failures also set the handle's last error (code and text).

#include <minizip/ioapi.h>

#include <ctime>

extern "C" {

// Field type numbers; the letter stored for each is DBF_TYPE_LETTERS[number].
enum {
  DBF_DATA_TYPE_ANY = -2,
  DBF_DATA_TYPE_UNKNOWN = -1,
  DBF_DATA_TYPE_CHAR = 0,
  DBF_DATA_TYPE_INTEGER = 1,
  DBF_DATA_TYPE_FLOAT = 2,
  DBF_DATA_TYPE_DATE = 3,
  DBF_DATA_TYPE_TIME = 4,
  DBF_DATA_TYPE_DATETIME = 5,
  DBF_DATA_TYPE_MEMO = 6,
  DBF_DATA_TYPE_BOOLEAN = 7
};

#define DBF_TYPE_LETTERS "CNFDCCML"

enum {
  DBF_ERROR_OUTOFMEMORY = 100,
  DBF_ERROR_NOMEMOFILE = 101,
  DBF_ERROR_TYPE = 102,
  DBF_ERROR_RECORD = 103,
  DBF_ERROR_FIELD = 107,
  DBF_ERROR_WRITE = 108,
  DBF_ERROR_NONE = 109,
  DBF_ERROR_MEMOREAD = 112,
  DBF_ERROR_NOMEMODATA = 114
};

// What a caller passes to create a table.
typedef struct {
  char name[12];
  int type;
  int length;
  int decimals;
} DBF_FIELD_DATA;

// One field of an open table.
typedef struct {
  char name[12];  // at most 11 significant characters
  int type;
  int length;
  int decimals;
  char* ptr;  // the field's bytes inside the record buffer
  unsigned int hash;
} DBF_FIELD;

typedef struct {
  char name[12];
  int type;
  int length;
  int decimals;
} DBF_FIELD_INFO;

typedef struct {
  unsigned char version;
  int fieldcount;
  unsigned int recordcount;
  time_t lastupdate;
  int memo;
  int editable;
  int modified;
  char tablename[40];
} DBF_INFO;

typedef struct DBF_DATA DBF_DATA;
typedef DBF_DATA* DBF_HANDLE;

// Creating and opening.
DBF_HANDLE dbf_create(const char* path, const DBF_FIELD_DATA* definitions, int count, int option, const char* tablename);
DBF_HANDLE dbf_create_attach(voidpf file, const zlib_filefunc_def* functions, const DBF_FIELD_DATA* definitions,
                             int count, int option, int memo);
DBF_HANDLE dbf_open(const char* path, const zlib_filefunc_def* functions, int editable, int option, const char* tablename);
DBF_HANDLE dbf_attach(voidpf file, const zlib_filefunc_def* functions, int editable, int option, voidpf memo,
                      const char* tablename);
// Frees the handle and answers the data file, left open.
voidpf dbf_detach(DBF_HANDLE handle);
void dbf_close(DBF_HANDLE handle);
int dbf_memo_create(DBF_HANDLE handle, voidpf memo);
int dbf_memo_open(DBF_HANDLE handle, voidpf memo);
int dbf_getmemofilename(const char* path, char* out, size_t size);

// Information.
int dbf_getinfo(DBF_HANDLE handle, DBF_INFO* info);
unsigned int dbf_getrecordcount(DBF_HANDLE handle);
int dbf_getfieldcount(DBF_HANDLE handle);
unsigned int dbf_getposition(DBF_HANDLE handle);
int dbf_iseditable(DBF_HANDLE handle);
int dbf_ismodified(DBF_HANDLE handle);
voidpf dbf_getmemofile(DBF_HANDLE handle);
void dbf_getfileapi(DBF_HANDLE handle, zlib_filefunc_def* functions);
int dbf_getlasterror(DBF_HANDLE handle);
const char* dbf_getlasterror_str(DBF_HANDLE handle);
int dbf_getfield_info(DBF_HANDLE handle, int index, DBF_FIELD_INFO* info);
int dbf_getfield_type(DBF_HANDLE handle, const DBF_FIELD* field);
// The type's text, or null outside 0 to 7.
const char* dbf_gettypetext(int type);
// The letter of a type number (0 for none, '?' for any).
char dbf_gettype_ext2int(int type);
// The type number of a letter, -1 for an unknown one.
int dbf_gettype_int2ext(char letter);
int dbf_isvaliddate(const char* text, int type);
int dbf_parsedate(const char* text, struct tm* out, int* milliseconds, int type);

// Fields.
const DBF_FIELD* dbf_getfieldptr(DBF_HANDLE handle, int index);
int dbf_findfield(DBF_HANDLE handle, const char* name);
const DBF_FIELD* dbf_getfieldptr_name(DBF_HANDLE handle, const char* name);
int dbf_isnull(DBF_HANDLE handle, const DBF_FIELD* field);

// Records. Field writes change only the record buffer.
int dbf_setposition(DBF_HANDLE handle, unsigned int index);
int dbf_putrecord(DBF_HANDLE handle, unsigned int index);
int dbf_addrecord(DBF_HANDLE handle);
int dbf_insertrecord(DBF_HANDLE handle, unsigned int index);
int dbf_deleterecord(DBF_HANDLE handle, int deleted);
int dbf_isrecorddeleted(DBF_HANDLE handle);

// Field values of the current record; a type of -1 or less means the field's own.
int dbf_putfield(DBF_HANDLE handle, const DBF_FIELD* field, const char* text);
int dbf_putfield_bool(DBF_HANDLE handle, const DBF_FIELD* field, int value);
int dbf_putfield_numeric(DBF_HANDLE handle, const DBF_FIELD* field, long value);
int dbf_putfield_float(DBF_HANDLE handle, const DBF_FIELD* field, double value);
int dbf_putfield_time(DBF_HANDLE handle, const DBF_FIELD* field, time_t value, int milliseconds, int type);
int dbf_putfield_tm(DBF_HANDLE handle, const DBF_FIELD* field, const struct tm* value, int milliseconds, int type);
// The value's length; -2 accepts any type; without a buffer only the length.
size_t dbf_getfield(DBF_HANDLE handle, const DBF_FIELD* field, char* buffer, size_t size, int type);
int dbf_getfield_bool(DBF_HANDLE handle, const DBF_FIELD* field, int* value);
int dbf_getfield_numeric(DBF_HANDLE handle, const DBF_FIELD* field, long* value);
int dbf_getfield_float(DBF_HANDLE handle, const DBF_FIELD* field, double* value);
int dbf_getfield_time(DBF_HANDLE handle, const DBF_FIELD* field, time_t* value, int* milliseconds);
int dbf_getfield_tm(DBF_HANDLE handle, const DBF_FIELD* field, struct tm* value, int* milliseconds);

int dbf_move_prepare(DBF_HANDLE handle);
int dbf_copy(DBF_HANDLE source, DBF_HANDLE target);

// The size of an open file descriptor, or -1.
long _filelength(int descriptor);
}

#endif
