/*
 * Turns invoice XML into Invoice objects, with a seller, a buyer and item lines, while a SAX
 * parser reports the tags. startElement maps a name to an Element and either opens a block or
 * starts collecting a value; endElement hands the collected text to the apply method of the
 * current context, or closes the block. The context, blockDepths and skipDepth together hold the
 * position in the tree and must change in step. A misplaced element stops the reading with an
 * exception, while an unreadable number or date goes into the document's unreadValues and the
 * reading goes on. Plug-in readers receive the same events after the reader's own handling.
 */
#include "Invoice1Parser.h"

#include "CheckRoutines.h"
#include "EntityPluginProxy.h"
#include "Invoice.h"
#include "InvoiceXML.h"
#include "Partner.h"
#include "Tobrel.h"

#include <cstring>
#include <libintl.h>

namespace Korvane {

namespace {

const std::string_view standardNamespace(InvoiceXML::NAMESPACE);
const std::string_view extensionNamespace(InvoiceXML::EXTENSION_NAMESPACE);

bool isStandard(std::string_view uri) { return uri == standardNamespace; }

bool isExtension(std::string_view uri) { return uri == extensionNamespace; }

// Built on the first call and kept, so that attribute lookups don't construct the string anew.
const std::string& extensionUri() {
  static const std::string uri(InvoiceXML::EXTENSION_NAMESPACE);
  return uri;
}

// An attribute in the extension namespace, else the first of that local name in any.
bool findAttribute(const XMLHelper::AttributeList& attributes, const char* name, FX::FXString& value) {
  int index = attributes.getAttributeIndexNS(name, extensionUri());
  // A negative index means the attribute is absent. On false, `value` stays as it was, so callers
  // may reuse one variable or rely on it being empty.
  if (index < 0) index = attributes.getAttributeIndex(name);
  if (index < 0) return false;
  value = attributes.getAttributeValue(index).c_str();
  return true;
}

// Digits with at most one point and an optional leading minus: what the
// decimal type reads without dropping anything.
bool isPlainNumber(const char* text, std::size_t length) {
  // The length is tested before the first character is read, so empty text is fine and gives
  // false. "-" and "." fail for want of a digit, while "5." and ".5" pass.
  std::size_t i = length > 0 && text[0] == '-' ? 1 : 0;
  bool digits = false;
  bool point = false;
  for (; i < length; i++) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digits = true;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      return false;
    }
  }
  return digits;
}

bool isWholeNumber(const FX::FXString& text) {
  // Nine digits at most keep the later conversion within a 32-bit int: 999999999 fits, ten digits
  // might not.
  if (text.empty() || text.length() > 9) return false;
  for (FX::FXint i = 0; i < text.length(); i++) {
    if (text[i] < '0' || text[i] > '9') return false;
  }
  return true;
}

// A plain number without the zeros that carry nothing: leading ones, and
// trailing ones after the point (the point too when nothing follows it).
std::string plainDigits(const char* text, std::size_t length) {
  // The text must already have passed isPlainNumber: it is not empty, and a minus can stand only
  // in front. "-007.50" becomes "-7.5", ".50" becomes "0.5" and "-0.00" becomes "0".
  const bool negative = text[0] == '-';
  const char* begin = text + (negative ? 1 : 0);
  const char* end = text + length;
  // Trailing zeros go only when there is a point; without this test "100" would shrink to "1".
  if (std::memchr(begin, '.', end - begin)) {
    while (end > begin && end[-1] == '0') end--;
    if (end > begin && end[-1] == '.') end--;
  }
  while (end - begin > 1 && begin[0] == '0' && begin[1] != '.') begin++;
  std::string digits;
  if (negative) digits += '-';
  // Trimming may leave nothing, as with ".0", or a bare fraction such as ".5"; both need a zero in
  // front.
  if (begin == end || *begin == '.') digits += '0';
  digits.append(begin, end);
  // Zero carries no sign, so isPercent, which refuses a leading minus, still takes "-0" as 0.
  if (digits == "-0") digits.erase(0, 1);
  return digits;
}

// Whether the decimal type reads the plain number: its digits, point left
// out, make a mantissa of 64 bits, which `mantissa` receives with its sign.
bool fitsTheDecimalType(const std::string& number, long long& mantissa) {
  mantissa = 0;
  for (char c : number) {
    if (c == '.' || c == '-') continue;
    // The mantissa is built without its sign, digit by digit: "12.5" gives 1, 12, 125. The largest
    // value either way is therefore 9223372036854775807; one more overflows and is refused, even
    // with a minus.
    if (__builtin_mul_overflow(mantissa, 10LL, &mantissa) || __builtin_add_overflow(mantissa, c - '0', &mantissa))
      return false;
  }
  if (number[0] == '-') mantissa = -mantissa;
  return true;
}

