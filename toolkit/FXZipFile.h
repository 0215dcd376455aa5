#ifndef FXEXT_FXZIPFILE_H
#define FXEXT_FXZIPFILE_H

#include <fx.h>

namespace FXExt {

// A thin writer of zip archives: open, then per entry beginFile, writes and
// closeFile, then close. Every call answers minizip's own result.
class FXZipFile {
public:
  enum ZipMethod { STORED = 0, DEFLATED = 8 };

  FXZipFile();
  // Does not close an archive that is still open.
  ~FXZipFile();
  FXZipFile(const FXZipFile&) = delete;
  FXZipFile& operator=(const FXZipFile&) = delete;

  // A new archive, or with `append` one more entries are added to; null on failure.
  void* open(const FX::FXString& path, bool append);
  // 0 when the entry, stamped with the local time, was started.
  int beginFile(const FX::FXString& name, const char* comment, ZipMethod method, int level);
  int write(const FX::FXString& text);
  int write(const void* data, unsigned int length);
  int closeFile();
  // Writes the central directory; true when that succeeded.
  bool close();

private:
  void* handle;
};

}

#endif
