/*
 * Moves the owner company between one t_partner row and the wizard's editable fields. Loading
 * feeds the row column by column into the record: columns with a field of their own are converted,
 * and the rest are kept as text in a side map. Saving starts from that map, lays the edited fields
 * over it and writes the result, so values the wizard doesn't edit survive an update. The id
 * steers everything: it picks the row to load, decides between insert and update, and keeps the
 * blank and sample fillers away from a loaded company.
 */
#include "SetupWizard.h"

#include "Statement.h"
#include "TobrelDatabase.h"

#include <cstdlib>
#include <cstring>
#include <libintl.h>
#include <memory>

namespace Korvane {

namespace {

// Columns that save binds with setInt; those in textColumns go through setString. A column in
// neither list is not bound there, even if load put it into other.
const char* const integerColumns[] = {
  "active", "vendor", "contractor", "buyer", "t_placetype_1", "t_country_1", "t_placetype_2", "t_payment_1",
  "entrepreneur", "novat",
};

const char* const textColumns[] = {
  "companyregno", "name", "zip", "city", "placename", "housenumber", "building", "stairway", "floor", "door",
  "lname", "lzip", "lcity", "lplacename", "lhousenumber", "lbuilding", "lstairway", "lfloor", "ldoor", "phone",
  "email", "contact", "taxnr", "eutaxnr", "bankaccount", "comment",
};

}

// Called with one column of the loaded row at a time. A NULL value returns early, so its field
// keeps what it held before; t_partner_id is skipped because id already holds the key used in the
// query.
int SetupWizard::CompanyData::processValue(int, const char* column, const char* value) {
  if (!value || !column || strcmp(column, "t_partner_id") == 0) return 0;
  FX::FXString* const texts[] = {&name, &zip, &city, &placename, &housenumber, &stairway, &building,
                                 &floor, &door, &taxnr, &bankaccount, &eutaxnr, &companyregno};
  // Runs parallel to texts: entry i names the column stored in texts[i], so both arrays must
  // change together. Here stairway comes before building in both.
  static const char* const textNames[] = {"name", "zip", "city", "placename", "housenumber", "stairway", "building",
                                          "floor", "door", "taxnr", "bankaccount", "eutaxnr", "companyregno"};
  for (size_t i = 0; i < sizeof textNames / sizeof *textNames; i++) {
    if (strcmp(column, textNames[i]) == 0) {
      *texts[i] = value;
      return 0;
    }
  }
  // strtol gives 0 for text that doesn't start with a number. The two flags below are set only by
  // exactly "1".
  if (strcmp(column, "t_placetype_1") == 0) placetype = int(strtol(value, nullptr, 10));
  else if (strcmp(column, "t_country_1") == 0) country = int(strtol(value, nullptr, 10));
  else if (strcmp(column, "entrepreneur") == 0) entrepreneur = strcmp(value, "1") == 0;
  else if (strcmp(column, "novat") == 0) novat = strcmp(value, "1") == 0;
  else other[column] = value;
  return 0;
}

void SetupWizard::CompanyData::load(TobrelDatabase* db) {
  Statement statement(db, "select t_partner_id, active, vendor, contractor, buyer, companyregno, name, zip, city,"
                          "t_country_1, placename, housenumber, t_placetype_1, building, stairway, floor, door, "
                          "lname, lzip, lcity,t_country_2, lplacename, lhousenumber, lbuilding, t_placetype_2, "
                          "lstairway, lfloor, ldoor, phone, email, contact, taxnr,eutaxnr, bankaccount, comment, "
                          "t_payment_1, novat, entrepreneur from t_partner where t_partner_id=%t_partner_id;");
  statement.setInt("t_partner_id", id);
  statement.execute(this, true);
}

void SetupWizard::CompanyData::save(TobrelDatabase* db) const {
  // Works on a copy, since the method is const and row[column] further down adds an empty entry
  // for every listed column that is absent.
  std::map<FX::FXString, FX::FXString> row = other;
  row["name"] = name;
  row["t_placetype_1"] = FX::FXStringVal(placetype);
  row["zip"] = zip;
  row["city"] = city;
  row["t_country_1"] = FX::FXStringVal(country);
  row["placename"] = placename;
  row["housenumber"] = housenumber;
  row["stairway"] = stairway;
  row["building"] = building;
  row["floor"] = floor;
  row["door"] = door;
  row["taxnr"] = taxnr;
  row["eutaxnr"] = eutaxnr;
  row["bankaccount"] = bankaccount;
  row["companyregno"] = companyregno;
  row["entrepreneur"] = entrepreneur ? "1" : "0";
  row["novat"] = novat ? "1" : "0";

  std::unique_ptr<Statement> statement;
  // Only a new row is marked as vendor and active here; an update sends back the values load left
  // in other. The id stays unchanged after an insert.
  if (id < 1) {
    row["vendor"] = "1";
    row["active"] = "1";
    statement.reset(new InsertStatement(db, "t_partner"));
  } else {
    statement.reset(new UpdateStatement(db, "t_partner", "t_partner_id=%t_partner_id;"));
    statement->setInt("t_partner_id", id);
  }
  for (const char* column : integerColumns) statement->setInt(column, row[column]);
  for (const char* column : textColumns) statement->setString(column, row[column]);
  statement->execute(nullptr, true);
}

void SetupWizard::CompanyData::reset() {
  if (id != 0) return;
  for (FX::FXString* text : {&name, &zip, &city, &placename, &housenumber, &building, &stairway, &floor, &door,
                             &taxnr, &bankaccount, &eutaxnr, &companyregno}) {
    *text = FX::FXString();
  }
  country = 1;
  placetype = 1;
  entrepreneur = 0;
  novat = 0;
}

void SetupWizard::CompanyData::test() {
  // A negative id passes this check and becomes 0, whereas reset leaves such a record alone.
  if (id > 0) return;
  id = 0;
  name = gettext("Próba Kereskedelmi Kft.");
  zip = "1054";
  city = "Budapest";
  country = 1;
  placename = "Széchenyi";
  placetype = 1;
  housenumber = "2";
  building = FX::FXString();
  stairway = FX::FXString();
  floor = FX::FXString();
  door = FX::FXString();
  taxnr = "99999999-1-23";
  bankaccount = "88888888-99999999";
  // Shown only behind the tax field's arrow: a sample there would be kept unseen.
  eutaxnr = FX::FXString();
  companyregno = FX::FXString();
  entrepreneur = 0;
  novat = 0;
}

}
