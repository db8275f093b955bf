// Batched ray-cast segments and the two box routines the ray-cast service runs over a batch.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Math/Vector3.h"

class AABB;
class MinMaxAABB;

struct RaySegment
{
    int32_t tag;
    Vector3f start;
    Vector3f end;
};

// Component-wise minimum and maximum of every start and end point; the empty box for no segments.
MinMaxAABB SegmentBatchBounds(const RaySegment* segments, size_t count);
// True when the box around the segment overlaps (or touches) at least one of the boxes.
bool SegmentBoxOverlapsAny(const RaySegment& segment, const AABB* boxes, size_t count);
