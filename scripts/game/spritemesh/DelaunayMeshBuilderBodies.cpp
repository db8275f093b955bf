// Game.DelaunayMeshBuilder with Game.IndexTriangle and Game.IndexEdge: the Bowyer-Watson triangulation of
// a point set inside a super-triangle, in single precision, and the flat-mesh object that shows it.
#include <cmath>
#include <vector>

#include "Game.gen.h"
#include "scripts/game/spritemesh/SpriteMeshSupport.h"

using namespace spritemesh;
using zentu::vm::ZentuMethod;
using Triangle = Game::IndexTriangle;

namespace
{

// The smallest positive float: differences below it are zero.
constexpr float kTiny = 1.401298e-45f;

// Edges join two point indices and are the same in either direction.
struct MeshEdge
{
    int32_t p1;
    int32_t p2;
};
bool SameEdge(int32_t a1, int32_t a2, int32_t b1, int32_t b2)
{
    return (a1 == b1 && a2 == b2) || (a1 == b2 && a2 == b1);
}

bool InCircle(V2 p, V2 a, V2 b, V2 c)
{
    return Game::DelaunayMeshBuilder::InCircle(p.x, p.y, a.x, a.y, b.x, b.y, c.x, c.y);
}

// Drops every edge that occurs twice (the inside edges of the removed triangles), keeping the order of
// the rest: each later copy of an edge is removed together with the earlier one.
void RemoveDoubledEdges(std::vector<MeshEdge>& edges)
{
    for (int32_t a = static_cast<int32_t>(edges.size()) - 2; a >= 0; --a)
    {
        int32_t b = static_cast<int32_t>(edges.size()) - 1;
        while (b >= a + 1)
        {
            if (SameEdge(edges[a].p1, edges[a].p2, edges[b].p1, edges[b].p2))
            {
                edges.erase(edges.begin() + b);
                edges.erase(edges.begin() + a);
                b -= 2;
            }
            else
                b -= 1;
        }
    }
}

} // namespace

void Game_IndexTriangle_ctor_Int32_Int32_Int32(Triangle* self, int32_t p1_, int32_t p2_, int32_t p3_,
                                               const ZentuMethod*)
{
    self->P1 = p1_;
    self->P2 = p2_;
    self->P3 = p3_;
}

