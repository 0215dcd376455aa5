#ifndef KORVANE_PRODUCTPARSER_H
#define KORVANE_PRODUCTPARSER_H

#include "EntityListParser.h"
#include "PluginReaders.h"
#include "Product.h"
#include "XMLParser.h"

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

  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes) override;
  void endElement(const std::string& uri, const std::string& localName, const std::string& qName) override;
  void characters(const std::string& text) override;
  void endDocument() override;

private:
  ProductList* target;
  ProductList products;
  PluginReaders plugins;
};

class ProductListParser : public EntityListParser<ProductParser, ProductList> {
public:
  using EntityListParser::EntityListParser;
};

}

#endif
