#ifndef KORVANE_PLUGIN_NAVREPORT_INVOICEMODEL_H
#define KORVANE_PLUGIN_NAVREPORT_INVOICEMODEL_H

#include "NAVElements.h"

namespace Korvane {
namespace Plugin {
namespace NAVReport {

// The root "szamlak" with its header; the texts of the ranges are kept for the writer.
class Invoices : public XMLBuilder::Element {
public:
  FX::FXString minDate = "ÁÁ";
  FX::FXString maxDate;
  FX::FXString minNumber = "Á";
  FX::FXString maxNumber;
  XMLBuilder::Element* count;
  XMLBuilder::TextNode* startDate;
  XMLBuilder::TextNode* endDate;
  XMLBuilder::TextNode* startNumber;
  XMLBuilder::TextNode* endNumber;

  // `exportDate` as "%Y-%m-%d".
  Invoices(XMLBuilder::Node* parent, const FX::FXString& exportDate);
};

class Address : public XMLBuilder::Element {
public:
  XMLBuilder::Element* postcode;
  NAVString* city;
  EmptyTextNotAllowedNAVString* placeName;
  NullableNAVString* placeType;
  NullableNAVString* houseNumber;
  NullableNAVString* building;
  NullableNAVString* stairway;
  NullableNAVString* floor;
  NullableNAVString* door;

  explicit Address(XMLBuilder::Element* party);
};

// A party of a document.
class Actor : public XMLBuilder::Element {
public:
  NullableElement* taxNumber;
  NullableElement* publicTaxNumber;
  NullableElement* smallTaxpayer;
  NAVString* name;
  Address* address;
  NullableElement* entrepreneur;
  NullableElement* registryNumber;

  Actor(XMLBuilder::Element* parent, const FX::FXString& name);
};

class Vendor : public Actor {
public:
  explicit Vendor(XMLBuilder::Element* parent);
};

class Buyer : public Actor {
public:
  explicit Buyer(XMLBuilder::Element* parent);
};

// The advance mark of a line: a counter written as its digits.
class Deposit : public NullableElement {
  FX::FXint counter = 0;
  XMLBuilder::TextNode* text = nullptr;

public:
  explicit Deposit(XMLBuilder::Element* item);
  FX::FXint getCounter() const { return counter; }
  void raise();
};

class Items;

class Item : public XMLBuilder::Element {
public:
  NAVString* name;
  NullableElement* group;
  Deposit* deposit;
  NullableElement* code;
  NAVDecimal* quantity;
  NullableElement* unit;
  NullableElement* publicService;
  NAVDecimal* net;
  NAVDecimal* unitPrice;
  NullableElement* tobaccoPrice;
  NAVDecimal* rate;
  NAVDecimal* vat;
  NullableElement* percentValue;
  NAVDecimal* gross;

  explicit Item(Items* items);
};

// The lines of a document, in place of its item elements.
class Items : public XMLBuilder::Node {
  FX::FXObjectListOf<Item> items;
  Item* last = nullptr;

public:
  explicit Items(XMLBuilder::Element* parent);
  Items(const Items&) = delete;
  Items& operator=(const Items&) = delete;
  ~Items() override;
  // A new item after the others; it becomes the current one.
  Item* add();
  void appendChild(Item* item);
  Item* current() const { return last; }
  FX::FXString getXML() const override;
};

// Written only when the original number has a text.
class Correction : public XMLBuilder::Element {
public:
  NullableElement* originalNumber;
  explicit Correction(XMLBuilder::Element* parent);
  FX::FXString getXML() const override;
};

// The own-invoice clause, written only when seller and buyer are one partner.
class Enclosement : public XMLBuilder::Element {
public:
  FX::FXint sellerId = 0;
  FX::FXint buyerId = 0;
  explicit Enclosement(XMLBuilder::Element* parent);
  FX::FXString getXML() const override;
};

class Optionals : public NullableElement {
public:
  NullableElement* deadline;
  NullableElement* payment;
  NullableElement* currency;
  NullableElement* form;
  NullableElement* sellerAccount;
  NullableElement* buyerAccount;
  explicit Optionals(XMLBuilder::Element* parent);
};

class Sum;

// The VAT rows of the summary, in place of their elements.
class Vat : public XMLBuilder::Node {
  XMLBuilder::Element* summary;
  FX::FXObjectListOf<XMLBuilder::Element> rows;

public:
  explicit Vat(XMLBuilder::Element* summary);
  Vat(const Vat&) = delete;
  Vat& operator=(const Vat&) = delete;
  ~Vat() override;
  // A new "afarovat" row after the others.
  XMLBuilder::Element* add();
  FX::FXString getXML() const override;
};

class SumSum : public XMLBuilder::Element {
public:
  NAVDecimal* net;
  NAVDecimal* vat;
  NAVDecimal* gross;
  explicit SumSum(XMLBuilder::Element* parent);
};

class Sum : public XMLBuilder::Element {
public:
  Vat* vat;
  SumSum* total;
  explicit Sum(XMLBuilder::Element* parent);
};

// One "szamla" with all of its elements, appended to the root.
class InvoiceElement : public XMLBuilder::Element {
public:
  XMLBuilder::Element* number;
  XMLBuilder::Element* kind;
  XMLBuilder::Element* issued;
  XMLBuilder::Element* fulfilled;
  Vendor* seller;
  Buyer* buyer;
  Items* items;
  Correction* correction;
  NullableElement* collective;
  Enclosement* clause;
  Optionals* optionals;
  Sum* summary;

  explicit InvoiceElement(XMLBuilder::Element* root);
};

}
}
}

#endif
