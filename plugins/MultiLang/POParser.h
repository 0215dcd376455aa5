#ifndef KORVANE_PLUGIN_MULTILANG_POPARSER_H
#define KORVANE_PLUGIN_MULTILANG_POPARSER_H

#include <fx.h>

#include <string>

namespace Korvane {
namespace Plugin {
namespace MultiLang {

// Reads the msgid and msgstr texts of a PO file, byte for byte, and hands
// each to the subclass in file order.
class POParser : public FX::FXObject {
  FXDECLARE_ABSTRACT(POParser)
public:
  virtual void onMsgId(const FX::FXString& text) = 0;
  virtual void onMsgStr(const FX::FXString& text) = 0;

  // A file that cannot be opened gives no call.
  void parseFile(const FX::FXString& path);
  // The same over bytes already read.
  void parse(const char* bytes, FX::FXint length);

private:
  enum State { IDLE, COMMENT, IN_MSGID, IN_MSGSTR, FINISHED };

  State state = IDLE;
  bool inQuotes = false;
  bool escape = false;
  std::string buffer;

  void feed(char byte);
  void emit();
  bool cutKeyword(const char* keyword);
};

}
}
}

#endif
