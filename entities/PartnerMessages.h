#ifndef KORVANE_PARTNERMESSAGES_H
#define KORVANE_PARTNERMESSAGES_H

#include <fx.h>

#include <functional>

namespace Korvane {

// Builds the messages of a check of a partner's data, the partner's own
// check and the check of a document's copy of it alike: the code is the
// caller's prefix, the role's part ("TO_" for the buyer, "FROM_" for the
// seller, "PARTNER_" for the partner on its own) and the check's word. The
// sink keeps each message, told whether it counts as a problem.
class PartnerMessages {
public:
  typedef std::function<void(const FX::FXString& code, FX::FXuint level, bool counted, const FX::FXString& text,
                             const FX::FXString& location)>
      Sink;

  PartnerMessages(const FX::FXString& prefix, int role, Sink sink);

  void add(const char* word, FX::FXuint level, bool counted, const FX::FXString& text, const FX::FXString& location) const;

private:
  const FX::FXString codeStart;
  const Sink sink;
};

}

#endif
