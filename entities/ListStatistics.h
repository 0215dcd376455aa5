#ifndef KORVANE_LISTSTATISTICS_H
#define KORVANE_LISTSTATISTICS_H

#include "FXDecimal.h"

#include <fx.h>

namespace Korvane {
namespace Helper {

// Reads the group (as a rule a currency code) and the value of one list row.
class ListStatisticsHelper {
public:
  virtual void setGroupAndValue(FX::FXIconItem* item, FX::FXString* group, FXExt::FXDecimal* value) const = 0;
  virtual ~ListStatisticsHelper() {}
};

// One cell holding an amount, a blank and the currency code.
class CcyStatisticsHelper : public ListStatisticsHelper {
public:
  int column;

  explicit CcyStatisticsHelper(int column) : column(column) {}
  void setGroupAndValue(FX::FXIconItem* item, FX::FXString* group, FXExt::FXDecimal* value) const override;
};

// The group and the value from two cells.
class ColumnListStatisticsHelper : public ListStatisticsHelper {
public:
  int groupColumn;
  int valueColumn;

  ColumnListStatisticsHelper(int groupColumn, int valueColumn) : groupColumn(groupColumn), valueColumn(valueColumn) {}
  void setGroupAndValue(FX::FXIconItem* item, FX::FXString* group, FXExt::FXDecimal* value) const override;
};

// A price cell ("250 EUR") times a quantity cell ("4 db").
class CountAndCcyStatisticsHelper : public ListStatisticsHelper {
public:
  int priceColumn;
  int countColumn;

  CountAndCcyStatisticsHelper(int priceColumn, int countColumn) : priceColumn(priceColumn), countColumn(countColumn) {}
  void setGroupAndValue(FX::FXIconItem* item, FX::FXString* group, FXExt::FXDecimal* value) const override;
};

// Counts and sums the rows of `list` per group, over all rows and over the
// selected ones; adds the counts and appends "amount group" texts joined by
// ", ", or "0 " and zeroUnit for an empty total.
void getStatistics(FX::FXIconList* list, const ListStatisticsHelper& helper, int* allCount, FX::FXString* allText,
                   int* selCount, FX::FXString* selText, FX::FXString zeroUnit);

// Adds one row to the totals of its group; a row without group counts nowhere.
void storeValue(FX::FXString group, FXExt::FXDecimal value, unsigned char selected, FX::FXDict& totals);

}
}

#endif