void Game_IndexEdge_ctor(Game::IndexEdge* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
void Game_IndexEdge_ctor_Int32_Int32(Game::IndexEdge* self, int32_t p1_, int32_t p2_, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
    self->P1 = p1_;
    self->P2 = p2_;
}
bool Game_IndexEdge_Equals_Object(Game::IndexEdge* self, zentu::vm::ManagedObject* other_, const ZentuMethod*)
{
    auto* edge = IsInst_Game_IndexEdge(other_);
    return edge != nullptr && SameEdge(self->P1, self->P2, edge->P1, edge->P2);
}
// The same for both directions of an edge.
int32_t Game_IndexEdge_GetHashCode(Game::IndexEdge* self, const ZentuMethod*) { return self->P1 ^ self->P2; }

void Game_DelaunayMeshBuilder_ctor(Game::DelaunayMeshBuilder* self, const ZentuMethod*)
{
    Call_System_Object_ctor(self);
}

bool Game_DelaunayMeshBuilder_InCircle_Single_Single_Single_Single_Single_Single_Single_Single(
    float xp_, float yp_, float x1_, float y1_, float x2_, float y2_, float x3_, float y3_, const ZentuMethod*)
{
    if (std::fabs(y1_ - y2_) < kTiny && std::fabs(y2_ - y3_) < kTiny)
        return false;
    float xc;
    float yc;
    if (std::fabs(y2_ - y1_) < kTiny)
    {
        const float m2 = -(x3_ - x2_) / (y3_ - y2_);
        xc = (x1_ + x2_) / 2.0f;
        yc = m2 * (xc - (x2_ + x3_) / 2.0f) + (y2_ + y3_) / 2.0f;
    }
    else
    {
        const float m1 = -(x2_ - x1_) / (y2_ - y1_);
        if (std::fabs(y3_ - y2_) < kTiny)
        {
            xc = (x2_ + x3_) / 2.0f;
            yc = m1 * (xc - (x1_ + x2_) / 2.0f) + (y1_ + y2_) / 2.0f;
        }
        else
        {
            const float m2 = -(x3_ - x2_) / (y3_ - y2_);
            const float mx1 = (x1_ + x2_) / 2.0f;
            const float mx2 = (x2_ + x3_) / 2.0f;
            const float my1 = (y1_ + y2_) / 2.0f;
            const float my2 = (y2_ + y3_) / 2.0f;
            xc = (m1 * mx1 - m2 * mx2 + my2 - my1) / (m1 - m2);
            yc = m1 * (xc - mx1) + my1;
        }
    }
    const float rx = x2_ - xc;
    const float ry = y2_ - yc;
    const float dx = xp_ - xc;
    const float dy = yp_ - yc;
    // A point on the circle counts as inside; a comparison with a non-number is false.
    return dx * dx + dy * dy <= rx * rx + ry * ry;
}

ManagedArray* Game_DelaunayMeshBuilder_Triangulate_VornaEngine_Vector2Array(ManagedArray* points_, const ZentuMethod*)
{
    const int32_t n = Length(points_);
    // Point 0 is read before anything else: an empty array raises IndexOutOfRangeException here.
    const V2 first = At<V2>(points_, 0);
    float xmin = first.x, xmax = first.x, ymin = first.y, ymax = first.y;
    std::vector<V2> w(static_cast<size_t>(n) + 3);
    for (int32_t i = 0; i < n; ++i)
    {
        const V2 p = At<V2>(points_, i);
        w[i] = p;
        if (i == 0)
            continue;
        if (p.x < xmin)
            xmin = p.x;
        else if (p.x > xmax)
            xmax = p.x;
        if (p.y < ymin)
            ymin = p.y;
        else if (p.y > ymax)
            ymax = p.y;
    }
    const float dx = xmax - xmin;
    const float dy = ymax - ymin;
    const float dmax = dx > dy ? dx : dy;
    const float xmid = (xmax + xmin) * 0.5f;
    const float ymid = (ymax + ymin) * 0.5f;
    w[n] = V2{xmid - 2.0f * dmax, ymid - dmax};
    w[n + 1] = V2{xmid, ymid + 2.0f * dmax};
    w[n + 2] = V2{xmid + 2.0f * dmax, ymid - dmax};

    std::vector<Triangle> triangles{Triangle{n, n + 1, n + 2}};
    std::vector<MeshEdge> edges;
    for (int32_t k = 0; k < n; ++k)
    {
        edges.clear();
        for (size_t j = 0; j < triangles.size();)
        {
            const Triangle t = triangles[j];
            if (InCircle(w[k], w[t.P1], w[t.P2], w[t.P3]))
            {
                edges.push_back(MeshEdge{t.P1, t.P2});
                edges.push_back(MeshEdge{t.P2, t.P3});
                edges.push_back(MeshEdge{t.P3, t.P1});
                triangles.erase(triangles.begin() + static_cast<std::ptrdiff_t>(j));
            }
            else
                ++j;
        }
        RemoveDoubledEdges(edges);
        for (const MeshEdge& edge : edges)
            triangles.push_back(Triangle{edge.p1, edge.p2, k});
    }
    for (size_t j = triangles.size(); j-- > 0;)
        if (triangles[j].P1 >= n || triangles[j].P2 >= n || triangles[j].P3 >= n)
            triangles.erase(triangles.begin() + static_cast<std::ptrdiff_t>(j));

    ManagedArray* indices = NewArray(zentu::gen::kType_System_Int32, static_cast<int32_t>(triangles.size() * 3));
    int32_t* out = tween::Elements<int32_t>(indices);
    for (const Triangle& t : triangles)
    {
        *out++ = t.P1;
        *out++ = t.P2;
        *out++ = t.P3;
    }
    return indices;
}

// The object is made before the points are triangulated, so an empty array leaves it behind without its
// filter and renderer; a missing array raises before anything is made.
VornaEngine::GameObject* Game_DelaunayMeshBuilder_BuildMeshObject_VornaEngine_Vector2Array(ManagedArray* points_,
                                                                                           const ZentuMethod*)
{
    const int32_t n = Length(zentu::gen::NotNull(points_));
    ManagedArray* vertices = NewArray(zentu::gen::kType_VornaEngine_Vector3, n);
    for (int32_t i = 0; i < n; ++i)
    {
        const V2 p = At<V2>(points_, i);
        At<V3>(vertices, i) = V3{p.x, 0.0f, p.y};
    }
    auto* object = New_VornaEngine_GameObject_String(TWEEN_TEXT(DelaunayMeshBuilder_MeshObjectName));
    auto* mesh = New_VornaEngine_Mesh();
    mesh->set_vertices(vertices);
    mesh->set_uv(points_);
    mesh->set_triangles(Game::DelaunayMeshBuilder::Triangulate(points_));
    mesh->RecalculateNormals();
    auto* filter = AddComponent<VornaEngine::MeshFilter>(object);
    Call_VornaEngine_GameObject_AddComponent_System_Type(object,
                                                         TypeObject(zentu::gen::kType_VornaEngine_MeshRenderer));
    filter->set_mesh(mesh);
    return object;
}
