#pragma once
// Checked access to the per-level lists of the route components. The scenes promise an entry for
// every level they use; a scene that breaks the promise stops the game with a message naming
// the list and the index instead of reading past the end of it.
#include <string>
#include <vector>

#include "platform/core/FatalError.h"

template <class T>
const T& routeEntry(const std::vector<T>& list, int index, const char* listName) {
    if (index < 0 || size_t(index) >= list.size())
        throw rt::FatalError(std::string(listName) + " has no entry " + std::to_string(index) + " (it has " +
                             std::to_string(list.size()) + ")");
    return list[size_t(index)];
}
