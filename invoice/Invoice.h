#ifndef KORVANE_INVOICE_H
#define KORVANE_INVOICE_H

#include "DataBaseValueLoader.h"
#include "DecimalDict.h"
#include "Entity.h"
#include "FXDecimal.h"
#include "InvoiceItem.h"

#include <FXTranslator.h>

#include <functional>
#include <map>

namespace Korvane {

class DefaultTranslator;
class ListOfMessage;
class Partner;
class Round;
class Tobrel;
class TobrelSettings;
class VATItem;

namespace Plugin {
class EntityPluginProxy;
}

// Every document of the system, of whatever kind: its status tells the kind
// and whether it is still being edited (x01-x04) or issued (x51-x54).
class Invoice : public Entity, public DataBaseValueLoader {
  FXDECLARE(Invoice)
public:
  enum STATUS_TYPE : FX::FXint {
    OPEN_INVOICE = 101,
    OPEN_STORNO = 102,
    OPEN_CORRECTION = 103,
    OPEN_ADVANCE = 104,
    INVOICE = 151,
    STORNO = 152,
    CORRECTION = 153,
    ADVANCE = 154,
    OPEN_INCOMING = 201,
    OPEN_INCOMING_DELIVERY = 202,
    INCOMING = 251,
    INCOMING_DELIVERY = 252,
    OFFERS = 300,
    OPEN_OFFER = 301,
    OPEN_PROFORMA = 302,
    OPEN_ADVANCE_REQUEST = 303,
    OFFER = 351,
    PROFORMA = 352,
    ADVANCE_REQUEST = 353,
    OPEN_DELIVERY = 401,
    DELIVERY = 451,
    REVOKED_DELIVERY = 452,
    OPEN_ORDER = 501,
    OPEN_ORDER_CONFIRMATION = 502,
    ORDER = 551,
    ORDER_CONFIRMATION = 552,
    OPEN_OWN_USE = 601,
    OWN_USE = 651,
    LIST_OPEN_INVOICES = 701,
    LIST_INCOMING = 720,
    LIST_INCOMING_DELIVERIES = 721,
    LIST_OFFERING = 730,
    LIST_OPEN_OFFERS = 731,
    LIST_OFFERS = 732,
    LIST_ADVANCE_REQUESTS = 733,
    LIST_DELIVERIES = 740,
    LIST_INVOICES = 750,
    LIST_ORDERS = 760,
    LIST_CONFIRMATIONS = 761,
    LIST_OWN_USE = 770,
    PRODUCT_ISSUE = 801
  };
  enum ROUND_TYPE : FX::FXint {
    ROUND_NONE = 0,
    ROUND_INT = 1,
    ROUND_FIVE = 2,
    ROUND_ONE_DECIMAL = 3,
    ROUND_TWO_DECIMALS = 4
  };
  enum FUTUREDATE_TYPE : FX::FXint {
    FUTUREDATE_DEFAULT = 0,
    FUTUREDATE_ACCEPTED = 1  // the user accepted an issue date in the future
  };
  // Exemption classes of a document.
  enum {
    NOVAT_NORMAL = 0,
    NOVAT_SUBJECTIVE = 1,
    NOVAT_INTRA_COMMUNITY = 2,
    NOVAT_REVERSE_CHARGE = 4
  };

