#include "DBFData.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

// Memo values: a memo field holds the number of a 512-byte block of the
// memo file; block 0 is the memo file's header. A dBASE III block holds the
// text ended by two 0x1A bytes; a dBASE IV block (tables of version 0x8B)
// begins with a marker and the text's length. Both are read.

namespace DBFInternal {

namespace {

const uint32_t BLOCK_MARKER = 0x0008FFFF;
const unsigned char END_OF_MEMO = 0x1A;

bool fourthEditionBlocks(DBF_HANDLE handle) { return handle->version == 0x8B; }

// Lays the text out as one block of the table's memo form.
void fillBlock(DBF_HANDLE handle, unsigned long size, const char* text) {
  size_t length = strlen(text);
  if (fourthEditionBlocks(handle)) {
    if (length > size - 8) length = size - 8;
    if (length > DBF_MEMO_BLOCK - 8) length = DBF_MEMO_BLOCK - 8;
    memset(handle->memoblock, ' ', DBF_MEMO_BLOCK);
    writeUInt32(handle->memoblock, BLOCK_MARKER);
    writeUInt32(handle->memoblock + 4, (uint32_t)length);
    memcpy(handle->memoblock + 8, text, length);
    return;
  }
  // A 0x1A inside the text would end it early for every reader.
  const char* end = strchr(text, END_OF_MEMO);
  if (end) length = (size_t)(end - text);
  if (length > DBF_MEMO_BLOCK - 2) length = DBF_MEMO_BLOCK - 2;
  memset(handle->memoblock, 0, DBF_MEMO_BLOCK);
  memcpy(handle->memoblock, text, length);
  handle->memoblock[length] = END_OF_MEMO;
  handle->memoblock[length + 1] = END_OF_MEMO;
}

long blockNumber(const DBF_FIELD* field) {
  char text[256];
  memcpy(text, field->ptr, (size_t)field->length);
  text[field->length] = 0;
  return strtol(text, nullptr, 10);
}

unsigned long blockSize(DBF_HANDLE handle) {
  const unsigned long size = readUInt16(handle->memoheader + 20);
  return size ? size : (unsigned long)DBF_MEMO_BLOCK;
}

}

int putMemo(DBF_HANDLE handle, const DBF_FIELD* field, const char* text) {
  if (!handle->memo) return 0;
  long block = blockNumber(field);
  if (block == -1) return 1;
  const unsigned long size = blockSize(handle);
  if (block == 0) {
    uint32_t next = readUInt32(handle->memoheader);
    if (next == 0) next = (uint32_t)((streamSize(handle, handle->memo) + size - 1) / size);
    block = (long)next;
    writeUInt32(handle->memoheader, next + 1);
    if (!seek(handle, handle->memo, 0, ZLIB_FILEFUNC_SEEK_SET) ||
        write(handle, handle->memo, handle->memoheader, DBF_MEMO_BLOCK) != DBF_MEMO_BLOCK)
      return 0;
  }
  fillBlock(handle, size, text);
  if (block < 0 || !seek(handle, handle->memo, (unsigned long)block * size, ZLIB_FILEFUNC_SEEK_SET) ||
      write(handle, handle->memo, handle->memoblock, DBF_MEMO_BLOCK) != DBF_MEMO_BLOCK)
    return 0;
  char number[32];
  snprintf(number, sizeof number, "%08ld", block);
  const size_t digits = strlen(number);
  memset(field->ptr, ' ', (size_t)field->length);
  // The rest of a longer field stays blank: a zero byte there makes other readers refuse the number.
  memcpy(field->ptr, number, digits < (size_t)field->length ? digits : (size_t)field->length);
  return 1;
}

size_t getMemo(DBF_HANDLE handle, const DBF_FIELD* field, char* buffer, size_t size) {
  const long block = blockNumber(field);
  if (!handle->memo || block <= 0) {
    setError(handle, DBF_ERROR_NOMEMODATA, "No memo data available");
    return 0;
  }
  unsigned long got = 0;
  if (seek(handle, handle->memo, (unsigned long)block * blockSize(handle), ZLIB_FILEFUNC_SEEK_SET))
    got = read(handle, handle->memo, handle->memoblock, DBF_MEMO_BLOCK);
  if (got == 0) {
    setError(handle, DBF_ERROR_MEMOREAD, "An error occured while reading from memo file");
    return 0;
  }
  const unsigned char* text = handle->memoblock;
  size_t length = got;
  if (got >= 8 && readUInt32(handle->memoblock) == BLOCK_MARKER) {
    length = readUInt32(handle->memoblock + 4);
    if (length > got - 8) length = got - 8;
    text += 8;
  }
  for (size_t i = 0; i < length; i++) {
    if (text[i] == 0 || text[i] == 0x1A) {
      length = i;
      break;
    }
  }
  while (length > 0 && text[length - 1] == ' ') length--;
  if (!buffer) return length;
  if (size == 0) return 0;
  if (length > size - 1) length = size - 1;
  memcpy(buffer, text, length);
  buffer[length] = 0;
  return length;
}

}