// A rate from 0 to 100 per cent.
bool isPercent(const std::string& number) {
  if (number[0] == '-') return false;
  const std::string::size_type point = number.find('.');
  const std::string::size_type whole = point == std::string::npos ? number.size() : point;
  // Relies on plainDigits having removed idle zeros: up to two whole digits mean less than 100, so
  // "99.99" passes. Of the three-digit numbers only "100" does; "100.0" arrives here as "100", and
  // "100.5" is refused.
  return whole < 3 || (point == std::string::npos && number == "100");
}

// The text without its per cent signs, with points for commas.
FX::FXString percentText(const FX::FXString& text) {
  std::string rate;
  rate.reserve(text.length());
  for (FX::FXint i = 0; i < text.length(); i++) {
    // Spaces stay: "27,5 %" becomes "27.5 ", and trimming is left to the caller or to readNumber.
    if (text[i] != '%') rate += text[i] == ',' ? '.' : text[i];
  }
  return FX::FXString(rate.data(), FX::FXint(rate.size()));
}

}

// The elements the reader knows: the blocks first, then the values; those of
// the extension namespace begin with X_.
enum Invoice1Parser::Element : int {
  // The order carries meaning: startElement, startValue and inExtension test ranges of these
  // values, so a new element belongs inside its own group, with its name at the same place in
  // localNameOf. OTHER must stay zero, because a zeroed slot in elementOf's table counts as free.
  OTHER,
  SZAMLAK, SZAMLA, FEJLEC, ELADO, VEVO, CIM, SZAMLAINFO, TETELEK, TETEL, X_SZAMLAK, X_LEVELCIM,
  NEV, ADOSZAM, KOZADOSZAM,
  ORSZAG, TELEPULES, IRSZAM, KOZTERNEV, KOZTERJELL, HAZSZAM, EPULET, LEPCSOHAZ, EMELET, AJTO,
  SORSZAM, KIALLDATUM, TELJDATUM, FIZHATARIDO, SZAMLATIPUSA, FIZMOD, PENZNEM,
  TERMEKNEV, BESORSZAM, MENNYEGYS, MENNY, NETTOEGYSEGAR, AFAKULCS, AFAERTEK, BRUTTOAR,
  X_CIMZETT, X_MEGJEGYZES, X_BANKSZAMLASZAM, X_CEGJEGYZEK_NYTSZAM, X_EMAIL, X_KAPCSOLAT, X_TELEFON, X_FIZETESIMOD,
  X_AKTIV, X_ALANYIMENTES, X_EGYENIVALLALKOZO, X_ELADO, X_VEVO, X_SZALLITO,
};

// The local names are literals, so each view ends in a null.
std::string_view Invoice1Parser::localNameOf(Element element) {
  static constexpr std::string_view names[] = {
    "",
    "szamlak", "szamla", "fejlec", "elado", "vevo", "cim", "szamlainfo", "tetelek", "tetel", "szamlak", "levelcim",
    "nev", "adoszam", "kozadoszam",
    "orszag", "telepules", "irszam", "kozternev", "kozterjell", "hazszam", "epulet", "lepcsohaz", "emelet", "ajto",
    "sorszam", "kialldatum", "teljdatum", "fizhatarido", "szamlatipusa", "fizmod", "penznem",
    "termeknev", "besorszam", "mennyegys", "menny", "nettoegysegar", "afakulcs", "afaertek", "bruttoar",
    "cimzett", "megjegyzes", "bankszamlaszam", "cegjegyzek-nytszam", "email", "kapcsolat", "telefon", "fizetesimod",
    "aktiv", "alanyimentes", "egyenivallalkozo", "elado", "vevo", "szallito",
  };
  // Checks the number of names, not their order; two swapped names would pass and be read as each
  // other.
  static_assert(sizeof names / sizeof names[0] == X_SZALLITO + 1, "a name for each element");
  return names[element];
}

bool Invoice1Parser::inExtension(Element element) {
  // The two extension blocks sit among the standard ones and are named singly; from X_CIMZETT on,
  // the rest belong to the extension namespace.
  return element == X_SZAMLAK || element == X_LEVELCIM || element >= X_CIMZETT;
}

