#ifndef TIMEANDROUNDING_H
#define TIMEANDROUNDING_H

#include "FXDecimal.h"

// Rounding halves away from zero; the double forms pass through single precision.
double roundToInt(double x);
FXExt::FXDecimal roundToInt(FXExt::FXDecimal x);
double twoDecimals(double x);
FXExt::FXDecimal twoDecimals(FXExt::FXDecimal x);
FX::FXString TWODIGITS(double x);
FX::FXString TWODIGITS(FXExt::FXDecimal x);

// Seconds since 1970-01-01 00:00:00 UTC and their UTC texts.
FX::FXString utc(const long& t);
FX::FXString utc_brief(const long& t);
FX::FXString date(const long& t);
FX::FXString dash_date(const long& t);
long utc(const FX::FXString& text);
long subtractMin(long t, int minutes);

// The local date `daysBack` days before today, as "%04d-%02d-%02d".
FX::FXString localDashDate(int daysBack = 0);

#endif
