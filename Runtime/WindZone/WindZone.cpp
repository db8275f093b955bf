// The wind zone component, the list of active zones, the wind a zone gives a box, and gradient noise.
#include "Runtime/WindZone/WindZone.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Time/TimeManager.h"
#include "Runtime/Transform/Transform.h"

// Links the node in just before the sentinel, which is the tail of the circle. A node that is
// already linked is unlinked first, so listing it twice moves it to the end instead of breaking
// its old neighbours' links.
void WindZoneList::PushBack(WindZoneListNode& node)
{
    if (node.IsLinked())
        Remove(node);
    // The root's prev must change last, because it still names the old tail that has to point at
    // the new node. In an empty list the old tail is the root itself, so the same four writes also
    // set the root's next.
    node.prev = m_Root.prev;
    node.next = &m_Root;
    m_Root.prev->next = &node;
    m_Root.prev = &node;
}

// Needs no list argument, since a node's two neighbours are enough to unlink it and the sentinel
// removes any special case for head or tail. Removing an unlinked node does nothing.
void WindZoneList::Remove(WindZoneListNode& node)
{
    if (!node.IsLinked())
        return;
    node.prev->next = node.next;
    node.next->prev = node.prev;
    // A null next is what IsLinked tests. Without this reset, a second Remove would write through
    // stale neighbours.
    node.prev = node.next = nullptr;
}

// Walks the whole circle, so the cost grows with the list; IsEmpty answers the zero case at once.
size_t WindZoneList::Count() const
{
    size_t n = 0;
    for (const WindZoneListNode* node = m_Root.next; node != &m_Root; node = node->next)
        ++n;
    return n;
}

WindZoneList& GetActiveWindZones()
{
    static WindZoneList zones;
    return zones;
}

// ForEach dereferences owner without a check, so it is set here, before the node can be listed.
WindZone::WindZone(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) { m_ListNode.owner = this; }

// Unlinks a zone that is still listed, so the list keeps no pointer into freed memory. After
// RemoveFromManager this has no effect.
WindZone::~WindZone() { WindZoneList::Remove(m_ListNode); }

void WindZone::AddToManager() { GetActiveWindZones().PushBack(m_ListNode); }

void WindZone::RemoveFromManager() { WindZoneList::Remove(m_ListNode); }

Vector4f WindZone::ComputeWindForce(const AABB& box, float time) const
{
    const Vector3f c = box.GetCenter();
    // The first cosine repeats every 2 / frequency seconds, which is 200 s at 0.01. The x and z
    // terms shift the phase by place, so boxes apart from each other do not pulse in step; height
    // has no influence.
    const float phase = time * 3.1415927f * m_WindPulseFrequency + 0.1f * c.x + 0.1f * c.z;
    // The three cosines sum to at most 3 in size, so the pulse stays within about 1 plus or minus
    // the magnitude. With magnitude 0.5 and phase 0 it is 1 + 0.5 * 0.333 * 3 = 1.4995.
    float pulse =
        1.0f + m_WindPulseMagnitude * 0.333f * (std::cos(phase) + std::cos(0.375f * phase) + std::cos(0.05f * phase));
    GameObject* gameObject = const_cast<WindZone*>(this)->GetGameObjectPtr();
    // Without a transform, a directional zone blows along world +z and a spherical one sits at the
    // origin.
    Transform* transform = gameObject != nullptr ? gameObject->GetTransformPtr() : nullptr;
    Vector3f direction(0, 0, 1);
    if (m_Mode != kDirectional)
    {
        const Vector3f p = transform != nullptr ? transform->GetPosition() : Vector3f(0, 0, 0);
        // The falloff follows the squared distance to the box: with radius 20, a box 10 away gets
        // 1 - 100 / 400 = 0.75, and one 20 away gets 0.
        const float f = 1.0f - SqrDistancePointAABB(p, box) / (m_Radius * m_Radius);
        // Written as a negated test so that a NaN, as from 0 / 0 with a zero radius, also ends in
        // no wind.
        if (!(f > 0.0f))
            return Vector4f(0, 0, 0, 0);
        pulse *= f;
        // A box whose upper middle is the zone's own position has no direction from it: no push rather
        // than a NaN from normalising a zero vector.
        const Vector3f towards = Vector3f(c.x, c.y + box.GetExtent().y * 0.5f, c.z) - p;
        const float length = Magnitude(towards);
        direction = length > 0.0f ? towards / length : Vector3f(0, 0, 0);
    }
    else if (transform != nullptr)
        direction = Normalize(transform->TransformDirection(Vector3f(0, 0, 1)));
    // The main strength scales the vector alone. Turbulence in w depends on the pulse and falloff,
    // so it remains even where the direction is zero.
    const Vector3f wind = direction * (pulse * m_WindMain);
    return Vector4f(wind.x, wind.y, wind.z, pulse * m_WindTurbulence);
}

// Vectors of opposing zones cancel, while their turbulence values add up. An empty list gives all
// zeros.
Vector4f ComputeTotalWind(const WindZoneList& zones, const AABB& box, float time)
{
    Vector4f total(0, 0, 0, 0);
    zones.ForEach(
        [&](const WindZone& zone)
        {
            const Vector4f w = zone.ComputeWindForce(box, time);
            total = Vector4f(total.x + w.x, total.y + w.y, total.z + w.z, total.w + w.w);
        });
    return total;
}

