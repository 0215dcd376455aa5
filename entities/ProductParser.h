#ifndef KORVANE_PRODUCTPARSER_H
#define KORVANE_PRODUCTPARSER_H

#include "Product.h"
#include "XMLParser.h"

#include <fx.h>
#include <new>
#include <FXArray.h>

namespace Korvane {

class Tobrel;

// Reads product XML: every "Product" element becomes a new product with the
// element's id. Only the plug-in readers read the product's children; they
// find the product being read under "Product", the element path under
// "path". The products join the target list only when the document has
// ended well-formed; a broken document leaves the list as it was.
class ProductParser : public XMLParser {
public:
  static const char* const NAMESPACE;

  ProductParser(ProductList* target, Tobrel* app);
  ProductParser(const ProductParser&) = delete;
  ProductParser& operator=(const ProductParser&) = delete;
  // Deletes the plug-in readers, the last one first.
  ~ProductParser() override;

  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override;
  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override;
  void characters(const std::string& text) override;
  void endDocument() override;

private:
  ProductList* target;
  ProductList products;
  FX::FXArray<XMLParser*> plugins;
  FX::FXDict context;
};

// The reader that ProductList::getParser gives: it keeps its own element
// path and passes every event to the single-product reader inside it.
class ProductListParser : public XMLParser {
public:
  ProductListParser(ProductList* target, Tobrel* app);

  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override;
  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override;
  void characters(const std::string& text) override;
  void endDocument() override;

private:
  ProductParser reader;
};

}

#endif
