#ifndef FXSTRINGITERATOR_H
#define FXSTRINGITERATOR_H

#include <fx.h>

namespace FXExt {

// Walks the fields of a text separated by one character. The text must
// outlive the iterator and stay unchanged while it is used:
//   for (FXStringIterator it(text, ';', 0); it.hasNext(); ++it) use(it.get());
class FXStringIterator {
protected:
  const FX::FXString* text;
  char separator;
  int begin;
  int end;
  int index;
  int length;

public:
  FXStringIterator(const FX::FXString& text, char separator, int start);

  void next();
  FXStringIterator& operator++();
  FXStringIterator& operator++(int);
  bool hasNext() const;
  FX::FXString get() const;
  int getPos() const;
};

}

#endif
