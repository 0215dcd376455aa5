/*
 * Holds typed settings that live in memory and move to and from the application's registry only
 * through readValue() and writeValue(). The default serves as the fallback for a missing registry
 * entry. Paths are also translated by FXPathMarkers on the way in and out, and a font setting owns
 * two FXFont objects and is stored as a description text.
 */
#include "FXPortableSetting.h"
#include "FXPathMarkers.h"

#include <cstring>

namespace FXExt {

// The value starts as the default; the registry is not consulted until readValue().
FXPortableIntSetting::FXPortableIntSetting(FXPortableSettings* store, const char* section, const char* key, int defaultValue)
    : FXPortableGenericSetting(store, section, key), defaultValue(defaultValue), value(defaultValue) {
}

int FXPortableIntSetting::getValue() const { return value; }
void FXPortableIntSetting::setValue(int value) { this->value = value; }
// The current value stays as it is; the new default counts from the next reset() or from a
// readValue() that finds no entry.
void FXPortableIntSetting::setDefaultValue(int value) { defaultValue = value; }

void FXPortableIntSetting::writeValue() {
  store->getApp()->reg().writeIntEntry(section, key, value);
}

void FXPortableIntSetting::readValue() {
  value = store->getApp()->reg().readIntEntry(section, key, defaultValue);
}

void FXPortableIntSetting::reset() { value = defaultValue; }

// The target is bound to the value member, so a widget's edit shows in getValue() without a
// setValue() call. It must not be used after the setting is gone, and each call makes a new
// target.
FX::FXDataTarget* FXPortableIntSetting::getDataTarget() { return new FX::FXDataTarget(value); }

FXPortableBoolSetting::FXPortableBoolSetting(FXPortableSettings* store, const char* section, const char* key, bool defaultValue)
    : FXPortableGenericSetting(store, section, key), defaultValue(defaultValue), value(defaultValue) {
}

bool FXPortableBoolSetting::getValue() const { return value != 0; }
void FXPortableBoolSetting::setValue(bool value) { this->value = value; }
void FXPortableBoolSetting::setDefaultValue(bool value) { defaultValue = value; }

void FXPortableBoolSetting::writeValue() {
  store->getApp()->reg().writeBoolEntry(section, key, value != 0);
}

void FXPortableBoolSetting::readValue() {
  // The comparison reduces the registry's answer to plain true or false.
  value = store->getApp()->reg().readBoolEntry(section, key, defaultValue) != 0;
}

void FXPortableBoolSetting::reset() { value = defaultValue; }

FX::FXDataTarget* FXPortableBoolSetting::getDataTarget() { return new FX::FXDataTarget(value); }

FXPortableColorSetting::FXPortableColorSetting(FXPortableSettings* store, const char* section, const char* key,
                                               FX::FXColor defaultValue)
    : FXPortableGenericSetting(store, section, key), defaultValue(defaultValue), value(defaultValue) {
}

FX::FXColor FXPortableColorSetting::getValue() const { return value; }
void FXPortableColorSetting::setValue(FX::FXColor value) { this->value = value; }
void FXPortableColorSetting::setDefaultValue(FX::FXColor value) { defaultValue = value; }

void FXPortableColorSetting::writeValue() {
  store->getApp()->reg().writeColorEntry(section, key, value);
}

void FXPortableColorSetting::readValue() {
  value = store->getApp()->reg().readColorEntry(section, key, defaultValue);
}

void FXPortableColorSetting::reset() { value = defaultValue; }

FX::FXDataTarget* FXPortableColorSetting::getDataTarget() { return new FX::FXDataTarget(value); }

// The value starts empty here; the default reaches it through readValue() or reset().
FXPortableStringSetting::FXPortableStringSetting(FXPortableSettings* store, const char* section, const char* key,
                                                 FX::FXString defaultValue)
    : FXPortableGenericSetting(store, section, key), defaultValue(defaultValue) {
}

const FX::FXString& FXPortableStringSetting::getValue() const { return value; }
void FXPortableStringSetting::setValue(const FX::FXString& value) { this->value = value; }
void FXPortableStringSetting::setValue(const char* value) { this->value = value; }
void FXPortableStringSetting::setDefaultValue(const FX::FXString& value) { defaultValue = value; }

void FXPortableStringSetting::writeValue() {
  store->getApp()->reg().writeStringEntry(section, key, value.text());
}

void FXPortableStringSetting::readValue() {
  value = store->getApp()->reg().readStringEntry(section, key, defaultValue.text());
}

void FXPortableStringSetting::reset() { value = defaultValue; }

FX::FXDataTarget* FXPortableStringSetting::getDataTarget() { return new FX::FXDataTarget(value); }

FXPortablePathSetting::FXPortablePathSetting(FXPortableSettings* store, FXPathMarkers* markers, const char* section,
                                             const char* key, FX::FXString defaultValue)
    : FXPortableStringSetting(store, section, key, defaultValue), markers(markers) {
}

void FXPortablePathSetting::writeValue() {
  // Without markers, or with an empty value, the text is stored unchanged.
  if (!markers || value.empty()) {
    FXPortableStringSetting::writeValue();
    return;
  }
  // Only the copy loses its trailing slash, so value keeps the user's spelling. With P as
  // "/home/u", "/home/u/doc/" is stored as "${P}/doc".
  FX::FXString stored = value;
  // The root folder keeps its only slash.
  if (stored.length() > 1 && stored[stored.length() - 1] == '/') stored.trunc(stored.length() - 1);
  store->getApp()->reg().writeStringEntry(section, key, markers->encodePath(stored).text());
}

void FXPortablePathSetting::readValue() {
  FXPortableStringSetting::readValue();
  // The default passes through here as well, so it may contain markers. Variables have to be
  // defined before this call, as an unknown marker stays in the text.
  if (markers) value = markers->decodePath(value);
}

namespace {

// A null font means the application's normal font; if there is none either, the description stays
// all zero.
FX::FXFontDesc describe(FX::FXApp* app, FX::FXFont* font) {
  FX::FXFontDesc description;
  std::memset(&description, 0, sizeof description);
  if (!font) font = app->getNormalFont();
  if (!font) return description;
  font->getFontDesc(description);
  // The face actually in use, when known, replaces the requested one.
  if (!font->getActualName().empty()) {
    std::strncpy(description.face, font->getActualName().text(), sizeof description.face - 1);
    // strncpy writes no terminator when the name fills the space.
    description.face[sizeof description.face - 1] = '\0';
  }
  return description;
}

// A created font is rebuilt on the display after its description changes.
void changeFont(FX::FXFont* font, const FX::FXString& description) {
  // A nonzero id means the font exists on the display. One not yet created only takes the new
  // description, and getValue() creates it on first use.
  bool created = font->id() != 0;
  if (created) font->destroy();
  font->setFont(description);
  if (created) font->create();
}

}

FXPortableFontSetting::FXPortableFontSetting(FXPortableSettings* store, const char* section, const char* key, FX::FXFont* font)
    : FXPortableGenericSetting(store, section, key) {
  // The caller's font is only read. Two separate fonts are built from its description, so that
  // changing the value leaves the default alone.
  FX::FXFontDesc description = describe(store->getApp(), font);
  defaultFont = new FX::FXFont(store->getApp(), description);
  this->font = new FX::FXFont(store->getApp(), description);
}

FXPortableFontSetting::~FXPortableFontSetting() {
  delete font;
  delete defaultFont;
}

// The returned font stays owned by the setting. Later changes are made in this same object, so the
// pointer remains valid as long as the setting lives.
FX::FXFont* FXPortableFontSetting::getValue() {
  if (!font->id()) font->create();
  return font;
}

void FXPortableFontSetting::setValue(FX::FXFont* font) { changeFont(this->font, font->getFont()); }
void FXPortableFontSetting::setDefaultValue(FX::FXFont* font) { changeFont(defaultFont, font->getFont()); }

void FXPortableFontSetting::writeValue() {
  store->getApp()->reg().writeStringEntry(section, key, font->getFont().text());
}

void FXPortableFontSetting::readValue() {
  // The temporary default text lives to the end of the whole statement, so the pointer from
  // readStringEntry() is still valid when it becomes changeFont()'s string argument.
  changeFont(font, store->getApp()->reg().readStringEntry(section, key, defaultFont->getFont().text()));
}

void FXPortableFontSetting::reset() {}

// There is no data target for a font, so callers must be ready for NULL.
FX::FXDataTarget* FXPortableFontSetting::getDataTarget() { return NULL; }

}
