/*
 * Builds the form as an XML tree while the query delivers its rows cell by cell. The constructor
 * writes the header and the owner's fields; after that processValue turns each cell into a field,
 * and a new issue date opens a new page. The members page and index say where the current
 * document's fields go, while address and currency carry values between the cells of a row. Cells
 * therefore have to arrive in column order and rows sorted by date. save only turns the finished
 * tree into text.
 */
#include "PtgszlahReportWriter.h"

#include "Partner.h"

#include <libintl.h>

#include <cstdlib>

namespace Korvane {
namespace Plugin {
namespace Ptgszlah {

const char* const NYOMTATVANYOK_NAMESPACE = "http://www.apeh.hu/abev/nyomtatvanyok/2005/01";

namespace {

// The row's columns, in the order of the month query.
enum {
  COLUMN_CREATED = 0,
  COLUMN_REFERENCE = 1,
  COLUMN_STATUS = 2,
  COLUMN_BASE = 3,
  COLUMN_NAME = 4,
  // Columns 5 to 13 are the nine address parts; ADDRESS_PARTS is indexed by the column less
  // COLUMN_ZIP and needs one entry for each.
  COLUMN_ZIP = 5,
  COLUMN_DOOR = 13,
  COLUMN_CURRENCY = 14,
  COLUMN_AMOUNT = 15
};

// Prefix and suffix of each address part, from the postal code to the door.
const struct {
  const char* prefix;
  const char* suffix;
} ADDRESS_PARTS[] = {{"", ""},  {" ", ""}, {", ", ""}, {" ", ""}, {" ", "."},
                     {" ", ""}, {" ", ""}, {" ", ""},  {" ", ""}};

// Answers 0 for a month outside 1 to 12. February has 29 days in 2016 and 2000 but 28 in 1900, as
// a full century is a leap year only when divisible by 400.
int daysIn(int year, int month) {
  static const int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return DAYS[month - 1] + (month == 2 && leap ? 1 : 0);
}

FX::FXString oneLine(FX::FXString text) { return text.substitute('\n', ' ').substitute('\r', ' '); }

// The partner record names "[nincs]" when it has no place type: that is no value for the form.
FX::FXString placeTypeOf(const FX::FXString& name) { return name == gettext("[nincs]") ? FX::FXString() : name; }

}

ShadowElement::ShadowElement(XMLBuilder::Element* first, XMLBuilder::Element* second)
    : XMLBuilder::Element(nullptr, FX::FXString()), first(first), second(second) {}

XMLBuilder::TextNode* ShadowElement::setTextNode(const FX::FXString& text) {
  first->setTextNode(text);
  second->setTextNode(text);
  return nullptr;
}

XMLBuilder::Element* mezo(XMLBuilder::Element* parent, const FX::FXString& eazon, const FX::FXString& value) {
  // Empty values leave no element behind, so callers have to expect null.
  if (value.empty()) return nullptr;
  XMLBuilder::Element* field = parent->createElement("mezo");
  field->setAttribute("eazon", eazon);
  field->setTextNode(value);
  return field;
}

XMLBuilder::Element* cntmezo(XMLBuilder::Element* parent, int page, const FX::FXString& code,
                             const FX::FXString& value) {
  // Page 3 with the code C0002AA gives 0B0003C0002AA.
  return mezo(parent, FX::FXStringFormat("0B%04d%s", page, code.text()), value);
}

FX::FXString invoicestatus_to_xml(int status) {
  switch (status) {
    case 151:
    case 154: return "NOR";
    case 152:
    case 153: return "SZN";
    default: return FX::FXString();
  }
}

XMLBuilder::Element* writeXmlHeader(XMLBuilder::Element* nyomtatvany, Korvane::Partner* owner,
                                    const FX::FXString& month, XMLBuilder::Element*& pageCount) {
  // Stands in for a missing owner, so the header is still built, with the owner's fields left out.
  Korvane::Partner none;
  Korvane::Partner* from = owner ? owner : &none;
  XMLBuilder::Element* information = nyomtatvany->createElement("nyomtatvanyinformacio");

  const int year = (int)strtol(month.left(4).text(), nullptr, 10);
  // The month starts after the dot at index 4. strtol stops at the first character that is no
  // digit, so 2016.10 and 2016.10.19 both give 10.
  const int number = month.length() > 5 ? (int)strtol(month.text() + 5, nullptr, 10) : 0;
  const FX::FXString firstDay = FX::FXStringFormat("%04d%02d%02d", year, number, 1);
  const FX::FXString lastDay = FX::FXStringFormat("%04d%02d%02d", year, number, daysIn(year, number));

  information->createElement("nyomtatvanyazonosito")->setTextNode("PTGSZLAH");
  information->createElement("nyomtatvanyverzio")->setTextNode("4.0");
  XMLBuilder::Element* taxpayer = information->createElement("adozo");
  // Changed in the record itself because openPage later puts the same name on every page.
  from->name = oneLine(from->name);
  taxpayer->createElement("nev")->setTextNode(from->name);
  taxpayer->createElement("adoszam")->setTextNode(from->taxnr);
  XMLBuilder::Element* period = information->createElement("idoszak");
  XMLBuilder::Element* since = period->createElement("tol");
  XMLBuilder::Element* until = period->createElement("ig");
  since->setTextNode(FX::FXString());
  until->setTextNode(FX::FXString());

  XMLBuilder::Element* mezok = nyomtatvany->createElement("mezok");
  const struct {
    const char* eazon;
    FX::FXString value;
  } fields[] = {
    {"0A0001C001A", from->taxnr},
    {"0A0001C004A", from->name},
    {"0A0001C007A", from->zip},
    {"0A0001C008A", from->city},
    {"0A0001C009A", from->placename},
    {"0A0001C010A", placeTypeOf(from->placetype)},
    {"0A0001C011A", from->housenumber},
    {"0A0001C012A", from->building},
    {"0A0001C013A", from->stairway},
    {"0A0001C014A", from->floor},
    {"0A0001C015A", from->door},
    {"0A0001C018A", from->lzip},
    {"0A0001C019A", from->lcity},
    {"0A0001C020A", from->lplacename},
    {"0A0001C021A", placeTypeOf(from->lplacetype)},
    {"0A0001C022A", from->lhousenumber},
    {"0A0001C023A", from->lbuilding},
    {"0A0001C024A", from->lstairway},
    {"0A0001C025A", from->lfloor},
    {"0A0001C026A", from->ldoor},
    {"0A0001C027A", from->contact},
    {"0A0001C028A", from->phone},
  };
  for (const auto& field : fields) mezo(mezok, field.eazon, field.value);
  // The "0" is a placeholder: with an empty value mezo would answer null, and the three fields are
  // written to later.
  XMLBuilder::Element* firstField = mezo(mezok, "0A0001D001A", "0");
  XMLBuilder::Element* lastField = mezo(mezok, "0A0001D002A", "0");
  pageCount = mezo(mezok, "0A0001D005A", "0");
  // Each end of the period appears twice, in the header and as a field, and the temporary pair
  // keeps them equal: 20161001 and 20161031 for October 2016.
  ShadowElement(firstField, since).setTextNode(firstDay);
  ShadowElement(lastField, until).setTextNode(lastDay);
  return mezok;
}

PtgszlahReportWriter::PtgszlahReportWriter(const ReportData& data) : document(new XMLBuilder::Document), data(data) {
  document->addNamespace("", NYOMTATVANYOK_NAMESPACE);
  nyomtatvany = document->createDocumentElement("nyomtatvanyok")->createElement("nyomtatvany");
  mezok = writeXmlHeader(nyomtatvany, this->data.owner, this->data.month, pageCount);
}

PtgszlahReportWriter::~PtgszlahReportWriter() { delete document; }

// Called for one part after another: 1011, Budapest, Fő, utca and 5 grow into "1011 Budapest, Fő
// utca 5." Trimming after each step drops the leading blank when the postal code is missing.
void PtgszlahReportWriter::appendAddress(const char* prefix, const char* value, const char* suffix) {
  if (!value || !*value) return;
  address.append(prefix);
  address.append(value);
  address.append(suffix);
  address.trim();
}

void PtgszlahReportWriter::openPage(const FX::FXString& date) {
  lastDate = date;
  // Numbering starts again on each page, and this replaces the step processValue has just made for
  // the row.
  index = 1;
  page++;
  // Rewritten with every page, so the field holds the total after the last one.
  pageCount->setTextNode(FX::FXStringVal(page));
  const Korvane::Partner* owner = data.owner;
  const struct {
    const char* code;
    FX::FXString value;
  } fields[] = {
    {"B001A", date},
    {"B002A", FX::FXStringVal(page)},
    {"B006A", owner ? owner->name : FX::FXString()},
    {"B003A", owner ? owner->taxnr : FX::FXString()},
    {"B005A", data.locationName},
    {"B007A", data.zip},
    {"B008A", data.city},
    {"B009A", data.placeName},
    {"B010A", placeTypeOf(data.placeType)},
    {"B011A", data.houseNr},
    {"B012A", data.building},
    {"B013A", data.stairway},
    {"B014A", data.floor},
    {"B015A", data.door},
  };
  for (const auto& field : fields) cntmezo(mezok, page, field.code, field.value);
}

void PtgszlahReportWriter::documentField(const char* code, const FX::FXString& value) {
  // The code is itself a format for the index: "C%04dAA" with index 2 on page 1 ends up as
  // 0B0001C0002AA.
  cntmezo(mezok, page, FX::FXStringFormat(code, index), value);
}

int PtgszlahReportWriter::processValue(int column, const char* name, const char* cell) {
  DataBaseValueLoader::processValue(column, name, cell);
  const FX::FXString value(cell ? cell : "");
  switch (column) {
    case COLUMN_CREATED: {
      // The date is the first cell of a row, so it moves on to the next document.
      index++;
      FX::FXString date(value);
      // 2016-10-19 becomes 20161019, the form also kept in lastDate. The initial "." equals no
      // date, so the first row always opens a page.
      date.substitute("-", "", true);
      if (date != lastDate) openPage(date);
      break;
    }
    case COLUMN_REFERENCE: documentField("C%04dAA", value); break;
    case COLUMN_STATUS: documentField("C%04dBA", invoicestatus_to_xml(FX::FXIntVal(value))); break;
    case COLUMN_BASE: documentField("C%04dCA", value); break;
    case COLUMN_NAME: documentField("C%04dDA", value); break;
    case COLUMN_CURRENCY:
      // Kept for the amount, the next column, whose format depends on it.
      currency = value;
      documentField("C%04dFA", value);
      break;
    case COLUMN_AMOUNT:
      // Forint amounts are written without decimals, others with two: 12700 stays 12700 in HUF,
      // and 99.5 becomes 99.50 in EUR. An empty cell counts as 0.
      documentField("C%04dGA", FX::FXStringFormat(currency == "HUF" ? "%.0f" : "%.2f", strtod(value.text(), nullptr)));
      break;
    default:
      if (column >= COLUMN_ZIP && column <= COLUMN_DOOR) {
        const auto& part = ADDRESS_PARTS[column - COLUMN_ZIP];
        appendAddress(part.prefix, cell, part.suffix);
        // The door is the last part, so the address is complete even when the door is empty.
        // Clearing it keeps this buyer's parts out of the next row.
        if (column == COLUMN_DOOR) {
          documentField("C%04dEA", address);
          address = FX::FXString();
        }
      }
      break;
  }
  return 1;
}

bool PtgszlahReportWriter::save(FX::FXStream& stream) {
  // The page count needs no final step, as openPage keeps it current; a month without rows leaves
  // it at 0.
  const FX::FXString text = FX::FXString("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + document->getXML();
  stream.save(text.text(), text.length());
  return stream.status() == FX::FXStreamOK;
}

}
}
}
