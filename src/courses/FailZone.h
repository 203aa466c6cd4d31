#pragma once
#include <string>

#include "platform/core/Component.h"
#include "platform/scene/Fwd.h"

// Scene data on a coin course's failure zone (tag "CLOSE"): what kind of fall it is, so the
// failed panel can say where the bus went. "water", "gap" or "drop"; any other kind (or a zone
// without this component) is told as leaving the course.
class FailZone : public rt::Component {
public:
    std::string kind;

    // The failed panel's words for a fall into this kind of zone (a LevelEnd text).
    static const char* Reason(const std::string& kind);
    static void describe(rt::TypeBuilder<FailZone>& t);
};
