// Shapes and values no script or file may use to stop the process: small shapes far from their body's
// origin, tiny, huge, degenerate and non-finite geometry, and non-finite body values. Each case builds its
// body through the 2D API and steps it over a floor; the kit never asserts, and the body stays finite with a
// positive inertia. Also the mass properties of single shapes against hand-computed values.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/EdgeCollider2D.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/PolygonCollider2D.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "tests/Runtime/Physics2D/Physics2DTestSupport.h"

namespace
{
const float kNaN = std::nanf("");
const float kInfinite = INFINITY;

class HostileShapes2DTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        for (auto it = objects.rbegin(); it != objects.rend(); ++it)
            DestroyGameObjectHierarchy(**it);
        EXPECT_EQ(GetPhysics2DWorld()->GetBodyCount(), 1);
    }
    GameObject* Make(const Vector3f& position, GameObject* parent = nullptr)
    {
        GameObject* go = NewGameObject(position);
        if (parent != nullptr)
            go->GetTransform().SetParent(parent->GetTransformPtr());
        else
            objects.push_back(go);
        return go;
    }
    static void Steps(int count)
    {
        for (int i = 0; i < count; ++i)
            GetPhysics2DManager()->FixedUpdate();
    }
    // A static floor whose top is at y = 0.
    void Floor()
    {
        BoxCollider2D* floor = AddCollider<BoxCollider2D>(*Make(Vector3f(0.0f, -0.5f, 0.0f)));
        floor->m_Size = Vector2f(1000.0f, 1.0f);
        floor->Recreate(false, nullptr);
    }
    static void ExpectFinite(const Rigidbody2D& body, const std::string& name)
    {
        const b2Body* kit = const_cast<Rigidbody2D&>(body).GetBody();
        ASSERT_NE(kit, nullptr) << name;
        EXPECT_TRUE(std::isfinite(kit->GetPosition().x) && std::isfinite(kit->GetPosition().y)) << name;
        EXPECT_TRUE(std::isfinite(kit->GetAngle())) << name;
        EXPECT_TRUE(std::isfinite(kit->GetLinearVelocity().x) && std::isfinite(kit->GetLinearVelocity().y)) << name;
        EXPECT_TRUE(std::isfinite(kit->GetAngularVelocity())) << name;
        EXPECT_GT(kit->GetMass(), 0.0f) << name;
        EXPECT_TRUE(std::isfinite(kit->GetInertia())) << name;
        const Vector3f p = const_cast<Rigidbody2D&>(body).GetGameObjectPtr()->GetTransform().GetPosition();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z)) << name;
    }
    std::vector<GameObject*> objects;
};

// The kit wants the inertia about the body origin and takes mass x |centre|^2 off again in single
// precision: a radius-0.05 circle 200 units out has an inertia of 0.00125 about its centre, below one unit
// in the last place of 40000. The body takes it without stopping the process, keeps its centre and turns.
TEST_F(HostileShapes2DTest, SmallCircleFarOnAChildOfADynamicBody)
{
    GameObject* parent = Make(Vector3f(0.0f, 10.0f, 0.0f));
    Rigidbody2D* body = AddCollider<Rigidbody2D>(*parent);
    body->SetGravityScale(0.0f);
    GameObject* child = Make(Vector3f(200.0f, 10.0f, 0.0f), parent);
    CircleCollider2D* circle = AddCollider<CircleCollider2D>(*child);
    circle->m_Radius = 0.05f;
    circle->Recreate(false, nullptr);
    ASSERT_EQ(circle->GetFixtures().size(), 1u);
    b2Body* kit = body->GetBody();
    EXPECT_FLOAT_EQ(kit->GetMass(), 1.0f);
    EXPECT_FLOAT_EQ(kit->GetLocalCenter().x, 200.0f);
    EXPECT_GE(kit->GetInertia(), 40000.0f);
    // Fixed angle and back, kinematic and back: each makes the kit reset its mass once more.
    body->SetFixedAngle(true);
    body->SetFixedAngle(false);
    body->SetIsKinematic(true);
    body->SetIsKinematic(false);
    EXPECT_FLOAT_EQ(kit->GetLocalCenter().x, 200.0f);
    body->SetAngularVelocity(90.0f);
    Steps(1);
    ExpectFinite(*body, "far circle");
    EXPECT_NEAR(kit->GetAngle(), 0.5f * b2_pi * 0.02f, 1e-4f);
    // Removing the circle leaves the body without solid fixtures: centre at the origin, inertia 1.
    DestroyGameObjectHierarchy(*child);
    EXPECT_FLOAT_EQ(kit->GetLocalCenter().x, 0.0f);
    EXPECT_FLOAT_EQ(kit->GetInertia(), 1.0f);
}

