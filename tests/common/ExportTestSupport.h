#ifndef KORVANE_TEST_EXPORTTESTSUPPORT_H
#define KORVANE_TEST_EXPORTTESTSUPPORT_H

#include "DBF.h"
#include "InvoiceXMLTestSupport.h"
#include "TempEnvironment.h"

#include <fx.h>

#include <cstdio>
#include <cstring>
#include <regex>
#include <string>
#include <vector>

namespace KorvaneTest {

inline std::string peerFile(const std::string& name) { return std::string(KORVANE_PEER_DIR) + "/" + name; }

// Debian's own python3, for which python3-dbfread is installed.
inline std::string systemPython() { return fileExists("/usr/bin/python3") ? "/usr/bin/python3" : "python3"; }

// A DBF table as python3-dbfread reads it (see dbfdump.py), "raw" or
// "parsed"; the exit status of the reader is `status`.
inline std::string dbfread(const std::string& table, const std::string& mode, int& status,
                           const std::string& encoding = "iso-8859-2") {
  std::string output;
  status = runCommand(systemPython() + " '" + KORVANE_SOURCE_DIR + "/tests/exports/dbfdump.py' '" + table + "' " +
                          encoding + " " + mode,
                      output);
  return output;
}

// A field definition of a table to create.
inline DBF_FIELD_DATA field(const char* name, int type, int length, int decimals = 0) {
  DBF_FIELD_DATA definition;
  memset(&definition, 0, sizeof definition);
  snprintf(definition.name, sizeof definition.name, "%.11s", name);
  definition.type = type;
  definition.length = length;
  definition.decimals = decimals;
  return definition;
}

// What a writer saves into a stream, as text; `saved` tells whether its save held.
template <class WRITER>
std::string savedText(WRITER& writer, bool& saved) {
  FX::FXMemoryStream stream;
  FX::FXuchar* buffer = nullptr;
  stream.open(FX::FXStreamSave, buffer);
  saved = writer.save(stream);
  FX::FXuval size = stream.position();
  stream.takeBuffer(buffer, size);
  stream.close();
  std::string text(reinterpret_cast<char*>(buffer), size_t(size));
  FX::freeElms(buffer);
  return text;
}

// Whether xmllint reads the text as well-formed XML; its complaint otherwise.
inline bool wellFormed(const std::string& xml, std::string& complaint) {
  const std::string path = TempEnvironment::work() + "/wellformed.xml";
  writeFile(path, xml);
  return runCommand("xmllint --noout '" + path + "'", complaint) == 0;
}

// The form's fields in file order, each as "eazon=value".
inline std::vector<std::string> fieldsOf(const std::string& xml) {
  static const std::regex field("<mezo eazon=\"([^\"]*)\">([^<]*)</mezo>");
  std::vector<std::string> found;
  for (std::sregex_iterator i(xml.begin(), xml.end(), field), end; i != end; ++i)
    found.push_back((*i)[1].str() + "=" + (*i)[2].str());
  return found;
}

// The fields whose eazon begins with `prefix`.
inline std::vector<std::string> fieldsOf(const std::string& xml, const std::string& prefix) {
  std::vector<std::string> found;
  for (const std::string& f : fieldsOf(xml)) {
    if (f.compare(0, prefix.size(), prefix) == 0) found.push_back(f);
  }
  return found;
}

inline std::string hex(const char* bytes, size_t length) {
  static const char digits[] = "0123456789abcdef";
  std::string result;
  for (size_t i = 0; i < length; i++) {
    const unsigned char c = static_cast<unsigned char>(bytes[i]);
    result += digits[c >> 4];
    result += digits[c & 15];
  }
  return result;
}

}

#endif
