#ifndef KORVANE_INVOICEITEM_H
#define KORVANE_INVOICEITEM_H

#include "Entity.h"
#include "FXDecimal.h"

namespace Korvane {

class Invoice;

// One line of a document. Only the document writes lines to the database.
class InvoiceItem : public Entity {
  FXDECLARE(InvoiceItem)
public:
  enum ITEM_SOURCE_TYPE : FX::FXint {
    SOURCE_ADVANCE = 0,   // a line of an advance document, or one that deducts an advance
    SOURCE_DELIVERY = 1,  // taken over from an issued delivery note
    SOURCE_ENTERED = 2
  };
  enum ITEM_TYPE : FX::FXint {
    ITEM_NONE = 0,
    ITEM_PRODUCT = 1,
    ITEM_SERVICE = 2,
    ITEM_SUITE = 3,
    ITEM_ADVANCE = 4
  };
  enum ITEM_PRICE_TYPE : FX::FXint {
    PRICE_FOLLOWS_CATALOGUE = 0,
    PRICE_FIXED = 1  // price providers leave the line alone
  };
  // Exemption codes of a line.
  enum {
    NOVAT_NORMAL = 0,
    NOVAT_AM = 1,
    NOVAT_KBME = 2,
    NOVAT_THK = 3,
    NOVAT_FA = 4
  };

  Invoice* invoice = nullptr;
  FX::FXString name;
  FX::FXString vtsz;
  FXExt::FXDecimal quantity = FXExt::FXDecimal(0, 0, 4);
  FX::FXString measurement;
  FXExt::FXDecimal itemPrice = FXExt::FXDecimal(0, 0, 4);
  FX::FXString vatName;
  FXExt::FXDecimal vatRate = FXExt::FXDecimal(0, 0, 4);
  FXExt::FXDecimal grossValue;
  FXExt::FXDecimal value;
  FXExt::FXDecimal vatValue;
  ITEM_TYPE itemType = ITEM_NONE;
  FX::FXint catalogueId = 0;
  ITEM_SOURCE_TYPE sourceType = SOURCE_ENTERED;
  FXExt::FXDecimal stockCount = FXExt::FXDecimal(0, 0, 4);
  FX::FXint measurementId = 0;
  FX::FXint vatId = 0;
  FX::FXint invoiceItem = 0;
  FX::FXString groupName;
  FX::FXString itemComment;
  ITEM_PRICE_TYPE priceType = PRICE_FOLLOWS_CATALOGUE;
  FX::FXbool repriceable = true;
  FX::FXint sourceNovat = 0;
  FX::FXint novat = 0;
  FX::FXString vatBase;
  FX::FXint vat46 = 0;
  FXExt::FXDecimal currencyRate = FXExt::FXDecimal(-1, 0, 4);  // -1: the document's rate applies
  FX::FXString printNote;
  FXExt::FXDecimal basePrice = FXExt::FXDecimal(0, 0, 4);
  FX::FXString basePriceCurrency;
  FXExt::FXDecimal origPrice = FXExt::FXDecimal(0, 0, 4);
  FX::FXString origCurrency;
  FX::FXString groupGrossText;
  FX::FXString groupValueText;
  FXExt::FXDecimal quantityLimit = FXExt::FXDecimal(-1, 0, 4);  // -1: no limit

  InvoiceItem();
  explicit InvoiceItem(Invoice* owner);
  // A copy for the document `owner`; a storno or correction remembers the
  // line it reverses, or the advance or delivery line that line was taken from.
  InvoiceItem(Invoice* owner, const InvoiceItem& source);
  InvoiceItem& operator=(const InvoiceItem&) = delete;

  void detectId(TobrelDatabase* db) override;

  void setInvoice(Invoice* owner);
  void setName(const FX::FXString& text);
  void setVtsz(const FX::FXString& text);
  void setQuantity(FXExt::FXDecimal amount);
  void setMeasurement(const FX::FXString& text);
  void setMeasurementId(int id);
  void setVatId(int id);
  void setItemPrice(FXExt::FXDecimal price);
  void setVATName(const FX::FXString& key);
  void setVATRate(FXExt::FXDecimal rate);
  void setInvoiceItem(int lineId);
  void setValue(FXExt::FXDecimal amount);
  void setVATValue(FXExt::FXDecimal amount);
  void setGrossValue(FXExt::FXDecimal amount);
  void setCurrencyRate(FXExt::FXDecimal rate);

  // The exemption code that applies: an advance line's comes from its
  // source document, an entered line of a correction from its base document.
  int getNovat() const;
  FX::FXString getVATName(unsigned char plain) const;

  void calculate();
  FXExt::FXDecimal getCurrencyRate() const;
  FXExt::FXDecimal getPriceInBaseCurrency(FXExt::FXDecimal amount, const FX::FXString& currency) const;
  FXExt::FXDecimal getPriceInOrigCurrency();
  FXExt::FXDecimal getBasePriceInCurrency();
  FXExt::FXDecimal getOrigPriceInCurrency() const;
  // Whether the unit price is the catalogue price converted into another
  // document currency, so that converting it back differs by rounding only.
  bool keepsCataloguePrice() const;
  void setXMLItemPrice(FXExt::FXDecimal price);

  // How much of a delivery-note line issued documents have taken over.
  FXExt::FXDecimal getUsedDeliveryQuantity(TobrelDatabase* db, int sourceLine, unsigned char incoming) const;

  // The line as "tetel" of the 2005 invoice XML, the last child of `parent`.
  void toXml(Tobrel* app, XMLBuilder::Element* parent) override;
  // The plug-ins' texts of the line, one a line.
  FX::FXString toString(Tobrel* app) const override;
  // The line as "line" of the online invoice data; `baseLineCount` is the
  // number of lines of the document a storno or correction modifies.
  using Entity::toDavurXml;
  void toDavurXml(XMLBuilder::Element* parent, unsigned lineNumber, unsigned baseLineCount);
};

}

#endif
