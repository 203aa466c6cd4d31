/*
 * Puts the two demo components into the registry, each under its class name.
 */
#include "app/demo/DemoTypes.h"

#include "app/demo/DemoBeacon.h"
#include "app/demo/DemoSpinner.h"
#include "platform/scene/TypeRegistry.h"

void registerDemoTypes(rt::TypeRegistry& r) {
    r.add<DemoSpinner>("DemoSpinner");
    r.add<DemoBeacon>("DemoBeacon");
}
