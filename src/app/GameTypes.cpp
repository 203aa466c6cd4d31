#include "app/GameTypes.h"

#include "app/demo/DemoTypes.h"
#include "platform/media/MediaTypes.h"
#include "platform/scene/TypeRegistry.h"
#include "platform/ui/UiTypes.h"

void registerAllTypes(rt::TypeRegistry& r) {
    rt::registerMediaTypes(r);
    rt::registerUiTypes(r);
    registerDemoTypes(r);
}
