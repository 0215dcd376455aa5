#ifndef KORVANE_CURRENCY_H
#define KORVANE_CURRENCY_H

#include <fx.h>

#include <map>

class TobrelDatabase;
class DataBaseValueLoader;

namespace Korvane {

// A currency of t_currency: its code and its rate, the home-currency value
// of one unit (the home currency has 1).
class Currency : public FX::FXObject {
public:
  FX::FXint id;
  FX::FXString name;
  double rate;

  Currency();
  Currency(int id, const FX::FXString& name, double rate);

  static void loadCurrencyList(TobrelDatabase* db, DataBaseValueLoader* loader);
  static void loadCurrency(TobrelDatabase* db, DataBaseValueLoader* loader, int id);
  // The id and code pairs of choice lists.
  static void viewCurrencypairs(TobrelDatabase* db, DataBaseValueLoader* loader);
  // The id of the code in any letter case, -1 when unknown.
  static int getCurrencyId(TobrelDatabase* db, const FX::FXString& code, bool* failed = nullptr);
  // The id of the currency whose code is exactly `code`, or `def`.
  static int idOfCode(TobrelDatabase* db, const FX::FXString& code, int def);
  // Inserts the code under the next id of the sequence with the rate as it
  // is written and answers the id; a refused insert sets `failed` and still
  // answers the id it drew (-1 when none could be drawn).
  static int insertWithRate(TobrelDatabase* db, const FX::FXString& code, const FX::FXString& rate, bool* failed = nullptr);
  // The rate is stored with six significant digits; an id of 0 or less lets
  // the database choose one. Each of these answers whether it was stored.
  static bool insertCurrency(TobrelDatabase* db, int id, const FX::FXString& name, double rate);
  // A row of the currency editor's table: its "name" and "rate".
  static bool insertCurrency(TobrelDatabase* db, const std::map<FX::FXString, FX::FXString>& values);
  static bool updateCurrency(TobrelDatabase* db, int id, const std::map<FX::FXString, FX::FXString>& values);
  static bool deleteCurrency(TobrelDatabase* db, int id);
  // The column of the currency editor's table, empty for an unknown one.
  static FX::FXString getColName(int column);
  // amount / rateA * rateB; a zero rate counts as 1.
  static double convert(double amount, double rateA, double rateB);
  // amount / rate(from) * rate(to) with the stored rates.
  static double convert(TobrelDatabase* db, double amount, const FX::FXString& from, const FX::FXString& to);
};

// Currency code (exact, case-sensitive) to its currency, owned by the map.
// The walk follows the dictionary's slots, not the order of insertion.
class CurrencyMap : private FX::FXDict {
public:
  CurrencyMap();
  CurrencyMap(const CurrencyMap&) = delete;
  CurrencyMap& operator=(const CurrencyMap&) = delete;
  ~CurrencyMap() override;

  // Adds every currency of t_currency whose code is not in the map yet.
  void load(TobrelDatabase* db);
  // Writes every rate back by code, then records `date` as LastCurrencyDate.
  // The rates and LastCurrencyDate in one transaction: false when the
  // database refused any of it, and then nothing of it is stored.
  bool save(TobrelDatabase* db, const FX::FXString& date);
  // An amount given in codeB expressed in codeA; 0 for an unknown code.
  double convert(double amount, const FX::FXString& codeA, const FX::FXString& codeB) const;
  // Refills the combo with the codes, keeping the current index when it
  // still exists, else choosing HUF.
  void fillComboBox(FX::FXComboBox* combo) const;
  // Sets the rate of a known code, else adds the currency.
  void set(int id, const char* code, double rate);
  Currency* getCurrency(const char* code) const;
  double get(const char* code, double def) const;

  FX::FXint first() const { return FX::FXDict::first(); }
  FX::FXint next(FX::FXint pos) const { return FX::FXDict::next(pos); }
  FX::FXint size() const { return FX::FXDict::size(); }
  const FX::FXchar* key(FX::FXint pos) const { return FX::FXDict::key(pos); }
  Currency* data(FX::FXint pos) const { return static_cast<Currency*>(FX::FXDict::data(pos)); }

protected:
  void deleteData(void* data) override;
};

}

#endif
