// The framework's text functions, on the toolkit's comparison (ASCII letter case ignored). Only
// Format looks at the user's locale, for its separators; Str and Val write and read "." as the
// decimal point everywhere.
#pragma once

#include "TextToolkit.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace Text {

// The number written by a pattern of '0' (a digit always shown), '#' (a digit shown when needed) and
// ',' (thousands separator) before an optional '.' and its '0'/'#' places; text before and after the
// number part is copied. The number shows the decimal and thousands separators of the user's
// numeric locale ("2,5" under German, "2.5" under C or English); the rounding never depends on it. Rounds half away
// from zero on the exact value of the double ("0" makes 3 of 2.5, "0.0" makes 0.1 of 0.05). A result that rounds to
// zero has no minus sign. Not-a-number is written "NaN", infinities "Inf" and "-Inf".
std::string Format(double value, std::string_view pattern);

// The decimal text of a number: an integer with all its digits, a double with up to 7 significant
// digits and in exponent form when it needs more (Str(2.5) is "2.5", Str(1e10) is "1e+10").
std::string Str(std::int64_t value);
std::string Str(double value);

// The number at the start of text after leading blanks: a decimal number with optional sign,
// fraction and exponent, or after "&h", "&o" or "&b" a hexadecimal, octal or binary one. 0 when
// there is none. Reading stops at the first character that does not belong to the number.
double Val(std::string_view text);

// Upper-case hexadecimal digits without leading zeros; a negative value shows its two's complement
// in the width of its type (Hex(int32_t{-1}) is "FFFFFFFF").
std::string Hex(std::int32_t value);
std::string Hex(std::int64_t value);

// Field number n (from 1) of text split at separator, compared without regard to case; "" when the
// text has fewer fields or n is below 1. The whole text is field 1 when separator does not occur.
std::string_view NthField(std::string_view text, std::string_view separator, int n);

} // namespace Text
