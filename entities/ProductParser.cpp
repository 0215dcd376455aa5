/*
 * Makes a product for each "Product" start tag in its namespace, takes the id from the attribute
 * and passes the events on to the plug-in readers. The products wait in a private list and join
 * the target only in endDocument().
 */
#include "ProductParser.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

namespace Korvane {

const char* const ProductParser::NAMESPACE = "urn:korvane:product";

namespace {

// A whole decimal integer that fits an int; any other text is no number and gives 0.
int idOf(const std::string& text) {
  if (text.empty()) return 0;
  // strtol sets errno on overflow but never clears it, so an old error would otherwise spoil a
  // good number.
  errno = 0;
  char* end = nullptr;
  long value = strtol(text.c_str(), &end, 10);
  // "12a" stops at the "a" and gives 0. "3000000000" gives 0 too: the range test catches it where
  // long is wider than int, errno where it is not.
  if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) return 0;
  return int(value);
}

}

ProductParser::ProductParser(ProductList* target, Tobrel* app)
    : target(target), plugins(FXMETACLASS(Product), app, &path) {}

void ProductParser::startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                                 const XMLHelper::AttributeList& attributes) {
  XMLParser::startElement(uri, localName, qName, attributes);
  if (uri == NAMESPACE && localName == "Product") {
    Product* product = new Product();
    products.append(product);
    plugins.setCurrent("Product", product);
    // Looks for an "Id" without a namespace; when there is none, the product keeps id 0.
    int at = attributes.getAttributeIndexNS("Id", "");
    if (at >= 0) product->setId(idOf(attributes.getAttributeValue(at)));
    // Opened after the id is set and closed by endSetData() in endDocument(), before the product
    // reaches the target.
    product->beginSetData();
  }
  plugins.startElement(uri, localName, qName, attributes);
}

void ProductParser::endElement(const std::string& uri, const std::string& localName, const std::string& qName) {
  XMLParser::endElement(uri, localName, qName);
  plugins.endElement(uri, localName, qName);
}

void ProductParser::characters(const std::string& text) {
  plugins.characters(text);
}

void ProductParser::endDocument() {
  for (FX::FXint i = products.no() - 1; i >= 0; i--) products[i]->endSetData();
  for (FX::FXint i = 0; i < products.no(); i++) target->append(products[i]);
  products.clear();
}

}
