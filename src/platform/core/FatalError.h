#pragma once
#include <stdexcept>
#include <string>

namespace rt {

// A programming error the runtime refuses to turn into undefined behaviour (for example the use
// of a handle whose object has been destroyed). The executables catch it at the top, print it and
// exit; tests can expect it.
class FatalError : public std::logic_error {
public:
    explicit FatalError(const std::string& what) : std::logic_error(what) {}
};

} // namespace rt
