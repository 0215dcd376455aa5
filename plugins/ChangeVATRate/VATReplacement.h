#ifndef KORVANE_PLUGIN_CHANGEVATRATE_VATREPLACEMENT_H
#define KORVANE_PLUGIN_CHANGEVATRATE_VATREPLACEMENT_H

#include "FXMap.h"

#include <fx.h>

#include <vector>

class DataBaseValueLoader;
class TobrelDatabase;

namespace Korvane {
namespace Plugin {
namespace ChangeVATRate {
namespace Model {

// Which catalogues a replacement reaches.
struct Catalogues {
  bool products = false;
  bool services = false;
  bool suites = false;
};

// The rows found with the replaced key, per catalogue.
struct Counts {
  int products = 0;
  int services = 0;
  int suites = 0;
};

enum class Outcome {
  REPLACED,
  // The new key is empty or names no VAT rate: nothing was changed.
  NO_TARGET,
  // A statement failed: nothing was changed.
  FAILED
};

// Every VAT key (`t_vatrate_id`, `name`, `value`) in the table's order.
bool loadVATKeys(TobrelDatabase* db, DataBaseValueLoader* loader);

// Whether `key` names a VAT rate; false also when the look-up failed.
bool isVATKey(TobrelDatabase* db, const FX::FXString& key, bool& failed);

// Moves every row of the chosen catalogues that carries the key `from` to
// the key `to`, recording `user` on it; products, services, suites in that
// order, all in one unit. `counts` are the rows found before the update.
Outcome replaceVATRate(TobrelDatabase* db, const FX::FXString& from, const FX::FXString& to,
                       const FX::FXString& user, const Catalogues& catalogues, Counts& counts);

// The pairs of `rates` whose key no VAT rate has; a key whose look-up
// failed counts as missing.
std::vector<const FXExt::FXPair<FX::FXString, double>*> missingRates(
    TobrelDatabase* db, const FXExt::FXMap<FX::FXString, double>& rates);
// Inserts the pairs as VAT rates, all or none.
bool addRates(TobrelDatabase* db, const std::vector<const FXExt::FXPair<FX::FXString, double>*>& rates);

}
}
}
}

#endif
