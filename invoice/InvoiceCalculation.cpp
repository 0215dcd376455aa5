/*
 * Works out an invoice's totals, VAT summary, payable amount and group sums from its lines, and
 * converts prices between currencies. calculate rebuilds all of these from nothing, so it has to
 * run again after a line, a rate or the rounding changes. Conversions multiply by the rate of the
 * source currency and divide by that of the target, which needs all rates to be in one common
 * unit. The remaining methods order the VAT rows and groups for output and format numbers.
 */
#include "Invoice.h"

#include "Currency.h"
#include "LookupTables.h"
#include "Round.h"
#include "VATItem.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace Korvane {

namespace {

const FXExt::FXDecimal ZERO(0, 0, 4);
const FXExt::FXDecimal ONE(1, 0, 4);

// A sum that stays without value until an amount with a value arrives.
void addTo(FXExt::FXDecimal& sum, const FXExt::FXDecimal& amount) {
  if (amount.noValue) return;
  if (sum.noValue)
    sum = amount;
  else
    sum += amount;
}

// Sums by key, the keys kept in the order they first came.
struct KeySum {
  FX::FXString key;
  FXExt::FXDecimal rate;
  FXExt::FXDecimal first = ZERO;
  FXExt::FXDecimal second = ZERO;
};

// Finds a sum by its key while the vector keeps the order of arrival. A reference from at() holds
// only until the next new key, since the vector may then move its elements.
class KeySums {
  FX::FXDict positions;
  std::vector<KeySum> sums;

public:
  // The sums of `key`; a new key keeps `rate`.
  KeySum& at(const FX::FXString& key, const FXExt::FXDecimal& rate) {
    // The dictionary answers null for a missing key, so positions are stored one higher than the
    // index: the first sum is stored as 1 and read from sums[0].
    const FX::FXival position = reinterpret_cast<FX::FXival>(positions.find(key.text()));
    if (position > 0) return sums[size_t(position - 1)];
    sums.push_back(KeySum());
    sums.back().key = key;
    sums.back().rate = rate;
    positions.insert(key.text(), reinterpret_cast<void*>(FX::FXival(sums.size())));
    return sums.back();
  }
  const std::vector<KeySum>& all() const { return sums; }
};

}

// Goes through the lines three times: to calculate them and add up the groups, to write the group
// sums back, and to build the totals and the VAT summary.
void Invoice::calculate() {
  vatValue = FXExt::FXDecimal();
  value = FXExt::FXDecimal();
  grossValue = FXExt::FXDecimal();
  payable = FXExt::FXDecimal();
  // Without this, the rows added at the end would pile up with each call.
  clearVATItems();

  KeySums groups;
  for (FX::FXint i = 0; i < items.no(); i++) {
    InvoiceItem* line = items[i];
    // Comes before any summing, as all later steps read the line's amounts.
    line->calculate();
    if (line->groupName.empty()) continue;
    KeySum& group = groups.at(line->groupName, FXExt::FXDecimal());
    addTo(group.first, line->value);
    addTo(group.second, line->value);
    // The second sum is the gross one: net 100 and VAT 27 make 127, while the first stays at 100.
    addTo(group.second, line->vatValue);
  }
  // Needs its own loop, because a group's sum is complete only after the last line.
  for (FX::FXint i = 0; i < items.no(); i++) {
    InvoiceItem* line = items[i];
    if (line->groupName.empty()) continue;
    const KeySum& group = groups.at(line->groupName, FXExt::FXDecimal());
    line->groupGrossText = group.second.round(2).toString();
    line->groupValueText = group.first.round(2).toString();
  }

  hasAdvanceLines = false;
  hasNormalLines = false;
  KeySums normal;
  KeySums advance;
  const FXExt::FXDecimal homeRate = getCurrencyRate(homeCurrency);
  for (FX::FXint i = 0; i < items.no(); i++) {
    const InvoiceItem* line = items[i];
    addTo(grossValue, line->grossValue);
    addTo(value, line->value);
    addTo(vatValue, line->vatValue);

    // The exempt keys "AM" and "FA" sum without a rate.
    const int code = line->getNovat();
    const bool exempt = code == InvoiceItem::NOVAT_AM || code == InvoiceItem::NOVAT_FA;
    KeySums* summary = &normal;
    if (line->sourceType == InvoiceItem::SOURCE_ADVANCE) {
      hasAdvanceLines = true;
      summary = &advance;
    } else {
      hasNormalLines = true;
    }
    // Advances are summed apart from normal lines even under the same VAT name. The first line of
    // a name sets the rate of its row.
    KeySum& row = summary->at(line->getVATName(false), exempt ? FXExt::FXDecimal() : line->vatRate);
    if (!line->value.noValue) {
      addTo(row.first, line->value);
      // The same net in the home currency, by the line's own rate: 10 at rate 400 with a home rate
      // of 1 adds 4000.
      addTo(row.second, line->value * line->getCurrencyRate() / homeRate);
    }
  }

  setRounderForRoundType();
  // Only the payable amount is rounded by the round type; grossValue keeps the exact sum.
  payable = rounder->round(grossValue);
  // _number2text has no word for zero, so it is supplied here.
  amountInWords = payable == 0 ? FX::FXString("nulla") : _number2text(payable.round(0));

  for (const KeySum& row : normal.all()) addVATItem(new VATItem(row.key, row.rate, row.first, false, row.second));
  for (const KeySum& row : advance.all()) addVATItem(new VATItem(row.key, row.rate, row.first, true, row.second));
}

