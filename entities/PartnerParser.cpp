/*
 * Turns the events of an XML parse into partners. A "Partner" start tag opens a new one, character
 * data gathers in a buffer, and an end tag trims that buffer and stores it through a table of
 * fields. The partners wait in a private list, and only endDocument() touches the target. Plug-in
 * readers get the same start, text and end events and share the element path and the current
 * partner.
 */
#include "PartnerParser.h"

namespace Korvane {

const char* const PartnerParser::NAMESPACE = "urn:korvane:partner";
const char* const PartnerParser::OLD_NAMESPACE = "urn:korvane:partner:1.0";

namespace {

// The fields an element end sets, tried from the top: a row with a parent
// applies only inside an element of that name.
struct FieldRow {
  const char* element;
  const char* parent;
  FX::FXString Partner::*field;
};

// An element name may stand in two rows, told apart by the parent: "City" sets city inside
// Address1 and lcity inside Address2. A row without a parent matches at any depth.
const FieldRow fieldRows[] = {
  {"Name", nullptr, &Partner::name},
  {"RegistryNumber", nullptr, &Partner::companyregno},
  {"TAXNumber", nullptr, &Partner::taxnr},
  {"EUTAXNumber", nullptr, &Partner::eutaxnr},
  {"BankAccount", nullptr, &Partner::bankaccount},
  {"Email", nullptr, &Partner::email},
  {"Phone", nullptr, &Partner::phone},
  {"ZipCode", "Address1", &Partner::zip},
  {"City", "Address1", &Partner::city},
  {"PlaceName", "Address1", &Partner::placename},
  {"PlaceType", "Address1", &Partner::placetype},
  {"HouseNr", "Address1", &Partner::housenumber},
  {"Stairway", "Address1", &Partner::stairway},
  {"Building", "Address1", &Partner::building},
  {"Floor", "Address1", &Partner::floor},
  {"Door", "Address1", &Partner::door},
  {"Addressee", "Address2", &Partner::lname},
  {"ZipCode", "Address2", &Partner::lzip},
  {"City", "Address2", &Partner::lcity},
  {"PlaceName", "Address2", &Partner::lplacename},
  {"PlaceType", "Address2", &Partner::lplacetype},
  {"HouseNr", "Address2", &Partner::lhousenumber},
  {"Stairway", "Address2", &Partner::lstairway},
  {"Building", "Address2", &Partner::lbuilding},
  {"Floor", "Address2", &Partner::lfloor},
  {"Door", "Address2", &Partner::ldoor},
  {"Payment", nullptr, &Partner::payment},
  {"Contact", nullptr, &Partner::contact},
  {"Comment", nullptr, &Partner::comment},
};

}

PartnerParser::PartnerParser(PartnerList* target, Tobrel* app)
    : target(target), current(nullptr), plugins(FXMETACLASS(Partner), app, &path) {}

bool PartnerParser::isPartnerNamespace(const std::string& uri) {
  return uri == NAMESPACE || uri == OLD_NAMESPACE;
}

// Compares the last step of the path without its namespace: "/{urn:x}Partner/{urn:x}Address1"
// gives "Address1". Searching for the brace after the last slash also copes with a namespace that
// holds slashes itself.
bool PartnerParser::parentIs(const char* parent) const {
  FX::FXint slash = path.rfind('/');
  if (slash < 0) return false;
  FX::FXint brace = path.find('}', slash);
  FX::FXint start = brace >= 0 ? brace + 1 : slash + 1;
  return path.mid(start, path.length() - start) == parent;
}

void PartnerParser::startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                                 const XMLHelper::AttributeList& attributes) {
  XMLParser::startElement(uri, localName, qName, attributes);
  if (isPartnerNamespace(uri) && localName == "Partner") {
    current = new Partner();
    partners.append(current);
    plugins.setCurrent("Partner", current);
    buffer.clear();
  }
  element = localName;
  plugins.startElement(uri, localName, qName, attributes);
}

void PartnerParser::characters(const std::string& text) {
  // A parser may deliver one element's text in several pieces, so they are joined here and the
  // value is read only at the end tag.
  appendValue(buffer, text, element.c_str());
  plugins.characters(text);
}

void PartnerParser::setField(const std::string& localName, const FX::FXString& value) {
  // Fields taken from the document are locked, so that a later load keeps them.
  auto assign = [this](auto& field, const auto& fieldValue) {
    if (!current->isChangeAllowed(&field)) return;
    field = fieldValue;
    current->lock(&field);
  };
  if (localName == "Novat") {
    if (parentIs("Others")) assign(current->novat, 0);
    return;
  }
  if (localName == "Entrepreneur") {
    if (parentIs("Others")) assign(current->entrepreneur, value == "checked" || value == "1" || value == "True" ? 1 : 0);
    return;
  }
  for (const FieldRow& row : fieldRows) {
    if (localName != row.element) continue;
    // The search goes on when the parent does not fit; that is how "City" in Address2 gets past
    // the Address1 row.
    if (row.parent && !parentIs(row.parent)) continue;
    assign(current->*row.field, value);
    return;
  }
}

void PartnerParser::endElement(const std::string& uri, const std::string& localName, const std::string& qName) {
  // The base class goes first: parentIs() takes the last step of the path for the parent, so the
  // closing element must be gone from the path before setField() runs.
  XMLParser::endElement(uri, localName, qName);
  if (isPartnerNamespace(uri) && current) {
    // Whatever the document says, a partner read from XML is an active buyer.
    current->active = 1;
    current->vendor = 0;
    current->contractor = 0;
    current->buyer = 1;
    // Blanks between a parent's start tag and its first child are still in the buffer, because
    // only the start of a "Partner" and end tags clear it. The trim below takes them off.
    FX::FXString value(buffer.data(), FX::FXint(buffer.size()));
    setField(localName, value.trim());
  }
  // Plug-ins hear of the end after the field is set, so they find the partner already updated.
  plugins.endElement(uri, localName, qName);
  buffer.clear();
}

void PartnerParser::endDocument() {
  for (FX::FXint i = partners.no() - 1; i >= 0; i--) partners[i]->endSetData();
  for (FX::FXint i = 0; i < partners.no(); i++) target->append(partners[i]);
  partners.clear();
}

void PartnerParser::warning(const XMLHelper::ParserException&) {}

void PartnerParser::error(const XMLHelper::ParserException&) {}

void PartnerParser::fatalError(XMLHelper::ParserException) {}

}
