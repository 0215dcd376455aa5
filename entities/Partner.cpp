/*
 * Holds a business partner with its seat address, mailing address, flags and bank accounts, and
 * moves it between memory, the database, XML and a list of validation messages. Loading runs one
 * joined select, whose columns processValue puts into fields by position, then reads the account
 * rows into the shared list bankAccounts. Writing goes through resolveLookups, which turns names
 * into ids, and bindColumns, which fills the insert or update. store wraps this, the accounts and
 * the plug-in hooks in one transaction, while save runs the steps without a result. The checks
 * read only fields and build messages from them, and the XML writers work from the same fields.
 */
#include "Partner.h"

#include "AfterCommit.h"
#include "CheckRoutines.h"
#include "DBTransaction.h"
#include "EntityPluginProxy.h"
#include "Expressions.h"
#include "FXStringIterator.h"
#include "LookupTables.h"
#include "PartnerMessages.h"
#include "PartnerParser.h"
#include "Statement.h"
#include "Tobrel.h"
#include "TobrelDatabase.h"
#include "WatchedAnswers.h"
#include "XMLBuilder.h"

#include <libintl.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <tuple>
#include <sqlite3.h>
#include <vector>
#include <new>
#include <FXArray.h>

namespace Korvane {

FXIMPLEMENT(Partner, Entity, nullptr, 0)

namespace {

// The order of these columns is a contract with the switch in processValue, which goes by index: a
// column added in the middle shifts the ones after it. The last column shows why names don't help
// there, as its alias is lcountrycode while it holds the mailing country's name, index 46. Left
// joins keep a partner whose place type, payment or country id is null.
const char* const partnerSelect =
    "select p.active, vendor, contractor, buyer, companyregno, p.name, zip, city, placename, housenumber, "
    "t_placetype_1, building, stairway, floor, door, lname, lzip, lcity, lplacename, lhousenumber, "
    "t_placetype_2, lbuilding, lstairway, lfloor, ldoor, phone, email, contact, taxnr, bankaccount, comment, "
    "t_payment_1, novat, entrepreneur, t_country_1, eutaxnr, t_country_2, language, p.updated, p.user, "
    "pt.name placetype, lpt.name lplacetype, pmt.name payment, cny.countrycode countrycode, lcny.countrycode, "
    "cny.name, lcny.name lcountrycode "
    "from t_partner p "
    "left join t_placetype pt on t_placetype_1=pt.t_placetype_id "
    "left join t_placetype lpt on p.t_placetype_2=lpt.t_placetype_id "
    "left join t_payment pmt on p.t_payment_1=pmt.t_payment_id "
    "left join t_country cny on t_country_1=cny.t_country_id "
    "left join t_country lcny on t_country_2=lcny.t_country_id "
    "where t_partner_id = %ID";

// Uses the same placeholder names as partnerUpdate, so that bindColumns can fill both. A
// placeholder added here needs its partner there and a line in bindColumns.
const char* const partnerInsert =
    "insert into t_partner ( t_partner_id, active, vendor, contractor, buyer, companyregno, name, zip, city, "
    "t_country_1, placename, housenumber, t_placetype_1, building, stairway, floor, door, lname, lzip, lcity, "
    "t_country_2, lplacename, lhousenumber, t_placetype_2, lbuilding, lstairway, lfloor, ldoor, phone, email, "
    "contact, taxnr, eutaxnr, bankaccount, comment, t_payment_1, novat, entrepreneur, language, user ) "
    "values ( %pid, %active, %vendor, %contractor, %buyer, %registrynumber, %name, %zipcode, %city, "
    "%countryid, %placename, %housenr, %placetypeid, %building, %stairway, %floor, %door, %addressee, "
    "%lzipcode, %lcity, %lcountryid, %lplacename, %lhousenr, %lplacetypeid, %lbuilding, %lstairway, %lfloor, "
    "%ldoor, %phone, %email, %contact, %taxnumber, %eutaxnr, %bankaccount, %comment, %paymentid, %novat, "
    "%entrepreneur, %language, %user );";

// Here %pid selects the row, whereas in the insert it is the new key.
const char* const partnerUpdate =
    "update t_partner set active=%active, vendor=%vendor, contractor=%contractor, buyer=%buyer, "
    "companyregno=%registrynumber, name=%name, zip=%zipcode, city=%city, t_country_1=%countryid, "
    "placename=%placename, housenumber=%housenr, t_placetype_1=%placetypeid, building=%building, "
    "stairway=%stairway, floor=%floor, door=%door, lname=%addressee, lzip=%lzipcode, lcity=%lcity, "
    "t_country_2=%lcountryid, lplacename=%lplacename, lhousenumber=%lhousenr, t_placetype_2=%lplacetypeid, "
    "lbuilding=%lbuilding, lstairway=%lstairway, lfloor=%lfloor, ldoor=%ldoor, phone=%phone, email=%email, "
    "contact=%contact, taxnr=%taxnumber, eutaxnr=%eutaxnr, bankaccount=%bankaccount, comment=%comment, "
    "t_payment_1=%paymentid, novat=%novat, entrepreneur=%entrepreneur, language=%language, user=%user "
    "where t_partner_id=%pid";

// Null gives the caller's own default, which lets processValue tell 0 for place types from -1 for
// payment and countries. Text that doesn't start with a number gives 0, as strtol does.
int integerOf(const char* value, int nullValue) {
  return value ? int(strtol(value, nullptr, 10)) : nullValue;
}

// 1 for 1, else 0: how flags are stored.
int yesOrNo(int flag) { return flag == 1 ? 1 : 0; }

// Ids start at 1, so both 0 and -1 mean "none" in memory and are stored as NULL. Binding them as
// numbers would leave references to rows that don't exist.
void bindId(Statement& statement, const char* name, int id) {
  if (id < 1) statement.setNULL(name);
  else statement.setInt(name, id);
}

// Fills a gap: what is already here wins. merge uses it.
void takeIfEmpty(FX::FXString& mine, const FX::FXString& other) {
  if (mine.empty()) mine = other;
}

void takeIfZero(FX::FXint& mine, FX::FXint other) {
  if (mine == 0) mine = other;
}

// The reverse priority: the other's value wins unless it is empty. forcemerge uses it.
void takeIfGiven(FX::FXString& mine, const FX::FXString& other) {
  if (!other.empty()) mine = other;
}

void takeIfNonZero(FX::FXint& mine, FX::FXint other) {
  if (other != 0) mine = other;
}

bool endsWithDot(const FX::FXString& text) { return !text.empty() && text[text.length() - 1] == '.'; }

bool isLabelMark(FX::FXchar c) { return c == ' ' || c == '-' || c == ':' || c == ';'; }

// The fields that forcemerge and copy carry over, as pairs of this and the other's.
template <typename Take>
void takeSeatMailingNumbers(Partner* mine, const Partner* other, Take take) {
  // Phone, email, contact, comment, payment and the roles are not in this list, so forcemerge and
  // copy leave them as they are. A new text field that both should carry over belongs here; merge
  // has a longer list of its own.
  FX::FXString Partner::*texts[] = {
    &Partner::companyregno, &Partner::name, &Partner::zip, &Partner::city, &Partner::placename,
    &Partner::housenumber, &Partner::placetype, &Partner::building, &Partner::stairway, &Partner::floor,
    &Partner::door, &Partner::lname, &Partner::lzip, &Partner::lcity, &Partner::lplacename,
    &Partner::lhousenumber, &Partner::lplacetype, &Partner::lbuilding, &Partner::lstairway, &Partner::lfloor,
    &Partner::ldoor, &Partner::taxnr, &Partner::bankaccount, &Partner::eutaxnr, &Partner::countryname,
    &Partner::countrycode, &Partner::language,
  };
  for (FX::FXString Partner::*text : texts) take(mine->*text, other->*text);
}

}

// An id of 0 marks a partner without a row: store inserts for ids below 1 and updates otherwise.
Partner::Partner() : Partner(0) {}

Partner::Partner(int id)
    : Entity(id),
      active(1),
      vendor(-1),
      contractor(-1),
      buyer(-1),
      t_placetype_1(-1),
      t_placetype_2(-1),
      t_payment_1(-1),
      novat(-1),
      entrepreneur(-1),
      t_country_1(-1),
      t_country_2(-1) {
  // Besides repeating the -1 defaults, this creates the account list. The loops over bankAccounts
  // dereference it without a null test, so a constructor must leave it set.
  init();
}

// The members are listed by hand, so a new field must be added here or clones lose it. The value
// loader base starts fresh instead of being copied. bankAccounts is a shared pointer, so the copy
// and the original work on one list: an account added or renumbered through one is seen through
// the other.
Partner::Partner(const Partner& other)
    : Entity(other),
      DataBaseValueLoader(),
      active(other.active),
      vendor(other.vendor),
      contractor(other.contractor),
      buyer(other.buyer),
      companyregno(other.companyregno),
      name(other.name),
      zip(other.zip),
      city(other.city),
      placename(other.placename),
      housenumber(other.housenumber),
      placetype(other.placetype),
      t_placetype_1(other.t_placetype_1),
      building(other.building),
      stairway(other.stairway),
      floor(other.floor),
      door(other.door),
      lname(other.lname),
      lzip(other.lzip),
      lcity(other.lcity),
      lplacename(other.lplacename),
      lhousenumber(other.lhousenumber),
      lplacetype(other.lplacetype),
      t_placetype_2(other.t_placetype_2),
      lbuilding(other.lbuilding),
      lstairway(other.lstairway),
      lfloor(other.lfloor),
      ldoor(other.ldoor),
      phone(other.phone),
      email(other.email),
      contact(other.contact),
      taxnr(other.taxnr),
      bankaccount(other.bankaccount),
      comment(other.comment),
      payment(other.payment),
      t_payment_1(other.t_payment_1),
      novat(other.novat),
      entrepreneur(other.entrepreneur),
      t_country_1(other.t_country_1),
      countryname(other.countryname),
      countrycode(other.countrycode),
      eutaxnr(other.eutaxnr),
      t_country_2(other.t_country_2),
      lcountryname(other.lcountryname),
      lcountrycode(other.lcountrycode),
      language(other.language),
      updated(other.updated),
      user(other.user),
      bankAccounts(other.bankAccounts) {}

Partner::~Partner() {}

// Puts the flags and ids back to -1, "not known", but leaves active and the texts other than
// countrycode alone. The account list is replaced, not emptied, so a copy that shares the old list
// keeps its accounts.
void Partner::init() {
  countrycode.clear();
  vendor = contractor = buyer = -1;
  novat = entrepreneur = -1;
  t_country_1 = t_country_2 = -1;
  t_placetype_1 = t_placetype_2 = -1;
  t_payment_1 = -1;
  bankAccounts = std::make_shared<BankAccounts>();
}

void Partner::init(TobrelDatabase*) {}

// The caller owns the new object, which shares its account list with this one as described at the
// copy constructor.
Partner* Partner::clone() const {
  return new Partner(*this);
}

// Keeps what this partner already has and fills only its gaps, except that active and the three
// roles are taken from the other outright. For example, a city held here stays whatever the other
// holds, while an empty phone is filled from the other. The account lists are not touched.
void Partner::merge(const Partner* other) {
  active = other->active;
  vendor = other->vendor;
  contractor = other->contractor;
  buyer = other->buyer;
  FX::FXString Partner::*texts[] = {
    &Partner::companyregno, &Partner::name, &Partner::zip, &Partner::city, &Partner::placename,
    &Partner::housenumber, &Partner::placetype, &Partner::building, &Partner::stairway, &Partner::floor,
    &Partner::door, &Partner::lname, &Partner::lzip, &Partner::lcity, &Partner::lplacename,
    &Partner::lhousenumber, &Partner::lplacetype, &Partner::lbuilding, &Partner::lstairway, &Partner::lfloor,
    &Partner::ldoor, &Partner::phone, &Partner::email, &Partner::contact, &Partner::comment, &Partner::taxnr,
    &Partner::bankaccount, &Partner::eutaxnr, &Partner::payment, &Partner::countryname, &Partner::countrycode,
    &Partner::lcountryname, &Partner::lcountrycode, &Partner::language,
  };
  for (FX::FXString Partner::*text : texts) takeIfEmpty(this->*text, other->*text);
  FX::FXint Partner::*numbers[] = {
    &Partner::t_placetype_1, &Partner::t_placetype_2, &Partner::t_payment_1, &Partner::novat,
    &Partner::entrepreneur, &Partner::t_country_1, &Partner::t_country_2,
  };
  for (FX::FXint Partner::*number : numbers) takeIfZero(this->*number, other->*number);
  // Flags are joined, so if either side was marked MODIFIED the result is too, and store will
  // write the row.
  flags |= other->flags;
}

// The other partner wins wherever it has a value; its empty texts and zero ids don't erase what is
// here. This is the middle way between merge, which fills gaps, and copy, which overwrites.
void Partner::forcemerge(const Partner* other) {
  takeSeatMailingNumbers(this, other, takeIfGiven);
  takeIfNonZero(t_placetype_1, other->t_placetype_1);
  takeIfNonZero(t_placetype_2, other->t_placetype_2);
  takeIfNonZero(t_country_1, other->t_country_1);
  flags |= other->flags;
}

// Overwrites with the other's values even when they are empty, so a field missing there becomes
// empty here.
void Partner::copy(const Partner* other) {
  takeSeatMailingNumbers(this, other, [](FX::FXString& mine, const FX::FXString& theirs) { mine = theirs; });
  t_placetype_1 = other->t_placetype_1;
  t_placetype_2 = other->t_placetype_2;
  t_country_1 = other->t_country_1;
  flags |= other->flags;
}

// Keeps the id, the name, the seat address, the tax numbers and the bank account text. The roles
// become 0, a definite "no", rather than the -1 that init sets.
void Partner::cleanData() {
  FX::FXString Partner::*texts[] = {
    &Partner::lname, &Partner::lzip, &Partner::lcity, &Partner::lplacename, &Partner::lhousenumber,
    &Partner::lplacetype, &Partner::lbuilding, &Partner::lstairway, &Partner::lfloor, &Partner::ldoor,
    &Partner::lcountryname, &Partner::companyregno, &Partner::phone, &Partner::email, &Partner::contact,
    &Partner::comment, &Partner::language, &Partner::payment,
  };
  for (FX::FXString Partner::*text : texts) (this->*text).clear();
  active = 1;
  vendor = contractor = buyer = novat = 0;
}

// Ids must be copied along with the texts: resolveLookups looks up a country by name only when its
// id is below 1, so a t_country_2 left from before would be saved in place of the copied country
// name.
void Partner::copyAddressToMailingAddress() {
  lname = name;
  lzip = zip;
  lcity = city;
  lcountryname = countryname;
  lplacename = placename;
  lplacetype = placetype;
  t_placetype_2 = t_placetype_1;
  lhousenumber = housenumber;
  lbuilding = building;
  lstairway = stairway;
  lfloor = floor;
  ldoor = door;
  lcountrycode = countrycode;
  t_country_2 = t_country_1;
}

// Called for each column of partnerSelect. The switch points exactly one of flag, number and text
// at the target field, and the common tail below converts and stores the value. The field's
// address serves as its key for isChangeAllowed and lock, which is why the pointer is turned into
// a void pointer there. Columns beyond 46 are ignored.
int Partner::processValue(int column, const char* columnName, const char* value) {
  DataBaseValueLoader::processValue(column, columnName, value);
  FX::FXint* flag = nullptr;
  FX::FXint* number = nullptr;
  FX::FXString* text = nullptr;
  int nullNumber = -1;
  switch (column) {
    case 0: flag = &active; break;
    case 1: flag = &vendor; break;
    case 2: flag = &contractor; break;
    case 3: flag = &buyer; break;
    case 4: text = &companyregno; break;
    case 5: text = &name; break;
    case 6: text = &zip; break;
    case 7: text = &city; break;
    case 8: text = &placename; break;
    case 9: text = &housenumber; break;
    // A null place type becomes 0, whereas a null payment or country becomes -1 by the default
    // above. bindId writes either as NULL.
    case 10: number = &t_placetype_1; nullNumber = 0; break;
    case 11: text = &building; break;
    case 12: text = &stairway; break;
    case 13: text = &floor; break;
    case 14: text = &door; break;
    case 15: text = &lname; break;
    case 16: text = &lzip; break;
    case 17: text = &lcity; break;
    case 18: text = &lplacename; break;
    case 19: text = &lhousenumber; break;
    case 20: number = &t_placetype_2; nullNumber = 0; break;
    case 21: text = &lbuilding; break;
    case 22: text = &lstairway; break;
    case 23: text = &lfloor; break;
    case 24: text = &ldoor; break;
    case 25: text = &phone; break;
    case 26: text = &email; break;
    case 27: text = &contact; break;
    case 28: text = &taxnr; break;
    case 29: text = &bankaccount; break;
    case 30: text = &comment; break;
    case 31: number = &t_payment_1; break;
    case 32: flag = &novat; break;
    case 33: flag = &entrepreneur; break;
    case 34: number = &t_country_1; break;
    case 35: text = &eutaxnr; break;
    case 36: number = &t_country_2; break;
    case 37: text = &language; break;
    case 38: text = &updated; break;
    case 39: text = &user; break;
    case 40:
      // Handled apart because a null gets a visible word instead of an empty text. The leading '['
      // is the mark that getAddress and toDavurXml test to leave the place type out, so a
      // translation of the word has to keep it.
      if (isChangeAllowed(&placetype)) {
        placetype = value ? FX::FXString(value) : FX::FXString(gettext("[nincs]"));
        lock(&placetype);
      }
      return 1;
    case 41: text = &lplacetype; break;
    case 42: text = &payment; break;
    case 43: text = &countrycode; break;
    case 44: text = &lcountrycode; break;
    case 45: text = &countryname; break;
    case 46: text = &lcountryname; break;
    default: return 1;
  }
  void* field = flag ? static_cast<void*>(flag) : number ? static_cast<void*>(number) : static_cast<void*>(text);
  if (!isChangeAllowed(field)) return 1;
  // Only the exact text "1" sets a flag; null, "0" and "2" all give 0. After a load the flags are
  // therefore 0 or 1, and no longer the -1 of init.
  if (flag) *flag = value && FX::FXString(value) == "1" ? 1 : 0;
  else if (number) *number = integerOf(value, nullNumber);
  else *text = value ? value : "";
  // Locking comes after the write; done earlier, it would mark a field that has not received its
  // value.
  lock(field);
  return 1;
}

// The hooks enclose the whole load: beforeLoad runs before a field is filled, afterLoad once the
// accounts and the MODIFIED flag are in place. hooksOf may give null, hence the tests.
void Partner::load(TobrelDatabase* db) {
  const Plugin::EntityPluginProxy* hooks = hooksOf(db);
  if (hooks) hooks->beforeLoad(this);
  Statement select(db, partnerSelect);
  select.setInt("ID", id);
  select.execute(this, true);

  BankAccountLoader accounts(this);
  Statement rows(db, "select t_bankaccount_id, t_partner_1, bankaccount, info, t_currency_1, memo from t_bankaccount "
                     "where t_partner_1=%ID");
  rows.setInt("ID", id);
  rows.execute(&accounts, true);

  // A partner without account rows may still have its numbers in the old text field. They are
  // split into list entries with id 0, which the next save inserts as rows. This needs bankaccount
  // from the first select, so the order of the two queries matters.
  if (bankAccounts->no() == 0) bankaccountsplit();
  // With this set, store runs updateRow for a loaded partner instead of skipping the row.
  flags |= MODIFIED;
  if (hooks) hooks->afterLoad(this);
}

// These are the tables that the two selects of load read. A join added to partnerSelect needs its
// table here as well.
const std::vector<std::string>& Partner::loadedTables() {
  static const std::vector<std::string> tables{"t_partner", "t_placetype", "t_payment", "t_country", "t_bankaccount"};
  return tables;
}

// The accounts come after the partner because a new account row stores this partner's id, which
// insertRow assigns. There is no transaction here and no result for the caller; store offers both.
void Partner::save(TobrelDatabase* db) {
  const Plugin::EntityPluginProxy* hooks = hooksOf(db);
  if (hooks) hooks->beforeSave(this);
  Entity::save(db);
  saveBankAccount(db);
  if (hooks) hooks->afterSave(this);
}

// Stops at the first failed look-up and returns false; the out parameters not reached by then are
// unset, so callers must return before using them. Place types and payment are resolved from their
// texts each time, which makes the texts decide what is saved. Countries are looked up only
// without an id, and the result is kept in the member, which store puts back on a rollback.
bool Partner::resolveLookups(TobrelDatabase* db, int& seatPlaceType, int& mailingPlaceType, int& paymentId) {
  bool failed = false;
  paymentId = detectPaymentId(payment, db, &failed);
  if (!failed) seatPlaceType = detectPlaceTypeId(placetype, db, &failed);
  if (!failed) mailingPlaceType = detectPlaceTypeId(lplacetype, db, &failed);
  if (!failed && t_country_1 < 1) t_country_1 = detectCountryId(countryname, countrycode, db, &failed);
  if (!failed && t_country_2 < 1) t_country_2 = detectCountryId(lcountryname, lcountrycode, db, &failed);
  return !failed;
}

// Changes the object as well as the statement: flags are normalised in the members, so that memory
// matches the stored row. The place type and payment ids come in as arguments from resolveLookups,
// and t_placetype_1, t_placetype_2 and t_payment_1 are not read.
void Partner::bindColumns(Statement& statement, int seatPlaceType, int mailingPlaceType, int paymentId,
                          const FX::FXString& userName, bool rolesAsHeld) {
  // An insert turns an unknown role, -1, into 0. An update passes true and writes the roles as
  // they are held, so a -1 reaches the row unchanged. novat and entrepreneur are normalised in
  // both cases.
  if (!rolesAsHeld) {
    vendor = yesOrNo(vendor);
    contractor = yesOrNo(contractor);
    buyer = yesOrNo(buyer);
  }
  novat = yesOrNo(novat);
  entrepreneur = yesOrNo(entrepreneur);
  statement.setInt("pid", id);
  statement.setInt("active", active);
  statement.setInt("vendor", vendor);
  statement.setInt("contractor", contractor);
  statement.setInt("buyer", buyer);
  statement.setString("registrynumber", companyregno);
  statement.setString("name", name);
  statement.setString("zipcode", zip);
  statement.setString("city", city);
  bindId(statement, "countryid", t_country_1);
  statement.setString("placename", placename);
  statement.setString("housenr", housenumber);
  bindId(statement, "placetypeid", seatPlaceType);
  statement.setString("building", building);
  statement.setString("stairway", stairway);
  statement.setString("floor", floor);
  statement.setString("door", door);
  statement.setString("addressee", lname);
  statement.setString("lzipcode", lzip);
  statement.setString("lcity", lcity);
  bindId(statement, "lcountryid", t_country_2);
  statement.setString("lplacename", lplacename);
  statement.setString("lhousenr", lhousenumber);
  bindId(statement, "lplacetypeid", mailingPlaceType);
  statement.setString("lbuilding", lbuilding);
  statement.setString("lstairway", lstairway);
  statement.setString("lfloor", lfloor);
  statement.setString("ldoor", ldoor);
  statement.setString("phone", phone);
  statement.setString("email", email);
  statement.setString("contact", contact);
  statement.setString("taxnumber", taxnr);
  statement.setString("eutaxnr", eutaxnr);
  statement.setString("bankaccount", bankaccount);
  statement.setString("comment", comment);
  bindId(statement, "paymentid", paymentId);
  statement.setInt("novat", novat);
  statement.setInt("entrepreneur", entrepreneur);
  statement.setString("language", language);
  statement.setString("user", userName);
}

void Partner::insert(TobrelDatabase* db) {
  insertRow(db);
}

// Look-ups run first, so that a failing one uses up no sequence value. The id is set before the
// row is written because bindColumns binds it; when the statement fails, the rollback handler in
// store takes it back.
bool Partner::insertRow(TobrelDatabase* db) {
  int seatPlaceType, mailingPlaceType, paymentId;
  if (!resolveLookups(db, seatPlaceType, mailingPlaceType, paymentId)) return false;
  FX::FXString userName = FX::FXSystem::currentUserName();
  id = db->getNextSeqValue("t_partner");
  if (id < 1) return false;
  Statement statement(db, partnerInsert);
  bindColumns(statement, seatPlaceType, mailingPlaceType, paymentId, userName, false);
  return statement.execute(nullptr, true) == SQLITE_OK;
}

void Partner::update(TobrelDatabase* db) {
  updateRow(db);
}

// Returns false for a failed look-up as well as for a failed statement, which lets store treat
// both alike.
bool Partner::updateRow(TobrelDatabase* db) {
  int seatPlaceType, mailingPlaceType, paymentId;
  if (!resolveLookups(db, seatPlaceType, mailingPlaceType, paymentId)) return false;
  FX::FXString userName = FX::FXSystem::currentUserName();
  Statement statement(db, partnerUpdate);
  bindColumns(statement, seatPlaceType, mailingPlaceType, paymentId, userName, true);
  return statement.execute(nullptr, true) == SQLITE_OK;
}

// Writes the row, the accounts and the plug-ins' part as one unit: either everything is kept and
// the result is true, or the unit is rolled back and ids, countries and new accounts are again as
// before the call. A unit that can't start returns false before a hook runs.
bool Partner::store(TobrelDatabase* db) {
  std::unique_ptr<DBTransaction> unit(db->tx("partner_save"));
  if (!unit->isStarted()) return false;
  // Taken before the first write, since insertRow changes the id and resolveLookups may fill in
  // the countries. The handler needs the old values: with a leftover id the next save would update
  // a row that was never kept.
  const int before = id, seatCountry = t_country_1, mailingCountry = t_country_2;
  // Accounts with id 0 receive one from writeBankAccounts. They are remembered now because
  // afterwards they can't be told from accounts that had a row already.
  std::vector<BankAccount*> added;
  for (FX::FXint i = 0; i < bankAccounts->no(); i++)
    if (bankAccounts->at(i)->t_bankaccount_id == 0) added.push_back(bankAccounts->at(i));
  // When this save or a unit around it rolls back, nothing of it is stored:
  // the next save starts over.
  AfterCommit::onRollback(db, life, [this, before, seatCountry, mailingCountry, added]() {
    id = before;
    t_country_1 = seatCountry;
    t_country_2 = mailingCountry;
    for (BankAccount* account : added) account->t_bankaccount_id = 0;
  });
  const Plugin::EntityPluginProxy* hooks = hooksOf(db);
  if (hooks) hooks->beforeSave(this);
  // An existing partner without the MODIFIED flag counts as stored without an update. Its accounts
  // and afterSave still run, as they can have changes of their own.
  bool stored = id < 1 ? insertRow(db) : (!(flags & MODIFIED) || updateRow(db));
  // Must follow the insert, which supplies the partner id for new account rows. The chain of &&
  // stops at the first failure, so later steps don't run on a half-written partner.
  stored = stored && writeBankAccounts(db);
  // A hook that could not write its part undoes the save.
  stored = stored && (!hooks || hooks->afterSave(this, true));
  if (stored && unit->commit()) return true;
  // Reached after a failed step and after a failed commit. The unit may have been rolled back by
  // then, and the test avoids doing it twice.
  if (!unit->isRolledBack()) unit->rollback();
  return false;
}

void Partner::del(TobrelDatabase* db) { remove(db); }

// afterDelete runs only when the statement succeeded, so a plug-in that got beforeDelete can't
// count on a matching afterDelete.
bool Partner::remove(TobrelDatabase* db) {
  const Plugin::EntityPluginProxy* hooks = hooksOf(db);
  if (hooks) hooks->beforeDelete(this);
  Statement statement(db, "delete from t_partner where t_partner_id=%t_partner_id;");
  statement.setInt("t_partner_id", id);
  if (statement.execute(nullptr, true) != SQLITE_OK) return false;
  if (hooks) hooks->afterDelete(this);
  return true;
}

void Partner::detectId(TobrelDatabase* db) { detectId(db, nullptr); }

// Finds the stored partner with the same name, city, street and zip; the first three are compared
// in lower case, zip exactly. A positive id is kept without a query. No match leaves -1, which
// store treats as a new partner.
void Partner::detectId(TobrelDatabase* db, bool* failed) {
  if (id > 0) return;
  Statement statement(db, "select t_partner_id from t_partner where lower( name ) = lower( %name ) and "
                          "lower( city )= lower( %city ) and lower( placename) = lower( %placename ) and zip=%zip;");
  statement.setString("name", name);
  statement.setString("city", city);
  statement.setString("placename", placename);
  statement.setString("zip", zip);
  id = statement.queryInt(-1, failed);
}

// Returns the id or -1 instead of setting it on an object. Unlike detectId it matches the name
// with LIKE, through setLike, and city and street exactly.
int Partner::identifyPartner(TobrelDatabase* db, const FX::FXString& name, const FX::FXString& city,
                             const FX::FXString& placename, const FX::FXString& zip) {
  Statement statement(db, "select t_partner_id from t_partner where name like %name and city=%city and "
                          "placename=%placename and zip=%zip;");
  statement.setLike("name", name);
  statement.setString("city", city);
  statement.setString("placename", placename);
  statement.setString("zip", zip);
  return statement.queryInt(-1);
}

// A single space stands for "no payment chosen" and gives -1 without a query, which bindColumns
// then stores as NULL.
int Partner::detectPaymentId(FX::FXString name, TobrelDatabase* db, bool* failed) {
  if (name == " ") return -1;
  return PaymentMode::detect(db, name, failed);
}

int Partner::insertPayment(FX::FXString name, TobrelDatabase* db) { return PaymentMode::insert(db, name, 0); }

int Partner::detectPlaceTypeId(const FX::FXString& name, TobrelDatabase* db, bool* failed) {
  return PlaceType::detect(db, name, failed);
}

int Partner::insertPlaceType(FX::FXString name, TobrelDatabase* db) { return PlaceType::insert(db, name); }

// Searches by whichever of name and code is given, and by both when both are, so the two have to
// agree on one row. With neither it takes the country with code HU. It may write: an unknown
// country with name and code is inserted.
int Partner::detectCountryId(FX::FXString name, FX::FXString code, TobrelDatabase* db, bool* failed) {
  FX::FXString condition;
  if (!name.empty() && !code.empty()) condition = "lower( name )=lower( %country ) and lower( countrycode )=lower( %code );";
  else if (!name.empty()) condition = "lower( name )=lower( %country );";
  else if (!code.empty()) condition = "lower( countrycode )=lower( %code );";
  else condition = "countrycode='HU';";
  Statement statement(db, "select t_country_id from t_country where " + condition);
  // Bound under the same tests that chose the condition, so each placeholder in the text gets its
  // value and no absent one is bound.
  if (!name.empty()) statement.setString("country", name);
  if (!code.empty()) statement.setString("code", code);
  bool lookupFailed = false;
  const int found = statement.queryInt(-1, &lookupFailed);
  // A failed query must not pass for "not found", or the code below would insert a country that
  // may well exist.
  if (lookupFailed) {
    if (failed) *failed = true;
    return -1;
  }
  if (found >= 0) return found;
  // Inserting a country takes both name and code. With a code alone that matches no row, the
  // answer is the fixed id 1 and nothing is written.
  if (name.empty() || code.empty()) return 1;
  return Country::insert(db, name, code, failed);
}

namespace {

// The single-value look-ups of stored partners, kept while nothing writes
// t_partner inside the transaction: a file's documents ask about the same
// few partners again and again.
int partnerValue(TobrelDatabase* db, const char* sql, int id, int fallback) {
  // The key holds the address of the SQL, not its characters, so callers have to pass string
  // literals: a reused buffer would find the answer of an earlier query. The fallback is part of
  // the key because it is the answer for an id without a row. Being thread_local, the store needs
  // no lock.
  thread_local WatchedAnswers<std::tuple<const char*, int, int>, int> values({"t_partner"});
  return values.of(db, std::make_tuple(sql, id, fallback), nullptr, [&](bool* failed) {
    Statement statement(db, sql);
    statement.setInt("partnerid", id);
    return statement.queryInt(fallback, failed);
  });
}

}

// 0 stands for a stored null, through ifnull, and for an id without a row, through the fallback.
// The four look-ups after this one work the same way.
int Partner::getPartnerNovat(TobrelDatabase* db, int id) {
  return partnerValue(db, "select ifnull( novat, 0 ) from t_partner where t_partner_id=%partnerid;", id, 0);
}

int Partner::getPartnerEntrepreneur(TobrelDatabase* db, int id) {
  return partnerValue(db, "select ifnull( entrepreneur, 0 ) from t_partner where t_partner_id=%partnerid;", id, 0);
}

int Partner::getPartnerVendor(TobrelDatabase* db, int id) {
  return partnerValue(db, "select ifnull( vendor, 0 ) from t_partner where t_partner_id=%partnerid;", id, 0);
}

int Partner::getPartnerBuyer(TobrelDatabase* db, int id) {
  return partnerValue(db, "select ifnull( buyer, 0 ) from t_partner where t_partner_id=%partnerid;", id, 0);
}

int Partner::getPartnerContractor(TobrelDatabase* db, int id) {
  return partnerValue(db, "select ifnull( contractor, 0 ) from t_partner where t_partner_id=%partnerid;", id, 0);
}

// Not kept like the flags above: each call asks the database, and an unknown id gives an empty
// name.
FX::FXString Partner::getPartnerName(TobrelDatabase* db, int id) {
  Statement statement(db, "select name from t_partner where t_partner_id=%id;");
  statement.setInt("id", id);
  return statement.queryString("", false);
}

// count yields a row even when nothing matches, so an absent partner gives 0, and -1 is left for a
// query that delivers no row.
int Partner::countPartnerWithId(int partnerId, TobrelDatabase* db) {
  Statement statement(db, "select count( t_partner_id ) from t_partner where t_partner_id=%pid;");
  statement.setInt("pid", partnerId);
  return statement.queryInt(-1);
}

// Builds the part of the seat address below the city, adding a dot only where the text lacks one.
// Street "Fő", type "utca", house number "12", floor "2" and door "3" give "Fő utca 12. 2. em.
// 3.". Without a door the result ends in a space.
FX::FXString Partner::getAddress() const {
  FX::FXString address;
  if (!placename.empty()) address.append(placename + " ");
  // Skips the "[nincs]" that processValue sets for a partner without a place type.
  if (!placetype.empty() && placetype[0] != '[') address.append(placetype + " ");
  if (!housenumber.empty()) address.append(housenumber + (endsWithDot(housenumber) ? " " : ". "));
  if (!building.empty()) address.append(building + " ép. ");
  if (!stairway.empty()) address.append(stairway + " lh. ");
  if (!floor.empty()) {
    // A floor that starts with f is taken as the ground floor and gets no "em.": "fszt" becomes
    // "fszt. ", while "2" becomes "2. em. ".
    bool groundFloor = floor[0] == 'f' || floor[0] == 'F';
    address.append(floor);
    if (endsWithDot(floor)) address.append(groundFloor ? " " : " em. ");
    else address.append(groundFloor ? ". " : ". em. ");
  }
  if (!door.empty()) address.append(endsWithDot(door) ? door : door + ".");
  return address;
}

BankAccountLoader* Partner::getBankAccountLoader() {
  return new BankAccountLoader(this);
}

void Partner::saveBankAccount(TobrelDatabase* db) {
  writeBankAccounts(db);
}

// The sign of an account's id says what to do with it: 0 inserts, a positive id updates the row,
// and a negative one deletes the row of its absolute value, so -7 deletes row 7. Returns false at
// the first failed statement and leaves undoing the earlier ones to the transaction in store. The
// partner's id must be final by now.
bool Partner::writeBankAccounts(TobrelDatabase* db) {
  FX::FXArray<FX::FXint> deletions;
  for (FX::FXint i = 0; i < bankAccounts->no(); i++) {
    BankAccount* account = bankAccounts->at(i);
    if (account->t_bankaccount_id < 0) {
      deletions.append(-account->t_bankaccount_id);
    } else if (account->t_bankaccount_id > 0) {
      // Besides saving a query, this keeps the update below from being built without a single
      // column to set.
      if (!account->bankaccountChanged && !account->infoChanged && !account->currencyChanged && !account->memoChanged)
        continue;
      UpdateStatement statement(db, "t_bankaccount", "t_bankaccount_id=%t_bankaccount_id");
      // Only changed columns are named, so the others keep what the row holds.
      if (account->bankaccountChanged) statement.setString("bankaccount", account->bankaccount);
      if (account->infoChanged) statement.setString("info", account->info);
      if (account->currencyChanged) statement.setInt("t_currency_1", account->t_currency_1);
      if (account->memoChanged) statement.setString("memo", account->memo);
      statement.setInt("t_bankaccount_id", account->t_bankaccount_id);
      if (statement.execute(nullptr, true) != SQLITE_OK) return false;
    } else {
      Statement statement(db, "insert into t_bankaccount ( t_partner_1, bankaccount, info, t_currency_1, memo ) "
                              "values( %partner, %bankaccount, %info, %currency, %memo );");
      statement.setInt("partner", id);
      statement.setString("bankaccount", account->bankaccount);
      statement.setString("info", account->info);
      bindId(statement, "currency", account->t_currency_1);
      statement.setString("memo", account->memo);
      if (statement.execute(nullptr, true) != SQLITE_OK) return false;
      // The new row's id, so that a second save updates it.
      bool failed = false;
      // Has to follow the insert directly: SQLite reports the latest insert on the connection, and
      // another one in between would give this account a foreign id.
      const int stored = Statement(db, "select last_insert_rowid();").queryInt(0, &failed);
      if (failed || stored < 1) return false;
      account->t_bankaccount_id = stored;
    }
  }
  // Deletions run last, after the updates and inserts have succeeded.
  for (FX::FXint i = 0; i < deletions.no(); i++) {
    DeleteStatement statement(db, "t_bankaccount");
    statement.setInt("t_bankaccount_id", deletions[i]);
    if (statement.execute(nullptr, true) != SQLITE_OK) return false;
  }
  return true;
}

// Splits at commas and looks for an account number in each piece with ex. What stands before the
// number becomes the label, what follows it the info. If N is the matched number, "Fő: N ;EUR"
// gives label "Fő" and info "EUR". Blank pieces are dropped. The new entries have id 0 and
// currency 0, so a save inserts them with a NULL currency.
void Partner::convertBankAccount(const FX::FXString& text, int partnerId, FX::FXObjectListOf<BankAccount>* list) {
  for (FXExt::FXStringIterator piece(text, ',', 0); piece.hasNext(); ++piece) {
    FX::FXString part = piece.get();
    FX::FXint begin = 0, end = 0;
    if (!ex.match(part, &begin, &end, FX::REX_FORWARD, 1)) {
      // An IBAN or a number without separators stays whole.
      part.trim();
      if (!part.empty()) list->append(new BankAccount(0, partnerId, part, FX::FXString(), 0, FX::FXString()));
      continue;
    }
    FX::FXString label = part.left(begin);
    label.trim();
    // The trim comes first so that the mark is really the last character. Only one mark is cut, so
    // "Fő::" keeps a colon.
    if (!label.empty() && isLabelMark(label[label.length() - 1])) label.trunc(label.length() - 1);
    FX::FXString info = part.mid(end, part.length() - end);
    info.trim();
    // The mirror image for the info: one leading mark goes.
    if (!info.empty() && isLabelMark(info[0])) info.erase(0, 1);
    list->append(new BankAccount(0, partnerId, part.mid(begin, end - begin), info, 0, label));
  }
}

// Afterwards the text field holds only the first number and the rest live in the list. If the text
// has nothing to split, it stays as it is.
void Partner::bankaccountsplit() {
  convertBankAccount(bankaccount, id, bankAccounts.get());
  if (bankAccounts->no() > 0) bankaccount = bankAccounts->at(0)->bankaccount;
}

// The first account in the currency wins; an empty text means that there is none.
FX::FXString Partner::getBankAccount(int currencyId) const {
  for (FX::FXint i = 0; i < bankAccounts->no(); i++) {
    if (bankAccounts->at(i)->t_currency_1 == currencyId) return bankAccounts->at(i)->bankaccount;
  }
  return FX::FXString();
}

// Gives the number with its info on a second line. The first account with this number decides,
// even if a later duplicate has an info, and an unknown number comes back unchanged.
FX::FXString Partner::getBankInfo(const FX::FXString& number) const {
  for (FX::FXint i = 0; i < bankAccounts->no(); i++) {
    const BankAccount* account = bankAccounts->at(i);
    if (account->bankaccount != number) continue;
    if (account->info.empty()) return number;
    return FX::FXStringFormat("%s\n%s", number.text(), account->info.text());
  }
  return number;
}

// One line per account, as "memo: number" or just the number. The line break goes before each
// entry but the first, so the text has no trailing one.
FX::FXString Partner::getMultipleBank() const {
  FX::FXString lines;
  for (FX::FXint i = 0; i < bankAccounts->no(); i++) {
    const BankAccount* account = bankAccounts->at(i);
    if (i > 0) lines.append('\n');
    if (!account->memo.empty()) lines.append(account->memo + ": ");
    lines.append(account->bankaccount);
  }
  return lines;
}

// Lists of different length differ. Otherwise each account here must find one in the other list
// with the same number, info, currency and memo. Order and row ids don't count, so a list just
// split from text can equal a stored one.
bool Partner::sameBankAccountList(Partner* other) const {
  const BankAccounts& mine = *bankAccounts;
  const BankAccounts& theirs = *other->bankAccounts;
  if (mine.no() != theirs.no()) return false;
  for (FX::FXint i = 0; i < mine.no(); i++) {
    const BankAccount* account = mine[i];
    bool found = false;
    for (FX::FXint j = 0; j < theirs.no() && !found; j++) {
      const BankAccount* candidate = theirs[j];
      found = candidate->bankaccount == account->bankaccount && candidate->info == account->info &&
              candidate->t_currency_1 == account->t_currency_1 && candidate->memo == account->memo;
    }
    if (!found) return false;
  }
  return true;
}

namespace {

// FOX's lower() changes the string in place; taking the parameter by value keeps the caller's text
// intact. The same holds for upperCase.
FX::FXString lowerCase(FX::FXString text) { return text.lower(); }

FX::FXString upperCase(FX::FXString text) { return text.upper(); }

// Whether the text in lower case is `lowered` (lower-case ASCII): a text of
// ASCII alone is compared as it is, any other lowered first.
bool lowersTo(const FX::FXString& text, const char* lowered) {
  const FX::FXint length = text.length();
  for (FX::FXint i = 0; i < length; i++) {
    // A byte of 0x80 or more belongs to a character outside ASCII in UTF-8, which the byte-wise
    // loop below can't lower.
    if (static_cast<unsigned char>(text[i]) >= 0x80) return lowerCase(text) == lowered;
  }
  FX::FXint i = 0;
  for (; i < length && lowered[i]; i++) {
    const char c = text[i] >= 'A' && text[i] <= 'Z' ? char(text[i] - 'A' + 'a') : text[i];
    if (c != lowered[i]) return false;
  }
  // Both must end together: "hun" against "hu" leaves the loop with i at 2 and a length of 3, so
  // it is no match.
  return i == length && !lowered[i];
}

bool endsWith(const FX::FXString& text, const char* tail) {
  const FX::FXint length = FX::FXint(strlen(tail));
  // The length test comes first, as a text shorter than the tail would make memcmp start before
  // the buffer.
  return text.length() >= length && memcmp(text.text() + text.length() - length, tail, size_t(length)) == 0;
}

}

// Goes through the fields in a fixed order and adds a message for each problem, without stopping
// at the first; an empty list means that nothing was found. Each message passes through found,
// which knows the prefix and the role, and its callback appends it to messages. Several problems
// are errors for a vendor and only warnings for others.
ListOfMessage Partner::checkPartner(const FX::FXString& prefix, int role) {
  ListOfMessage messages;
  const PartnerMessages found(prefix, role, [&messages](const FX::FXString& code, FX::FXuint level, bool,
                                                        const FX::FXString& text, const FX::FXString& location) {
    messages.append(new Message(code, level, text, location));
  });
  // Texts and locations that take the partner's name.
  auto add = [&](const char* word, FX::FXuint level, const char* text, const char* location) {
    // Text and location are used as format strings with the name as the single argument. A
    // translation may therefore contain at most one %s, and a literal percent sign must be
    // doubled.
    found.add(word, level, false, FX::FXStringFormat(text, name.text()), FX::FXStringFormat(location, name.text()));
  };
  const FX::FXuint error = Message::LEVEL_ERROR;
  const FX::FXuint warning = Message::LEVEL_WARNING;
  const bool hungarian = isDomestic();

  if (name.empty()) add("NAME", error, gettext("A Partner Neve üres!"), gettext("Partner: Alapadatok: Név\n%s"));
  if (!name.empty()) {
    // Asked only for a named partner: an empty name never looks like a sole trader's, so a set
    // flag would add a second message to the one about the missing name.
    const SoleTraderMismatch soleTrader = soleTraderMismatch();
    if (soleTrader == NAME_OF_SOLE_TRADER) {
      add("ENTREPRENEUR", warning,
          gettext("\"%s\" a neve alapján egyéni vállalkozó,\nde a rendszerben ez még nem került rögzítésre!"),
          gettext("Partner: egyéni vállalkozó\n%s"));
    } else if (soleTrader == FLAG_OF_SOLE_TRADER) {
      add("EPNAME", error, gettext("\"%s\" a neve alapján nem egyéni vállalkozó,\nde a rendszerben mégis akként szerepel!"),
          gettext("Partner: Alapadatok: Név\n%s"));
    }
    if (vendor == 1 && entrepreneur == 1 && companyregno.empty()) {
      found.add("EPREGNO", error, false,
                FX::FXStringFormat(gettext("\"%s\" egyéni vállalkozóhoz kérem adja meg a nyilvántartási számot!"), name.text()),
                gettext("Partner: Alapadatok: Nyilvántartási szám"));
    }
  }
  if (zipIncomplete())
    add("ZIPCODE", error, gettext("A Partner Címe hiányos! (irányítószám)"), gettext("Partner: Irányítószám\n%s"));
  if (city.empty()) add("CITY", error, gettext("A Partner Címe hiányos! (város)"), gettext("Partner: Város\n%s"));
  if (placenameMissing())
    add("PLACENAME", error, gettext("A Partner Címe hiányos! (közterület neve)"), gettext("Partner: Cím - közterület neve\n%s"));
  if (!CheckRoutines::checkBA(bankaccount))
    add("BANKACCOUNT", warning,
        gettext("A Partner bankszámlaszáma nem helyes!\n ( nem lehet üres, GIRO vagy IBAN alak szükséges )"),
        gettext("Partner: Bankszámlaszám\n%s"));
  if (bankaccount.find(',') >= 0)
    add("MULTIPLEBANKACCOUNT", error, gettext("Több bankszámlaszám rögzítéséhez használja a \"...\" gombot!"),
        gettext("Partner: Bankszámlaszám\n%s "));
  // Accounts marked for deletion, with a negative id, are passed over. The loop ends at the first
  // wrong number, so the list yields one message however many are wrong.
  for (FX::FXint i = 0; i < bankAccounts->no(); i++) {
    const BankAccount* account = bankAccounts->at(i);
    if (account->t_bankaccount_id < 0 || CheckRoutines::checkBA(account->bankaccount)) continue;
    add("LISTBANK", warning,
        gettext("A Partner valamelyik bankszámlaszáma nem helyes!( GIRO vagy IBAN alak az elvárt. )\n ( a "
                "javításhoz használja a \"...\" gombot! )"),
        gettext("Partner: Bankszámlaszám\n%s "));
    break;
  }
  // A domestic partner needs a tax number of the Hungarian form. For a foreign one no form is
  // checked, and either the tax number or the EU tax number is enough.
  if (hungarian && !CheckRoutines::checkVATNumber(taxnr)) {
    if (vendor == 1)
      add("TAXNUMBER", error, gettext("A Partner (eladó) adószáma nem helyes!\n( nem lehet üres, aaaaaaaa-b-cc alak szükséges)"),
          gettext("Partner: Adószám\n%s"));
    else
      add("TAXNUMBER", warning, gettext("A Partner adószáma nem helyes!\n( nem lehet üres, aaaaaaaa-b-cc alak szükséges)"),
          gettext("Partner: Adószám\n%s"));
  } else if (!hungarian && taxnr.empty() && eutaxnr.empty()) {
    add("FOREIGNTAXNUMBER", warning, gettext("A Partner adószáma nem helyes!\n( nem lehet üres )"), gettext("Partner: Adószám\n%s"));
  }
  if (!eutaxnr.empty()) {
    // The two tests exclude each other: euTaxNumberOfOtherCountry answers false for a malformed
    // number, so that case falls to the next branch and the partner gets one message on this
    // field, not two.
    if (euTaxNumberOfOtherCountry()) {
      found.add("COUNTRYEUTAXNR", warning, false,
                gettext("A Partner közösségi adószáma és a székhelyében\nmeghatározott országa nem egyeznek!"),
                FX::FXStringFormat(gettext("Partner:  Közösségi adószám (%s - %s)\n%s"), eutaxnr.text(), countryname.text(),
                                   name.text()));
    } else if (!CheckRoutines::checkEUVATNumber(eutaxnr)) {
      if (vendor == 1)
        add("EUTAXNUMBER", error, gettext("A Partner (eladó) közösségi adószáma nem helyes!"), gettext("Partner: Közösségi adószám\n%s"));
      else
        add("EUTAXNUMBER", warning, gettext("A Partner közösségi adószáma nem helyes!"), gettext("Partner: Közösségi adószám\n%s"));
    }
  }
  return messages;
}

// Compares what the name suggests with the entrepreneur flag. Only 1 counts as set, so an unknown
// -1 with a sole trader's name is a mismatch too.
Partner::SoleTraderMismatch Partner::soleTraderMismatch() const {
  const bool soleTraderName = checkentrepreneurname();
  if (soleTraderName && entrepreneur != 1) return NAME_OF_SOLE_TRADER;
  if (!soleTraderName && entrepreneur == 1) return FLAG_OF_SOLE_TRADER;
  return SOLE_TRADER_AGREES;
}

// Goes by the country code in either case, so an empty code counts as not domestic.
bool Partner::isDomestic() const { return lowersTo(countrycode, "hu"); }

// A domestic zip needs at least four characters, a foreign one only has to be present: "123" is
// incomplete with code HU and accepted with another.
bool Partner::zipIncomplete() const { return zip.count() < 4 && (isDomestic() || zip.empty()); }

bool Partner::placenameMissing() const { return needplacename(placetype) && placename.empty(); }

// The first two letters of an EU tax number name the country. Greece is the exception, with EL in
// tax numbers and GR as country code, so that pair counts as equal. A malformed number answers
// false, as its first letters say nothing.
bool Partner::euTaxNumberOfOtherCountry() const {
  if (!CheckRoutines::checkEUVATNumber(eutaxnr)) return false;
  const FX::FXString country = upperCase(eutaxnr.left(2));
  const FX::FXString code = upperCase(countrycode);
  return country != code && !(country == "EL" && code == "GR");
}

// Looks for the usual words and endings of a sole trader's name, and keeps the last four answers
// of the thread.
bool Partner::checkentrepreneurname() const {
  // The copies of one file's partners ask about the same few names again and
  // again. An empty name is no sole trader's, as the entries start.
  struct Answer {
    FX::FXString name;
    bool soleTrader = false;
  };
  thread_local Answer answers[4];
  thread_local unsigned int next = 0;
  for (const Answer& answer : answers) {
    if (answer.name == name) return answer.soleTrader;
  }
  const FX::FXString lowered = lowerCase(name);
  // The slots are refilled in turn, so the oldest answer gives way. When next wraps around, the
  // turn goes on unbroken, because the range of an unsigned int is a multiple of 4.
  Answer& answer = answers[next++ % 4];
  answer.name = name;
  // The patterns are in lower case, so they must be compared with lowered. The space before "ev"
  // keeps a word that merely ends in these letters from matching: "Minta ev" is a sole trader's
  // name, "Kiev" is not.
  answer.soleTrader = lowered.find("kisadózó") >= 0 || lowered.find("kisvállalkozó") >= 0 ||
                      lowered.find("egyéni vállalkozó") >= 0 || endsWith(lowered, " ev") ||
                      endsWith(lowered, " ev.") || endsWith(lowered, " e.v.");
  return answer.soleTrader;
}

// Only the type "hrsz", in either case, does without a street name; an empty type needs one.
bool Partner::needplacename(const FX::FXString& placetype) { return !lowersTo(placetype, "hrsz"); }

// Writes the partner as a child of parent. Empty fields still get their element, so a reader finds
// the same structure for each partner.
void Partner::toXml(Tobrel* app, XMLBuilder::Element* parent) {
  const FX::FXString ns(PartnerParser::NAMESPACE);
  XMLBuilder::Element* partner = parent->createElement("Partner", ns);
  if (XMLBuilder::Document* document = parent->getDocument()) document->addNamespace("partner", ns);
  partner->setAttribute("Id", FX::FXStringVal(id));
  // Returns the new element so that a caller can add to it, as the country does with its code.
  auto child = [&ns](XMLBuilder::Element* under, const char* element, const FX::FXString& text) {
    XMLBuilder::Element* created = under->createElement(element, ns);
    created->setTextNode(text);
    return created;
  };
  child(partner, "Name", name);
  child(partner, "RegistryNumber", companyregno);
  child(partner, "TaxNumber", taxnr);
  child(partner, "EUTaxNumber", eutaxnr);
  child(partner, "Email", email);
  child(partner, "Phone", phone);
  child(partner, "Bankaccount", bankaccount);
  XMLBuilder::Element* others = partner->createElement("Others", ns);
  child(others, "Novat", FX::FXStringVal(novat));
  child(others, "Entrepreneur", FX::FXStringVal(entrepreneur));
  child(others, "Contact", contact);
  child(others, "Comment", comment);
  child(others, "LastUpdated", updated);
  child(others, "LastUpdatedBy", user);

  // A table of pointers into this partner, so that one loop writes both addresses in the same
  // form. The seat has no addressee, since that is the partner's own name; null marks this.
  struct Address {
    const char* element;
    const FX::FXString* addressee;
    const FX::FXString *country, *code, *city, *zip, *placename, *placetype, *housenumber, *building, *stairway,
        *floor, *door;
  } addresses[] = {
    {"Address1", nullptr, &countryname, &countrycode, &city, &zip, &placename, &placetype, &housenumber, &building,
     &stairway, &floor, &door},
    {"Address2", &lname, &lcountryname, &lcountrycode, &lcity, &lzip, &lplacename, &lplacetype, &lhousenumber,
     &lbuilding, &lstairway, &lfloor, &ldoor},
  };
  for (const Address& address : addresses) {
    XMLBuilder::Element* element = partner->createElement(address.element, ns);
    if (address.addressee) child(element, "Addressee", *address.addressee);
    XMLBuilder::Element* country = child(element, "Country", *address.country);
    if (!address.code->empty()) country->setAttribute("iso3166", *address.code);
    child(element, "City", *address.city);
    child(element, "ZipCode", *address.zip);
    child(element, "PlaceName", *address.placename);
    child(element, "PlaceType", *address.placetype);
    child(element, "HouseNr", *address.housenumber);
    child(element, "Building", *address.building);
    child(element, "Stairway", *address.stairway);
    child(element, "Floor", *address.floor);
    child(element, "Door", *address.door);
  }
  // Comes last, so plug-ins get an element that already holds the partner's own data. app may be
  // null, and then nothing is added.
  if (app && app->entityHooks) app->entityHooks->toXml(this, partner);
}

namespace {

// `count` characters from `start`, shorter or empty past the end of the text.
FX::FXString textPiece(const FX::FXString& text, FX::FXint start, FX::FXint count) {
  if (start >= text.length()) return FX::FXString();
  return text.mid(start, count);
}

XMLBuilder::Element* addText(XMLBuilder::Element* parent, const FX::FXString& name, const FX::FXString& text) {
  XMLBuilder::Element* element = parent->createElement(name);
  element->setTextNode(text);
  return element;
}

}

// Writes the partner as supplier or customer: role is put in front of several element names,
// giving "supplierInfo" or "customerInfo". Returns that element so the caller can go on adding to
// it.
XMLBuilder::Element* Partner::toDavurXml(XMLBuilder::Element* parent, unsigned char supplier) {
  const FX::FXString role(supplier ? "supplier" : "customer");
  XMLBuilder::Element* info = parent->createElement(role + "Info");
  // A supplier gets the tax number element even when the number is empty; a customer without one
  // gets none.
  if (supplier || !taxnr.empty()) {
    // The domestic form: eight digits, the VAT code, the county code.
    XMLBuilder::Element* number = info->createElement(role + "TaxNumber");
    // The offsets skip the hyphens at positions 8 and 10: "12345678-2-41" gives "12345678", "2"
    // and "41". A bare "12345678" leaves the two codes empty, as textPiece returns nothing past
    // the end.
    addText(number, "taxpayerId", textPiece(taxnr, 0, 8));
    addText(number, "vatCode", textPiece(taxnr, 9, 1));
    addText(number, "countyCode", textPiece(taxnr, 11, 2));
  }
  if (!eutaxnr.empty()) addText(info, "communityVatNumber", eutaxnr);
  addText(info, role + "Name", name);

  XMLBuilder::Element* address = info->createElement(role + "Address");
  // Cut to ten before trimming, so leading blanks count towards the ten.
  FX::FXString postalCode = zip.left(10);
  postalCode.upper();
  postalCode.trim();
  // The detailed form has to state a place type. Without one, or with the "[nincs]" of
  // processValue, the address goes into the simple form.
  if (!placetype.empty() && placetype[0] != '[') {
    XMLBuilder::Element* detailed = address->createElement("detailedAddress");
    addText(detailed, "countryCode", countrycode);
    addText(detailed, "postalCode", postalCode);
    addText(detailed, "city", city);
    addText(detailed, "streetName", placename);
    addText(detailed, "publicPlaceCategory", placetype);
    // The entries refer to this partner's fields and are written in the order of the array. Unlike
    // the elements above, they are left out when empty.
    const struct {
      const char* element;
      const FX::FXString& text;
    } optional[] = {{"number", housenumber}, {"building", building}, {"staircase", stairway}, {"floor", floor}, {"door", door}};
    for (const auto& part : optional) {
      if (!part.text.empty()) addText(detailed, part.element, part.text);
    }
  } else {
    XMLBuilder::Element* simple = address->createElement("simpleAddress");
    addText(simple, "countryCode", countrycode);
    addText(simple, "postalCode", postalCode);
    addText(simple, "city", city);
    FX::FXString detail;
    const FX::FXString* parts[] = {&placename, &housenumber, &building, &stairway, &floor, &door};
    for (const FX::FXString* part : parts) {
      if (part->empty()) continue;
      // A space goes in only between parts that exist, so "Fő", an empty house number and building
      // "B" give "Fő B".
      if (!detail.empty()) detail.append(' ');
      detail.append(*part);
    }
    detail.trim();
    if (!detail.empty()) addText(simple, "additionalAddressDetail", detail);
  }
  if (!bankaccount.empty()) addText(info, role + "BankAccountNumber", padBankAccount(bankaccount));
  // Both 0 and the unknown -1 are written as "false".
  if (supplier) addText(info, "individualExemption", novat > 0 ? "true" : "false");
  return info;
}

void PartnerList::load(TobrelDatabase* db) {
  for (FX::FXint i = 0; i < no(); i++) at(i)->load(db);
}

// Saves the partners one by one with save, not store, so the list has no transaction or result of
// its own.
void PartnerList::save(TobrelDatabase* db) {
  for (FX::FXint i = 0; i < no(); i++) at(i)->save(db);
}

void PartnerList::toXml(Tobrel* app, XMLBuilder::Element* parent) {
  for (FX::FXint i = 0; i < no(); i++) at(i)->toXml(app, parent);
}

// Each call makes a new parser bound to this list, which has to outlive it.
PartnerListParser* PartnerList::getParser(Tobrel* app) {
  return new PartnerListParser(this, app);
}

}