TEST_F(HostileShapes2DTest, HostileGeometryNeverStopsTheProcess)
{
    using Setup = std::function<void(GameObject&)>;
    const auto circle = [](float radius, Vector2f centre) -> Setup
    {
        return [=](GameObject& go)
        {
            CircleCollider2D* c = AddCollider<CircleCollider2D>(go);
            c->m_Radius = radius;
            c->m_Center = centre;
            c->Recreate(false, nullptr);
        };
    };
    const auto box = [](Vector2f size, Vector2f centre) -> Setup
    {
        return [=](GameObject& go)
        {
            BoxCollider2D* b = AddCollider<BoxCollider2D>(go);
            b->m_Size = size;
            b->m_Center = centre;
            b->Recreate(false, nullptr);
        };
    };
    const auto polygon = [](std::vector<Vector2f> path) -> Setup
    {
        return [=](GameObject& go)
        {
            PolygonCollider2D* p = AddCollider<PolygonCollider2D>(go);
            p->m_Poly.SetPathCount(1);
            p->m_Poly.SetPath(0, path);
            p->Recreate(false, nullptr);
        };
    };
    const auto edge = [](std::vector<Vector2f> points) -> Setup
    {
        return [=](GameObject& go)
        {
            EdgeCollider2D* e = AddCollider<EdgeCollider2D>(go);
            e->SetPoints(points.data(), static_cast<int>(points.size()));
        };
    };
    const auto scaled = [](Vector3f scale, Setup then) -> Setup
    {
        return [=](GameObject& go)
        {
            go.GetTransform().SetLocalScale(scale);
            then(go);
        };
    };
    struct Case
    {
        const char* name;
        Setup setup;
    };
    const Vector2f origin(0.0f, 0.0f);
    const Case cases[] = {
        {"circle radius NaN", circle(kNaN, origin)},
        {"circle radius infinite", circle(kInfinite, origin)},
        {"circle radius negative", circle(-1.0f, origin)},
        {"circle radius zero", circle(0.0f, origin)},
        {"circle radius tiny", circle(1e-30f, origin)},
        {"circle radius huge", circle(1e30f, origin)},
        {"circle centre NaN", circle(0.5f, Vector2f(kNaN, 0.0f))},
        {"circle centre infinite", circle(0.5f, Vector2f(0.0f, -kInfinite))},
        {"circle far and small", circle(0.05f, Vector2f(200.0f, 0.0f))},
        {"circle very far and tiny", circle(1e-4f, Vector2f(1e5f, -1e5f))},
        {"circle beyond the world", circle(0.5f, Vector2f(1e30f, 0.0f))},
        {"box size NaN", box(Vector2f(kNaN, 1.0f), origin)},
        {"box size infinite", box(Vector2f(1.0f, kInfinite), origin)},
        {"box size zero", box(Vector2f(0.0f, 0.0f), origin)},
        {"box size tiny", box(Vector2f(1e-30f, 1e-30f), origin)},
        {"box size huge", box(Vector2f(1e30f, 1e30f), origin)},
        {"box thin sliver", box(Vector2f(1e-6f, 10.0f), origin)},
        {"box far and small", box(Vector2f(0.05f, 0.05f), Vector2f(200.0f, 0.0f))},
        {"box very far", box(Vector2f(1.0f, 1.0f), Vector2f(1e7f, 0.0f))},
        {"box centre NaN", box(Vector2f(1.0f, 1.0f), Vector2f(kNaN, kNaN))},
        {"polygon one point", polygon({Vector2f(1, 1), Vector2f(1, 1), Vector2f(1, 1)})},
        {"polygon collinear", polygon({Vector2f(0, 0), Vector2f(1, 1), Vector2f(2, 2), Vector2f(3, 3)})},
        {"polygon with NaN", polygon({Vector2f(0, 0), Vector2f(1, 0), Vector2f(kNaN, 1)})},
        {"polygon with infinity", polygon({Vector2f(0, 0), Vector2f(kInfinite, 0), Vector2f(0, 1)})},
        {"polygon beyond the world", polygon({Vector2f(0, 0), Vector2f(1e30f, 0), Vector2f(0, 1e30f)})},
        {"polygon two points", polygon({Vector2f(0, 0), Vector2f(1, 0)})},
        {"polygon bow tie", polygon({Vector2f(0, 0), Vector2f(1, 1), Vector2f(1, 0), Vector2f(0, 1)})},
        {"polygon tiny", polygon({Vector2f(0, 0), Vector2f(1e-4f, 0), Vector2f(0, 1e-4f)})},
        {"polygon far and small", polygon({Vector2f(200, 0), Vector2f(200.1f, 0), Vector2f(200, 0.1f)})},
        {"polygon far thin", polygon({Vector2f(900, 0), Vector2f(1000, 0), Vector2f(1000, 0.001f)})},
        {"polygon huge",
         polygon({Vector2f(-5e5f, -5e5f), Vector2f(5e5f, -5e5f), Vector2f(5e5f, 5e5f), Vector2f(-5e5f, 5e5f)})},
        {"polygon many points on a line",
         polygon({Vector2f(0, 0), Vector2f(1, 0), Vector2f(2, 0), Vector2f(3, 0), Vector2f(4, 0), Vector2f(5, 0),
                  Vector2f(6, 0), Vector2f(7, 0), Vector2f(8, 0), Vector2f(9, 1e-7f)})},
        {"edge of zero length", edge({Vector2f(1, 1), Vector2f(1, 1)})},
        {"edge with NaN", edge({Vector2f(0, 0), Vector2f(kNaN, 0), Vector2f(1, 0)})},
        {"edge beyond the world", edge({Vector2f(0, 0), Vector2f(1e30f, 0)})},
        {"scale zero", scaled(Vector3f(0, 0, 1), box(Vector2f(1, 1), origin))},
        {"scale NaN", scaled(Vector3f(kNaN, 1, 1), circle(0.5f, Vector2f(1, 0)))},
        {"scale huge", scaled(Vector3f(1e30f, 1e30f, 1), polygon({Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)}))},
        {"scale mirrored", scaled(Vector3f(-1, 1, 1), polygon({Vector2f(0, 0), Vector2f(1, 0), Vector2f(0, 1)}))},
    };
    Floor();
    for (const Case& c : cases)
    {
        // The shape on the body's own GameObject, and on a child 200 units away.
        GameObject* go = Make(Vector3f(0.0f, 5.0f, 0.0f));
        Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
        c.setup(*go);
        GameObject* farParent = Make(Vector3f(0.0f, 5.0f, 0.0f));
        Rigidbody2D* farBody = AddCollider<Rigidbody2D>(*farParent);
        c.setup(*Make(Vector3f(200.0f, 5.0f, 0.0f), farParent));
        body->SetAngularVelocity(45.0f);
        farBody->SetAngularVelocity(45.0f);
        Steps(5);
        ExpectFinite(*body, c.name);
        ExpectFinite(*farBody, std::string(c.name) + " on a far child");
        DestroyGameObjectHierarchy(*go);
        DestroyGameObjectHierarchy(*farParent);
        objects.resize(1);
    }
}

