#include "FXSmartListItem.h"

namespace FXExt {

FXIMPLEMENT(FXSmartListItem, FX::FXListItem, nullptr, 0)

FXSmartListItem::FXSmartListItem() {}

FXSmartListItem::FXSmartListItem(FX::FXString record) : FX::FXListItem(record.section('\t', 1)), record(record) {}

void FXSmartListItem::append(const char* column) {
  if (record.empty()) {
    record = column;
    return;
  }
  if (record.find('\t') < 0) setText(column);
  FX::FXString value(column);
  value.substitute("\t", "   ");
  record.append('\t');
  record.append(value);
}

FX::FXString FXSmartListItem::getId() const { return record.section('\t', 0); }

FX::FXString FXSmartListItem::getRecord() const { return record; }

}
