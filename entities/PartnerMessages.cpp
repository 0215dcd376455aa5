/*
 * Fixes the start of the code once, at construction, so that add() only appends its word: prefix
 * "X_", role 1 and word "ZIP" reach the sink as "X_FROM_ZIP".
 */
#include "PartnerMessages.h"

namespace Korvane {

PartnerMessages::PartnerMessages(const FX::FXString& prefix, int role, Sink sink)
    : codeStart(prefix + (role == 0 ? "TO_" : role == 1 ? "FROM_" : "PARTNER_")), sink(std::move(sink)) {}

void PartnerMessages::add(const char* word, FX::FXuint level, bool counted, const FX::FXString& text,
                          const FX::FXString& location) const {
  sink(codeStart + word, level, counted, text, location);
}

}
