// Game.EarClipTriangulator: ear clipping of a simple polygon walked counter-clockwise, with a guard count
// that gives up on outlines that are not simple.
#include "Game.gen.h"
#include "scripts/game/spritemesh/SpriteMeshSupport.h"

using namespace spritemesh;
using zentu::vm::ZentuMethod;
using PointList = System_Collections_Generic_List_1_VornaEngine_Vector2_t;
using EarClipTriangulatorIndexList = System_Collections_Generic_List_1_Int32_t;

namespace
{

// The smallest normal float: a corner must turn counter-clockwise by at least this to be an ear.
constexpr float kMinimumTurn = 1.1754944e-38f;

V2 PointAt(Game::EarClipTriangulator* self, int32_t index)
{
    return Call_System_Collections_Generic_List_1_VornaEngine_Vector2_get_Item_Int32(self->Points, index);
}
int32_t PointCount(Game::EarClipTriangulator* self)
{
    return Call_System_Collections_Generic_List_1_VornaEngine_Vector2_get_Count(self->Points);
}
float Cross(V2 origin, V2 a, V2 b) { return (a.x - origin.x) * (b.y - origin.y) - (a.y - origin.y) * (b.x - origin.x); }

} // namespace

void Game_EarClipTriangulator_ctor_VornaEngine_Vector2Array(Game::EarClipTriangulator* self, ManagedArray* points_,
                                                            const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->Points = New_System_Collections_Generic_List_1_VornaEngine_Vector2();
    // A missing array raises NullReferenceException here.
    const int32_t n = Length(points_);
    PointList* copy = New_System_Collections_Generic_List_1_VornaEngine_Vector2();
    for (int32_t i = 0; i < n; ++i)
        Call_System_Collections_Generic_List_1_VornaEngine_Vector2_Add_T(copy, At<V2>(points_, i));
    self->Points = copy;
}

float Game_EarClipTriangulator_Area(Game::EarClipTriangulator* self, const ZentuMethod*)
{
    const int32_t n = PointCount(self);
    float sum = 0.0f;
    for (int32_t p = n - 1, q = 0; q < n; p = q++)
    {
        const V2 a = PointAt(self, p);
        const V2 b = PointAt(self, q);
        sum += a.x * b.y - b.x * a.y;
    }
    return sum * 0.5f;
}

bool Game_EarClipTriangulator_InsideTriangle_VornaEngine_Vector2_VornaEngine_Vector2_VornaEngine_Vector2_VornaEngine_Vector2(
    V2 A_, V2 B_, V2 C_, V2 P_, const ZentuMethod*)
{
    return Cross(B_, C_, P_) >= 0.0f && Cross(C_, A_, P_) >= 0.0f && Cross(A_, B_, P_) >= 0.0f;
}

bool Game_EarClipTriangulator_Snip_Int32_Int32_Int32_Int32_Int32Array(Game::EarClipTriangulator* self, int32_t u_,
                                                                      int32_t v_, int32_t w_, int32_t n_,
                                                                      ManagedArray* V_, const ZentuMethod*)
{
    const V2 a = PointAt(self, At<int32_t>(V_, u_));
    const V2 b = PointAt(self, At<int32_t>(V_, v_));
    const V2 c = PointAt(self, At<int32_t>(V_, w_));
    // Written as "not at least": a turn that is not a number (a point with a NaN coordinate) is no ear
    // either, so such an outline ends on the guard count instead of clipping triangles of NaN points.
    if (!(Cross(a, b, c) >= kMinimumTurn))
        return false;
    for (int32_t p = 0; p < n_; ++p)
    {
        if (p == u_ || p == v_ || p == w_)
            continue;
        if (Game::EarClipTriangulator::InsideTriangle(a, b, c, PointAt(self, At<int32_t>(V_, p))))
            return false;
    }
    return true;
}

ManagedArray* Game_EarClipTriangulator_Triangulate(Game::EarClipTriangulator* self, const ZentuMethod*)
{
    EarClipTriangulatorIndexList* indices = New_System_Collections_Generic_List_1_Int32();
    const int32_t n = PointCount(self);
    auto toArray = [&](bool reversed)
    {
        const int32_t count = Call_System_Collections_Generic_List_1_Int32_get_Count(indices);
        ManagedArray* result = NewArray(zentu::gen::kType_System_Int32, count);
        for (int32_t i = 0; i < count; ++i)
            At<int32_t>(result, i) =
                Call_System_Collections_Generic_List_1_Int32_get_Item_Int32(indices, reversed ? count - 1 - i : i);
        return result;
    };
    if (n < 3)
        return toArray(false);

    // V walks the outline counter-clockwise whatever its given order.
    ManagedArray* V = NewArray(zentu::gen::kType_System_Int32, n);
    const bool counterClockwise = self->Area() > 0.0f;
    for (int32_t i = 0; i < n; ++i)
        At<int32_t>(V, i) = counterClockwise ? i : n - 1 - i;

    int32_t nv = n;
    int32_t count = 2 * nv;
    for (int32_t v = nv - 1; nv > 2;)
    {
        // No ear found in a whole round: the outline is not simple or is degenerate. What was clipped
        // so far is the answer, in clipping order.
        if (count <= 0)
            return toArray(false);
        --count;
        int32_t u = v;
        if (u >= nv)
            u = 0;
        v = u + 1;
        if (v >= nv)
            v = 0;
        int32_t w = v + 1;
        if (w >= nv)
            w = 0;
        if (self->Snip(u, v, w, nv, V))
        {
            Call_System_Collections_Generic_List_1_Int32_Add_T(indices, At<int32_t>(V, u));
            Call_System_Collections_Generic_List_1_Int32_Add_T(indices, At<int32_t>(V, v));
            Call_System_Collections_Generic_List_1_Int32_Add_T(indices, At<int32_t>(V, w));
            for (int32_t s = v, t = v + 1; t < nv; ++s, ++t)
                At<int32_t>(V, s) = At<int32_t>(V, t);
            --nv;
            count = 2 * nv;
        }
    }
    // Clockwise triangles (x right, y up), in reverse clipping order.
    return toArray(true);
}
