/*
 * Fills one table record from each selected invoice row. The values arrive column by column: the
 * id adds a record, the following columns write its fields, and the settlement date finishes and
 * stores it. Errors do not stop the loading but are gathered in failed, while each finished
 * invoice goes into either exported or unrecorded. The VAT groups come from VATLoader or, for a
 * VAT-free document, from a sum over the invoice's items.
 */
#include "Loader.h"

#include "CDBase.h"
#include "Export2RLBDBFTexts.h"
#include "Statement.h"
#include "VATLoader.h"

namespace Korvane {
namespace Plugin {
namespace Export2RLBDBF {
namespace Util {

namespace {

// The row's columns, in the order of the selection.
enum {
  COLUMN_ID = 0,
  COLUMN_CREATED = 1,
  COLUMN_COMPILANCE = 2,
  COLUMN_DEADLINE = 3,
  COLUMN_REFERENCE = 4,
  COLUMN_PARTNER = 5,
  COLUMN_NAME = 6,
  COLUMN_ZIP = 7,
  COLUMN_CITY = 8,
  COLUMN_ADDRESS = 9,
  COLUMN_TEXT = 10,
  COLUMN_PAYMENT = 11,
  COLUMN_RATE = 12,
  COLUMN_NOVAT = 13,
  COLUMN_OUTSTANDING = 14,
  COLUMN_MONEY = 15,
  // The last column used here; its arrival closes the record, so it has to come after the others.
  COLUMN_SETTLED = 17
};

FX::FXString upperCase(const char* text) {
  FX::FXString result(text ? text : "");
  return result.upper();
}

}

Loader::Loader(CDBase* table, TobrelDatabase* db) : DBFWriter(table), db(db) {}

// The first match wins: a name with both "KÉSZP" and "UTÁN" gives 1, not 3. A name that matches
// nothing, an empty one included, gives 2.
int Loader::paymentCode(const FX::FXString& name) {
  const FX::FXString upper = upperCase(name.text());
  if (upper.find("KÉSZP") >= 0) return 1;
  if (upper.find("UTÁN") >= 0) return 3;
  if (upper.find("CSEKK") >= 0) return 4;
  return 2;
}

const char* Loader::moneyCode(const FX::FXString& name) { return upperCase(name.text()).find("KÉSZP") >= 0 ? "P" : "B"; }

void Loader::putText(const char* field, const char* value) {
  if (!value) return;
  // The codec gives 0x1A, the table's end mark, for a letter ISO-8859-2 lacks.
  FX::FXString text = codec.utf2mb(value);
  // This has to follow the conversion, as it is the codec that brings the character in.
  text.substitute('\x1a', '?');
  put(field, text);
}

int Loader::processValue(int column, const char* name, const char* value) {
  DataBaseValueLoader::processValue(column, name, value);
  switch (column) {
    case COLUMN_ID:
      // One loader serves many rows, so the state of the previous invoice is cleared here.
      invoiceId = FX::FXIntVal(value ? value : "0");
      reference = "";
      tooManyGroups = amountTooLong = false;
      if (dbf_addrecord(table->GetHandle()) != 1) failed = true;
      break;
    case COLUMN_CREATED: putDate("KELT", value); break;
    case COLUMN_COMPILANCE: putDate("DATUM", value); break;
    case COLUMN_DEADLINE: putDate("FIZHAT", value); break;
    case COLUMN_REFERENCE:
      reference = value ? value : "";
      putText("BIZSZAM", value);
      break;
    case COLUMN_PARTNER: put("PARTKOD", FX::FXStringVal(FX::FXIntVal(value ? value : "0"))); break;
    case COLUMN_NAME: putText("CEGNEV", value); break;
    case COLUMN_ZIP: putText("IRSZAM", value); break;
    case COLUMN_CITY: putText("VAROS", value); break;
    case COLUMN_ADDRESS: putText("CIM", value); break;
    case COLUMN_TEXT: putText("SZOVEG", value); break;
    case COLUMN_PAYMENT: put("FIZMOD", FX::FXStringVal(paymentCode(value ? value : ""))); break;
    // putGroups multiplies by this rate on the next column, so the rate has to be selected before
    // it. Null counts as 1 and leaves the amounts unconverted.
    case COLUMN_RATE: rate = FXExt::FXDecimal(value ? value : "1", 4); break;
    case COLUMN_NOVAT: putGroups(value); break;
    case COLUMN_OUTSTANDING:
      if (value) {
        const FXExt::FXDecimal outstanding = FXExt::FXDecimal(value, 4).round(2);
        // Less than one unit either way counts as settled: 0.994 rounds to 0.99 and gives "T",
        // 0.996 rounds to 1.00 and gives "F".
        const bool settled = outstanding > FXExt::FXDecimal(-1, 0, 4) && outstanding < FXExt::FXDecimal(1, 0, 4);
        put("KIEGY", settled ? "T" : "F");
      }
      break;
    case COLUMN_MONEY: put("PENZKOD", moneyCode(value ? value : "")); break;
    case COLUMN_SETTLED: finishRecord(value); break;
    default: break;
  }
  return 0;
}

void Loader::putGroups(const char* novat) {
  // Only the exact text "1" marks a VAT-free document; null goes the ordinary way through
  // VATLoader.
  if (!novat || FX::FXString(novat) != "1") {
    VATLoader groups(table, rate);
    if (!groups.load(db, invoiceId)) failed = true;
    tooManyGroups = groups.getGroupCount() > 4;
    amountTooLong = amountTooLong || groups.hasAmountTooLong();
    return;
  }
  // A VAT-free document: its whole net and VAT in group 1, 0 without lines.
  Statement sums(db, "select coalesce(sum(value), 0), coalesce(sum(vatvalue), 0) from t_invoiceitem where t_invoice_1=%id");
  sums.setInt("id", invoiceId);
  class Sums : public DataBaseValueLoader {
  public:
    FX::FXString net = "0", vat = "0";
    int processValue(int column, const char*, const char* value) override {
      (column == 0 ? net : vat) = value ? value : "0";
      return 0;
    }
  } loaded;
  if (sums.execute(&loaded, true) != 0) failed = true;
  put("AFAKOD1", "4");
  // The sum is converted before it is cut to whole units: a net of 10.50 at a rate of 280 gives
  // 2940, not 2800.
  if (!putAmount("NETTO1", FXExt::FXDecimal(loaded.net, 4) * rate)) amountTooLong = true;
  if (!putAmount("AFA1", FXExt::FXDecimal(loaded.vat, 4) * rate)) amountTooLong = true;
}

void Loader::finishRecord(const char* settled) {
  putDate("KIEGYDAT", settled);
  if (tooManyGroups || amountTooLong) {
    FX::FXString reason;
    if (tooManyGroups) reason = translate("négynél több ÁFA-kulcs: csak az első négy került a fájlba");
    if (tooManyGroups && amountTooLong) reason += "; ";
    if (amountTooLong)
      reason += translate("egy összeg nem fér el a mezőjében: csak az első számjegyei kerültek a fájlba");
    // Kept out of exported because the record holds only part of the data; the reason is shown to
    // the user afterwards.
    unrecorded.push_back({invoiceId, reference, reason});
  } else {
    exported.append(new FXExt::FXPair<int, FX::FXString>(invoiceId, settled ? settled : ""));
  }
  DBF_HANDLE handle = table->GetHandle();
  // The record is stored in both cases, so an invoice with cut amounts or groups is still in the
  // file.
  if (dbf_putrecord(handle, dbf_getposition(handle)) != 1) failed = true;
}

}
}
}
}
