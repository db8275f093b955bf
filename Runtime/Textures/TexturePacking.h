// Packing several 2D textures into one atlas: a binary space-partitioning placement that grows the atlas by
// powers of two, then shrinks the sources, and copies compressed blocks as they are when the sources allow.
#pragma once

#include <cstdint>
#include <memory>

#include "Runtime/Math/Rect.h"

class Texture2D;

// One node of the placement tree: an inner node has both children, a leaf neither.
struct AtlasNode
{
    std::unique_ptr<AtlasNode> left;
    std::unique_ptr<AtlasNode> right;
    float x = 0.0f, y = 0.0f, width = 0.0f, height = 0.0f; // atlas pixels
    bool used = false;

    // The leaf a w x h texture (plus padding) goes to, or null. align keeps cuts on multiples of 4 pixels.
    AtlasNode* Insert(bool align, int32_t w, int32_t h, int32_t pad);
    void Reset();
    void FreeChildren();
};

// Copies the textures into the atlas and writes each one's rectangle in normalised atlas coordinates
// (a null entry gets 0, 0, 0, 0; the same texture twice is packed once). False, with the atlas and the
// rectangles untouched, when nothing fits after 100 rounds of shrinking. With apply the atlas's chains are
// rebuilt (uncompressed formats) and it is uploaded; makeUnreadable drops its readability first.
bool PackTextures(Texture2D& atlas, int32_t maximumSize, int32_t count, Texture2D* const* textures, Rectf* rects,
                  int32_t padding, bool apply, bool makeUnreadable);
// The packing of distinct, non-null textures (rects: one per texture).
bool PackTexturesIntoAtlas(Texture2D& atlas, int32_t maximumSize, int32_t count, Texture2D* const* textures,
                           Rectf* rects, int32_t padding, uint32_t creationFlags);
