/*
 * Reads and writes dBASE tables through a replaceable set of zlib file functions. dbf_create and
 * dbf_open work on paths, while their attach variants build a handle around a stream that is
 * already open and leave that stream to the caller when they fail. A handle owns one record
 * buffer, and the field pointers lead into it: dbf_setposition fills the buffer from the file and
 * dbf_putrecord writes it back. Changes to the record count stay in the handle until dbf_detach or
 * dbf_close rewrites the header, so a changed table has to be released through one of them.
 */
#include "DBFData.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>

using namespace DBFInternal;

namespace {

// Indexed by the type code 0 to 7; three of the codes share the text CHAR.
const char* const TYPE_TEXTS[] = {"CHAR", "NUMERIC", "FLOAT", "DATE", "CHAR", "CHAR", "MEMO", "LOGICAL"};
const size_t MAX_PATH_LENGTH = 4096;
const int MAX_FIELDS = 255;

bool memoVersion(unsigned char version) { return version == 0x83 || version == 0x84 || version == 0x8B; }

// These versions use a 68-byte header and 48-byte field descriptors in place of 32 and 32.
bool longHeaderVersion(unsigned char version) { return version == 0x04 || version == 0x84; }

bool acceptedVersion(unsigned char version) {
  switch (version) {
    case 0x03: case 0x04: case 0x30: case 0x83: case 0x84: case 0x8B: return true;
    default: return false;
  }
}

// Letters are folded to upper case, so names that differ in case share a hash: "a" and "A" both
// give 5381 * 33 + 65 = 177638. Equal hashes do not prove equal names; dbf_findfield compares the
// text as well.
unsigned int nameHash(const char* name) {
  uint32_t hash = 5381;
  for (const unsigned char* c = (const unsigned char*)name; *c; ++c) hash = hash * 33 + (uint32_t)toupper(*c);
  return hash;
}

// Names are cut at 11 characters; the twelfth byte stays zero and ends the string. A null name
// becomes an empty one.
void copyName(char* target, const char* source) {
  memset(target, 0, 12);
  strncpy(target, source ? source : "", 11);
}

// Starts from zeroed memory, so freeHandle can be called on a handle that is only partly built.
// Without functions the stdio ones are used.
DBF_HANDLE newHandle(const zlib_filefunc_def* functions) {
  DBF_HANDLE handle = (DBF_HANDLE)calloc(1, sizeof(DBF_DATA));
  if (!handle) return nullptr;
  handle->lasterror = DBF_ERROR_NONE;
  handle->version = 0x03;
  initMemoHeader(handle->memoheader);
  handle->lastupdate = time(nullptr);
  if (functions)
    handle->api = *functions;
  else
    fill_fopen_filefunc(&handle->api);
  return handle;
}

// Releases memory alone. The table stream and the memo file are not closed here; that is up to the
// callers.
void freeHandle(DBF_HANDLE handle) {
  free(handle->fields);
  free(handle->record);
  free(handle->text);
  free(handle);
}

void todayBytes(unsigned char* bytes) {
  time_t now = time(nullptr);
  struct tm local;
  localtime_r(&now, &local);
  // tm_year counts from 1900, so 2012 is stored as 112; dbf_attach puts the byte back into tm_year
  // unchanged. The month is stored from 1, while tm_mon starts at 0.
  bytes[0] = (unsigned char)local.tm_year;
  bytes[1] = (unsigned char)(local.tm_mon + 1);
  bytes[2] = (unsigned char)local.tm_mday;
}

void headerBytes(unsigned char* header, unsigned char version, unsigned int count, unsigned int headerLength,
                 unsigned int recordLength) {
  memset(header, 0, 32);
  header[0] = version;
  todayBytes(header + 1);
  writeUInt32(header + 4, count);
  writeUInt16(header + 8, (uint16_t)headerLength);
  writeUInt16(header + 10, (uint16_t)recordLength);
}

// Rebuilds the header of a modified table and leaves the position at the end.
// A table of another version keeps its version byte: its header and
// descriptors are laid out for it.
void writeHeader(DBF_HANDLE handle) {
  unsigned char version = handle->memo ? 0x83 : 0x03;
  if (handle->version != 0x03 && handle->version != 0x83) version = handle->version;
  unsigned char header[32];
  headerBytes(header, version, handle->recordcount, handle->headerlength, handle->recordlength);
  // The descriptors behind the first 32 bytes are not rewritten.
  if (seek(handle, handle->stream, 0, ZLIB_FILEFUNC_SEEK_SET)) write(handle, handle->stream, header, sizeof header);
  seek(handle, handle->stream, 0, ZLIB_FILEFUNC_SEEK_END);
}

// Reads the descriptors that the header announces, up to the terminator.
bool readFields(DBF_HANDLE handle, bool longHeader) {
  const unsigned int descriptorSize = longHeader ? 48 : 32;
  const unsigned int first = longHeader ? 68 : 32;
  const unsigned int overhead = longHeader ? 69 : 33;
  // The overhead is the header plus the terminator byte. A short header of 129 bytes has room for
  // (129 - 33) / 32 = 3 fields; a length below the overhead gives none and avoids an unsigned
  // wrap-around.
  int count = handle->headerlength > overhead ? int((handle->headerlength - overhead) / descriptorSize) : 0;
  if (count > MAX_FIELDS) count = MAX_FIELDS;
  // Asks for at least one element, because calloc may return null for zero and that would look
  // like a lack of memory.
  handle->fields = (DBF_FIELD*)calloc(count > 0 ? count : 1, sizeof(DBF_FIELD));
  if (!handle->fields) {
    setError(handle, DBF_ERROR_OUTOFMEMORY, "Out of memory");
    return false;
  }
  if (!seek(handle, handle->stream, first, ZLIB_FILEFUNC_SEEK_SET)) return false;
  // Byte 0 of a record is the deletion mark, so the first field starts at 1. The record buffer
  // must exist before this loop, since the field pointers are taken from it.
  unsigned int offset = 1;
  int found = 0;
  for (; found < count; found++) {
    unsigned char descriptor[48];
    // One byte is read on its own because the terminator may be the last byte of the header; a
    // full descriptor would read past it. The terminator 0x0D is 13 and so falls below 33.
    if (read(handle, handle->stream, descriptor, 1) != 1) return false;
    if (descriptor[0] < 33) break;
    if (read(handle, handle->stream, descriptor + 1, descriptorSize - 1) != descriptorSize - 1) return false;
    DBF_FIELD& field = handle->fields[found];
    memcpy(field.name, descriptor, 11);
    field.name[11] = 0;
    // Type, length and decimals sit at bytes 11, 16 and 17 of a short descriptor and at 32, 33 and
    // 34 of a long one.
    const unsigned char* meta = descriptor + (longHeader ? 32 : 11);
    field.type = dbf_gettype_int2ext((char)meta[0]);
    field.length = meta[longHeader ? 1 : 5];
    field.decimals = meta[longHeader ? 2 : 6];
    // A field with decimals is reported as a float whatever its type letter says.
    if (field.decimals != 0) field.type = DBF_DATA_TYPE_FLOAT;
    // A field that would reach past the record is a damaged table.
    if (offset + (unsigned int)field.length > handle->recordlength) return false;
    field.ptr = handle->record + offset;
    field.hash = nameHash(field.name);
    offset += (unsigned int)field.length;
  }
  // The terminator can come earlier than the header length suggests, so the number actually read
  // is kept.
  handle->fieldcount = found;
  return true;
}

}