// An empty name, an unknown currency and a stored zero all count as rate 1, so the conversions can
// divide by the result.
FXExt::FXDecimal Invoice::getCurrencyRate(const FX::FXString& name) const {
  if (name.empty()) return ONE;
  const FXExt::FXDecimal rate = currencyRates.find(name.text());
  if (rate.noValue || rate == 0) return ONE;
  return rate;
}

// A stored rate goes first; otherwise the rate is read from the name: "27%" is cut to "27" and
// gives 0.27.
FXExt::FXDecimal Invoice::getVatRate2Name(const FX::FXString& key) const {
  if (key.empty()) return ZERO;
  const FXExt::FXDecimal stored = vatRates.find(key.text());
  if (!stored.noValue) return stored;
  const FX::FXint percent = key.find('%');
  FX::FXString number = percent < 0 ? key : key.left(percent);
  number.trim();
  // Nothing was cut off, so the name has no percent sign and states no rate.
  if (number == key) return ZERO;
  return FXExt::FXDecimal(number, 4) / 100LL;
}

void Invoice::setCurrencyRates(DecimalDict rates) { currencyRates = rates; }

void Invoice::setVatRates(DecimalDict rates) { vatRates = rates; }

int Invoice::getCurrencyRatesSize() const { return currencyRates.no(); }

FXExt::FXDecimal Invoice::getPriceInBaseCurrency(FXExt::FXDecimal amount, const FX::FXString& from) const {
  if (amount == 0) return ZERO;
  return amount * getCurrencyRate(from) / getCurrencyRate(baseCurrency);
}

// With rates of 400 for the source and 200 for the target, 10 becomes 20.
FXExt::FXDecimal Invoice::getPriceInCurrency(FXExt::FXDecimal amount, const FX::FXString& from,
                                             const FX::FXString& to) const {
  return amount * getCurrencyRate(from) / getCurrencyRate(to);
}

// Takes the given rate in place of the source currency's stored one, so the source name plays no
// part. homeSum uses it to convert each line by its own rate.
FXExt::FXDecimal Invoice::getPriceInCurrencyWithRate(FXExt::FXDecimal amount, const FX::FXString&,
                                                     const FX::FXString& to, FXExt::FXDecimal rate) const {
  if (amount == 0) return FXExt::FXDecimal();
  return amount * rate / getCurrencyRate(to);
}

FXExt::FXDecimal Invoice::getPriceInCurrency(FXExt::FXDecimal amount) const {
  return amount * getCurrencyRate(baseCurrency) / getCurrencyRate(currency);
}

namespace {

// Lets one loop serve the net, VAT and gross sums, the caller naming the field to add.
typedef FXExt::FXDecimal InvoiceItem::*LineAmount;

FXExt::FXDecimal homeSum(const Invoice& document, LineAmount amount) {
  FXExt::FXDecimal sum = ZERO;
  for (FX::FXint i = 0; i < document.items.no(); i++) {
    const InvoiceItem* line = document.items[i];
    const FXExt::FXDecimal& part = line->*amount;
    // The conversion answers a zero amount with a decimal without value, which must not get into
    // the sum.
    if (part == 0) continue;
    sum += document.getPriceInCurrencyWithRate(part, document.currency, document.homeCurrency, line->getCurrencyRate());
  }
  return sum;
}

}

FXExt::FXDecimal Invoice::getMNBValue() const { return homeSum(*this, &InvoiceItem::value); }

FXExt::FXDecimal Invoice::getMNBVATValue() const { return homeSum(*this, &InvoiceItem::vatValue); }

FXExt::FXDecimal Invoice::getMNBGrossValue() const { return homeSum(*this, &InvoiceItem::grossValue); }

