// The document in the tax authority's online invoice data schema, version 2.0.

#include "Invoice.h"
#include "Partner.h"
#include "Statement.h"
#include "TobrelDatabase.h"
#include "VATItem.h"
#include "XMLBuilder.h"

namespace Korvane {

namespace {

// Creates the element even for an empty text, so a caller that wants an optional element left out
// must test before the call, as is done for paymentMethod.
XMLBuilder::Element* addText(XMLBuilder::Element* parent, const char* name, const FX::FXString& text) {
  XMLBuilder::Element* element = parent->createElement(name);
  element->setTextNode(text);
  return element;
}

// Rounds only the copy that is written out. The fields keep their full precision, so sums and
// conversions must be done before this call and not on its result.
FX::FXString amount(FXExt::FXDecimal value) { return value.round(2).toString(); }

// Dates are held as 2024.03.15; the schema takes 2024-03-15.
FX::FXString schemaDate(const FX::FXString& date) {
  // The substitution works on a copy because the caller's date field has to stay in the dotted
  // form.
  FX::FXString copy(date);
  copy.substitute('.', '-');
  return copy;
}

// The VAT rate element of a line or a summary row by the exemption code of
// its lines: the exempt kinds each as the schema names them, else the rate.
void addVatRate(XMLBuilder::Element* parent, const char* name, int code, FXExt::FXDecimal rate) {
  // Exactly one child goes under the new element. The rate is a fraction, 0.27 for 27 %, and is
  // used only in the default case; for the four codes named here the value passed in is ignored.
  XMLBuilder::Element* vatRate = parent->createElement(name);
  switch (code) {
    case InvoiceItem::NOVAT_AM: addText(vatRate, "vatExemption", "Alanyi Adómentes"); break;
    case InvoiceItem::NOVAT_KBME: addText(vatRate, "vatExemption", "Közösségen belüli adómentes értékesítés"); break;
    case InvoiceItem::NOVAT_THK: addText(vatRate, "vatOutOfScope", "true"); break;
    case InvoiceItem::NOVAT_FA: addText(vatRate, "vatDomesticReverseCharge", "true"); break;
    default: addText(vatRate, "vatPercentage", rate.toString()); break;
  }
}

// The exemption code of the lines that make up a summary row: the row's key
// is the one the calculation gave them.
int summaryRowCode(const Invoice& document, const VATItem& row) {
  // The first line that matches settles the code, which is enough when all lines of a row share
  // one key. If none matches, NOVAT_NORMAL makes addVatRate write the plain percentage.
  for (FX::FXint i = 0; i < document.items.no(); i++) {
    const InvoiceItem* line = document.items[i];
    const bool advance = line->sourceType == InvoiceItem::SOURCE_ADVANCE;
    // The key must be asked for with false: getVATName then answers AM or FA for those codes
    // instead of the stored name. The advance flag is compared too, so an advance line and an
    // ordinary line with the same key are kept apart.
    if (line->getVATName(false) == row.name && advance == (row.advance != 0)) return line->getNovat();
  }
  return InvoiceItem::NOVAT_NORMAL;
}

// At most `limit` bytes of UTF-8 text, never ending inside a character.
FX::FXString cutAtCharacter(const FX::FXString& text, FX::FXint limit) {
  // Steps back while the first byte left out is a UTF-8 continuation byte. With limit 255 and a
  // two-byte character at offsets 254 and 255, text[255] is a continuation byte, so cut drops to
  // 254 and the whole character is left out.
  if (text.length() <= limit) return text;
  FX::FXint cut = limit;
  while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) cut--;
  return text.left(cut);
}

// Covers the two issued states only; documents still in OPEN_STORNO or OPEN_CORRECTION do not
// count as modifications here.
bool isModification(int status) { return status == Invoice::STORNO || status == Invoice::CORRECTION; }

}

