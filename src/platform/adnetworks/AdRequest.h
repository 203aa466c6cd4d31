#pragma once

namespace rt {

// An ad request. Empty: the simulated networks target nothing, but the type keeps the call shape
// of a real network, where a request carries keywords and extras.
struct AdRequest {};

// The primary network's global settings applied to every request.
struct RequestConfiguration {
    enum class ChildDirected { Unspecified, Yes, No };
    ChildDirected tagForChildDirectedTreatment = ChildDirected::Unspecified;
};

} // namespace rt
