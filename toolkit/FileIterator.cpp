#include "FileIterator.h"

FileIterator::FileIterator(FX::FXString folder, FX::FXString pattern) : folder(folder), pattern(pattern) {
}

FileIterator::~FileIterator() {
}

void FileIterator::run() {
  FX::FXString* names = NULL;
  // Hidden entries are never listed; NoParent leaves out ".." as well.
  FX::FXint count = FX::FXDir::listFiles(names, folder, pattern, FX::FXDir::NoParent);
  for (FX::FXint i = 0; i < count; i++) {
    if (processFile(folder, names[i]) < 0) break;
  }
  delete[] names;
}
