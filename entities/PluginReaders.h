#ifndef KORVANE_PLUGINREADERS_H
#define KORVANE_PLUGINREADERS_H

#include "XMLParser.h"

#include <fx.h>
#include <new>
#include <FXArray.h>

namespace Korvane {

class Tobrel;

// The XML readers that the entity plug-ins offer for one entity class. They
// see the events that the program's own reader passes on, and find in their
// context the element path of that reader under "path" and the entity being
// read under the name the reader gives it.
class PluginReaders {
public:
  // `path` is the owning reader's element path; it must outlive the readers.
  PluginReaders(const FX::FXMetaClass* entityClass, Tobrel* app, FX::FXString* path);
  PluginReaders(const PluginReaders&) = delete;
  PluginReaders& operator=(const PluginReaders&) = delete;
  // Deletes the readers, the last one first.
  ~PluginReaders();

  void setCurrent(const char* name, void* entity);
  void startElement(const std::string& uri, const std::string& localName, const std::string& qName,
                    const XMLHelper::AttributeList& attributes);
  void endElement(const std::string& uri, const std::string& localName, const std::string& qName);
  void characters(const std::string& text);

private:
  FX::FXDict context;
  FX::FXArray<XMLParser*> readers;
};

}

#endif
