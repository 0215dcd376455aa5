/*
 * Wraps minizip's writing calls around one archive handle, which open sets and close clears; the
 * calls in between work on it, so open has to succeed first.
 */
#include "FXZipFile.h"

#include <minizip/zip.h>

#include <ctime>

namespace FXExt {

FXZipFile::FXZipFile() : handle(nullptr) {}

FXZipFile::~FXZipFile() {}

void* FXZipFile::open(const FX::FXString& path, bool append) {
  // Adding needs an existing file, so a missing one is first created empty.
  if (!FX::FXStat::exists(path)) FX::FXFile::create(path);
  handle = zipOpen(path.text(), append ? APPEND_STATUS_ADDINZIP : APPEND_STATUS_CREATE);
  return handle;
}

int FXZipFile::beginFile(const FX::FXString& name, const char* comment, ZipMethod method, int level) {
  // Zeroed, so that an entry has defined fields even if the local time cannot be found.
  zip_fileinfo info = {};
  const time_t now = ::time(nullptr);
  struct tm local;
  if (localtime_r(&now, &local)) {
    info.tmz_date.tm_sec = uInt(local.tm_sec);
    info.tmz_date.tm_min = uInt(local.tm_min);
    info.tmz_date.tm_hour = uInt(local.tm_hour);
    info.tmz_date.tm_mday = uInt(local.tm_mday);
    info.tmz_date.tm_mon = uInt(local.tm_mon);
    // tm counts years from 1900, so 125 becomes 2025; months count from 0 on both sides and need
    // no shift.
    info.tmz_date.tm_year = uInt(local.tm_year + 1900);
  }
  return zipOpenNewFileInZip(handle, name.text(), &info, nullptr, 0, nullptr, 0, comment, int(method), level);
}

int FXZipFile::write(const FX::FXString& text) {
  return zipWriteInFileInZip(handle, text.text(), unsigned(text.length()));
}

int FXZipFile::write(const void* data, unsigned int length) {
  return zipWriteInFileInZip(handle, data, length);
}

int FXZipFile::closeFile() {
  return zipCloseFileInZip(handle);
}

bool FXZipFile::close() {
  const int result = zipClose(handle, nullptr);
  // minizip frees the archive even when closing fails, so the handle is dropped whatever the
  // result.
  handle = nullptr;
  return result == ZIP_OK;
}

}
