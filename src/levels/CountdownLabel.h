#pragma once
#include <string>

// The count-down's number format: at least two digits with one space between the tens and the
// units digit, leading zero kept ("0 6", "4 4", "0 0"); extra digits stay in front ("12 3").
std::string SpacedTwoDigits(int value);

// Minutes and seconds as the count-down label shows them: "0 6 : 4 4".
std::string CountdownLabel(int minutes, int seconds);
