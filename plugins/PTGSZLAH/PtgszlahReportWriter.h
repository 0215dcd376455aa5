#ifndef KORVANE_PLUGIN_PTGSZLAH_PTGSZLAHREPORTWRITER_H
#define KORVANE_PLUGIN_PTGSZLAH_PTGSZLAHREPORTWRITER_H

#include "DataBaseValueLoader.h"
#include "ReportData.h"
#include "XMLBuilder.h"

namespace Korvane {
namespace Plugin {
namespace Ptgszlah {

// The import namespace of the form program.
extern const char* const NYOMTATVANYOK_NAMESPACE;

// Sets one text on two elements; never part of a tree itself.
class ShadowElement : public XMLBuilder::Element {
  XMLBuilder::Element* first;
  XMLBuilder::Element* second;

public:
  ShadowElement(XMLBuilder::Element* first, XMLBuilder::Element* second);
  // Answers no node: the text lives in both elements.
  XMLBuilder::TextNode* setTextNode(const FX::FXString& text) override;
};

// A "mezo" field with its eazon code appended to the parent; nothing (null) for an empty value.
XMLBuilder::Element* mezo(XMLBuilder::Element* parent, const FX::FXString& eazon, const FX::FXString& value);
// A field of page B number `page`: eazon "0B%04d" + code.
XMLBuilder::Element* cntmezo(XMLBuilder::Element* parent, int page, const FX::FXString& code,
                             const FX::FXString& value);
// "NOR" for invoices and advance invoices, "SZN" for stornos and corrections, else empty.
FX::FXString invoicestatus_to_xml(int status);
// Writes the form's header and the page-A fields of the owner and the month;
// answers the "mezok" element and hands back the page-count field. Line
// breaks in the owner's name become blanks in the record itself.
XMLBuilder::Element* writeXmlHeader(XMLBuilder::Element* nyomtatvany, Korvane::Partner* owner,
                                    const FX::FXString& month, XMLBuilder::Element*& pageCount);

// Builds the PTGSZLAH form of one month from the rows of its query, one
// page B per issue day holding the day's documents.
class PtgszlahReportWriter : public DataBaseValueLoader {
  XMLBuilder::Document* document;
  XMLBuilder::Element* nyomtatvany;
  XMLBuilder::Element* mezok;
  XMLBuilder::Element* pageCount = nullptr;
  ReportData data;
  FX::FXString lastDate = ".";
  FX::FXint page = 0;
  FX::FXint index = 0;
  FX::FXString address;
  FX::FXString currency;

public:
  explicit PtgszlahReportWriter(const ReportData& data);
  PtgszlahReportWriter(const PtgszlahReportWriter&) = delete;
  PtgszlahReportWriter& operator=(const PtgszlahReportWriter&) = delete;
  ~PtgszlahReportWriter() override;

  // One cell of a row: issue date, number, status, base document's number,
  // buyer's name and address parts, currency, amount. Always 1.
  int processValue(int column, const char* name, const char* value) override;
  // The XML declaration and the form; false when the stream failed.
  bool save(FX::FXStream& stream);
  // Adds prefix, value and suffix to the address when the value is not empty.
  void appendAddress(const char* prefix, const char* value, const char* suffix);

private:
  void openPage(const FX::FXString& date);
  void documentField(const char* code, const FX::FXString& value);
};

}
}
}

#endif