  Partner* seller;
  Partner* buyer;
  FX::FXObjectListOf<InvoiceItem> items;
  FX::FXArray<VATItem*> vatItems;
  const Round* rounder = nullptr;
  FUTUREDATE_TYPE futureDate = FUTUREDATE_DEFAULT;
  DecimalDict currencyRates;
  DecimalDict vatRates;
  FX::FXint copies = 1;
  FX::FXint origin = 2;
  FX::FXString amountInWords;
  FX::FXString lastGeneratedDate;
  FX::FXint problemCount = 0;
  FX::FXbool paid = false;
  FX::FXbool isNew = false;
  FX::FXString baseReference;
  FX::FXint baseStatus = 0;
  FX::FXint baseNovat = 0;
  FX::FXint stornoCount = 0;
  FX::FXint correctionCount = 0;
  FX::FXint advanceCount = 0;
  FX::FXbool advanceUntouched = false;
  FX::FXint deliveryToRevoke = 0;
  FX::FXbool hasAdvanceLines = false;
  FX::FXbool hasNormalLines = false;
  FX::FXint invoiceCount = 0;
  FX::FXString baseCurrency;
  FX::FXString homeCurrency;
  FX::FXString previousCurrency;
  FX::FXString currency;
  FX::FXint currencyId = 0;
  FX::FXString payment;
  FX::FXint paymentId = -1;
  FX::FXString compilance;
  FX::FXString deadline;
  FX::FXString created;
  FX::FXString comment;
  FX::FXString reference;
  STATUS_TYPE status = OPEN_INVOICE;
  FX::FXint loadedStatus = OPEN_INVOICE;
  // During a save, the status the document's row had before it (-1 for a
  // new row), so that its hooks act once, on the save that changes it.
  FX::FXint storedStatus = -1;
  ROUND_TYPE roundType = ROUND_NONE;
  FX::FXint year = 0;
  FX::FXint serialNumber = 0;
  FX::FXint baseInvoiceId = -1;
  FX::FXint novat = NOVAT_NORMAL;
  FXExt::FXDecimal vatValue;
  FXExt::FXDecimal value;
  FXExt::FXDecimal grossValue;
  FXExt::FXDecimal payable;
  FXExt::FXDecimal settlement;
  FXExt::FXDecimal currencyRate = FXExt::FXDecimal(0, 0, 4);  // 0: not set
  FX::FXTranslator* translator = nullptr;
  DefaultTranslator* defaultTranslator = nullptr;
  FX::FXString language;
  FX::FXbool saveAll = false;
  FX::FXbool savePartners = false;
  FX::FXbool saveLines = false;
  FX::FXint paymentDelay = -1;
  FX::FXbool refreshRate = true;
  FX::FXbool correctionHasStorno = false;
  FX::FXArray<FX::FXint> deletedItemIds;
  FX::FXbool settlementsByCaller = false;
  FX::FXbool ownerIsSeller = true;
  // Set by a plug-in when a line carries plug-in data of its own.
  FX::FXbool lineData = false;

  explicit Invoice(int id);
  // A new document made from `source`; a status of 0 keeps the source's.
  // The caller sets the id before loading or saving it.
  Invoice(const Invoice& source, STATUS_TYPE status);
  Invoice& operator=(const Invoice&) = delete;
  ~Invoice() override;

  // The defaults of a document: dates, deadline, currencies, rate tables,
  // rounding and the owner's side.
  void init(TobrelDatabase* db) override;
  // What the defaults read that is the same for every new document while the
  // books hold still (inside one transaction): the owner, the rate tables,
  // the domestic country, the base currency and the date of the last number.
  struct FileDefaults {
    bool known = false;
    int ownerId = 0;
    DecimalDict currencyRates;
    DecimalDict vatRates;
    FX::FXString lastGeneratedDate;
    bool domesticKnown = false;
    FX::FXString domesticCountry;
    bool baseKnown = false;
    FX::FXString baseCurrency;
  };
  // The defaults of a new document, reading only what `defaults` does not hold yet.
  void init(TobrelDatabase* db, FileDefaults& defaults);
  void detectId(TobrelDatabase* db) override;
  virtual FX::FXString getPrintName();

  // Status rules.
  void setStatus(STATUS_TYPE code);
  static const char* getStatusName(STATUS_TYPE code);
  static bool isAdvanceStatus(STATUS_TYPE code);
  static STATUS_TYPE getStatus4Save(STATUS_TYPE code);
  // Whether item price providers may refresh the line prices.
  static bool isStatus4Pricing(STATUS_TYPE code, STATUS_TYPE baseStatus);
  static bool isOwnerBuyerStatus(STATUS_TYPE code);
  bool isStatusClosed() const;
  // Whether the document brings products into stock.
  bool isInventoryAdd(TobrelDatabase* db);
  bool isInventoryDelivery() const;
  // A list code becomes the status of a new document of that list.
  void setStatus4Collection();
  void setFromOwner(int code);

  // Printed labels.
  // "[number - buyer - issue date - status name]" for titles and check messages.
  FX::FXString getInvoiceLabel();
  FX::FXString getDisclaimer() const;
  FX::FXString getOrigin() const;
  FX::FXString getVATName(unsigned char plain) const;

  void setPayment(const FX::FXString& name);
  void setFutureDate(FUTUREDATE_TYPE value);
  bool isPaid() const;
  void setPaid(unsigned char value);