// Builds the whole tree even after a query has failed and gathers the failures in one flag. A
// false result means that some text may rest on a fallback value, so the caller must test it
// before using the tree.
bool Invoice::toDavurXml(TobrelDatabase* db, XMLBuilder::Element* parent) {
  bool failed = false;
  addText(parent, "invoiceNumber", reference);
  addText(parent, "invoiceIssueDate", schemaDate(created));
  XMLBuilder::Element* invoice = parent->createElement("invoiceMain")->createElement("invoice");

  // A modification without a stored base has no number to refer to and gets no invoiceReference at
  // all.
  if (isModification(status) && baseInvoiceId > 0) {
    // Every issued modification of the same base before this one counts.
    Statement earlier(db,
                      "select count(1) from t_invoice where t_invoice_1=%base and t_invoicestatus_1 in (%storno, %correction) "
                      "and t_invoice_id<>%id and (%id<1 or t_invoice_id<%id);");
    earlier.setInt("base", baseInvoiceId);
    earlier.setInt("storno", STORNO);
    earlier.setInt("correction", CORRECTION);
    // A stored document counts only modifications with a smaller id, so writing it out again later
    // gives the same index. One not stored yet has an id below 1, and then every stored
    // modification of the base counts.
    earlier.setInt("id", getId());
    XMLBuilder::Element* referenced = invoice->createElement("invoiceReference");
    addText(referenced, "originalInvoiceNumber", baseReference);
    addText(referenced, "modifyWithoutMaster", "false");
    // The index starts at 1: two earlier modifications give 3. A failed query falls back to 0,
    // which would read as a first modification, hence the failed flag.
    addText(referenced, "modificationIndex", FX::FXStringVal(1 + earlier.queryInt(0, &failed)));
  }

  XMLBuilder::Element* head = invoice->createElement("invoiceHead");
  seller->toDavurXml(head, true);
  buyer->toDavurXml(head, false);
  XMLBuilder::Element* detail = head->createElement("invoiceDetail");
  addText(detail, "invoiceCategory", "NORMAL");
  addText(detail, "invoiceDeliveryDate", schemaDate(compilance));
  addText(detail, "currencyCode", currency);
  // The home currency is written as a fixed text whatever currencyRate holds; other currencies
  // carry their rate with six decimals.
  addText(detail, "exchangeRate", currency == "HUF" ? FX::FXString("1.0") : currencyRate.round(6).toString());
  Statement code(db, "select nav from t_payment where t_payment_id=%id");
  code.setInt("id", paymentId);
  const FX::FXString method = code.queryString("", 1, &failed);
  // The schema knows only its own codes: a payment mode without one names none.
  if (!method.empty()) addText(detail, "paymentMethod", method);
  addText(detail, "paymentDate", schemaDate(deadline));
  addText(detail, "invoiceAppearance", "PAPER");

  // Stays 0 for a document that modifies nothing, and the lines then write no
  // lineModificationReference.
  int baseLineCount = 0;
  if (isModification(status)) {
    Statement count(db, "select count(1) from t_invoiceitem where t_invoice_1=%base");
    count.setInt("base", baseInvoiceId);
    baseLineCount = count.queryInt(0, &failed);
  }
  XMLBuilder::Element* lines = invoice->createElement("invoiceLines");
  for (FX::FXint i = 0; i < items.no(); i++) items[i]->toDavurXml(lines, unsigned(i + 1), unsigned(baseLineCount));

  // Where the rate is 1 the home-currency amounts are the amounts themselves.
  const bool homeRate = currencyRate == 1;
  XMLBuilder::Element* summary = invoice->createElement("invoiceSummary");
  XMLBuilder::Element* normal = summary->createElement("summaryNormal");
  for (FX::FXint i = 0; i < vatItems.no(); i++) {
    const VATItem* row = vatItems[i];
    XMLBuilder::Element* byRate = normal->createElement("summaryByVatRate");
    addVatRate(byRate, "vatRate", summaryRowCode(*this, *row), row->rate);
    XMLBuilder::Element* net = byRate->createElement("vatRateNetData");
    addText(net, "vatRateNetAmount", amount(row->value));
    addText(net, "vatRateNetAmountHUF", amount(homeRate ? row->value : row->homeValue));
    XMLBuilder::Element* vat = byRate->createElement("vatRateVatData");
    addText(vat, "vatRateVatAmount", amount(row->vatValue));
    addText(vat, "vatRateVatAmountHUF", amount(homeRate ? row->vatValue : row->homeVATValue));
    XMLBuilder::Element* gross = byRate->createElement("vatRateGrossData");
    addText(gross, "vatRateGrossAmount", amount(row->grossValue));
    addText(gross, "vatRateGrossAmountHUF", amount(homeRate ? row->grossValue : row->homeGrossValue));
  }
  // The totals come from the document's own amounts and are not added up from the rows above, so
  // rounding each row can leave a small difference between the two.
  addText(normal, "invoiceNetAmount", amount(value));
  addText(normal, "invoiceNetAmountHUF", amount(homeRate ? value : getMNBValue()));
  addText(normal, "invoiceVatAmount", amount(vatValue));
  addText(normal, "invoiceVatAmountHUF", amount(homeRate ? vatValue : getMNBVATValue()));
  XMLBuilder::Element* grossData = summary->createElement("summaryGrossData");
  addText(grossData, "invoiceGrossAmount", amount(grossValue));
  addText(grossData, "invoiceGrossAmountHUF", amount(homeRate ? grossValue : getMNBGrossValue()));
  return !failed;
}

