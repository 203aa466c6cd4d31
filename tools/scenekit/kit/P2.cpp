/*
 * Length and direction of a ground vector; a near-zero vector normalizes to +Z, avoiding division
 * by zero.
 */
#include "kit/P2.h"

#include <cmath>

namespace scenekit {

double P2::length() const { return std::sqrt(x * x + z * z); }

P2 P2::normalized() const {
    double l = length();
    return l > 1e-12 ? P2{x / l, z / l} : P2{0, 1};
}

} // namespace scenekit