namespace DBFInternal {

void setError(DBF_HANDLE handle, int code, const char* text) {
  handle->lasterror = code;
  snprintf(handle->lasterror_str, sizeof handle->lasterror_str, "%s", text);
}

void setCode(DBF_HANDLE handle, int code) { handle->lasterror = code; }

// Checks that the pointer lies within this handle's own field array, which also turns down a field
// of another table.
bool validField(DBF_HANDLE handle, const DBF_FIELD* field) {
  return field && handle->fields && field >= handle->fields && field < handle->fields + handle->fieldcount;
}

bool seek(DBF_HANDLE handle, voidpf stream, unsigned long offset, int origin) {
  return handle->api.zseek_file(handle->api.opaque, stream, offset, origin) == 0;
}

unsigned long read(DBF_HANDLE handle, voidpf stream, void* buffer, unsigned long size) {
  return handle->api.zread_file(handle->api.opaque, stream, buffer, size);
}

unsigned long write(DBF_HANDLE handle, voidpf stream, const void* buffer, unsigned long size) {
  return handle->api.zwrite_file(handle->api.opaque, stream, buffer, size);
}

// Measures by seeking to the end and then returns to the old position, so a caller in the middle
// of reading is not disturbed. A failure gives 0, the same as an empty stream.
unsigned long streamSize(DBF_HANDLE handle, voidpf stream) {
  long here = handle->api.ztell_file(handle->api.opaque, stream);
  if (!seek(handle, stream, 0, ZLIB_FILEFUNC_SEEK_END)) return 0;
  long size = handle->api.ztell_file(handle->api.opaque, stream);
  if (here >= 0) seek(handle, stream, (unsigned long)here, ZLIB_FILEFUNC_SEEK_SET);
  return size > 0 ? (unsigned long)size : 0;
}

void initMemoHeader(unsigned char* header) {
  memset(header, 0, DBF_MEMO_BLOCK);
  writeUInt32(header, 1);
  header[16] = 0x03;
  // The handle's copy carries the real block size. The files written by dbf_create and
  // dbf_memo_create hold 0 at this place, which dbf_memo_open turns back into DBF_MEMO_BLOCK.
  writeUInt16(header + 20, DBF_MEMO_BLOCK);
}

}

