#include "platform/NumberText.h"

#include <locale.h>

#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <vector>

namespace vorlik {

namespace {

locale_t CLocale() {
    static locale_t locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
    return locale;
}

// Switches the calling thread to the C locale for one conversion; other threads are untouched.
class ScopedCLocale {
public:
    ScopedCLocale() : previous_(uselocale(CLocale())) {}
    ~ScopedCLocale() { uselocale(previous_); }
    ScopedCLocale(const ScopedCLocale&) = delete;
    ScopedCLocale& operator=(const ScopedCLocale&) = delete;

private:
    locale_t previous_;
};

}  // namespace

std::string CFormatV(const char* format, va_list args) {
    ScopedCLocale scope;
    char buffer[256];
    va_list copy;
    va_copy(copy, args);
    int length = std::vsnprintf(buffer, sizeof buffer, format, copy);
    va_end(copy);
    if (length < 0) return std::string();
    if (static_cast<size_t>(length) < sizeof buffer) return std::string(buffer, static_cast<size_t>(length));
    std::vector<char> large(static_cast<size_t>(length) + 1);
    std::vsnprintf(large.data(), large.size(), format, args);
    return std::string(large.data(), static_cast<size_t>(length));
}

std::string CFormat(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text = CFormatV(format, args);
    va_end(args);
    return text;
}

std::string FormatG(double value) { return CFormat("%g", value); }

std::string FormatExact(double value) {
    std::string text = FormatG(value);
    if (!std::isfinite(value) || CAtof(text) == value) return text;
    for (int digits = 7; digits <= 17; ++digits) {
        text = CFormat("%.*g", digits, value);
        if (CAtof(text) == value) break;
    }
    return text;
}

std::string CFormatExact(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::string text;
    const char* p = format;
    while (*p != '\0') {
        if (*p != '%') {
            text += *p++;
            continue;
        }
        const char* start = p++;
        if (*p == '%') {
            text += '%';
            ++p;
            continue;
        }
        while (*p != '\0' && std::strchr("-+ #0123456789.*hlLqjzt", *p) != nullptr) ++p;
        if (*p == '\0') {
            text.append(start);
            break;
        }
        const char conversion = *p++;
        const std::string directive(start, static_cast<size_t>(p - start));
        const bool isLong = directive.find('l') != std::string::npos;
        switch (conversion) {
            case 'g':
                if (directive == "%g") {
                    text += FormatExact(va_arg(args, double));
                    break;
                }
                [[fallthrough]];
            case 'G':
            case 'e':
            case 'E':
            case 'f':
            case 'F':
                text += CFormat(directive.c_str(), va_arg(args, double));
                break;
            case 'd':
            case 'i':
            case 'c':
                text += isLong ? CFormat(directive.c_str(), va_arg(args, long)) : CFormat(directive.c_str(), va_arg(args, int));
                break;
            case 'u':
            case 'x':
            case 'X':
            case 'o':
                text += isLong ? CFormat(directive.c_str(), va_arg(args, unsigned long))
                               : CFormat(directive.c_str(), va_arg(args, unsigned));
                break;
            case 's':
                text += CFormat(directive.c_str(), va_arg(args, const char*));
                break;
            default:
                text += directive;
                break;
        }
    }
    va_end(args);
    return text;
}

double CStrtod(const char* text, size_t* consumed) {
    char* end = nullptr;
    double value = strtod_l(text, &end, CLocale());
    if (consumed) *consumed = static_cast<size_t>(end - text);
    return value;
}

bool CWholeReal(const std::string& text, double& value) {
    value = 0.0;
    // strtod skips leading white space (of the C locale), and a NUL byte would hide what follows it.
    if (text.empty() || text[0] == ' ' || (text[0] >= '\t' && text[0] <= '\r') ||
        text.find('\0') != std::string::npos)
        return false;
    size_t consumed = 0;
    const double number = CStrtod(text.c_str(), &consumed);
    if (consumed != text.size()) return false;
    value = number;
    return true;
}

bool CWholeInt(const std::string& text, int& value) {
    value = 0;
    size_t at = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (at == text.size()) return false;
    long long number = 0;
    for (size_t i = at; i < text.size(); ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        number = number * 10 + (text[i] - '0');
        if (number > static_cast<long long>(INT_MAX) + 1) return false;
    }
    if (text[0] == '-') number = -number;
    if (number < INT_MIN || number > INT_MAX) return false;
    value = static_cast<int>(number);
    return true;
}

double CAtof(const std::string& text) { return strtod_l(text.c_str(), nullptr, CLocale()); }

int CAtoi(const std::string& text) {
    // atoi is strtol narrowed to int; do the same without undefined behaviour on overflow.
    long value = strtol_l(text.c_str(), nullptr, 10, CLocale());
    return static_cast<int>(value);
}

}  // namespace vorlik
