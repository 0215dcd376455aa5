#ifndef KORVANE_EXPRESSIONS_H
#define KORVANE_EXPRESSIONS_H

#include <fx.h>

namespace Korvane {

// Patterns of the identifier checks, compiled once before main runs and
// read-only afterwards.
namespace Expressions {
extern const FX::FXRex date;      // 2024.01.31
extern const FX::FXRex bankreg;   // domestic bank account number
extern const FX::FXRex ibanreg;   // IBAN, optionally after "IBAN: "
extern const FX::FXRex vatreg;    // Hungarian tax number 12345678-1-12
extern const FX::FXRex doublereg; // a number, with "." or "," as decimal mark
}

// Finds a domestic bank account number inside a longer text.
extern const FX::FXRex ex;

}

#endif
