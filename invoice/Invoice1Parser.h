#ifndef KORVANE_INVOICE1PARSER_H
#define KORVANE_INVOICE1PARSER_H

#include "FXDecimal.h"
#include "Invoice.h"
#include "XMLParser.h"

#include <fx.h>
#include <new>
#include <FXArray.h>

#include <string>
#include <string_view>
#include <vector>

namespace Korvane {

class InvoiceItem;
class Partner;
class Tobrel;

// Reads invoice XML of the 2005 schema into new documents and partners of
// the caller's lists; stores nothing. Elements count by local name and
// namespace as children of their block; anything else is skipped with what
// it holds, except that an element inside a value, or a block of the format
// where the format does not put it, ends the reading with
// XMLHelper::ParserException naming the element and its line. Plug-in readers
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

  // While the books hold still (the caller reads in a transaction), what the
  // documents' defaults read is read once for the whole file.
  void readDefaultsOnce() { defaultsOnce = true; }

  void startDocument() override;
  // Throws XMLHelper::ParserException when a document is still open.
  void endDocument() override;
  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override;
  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override;
  void characters(const std::string& text) override;

private:
  enum Context { OUTSIDE, DOCUMENT, HEADER, SELLER, BUYER, ADDRESS, MAILING, DOCUMENT_DATA, LINES, LINE };

  enum Element : int;
  static Element elementOf(std::string_view uri, std::string_view localName);
  static std::string_view localNameOf(Element element);
  static bool inExtension(Element element);
  bool startBlock(Element element, const XMLHelper::AttributeList& attributes);
  bool startValue(Element element, const XMLHelper::AttributeList& attributes);
  bool endBlock(Element element);
  void openDocument(const XMLHelper::AttributeList& attributes);
  void closeDocument();
  void openLine(const XMLHelper::AttributeList& attributes);
  // Each takes the value's text, which it may leave empty.
  void applyPartnerValue(Partner* partner, Element element, FX::FXString& text);
  void applyAddressValue(Partner* partner, bool mailing, Element element, FX::FXString& text);
  void applyDocumentValue(Element element, FX::FXString& text);
  void applyLineValue(Element element, FX::FXString& text);
  // What a number must be besides one the decimal type holds: any, one of at
  // most `precision` decimals, a rate from 0 to 100.
  enum NumberRule { ANY_NUMBER, KEEP_PRECISION, PERCENT };
  // A number of the file; a text that is not one, or breaks the rule, is
  // noted on the document and reads as zero.
  FXExt::FXDecimal readNumber(const char* element, const FX::FXString& text, char precision,
                              NumberRule rule = ANY_NUMBER);
  // A date of the file with "-" turned into "."; one that is not a date is noted.
  FX::FXString readDate(const char* element, const FX::FXString& text);
  Partner* contextPartner() const;
  [[noreturn]] void refuse(const std::string& qName) const;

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
  // The value element being read.
  Element valueElement;
  Context context;
  // The partner block that an address block belongs to.
  Context partnerContext;
  bool defaultSaveAll;
  bool defaultSavePartners;
  bool defaultSaveLines;
  // The depth of the current element (the root is 1), of the element whose
  // content is skipped (0: none), and of each open block, innermost last
  // (0 stands below them all).
  int depth;
  int skipDepth;
  std::vector<int> blockDepths;
  FX::FXArray<XMLParser*> plugins;
  FX::FXDict shared;
  bool defaultsOnce = false;
  Invoice::FileDefaults defaults;
};

// Read the XML text or the file into the lists; both answer whether the
// input was well-formed XML (`problem`, when given, gets the parser's first
// error), and let XMLHelper::ParserException pass.
bool parseInvoice(const std::string& xml, FX::FXObjectListOf<Invoice>* documents, FX::FXObjectListOf<Partner>* partners,
                  Tobrel* app);
// With `booksHoldStill`, the caller reads inside a transaction (see readDefaultsOnce).
bool parseInvoiceFromFile(const std::string& path, FX::FXObjectListOf<Invoice>* documents,
                          FX::FXObjectListOf<Partner>* partners, Tobrel* app, FX::FXString* problem = nullptr,
                          bool booksHoldStill = false);
// From the descriptor's position on; the descriptor stays the caller's.
bool parseInvoiceFromDescriptor(int descriptor, const std::string& name, FX::FXObjectListOf<Invoice>* documents,
                                FX::FXObjectListOf<Partner>* partners, Tobrel* app);

}

#endif