Invoice1Parser::Element Invoice1Parser::elementOf(std::string_view uri, std::string_view localName) {
  const bool standard = isStandard(uri);
  // The empty name must be turned away before hashing, since slotOf reads its first and last
  // characters.
  if ((!standard && !isExtension(uri)) || localName.empty()) return OTHER;
  // Open addressing: each element in the first free slot from where its
  // namespace and name point; OTHER marks a free one.
  struct Table {
    enum { SLOTS = 128 };
    Element slots[SLOTS];
    static std::size_t slotOf(bool extension, std::string_view name) {
      // The namespace shifts the start, as some names exist in both: "elado" sums to 4576 and
      // starts at slot 96, while in the extension namespace 4637 starts at slot 29. A byte above
      // 127 may count as negative, but the unsigned remainder still falls within the table.
      return (name.size() * 131 + name[0] * 31 + name[name.size() / 2] * 7 + name.back() + (extension ? 61 : 0)) %
             SLOTS;
    }
    Table() : slots() {
      // 53 elements go into 128 slots, so free ones remain; they end both this probing and the
      // search below. The table must never fill up, or the search for an unknown name would not
      // stop.
      for (int e = SZAMLAK; e <= X_SZALLITO; e++) {
        std::size_t at = slotOf(inExtension(Element(e)), localNameOf(Element(e)));
        while (slots[at] != OTHER) at = (at + 1) % SLOTS;
        slots[at] = Element(e);
      }
    }
  };
  static const Table table;
  for (std::size_t at = Table::slotOf(!standard, localName);; at = (at + 1) % Table::SLOTS) {
    const Element element = table.slots[at];
    if (element == OTHER) return OTHER;
    // Different names may share a slot, so both the namespace and the name are compared before the
    // element is accepted.
    if (inExtension(element) != standard && localNameOf(element) == localName) return element;
  }
}

Invoice1Parser::Invoice1Parser(FX::FXObjectListOf<Invoice>* documents, FX::FXObjectListOf<Partner>* partners, Tobrel* app)
    : documents(documents),
      partners(partners),
      app(app),
      document(nullptr),
      seller(nullptr),
      buyer(nullptr),
      line(nullptr),
      lineHeld(false),
      collect(false),
      context(OUTSIDE),
      partnerContext(OUTSIDE),
      defaultSaveAll(false),
      defaultSavePartners(false),
      defaultSaveLines(false),
      depth(0),
      skipDepth(0),
      blockDepths{0} {
  // The map holds a pointer to this object's own member, so the reader must stay in place while
  // plug-ins use it. The entry is made before getXmlParsers receives the map.
  shared.insert("path", &path);
  if (app && app->entityHooks) app->entityHooks->getXmlParsers(FXMETACLASS(Invoice), plugins, shared);
  // Only plug-in readers read the shared path.
  if (plugins.no() == 0) buildPathOnRequest();
}

Invoice1Parser::~Invoice1Parser() {
  for (FX::FXint i = plugins.no() - 1; i >= 0; i--) delete plugins[i];
  // A held line already belongs to the document's items, and deleting it here would free it twice.
  // The line, seller and buyer are non-null here only when the reading stopped inside a document;
  // the document itself stays in the caller's list.
  if (!lineHeld) delete line;
  delete seller;
  delete buyer;
}

void Invoice1Parser::startDocument() {}

void Invoice1Parser::endDocument() {
  // A document still open at the end has not been through closeDocument, so it lacks its partners
  // and defaults.
  if (context != OUTSIDE) throw XMLHelper::ParserException(gettext("Hiba a beolvasás során"));
}

// Tries the element as a block first, then as a value, and otherwise skips it. The depth rises
// before these tests, so the root element has depth 1.
void Invoice1Parser::startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                                  const XMLHelper::AttributeList& attributes) {
  XMLParser::startElement(uri, localName, qName, attributes);
  depth++;
  // Inside a document only the children of the innermost block count; an
  // element the block does not know is skipped with all it holds.
  const bool child = context == OUTSIDE || (skipDepth == 0 && depth == blockDepths.back() + 1);
  // Values hold text only. An element within one is refused, which lets endElement take the next
  // end tag for the value's own.
  if (collect) refuse(qName);
  const Element element = elementOf(uri, localName);
  if (child && startBlock(element, attributes)) {
    blockDepths.push_back(depth);
  } else if (element >= SZAMLAK && element <= X_LEVELCIM) {
    // A block stands only where the format puts it.
    refuse(qName);
  } else if (child && !startValue(element, attributes) && context != OUTSIDE && skipDepth == 0) {
    // Remembers where the unknown element began; until its end tag, nothing below counts as a
    // child. A block element inside it is still refused above.
    skipDepth = depth;
  }
  for (FX::FXint i = 0; i < plugins.no(); i++) plugins[i]->startElement(uri, localName, qName, attributes);
}

