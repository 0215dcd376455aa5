#include "XMLHelper.h"

#include <libxml/SAX2.h>
#include <libxml/parser.h>
#include <libxml/xmlerror.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdint>
#include <cstring>
#include <exception>
#include <fcntl.h>
#include <map>
#include <memory>
#include <mutex>
#include <unistd.h>

namespace XMLHelper {

std::string AttributeList::getAttributeValue(const char* name, const char* defaultValue) const {
  int index = getAttributeIndex(name);
  return index < 0 ? std::string(defaultValue) : getAttributeValue(index);
}

std::string AttributeList::getAttributeNSValue(const char* localName, const char* uri,
                                               const char* defaultValue) const {
  int index = getAttributeIndexNS(localName, uri);
  return index < 0 ? std::string(defaultValue) : getAttributeValue(index);
}

namespace LibXML2Impl {

// Over libxml2's attribute array: local name, prefix, URI, value start, value end.
class AttributeList : public XMLHelper::AttributeList {
public:
  AttributeList(int count, const xmlChar** attributes) : count(count), attributes(attributes) {}

  int size() const override { return count; }

  std::string getAttributeName(int index) const override { return field(index, 0); }

  std::string getAttributeNS(int index) const override { return field(index, 2); }

  std::string getAttributeValue(int index) const override {
    if (index < 0 || index >= count) return std::string();
    const char* start = reinterpret_cast<const char*>(attributes[index * 5 + 3]);
    const char* end = reinterpret_cast<const char*>(attributes[index * 5 + 4]);
    if (!start || !end) return std::string();
    std::string value(start, end - start);
    // Without entity substitution libxml2 hands every "&" of a value on as
    // "&#38;" (for its tree builder to decode); a raw "&" cannot occur otherwise.
    static const char reference[] = "&#38;";
    std::string::size_type at = value.find(reference);
    while (at != std::string::npos) {
      value.replace(at, sizeof reference - 1, "&");
      at = value.find(reference, at + 1);
    }
    return value;
  }

  int getAttributeIndexNS(const std::string& localName, const std::string& uri) const override {
    for (int i = 0; i < count; ++i)
      if (fieldIs(i, 0, localName) && fieldIs(i, 2, uri)) return i;
    return -1;
  }

  int getAttributeIndex(const std::string& name) const override {
    for (int i = 0; i < count; ++i)
      if (fieldIs(i, 0, name)) return i;
    return -1;
  }

private:
  bool fieldIs(int index, int slot, const std::string& value) const {
    const xmlChar* text = attributes[index * 5 + slot];
    return value.compare(text ? reinterpret_cast<const char*>(text) : "") == 0;
  }

  std::string field(int index, int slot) const {
    if (index < 0 || index >= count) return std::string();
    const xmlChar* text = attributes[index * 5 + slot];
    return text ? std::string(reinterpret_cast<const char*>(text)) : std::string();
  }

  int count;
  const xmlChar** attributes;
};

}

namespace {

std::string text(const xmlChar* value) {
  return value ? std::string(reinterpret_cast<const char*>(value)) : std::string();
}

// Texts are assigned into buffers the session keeps, which spares an allocation per event.
void assign(std::string& into, const xmlChar* value) {
  if (value) into.assign(reinterpret_cast<const char*>(value));
  else into.clear();
}

void assignQualified(std::string& into, const xmlChar* prefix, const xmlChar* localName) {
  assign(into, prefix);
  if (prefix) into += ':';
  if (localName) into.append(reinterpret_cast<const char*>(localName));
}

// A replacement text given by the handler, held for the rest of the parse.
struct HandlerEntity {
  std::string name;
  std::string content;
  xmlEntity entity;
};

// One parse: the handler, the libxml2 context and a handler's pending exception.
struct Session : public Locator {
  SAXParser* handler;
  const char* source;
  xmlParserCtxtPtr context = nullptr;
  // A message of libxml2's generic handler, until its line ends.
  std::string generic;
  std::exception_ptr failure;
  std::map<std::string, std::unique_ptr<HandlerEntity>> entities;
  std::string characters;
  // The texts of an element's names. libxml2 hands names on from its
  // dictionary, which holds each once for the whole parse, so the addresses
  // stand for the names: the texts of the last namespace, and of the names
  // last seen in each slot of a small table, are made once.
  struct Name {
    bool made = false;
    const xmlChar* prefix = nullptr;
    const xmlChar* localName = nullptr;
    std::string local;
    std::string qualified;
  };
  Name names[64];
  bool uriMade = false;
  const xmlChar* uriFrom = nullptr;
  std::string uri;

