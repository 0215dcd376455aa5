#ifndef FXPORTABLESETTING_H
#define FXPORTABLESETTING_H

#include "FXPortableSettings.h"

namespace FXExt {

class FXPathMarkers;

class FXPortableIntSetting : public FXPortableGenericSetting {
protected:
  FX::FXint defaultValue;
  FX::FXint value;

public:
  FXPortableIntSetting(FXPortableSettings* store, const char* section, const char* key, int defaultValue);

  int getValue() const;
  void setValue(int value);
  void setDefaultValue(int value);

  virtual void writeValue();
  virtual void readValue();
  virtual void reset();
  virtual FX::FXDataTarget* getDataTarget();
};

class FXPortableBoolSetting : public FXPortableGenericSetting {
protected:
  FX::FXuchar defaultValue;
  FX::FXuchar value;

public:
  FXPortableBoolSetting(FXPortableSettings* store, const char* section, const char* key, bool defaultValue);

  bool getValue() const;
  void setValue(bool value);
  void setDefaultValue(bool value);

  virtual void writeValue();
  virtual void readValue();
  virtual void reset();
  virtual FX::FXDataTarget* getDataTarget();
};

// A toolkit colour: red in the low byte, alpha in the high byte.
class FXPortableColorSetting : public FXPortableGenericSetting {
protected:
  FX::FXColor defaultValue;
  FX::FXColor value;

public:
  FXPortableColorSetting(FXPortableSettings* store, const char* section, const char* key, FX::FXColor defaultValue);

  FX::FXColor getValue() const;
  void setValue(FX::FXColor value);
  void setDefaultValue(FX::FXColor value);

  virtual void writeValue();
  virtual void readValue();
  virtual void reset();
  virtual FX::FXDataTarget* getDataTarget();
};

class FXPortableStringSetting : public FXPortableGenericSetting {
protected:
  FX::FXString defaultValue;
  FX::FXString value;

public:
  FXPortableStringSetting(FXPortableSettings* store, const char* section, const char* key, FX::FXString defaultValue);

  const FX::FXString& getValue() const;
  void setValue(const FX::FXString& value);
  void setValue(const char* value);
  void setDefaultValue(const FX::FXString& value);

  virtual void writeValue();
  virtual void readValue();
  virtual void reset();
  virtual FX::FXDataTarget* getDataTarget();
};

// A path stored relative to the path variables, when there are markers.
class FXPortablePathSetting : public FXPortableStringSetting {
protected:
  FXPathMarkers* markers;

public:
  FXPortablePathSetting(FXPortableSettings* store, FXPathMarkers* markers, const char* section, const char* key,
                        FX::FXString defaultValue);

  virtual void writeValue();
  virtual void readValue();
};

// A font kept as the toolkit's font description text. Both fonts are owned.
class FXPortableFontSetting : public FXPortableGenericSetting {
protected:
  FX::FXFont* defaultFont;
  FX::FXFont* font;

public:
  // Without a font the application's normal font is the default.
  FXPortableFontSetting(FXPortableSettings* store, const char* section, const char* key, FX::FXFont* font);
  virtual ~FXPortableFontSetting();

  // The current font, created on the display; owned by the setting.
  FX::FXFont* getValue();
  void setValue(FX::FXFont* font);
  void setDefaultValue(FX::FXFont* font);

  virtual void writeValue();
  virtual void readValue();
  virtual void reset();
  virtual FX::FXDataTarget* getDataTarget();
};

}

#endif
