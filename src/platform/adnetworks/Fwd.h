#pragma once
// The classes of the ad networks' module that other headers name without needing their definitions.

namespace rt {

class AdDisplay;
class AdNetworks;
class PrimaryAdNetwork;
class PrimaryBanner;
class SecondaryAdNetwork;

} // namespace rt