void Invoice1Parser::refuse(const std::string& qName) const {
  throw XMLHelper::ParserException(
      FX::FXStringFormat(gettext("a(z) \"%s\" elem (%d. sor) nem állhat ezen a helyen"), qName.c_str(), lineNumber())
          .text());
}

void Invoice1Parser::endElement(const std::string& uri, const std::string& localName, const std::string& qName) {
  // The first entry of blockDepths is 0, a depth no element has, so back() has something to read
  // even outside the blocks. The comparison must come before the depth is lowered.
  const bool blockEnds = blockDepths.back() == depth;
  if (blockEnds) blockDepths.pop_back();
  if (skipDepth == depth) skipDepth = 0;
  depth--;
  // Nothing starts inside a value, so the end tag while collecting is the value's.
  if (collect) {
    FX::FXString text(buffer.c_str(), FX::FXint(buffer.size()));
    // Selects by context because one element can mean different fields: X_MEGJEGYZES is the
    // comment of a partner, a document or a line.
    switch (context) {
      case SELLER: case BUYER: applyPartnerValue(contextPartner(), valueElement, text); break;
      case ADDRESS: applyAddressValue(contextPartner(), false, valueElement, text); break;
      case MAILING: applyAddressValue(contextPartner(), true, valueElement, text); break;
      case DOCUMENT_DATA: applyDocumentValue(valueElement, text); break;
      case LINE: applyLineValue(valueElement, text); break;
      default: break;
    }
  } else if (blockEnds) {
    endBlock(elementOf(uri, localName));
  }
  collect = false;
  buffer.clear();
  for (FX::FXint i = 0; i < plugins.no(); i++) plugins[i]->endElement(uri, localName, qName);
  XMLParser::endElement(uri, localName, qName);
}

void Invoice1Parser::characters(const std::string& text) {
  // A SAX parser may deliver one text in several pieces, so each is appended and the value is used
  // only at its end tag.
  if (collect) appendValue(buffer, text, localNameOf(valueElement).data());
  for (FX::FXint i = 0; i < plugins.no(); i++) plugins[i]->characters(text);
}

bool Invoice1Parser::startBlock(Element element, const XMLHelper::AttributeList& attributes) {
  switch (context) {
    case OUTSIDE:
      // The list element counts only as the root and leaves the context OUTSIDE, so its settings
      // serve the documents that follow. A nested one returns false here, and startElement refuses
      // it.
      if ((element == SZAMLAK || element == X_SZAMLAK) && depth == 1) {
        FX::FXString value;
        if (findAttribute(attributes, "mindentment", value)) defaultSaveAll = value == "1";
        if (findAttribute(attributes, "partnertment", value)) defaultSavePartners = value == "1";
        if (findAttribute(attributes, "teteltment", value)) defaultSaveLines = value == "1";
        return true;
      }
      if (element == SZAMLA) {
        openDocument(attributes);
        return true;
      }
      return false;
    case DOCUMENT:
      if (element == FEJLEC) context = HEADER;
      else if (element == TETELEK) context = LINES;
      else return false;
      return true;
    case HEADER:
      if (element == ELADO) context = SELLER;
      else if (element == VEVO) context = BUYER;
      else if (element == SZAMLAINFO) context = DOCUMENT_DATA;
      else return false;
      return true;
    case SELLER:
    case BUYER:
      if (element == CIM || element == X_LEVELCIM) {
        // Both partners have the same address blocks. The side is kept here, for contextPartner to
        // choose the partner and endBlock to return to the right context.
        partnerContext = context;
        context = element == CIM ? ADDRESS : MAILING;
        return true;
      }
      return false;
    case LINES:
      if (element == TETEL) {
        openLine(attributes);
        return true;
      }
      return false;
    default:
      return false;
  }
}

