/*
 * Parses PO text with a small state machine fed one byte at a time. parseFile() reads the whole
 * file and passes it to parse(), which resets the state and calls feed() for each byte. Text
 * gathers in one buffer until a keyword, a comment or the end of input makes emit() hand it to the
 * subclass.
 */
#include "POParser.h"

#include <cstring>
#include <string>

namespace Korvane {
namespace Plugin {
namespace MultiLang {

FXIMPLEMENT_ABSTRACT(POParser, FX::FXObject, nullptr, 0)

void POParser::parseFile(const FX::FXString& path) {
  FX::FXFileStream file;
  if (!file.open(path, FX::FXStreamLoad, 8192)) return;
  std::string bytes;
  FX::FXchar byte;
  while (true) {
    file >> byte;
    if (file.status() != FX::FXStreamOK) break;
    bytes.push_back(byte);
  }
  file.close();
  parse(bytes.data(), FX::FXint(bytes.size()));
}

void POParser::parse(const char* bytes, FX::FXint length) {
  state = IDLE;
  inQuotes = false;
  escape = false;
  buffer.clear();
  FX::FXint start = 0;
  // A byte-order mark is no part of the first text.
  if (length >= 3 && !memcmp(bytes, "\xEF\xBB\xBF", 3)) start = 3;
  for (FX::FXint i = start; i < length; i++) feed(bytes[i]);
  // The last text has no keyword after it, so it is handed over here.
  if (state == IN_MSGID || state == IN_MSGSTR) emit();
  state = FINISHED;
}

void POParser::feed(char byte) {
  if (byte == '\r') return;
  if (byte == '#' && !inQuotes) {
    if (state == IN_MSGID || state == IN_MSGSTR) emit();
    buffer.clear();
    state = COMMENT;
    return;
  }
  if (byte == '\n') {
    // A line end does not close a text, so quoted pieces on successive lines are joined.
    if (state != IN_MSGID && state != IN_MSGSTR) state = IDLE;
    return;
  }
  if (state == COMMENT) return;
  if (byte == '"') {
    if (escape) {
      buffer.push_back('"');
      escape = false;
    } else {
      inQuotes = !inQuotes;
    }
  } else if (byte == '\\') {
    if (!inQuotes) return;
    if (escape) {
      buffer.push_back('\\');
      escape = false;
    } else {
      escape = true;
    }
  } else {
    if (escape) {
      escape = false;
      if (byte == 'n') {
        buffer.push_back('\n');
        return;
      }
      // An escape other than those handled above keeps its backslash: \t stays two characters.
      buffer.push_back('\\');
    }
    buffer.push_back(byte);
  }
  // Keywords gather in the same buffer as the text. After msgid "A" and msgstr it holds "Amsgstr
  // "; cutting the keyword first leaves "A" to emit.
  if (cutKeyword("msgid ")) {
    if (state == IN_MSGSTR) emit();
    state = IN_MSGID;
  } else if (cutKeyword("msgstr ")) {
    if (state == IN_MSGID) emit();
    state = IN_MSGSTR;
  }
}

bool POParser::cutKeyword(const char* keyword) {
  const size_t length = strlen(keyword);
  if (buffer.size() < length || buffer.compare(buffer.size() - length, length, keyword) != 0) return false;
  buffer.resize(buffer.size() - length);
  return true;
}

// The state picks the callback, so callers must emit before they change it.
void POParser::emit() {
  const FX::FXString text(buffer.data(), FX::FXint(buffer.size()));
  if (state == IN_MSGID) onMsgId(text);
  else if (state == IN_MSGSTR) onMsgStr(text);
  buffer.clear();
}

}
}
}
