#ifndef DECIMALDICT_H
#define DECIMALDICT_H

#include "FXDecimal.h"

// Text key to an owned copy of a decimal; a missing key reads as a decimal
// without value (noValue set).
class DecimalDict : private FX::FXDict {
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

protected:
  void* createData(const void* value) override;
  void deleteData(void* value) override;

private:
  void copyValues();
};

#endif