// Says whether the element is a value of the current block and, if so, starts collecting its text.
// Attributes are applied at once, before the text arrives.
bool Invoice1Parser::startValue(Element element, const XMLHelper::AttributeList& attributes) {
  bool value = false;
  switch (context) {
    case SELLER:
    case BUYER:
      value = (element >= NEV && element <= KOZADOSZAM) || (element >= X_MEGJEGYZES && element <= X_SZALLITO);
      break;
    case ADDRESS:
    case MAILING:
      value = (element >= ORSZAG && element <= AJTO) || (context == MAILING && element == X_CIMZETT);
      if (element == ORSZAG) {
        // The mailing country keeps its code too, so that what the writer wrote reads back.
        FX::FXString code;
        findAttribute(attributes, "iso3166", code);
        (context == ADDRESS ? contextPartner()->countrycode : contextPartner()->lcountrycode) = code;
      }
      break;
    case DOCUMENT_DATA:
      value = (element >= SORSZAM && element <= PENZNEM) || element == X_MEGJEGYZES;
      if (element == FIZMOD || element == PENZNEM) {
        FX::FXString attribute;
        if (element == FIZMOD && findAttribute(attributes, "nap", attribute)) {
          attribute.trim();
          // An empty or otherwise unreadable attribute is recorded and leaves paymentDelay as it
          // was; an absent one is not recorded.
          if (isWholeNumber(attribute))
            document->paymentDelay = FX::FXIntVal(attribute);
          else
            document->unreadValues.append({Invoice::UnreadValue::WHOLE_NUMBER, "fejlec/szamlainfo/fizmod/@nap", attribute});
        }
        if (element == PENZNEM && findAttribute(attributes, "arfolyam", attribute) && !attribute.empty()) {
          attribute.substitute(',', '.');
          // A decimal comma is accepted: "392,15" is read as 392.15. An empty attribute never gets
          // here, so the rate stays as it was.
          document->currencyRate = readNumber("fejlec/szamlainfo/penznem/@arfolyam", attribute, 4);
        }
      }
      break;
    case LINE:
      value = (element >= TERMEKNEV && element <= BRUTTOAR) || element == X_MEGJEGYZES;
      if (element == AFAKULCS) {
        FX::FXString attribute;
        // The label is set or emptied before the rate's text is read, because applyLineValue makes
        // up a name from the rate when there is none.
        line->setVATName(findAttribute(attributes, "felirat", attribute) ? attribute : FX::FXString());
        line->vatBase = "0";
        if (findAttribute(attributes, "alap", attribute)) {
          line->vatBase = percentText(attribute);
          // The result is dropped: the call is there to record an unreadable base in unreadValues,
          // while vatBase keeps the text.
          readNumber("tetelek/tetel/afakulcs/@alap", line->vatBase, 4);
        }
      }
      break;
    default:
      break;
  }
  if (value) {
    collect = true;
    buffer.clear();
    valueElement = element;
  }
  return value;
}

// Steps the context back to the enclosing block. The root list element changed no context, so its
// end falls to the default branch.
bool Invoice1Parser::endBlock(Element element) {
  switch (context) {
    case DOCUMENT:
      if (element != SZAMLA) return false;
      closeDocument();
      return true;
    case HEADER:
      if (element != FEJLEC) return false;
      context = DOCUMENT;
      return true;
    case LINES:
      if (element != TETELEK) return false;
      context = DOCUMENT;
      return true;
    case SELLER:
    case BUYER:
      if (element != (context == SELLER ? ELADO : VEVO)) return false;
      context = HEADER;
      return true;
    case DOCUMENT_DATA:
      if (element != SZAMLAINFO) return false;
      context = HEADER;
      return true;
    case ADDRESS:
      if (element != CIM) return false;
      context = partnerContext;
      return true;
    case MAILING:
      if (element != X_LEVELCIM) return false;
      context = partnerContext;
      return true;
    case LINE:
      if (element != TETEL) return false;
      // The document takes over the line here; a held one is already among its items and must not
      // be added twice. Clearing the pointer keeps the destructor from deleting it.
      if (!lineHeld) document->addInvoiceItem(line);
      line = nullptr;
      lineHeld = false;
      context = LINES;
      return true;
    default:
      return false;
  }
}

void Invoice1Parser::openDocument(const XMLHelper::AttributeList& attributes) {
  document = new Invoice(0);
  shared.replace("Invoice", document);
  // The document joins the caller's list at once, so a reading that fails later leaves it there
  // partly filled. It is put into the shared map before the plug-ins see this start tag.
  documents->append(document);
  FX::FXString value;
  if (findAttribute(attributes, "nyelv", value)) document->language = value;
  // The document's own attribute outranks the default from the root, even when it switches the
  // setting off: any value but "1" means no.
  document->saveAll = findAttribute(attributes, "mindentment", value) ? value == "1" : defaultSaveAll;
  document->savePartners = findAttribute(attributes, "partnertment", value) ? value == "1" : defaultSavePartners;
  document->saveLines = findAttribute(attributes, "teteltment", value) ? value == "1" : defaultSaveLines;
  seller = new Partner;
  buyer = new Partner;
  context = DOCUMENT;
}

