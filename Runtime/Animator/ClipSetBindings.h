// The clip set bindings of a controller: the bindings of all its clips merged into one numbering of values
// (floats, object references, transform channels), where each clip's curves land in it, the transform
// channels that no clip animates (moved last, with their constant values), and the animation set built from
// that numbering. Main thread only (controller set-up); immutable once made.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Kinetra/AnimationSet.h"
#include "Runtime/Kinetra/ControllerConstant.h"
#include "Runtime/Serialize/PPtr.h"

namespace kinetra
{
namespace memory
{
class Allocator;
}
} // namespace kinetra

// A transform channel: attribute 1 position, 2 rotation, 3 scale.
struct TransformBinding
{
    uint32_t path = 0;
    uint32_t attribute = 0;
};

// Every array and the animation set come from the allocator the bindings were created with.
struct ClipSetBindings
{
    // Animated float properties (not transforms, object references or animator type-8 bindings), in value
    // order.
    uint64_t floatBindingCount = 0;
    GenericBinding* floatBindings = nullptr;
    uint64_t objectBindingCount = 0;
    GenericBinding* objectBindings = nullptr;
    // The first this-many transform bindings are animated in at least one clip; the rest are constant.
    uint64_t animatedTransformCount = 0;
    uint64_t transformBindingCount = 0;
    TransformBinding* transformBindings = nullptr;
    // For every constant transform binding in order, its 3 (position, scale) or 4 (rotation) values.
    uint64_t constantValueCount = 0;
    float* constantValues = nullptr;
    kinetra::AnimationSet* animationSet = nullptr;
};

// Null for a null controller constant or when an allocation fails. Clips that do not resolve, have no loaded
// muscle clip or whose curves do not match their bindings (logged) leave empty entries.
ClipSetBindings* CreateClipSetBindings(const kinetra::ControllerConstant* controller,
                                       const std::vector<PPtr<AnimationClip>>& clips,
                                       kinetra::memory::Allocator& allocator);
void DestroyClipSetBindings(ClipSetBindings* bindings, kinetra::memory::Allocator& allocator);
