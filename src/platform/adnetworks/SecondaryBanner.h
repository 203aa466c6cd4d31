#pragma once
#include <functional>
#include <string>

#include "platform/adnetworks/Fwd.h"

namespace rt {

// The secondary network's one banner. Made and owned by SecondaryAdNetwork.
class SecondaryBanner {
public:
    enum class Position { TopLeft, TopCenter, TopRight, BottomLeft, BottomCenter, BottomRight, Center };

    explicit SecondaryBanner(SecondaryAdNetwork& network) : network_(network) {}

    void setPosition(Position p);
    Position position() const { return position_; }
    // Exactly one of the callbacks is called, later, on the main loop.
    void load(const std::string& placement, std::function<void()> onLoad,
              std::function<void(const std::string& message)> onError);
    bool isLoaded() const { return loaded_; }

private:
    friend class SecondaryAdNetwork;
    SecondaryAdNetwork& network_;
    Position position_ = Position::BottomCenter;
    bool loaded_ = false;
};

} // namespace rt
