#pragma once
// Outside text (a scene file, a script, the command line) as it goes into a message: a message
// must stay one readable line however large or strange the input was.
#include <cstddef>
#include <string>
#include <string_view>

namespace rt {

// At most this many bytes of outside text are quoted in a message.
inline constexpr size_t kMaxQuoted = 80;

// `s` in single quotes, control bytes escaped (\n, \t, \xNN), cut after `max` bytes with the
// full length said: 'aaaa...' (12345 bytes).
std::string inQuotes(std::string_view s, size_t max = kMaxQuoted);

// The same escaping and cutting without the quotes, for a message that comes from a library
// and may carry input in it.
std::string clipped(std::string_view s, size_t max = 4 * kMaxQuoted);

} // namespace rt
