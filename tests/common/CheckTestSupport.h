#ifndef KORVANE_TEST_CHECKTESTSUPPORT_H
#define KORVANE_TEST_CHECKTESTSUPPORT_H

#include "Invoice.h"
#include "InvoiceItem.h"
#include "InvoiceTestSupport.h"
#include "ListOfMessage.h"
#include "Partner.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace KorvaneTest {

// A message as the tables compare it: its code and its level.
struct Finding {
  std::string code;
  unsigned level;

  bool operator==(const Finding& other) const { return code == other.code && level == other.level; }
};

inline std::ostream& operator<<(std::ostream& out, const Finding& finding) {
  return out << finding.code << "/" << finding.level;
}

// A message as the user reads it: code, text and location.
struct ShownMessage {
  std::string code;
  std::string text;
  std::string location;

  bool operator==(const ShownMessage& other) const {
    return code == other.code && text == other.text && location == other.location;
  }
};

inline std::ostream& operator<<(std::ostream& out, const ShownMessage& shown) {
  return out << shown.code << ": " << shown.text << " @ " << shown.location;
}

// The messages of one run of checks; the test owns them.
class CheckMessages {
public:
  Korvane::ListOfMessage list;

  CheckMessages() = default;
  CheckMessages(const CheckMessages&) = delete;
  CheckMessages& operator=(const CheckMessages&) = delete;
  ~CheckMessages() { clear(); }

  void clear() {
    for (FX::FXint i = 0; i < list.no(); i++) delete list[i];
    list.clear();
  }

  std::vector<Finding> findings() const {
    std::vector<Finding> result;
    for (FX::FXint i = 0; i < list.no(); i++) result.push_back({str(list[i]->code), list[i]->level});
    return result;
  }

  std::vector<ShownMessage> shown() const {
    std::vector<ShownMessage> result;
    for (FX::FXint i = 0; i < list.no(); i++)
      result.push_back({str(list[i]->code), str(list[i]->text), str(list[i]->location)});
    return result;
  }

  std::vector<std::string> codes() const {
    std::vector<std::string> result;
    for (FX::FXint i = 0; i < list.no(); i++) result.push_back(str(list[i]->code));
    return result;
  }

  // The first message of that code, or null.
  const Korvane::Message* find(const std::string& code) const {
    for (FX::FXint i = 0; i < list.no(); i++) {
      if (str(list[i]->code) == code) return list[i];
    }
    return nullptr;
  }

  // The row slots of the messages, -1 for a message without one.
  std::vector<int> rows() const {
    std::vector<int> result;
    for (FX::FXint i = 0; i < list.no(); i++) result.push_back(list[i]->intData ? *list[i]->intData : -1);
    return result;
  }
};

// Rolls back, when it goes, whatever was written to the database since it came.
class UndoneChanges {
public:
  explicit UndoneChanges(TobrelDatabase* db) : transaction(db->tx("")) {}
  UndoneChanges(const UndoneChanges&) = delete;
  UndoneChanges& operator=(const UndoneChanges&) = delete;
  ~UndoneChanges() { transaction->rollback(); }

private:
  std::unique_ptr<DBTransaction> transaction;
};

// A company database with the owning company (partner 1, who may play
// every role), a domestic customer and supplier (partner 2) and a
// stock-kept product (product 1, stock 100, 1000 HUF); documents are made
// as the editor makes them, on the fixed day 2024.03.15.
class DocumentCheckTest : public InvoiceDatabaseTest {
protected:
  void SetUp() override {
    InvoiceDatabaseTest::SetUp();
    sql("delete from t_country; insert into t_country (t_country_id, name, countrycode, iseu) values (1, 'Magyarország', 'HU', 1), "
        "(2, 'Németország', 'DE', 1), (3, 'Egyesült Államok', 'US', 0);");
    sql("insert into t_partner (t_partner_id, active, vendor, buyer, contractor, name, zip, city, placename, "
        "housenumber, t_placetype_1, taxnr, bankaccount, t_country_1, t_payment_1) values (1, 1, 1, 1, 1, 'Saját Kft.', "
        "'1111', 'Budapest', 'Fő', '1', 1, '11111111-2-41', '11111111-22222222', 1, 2);");
    sql("insert into t_partner (t_partner_id, active, vendor, buyer, contractor, name, zip, city, placename, "
        "housenumber, t_placetype_1, taxnr, bankaccount, t_country_1, t_payment_1) values (2, 1, 0, 1, 1, 'Vevő Bt.', "
        "'9000', 'Győr', 'Kossuth', '5', 1, '22222222-1-08', '22222222-33333333', 1, 2);");
    sql("insert into t_product (t_product_id, active, name, vtsz, t_measure_1, t_vatrate_1, price, inventory, "
        "t_currency_1) values (1, 1, 'Csavar', '7318', 9, 15, 1000, 1, 1);");
    sql("insert into t_inventory (t_product_1, count) values (1, 100);");
  }

  // A new document of the status with the owner on its side, partner 2 on
  // the other, payment by transfer and one line of two of product 1.
  std::unique_ptr<Korvane::Invoice> draft(Korvane::Invoice::STATUS_TYPE status) {
    std::unique_ptr<Korvane::Invoice> made(new Korvane::Invoice(0));
    made->setStatus(status);
    made->setPayment("Átutalás");
    made->init(db);
    made->loadInvoice(db);
    Korvane::Partner*& other = made->ownerIsSeller ? made->buyer : made->seller;
    delete other;
    other = new Korvane::Partner(2);
    other->load(db);
    productLine(made.get(), "2", "1000");
    made->calculate();
    return made;
  }

  static Korvane::InvoiceItem* productLine(Korvane::Invoice* owner, const char* quantity, const char* price,
                                           int productId = 1) {
    Korvane::InvoiceItem* line = new Korvane::InvoiceItem(owner);
    line->setName("Csavar");
    line->itemType = Korvane::InvoiceItem::ITEM_PRODUCT;
    line->catalogueId = productId;
    line->setQuantity(dec(quantity));
    line->setMeasurement("db");
    line->setVtsz("7318");
    line->setItemPrice(dec(price));
    line->setVATName("27%");
    line->origPrice = dec(price);
    line->origCurrency = "HUF";
    owner->addInvoiceItem(line);
    return line;
  }
};

}

#endif