void Invoice1Parser::closeDocument() {
  context = OUTSIDE;
  // The document's existing partners give way to the ones read from the file. From here the
  // document holds them, and the reader's pointers are cleared so that the destructor leaves them
  // alone.
  delete document->seller;
  delete document->buyer;
  document->seller = seller;
  document->buyer = buyer;
  seller = nullptr;
  buyer = nullptr;
  // The initialisation takes a partner without a country name for a
  // domestic one; a country code of the file stays, for the id resolution
  // to find or to refuse.
  Partner* const sides[] = {document->seller, document->buyer};
  FX::FXString givenCodes[2];
  for (int i = 0; i < 2; i++) {
    // Saved before init and put back after it: a file with code "DE" but no country name would
    // otherwise come out as domestic. A side that has a name is left to init.
    if (sides[i]->countryname.empty()) givenCodes[i] = sides[i]->countrycode;
    // The accounts of the file, as a stored partner's text gives them, so
    // that the checks compare like with like.
    if (sides[i]->bankAccounts->no() == 0 && !sides[i]->bankaccount.empty()) sides[i]->bankaccountsplit();
  }
  // A rate read from the file stays; only a missing one becomes the current rate.
  document->refreshRate = false;
  if (app && app->getDB()) {
    // With defaultsOnce set, every document of this reading is initialised with the same
    // `defaults` object. Without a database init is not called at all.
    if (defaultsOnce)
      document->init(app->getDB(), defaults);
    else
      document->init(app->getDB());
  }
  document->refreshRate = true;
  for (int i = 0; i < 2; i++) {
    if (givenCodes[i].empty()) continue;
    sides[i]->countrycode = givenCodes[i];
    sides[i]->countryname.clear();
  }
  // The partner to save is the side that is not the owner. The list receives the document's own
  // object, not a copy, so a change through one shows in the other.
  if (document->saveAll || document->savePartners)
    partners->append(document->ownerIsSeller ? document->buyer : document->seller);
}

void Invoice1Parser::openLine(const XMLHelper::AttributeList& attributes) {
  // The status decides how lines are made, so the document's type has to be read before its first
  // line. An advance document makes its own item, which is filled in place; other documents get a
  // new one, added at the end tag.
  if (document->status == Invoice::OPEN_ADVANCE) {
    document->addAdvanceItem();
    line = document->items[0];
    lineHeld = true;
  } else {
    line = new InvoiceItem(document);
    lineHeld = false;
  }
  // A missing or unknown type leaves the line an advance item.
  line->itemType = InvoiceItem::ITEM_ADVANCE;
  line->vat46 = 0;
  FX::FXString value;
  if (findAttribute(attributes, "tipus", value)) {
    if (value == "termék") line->itemType = InvoiceItem::ITEM_PRODUCT;
    else if (value == "szolgáltatás") line->itemType = InvoiceItem::ITEM_SERVICE;
    else if (value == "szett") line->itemType = InvoiceItem::ITEM_SUITE;
  }
  const int group = attributes.getAttributeIndexNS("csoportnev", extensionUri());
  if (group >= 0) line->groupName = attributes.getAttributeValue(group).c_str();
  if (line->itemType == InvoiceItem::ITEM_SERVICE && findAttribute(attributes, "afa46_2", value) && value == "1")
    line->vat46 = 3;
  context = LINE;
}

// The texts are moved by adopt, not copied, so `text` is empty afterwards; this is why it comes as
// a non-const reference.
void Invoice1Parser::applyPartnerValue(Partner* partner, Element element, FX::FXString& text) {
  switch (element) {
    case NEV:
      partner->name.adopt(text);
      // A later load of the stored buyer keeps the name of the file.
      if (partner == buyer) partner->lock(&partner->name);
      break;
    case ADOSZAM: partner->taxnr.adopt(text); break;
    case KOZADOSZAM: partner->eutaxnr.adopt(text); break;
    case X_BANKSZAMLASZAM: partner->bankaccount.adopt(text); break;
    case X_CEGJEGYZEK_NYTSZAM: partner->companyregno.adopt(text); break;
    case X_EMAIL: partner->email.adopt(text); break;
    case X_KAPCSOLAT: partner->contact.adopt(text); break;
    case X_TELEFON: partner->phone.adopt(text); break;
    case X_FIZETESIMOD: partner->payment.adopt(text); break;
    case X_MEGJEGYZES: partner->comment.adopt(text); break;
    case X_AKTIV: partner->active = text == "1" ? 1 : 0; break;
    // Here and for the entrepreneur flag, no is -1 rather than 0, unlike the plain 0 or 1 flags.
    case X_ALANYIMENTES: partner->novat = text == "1" ? 1 : -1; break;
    case X_EGYENIVALLALKOZO: partner->entrepreneur = text == "1" || text == "True" ? 1 : -1; break;
    case X_ELADO: partner->vendor = text == "1" ? 1 : 0; break;
    case X_VEVO: partner->buyer = text == "1" ? 1 : 0; break;
    case X_SZALLITO: partner->contractor = text == "1" ? 1 : 0; break;
    default: break;
  }
}

