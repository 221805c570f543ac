#pragma once
// Conversions between numbers and text that behave as in the C locale whatever the process locale is
// (the GUI toolkit sets the locale from the environment; a decimal comma must never reach a case file).
#include <cstdarg>
#include <string>

namespace vorlik {

// printf-style formatting in the C locale.
std::string CFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string CFormatV(const char* format, va_list args);

// "%g" of the C locale.
std::string FormatG(double value);

// The text a stored number is written with: the "%g" text when it reads back as the same double, else
// the fewest significant digits (up to 17) that do. Not finite: the "%g" text.
std::string FormatExact(double value);
// CFormat in which every plain "%g" (no flags, width or precision) is written as FormatExact; the other
// conversions (%d, %s, %%, and %g with a width or precision) as printf writes them.
std::string CFormatExact(const char* format, ...);

// atof and atoi of the C locale: leading blanks skipped, the longest valid prefix read, 0 when none.
double CAtof(const std::string& text);
int CAtoi(const std::string& text);

// strtod of the C locale; end receives the number of characters consumed (0: no number).
double CStrtod(const char* text, size_t* consumed);

// A field is a number only when the whole field is one: nothing before it, nothing after it (no blank, no
// letter, no second number, no NUL byte). Reals as strtod of the C locale reads them; integers decimal with an
// optional sign and within the range of int (a fraction or an exponent is no integer). False (value 0) for
// any other text.
bool CWholeReal(const std::string& text, double& value);
bool CWholeInt(const std::string& text, int& value);

}  // namespace vorlik
