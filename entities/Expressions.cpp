/*
 * Defines the shared patterns: those in `Expressions` are anchored at both ends and so judge a
 * whole string, while `ex` has no anchors.
 */
#include "Expressions.h"

namespace Korvane {

namespace Expressions {
const FX::FXRex date("^[\\d]{4,4}\\.(01|02|03|04|05|06|07|08|09|10|11|12)\\.[0123]\\d$");
const FX::FXRex bankreg("^[\\d]{8,8}[-\\s]?[\\d]{8,8}([-\\s]?[\\d]{8,8})?$");
const FX::FXRex ibanreg("^(IBAN: )?[A-Z]{2,2}[\\d]{2,2}([\\s]?[A-Z\\d]{4,4}){0,7}([\\s]?([A-Z\\d]){1,4})?$");
const FX::FXRex vatreg("^[\\d]{8,8}[-\\s][\\d]{1,1}[-\\s][\\d]{2,2}$");
const FX::FXRex doublereg("^[-]?[\\d]+[.,]?[\\d]*$");
}

const FX::FXRex ex("\\d{8}[- ]\\d{8}([- ]\\d{8})?");

}