// Velocities, forces, angles and poses that are not finite leave the body as it was.
TEST_F(HostileShapes2DTest, NonFiniteBodyValuesAreIgnored)
{
    struct Case
    {
        const char* name;
        void (*apply)(Rigidbody2D&);
    };
    const Case cases[] = {
        {"velocity NaN", [](Rigidbody2D& b) { b.SetVelocity(Vector2f(kNaN, 0.0f)); }},
        {"velocity infinite", [](Rigidbody2D& b) { b.SetVelocity(Vector2f(0.0f, -kInfinite)); }},
        {"angular velocity NaN", [](Rigidbody2D& b) { b.SetAngularVelocity(kNaN); }},
        {"angular velocity infinite", [](Rigidbody2D& b) { b.SetAngularVelocity(kInfinite); }},
        {"force NaN", [](Rigidbody2D& b) { b.AddForce(Vector2f(kNaN, kNaN)); }},
        {"force infinite", [](Rigidbody2D& b) { b.AddForce(Vector2f(kInfinite, 0.0f)); }},
        {"rotation move NaN", [](Rigidbody2D& b) { b.MoveRotation(kNaN); }},
        {"position NaN",
         [](Rigidbody2D& b) { b.GetGameObjectPtr()->GetTransform().SetPosition(Vector3f(kNaN, 5.0f, 0.0f)); }},
        {"rotation NaN",
         [](Rigidbody2D& b) { b.GetGameObjectPtr()->GetTransform().SetRotation(Quaternionf(0.0f, 0.0f, kNaN, 1.0f)); }},
        {"mass NaN", [](Rigidbody2D& b) { b.SetMass(kNaN); }},
    };
    for (const Case& c : cases)
    {
        GameObject* go = Make(Vector3f(0.0f, 5.0f, 0.0f));
        Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
        body->SetGravityScale(0.0f);
        AddCollider<CircleCollider2D>(*go);
        c.apply(*body);
        Steps(2);
        ExpectFinite(*body, c.name);
        const b2Body* kit = body->GetBody();
        EXPECT_NEAR(kit->GetPosition().x, 0.0f, 1e-5f) << c.name;
        EXPECT_NEAR(kit->GetPosition().y, 5.0f, 1e-5f) << c.name;
        EXPECT_NEAR(kit->GetAngle(), 0.0f, 1e-5f) << c.name;
        DestroyGameObjectHierarchy(*go);
        objects.clear();
    }

    // A body made at a pose that is not finite starts at the origin.
    GameObject* go = Make(Vector3f(kNaN, kInfinite, 0.0f));
    Rigidbody2D* body = AddCollider<Rigidbody2D>(*go);
    AddCollider<CircleCollider2D>(*go);
    ASSERT_NE(body->GetBody(), nullptr);
    EXPECT_FLOAT_EQ(body->GetBody()->GetPosition().x, 0.0f);
    EXPECT_FLOAT_EQ(body->GetBody()->GetPosition().y, 0.0f);
    Steps(1);
    ExpectFinite(*body, "made at NaN");
}

