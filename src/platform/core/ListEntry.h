#pragma once
// Checked access to a list that a scene file fills: a scene that promises an entry for every
// level (bus, clip...) and breaks the promise stops the game with a message naming the list and
// the index, instead of reading past its end.
#include <string>
#include <vector>

#include "platform/core/FatalError.h"

namespace rt {

template <class T>
const T& listEntry(const std::vector<T>& list, int index, const char* listName) {
    if (index < 0 || size_t(index) >= list.size())
        throw FatalError(std::string(listName) + " has no entry " + std::to_string(index) + " (it has " +
                         std::to_string(list.size()) + ")");
    return list[size_t(index)];
}

} // namespace rt
