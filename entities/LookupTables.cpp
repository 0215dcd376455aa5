#include "LookupTables.h"

#include "TobrelDatabase.h"

namespace Korvane {

void PlaceType::getMap(TobrelDatabase* db, DataBaseValueLoader* loader) {
  db->execute(loader, "select t_placetype_id, name from t_placetype order by name collate hu", true);
}

void Measure::getMap(TobrelDatabase* db, DataBaseValueLoader* loader) {
  db->execute(loader, "select t_measure_id, name from t_measure", true);
}

void PaymentMode::getMap(TobrelDatabase* db, DataBaseValueLoader* loader) {
  db->execute(loader, "select t_payment_id, name from t_payment", true);
}

void Country::loadCountryList(TobrelDatabase* db, DataBaseValueLoader* loader) {
  db->execute(loader, "select t_country_id, name from t_country where active=1 order by name collate hu;", true);
}

void Country::loadCodeList(TobrelDatabase* db, DataBaseValueLoader* loader) {
  db->execute(loader, "select t_country_id, countrycode from t_country where active=1 order by countrycode collate hu;",
              true);
}

void VATRate::getMap(TobrelDatabase* db, DataBaseValueLoader* loader) {
  db->execute(loader, "select t_vatrate_id, name from t_vatrate order by name collate hu", true);
}

}