// Mass (area at density 1), centroid and inertia about the centroid, from the shapes' closed forms:
// a circle pi r^2 and m r^2 / 2, a w x h rectangle m (w^2 + h^2) / 12, a right triangle with legs a and b
// m (a^2 + b^2) / 18 about its centroid at a third of each leg.
TEST(ShapeMass2DTest, MassCentroidAndInertiaOfSingleShapes)
{
    struct Case
    {
        const char* name;
        std::vector<b2Vec2> polygon; // empty: the circle below
        float radius;
        b2Vec2 centre;
        double mass, cx, cy, inertia;
    };
    const double pi = 3.14159265358979323846;
    const Case cases[] = {
        {"unit circle", {}, 1.0f, b2Vec2(0, 0), pi, 0, 0, pi / 2},
        {"far small circle", {}, 0.05f, b2Vec2(200, 0), pi * 0.0025, 200, 0, pi * 0.0025 * 0.0025 / 2},
        {"2 x 1 box",
         {b2Vec2(0, 0), b2Vec2(2, 0), b2Vec2(2, 1), b2Vec2(0, 1)},
         0,
         b2Vec2(0, 0),
         2,
         1,
         0.5,
         2 * 5.0 / 12},
        {"far small square",
         {b2Vec2(1000, 1000), b2Vec2(1000.125f, 1000), b2Vec2(1000.125f, 1000.125f), b2Vec2(1000, 1000.125f)},
         0,
         b2Vec2(0, 0),
         0.015625,
         1000.0625,
         1000.0625,
         0.015625 * (2 * 0.015625) / 12},
        {"right triangle 3 x 6",
         {b2Vec2(0, 0), b2Vec2(3, 0), b2Vec2(0, 6)},
         0,
         b2Vec2(0, 0),
         9,
         1,
         2,
         9 * (9.0 + 36.0) / 18},
    };
    for (const Case& c : cases)
    {
        ShapeMass2D m;
        if (c.polygon.empty())
        {
            b2CircleShape circle;
            circle.m_radius = c.radius;
            circle.m_p = c.centre;
            m = ShapeMassAtUnitDensity(circle);
        }
        else
        {
            b2PolygonShape polygon;
            polygon.Set(c.polygon.data(), static_cast<int>(c.polygon.size()));
            m = ShapeMassAtUnitDensity(polygon);
        }
        EXPECT_NEAR(m.mass, c.mass, 1e-6 * c.mass) << c.name;
        EXPECT_NEAR(m.centreX, c.cx, 1e-4) << c.name;
        EXPECT_NEAR(m.centreY, c.cy, 1e-4) << c.name;
        EXPECT_NEAR(m.inertia, c.inertia, 1e-5 * c.inertia) << c.name;
    }
    b2EdgeShape edge;
    edge.SetTwoSided(b2Vec2(0, 0), b2Vec2(1, 0));
    EXPECT_EQ(ShapeMassAtUnitDensity(edge).mass, 0.0);
    b2CircleShape broken;
    broken.m_radius = kNaN;
    EXPECT_EQ(ShapeMassAtUnitDensity(broken).mass, 0.0);
}

