#include "ads/AdsTypes.h"

#include "ads/ADManager.h"
#include "platform/scene/TypeRegistry.h"

void registerAdsTypes(rt::TypeRegistry& r) { r.add<ADManager>("ADManager"); }