  // Lines; the document owns every line it holds.
  void addInvoiceItem(InvoiceItem* item);
  bool removeInvoiceItem(int index);
  void eraseItem(int index);
  // Removes the lines of a source (for 0 and 1 only those with a positive
  // quantity, for 2 every line) and answers their former indexes.
  FX::FXArray<int> clearInvoiceItems(InvoiceItem::ITEM_SOURCE_TYPE source);
  int countItemsWithSourceType(InvoiceItem::ITEM_SOURCE_TYPE source) const;
  // Lists that point to the lines without owning them.
  FX::FXObjectListOf<InvoiceItem>* getProductItems();
  FX::FXObjectListOf<InvoiceItem>* getServiceItems();
  FX::FXObjectListOf<InvoiceItem>* getSuiteItems();
  void setItemsPriceType(InvoiceItem::ITEM_PRICE_TYPE type);

  // Whether a document's partner copy differs from another in identity,
  // seat, tax numbers or bank accounts.
  bool isActorsDifferent(Partner* a, Partner* b);
  void keepBuildingStairwayFloorDoor(Partner* from, Partner* to);
  void addVATItem(VATItem* item);
  void clearVATItems();

  // Translators; a translator set here belongs to its giver.
  FX::FXTranslator* setTranslator(FX::FXTranslator* given);
  const char* tr(const char* message, const char* hint) const;
  // A reference that no number has replaced yet starts with this.
  FX::FXString provisionalPrefix() const { return tr("Előzetes-", nullptr); }
  // The defaults that do not need the database.
  void init();

  // Calculation.
  void calculate();
  FXExt::FXDecimal getCurrencyRate(const FX::FXString& name) const;
  FXExt::FXDecimal getVatRate2Name(const FX::FXString& key) const;
  void setCurrencyRates(DecimalDict rates);
  void setVatRates(DecimalDict rates);
  int getCurrencyRatesSize() const;
  FXExt::FXDecimal getPriceInBaseCurrency(FXExt::FXDecimal amount, const FX::FXString& from) const;
  FXExt::FXDecimal getPriceInCurrency(FXExt::FXDecimal amount, const FX::FXString& from, const FX::FXString& to) const;
  FXExt::FXDecimal getPriceInCurrencyWithRate(FXExt::FXDecimal amount, const FX::FXString& from,
                                              const FX::FXString& to, FXExt::FXDecimal rate) const;
  // A base-currency price in the document's currency.
  FXExt::FXDecimal getPriceInCurrency(FXExt::FXDecimal amount) const;
  FXExt::FXDecimal getMNBValue() const;
  FXExt::FXDecimal getMNBVATValue() const;
  FXExt::FXDecimal getMNBGrossValue() const;
  void setRoundType(ROUND_TYPE type);
  void setRounderForRoundType();
  // The round type of the document's currency and payment mode in t_round.
  void setRoundType(TobrelDatabase* db);
  FX::FXArray<VATItem*>& getOrderedVATItems();
  FX::FXArray<FX::FXString> getSortedGroupNames() const;
  FX::FXObjectListOf<InvoiceItem>* getSortedGroupNameInvoiceItems() const;
  static FX::FXString formatNumber(const FX::FXString& text);
  static FX::FXString unformatNumber(const FX::FXString& text);
  static const Round* getRounderForRoundType(int type);

  // The amount in words.
  static FX::FXString number2text(FXExt::FXDecimal amount);
  static FX::FXString _number2text(FXExt::FXDecimal number);
  static FX::FXString num2text(FXExt::FXDecimal digit);
  static FX::FXString decimaltext(int tens, int units);

  // Lookup rows by name, created on demand (the writing ones set
  // `*failed` when their statement did not run).
  static int insertPlaceType(const FX::FXString& name, TobrelDatabase* db, bool* failed = nullptr);
  // -1 for no name and for a placeholder such as "[nincs]".
  static int detectPlaceType(const FX::FXString& name, TobrelDatabase* db, bool* failed = nullptr);
  static FX::FXString getCountry2Id(TobrelDatabase* db, int id);
  static FX::FXString getCountryCode2Id(TobrelDatabase* db, int id);
  // 1 for no name, -1 for an unknown one; nothing is inserted.
  static int detectCountry(const FX::FXString& name, TobrelDatabase* db, bool* failed = nullptr);
  static int detectCountryByCode(const FX::FXString& code, TobrelDatabase* db, bool* failed = nullptr);
  static int insertCountry(const FX::FXString& name, const FX::FXString& code, TobrelDatabase* db, bool* failed = nullptr);
  static void updateCountry(int id, const FX::FXString& name, const FX::FXString& code, TobrelDatabase* db,
                            bool* failed = nullptr);
  static int insertCurrency(const FX::FXString& name, TobrelDatabase* db, FXExt::FXDecimal rate, bool* failed = nullptr);
  static int detectCurrency(const FX::FXString& name, TobrelDatabase* db, bool* failed = nullptr);
  static int insertPayment(const FX::FXString& name, TobrelDatabase* db, int delay, bool* failed = nullptr);
  static int detectPayment(const FX::FXString& name, TobrelDatabase* db, bool* failed = nullptr);