void Invoice1Parser::applyAddressValue(Partner* partner, bool mailing, Element element, FX::FXString& text) {
  struct Field {
    Element element;
    FX::FXString Partner::*seat;
    FX::FXString Partner::*mail;
  };
  // Each row pairs an element with its field in the seat address and in the mailing address, so
  // one loop serves both. The addressee exists only for mailing, hence the null.
  static const Field fields[] = {
    {ORSZAG, &Partner::countryname, &Partner::lcountryname},
    {TELEPULES, &Partner::city, &Partner::lcity},
    {IRSZAM, &Partner::zip, &Partner::lzip},
    {KOZTERNEV, &Partner::placename, &Partner::lplacename},
    {KOZTERJELL, &Partner::placetype, &Partner::lplacetype},
    {HAZSZAM, &Partner::housenumber, &Partner::lhousenumber},
    {EPULET, &Partner::building, &Partner::lbuilding},
    {LEPCSOHAZ, &Partner::stairway, &Partner::lstairway},
    {EMELET, &Partner::floor, &Partner::lfloor},
    {AJTO, &Partner::door, &Partner::ldoor},
    {X_CIMZETT, nullptr, &Partner::lname},
  };
  for (const Field& field : fields) {
    if (element != field.element) continue;
    FX::FXString Partner::*target = mailing ? field.mail : field.seat;
    if (target) (partner->*target).adopt(text);
    return;
  }
}

void Invoice1Parser::applyDocumentValue(Element element, FX::FXString& text) {
  switch (element) {
    case SORSZAM: document->reference.adopt(text); break;
    case KIALLDATUM: document->created = readDate("fejlec/szamlainfo/kialldatum", text); break;
    case TELJDATUM: document->compilance = readDate("fejlec/szamlainfo/teljdatum", text); break;
    case FIZHATARIDO: document->deadline = readDate("fejlec/szamlainfo/fizhatarido", text); break;
    case FIZMOD: document->setPayment(text); break;
    case PENZNEM: document->currency.adopt(text); break;
    case X_MEGJEGYZES: document->comment.adopt(text); break;
    case SZAMLATIPUSA: {
      static const struct {
        const char* word;
        Invoice::STATUS_TYPE status;
      } kinds[] = {
        {"normál", Invoice::OPEN_INVOICE},  {"sztornó", Invoice::OPEN_STORNO},   {"előleg", Invoice::OPEN_ADVANCE},
        {"bejövő", Invoice::OPEN_INCOMING}, {"ajánlat", Invoice::OPEN_OFFER},    {"proforma", Invoice::OPEN_PROFORMA},
        {"szállítólevél", Invoice::OPEN_DELIVERY},
      };
      // A kind the program does not know is none, which the import refuses.
      Invoice::STATUS_TYPE status = Invoice::STATUS_TYPE(0);
      for (const auto& kind : kinds) {
        // The word must match exactly, accents and case included; "Normál" would leave the status
        // at 0.
        if (text == kind.word) status = kind.status;
      }
      document->setStatus(status);
      break;
    }
    default: break;
  }
}

// In an advance document the item comes ready made: empty names and units don't overwrite its own,
// and the quantity of the file is ignored. The elements afaertek and bruttoar are accepted as
// values, but their text is not used.
void Invoice1Parser::applyLineValue(Element element, FX::FXString& text) {
  const bool advance = document->status == Invoice::OPEN_ADVANCE;
  switch (element) {
    case TERMEKNEV:
      if (!advance || !text.empty()) line->setName(text);
      break;
    case BESORSZAM: line->setVtsz(text); break;
    case MENNYEGYS:
      if (!advance || !text.empty()) line->setMeasurement(text);
      break;
    case MENNY:
      if (!advance) line->setQuantity(readNumber("tetelek/tetel/menny", text, 4));
      break;
    case NETTOEGYSEGAR: line->setItemPrice(readNumber("tetelek/tetel/nettoegysegar", text, 4, KEEP_PRECISION)); break;
    case AFAKULCS: {
      FX::FXString rate = percentText(text);
      rate.trim();
      const FX::FXint length = rate.length();
      // A rate written as "27,0 %" arrives as "27.0" and becomes "27", so that the name made up
      // below reads "27%".
      if (length >= 2 && rate[length - 2] == '.' && rate[length - 1] == '0') rate.substitute(".0", "");
      line->setVATRate(readNumber("tetelek/tetel/afakulcs", rate, 4, PERCENT));
      if (line->getVATName(true).empty()) line->setVATName(rate + "%");
      break;
    }
    case X_MEGJEGYZES: line->itemComment.adopt(text); break;
    default: break;
  }
}

