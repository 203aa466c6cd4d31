// The browser's parse ahead: no threads there, so the whole text is parsed at once.
#include "platform/scene/ParseAhead.h"

namespace rt {

bool ParseAhead::threaded() { return false; }

void ParseAhead::start() { parseAll(false); }

} // namespace rt
