#ifndef KORVANE_PARTNER_H
#define KORVANE_PARTNER_H

#include "BankAccount.h"
#include "DataBaseValueLoader.h"
#include "Entity.h"
#include "FXManagedObjectListOf.h"
#include "LifeToken.h"
#include "ListOfMessage.h"

#include <memory>
#include <string>
#include <vector>

class Statement;

namespace Korvane {

class PartnerListParser;

// A customer, a supplier or the owning company (the active vendor), a row of
// t_partner with its bank accounts. Flags hold 1 (yes), 0 (no) or -1 (not
// set yet). The partner is the row loader of its own select: cells are
// applied by their position with the entity's lock idiom.
class Partner : public Entity, public DataBaseValueLoader {
  FXDECLARE(Partner)
public:
  FX::FXint active;
  FX::FXint vendor;
  FX::FXint contractor;
  FX::FXint buyer;
  FX::FXString companyregno;
  FX::FXString name;
  FX::FXString zip;
  FX::FXString city;
  FX::FXString placename;
  FX::FXString housenumber;
  FX::FXString placetype;
  FX::FXint t_placetype_1;
  FX::FXString building;
  FX::FXString stairway;
  FX::FXString floor;
  FX::FXString door;
  FX::FXString lname;
  FX::FXString lzip;
  FX::FXString lcity;
  FX::FXString lplacename;
  FX::FXString lhousenumber;
  FX::FXString lplacetype;
  FX::FXint t_placetype_2;
  FX::FXString lbuilding;
  FX::FXString lstairway;
  FX::FXString lfloor;
  FX::FXString ldoor;
  FX::FXString phone;
  FX::FXString email;
  FX::FXString contact;
  FX::FXString taxnr;
  FX::FXString bankaccount;
  FX::FXString comment;
  FX::FXString payment;
  FX::FXint t_payment_1;
  FX::FXint novat;
  FX::FXint entrepreneur;
  FX::FXint t_country_1;
  FX::FXString countryname;
  FX::FXString countrycode;
  FX::FXString eutaxnr;
  FX::FXint t_country_2;
  FX::FXString lcountryname;
  FX::FXString lcountrycode;
  FX::FXString language;
  FX::FXString updated;
  FX::FXString user;
  // Shared by a partner and its clones; the list owns its accounts.
  std::shared_ptr<BankAccounts> bankAccounts;

  Partner();
  explicit Partner(int id);
  // Copies every field and the entity part; the account list is shared.
  Partner(const Partner& other);
  Partner& operator=(const Partner&) = delete;
  ~Partner() override;

  // Unsets the role and tax flags and the lookup ids, and takes a new empty
  // account list.
  void init();
  void init(TobrelDatabase* db) override;

  // A new partner equal to this one, sharing its account list; the caller owns it.
  Partner* clone() const;
  // Takes the other's roles, and its other data where this one has none.
  void merge(const Partner* other);
  // Lays the other's non-empty seat, mailing, numbers, seat country and
  // language over this one.
  void forcemerge(const Partner* other);
  // The fields of forcemerge, taken unconditionally.
  void copy(const Partner* other);
  // Prepares a document's copy to be stored as a new partner.
  void cleanData();
  void copyAddressToMailingAddress();

  // Reads the row of the id and its bank accounts; sets the modified bit.
  void load(TobrelDatabase* db) override;
  // The tables load reads: while none of them is written, a partner loads as before.
  static const std::vector<std::string>& loadedTables();
  void detectId(TobrelDatabase* db) override;
  // As detectId; `failed` (when given) is set when the look-up failed, so
  // that a failure is not taken for a new partner.
  void detectId(TobrelDatabase* db, bool* failed);
  // Inserts a new or updates a modified partner, then writes its accounts.
  void save(TobrelDatabase* db) override;
  // The same in one savepoint: true when all of it was stored; otherwise
  // nothing is, and the partner keeps the ids it had. A unit around it that
  // rolls back gives the partner back those ids too.
  bool store(TobrelDatabase* db);
  // The before-delete hooks are run but cannot stop the deletion.
  void del(TobrelDatabase* db) override;
  // The same, answering whether the row was deleted.
  bool remove(TobrelDatabase* db);
  void toXml(Tobrel* app, XMLBuilder::Element* parent) override;
  // The partner as "supplierInfo" or "customerInfo" of the online invoice
  // data, appended to `parent` and returned.
  using Entity::toDavurXml;
  XMLBuilder::Element* toDavurXml(XMLBuilder::Element* parent, unsigned char supplier);
  void insert(TobrelDatabase* db) override;
  void update(TobrelDatabase* db) override;
  int processValue(int column, const char* name, const char* value) override;

