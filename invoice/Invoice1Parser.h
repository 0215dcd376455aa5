#ifndef KORVANE_INVOICE1PARSER_H
#define KORVANE_INVOICE1PARSER_H

#include "FXDecimal.h"
#include "XMLParser.h"

#include <fx.h>
#include <new>
#include <FXArray.h>

#include <string>

namespace Korvane {

class Invoice;
class InvoiceItem;
class Partner;
class Tobrel;

// Reads invoice XML of the 2005 schema into new documents and partners of
// the caller's lists; stores nothing. Elements count only by local name and
// namespace in their context; everything else is skipped. Plug-in readers
// see every event after this one and find the document being read under
// "Invoice" and the element path under "path".
class Invoice1Parser : public XMLParser {
public:
  Invoice1Parser(FX::FXObjectListOf<Invoice>* documents, FX::FXObjectListOf<Partner>* partners, Tobrel* app);
  Invoice1Parser(const Invoice1Parser&) = delete;
  Invoice1Parser& operator=(const Invoice1Parser&) = delete;
  // Deletes the plug-in readers, the last one first, and the partners of an
  // unfinished document.
  ~Invoice1Parser() override;

  void startDocument() override;
  // Throws XMLHelper::ParserException when a document is still open.
  void endDocument() override;
  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override;
  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override;
  void characters(const std::string& text) override;

private:
  enum Context { OUTSIDE, DOCUMENT, HEADER, SELLER, BUYER, ADDRESS, MAILING, DOCUMENT_DATA, LINES, LINE };

  bool startBlock(const std::string& uri, const std::string& localName, const XMLHelper::AttributeList& attributes);
  bool startValue(const std::string& uri, const std::string& localName, const XMLHelper::AttributeList& attributes);
  bool endBlock(const std::string& uri, const std::string& localName);
  void openDocument(const XMLHelper::AttributeList& attributes);
  void closeDocument();
  void openLine(const XMLHelper::AttributeList& attributes);
  void applyPartnerValue(Partner* partner, const std::string& localName, const FX::FXString& text);
  void applyAddressValue(Partner* partner, bool mailing, const std::string& localName, const FX::FXString& text);
  void applyDocumentValue(const std::string& localName, const FX::FXString& text);
  void applyLineValue(const std::string& localName, const FX::FXString& text);
  // A number of the file; a text that is not one is noted on the document.
  FXExt::FXDecimal readNumber(const char* element, const FX::FXString& text, char precision);
  // A date of the file with "-" turned into "."; one that is not a date is noted.
  FX::FXString readDate(const char* element, const FX::FXString& text);
  Partner* contextPartner() const;

  FX::FXObjectListOf<Invoice>* documents;
  FX::FXObjectListOf<Partner>* partners;
  Tobrel* app;
  Invoice* document;
  Partner* seller;
  Partner* buyer;
  InvoiceItem* line;
  // Whether the document holds the current line already (an advance line).
  bool lineHeld;
  std::string buffer;
  bool collect;
  // The value element being read: its local name and namespace.
  std::string valueName;
  std::string valueUri;
  Context context;
  // The partner block that an address block belongs to.
  Context partnerContext;
  bool defaultSaveAll;
  bool defaultSavePartners;
  bool defaultSaveLines;
  FX::FXArray<XMLParser*> plugins;
  FX::FXDict shared;
};

// Read the XML text or the file into the lists; both answer whether the
// input was well-formed XML, and let XMLHelper::ParserException pass.
bool parseInvoice(const std::string& xml, FX::FXObjectListOf<Invoice>* documents, FX::FXObjectListOf<Partner>* partners,
                  Tobrel* app);
bool parseInvoiceFromFile(const std::string& path, FX::FXObjectListOf<Invoice>* documents,
                          FX::FXObjectListOf<Partner>* partners, Tobrel* app);

}

#endif
