#pragma once
// The race-finish trigger of the hurdle course: a rival (an object tagged "FinishRace") that
// reaches this volume first fails the level.
#include "platform/core/Component.h"
#include "platform/scene/Fwd.h"

class CCCClollll : public rt::Component {
public:
    void triggerEntered(const rt::Contact& c) override;
    static void describe(rt::TypeBuilder<CCCClollll>& t);
};
