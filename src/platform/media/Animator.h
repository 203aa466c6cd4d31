#pragma once
#include <map>
#include <string>

#include "platform/core/Component.h"

namespace rt {

template <class T> class TypeBuilder;

// An animation controller reduced to what the game drives: named bool flags ("Open",
// "Walking", ...) and the enabled switch of the component. The renderer reads the flags to
// pose the object (a door swings open, a walker swings its legs).
class Animator : public Component {
public:
    void setBool(const std::string& flag, bool value);
    bool getBool(const std::string& flag) const;
    const std::map<std::string, bool>& flags() const { return flags_; }

    static void describe(TypeBuilder<Animator>& t);

private:
    std::map<std::string, bool> flags_;
};

} // namespace rt
