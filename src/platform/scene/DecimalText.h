#pragma once

namespace rt {

// A decimal number's text as the double nearest to it, by the standard library's exact reader
// where it has one (much quicker than strtod on the 17 digits a model exporter writes). The same
// double as strtod gives, or false: the caller then asks strtod (always false in the browser,
// whose library has no such reader).
class DecimalText {
public:
    // [first, last) must be a JSON number.
    static bool read(const char* first, const char* last, double& out);
};

} // namespace rt
