#ifndef DECIMALDICT_H
#define DECIMALDICT_H

#include "FXDecimal.h"

#include <memory>

// Text key to an owned copy of a decimal; a missing key reads as a decimal
// without value (noValue set). Copies share their entries until one of them
// changes: a copy costs nothing until then.
class DecimalDict : public FX::FXObject {
  FXDECLARE(DecimalDict)
public:
  DecimalDict();
  DecimalDict(const DecimalDict& other);
  DecimalDict& operator=(const DecimalDict& other);
  ~DecimalDict() override;

  FXExt::FXDecimal find(const char* key) const;
  void insert(const char* key, const FXExt::FXDecimal& value, bool mark = false);
  void replace(const char* key, const FXExt::FXDecimal& value, bool mark = false);

  FX::FXint size() const;
  FX::FXint no() const;
  FX::FXint first() const;
  FX::FXint next(FX::FXint slot) const;
  const char* key(unsigned slot) const;
  FXExt::FXDecimal data(unsigned slot) const;
  void clear();

private:
  class Entries;
  // Null while there are none.
  std::shared_ptr<Entries> entries;
  // The entries this dictionary holds alone, made or copied when needed.
  Entries& own();
};

#endif
