/*
 * Steps through a text by keeping the bounds of the current field; the constructor already finds
 * the first one.
 */
#include "FXStringIterator.h"

namespace FXExt {

FXStringIterator::FXStringIterator(const FX::FXString& text, char separator, int start)
    : text(&text), separator(separator), begin(start), end(start - 1), index(0), length(text.length()) {
  next();
  index = 0;
}

// An end of length + 1 means finished, while an end equal to length is still a field: "a;" gives
// "a" and then an empty one.
void FXStringIterator::next() {
  if (end == length) {
    end = length + 1;
  } else {
    begin = end + 1;
    end = begin < length ? text->find(separator, begin) : -1;
    if (end < 0) end = length;
  }
  index++;
}

FXStringIterator& FXStringIterator::operator++() {
  next();
  return *this;
}

FXStringIterator& FXStringIterator::operator++(int) {
  next();
  return *this;
}

bool FXStringIterator::hasNext() const {
  return index == 0 || end <= length;
}

FX::FXString FXStringIterator::get() const {
  if (end <= begin) return FX::FXString();
  return text->mid(begin, end - begin);
}

int FXStringIterator::getPos() const {
  return index;
}

}