// Reads a number or records why it can't: malformed, too large, too precise or out of range. A
// refused number gives zero, so callers needn't test, but the zero alone does not tell a failure
// from a real 0.
FXExt::FXDecimal Invoice1Parser::readNumber(const char* element, const FX::FXString& text, char precision,
                                            NumberRule rule) {
  // Neither a digit nor a point nor a minus is ever trimmed: the usual
  // number needs no trimmed copy.
  const auto kept = [](char c) { return (c >= '0' && c <= '9') || c == '.' || c == '-'; };
  FX::FXString copy;
  const FX::FXString* trimmed = &text;
  if (text.empty() || !kept(text[0]) || !kept(text[text.length() - 1])) {
    copy = text;
    copy.trim();
    trimmed = &copy;
  }
  FX::FXint kind = -1;
  std::string number;
  long long mantissa = 0;
  std::size_t decimals = 0;
  if (!isPlainNumber(trimmed->text(), trimmed->length())) {
    kind = Invoice::UnreadValue::NUMBER;
  } else {
    // Decimals are counted without idle zeros: at precision 4, "1.23450" has four and passes
    // KEEP_PRECISION, while "1.23456" has five and is recorded as too precise.
    number = plainDigits(trimmed->text(), trimmed->length());
    const std::string::size_type point = number.find('.');
    decimals = point == std::string::npos ? 0 : number.size() - point - 1;
    if (!fitsTheDecimalType(number, mantissa)) kind = Invoice::UnreadValue::TOO_LARGE;
    else if (rule == KEEP_PRECISION && decimals > std::size_t(precision)) kind = Invoice::UnreadValue::TOO_PRECISE;
    else if (rule == PERCENT && !isPercent(number)) kind = Invoice::UnreadValue::OUT_OF_RANGE;
  }
  if (kind >= 0) {
    // The text is kept as it stood before trimming, with the path of its element.
    document->unreadValues.append({kind, element, text, precision});
    return FXExt::FXDecimal(0, 0, precision);
  }
  // The decimal type's exponent holds up to 127 decimals; its reading of the
  // text refuses more.
  if (decimals <= 127) return FXExt::FXDecimal(mantissa, char(-FX::FXint(decimals)), precision);
  // More than 127 decimals can still fit the 64-bit mantissa when most of them are leading zeros.
  return FXExt::FXDecimal(FX::FXString(number.data(), FX::FXint(number.size())), precision);
}

FX::FXString Invoice1Parser::readDate(const char* element, const FX::FXString& text) {
  // A date that fails the check is recorded but still returned, so the field keeps what the file
  // gave. An empty result is passed on without a record.
  const FX::FXString date = CheckRoutines::formatDate(text);
  if (!date.empty() && !CheckRoutines::checkDate(date))
    document->unreadValues.append({Invoice::UnreadValue::DATE, element, text});
  return date;
}

Partner* Invoice1Parser::contextPartner() const {
  // Inside an address the context no longer names the side, so the one saved by startBlock is
  // used. Call it only within a partner's blocks, since any other context gives the buyer.
  const Context owner = context == ADDRESS || context == MAILING ? partnerContext : context;
  return owner == SELLER ? seller : buyer;
}

bool parseInvoice(const std::string& xml, FX::FXObjectListOf<Invoice>* documents, FX::FXObjectListOf<Partner>* partners,
                  Tobrel* app) {
  Invoice1Parser reader(documents, partners, app);
  return XMLHelper::parseWithSAX(xml, &reader);
}

bool parseInvoiceFromFile(const std::string& path, FX::FXObjectListOf<Invoice>* documents,
                          FX::FXObjectListOf<Partner>* partners, Tobrel* app, FX::FXString* problem,
                          bool booksHoldStill) {
  Invoice1Parser reader(documents, partners, app);
  // Must come before the parsing, because closeDocument consults the setting as each document
  // ends.
  if (booksHoldStill) reader.readDefaultsOnce();
  const bool wellFormed = XMLHelper::parseWithSAXFromFile(path, &reader);
  // Filled in whether or not the parse succeeded, so the caller should go by the return value.
  if (problem) *problem = reader.getProblem();
  return wellFormed;
}

bool parseInvoiceFromDescriptor(int descriptor, const std::string& name, FX::FXObjectListOf<Invoice>* documents,
                                FX::FXObjectListOf<Partner>* partners, Tobrel* app) {
  Invoice1Parser reader(documents, partners, app);
  return XMLHelper::parseWithSAXFromDescriptor(descriptor, name, &reader);
}

}
