/*
 * Builds count-down text by zero-padding the digits, then spacing the last two.
 */
#include "levels/CountdownLabel.h"

#include <cstdlib>

std::string SpacedTwoDigits(int value) {
    // Widening before llabs keeps the lowest int from overflowing.
    std::string digits = std::to_string(std::llabs(static_cast<long long>(value)));
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    digits.insert(digits.size() - 1, 1, ' ');
    return value < 0 ? "-" + digits : digits;
}

std::string CountdownLabel(int minutes, int seconds) {
    return SpacedTwoDigits(minutes) + " : " + SpacedTwoDigits(seconds);
}