  bool active() const { return !failure && context && context->disableSAX == 0; }

  const std::string& uriOf(const xmlChar* given) {
    if (!uriMade || given != uriFrom) {
      assign(uri, given);
      uriMade = true;
      uriFrom = given;
    }
    return uri;
  }

  // Valid until the next element's names are asked for.
  const Name& nameOf(const xmlChar* prefix, const xmlChar* localName) {
    const std::uintptr_t key = reinterpret_cast<std::uintptr_t>(localName) ^ reinterpret_cast<std::uintptr_t>(prefix) >> 4;
    Name& name = names[(key >> 3 ^ key >> 9) % (sizeof names / sizeof names[0])];
    if (!name.made || name.localName != localName || name.prefix != prefix) {
      assign(name.local, localName);
      if (prefix) assignQualified(name.qualified, prefix, localName);
      else name.qualified = name.local;
      name.made = true;
      name.prefix = prefix;
      name.localName = localName;
    }
    return name;
  }

  int getLineNumber() const override { return context ? xmlSAX2GetLineNumber(context) : 0; }

  // Hands a diagnostic to the handler, also after a well-formedness error.
  void diagnose(int level, int line, std::string message) {
    while (!message.empty() && message.back() == '\n') message.pop_back();
    const ParserException told(std::string(source) + ":" + std::to_string(line) + ": " + message);
    try {
      if (level == XML_ERR_WARNING) handler->warning(told);
      else if (level == XML_ERR_ERROR) handler->error(told);
      else handler->fatalError(told);
    } catch (...) {
      if (!failure) failure = std::current_exception();
      if (context) xmlStopParser(context);
    }
  }

  // Runs one handler event; an exception stops the parser so that nothing follows it.
  template <typename Event> void deliver(Event event) {
    if (!active()) return;
    try {
      event();
    } catch (...) {
      failure = std::current_exception();
      xmlStopParser(context);
    }
  }
};

Session* session(void* context) { return static_cast<Session*>(context); }

struct NoLocator : public Locator {
  int getLineNumber() const override { return 0; }
};

void onStartDocument(void* context) {
  Session* s = session(context);
  s->deliver([s] { s->handler->startDocument(); });
}

void onEndDocument(void* context) {
  Session* s = session(context);
  s->deliver([s] { s->handler->endDocument(); });
}

void onStartElement(void* context, const xmlChar* localName, const xmlChar* prefix,
                    const xmlChar* uri, int, const xmlChar**, int attributeCount, int,
                    const xmlChar** attributes) {
  Session* s = session(context);
  s->deliver([&] {
    LibXML2Impl::AttributeList list(attributeCount, attributes);
    const Session::Name& name = s->nameOf(prefix, localName);
    s->handler->startElement(s->uriOf(uri), name.local, name.qualified, list);
  });
}

void onEndElement(void* context, const xmlChar* localName, const xmlChar* prefix,
                  const xmlChar* uri) {
  Session* s = session(context);
  s->deliver([&] {
    const Session::Name& name = s->nameOf(prefix, localName);
    s->handler->endElement(s->uriOf(uri), name.local, name.qualified);
  });
}

void onCharacters(void* context, const xmlChar* characters, int length) {
  Session* s = session(context);
  s->deliver([&] {
    s->characters.assign(reinterpret_cast<const char*>(characters), length);
    s->handler->characters(s->characters);
  });
}

xmlEntityPtr onGetEntity(void* context, const xmlChar* name) {
  Session* s = session(context);
  xmlEntityPtr found = nullptr;
  s->deliver([&] {
    std::string key = text(name);
    auto known = s->entities.find(key);
    if (known != s->entities.end()) {
      found = &known->second->entity;
      return;
    }
    const char* replacement = s->handler->getEntity(key);
    if (!replacement) return;
    std::unique_ptr<HandlerEntity> held(new HandlerEntity);
    held->name = key;
    held->content = replacement;
    std::memset(&held->entity, 0, sizeof held->entity);
    held->entity.type = XML_ENTITY_DECL;
    held->entity.etype = XML_INTERNAL_PREDEFINED_ENTITY;
    held->entity.name = reinterpret_cast<const xmlChar*>(held->name.c_str());
    held->entity.content = reinterpret_cast<xmlChar*>(&held->content[0]);
    held->entity.length = static_cast<int>(held->content.size());
    found = &held->entity;
    s->entities[key] = std::move(held);
  });
  return found;
}

void onDiagnostic(void* context, xmlErrorPtr error) {
  if (!error || !error->message) return;
  session(context)->diagnose(error->level, error->line, error->message);
}

// libxml2's generic handler writes a message in pieces; each whole line is an error.
void onGenericDiagnostic(void* context, const char* format, ...) {
  Session* s = session(context);
  char piece[1024];
  va_list arguments;
  va_start(arguments, format);
  std::vsnprintf(piece, sizeof piece, format, arguments);
  va_end(arguments);
  s->generic += piece;
  if (s->generic.empty() || s->generic.back() != '\n') return;
  std::string message;
  message.swap(s->generic);
  s->diagnose(XML_ERR_ERROR, s->getLineNumber(), message);
}

// The input of one parse: a text in memory or a file it opened and closes.
struct Input {
  const char* data = nullptr;
  std::size_t size = 0;
  std::size_t offset = 0;
  int fd = -1;

