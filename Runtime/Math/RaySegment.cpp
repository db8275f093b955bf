// Bounds of a segment batch and the segment-box overlap test.
#include "Runtime/Math/RaySegment.h"

#include <cmath>

#include "Runtime/Math/AABB.h"

// Folds the end points of a batch into one box, and tests a single segment against a list of
// boxes, stopping at the first hit. The test sees only the segment's own axis-aligned box, so a
// diagonal segment can match a box it passes beside.
MinMaxAABB SegmentBatchBounds(const RaySegment* segments, size_t count)
{
    MinMaxAABB bounds;
    for (size_t i = 0; i < count; ++i)
    {
        bounds.Encapsulate(segments[i].start);
        bounds.Encapsulate(segments[i].end);
    }
    return bounds;
}

bool SegmentBoxOverlapsAny(const RaySegment& segment, const AABB* boxes, size_t count)
{
    const Vector3f half = (segment.end - segment.start) / 2.0f;
    const Vector3f center = segment.start + half;
    const Vector3f extent = Abs(half);
    for (size_t i = 0; i < count; ++i)
    {
        const AABB& box = boxes[i];
        bool overlaps = true;
        // One separated axis rules the box out and ends this loop early.
        for (int axis = 0; axis < 3 && overlaps; ++axis)
            overlaps = std::fabs(center[axis] - box.m_Center[axis]) <= extent[axis] + box.m_Extent[axis];
        if (overlaps)
            return true;
    }
    return false;
}