  // Documents made from this one, and the advance line.
  void addAdvanceItem();
  // Whether an issued advance invoice still has all of its advance to use.
  bool checkAdvanceStorno(TobrelDatabase* db);
  static int getCntInvoiceWithStatusAndBaseId(TobrelDatabase* db, STATUS_TYPE code, int baseId);
  static bool hasCorrectionStorno(TobrelDatabase* db, int id);
  void countDeliveryToRevoke(TobrelDatabase* db);
  void loadConnectedInvoiceInfo(TobrelDatabase* db);
  // The id of the document of that number and status, -1 when none.
  static int detectBaseinvoice(TobrelDatabase* db, const FX::FXString& number, unsigned code);

  // Creating and loading.
  int loadInvoice(TobrelDatabase* db);
  // The document's own row: cells by their position in the row statement.
  int processValue(int column, const char* name, const char* value) override;
  void setLastGeneratedDate(TobrelDatabase* db);
  void loadTranslator(Tobrel* app);
  // Lets the translator plug-ins supply the translator of `language`.
  bool bindTranslator(Tobrel* app);
  int loadInvoiceItems(TobrelDatabase* db);
  // Turns lines taken from a base document into those of a storno or correction.
  void fitItems2Status(TobrelDatabase* db);
  void loadCurrencyRates(TobrelDatabase* db);
  void loadVatRates(TobrelDatabase* db);
  void organizeCurrencyRate();
  void organizeRoundType(TobrelDatabase* db);
  void loadBaseInvoice(TobrelDatabase* db);
  void setBaseInvoiceData(TobrelDatabase* db);
  // Runs the lines' after-load hooks again.
  void reloadItems(TobrelDatabase* db);

  // Single-value lookups of loading.
  void setBaseCurrency(TobrelDatabase* db);
  // Those that take `failed` set it when their statement failed.
  void setPaymentId(TobrelDatabase* db, bool* failed = nullptr);
  void setPaymentDelay(TobrelDatabase* db, bool* failed = nullptr);
  void setCurrencyId(TobrelDatabase* db);
  // The rate of the issued advance invoice that holds the line, -1 when none.
  FXExt::FXDecimal detectItemCurrencyRate(TobrelDatabase* db, int itemId);
  int getInvoiceNovat(TobrelDatabase* db, int invoiceId);
  FXExt::FXDecimal getPriceForId(TobrelDatabase* db, InvoiceItem::ITEM_TYPE type, int id, FXExt::FXDecimal fallback);
  int getStatusForId(TobrelDatabase* db, int id, bool* failed = nullptr);
  int countInvoiceWithStatusFromBaseid(TobrelDatabase* db, int baseId, STATUS_TYPE code);
  int detectInvoiceItemSourceType(int lineId, TobrelDatabase* db);
  int detectInvoiceItemSourceNovat(int lineId, TobrelDatabase* db);
  FXExt::FXDecimal detectInvoiceItemProductCount(int productId, TobrelDatabase* db);
  static FX::FXString getInvoiceReference(TobrelDatabase* db, int invoiceId);
  int getInvoiceStatus(TobrelDatabase* db, int invoiceId);
  // A rule of the payment mode wins over the rule of every payment mode.
  int getInvoiceRoundType(TobrelDatabase* db, int paymentId, int currencyId);
  int countInvoiceWithId(int id, TobrelDatabase* db);
  int countProductWithId(int id, TobrelDatabase* db);
  int countServiceWithId(int id, TobrelDatabase* db);

