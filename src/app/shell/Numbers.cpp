/*
 * Checks the shape of a text by hand before the C library converts it, so that a text which is not
 * wholly a number, or does not fit, becomes nullopt and not a partial or clamped value.
 */
#include "app/shell/Numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace shell {

namespace {
bool isDigit(char c) { return c >= '0' && c <= '9'; }
} // namespace

std::optional<int64_t> parseInteger(const std::string& text) {
    size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    if (i == text.size()) return std::nullopt;
    for (size_t k = i; k < text.size(); ++k)
        if (!isDigit(text[k])) return std::nullopt;
    // strtoll clamps an overflowing number and tells so only through errno, which it never resets;
    // hence the clearing first. "9223372036854775808" ends here as nullopt.
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno == ERANGE || end != text.c_str() + text.size()) return std::nullopt;
    return int64_t(v);
}

std::optional<double> parseDecimal(const std::string& text) {
    // Check the shape first: strtod alone would take hex, "inf", "nan" and leading spaces.
    size_t i = 0, n = text.size();
    if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
    size_t digits = 0;
    while (i < n && isDigit(text[i])) ++i, ++digits;
    if (i < n && text[i] == '.') {
        ++i;
        while (i < n && isDigit(text[i])) ++i, ++digits;
    }
    // Digits on both sides of the point count together: "5." and ".5" pass, "." and "+" do not.
    if (digits == 0) return std::nullopt;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        if (i < n && (text[i] == '+' || text[i] == '-')) ++i;
        size_t expDigits = 0;
        while (i < n && isDigit(text[i])) ++i, ++expDigits;
        if (expDigits == 0) return std::nullopt;
    }
    if (i != n) return std::nullopt;
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // "1e999" has a good shape but converts to infinity, so it is refused here.
    if (end != text.c_str() + n || !std::isfinite(v)) return std::nullopt;
    return v;
}

} // namespace shell
