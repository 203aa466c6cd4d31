// The browser's decimal reader: its library reads no floating-point text, so strtod does.
#include "platform/scene/DecimalText.h"

namespace rt {

bool DecimalText::read(const char*, const char*, double&) { return false; }

} // namespace rt
