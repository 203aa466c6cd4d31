#include "platform/media/MediaTypes.h"

#include "platform/media/Animator.h"
#include "platform/media/AudioSource.h"
#include "platform/media/Camera.h"
#include "platform/media/Light.h"
#include "platform/media/Renderer.h"
#include "platform/scene/TypeRegistry.h"

namespace rt {

void registerMediaTypes(TypeRegistry& r) {
    r.add<Renderer>("Renderer");
    r.add<Camera>("Camera");
    r.add<Light>("Light");
    r.add<Animator>("Animator");
    r.add<AudioSource>("AudioSource");
}

} // namespace rt