// The caller counts lineNumber from 1. The line needs its invoice set, since the VAT rate and, for
// a line without its own, the currency rate are read from there.
void InvoiceItem::toDavurXml(XMLBuilder::Element* parent, unsigned lineNumber, unsigned baseLineCount) {
  XMLBuilder::Element* line = parent->createElement("line");
  addText(line, "lineNumber", FX::FXStringVal(FX::FXuint(lineNumber)));
  if (baseLineCount != 0) {
    XMLBuilder::Element* reference = line->createElement("lineModificationReference");
    // Continues the numbering after the base's lines: with 3 lines in the base, the first line
    // here refers to 4.
    addText(reference, "lineNumberReference", FX::FXStringVal(FX::FXuint(lineNumber + baseLineCount)));
    addText(reference, "lineOperation", "CREATE");
  }
  if (sourceType == SOURCE_ADVANCE) addText(line, "advanceIndicator", "true");
  addText(line, "lineExpressionIndicator", "false");
  FX::FXString description(name);
  // The pair is replaced first so that it leaves one space and not two. The cut to 255 bytes comes
  // after all three replacements, so the limit holds for the text as written.
  description.substitute("\n\r", " ");
  description.substitute("\n", " ");
  description.substitute("\r", " ");
  addText(line, "lineDescription", cutAtCharacter(description, 255));
  addText(line, "quantity", quantity.toString());
  // OWN tells the schema that the unit is free text, given in the element that follows.
  addText(line, "unitOfMeasure", "OWN");
  addText(line, "unitOfMeasureOwn", measurement);
  addText(line, "unitPrice", amount(itemPrice));
  XMLBuilder::Element* amounts = line->createElement("lineAmountsNormal");
  XMLBuilder::Element* net = amounts->createElement("lineNetAmountData");
  addText(net, "lineNetAmount", amount(value));
  const FXExt::FXDecimal rate = getCurrencyRate();
  // Multiplies first and rounds the product once: 12.50 at a rate of 390.5 gives 4881.25. The rate
  // is the line's own, or the document's when the line has none.
  addText(net, "lineNetAmountHUF", rate == 1 ? amount(value) : amount(value * rate));
  addVatRate(amounts, "lineVatRate", getNovat(), invoice->getVatRate2Name(vatName));
}

}
