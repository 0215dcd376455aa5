/*
 * Turns the rows of a list into totals per group. getStatistics lets the helper it is given split
 * each row into a group and a decimal value, and storeValue adds them up in a dictionary keyed by
 * the group text. A second pass moves the totals into the caller's counts and texts. The
 * dictionary holds plain pointers, so a last pass has to delete the totals.
 */
#include "ListStatistics.h"

namespace Korvane {
namespace Helper {

namespace {

struct GroupTotal {
  int selectedCount;
  int count;
  FXExt::FXDecimal selectedSum;
  FXExt::FXDecimal sum;
};

const char PRECISION = 4;

FX::FXString cell(FX::FXIconItem* item, int column) {
  return item->getText().section('\t', column);
}

void appendAmount(FX::FXString* text, const FXExt::FXDecimal& amount, const FX::FXString& group) {
  // The test is on the text itself, so a text that arrives already filled is continued after a
  // comma.
  if (!text->empty()) *text += ", ";
  *text += FX::FXStringFormat("%s %s", amount.toString().text(), group.text());
}

}

void CcyStatisticsHelper::setGroupAndValue(FX::FXIconItem* item, FX::FXString* group, FXExt::FXDecimal* value) const {
  const FX::FXString amount = cell(item, column);
  *group = amount.section(' ', 1);
  *value = FXExt::FXDecimal(amount.section(' ', 0), PRECISION);
}

void ColumnListStatisticsHelper::setGroupAndValue(FX::FXIconItem* item, FX::FXString* group,
                                                  FXExt::FXDecimal* value) const {
  *group = cell(item, groupColumn);
  *value = FXExt::FXDecimal(cell(item, valueColumn), PRECISION);
}

// Cells "250 EUR" and "4 db" give the group EUR and the value 1000; the unit of the quantity is
// dropped.
void CountAndCcyStatisticsHelper::setGroupAndValue(FX::FXIconItem* item, FX::FXString* group,
                                                   FXExt::FXDecimal* value) const {
  const FX::FXString price = cell(item, priceColumn);
  const FX::FXString number = cell(item, countColumn);
  const FX::FXint blank = price.find(' ');
  if (blank <= 0) {
    *group = "???";
    *value = FXExt::FXDecimal(number, PRECISION) * 0;
    return;
  }
  *group = price.section(' ', 1);
  *value = FXExt::FXDecimal(price.section(' ', 0), PRECISION) * FXExt::FXDecimal(number.section(' ', 0), PRECISION);
}

void storeValue(FX::FXString group, FXExt::FXDecimal value, unsigned char selected, FX::FXDict& totals) {
  if (group.empty()) return;
  GroupTotal* total = static_cast<GroupTotal*>(totals.find(group.text()));
  if (total) {
    total->sum += value;
    total->count++;
    if (selected) {
      total->selectedSum += value;
      total->selectedCount++;
    }
    return;
  }
  const FXExt::FXDecimal zero(0, 0, PRECISION);
  // The first row of a group opens its total. Rows of 5 (selected) and 7 end as sum 12,
  // selectedSum 5, count 2 and selectedCount 1.
  total = new GroupTotal{selected ? 1 : 0, 1, selected ? value : zero, value};
  totals.insert(group.text(), total);
}

void getStatistics(FX::FXIconList* list, const ListStatisticsHelper& helper, int* allCount, FX::FXString* allText,
                   int* selCount, FX::FXString* selText, FX::FXString zeroUnit) {
  FX::FXDict totals;
  for (FX::FXint i = 0; i < list->getNumItems(); i++) {
    FX::FXString group;
    FXExt::FXDecimal value(0, 0, PRECISION);
    FX::FXIconItem* item = list->getItem(i);
    helper.setGroupAndValue(item, &group, &value);
    storeValue(group, value, item->isSelected() ? 1 : 0, totals);
  }
  int all = 0;
  int selectedRows = 0;
  for (FX::FXint pos = totals.first(); pos < totals.size(); pos = totals.next(pos)) {
    const FX::FXString group = totals.key(FX::FXuint(pos));
    const GroupTotal* total = static_cast<const GroupTotal*>(totals.data(FX::FXuint(pos)));
    all += total->count;
    selectedRows += total->selectedCount;
    appendAmount(allText, total->sum, group);
    if (total->selectedCount > 0) appendAmount(selText, total->selectedSum, group);
  }
  *allCount += all;
  *selCount += selectedRows;
  // Tested after the addition, so an empty list adds no zero text when the caller's count already
  // held rows.
  if (*allCount == 0) *allText += "0 " + zeroUnit;
  if (*selCount == 0) *selText += "0 " + zeroUnit;
  for (FX::FXint pos = totals.first(); pos < totals.size(); pos = totals.next(pos)) {
    delete static_cast<GroupTotal*>(totals.data(FX::FXuint(pos)));
  }
}

}
}