  // Saving and deleting.
  void save(TobrelDatabase* db) override;
  // Saves the document, its lines, the follow-ups of its status and the
  // document's after-save hooks as one unit inside a savepoint; on the first
  // failing statement or refusing after-save hook everything is rolled back,
  // the object keeps its ids and the answer is false.
  bool store(TobrelDatabase* db);
  // What a save changes in the object: taken before it, put back when the
  // save, or the caller's unit around it, is undone.
  class SavedState {
    Invoice& document;
    int id;
    int serialNumber;
    FX::FXString reference;
    FX::FXbool isNew;
    int paymentId;
    int currencyId;
    int storedStatus;
    FX::FXArray<int> lineIds;

  public:
    explicit SavedState(Invoice& document);
    void restore();
  };
  bool saveItems(TobrelDatabase* db);
  bool insertSettlement(TobrelDatabase* db, const FX::FXString& date, FXExt::FXDecimal amount) const;
  bool insertAdvance(TobrelDatabase* db, int invoiceId, FXExt::FXDecimal amount);
  // Adds to the balance of the advance invoice holding the line; answers its id.
  int saveAdvance(TobrelDatabase* db, int itemId, FXExt::FXDecimal amount, bool* failed = nullptr);
  bool deleteFromAdvance(TobrelDatabase* db, int invoiceId);
  // Advance balances and the delivery-note lines of other drafts after an
  // invoice, storno, correction or incoming invoice was issued.
  bool databaseFixesAfterInvoiceSave(TobrelDatabase* db);
  // Drafts and settlements left over around issued pro formas.
  bool databaseCleanAfterInvoiceSave(TobrelDatabase* db);
  void del(TobrelDatabase* db) override;
  // Deletes the document with its before-delete hooks and clean-up as one
  // unit inside a savepoint; false, with nothing deleted, when a statement fails.
  bool remove(TobrelDatabase* db);
  // Turns the object into a new storno of the stored document it names.
  void repairStornoPrepareInvoice(TobrelDatabase* db, const FX::FXString& text);

  // Advance deductions and delivery-note lines.
  // The answer of a Yes/No question: MBOX_CLICKED_YES, MBOX_CLICKED_NO or any other.
  typedef std::function<FX::FXuint(const FX::FXString& title, const FX::FXString& text)> Question;
  void copyItemData(InvoiceItem* from, InvoiceItem* to);
  bool checkAdvanceExist(int sourceLine, FXExt::FXDecimal amount);
  int addCorrigatedAdvanceItems(TobrelDatabase* db);
  int loadAdvanceInvoiceItems(TobrelDatabase* db);
  // Offers to refresh or drop deductions whose advance was used up meanwhile.
  int checkAdvanceItems(TobrelDatabase* db, const Question& ask);
  int loadDeliveryInvoiceItems(TobrelDatabase* db);

  // Document checks. Every finding becomes a coded message appended to
  // `list` (codes begin with `prefix`); a counted one raises `problemCount`.
  // Runs the checks of `status` after resetting the counter; answers how
  // many messages were added.
  int checkInvoice(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix, int status);
  void checkPayment(ListOfMessage& list, const FX::FXString& prefix, bool asError);
  // `numbered` keeps issue dates in the order of the document numbers.
  void checkCreateDate(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix, bool numbered);
  // `checkDelay` compares the deadline with the issue date plus the payment delay.
  void checkDeadline(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix, bool checkDelay);
  void checkCompilance(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix);
  void warningCompilance(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix);
  void checkCreateDateCompilanceDifferences(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix);
  void checkWantedCurrency(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix);
  void checkComment(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix);
  void checkSum(ListOfMessage& list, const FX::FXString& prefix);
  // The checks of an imported document.
  void checkData(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix);
  // The date plus the payment mode's delay; the deadline when the date does not read.
  FX::FXString getDateWithOffset(TobrelDatabase* db, const FX::FXString& date);
  // VAT rates that were not valid at the fulfilment date; `rowsByRate` maps
  // a rate as a fraction to the indexes of the lines that carry it.
  void checkCompilanceVatRateChange(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix,
                                    const std::map<double, FX::FXArray<int>>& rowsByRate);
  static bool isfirstlater(const FX::FXString& first, const FX::FXString& second);
  bool hasItemWithVatRate(FXExt::FXDecimal rate) const;
  static bool needplacename(const FX::FXString& placeType);
  // Whether a sole-trader seller needs a registration number on this document.
  bool needregnocheck(int role) const;