// A type without a case of its own gets the plain Round.
const Round* Invoice::getRounderForRoundType(int type) {
  switch (type) {
    case ROUND_INT: return IntRound::get();
    case ROUND_FIVE: return FiveRound::get();
    case ROUND_ONE_DECIMAL: return OneDecimalRound::get();
    case ROUND_TWO_DECIMALS: return TwoDecimalRound::get();
    default: return Round::get();
  }
}

void Invoice::setRoundType(ROUND_TYPE type) {
  roundType = type;
  setRounderForRoundType();
}

void Invoice::setRounderForRoundType() { rounder = getRounderForRoundType(roundType); }

// Picks the rounding by the document's currency and payment mode; a lookup that answers 0 falls
// back to two decimals. The payable amount changes only with the next calculate.
void Invoice::setRoundType(TobrelDatabase* db) {
  const int currencyOfName = Currency::idOfCode(db, currency, -1);
  const int paymentOfName = payment.empty() ? -1 : PaymentMode::idOfName(db, payment, -1);
  const int type = Round::getRoundType(db, currencyOfName, paymentOfName);
  setRoundType(type == 0 ? ROUND_TWO_DECIMALS : ROUND_TYPE(type));
}

// Sorts the member list itself and returns it, normal rows before advance rows.
FX::FXArray<VATItem*>& Invoice::getOrderedVATItems() {
  std::vector<std::pair<VATItem*, int>> rows;
  for (FX::FXint i = 0; i < vatItems.no(); i++) rows.emplace_back(vatItems[i], i);
  std::sort(rows.begin(), rows.end(), [](const std::pair<VATItem*, int>& a, const std::pair<VATItem*, int>& b) {
    if (a.first->advance != b.first->advance) return !a.first->advance;
    if (isLessVATItem(a.first, b.first)) return true;
    if (isLessVATItem(b.first, a.first)) return false;
    // Rows that compare equal go in reverse order of arrival; the index settles it, as std::sort
    // does not keep the order of equals.
    return a.second > b.second;
  });
  for (size_t i = 0; i < rows.size(); i++) vatItems[FX::FXint(i)] = rows[i].first;
  return vatItems;
}

FX::FXArray<FX::FXString> Invoice::getSortedGroupNames() const {
  std::vector<FX::FXString> names;
  FX::FXDict seen;
  for (FX::FXint i = 0; i < items.no(); i++) {
    const FX::FXString& name = items[i]->groupName;
    if (seen.find(name.text())) continue;
    // Only a pointer other than null is needed to mark the name as seen.
    seen.insert(name.text(), this);
    names.push_back(name);
  }
  std::sort(names.begin(), names.end(),
            [](const FX::FXString& a, const FX::FXString& b) { return strcmp(a.text(), b.text()) < 0; });
  FX::FXArray<FX::FXString> sorted;
  for (const FX::FXString& name : names) sorted.append(name);
  return sorted;
}

// The caller has to delete the list, but the lines in it remain the invoice's own. Within a group
// they keep the document's order.
FX::FXObjectListOf<InvoiceItem>* Invoice::getSortedGroupNameInvoiceItems() const {
  FX::FXObjectListOf<InvoiceItem>* grouped = new FX::FXObjectListOf<InvoiceItem>;
  const FX::FXArray<FX::FXString> names = getSortedGroupNames();
  for (FX::FXint g = 0; g < names.no(); g++) {
    for (FX::FXint i = 0; i < items.no(); i++) {
      if (items[i]->groupName == names[g]) grouped->append(items[i]);
    }
  }
  return grouped;
}

// Sets a space between groups of three digits before the decimal point: "-1234567.89" becomes "-1
// 234 567.89". The sign is taken off first so that it does not count as a digit.
FX::FXString Invoice::formatNumber(const FX::FXString& text) {
  FX::FXString rest = text;
  const bool negative = rest.length() > 0 && rest[0] == '-';
  if (negative) rest.erase(0, 1);
  const FX::FXint point = rest.find('.');
  const FX::FXint whole = point < 0 ? rest.length() : point;
  FX::FXString result = rest;
  if (whole > 3) {
    result.clear();
    // The first group takes what does not fill a three: one digit of seven, but three of six.
    const FX::FXint lead = whole % 3 == 0 ? 3 : whole % 3;
    result.append(rest.left(lead));
    for (FX::FXint at = lead; at < whole; at += 3) result.append(" " + rest.mid(at, 3));
    result.append(rest.mid(whole, rest.length() - whole));
  }
  return negative ? "-" + result : result;
}

// Turns typed or formatted text back into a plain number: "1 234,5" becomes "1234.5".
FX::FXString Invoice::unformatNumber(const FX::FXString& text) {
  FX::FXString result = text;
  result.substitute(',', '.');
  result.substitute(" ", "");
  return result;
}

}
