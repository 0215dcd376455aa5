/*
 * Finds the root element's local name and namespace by searching text at the start of a file,
 * without an XML parser, and maps the pair to an import kind. Head reads more of the file whenever
 * a search runs out of text. Positions are kept as indices, so they stay valid while the string
 * grows.
 */
#include "DocumentElement.h"

#include "InvoiceXML.h"
#include "PartnerParser.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

namespace Korvane {
namespace Plugin {
namespace XMLImport {

namespace {

constexpr size_t BLOCK = 1000;

// The head of a file, read on in blocks as the scan needs more of it.
class Head {
public:
  explicit Head(FILE* file) : file(file) {}
  std::string text;

  // Reads one more block; false at the end of the file.
  bool more() {
    char block[BLOCK];
    const size_t got = fread(block, 1, BLOCK, file);
    text.append(block, got);
    return got > 0;
  }
  // The position of `what` at or after `from`, reading on; npos at the end.
  size_t find(const std::string& what, size_t from) {
    for (;;) {
      // Each round searches again from the same position, so a match split between two blocks is
      // still found.
      const size_t at = text.find(what, from);
      if (at != std::string::npos) return at;
      if (!more()) return std::string::npos;
    }
  }
  // Whether `length` characters from `from` are read, reading on.
  bool has(size_t from, size_t length) {
    while (text.size() < from + length)
      if (!more()) return false;
    return true;
  }

private:
  FILE* file;
};

bool scan(Head& head, FX::FXString& rootName, FX::FXString& nameSpace) {
  if (!head.more()) return false;
  const std::string& text = head.text;
  size_t at;
  // Only the first block is examined here. The search goes on from the last "?>" in it; an opening
  // "<?" without a closing mark, or the reverse, ends the scan.
  const size_t closing = text.rfind("?>");
  const bool opening = text.find("<?") != std::string::npos;
  if (closing != std::string::npos) {
    if (!opening) return false;
    at = closing;
  } else if (opening) {
    return false;
  } else {
    at = 0;
  }
  for (;;) {
    at = head.find("<", at);
    if (at == std::string::npos) return false;
    if (!head.has(at + 1, 3)) return false;
    if (text.compare(at + 1, 3, "!--") != 0) break;
    // Skips the four characters of "<!--": with "<" at 10 the end mark is sought from 14.
    at = head.find("-->", at + 4);
    if (at == std::string::npos) return false;
    at += 3;
  }
  const size_t nameEnd = head.find(" ", at + 1);
  if (nameEnd == std::string::npos) return false;
  const std::string name = text.substr(at + 1, nameEnd - at - 1);
  const size_t colon = name.find(':');
  const std::string local = colon == std::string::npos ? name : name.substr(colon + 1);
  // For <i:szamla xmlns:i="urn:x"> the local name is szamla and the text sought is xmlns:i=;
  // without a prefix it is xmlns=.
  const std::string declaration = colon == std::string::npos ? "xmlns=" : "xmlns:" + name.substr(0, colon) + "=";
  const size_t declared = head.find(declaration, 0);
  if (declared == std::string::npos) return false;
  // The extra 1 steps over the opening quote.
  const size_t start = declared + declaration.size() + 1;
  if (!head.has(start, 0)) return false;
  const size_t end = head.find("\"", start);
  if (end == std::string::npos) return false;
  rootName.assign(local.data(), FX::FXint(local.size()));
  nameSpace.assign(text.data() + start, FX::FXint(end - start));
  return true;
}

}

// Reading starts at the descriptor's current offset and moves it, because a duplicated descriptor
// shares its offset with the first.
bool getDocumentElement(int descriptor, FX::FXString& rootName, FX::FXString& nameSpace) {
  rootName.clear();
  nameSpace.clear();
  // A copy of the descriptor for the stream, which closes it.
  const int own = fcntl(descriptor, F_DUPFD_CLOEXEC, 0);
  FILE* file = own >= 0 ? fdopen(own, "rb") : nullptr;
  if (!file) {
    // Needed only when fdopen failed; otherwise fclose closes the copy.
    if (own >= 0) close(own);
    return false;
  }
  char buffer[8192];
  // Must precede the first read, and the buffer must outlive the stream, which is closed before
  // this method returns.
  setvbuf(file, buffer, _IOFBF, sizeof buffer);
  Head head(file);
  const bool found = scan(head, rootName, nameSpace);
  fclose(file);
  if (!found) {
    rootName.clear();
    nameSpace.clear();
  }
  return found;
}

// Name and namespace must match as a pair: szamla in the extension namespace gives Nothing,
// although szamlak is accepted there.
ImportKind importKindOf(const FX::FXString& rootName, const FX::FXString& nameSpace) {
  if (rootName == "szamlak" && (nameSpace == InvoiceXML::NAMESPACE || nameSpace == InvoiceXML::EXTENSION_NAMESPACE))
    return ImportKind::Invoices;
  if (rootName == "szamla" && nameSpace == InvoiceXML::NAMESPACE) return ImportKind::Invoices;
  if (rootName == "Partners" && nameSpace == PartnerParser::NAMESPACE) return ImportKind::Partners;
  if (rootName == "Partner" && nameSpace == PartnerParser::OLD_NAMESPACE) return ImportKind::Partners;
  return ImportKind::Nothing;
}

}
}
}
