/*
 * Builds the element tree of the export: one root with a header, and under it one InvoiceElement
 * per document. Constructors create their children and append them at once, so the order of the
 * statements is the order of the elements in the XML. Most of the types here also append
 * themselves to their parent. Items and Vat write no tag of their own; they hold rows, delete them
 * at the end, and join their XML in place.
 */
#include "InvoiceModel.h"

#include <initializer_list>

namespace Korvane {
namespace Plugin {
namespace NAVReport {

namespace {

// Constructing a node with a parent does not yet list it there, hence the appendChild. Returning
// the concrete type lets callers keep a typed pointer.
template <class KIND>
KIND* child(XMLBuilder::Element* parent, const char* name) {
  KIND* node = new KIND(parent, name);
  parent->appendChild(node);
  return node;
}

XMLBuilder::Element* plain(XMLBuilder::Element* parent, const char* name) { return parent->createElement(name); }

}

Invoices::Invoices(XMLBuilder::Node* parent, const FX::FXString& exportDate) : XMLBuilder::Element(parent, "szamlak") {
  plain(this, "export_datuma")->setTextNode(exportDate);
  count = plain(this, "export_szla_db");
  // The four range texts start empty and their nodes are kept, so the values can be filled in
  // later while their place ahead of the documents is already fixed.
  startDate = plain(this, "kezdo_ido")->setTextNode("");
  endDate = plain(this, "zaro_ido")->setTextNode("");
  startNumber = plain(this, "kezdo_szla_szam")->setTextNode("");
  endNumber = plain(this, "zaro_szla_szam")->setTextNode("");
}

// Appends itself, so "cim" lands wherever the owner's constructor creates the address.
Address::Address(XMLBuilder::Element* party) : XMLBuilder::Element(party, "cim") {
  party->appendChild(this);
  postcode = plain(this, "iranyitoszam");
  city = child<NAVString>(this, "telepules");
  // This one writes a space for an empty text, while the parts after it are left out when they
  // have none.
  placeName = child<EmptyTextNotAllowedNAVString>(this, "kozterulet_neve");
  placeType = child<NullableNAVString>(this, "kozterulet_jellege");
  houseNumber = child<NullableNAVString>(this, "hazszam");
  building = child<NullableNAVString>(this, "epulet");
  stairway = child<NullableNAVString>(this, "lepcsohaz");
  floor = child<NullableNAVString>(this, "szint");
  door = child<NullableNAVString>(this, "ajto");
}

Actor::Actor(XMLBuilder::Element* parent, const FX::FXString& name) : XMLBuilder::Element(parent, name) {
  parent->appendChild(this);
  taxNumber = child<NullableElement>(this, "adoszam");
  publicTaxNumber = child<NullableElement>(this, "kozadoszam");
  smallTaxpayer = child<NullableElement>(this, "kisadozo");
  // The parameter of the same name is the tag of the party and hides the member, so this-> is
  // needed to reach the "nev" child.
  this->name = child<NAVString>(this, "nev");
  address = new Address(this);
  entrepreneur = child<NullableElement>(this, "egyeni_vallalkozo");
  registryNumber = child<NullableElement>(this, "ev_nyilv_tart_szam");
}

Vendor::Vendor(XMLBuilder::Element* parent) : Actor(parent, "szamlakibocsato") {}

Buyer::Buyer(XMLBuilder::Element* parent) : Actor(parent, "vevo") {}

// Unlike the other parts it does not append itself; Item does that right after creating it.
Deposit::Deposit(XMLBuilder::Element* item) : NullableElement(item, "eloleg") {}

// The first call creates the text node with "1"; a second call rewrites that node to "2". Before
// the first call there is no child, so the element is left out.
void Deposit::raise() {
  counter++;
  if (text)
    text->set(FX::FXStringVal(counter));
  else
    text = setTextNode(FX::FXStringVal(counter));
}

Item::Item(Items* items) : XMLBuilder::Element(items, "termek_szolgaltatas_tetelek") {
  // Registers the item in the list that deletes it, so an Item must come from new and must not be
  // deleted elsewhere.
  items->appendChild(this);
  name = child<NAVString>(this, "termeknev");
  group = child<NullableElement>(this, "gyujto_szla_csoport");
  deposit = new Deposit(this);
  appendChild(deposit);
  code = child<NullableElement>(this, "besorszam");
  // The amounts of a line are nullable: one that was not set is left out, while one set to zero is
  // written.
  quantity = createDecimalElement(this, true, "menny");
  unit = child<NullableElement>(this, "mertekegys");
  publicService = child<NullableElement>(this, "kozv_szolgaltatas");
  net = createDecimalElement(this, true, "nettoar");
  unitPrice = createDecimalElement(this, true, "nettoegysar");
  tobaccoPrice = child<NullableElement>(this, "dohany_ar");
  rate = createDecimalElement(this, true, "adokulcs");
  vat = createDecimalElement(this, true, "adoertek");
  percentValue = child<NullableElement>(this, "szazalekertek");
  gross = createDecimalElement(this, true, "bruttoar");
  // No member points to these elements; they hold their place in the order and write nothing while
  // they have no child.
  for (const char* unused : {"arengedm", "vellenertek", "vkozteher", "vktg", "vkistag", "kozl_eszk_inf", "asvanyolaj"})
    child<NullableElement>(this, unused);
}

Items::Items(XMLBuilder::Element* parent) { parent->appendChild(this); }

Items::~Items() {
  for (FX::FXint i = 0; i < items.no(); i++) delete items[i];
}

// The constructor of Item already appends it; appending again here would write the line twice and
// delete it twice. Before the first call current() is null.
Item* Items::add() {
  last = new Item(this);
  return last;
}

void Items::appendChild(Item* item) { items.append(item); }

FX::FXString Items::getXML() const {
  FX::FXString result;
  for (FX::FXint i = 0; i < items.no(); i++) result.append(items[i]->getXML());
  return result;
}

Correction::Correction(XMLBuilder::Element* parent) : XMLBuilder::Element(parent, "modosito_szla") {
  parent->appendChild(this);
  originalNumber = child<NullableElement>(this, "eredeti_sorszam");
}

// Asks the child for its XML, not whether there are children, because originalNumber is appended
// from the start even when it has no text.
FX::FXString Correction::getXML() const {
  return originalNumber->getXML().empty() ? FX::FXString() : XMLBuilder::Element::getXML();
}

Enclosement::Enclosement(XMLBuilder::Element* parent) : XMLBuilder::Element(parent, "zaradekok") {
  parent->appendChild(this);
}

// Both ids start at 0 and so count as equal; they have to be set before the XML is taken, or the
// clause appears.
FX::FXString Enclosement::getXML() const {
  return sellerId == buyerId ? FX::FXString("<zaradekok><onszamla>true</onszamla></zaradekok>") : FX::FXString();
}

Optionals::Optionals(XMLBuilder::Element* parent) : NullableElement(parent, "nem_kotelezo") {
  parent->appendChild(this);
  deadline = child<NullableElement>(this, "fiz_hatarido");
  payment = child<NullableElement>(this, "fiz_mod");
  currency = child<NullableElement>(this, "penznem");
  form = child<NullableElement>(this, "szla_forma");
  sellerAccount = child<NullableElement>(this, "kibocsato_bankszla");
  buyerAccount = child<NullableElement>(this, "befogado_bankszla");
}

Vat::Vat(XMLBuilder::Element* summary) : summary(summary) { summary->appendChild(this); }

Vat::~Vat() {
  for (FX::FXint i = 0; i < rows.no(); i++) delete rows[i];
}

// The row names the summary as its parent but is listed only in rows. Appending it to the summary
// as well would write it a second time.
XMLBuilder::Element* Vat::add() {
  XMLBuilder::Element* row = new XMLBuilder::Element(summary, "afarovat");
  rows.append(row);
  return row;
}

FX::FXString Vat::getXML() const {
  FX::FXString result;
  for (FX::FXint i = 0; i < rows.no(); i++) result.append(rows[i]->getXML());
  return result;
}

SumSum::SumSum(XMLBuilder::Element* parent) : XMLBuilder::Element(parent, "vegosszeg") {
  parent->appendChild(this);
  // Not nullable, so the three totals are written even when no value was set.
  net = createDecimalElement(this, false, "nettoarossz");
  vat = createDecimalElement(this, false, "afaertekossz");
  gross = createDecimalElement(this, false, "bruttoarossz");
}

Sum::Sum(XMLBuilder::Element* parent) : XMLBuilder::Element(parent, "osszesites") {
  parent->appendChild(this);
  // Created before the total, so that the VAT rows come ahead of "vegosszeg".
  vat = new Vat(this);
  total = new SumSum(this);
}

// The first four fields sit under "fejlec", which needs no member of its own. The parts created
// with a plain new append themselves; the collective mark goes through child for the same effect.
InvoiceElement::InvoiceElement(XMLBuilder::Element* root) : XMLBuilder::Element(root, "szamla") {
  root->appendChild(this);
  XMLBuilder::Element* header = plain(this, "fejlec");
  number = plain(header, "szlasorszam");
  kind = plain(header, "szlatipus");
  issued = plain(header, "szladatum");
  fulfilled = plain(header, "teljdatum");
  seller = new Vendor(this);
  buyer = new Buyer(this);
  items = new Items(this);
  correction = new Correction(this);
  collective = child<NullableElement>(this, "gyujto_szla");
  clause = new Enclosement(this);
  optionals = new Optionals(this);
  summary = new Sum(this);
}

}
}
}
