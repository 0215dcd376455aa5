/*
 * Keeps everything known about one open table in a single struct, which DBF.h shows to callers
 * only as an opaque handle. The helpers declared here take that handle, so file access, error
 * reporting and memo values work from the same state. The inline functions turn header-style
 * integers into bytes and back, low byte first, whatever the byte order of the machine.
 */
#ifndef KORVANE_DBFDATA_H
#define KORVANE_DBFDATA_H

// The table handle behind DBF_HANDLE, shared by the library's own files.

#include "DBF.h"

#include <cstddef>
#include <cstdint>

enum { DBF_MEMO_BLOCK = 512 };

struct DBF_DATA {
  char tablename[40];
  unsigned int position;
  int option;
  int editable;
  voidpf stream;
  zlib_filefunc_def api;
  unsigned char version;
  unsigned int recordcount;
  unsigned int recordlength;
  unsigned int headerlength;
  time_t lastupdate;
  int modified;
  // Each field's ptr points into record, so replacing that buffer means setting these pointers
  // again.
  DBF_FIELD* fields;
  int fieldcount;
  char* record;  // recordlength + 1 bytes
  voidpf memo;
  unsigned char memoblock[DBF_MEMO_BLOCK];
  unsigned char memoheader[DBF_MEMO_BLOCK];
  int lasterror;
  char lasterror_str[256];
  // Scratch copy of the text being written to a field; the next dbf_putfield overwrites it.
  char* text;
  // Allocated bytes of text, terminating zero included.
  size_t textsize;
};

namespace DBFInternal {

void setError(DBF_HANDLE handle, int code, const char* text);
void setCode(DBF_HANDLE handle, int code);
bool validField(DBF_HANDLE handle, const DBF_FIELD* field);

// The bytes 01 02 00 00 give 513. Each byte is widened before its shift, so a high top byte cannot
// run into a sign bit.
inline uint32_t readUInt32(const unsigned char* bytes) {
  return uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
}
inline uint16_t readUInt16(const unsigned char* bytes) { return uint16_t(bytes[0] | bytes[1] << 8); }
inline void writeUInt32(unsigned char* bytes, uint32_t value) {
  for (int i = 0; i < 4; i++) bytes[i] = (unsigned char)(value >> (8 * i));
}
inline void writeUInt16(unsigned char* bytes, uint16_t value) {
  bytes[0] = (unsigned char)value;
  bytes[1] = (unsigned char)(value >> 8);
}

bool seek(DBF_HANDLE handle, voidpf stream, unsigned long offset, int origin);
unsigned long read(DBF_HANDLE handle, voidpf stream, void* buffer, unsigned long size);
unsigned long write(DBF_HANDLE handle, voidpf stream, const void* buffer, unsigned long size);
// The stream's size through the file-function table; 0 when it cannot tell.
unsigned long streamSize(DBF_HANDLE handle, voidpf stream);

// Memo field values (the memo file's own format).
int putMemo(DBF_HANDLE handle, const DBF_FIELD* field, const char* text);
size_t getMemo(DBF_HANDLE handle, const DBF_FIELD* field, char* buffer, size_t size);
void initMemoHeader(unsigned char* header);

}

#endif
