#pragma once

namespace rt {
class TypeRegistry;
}

// The demo scene's components (DemoSpinner, DemoBeacon).
void registerDemoTypes(rt::TypeRegistry& r);