  Input() = default;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  ~Input() {
    if (fd >= 0) ::close(fd);
  }
};

int readInput(void* context, char* buffer, int length) {
  Input* input = static_cast<Input*>(context);
  if (input->fd >= 0) {
    for (;;) {
      ssize_t got = ::read(input->fd, buffer, length);
      if (got >= 0) return static_cast<int>(got);
      if (errno != EINTR) return -1;
    }
  }
  std::size_t left = input->size - input->offset;
  std::size_t take = left < static_cast<std::size_t>(length) ? left : length;
  std::memcpy(buffer, input->data + input->offset, take);
  input->offset += take;
  return static_cast<int>(take);
}

void initialiseLibrary() {
  static std::once_flag once;
  std::call_once(once, [] {
    xmlCheckVersion(20901);
    xmlInitParser();
  });
}

bool parse(Input& input, const char* source, SAXParser* handler) {
  initialiseLibrary();
  xmlSAXHandler events;
  std::memset(&events, 0, sizeof events);
  events.initialized = XML_SAX2_MAGIC;
  events.startDocument = onStartDocument;
  events.endDocument = onEndDocument;
  events.startElementNs = onStartElement;
  events.endElementNs = onEndElement;
  events.characters = onCharacters;
  events.getEntity = onGetEntity;
  events.serror = onDiagnostic;

  Session s;
  s.handler = handler;
  s.source = source;
  // What libxml2 would print goes to this parse's handler.
  const xmlGenericErrorFunc previousGeneric = xmlGenericError;
  void* const previousGenericContext = xmlGenericErrorContext;
  xmlSetGenericErrorFunc(&s, onGenericDiagnostic);
  s.context = xmlCreateIOParserCtxt(&events, &s, readInput, nullptr, &input, XML_CHAR_ENCODING_NONE);
  bool wellFormed = false;
  if (s.context) {
    // Outside documents are untrusted: no network, no DTD loading, no entity substitution.
    xmlCtxtUseOptions(s.context, XML_PARSE_NONET);
    s.deliver([&s] { s.handler->setDocumentLocator(s); });
    xmlParseDocument(s.context);
    wellFormed = s.context->wellFormed != 0;
    // A document type's declarations are kept in a document of libxml2's own
    // making, which freeing the context leaves behind.
    if (s.context->myDoc) xmlFreeDoc(s.context->myDoc);
    s.context->myDoc = nullptr;
    xmlFreeParserCtxt(s.context);
    s.context = nullptr;
    // The session's locator ends with the parse.
    static const NoLocator nowhere{};
    handler->setDocumentLocator(nowhere);
  }
  xmlSetGenericErrorFunc(previousGenericContext, previousGeneric);
  if (s.failure) std::rethrow_exception(s.failure);
  return wellFormed;
}

}

int parser = 0;

void setParser(int choice) { parser = choice; }

bool parseWithSAX(const std::string& text, SAXParser* handler) {
  Input input;
  input.data = text.data();
  input.size = text.size();
  return parse(input, "XML text", handler);
}

bool parseWithSAXFromFile(const std::string& path, SAXParser* handler) {
  Input input;
  input.fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (input.fd < 0) return false;
  return parse(input, path.c_str(), handler);
}

bool parseWithSAXFromDescriptor(int descriptor, const std::string& name, SAXParser* handler) {
  Input input;
  // The input closes its own copy.
  input.fd = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  if (input.fd < 0) return false;
  return parse(input, name.c_str(), handler);
}

}
