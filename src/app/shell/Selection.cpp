#include "app/shell/Selection.h"

#include "frontend/MenuManager.h"

namespace shell {

void Selection::apply(std::optional<int> level, std::optional<int> bus) {
    if (level) MenuManager::Level_num = MenuManager::Level_num1 = MenuManager::Level_num2 = *level;
    if (bus) MenuManager::Carnum = *bus;
}

} // namespace shell