extern "C" {

DBF_HANDLE dbf_create(const char* path, const DBF_FIELD_DATA* definitions, int count, int option, const char* tablename) {
  zlib_filefunc_def api;
  fill_fopen_filefunc(&api);
  // With the stdio functions this mode empties an existing file of the same name.
  const int mode = ZLIB_FILEFUNC_MODE_CREATE | ZLIB_FILEFUNC_MODE_WRITE;
  bool memo = false;
  for (int i = 0; i < count; i++) memo = memo || definitions[i].type == DBF_DATA_TYPE_MEMO;
  // The memo file is made first, so a table with memo fields is not created when its memo file
  // cannot be.
  if (memo) {
    char memoPath[MAX_PATH_LENGTH + 1];
    if (!dbf_getmemofilename(path, memoPath, sizeof memoPath)) return nullptr;
    voidpf memoFile = api.zopen_file(api.opaque, memoPath, mode);
    if (!memoFile) return nullptr;
    unsigned char header[DBF_MEMO_BLOCK];
    initMemoHeader(header);
    writeUInt16(header + 20, 0);
    const bool written = api.zwrite_file(api.opaque, memoFile, header, sizeof header) == sizeof header;
    api.zclose_file(api.opaque, memoFile);
    if (!written) return nullptr;
  }
  voidpf file = api.zopen_file(api.opaque, path, mode);
  if (!file) return nullptr;
  DBF_HANDLE created = dbf_create_attach(file, &api, definitions, count, option, memo);
  if (!created) {
    // dbf_create_attach has freed its handle but left the stream open.
    api.zclose_file(api.opaque, file);
    return nullptr;
  }
  // Reopening through dbf_open attaches the memo file and sets the table name, neither of which
  // dbf_create_attach does.
  dbf_close(created);
  return dbf_open(path, &api, 1, option, tablename);
}

DBF_HANDLE dbf_create_attach(voidpf file, const zlib_filefunc_def* functions, const DBF_FIELD_DATA* definitions,
                             int count, int option, int memo) {
  if (count < 0 || count > MAX_FIELDS) return nullptr;
  DBF_HANDLE handle = newHandle(functions);
  if (!handle) return nullptr;
  handle->stream = file;
  handle->option = option;
  handle->editable = 1;
  handle->version = memo ? 0x83 : 0x03;
  handle->fields = (DBF_FIELD*)calloc(count > 0 ? count : 1, sizeof(DBF_FIELD));
  if (!handle->fields) {
    freeHandle(handle);
    return nullptr;
  }
  unsigned int recordLength = 1;
  for (int i = 0; i < count; i++) {
    int length = definitions[i].length;
    // The descriptor stores the length in one byte, hence the range from 0 to 255.
    if (length > 255) length = 255;
    if (length < 0) length = 0;
    DBF_FIELD& field = handle->fields[i];
    copyName(field.name, definitions[i].name);
    field.type = definitions[i].type;
    field.length = length;
    field.decimals = definitions[i].decimals;
    field.hash = nameHash(field.name);
    recordLength += (unsigned int)length;
  }
  handle->fieldcount = count;
  // 32 bytes for the header, 32 for each field and 1 for the terminator: 3 fields give 129.
  handle->headerlength = 32u * (unsigned int)count + 33u;
  handle->recordlength = recordLength;
  // Both lengths are stored as 16-bit numbers in the header.
  if (handle->headerlength > 0xFFFF || recordLength > 0xFFFF) {
    freeHandle(handle);
    return nullptr;
  }
  // The extra byte holds a closing zero that is not part of the record in the file.
  handle->record = (char*)malloc(recordLength + 1);
  if (!handle->record) {
    freeHandle(handle);
    return nullptr;
  }
  memset(handle->record, ' ', recordLength);
  handle->record[recordLength] = 0;
  // The pointers need a second pass, because the buffer can be allocated only when the lengths
  // have been added up.
  unsigned int offset = 1;
  for (int i = 0; i < count; i++) {
    handle->fields[i].ptr = handle->record + offset;
    offset += (unsigned int)handle->fields[i].length;
  }

  unsigned char header[32];
  headerBytes(header, handle->version, 0, handle->headerlength, recordLength);
  bool written = write(handle, file, header, sizeof header) == sizeof header;
  for (int i = 0; i < count && written; i++) {
    unsigned char descriptor[32];
    memset(descriptor, 0, sizeof descriptor);
    memcpy(descriptor, handle->fields[i].name, strlen(handle->fields[i].name));
    descriptor[11] = (unsigned char)dbf_gettype_ext2int(definitions[i].type);
    descriptor[16] = (unsigned char)handle->fields[i].length;
    descriptor[17] = (unsigned char)definitions[i].decimals;
    written = write(handle, file, descriptor, sizeof descriptor) == sizeof descriptor;
  }
  // This is the single byte counted on top of the header and descriptors in headerlength.
  const unsigned char terminator = 0x0D;
  written = written && write(handle, file, &terminator, 1) == 1;
  written = written && seek(handle, file, 0, ZLIB_FILEFUNC_SEEK_SET) &&
            write(handle, file, header, sizeof header) == sizeof header;
  const unsigned char end[2] = {0x0D, 0x1A};
  written = written && seek(handle, file, 0, ZLIB_FILEFUNC_SEEK_END) && write(handle, file, end, sizeof end) == sizeof end;
  if (!written) {
    freeHandle(handle);
    return nullptr;
  }
  return handle;
}

DBF_HANDLE dbf_open(const char* path, const zlib_filefunc_def* functions, int editable, int option, const char* tablename) {
  zlib_filefunc_def api;
  if (functions)
    api = *functions;
  else
    fill_fopen_filefunc(&api);
  // EXISTING keeps the stdio functions from truncating the file when it is opened for writing.
  const int mode = editable ? ZLIB_FILEFUNC_MODE_WRITE | ZLIB_FILEFUNC_MODE_EXISTING
                            : ZLIB_FILEFUNC_MODE_READ | ZLIB_FILEFUNC_MODE_EXISTING;
  voidpf file = api.zopen_file(api.opaque, path, mode);
  if (!file) return nullptr;
  voidpf memo = nullptr;
  char memoPath[MAX_PATH_LENGTH + 1];
  // A memo file that cannot be opened is no error here; the table is then attached without one.
  if (dbf_getmemofilename(path, memoPath, sizeof memoPath))
    memo = api.zopen_file(api.opaque, memoPath, ZLIB_FILEFUNC_MODE_WRITE | ZLIB_FILEFUNC_MODE_EXISTING);
  DBF_HANDLE handle = dbf_attach(file, &api, editable, option, memo, tablename);
  if (!handle) {
    if (memo) api.zclose_file(api.opaque, memo);
    api.zclose_file(api.opaque, file);
    return nullptr;
  }
  // dbf_attach leaves the memo unused when the version has none or the memo cannot be read; nobody
  // else would close it then.
  if (memo && !handle->memo) api.zclose_file(api.opaque, memo);
  return handle;
}

DBF_HANDLE dbf_attach(voidpf file, const zlib_filefunc_def* functions, int editable, int option, voidpf memo,
                      const char* tablename) {
  DBF_HANDLE handle = newHandle(functions);
  if (!handle) return nullptr;
  handle->stream = file;
  // Large enough for both layouts. The first byte tells which one applies and so how much more to
  // read.
  unsigned char header[68];
  if (read(handle, file, header, 1) != 1) {
    freeHandle(handle);
    return nullptr;
  }
  const bool longHeader = longHeaderVersion(header[0]);
  const unsigned long headerSize = longHeader ? 68 : 32;
  // A month outside 1 to 12 or a day outside 1 to 31 shows that the file is not a table, as does
  // an unknown version.
  if (read(handle, file, header + 1, headerSize - 1) != headerSize - 1 || header[2] < 1 || header[2] > 12 ||
      header[3] < 1 || header[3] > 31 || !acceptedVersion(header[0])) {
    freeHandle(handle);
    return nullptr;
  }
  handle->version = header[0];
  handle->recordcount = readUInt32(header + 4);
  handle->headerlength = readUInt16(header + 8);
  handle->recordlength = readUInt16(header + 10);
  // A length of zero would be a divisor in the calculation below.
  if (handle->recordlength == 0) {
    freeHandle(handle);
    return nullptr;
  }
  // A count of zero is checked against the file size: 329 bytes with a 129-byte header and 20-byte
  // records give 10. The division drops an incomplete rest, such as a single end mark.
  if (handle->recordcount == 0) {
    const unsigned long size = streamSize(handle, file);
    if (size > handle->headerlength) handle->recordcount = (unsigned int)((size - handle->headerlength) / handle->recordlength);
  }
  struct tm updated;
  memset(&updated, 0, sizeof updated);
  updated.tm_year = header[1];
  updated.tm_mon = header[2] - 1;
  updated.tm_mday = header[3];
  // Lets mktime work out whether daylight saving time applied on that day.
  updated.tm_isdst = -1;
  handle->lastupdate = mktime(&updated);

  handle->record = (char*)malloc(handle->recordlength + 1);
  if (!handle->record) {
    setError(handle, DBF_ERROR_OUTOFMEMORY, "Out of memory");
    freeHandle(handle);
    return nullptr;
  }
  memset(handle->record, ' ', handle->recordlength);
  handle->record[handle->recordlength] = 0;
  // Comes after the allocation of the record, into which the field pointers are set.
  if (!readFields(handle, longHeader)) {
    freeHandle(handle);
    return nullptr;
  }
  handle->editable = editable ? 1 : 0;
  handle->option = option;
  if (tablename) snprintf(handle->tablename, sizeof handle->tablename, "%s", tablename);
  if (memoVersion(handle->version) && memo) dbf_memo_open(handle, memo);
  return handle;
}

// Ends the handle but hands the stream back open. Neither the handle nor its field pointers may be
// used afterwards.
voidpf dbf_detach(DBF_HANDLE handle) {
  if (!handle) return nullptr;
  if (handle->modified) writeHeader(handle);
  if (handle->memo) handle->api.zclose_file(handle->api.opaque, handle->memo);
  voidpf stream = handle->stream;
  freeHandle(handle);
  return stream;
}

void dbf_close(DBF_HANDLE handle) {
  if (!handle) return;
  // The functions are copied out first, because dbf_detach frees the handle that holds them.
  zlib_filefunc_def api = handle->api;
  voidpf stream = dbf_detach(handle);
  if (stream) api.zclose_file(api.opaque, stream);
}

int dbf_memo_create(DBF_HANDLE handle, voidpf memo) {
  if (!memo) {
    setError(handle, DBF_ERROR_NOMEMOFILE, "");
    return 0;
  }
  initMemoHeader(handle->memoheader);
  unsigned char header[DBF_MEMO_BLOCK];
  initMemoHeader(header);
  writeUInt16(header + 20, 0);
  if (!seek(handle, memo, 0, ZLIB_FILEFUNC_SEEK_SET) || write(handle, memo, header, sizeof header) != sizeof header) return 0;
  // The memo belongs to the handle from here on and is closed by dbf_detach; after a failure above
  // it stays with the caller.
  handle->memo = memo;
  return 1;
}

int dbf_memo_open(DBF_HANDLE handle, voidpf memo) {
  if (!memo) {
    setError(handle, DBF_ERROR_NOMEMOFILE, "");
    return 0;
  }
  // Zeroed first, so a file shorter than the header leaves a block size of 0, which is replaced by
  // the default below.
  memset(handle->memoheader, 0, sizeof handle->memoheader);
  if (!seek(handle, memo, 0, ZLIB_FILEFUNC_SEEK_SET)) return 0;
  read(handle, memo, handle->memoheader, sizeof handle->memoheader);
  if (readUInt16(handle->memoheader + 20) == 0) writeUInt16(handle->memoheader + 20, DBF_MEMO_BLOCK);
  handle->memo = memo;
  return 1;
}

int dbf_getmemofilename(const char* path, char* out, size_t size) {
  if (!path || !out) return 0;
  const size_t length = strlen(path);
  if (length == 0 || length > MAX_PATH_LENGTH || length + 1 > size) return 0;
  memcpy(out, path, length + 1);
  // Changes just the last character: "stock.dbf" becomes "stock.dbt" and "STOCK.DBF" becomes
  // "STOCK.DBT".
  out[length - 1] = out[length - 1] == 'F' ? 'T' : 't';
  return 1;
}

int dbf_getinfo(DBF_HANDLE handle, DBF_INFO* info) {
  if (!handle || !info) return 0;
  info->version = handle->version;
  info->fieldcount = handle->fieldcount;
  info->recordcount = handle->recordcount;
  info->lastupdate = handle->lastupdate;
  info->memo = handle->memo != nullptr;
  info->editable = handle->editable;
  info->modified = handle->modified;
  memcpy(info->tablename, handle->tablename, sizeof info->tablename);
  return 1;
}

unsigned int dbf_getrecordcount(DBF_HANDLE handle) { return handle->recordcount; }

int dbf_getfieldcount(DBF_HANDLE handle) { return handle->fieldcount; }

unsigned int dbf_getposition(DBF_HANDLE handle) { return handle->position; }

int dbf_iseditable(DBF_HANDLE handle) { return handle->editable; }

int dbf_ismodified(DBF_HANDLE handle) { return handle->modified; }

voidpf dbf_getmemofile(DBF_HANDLE handle) { return handle->memo; }

void dbf_getfileapi(DBF_HANDLE handle, zlib_filefunc_def* functions) { *functions = handle->api; }

int dbf_getlasterror(DBF_HANDLE handle) { return handle->lasterror; }

const char* dbf_getlasterror_str(DBF_HANDLE handle) { return handle->lasterror_str; }

int dbf_getfield_info(DBF_HANDLE handle, int index, DBF_FIELD_INFO* info) {
  if (index < 0 || index >= handle->fieldcount || !info) return 0;
  const DBF_FIELD& field = handle->fields[index];
  memcpy(info->name, field.name, sizeof info->name);
  info->type = field.type;
  info->length = field.length;
  info->decimals = field.decimals;
  return 1;
}

int dbf_getfield_type(DBF_HANDLE handle, const DBF_FIELD* field) {
  return validField(handle, field) ? field->type : DBF_DATA_TYPE_UNKNOWN;
}

const char* dbf_gettypetext(int type) { return type >= 0 && type <= 7 ? TYPE_TEXTS[type] : nullptr; }

char dbf_gettype_ext2int(int type) {
  if (type >= 0 && type <= 7) return DBF_TYPE_LETTERS[type];
  return type == DBF_DATA_TYPE_ANY ? '?' : 0;
}

int dbf_gettype_int2ext(char letter) {
  // strchr would find the string's closing zero for a zero letter, so that case is kept away from
  // it.
  const char* found = letter ? strchr(DBF_TYPE_LETTERS, letter) : nullptr;
  return found ? int(found - DBF_TYPE_LETTERS) : DBF_DATA_TYPE_UNKNOWN;
}

const DBF_FIELD* dbf_getfieldptr(DBF_HANDLE handle, int index) {
  if (index < 0 || index >= handle->fieldcount) {
    setError(handle, DBF_ERROR_FIELD, "Invalid field pointer");
    return nullptr;
  }
  return handle->fields + index;
}

// Returns the first match, so a later field of the same name cannot be reached by name. Case does
// not matter; a failure gives -1 and sets the error.
int dbf_findfield(DBF_HANDLE handle, const char* name) {
  char wanted[21];
  snprintf(wanted, sizeof wanted, "%s", name ? name : "");
  const unsigned int hash = nameHash(wanted);
  for (int i = 0; i < handle->fieldcount; i++) {
    if (handle->fields[i].hash == hash && strcasecmp(handle->fields[i].name, wanted) == 0) return i;
  }
  setError(handle, DBF_ERROR_FIELD, "Invalid field pointer");
  return -1;
}

const DBF_FIELD* dbf_getfieldptr_name(DBF_HANDLE handle, const char* name) {
  const int index = dbf_findfield(handle, name);
  return index < 0 ? nullptr : handle->fields + index;
}

int dbf_isnull(DBF_HANDLE handle, const DBF_FIELD* field) {
  if (!validField(handle, field)) return 0;
  // Blank content counts as null, and so does a field of length zero. An invalid field is answered
  // with 0.
  for (int i = 0; i < field->length; i++) {
    if (field->ptr[i] != ' ') return 0;
  }
  return 1;
}

int dbf_setposition(DBF_HANDLE handle, unsigned int index) {
  if (index >= handle->recordcount) {
    setError(handle, DBF_ERROR_RECORD, "Invalid record");
    return 0;
  }
  // Record 3 behind a 129-byte header with 20-byte records starts at 129 + 3 * 20 = 189.
  const unsigned long offset = handle->headerlength + (unsigned long)index * handle->recordlength;
  if (!seek(handle, handle->stream, offset, ZLIB_FILEFUNC_SEEK_SET) ||
      read(handle, handle->stream, handle->record, handle->recordlength) != handle->recordlength) {
    setError(handle, DBF_ERROR_RECORD, "Invalid record");
    return 0;
  }
  // Moves only after a complete read. A failed read keeps the old position but may already have
  // altered the buffer.
  handle->position = index;
  setCode(handle, DBF_ERROR_NONE);
  return 1;
}

int dbf_putrecord(DBF_HANDLE handle, unsigned int index) {
  const unsigned long offset = handle->headerlength + (unsigned long)index * handle->recordlength;
  if (!seek(handle, handle->stream, offset, ZLIB_FILEFUNC_SEEK_SET)) {
    setError(handle, DBF_ERROR_RECORD, "Invalid record");
    return 0;
  }
  write(handle, handle->stream, handle->record, handle->recordlength);
  // Marks the header for rewriting in dbf_detach. The record count is not raised here;
  // dbf_addrecord does that.
  handle->modified = 1;
  handle->position = index;
  setCode(handle, DBF_ERROR_NONE);
  return 1;
}

int dbf_addrecord(DBF_HANDLE handle) {
  // The new record is blank and not marked as deleted. Whatever the buffer held before is lost, so
  // pending changes must be written first.
  memset(handle->record, ' ', handle->recordlength);
  const unsigned long offset = handle->headerlength + (unsigned long)handle->recordcount * handle->recordlength;
  if (!seek(handle, handle->stream, offset, ZLIB_FILEFUNC_SEEK_SET) ||
      write(handle, handle->stream, handle->record, handle->recordlength) != handle->recordlength) {
    setError(handle, DBF_ERROR_RECORD, "Error while adding new record");
    return 0;
  }
  handle->modified = 1;
  handle->position = handle->recordcount;
  // Raised after the write has succeeded, so a failed attempt does not count. The file's header
  // gets the new number in dbf_detach.
  handle->recordcount++;
  setCode(handle, DBF_ERROR_NONE);
  return 1;
}

int dbf_insertrecord(DBF_HANDLE handle, unsigned int index) {
  if (index > handle->recordcount) {
    setCode(handle, DBF_ERROR_RECORD);
    return 0;
  }
  const unsigned int last = handle->recordcount;
  // Makes room at the end first; an index equal to the old count needs no more than this.
  if (!dbf_addrecord(handle)) return 0;
  char text[256];
  // Works from the end backwards so that no record is overwritten before it is copied. With 5
  // records and index 2 it moves 4 to 5, 3 to 4 and 2 to 3. The decrement inside the condition
  // also ends the loop properly at index 0, although i is unsigned.
  for (unsigned int i = last; i-- > index;) {
    if (!dbf_setposition(handle, i)) return 0;
    for (int f = 0; f < handle->fieldcount; f++) {
      const DBF_FIELD* field = handle->fields + f;
      dbf_getfield(handle, field, text, sizeof text, DBF_DATA_TYPE_ANY);
      dbf_putfield(handle, field, text);
    }
    if (!dbf_putrecord(handle, i + 1)) return 0;
  }
  handle->modified = 1;
  setCode(handle, DBF_ERROR_NONE);
  return 1;
}

int dbf_deleterecord(DBF_HANDLE handle, int deleted) {
  if (!handle->record) {
    setCode(handle, DBF_ERROR_RECORD);
    return 0;
  }
  // The record stays in the file and is merely marked in its first byte; calling with 0 removes
  // the mark. It applies to the current position, so dbf_setposition has to load the record
  // beforehand.
  handle->record[0] = deleted ? '*' : ' ';
  return dbf_putrecord(handle, handle->position);
}

int dbf_isrecorddeleted(DBF_HANDLE handle) { return handle->record && handle->record[0] == '*'; }

int dbf_move_prepare(DBF_HANDLE) { return 1; }

int dbf_copy(DBF_HANDLE, DBF_HANDLE) { return 1; }

long _filelength(int descriptor) {
  struct stat status;
  if (fstat(descriptor, &status) != 0) return -1;
  return (long)status.st_size;
}

}