  // The id of a partner whose name contains `name` at that exact address, or -1.
  static int identifyPartner(TobrelDatabase* db, const FX::FXString& name, const FX::FXString& city,
                             const FX::FXString& placename, const FX::FXString& zip);
  // Lookups by name that create the row they do not find; -1 for no name.
  static int detectPaymentId(FX::FXString name, TobrelDatabase* db, bool* failed = nullptr);
  static int insertPayment(FX::FXString name, TobrelDatabase* db);
  static int detectPlaceTypeId(const FX::FXString& name, TobrelDatabase* db, bool* failed = nullptr);
  static int insertPlaceType(FX::FXString name, TobrelDatabase* db);
  // Creates the country only when both name and code are known; else 1 when
  // nothing is found.
  static int detectCountryId(FX::FXString name, FX::FXString code, TobrelDatabase* db, bool* failed = nullptr);
  static int getPartnerNovat(TobrelDatabase* db, int id);
  static int getPartnerEntrepreneur(TobrelDatabase* db, int id);
  static int getPartnerVendor(TobrelDatabase* db, int id);
  static int getPartnerBuyer(TobrelDatabase* db, int id);
  static int getPartnerContractor(TobrelDatabase* db, int id);
  static FX::FXString getPartnerName(TobrelDatabase* db, int id);
  int countPartnerWithId(int id, TobrelDatabase* db);

  // The street part of the seat address, for printing.
  FX::FXString getAddress() const;

  // A new loader of this partner's accounts (the list is emptied at once);
  // the caller deletes it.
  BankAccountLoader* getBankAccountLoader();
  // Inserts new accounts, updates changed ones, then deletes the marked rows.
  void saveBankAccount(TobrelDatabase* db);
  // Appends the accounts of a comma-separated account text to `list`.
  static void convertBankAccount(const FX::FXString& text, int partnerId, FX::FXObjectListOf<BankAccount>* list);
  // Appends the accounts of the partner's own text; the first account's
  // number becomes the text.
  void bankaccountsplit();
  FX::FXString getBankAccount(int currencyId) const;
  // The number and, on the line below, the info of the account that holds it.
  FX::FXString getBankInfo(const FX::FXString& number) const;
  // Every account, one a line, after its label.
  FX::FXString getMultipleBank() const;
  bool sameBankAccountList(Partner* other) const;

  // The findings of the partner's own check; role 0 buyer, 1 seller, any
  // other value the partner on its own.
  ListOfMessage checkPartner(const FX::FXString& prefix, int role);
  // Whether the name reads as that of a sole trader or a small taxpayer.
  bool checkentrepreneurname() const;

  // What the partner's own check and the check of a document's copy of it
  // both find in its data; each words its findings its own way.
  enum SoleTraderMismatch { SOLE_TRADER_AGREES, NAME_OF_SOLE_TRADER, FLAG_OF_SOLE_TRADER };
  // The name reads as a sole trader's but the flag is not set, or the other way round.
  SoleTraderMismatch soleTraderMismatch() const;
  // Seated in Hungary (country code "HU" in any letter case).
  bool isDomestic() const;
  // Fewer than four characters of postcode, where a postcode is needed.
  bool zipIncomplete() const;
  // A place type that needs a place name, without one.
  bool placenameMissing() const;
  // A valid EU VAT number of another country than the seat's ("EL" is Greece's).
  bool euTaxNumberOfOtherCountry() const;
  // False only for "hrsz" in any letter case.
  static bool needplacename(const FX::FXString& placetype);

private:
  LifeToken life;

  bool insertRow(TobrelDatabase* db);
  bool updateRow(TobrelDatabase* db);
  bool writeBankAccounts(TobrelDatabase* db);
  void bindColumns(Statement& statement, int seatPlaceType, int mailingPlaceType, int paymentId,
                   const FX::FXString& userName, bool rolesAsHeld);
  // False when a look-up's statement failed.
  bool resolveLookups(TobrelDatabase* db, int& seatPlaceType, int& mailingPlaceType, int& paymentId);
};

// An owning list of partners.
class PartnerList : public FX::FXManagedObjectListOf<Partner> {
public:
  void load(TobrelDatabase* db);
  void save(TobrelDatabase* db);
  // The partners become consecutive "Partner" children of `parent`.
  void toXml(Tobrel* app, XMLBuilder::Element* parent);
  // A new reader of partner XML into this list, with the plug-ins' readers
  // attached; the caller deletes it after the parse.
  PartnerListParser* getParser(Tobrel* app);
};

}

#endif
