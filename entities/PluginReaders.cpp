/*
 * Gathers the XML readers that plug-ins offer for an entity class and forwards each event to them
 * in list order. They share one context, which has to hold the path before the readers are fetched
 * with it.
 */
#include "PluginReaders.h"

#include "EntityPluginProxy.h"
#include "Tobrel.h"

namespace Korvane {

PluginReaders::PluginReaders(const FX::FXMetaClass* entityClass, Tobrel* app, FX::FXString* path) {
  context.insert("path", path);
  // Without an application or hooks the list stays empty and events go nowhere.
  if (app && app->entityHooks) app->entityHooks->getXmlParsers(entityClass, readers, context);
}

PluginReaders::~PluginReaders() {
  for (FX::FXint i = readers.no() - 1; i >= 0; i--) delete readers[i];
}

void PluginReaders::setCurrent(const char* name, void* entity) {
  // FXDict's insert() would keep the entry of the previous entity; replace() overwrites it.
  context.replace(name, entity);
}

void PluginReaders::startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                                 const XMLHelper::AttributeList& attributes) {
  for (FX::FXint i = 0; i < readers.no(); i++) readers[i]->startElement(uri, localName, qName, attributes);
}

void PluginReaders::endElement(const std::string& uri, const std::string& localName, const std::string& qName) {
  for (FX::FXint i = 0; i < readers.no(); i++) readers[i]->endElement(uri, localName, qName);
}

void PluginReaders::characters(const std::string& text) {
  for (FX::FXint i = 0; i < readers.no(); i++) readers[i]->characters(text);
}

}
