#pragma once
#include <string>

#include "platform/ui/Widget.h"

namespace rt {

template <class T> class TypeBuilder;

// A text label.
class Text : public Widget {
public:
    enum class Align { Left, Center, Right };
    std::string text;
    float fontSize = 24;
    Align align = Align::Center;
    static void describe(TypeBuilder<Text>& t);
};

} // namespace rt