  // Seller and buyer checks: role 1 the seller copy, 0 the buyer copy.
  void checkPartner(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix, int role,
                    const FX::FXString& roleText, bool checkDefaultPayment, bool strictTaxNumber);
  // The partner's overdue unpaid documents as buyer; -1 when the query fails.
  static int countPartnerDebt(TobrelDatabase* db, int partnerId);

  // Line and stock checks.
  void checkInvoiceItems(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix);
  void checkNewItems(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix, FX::FXArray<int> rows);
  void checkInvoiceItemsInventory(TobrelDatabase* db, ListOfMessage& list, const FX::FXString& prefix);
  // The stored lines the user removed, deleted by the next save.
  void deleteItems(const FX::FXArray<int>& ids);

  // VAT exemption of lines.
  // The VAT key of the line's catalogue record, "27%" when it has none.
  FX::FXString detectVAT2Item(InvoiceItem* line, TobrelDatabase* db);
  void setVAT(InvoiceItem* line, const FX::FXString& key, TobrelDatabase* db);
  // Gives the line the exemption code of the document's class; answers the
  // code decided, 0 where the code was left alone.
  int setItemNovat(InvoiceItem* line, TobrelDatabase* db);
  // Gives an exemption key that the document's class does not allow back
  // for the catalogue's key.
  void repairUndueNovat(InvoiceItem* line, TobrelDatabase* db);
  void setItemsNovat(TobrelDatabase* db);

  // Invoice XML of the 2005 schema. The document must be calculated.
  FX::FXString getXML();
  static FX::FXString XMLSafeText(const FX::FXString& text);
  static void addXMLNode(FX::FXString& out, const char* name, const FX::FXString& text);
  static void addXMLNode(FX::FXString& out, const char* name, FXExt::FXDecimal value);
  static void addXMLNode(FX::FXString& out, const char* name, int value);
  static void addActorXML(FX::FXString& out, Partner* partner);

  // Entity XML in "urn:korvane:invoice".
  void toXml(Tobrel* app, XMLBuilder::Element* parent) override;

  // The document in the online invoice data schema 2.0, under `parent`;
  // false when one of its look-ups failed, and the tree must not be sent.
  using Entity::toDavurXml;
  bool toDavurXml(TobrelDatabase* db, XMLBuilder::Element* parent);

  // A value of an imported file that is not what its element asks for (a
  // number, a whole number or a date); the reader notes it, detectIds reports it.
  struct UnreadValue {
    // Not a number, not a whole number, not a date; a number the decimal
    // type cannot hold, one outside the range of its field, one with more
    // decimals than its field keeps (`decimals`).
    enum { NUMBER, WHOLE_NUMBER, DATE, TOO_LARGE, OUT_OF_RANGE, TOO_PRECISE };
    FX::FXint kind;
    FX::FXString element;  // its path in the document, such as "tetelek/tetel/menny"
    FX::FXString text;
    FX::FXint decimals = 0;
  };
  FX::FXArray<UnreadValue> unreadValues;

  // Binds an imported document to the database: its base document, lookup
  // rows and catalogue rows, creating what is missing; answers the number of
  // messages appended.
  int detectIds(TobrelDatabase* db, ListOfMessage& messages, const FX::FXString& prefix);
  void detectInvoiceIds(TobrelDatabase* db, ListOfMessage& messages, const FX::FXString& prefix);
  void detectActorIds(TobrelDatabase* db, ListOfMessage& messages, const FX::FXString& prefix);
  void detectItemIds(TobrelDatabase* db, ListOfMessage& messages, const FX::FXString& prefix);

protected:
  Invoice();

private:
  // The settings of the database's application; none without one.
  static TobrelSettings* settingsOf(TobrelDatabase* db);
  // The VAT rate named `key`, or `key` followed by "%"; -1 when none.
  static int vatRateId(TobrelDatabase* db, const FX::FXString& key, bool* failed = nullptr);

  // init, with what `defaults` holds taken from there and what it lacks kept there.
  void initWith(TobrelDatabase* db, FileDefaults* defaults);
  bool cleanAfter(TobrelDatabase* db, bool keepSiblingDrafts);
  bool saveDocumentRow(TobrelDatabase* db);
  bool runFollowUps(TobrelDatabase* db);
  void refreshPartner(TobrelDatabase* db, Partner*& copy);
};

}

#endif
