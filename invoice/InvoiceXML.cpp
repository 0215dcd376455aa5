// The invoice XML of the 2005 schema with the program's extension elements.

#include "InvoiceXML.h"

#include "EntityPluginProxy.h"
#include "Invoice.h"
#include "Partner.h"
#include "Tobrel.h"
#include "VATItem.h"
#include "XMLBuilder.h"

#include <cstdint>

namespace Korvane {

namespace InvoiceXML {

const char* const NAMESPACE = "http://www.apeh.hu/szamla/2005";
const char* const EXTENSION_NAMESPACE = "urn:korvane:szamlaExt1";
// The same prefix is written out literally in the strings below, so a change here has to be made
// there too.
const char* const EXTENSION_PREFIX = "szamlaExt1";

}

namespace {

// Rates are held as fractions and written as percentages: 0.27 becomes 27.
const FXExt::FXDecimal HUNDRED(100, 0, 0);

// The place type as written: none for an empty one and for a placeholder such as "[nincs]".
FX::FXString writtenPlaceType(const FX::FXString& name) {
  return name.empty() || name[0] == '[' ? FX::FXString() : name;
}

// One address block: the country with its code, then the nine street elements.
void addAddressXML(FX::FXString& out, const FX::FXString& country, const FX::FXString& code, const FX::FXString& city,
                   const FX::FXString& zip, const FX::FXString& placename, const FX::FXString& placetype,
                   const FX::FXString& housenumber, const FX::FXString& building, const FX::FXString& stairway,
                   const FX::FXString& floor, const FX::FXString& door) {
  // The extension prefix is used here without a declaration, so the block is valid only inside the
  // root element of getXML(), which declares it.
  out.append("<orszag szamlaExt1:iso3166=\"" + Invoice::XMLSafeText(code) + "\">");
  out.append(Invoice::XMLSafeText(country) + "</orszag>\n");
  Invoice::addXMLNode(out, "telepules", city);
  Invoice::addXMLNode(out, "irszam", zip);
  Invoice::addXMLNode(out, "kozternev", placename);
  Invoice::addXMLNode(out, "kozterjell", writtenPlaceType(placetype));
  Invoice::addXMLNode(out, "hazszam", housenumber);
  Invoice::addXMLNode(out, "epulet", building);
  Invoice::addXMLNode(out, "lepcsohaz", stairway);
  Invoice::addXMLNode(out, "emelet", floor);
  Invoice::addXMLNode(out, "ajto", door);
}

// Expects percent already multiplied by 100. The key is escaped because it is free text, while the
// amounts are written as they are.
void addSummaryRow(FX::FXString& out, int index, const FX::FXString& key, FXExt::FXDecimal percent,
                   FXExt::FXDecimal net, FXExt::FXDecimal vat, FXExt::FXDecimal gross) {
  out.append("<afarovat id=\"" + FX::FXStringVal(index) + "\">\n");
  out.append("<afakulcs szamlaExt1:felirat=\"" + Invoice::XMLSafeText(key) + "\">" + percent.toString() + "</afakulcs>\n");
  Invoice::addXMLNode(out, "nettoar", net);
  Invoice::addXMLNode(out, "afaertek", vat);
  Invoice::addXMLNode(out, "bruttoar", gross);
  out.append("</afarovat>\n");
}

}

// Every markup character is escaped, so that the text is well-formed
// whatever a name or a code holds.
FX::FXString Invoice::XMLSafeText(const FX::FXString& text) { return XMLBuilder::safeXMLContent(text); }

void Invoice::addXMLNode(FX::FXString& out, const char* name, const FX::FXString& text) {
  const FX::FXString tag(name);
  // An empty text still leaves its element in place, as in <ajto/>, so the sequence of elements
  // does not depend on which fields are filled.
  if (text.empty()) {
    out.append("<" + tag + "/>\n");
    return;
  }
  out.append("<" + tag + ">" + XMLSafeText(text) + "</" + tag + ">\n");
}

void Invoice::addXMLNode(FX::FXString& out, const char* name, FXExt::FXDecimal value) {
  const FX::FXString tag(name);
  out.append("<" + tag + ">" + value.toString() + "</" + tag + ">\n");
}

// Zero is written out as 0, unlike an empty text, which gives an empty element.
void Invoice::addXMLNode(FX::FXString& out, const char* name, int value) {
  const FX::FXString tag(name);
  out.append("<" + tag + ">" + FX::FXStringVal(value) + "</" + tag + ">\n");
}

// Writes what goes inside the seller or buyer element, whose tags the caller supplies. The order
// of the calls is the order of the elements in the output, so new ones cannot be slipped in just
// anywhere.
void Invoice::addActorXML(FX::FXString& out, Partner* partner) {
  addXMLNode(out, "nev", partner->name);
  addXMLNode(out, "adoszam", partner->taxnr);
  addXMLNode(out, "kozadoszam", partner->eutaxnr);
  out.append("<cim>\n");
  addAddressXML(out, partner->countryname, partner->countrycode, partner->city, partner->zip, partner->placename,
                partner->placetype, partner->housenumber, partner->building, partner->stairway, partner->floor,
                partner->door);
  out.append("</cim>\n");
  addXMLNode(out, "szamlaExt1:cegjegyzek-nytszam", partner->companyregno);
  // The postal address repeats the address block with the partner's second set of fields, those
  // prefixed with l.
  out.append("<szamlaExt1:levelcim>\n");
  addXMLNode(out, "szamlaExt1:cimzett", partner->lname);
  addAddressXML(out, partner->lcountryname, partner->lcountrycode, partner->lcity, partner->lzip, partner->lplacename,
                partner->lplacetype, partner->lhousenumber, partner->lbuilding, partner->lstairway, partner->lfloor,
                partner->ldoor);
  out.append("</szamlaExt1:levelcim>\n");
  addXMLNode(out, "szamlaExt1:email", partner->email);
  addXMLNode(out, "szamlaExt1:bankszamlaszam", partner->bankaccount);
  addXMLNode(out, "szamlaExt1:kapcsolat", partner->contact);
  addXMLNode(out, "szamlaExt1:telefon", partner->phone);
  addXMLNode(out, "szamlaExt1:fizetesimod", partner->payment);
  addXMLNode(out, "szamlaExt1:megjegyzes", partner->comment);
  addXMLNode(out, "szamlaExt1:aktiv", partner->active);
  addXMLNode(out, "szamlaExt1:alanyimentes", partner->novat);
  addXMLNode(out, "szamlaExt1:egyenivallalkozo", partner->entrepreneur);
  addXMLNode(out, "szamlaExt1:elado", partner->vendor);
  addXMLNode(out, "szamlaExt1:vevo", partner->buyer);
  addXMLNode(out, "szamlaExt1:szallito", partner->contractor);
}

// Puts the document together as text: header, lines, then totals. Several appends close one
// element and open the next in the same string, so the tags have to be kept paired by hand.
FX::FXString Invoice::getXML() {
  const FX::FXString ns(InvoiceXML::NAMESPACE);
  const FX::FXString extension(InvoiceXML::EXTENSION_NAMESPACE);
  FX::FXString out("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n");
  out.append("<szamla xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xsi:schemaLocation=\"" + ns +
             " szamla1.xsd\" xmlns=\"" + ns + "\" xmlns:szamlaExt1=\"" + extension + "\">\n");

  out.append("<fejlec>\n<elado>\n");
  addActorXML(out, seller);
  out.append("</elado>\n<vevo>\n");
  addActorXML(out, buyer);
  out.append("</vevo>\n<szamlainfo>\n");
  addXMLNode(out, "sorszam", reference);
  addXMLNode(out, "kialldatum", created);
  addXMLNode(out, "teljdatum", compilance);
  addXMLNode(out, "fizhatarido", deadline);
  addXMLNode(out, "fizmod", payment);
  addXMLNode(out, "szamlatipusa", FX::FXString("normál"));
  out.append("<penznem szamlaExt1:arfolyam=\"" + currencyRate.toString() + "\">" + XMLSafeText(currency) + "</penznem>\n");
  addXMLNode(out, "szamlaExt1:megjegyzes", comment);
  out.append("</szamlainfo>\n</fejlec>\n");

  XMLBuilder::Document lines;
  // The lines are built as a separate tree and pasted in as text. Registering the extension under
  // the prefix that the root declares keeps both halves consistent.
  lines.addNamespace(InvoiceXML::EXTENSION_PREFIX, extension);
  XMLBuilder::Element* tetelek = lines.createDocumentElement("tetelek");
  // Null when there is no running application or it is of another class. The lines are still
  // written then, only without the hooks' additions.
  Tobrel* app = dynamic_cast<Tobrel*>(FX::FXApp::instance());
  for (FX::FXint i = 0; i < items.no(); i++) items[i]->toXml(app, tetelek);
  out.append(tetelek->getXML() + "\n");

  out.append("<osszesites>\n");
  // A subjectively exempt seller gets a single row with key AM, 0 percent and the document's
  // totals. Otherwise there is one row for each VAT item, numbered from 0.
  if (novat == NOVAT_SUBJECTIVE) {
    addSummaryRow(out, 0, "AM", FXExt::FXDecimal(0, 0, 0), value, vatValue, grossValue);
  } else {
    FX::FXArray<VATItem*>& rows = getOrderedVATItems();
    for (FX::FXint i = 0; i < rows.no(); i++) {
      const VATItem* row = rows[i];
      addSummaryRow(out, i, row->name, getVatRate2Name(row->name) * HUNDRED, row->value, row->vatValue, row->grossValue);
    }
  }
  out.append("<vegosszeg>\n");
  addXMLNode(out, "nettoarossz", value);
  addXMLNode(out, "afaertekossz", vatValue);
  addXMLNode(out, "bruttoarossz", grossValue);
  out.append("</vegosszeg>\n</osszesites>\n</szamla>\n");
  return out;
}

// Adds one line element under parent. The line must belong to an invoice, since the rate is looked
// up through it.
void InvoiceItem::toXml(Tobrel* app, XMLBuilder::Element* parent) {
  const FX::FXString extension(InvoiceXML::EXTENSION_NAMESPACE);
  XMLBuilder::Element* line = parent->createElement("tetel");
  if (!groupName.empty()) line->setAttribute("csoportnev", groupName, extension);
  // An unsaved line is told apart from the others by its address.
  const FX::FXString lineId =
      getId() > 0 ? FX::FXStringVal(getId()) : FX::FXStringFormat("%llu", (unsigned long long)(uintptr_t)this);
  // An id made from an address holds only for this run, so it must not be stored as a lasting
  // reference to the line.
  line->setAttribute("id", lineId);
  line->createElement("termeknev")->setTextNode(name);
  line->createElement("besorszam")->setTextNode(vtsz);
  line->createElement("mennyegys")->setTextNode(measurement);
  line->createElement("menny")->setTextNode(quantity.toString());
  line->createElement("nettoegysegar")->setTextNode(itemPrice.toString());
  line->createElement("nettoar")->setTextNode(value.toString());
  XMLBuilder::Element* rate = line->createElement("afakulcs");
  // The label and the number come from different sources: the attribute takes the display name,
  // and the text is the percentage found for vatName.
  rate->setAttribute("felirat", getVATName(false), extension);
  rate->setTextNode((invoice->getVatRate2Name(vatName) * HUNDRED).toString());
  line->createElement("afaertek")->setTextNode(vatValue.toString());
  line->createElement("bruttoar")->setTextNode(grossValue.toString());
  line->createElement("megjegyzes", extension)->setTextNode(itemComment);
  // Called last, so that the hooks receive the finished element and can add to it.
  if (app && app->entityHooks) app->entityHooks->toXml(this, line);
}

}