Vector4f ComputeTotalWind(const WindZoneList& zones, const AABB& box)
{
    const TimeManager* time = GetTimeManagerPtr();
    // With no time manager the time is 0, which leaves the pulse to vary by position alone.
    return ComputeTotalWind(zones, box, time != nullptr ? float(time->GetTimeSinceLevelLoad()) : 0.0f);
}

namespace
{
// The reference permutation of improved noise, repeated once so that hashes need no wrap.
constexpr unsigned char kPermutation[256] = {
    151, 160, 137, 91,  90,  15,  131, 13,  201, 95,  96,  53,  194, 233, 7,   225, 140, 36,  103, 30,  69,  142,
    8,   99,  37,  240, 21,  10,  23,  190, 6,   148, 247, 120, 234, 75,  0,   26,  197, 62,  94,  252, 219, 203,
    117, 35,  11,  32,  57,  177, 33,  88,  237, 149, 56,  87,  174, 20,  125, 136, 171, 168, 68,  175, 74,  165,
    71,  134, 139, 48,  27,  166, 77,  146, 158, 231, 83,  111, 229, 122, 60,  211, 133, 230, 220, 105, 92,  41,
    55,  46,  245, 40,  244, 102, 143, 54,  65,  25,  63,  161, 1,   216, 80,  73,  209, 76,  132, 187, 208, 89,
    18,  169, 200, 196, 135, 130, 116, 188, 159, 86,  164, 100, 109, 198, 173, 186, 3,   64,  52,  217, 226, 250,
    124, 123, 5,   202, 38,  147, 118, 126, 255, 82,  85,  212, 207, 206, 59,  227, 47,  16,  58,  17,  182, 189,
    28,  42,  223, 183, 170, 213, 119, 248, 152, 2,   44,  154, 163, 70,  221, 153, 101, 155, 167, 43,  172, 9,
    129, 22,  39,  253, 19,  98,  108, 110, 79,  113, 224, 232, 178, 185, 112, 104, 218, 246, 97,  228, 251, 34,
    242, 193, 238, 210, 144, 12,  191, 179, 162, 241, 81,  51,  145, 235, 249, 14,  239, 107, 49,  192, 214, 31,
    181, 199, 106, 157, 184, 84,  204, 176, 115, 121, 50,  45,  127, 4,   150, 254, 138, 236, 205, 93,  222, 114,
    67,  29,  24,  72,  243, 141, 128, 195, 78,  66,  215, 61,  156, 180};

// The mask wraps the index: A + 1 can reach 255 + 255 + 1 = 511, which reads entry 255.
int Perm(int i) { return kPermutation[i & 255]; }

// Maps 0 to 0, 0.5 to 0.5 and 1 to 1, with zero first and second derivatives at both ends, so
// neighbouring cells join without a crease.
float Fade(float t) { return t * t * t * (t * (t * 6.0f - 15.0f) + 10.0f); }

// The weight comes first, unlike in std::lerp.
float Lerp(float t, float a, float b) { return a + t * (b - a); }

// The twelve edge directions by the low four hash bits (z is 0 here).
float Gradient(int hash, float x, float y, float z)
{
    // Bits 0 and 1 choose the signs, and the whole value chooses the axes: h = 1 gives -x + y, and
    // h = 12 gives y + x.
    const int h = hash & 15;
    const float u = h < 8 ? x : y;
    const float v = h < 4 ? y : (h == 12 || h == 14 ? x : z);
    return ((h & 1) == 0 ? u : -u) + ((h & 2) == 0 ? v : -v);
}
} // namespace

float PerlinNoise2D(float x, float y)
{
    x = std::fabs(x);
    y = std::fabs(y);
    const float fx = std::floor(x), fy = std::floor(y);
    // Huge or NaN inputs would overflow the cell's integer: they count as cell 0.
    const int X = std::isfinite(fx) && fx < 16777216.0f ? int(fx) & 255 : 0;
    const int Y = std::isfinite(fy) && fy < 16777216.0f ? int(fy) & 255 : 0;
    // An infinite or NaN coordinate is placed on the cell's edge, so no NaN reaches the blend.
    x = std::isfinite(x) ? std::min(x - fx, 1.0f) : 0.0f;
    y = std::isfinite(y) ? std::min(y - fy, 1.0f) : 0.0f;
    const float u = Fade(x), v = Fade(y);
    // Hashes the four corners: AA is (X, Y), AB is (X, Y + 1), BA is (X + 1, Y) and BB is (X + 1,
    // Y + 1). Cell 255 borders cell 0 through the mask, so the pattern repeats every 256 units.
    const int A = Perm(X) + Y, AA = Perm(A), AB = Perm(A + 1);
    const int B = Perm(X + 1) + Y, BA = Perm(B), BB = Perm(B + 1);
    // Each gradient takes the offset from its own corner, hence the - 1.0f terms. Blending runs
    // along x by u, then along y by v.
    return Lerp(v, Lerp(u, Gradient(Perm(AA), x, y, 0.0f), Gradient(Perm(BA), x - 1.0f, y, 0.0f)),
                Lerp(u, Gradient(Perm(AB), x, y - 1.0f, 0.0f), Gradient(Perm(BB), x - 1.0f, y - 1.0f, 0.0f)));
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(WindZone)
VORNA_REGISTER_CLASS(WindZone, Behaviour, kConcrete)
