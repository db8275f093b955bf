// An animator's runtime memory (the AvatarMemory and everything it reaches: the controller memory, the
// state machine memories, the layers' transition snapshots, the layer weights and the parameters) written
// into one relocatable block: every reference inside is a self-relative offset pointer, so the block can
// be moved with a plain byte copy to any 16-aligned address. Main thread only, never during evaluation.
#pragma once

#include <cstddef>

namespace kinetra
{
struct AvatarMemory;
namespace memory
{
class Allocator;
}

struct AvatarMemoryCopy
{
    AvatarMemory* memory = nullptr; // one block of the destination allocator; null when it failed
    size_t size = 0;                // the same for every copy of one binding's memory
};

// Writes the memory in the running layout into a temporary buffer and copies it into one allocation of
// `destination` (alignment 16).
AvatarMemoryCopy CopyAvatarMemory(const AvatarMemory& memory, memory::Allocator& destination);

} // namespace kinetra
