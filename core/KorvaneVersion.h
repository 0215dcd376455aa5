#ifndef KORVANE_KORVANEVERSION_H
#define KORVANE_KORVANEVERSION_H

namespace Korvane {

// The program's version text, the same everywhere it is shown or sent.
constexpr const char VERSION[] = "2020.06.30";

}

#endif
