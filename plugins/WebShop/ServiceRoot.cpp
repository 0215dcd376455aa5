/*
 * Holds the string rules for the shop's address: which roots are accepted, how they are shown in a
 * log and how an id becomes part of a path. The functions keep no state and open no connection.
 * isAllowed and withoutCredentials share authorityOf, so both agree on where the host part of an
 * address lies.
 */
#include "ServiceRoot.h"

#include <cctype>

namespace Korvane {
namespace Plugin {
namespace WebShop {
namespace ServiceRoot {

namespace {

FX::FXString lower(const FX::FXString& text) {
  FX::FXString result(text);
  for (FX::FXint i = 0; i < result.length(); i++)
    result[i] = static_cast<FX::FXchar>(std::tolower(static_cast<unsigned char>(result[i])));
  return result;
}

// Where the authority of an address begins (after "://") and ends; false without a scheme.
bool authorityOf(const FX::FXString& address, FX::FXint& begin, FX::FXint& end) {
  FX::FXint scheme = address.find("://");
  if (scheme <= 0) return false;
  begin = scheme + 3;
  end = begin;
  while (end < address.length() && address[end] != '/' && address[end] != '?' && address[end] != '#') end++;
  return true;
}

}

FX::FXString normalise(const FX::FXString& root) {
  if (root.empty() || root[root.length() - 1] != '/') return root + "/";
  return root;
}

bool isAllowed(const FX::FXString& root) {
  for (FX::FXint i = 0; i < root.length(); i++) {
    unsigned char c = static_cast<unsigned char>(root[i]);
    if (c <= ' ' || c == 0x7f) return false;
  }
  FX::FXint begin = 0, end = 0;
  if (!authorityOf(root, begin, end)) return false;
  const FX::FXString scheme = lower(root.left(begin - 3));
  FX::FXString host = lower(root.mid(begin, end - begin));
  FX::FXint at = host.rfind('@');
  if (at >= 0) host = host.mid(at + 1, host.length());
  // An IPv6 host contains colons itself, so it is cut at the closing bracket and not at the first
  // colon.
  if (host.length() > 0 && host[0] == '[') {
    FX::FXint close = host.find(']');
    if (close < 0) return false;
    host = host.left(close + 1);
  } else {
    FX::FXint colon = host.find(':');
    if (colon >= 0) host = host.left(colon);
  }
  if (host.empty()) return false;
  if (scheme == "https") return true;
  return scheme == "http" && (host == "127.0.0.1" || host == "localhost" || host == "[::1]");
}

FX::FXString withoutCredentials(const FX::FXString& address) {
  FX::FXint begin = 0, end = 0;
  if (!authorityOf(address, begin, end)) return address;
  FX::FXint at = -1;
  // The search stays inside the authority, so an "@" in the path or query is left alone, and the
  // last one wins when there are several.
  for (FX::FXint i = begin; i < end; i++)
    if (address[i] == '@') at = i;
  if (at < 0) return address;
  return address.left(begin) + address.mid(at + 1, address.length());
}

FX::FXString segment(const FX::FXString& text) {
  static const char digits[] = "0123456789ABCDEF";
  FX::FXString result;
  for (FX::FXint i = 0; i < text.length(); i++) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The range test comes before isalnum, whose answer for higher bytes depends on the locale. A
    // UTF-8 "é" is thus written byte by byte as %C3%A9, and "." as %2E.
    if ((c < 0x80 && std::isalnum(c)) || c == '-' || c == '_' || c == '~') {
      result.append(static_cast<FX::FXchar>(c));
    } else {
      result.append('%');
      result.append(digits[c >> 4]);
      result.append(digits[c & 15]);
    }
  }
  return result;
}

}
}
}
}
