#pragma once
#include <cstdint>
#include <optional>
#include <string>

namespace shell {

// Strict number reading for command lines and scripts: the whole text must be the number, with
// no spaces, no trailing garbage, no hex, no "inf" or "nan".

// Decimal digits with an optional sign; nullopt when malformed or outside int64.
std::optional<int64_t> parseInteger(const std::string& text);
// [sign] digits [. digits] [e [sign] digits], or [sign] . digits; nullopt when malformed or not
// finite.
std::optional<double> parseDecimal(const std::string& text);

} // namespace shell