// The inertia handed to the kit stays above what the kit takes off in single precision, and a centre
// too far for single precision gives no rotation.
TEST(ShapeMass2DTest, KitInertiaStaysAboveTheShiftTheKitTakesOff)
{
    struct Case
    {
        float inertia, mass;
        b2Vec2 centre;
    };
    const Case cases[] = {
        {0.00125f, 1.0f, b2Vec2(200, 0)}, {1e-9f, 1e6f, b2Vec2(-3e3f, 7e3f)}, {0.5f, 1.0f, b2Vec2(0, 0)},
        {1e-20f, 1e-4f, b2Vec2(0, 0)},    {2.0f, 3.0f, b2Vec2(1, 2)},
    };
    for (const Case& c : cases)
    {
        const float given = KitInertiaAboutOrigin(c.inertia, c.mass, c.centre);
        const float kept = given - c.mass * b2Dot(c.centre, c.centre);
        EXPECT_GT(kept, 0.0f) << c.inertia << " at " << c.centre.x;
        // Where single precision holds it, the inertia about the centre is what comes back.
        if (c.centre.x == 0.0f && c.centre.y == 0.0f)
        {
            EXPECT_FLOAT_EQ(kept, c.inertia);
        }
    }
    EXPECT_NEAR(KitInertiaAboutOrigin(2.0f, 3.0f, b2Vec2(1, 2)), 2.0f + 3.0f * 5.0f, 1e-5f);
    EXPECT_EQ(KitInertiaAboutOrigin(1.0f, 1.0f, b2Vec2(1e30f, 0)), 0.0f);
}
} // namespace
