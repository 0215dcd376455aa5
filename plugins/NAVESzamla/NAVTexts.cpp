/*
 * Small text helpers for the service's address and its XML answers, working by plain text search
 * without an XML parser.
 */
#include "NAVTexts.h"

#include <strings.h>

namespace Korvane {
namespace Plugin {
namespace NAVInvoice {

// The slash comes first, so "api" becomes "api/v2/" and "api/v2" only gains its slash.
void fixServiceLocation(FX::FXString& location) {
  if (location.empty() || location[location.length() - 1] != '/') location.append('/');
  if (location.right(4) != "/v2/") location.append("v2/");
}

FX::FXString getMessage(const FX::FXString& answer) {
  const FX::FXint open = answer.find("<message>");
  if (open <= 0) return FX::FXString();
  const FX::FXint start = open + 9;
  const FX::FXint close = answer.find("</message");
  // Also covers a missing closing tag, where find() gives -1.
  if (close < start) return FX::FXString();
  return answer.mid(start, close - start);
}

FX::FXString prettify(const FX::FXString& text) {
  FX::FXString result;
  bool closing = false;
  for (FX::FXint i = 0; i < text.length(); i++) {
    const FX::FXchar c = text[i];
    // Only a slash right after "<" counts, so "<b/>" gets no line break.
    if (c == '/' && i > 0 && text[i - 1] == '<') closing = true;
    result.append(c);
    if (c == '>' && closing) {
      result.append('\n');
      closing = false;
    }
  }
  return result;
}

bool isSecureLocation(const FX::FXString& location) { return strncasecmp(location.text(), "https://", 8) == 0; }

}
}
}
