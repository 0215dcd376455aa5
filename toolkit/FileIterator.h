#ifndef FILEITERATOR_H
#define FILEITERATOR_H

#include <fx.h>

// Walks the entries of one folder whose names match a wildcard pattern and
// hands each to processFile; a negative answer ends the walk.
class FileIterator {
protected:
  FX::FXString folder;
  FX::FXString pattern;

public:
  FileIterator(FX::FXString folder, FX::FXString pattern);
  virtual int processFile(FX::FXString folder, FX::FXString name) = 0;
  virtual ~FileIterator();

  void run();
};

#endif
