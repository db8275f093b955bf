// 2D physics from the script API over the engine's 2D physics: ray casts against a table of placed
// colliders (point, normal, fraction, layer masks, depths, the infinite distance), each RaycastAll its own
// array, the ray intersection into the caller's array, the hit's body and transform, and the 2D
// collision messages reaching a script with their Collision2D.
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mono/Bridge/ModuleScriptCalls.h"
#include "Runtime/Physics2D/BoxCollider2D.h"
#include "Runtime/Physics2D/CircleCollider2D.h"
#include "Runtime/Physics2D/Physics2DClasses.h"
#include "Runtime/Physics2D/Physics2DManager.h"
#include "Runtime/Physics2D/Physics2DSettings.h"
#include "Runtime/Physics2D/Rigidbody2D.h"
#include "tests/Runtime/Mono/Bridge/GameObjectScriptFixture.h"
#include "tests/support/LiveObjects.h"

// The file's own names, kept apart from the other test files of its batch.
namespace bridge_physics_2d_script_tests
{

namespace
{
using Vector2 = VornaEngine_Vector2_t;
using Hit2D = VornaEngine_RaycastHit2D_t;
constexpr float kInf = INFINITY;

// Box A at x 4..6 (layer 0, z 0), box B at x 9..11 (layer 8, z 1) on a kinematic body, all 2 high
// around y = 0.
class Physics2DScriptTest : public GameObjectScriptTest
{
protected:
    void RegisterExtraClasses() override { RegisterPhysics2DClasses(); }
    void SetUp() override
    {
        GameObjectScriptTest::SetUp();
        // As the start-up of a program that carries the engine assembly does.
        RegisterModuleScriptCalls();
        m_Time->SetFixedDeltaTime(0.02f);
        m_Settings = static_cast<Physics2DSettings*>(
            CreateObjectOfClass(Physics2DSettings::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        SetManagerInTable(kPhysics2DSettings, m_Settings);
        ASSERT_NE(GetPhysics2DManager(), nullptr);
        a = &AddBox(Place("A", Vector3f(5.0f, 0.0f, 0.0f)), Vector2f(2.0f, 2.0f));
        GameObject& bObject = Place("B", Vector3f(10.0f, 0.0f, 1.0f), 8);
        bBody = AddComponent<Rigidbody2D>(bObject);
        bBody->SetIsKinematic(true);
        b = &AddBox(bObject, Vector2f(2.0f, 2.0f));
    }
    void TearDown() override
    {
        for (GameObject* gameObject : m_GameObjects)
            if (IsLiveObject(gameObject))
                DestroyGameObjectHierarchy(*gameObject);
        m_GameObjects.clear();
        SetManagerInTable(kPhysics2DSettings, nullptr);
        DeleteObject(m_Settings);
        GameObjectScriptTest::TearDown();
    }

    GameObject& Place(const char* name, const Vector3f& position, uint32_t layer = 0)
    {
        GameObject& gameObject = Named(name);
        gameObject.SetLayer(layer);
        gameObject.GetTransform().SetPosition(position);
        return gameObject;
    }
    template <class T>
    static T* AddComponent(GameObject& gameObject)
    {
        std::string error;
        return static_cast<T*>(AddComponentUnchecked(gameObject, T::kClassID, nullptr, nullptr, &error));
    }
    static BoxCollider2D& AddBox(GameObject& gameObject, const Vector2f& size)
    {
        auto* box = AddComponent<BoxCollider2D>(gameObject);
        box->m_Size = size;
        box->Recreate(false, nullptr);
        return *box;
    }
    static std::string NameOf(VornaEngine_Collider2D_t* collider)
    {
        Collider2D* native = collider != nullptr ? NativeOf<Collider2D>(collider) : nullptr;
        return native != nullptr ? native->GetGameObjectPtr()->GetName() : "none";
    }
    static std::vector<std::string> Names(zentu::vm::ManagedArray* hits, uint32_t count)
    {
        std::vector<std::string> found;
        for (uint32_t i = 0; i < count; ++i)
            found.push_back(NameOf(static_cast<Hit2D*>(zentu::vm::ZentuArrayGetElementAddress(hits, sizeof(Hit2D),
                                                                                              static_cast<int32_t>(i)))
                                       ->m_Collider));
        return found;
    }

    // The class of what the call raised (the text before the message).
    static std::string Kind(const std::string& raised) { return raised.substr(0, raised.find(':')); }

    Physics2DSettings* m_Settings = nullptr;
    BoxCollider2D* a = nullptr;
    BoxCollider2D* b = nullptr;
    Rigidbody2D* bBody = nullptr;
};

TEST_F(Physics2DScriptTest, RaycastsHitTheTableOfCollidersByMaskDistanceAndDepth)
{
    struct Case
    {
        const char* what;
        float distance;
        int mask;
        bool depths; // the six-argument overload with depths 0.5..2
        const char* collider;
        float fraction;
    };
    const Case cases[] = {
        {"nearest", 20.0f, -1, false, "A", 0.2f},
        {"infinite distance: the fraction is the distance", kInf, -1, false, "A", 4.0f},
        {"layer 8 only", 20.0f, 1 << 8, false, "B", 0.45f},
        {"layer 0 masked out", 20.0f, ~1, false, "B", 0.45f},
        {"too short", 3.0f, -1, false, "none", 0.0f},
        {"depth range", 20.0f, -1, true, "B", 0.45f},
    };
    for (const Case& c : cases)
    {
        const Vector2 origin{0.0f, 0.0f}, right{2.0f, 0.0f};
        Hit2D hit =
            c.depths
                ? Call_VornaEngine_Physics2D_Raycast_VornaEngine_Vector2_VornaEngine_Vector2_Single_Int32_Single_Single(
                      origin, right, c.distance, c.mask, 0.5f, 2.0f)
                : Call_VornaEngine_Physics2D_Raycast_VornaEngine_Vector2_VornaEngine_Vector2_Single_Int32(
                      origin, right, c.distance, c.mask);
        EXPECT_EQ(NameOf(Call_VornaEngine_RaycastHit2D_get_collider(&hit)), c.collider) << c.what;
        if (std::string(c.collider) == "none")
        {
            EXPECT_EQ(Call_VornaEngine_RaycastHit2D_get_rigidbody(&hit), nullptr) << c.what;
            EXPECT_EQ(Call_VornaEngine_RaycastHit2D_get_transform(&hit), nullptr) << c.what;
            EXPECT_EQ(Call_VornaEngine_RaycastHit2D_get_fraction(&hit), 0.0f) << c.what;
            continue;
        }
        EXPECT_NEAR(Call_VornaEngine_RaycastHit2D_get_fraction(&hit), c.fraction, 1e-3f) << c.what;
        EXPECT_NEAR(Call_VornaEngine_RaycastHit2D_get_normal(&hit).x, -1.0f, 1e-4f) << c.what;
        EXPECT_NEAR(Call_VornaEngine_RaycastHit2D_get_point(&hit).x, c.collider[0] == 'A' ? 4.0f : 9.0f, 1e-3f)
            << c.what;
    }
}

// A hit on a collider with a body reports the body and its transform; one without, the collider's own.
TEST_F(Physics2DScriptTest, TheHitPrefersTheBodyOverTheCollider)
{
    Hit2D onB = Call_VornaEngine_Physics2D_Raycast_VornaEngine_Vector2_VornaEngine_Vector2_Single_Int32(
        Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f}, 20.0f, 1 << 8);
    EXPECT_EQ(ID(Call_VornaEngine_RaycastHit2D_get_rigidbody(&onB)), bBody->GetInstanceID());
    EXPECT_EQ(ID(Call_VornaEngine_RaycastHit2D_get_transform(&onB)),
              bBody->GetGameObjectPtr()->GetTransform().GetInstanceID());
    Hit2D onA = Call_VornaEngine_Physics2D_Raycast_VornaEngine_Vector2_VornaEngine_Vector2_Single_Int32(
        Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f}, 20.0f, -1);
    EXPECT_EQ(Call_VornaEngine_RaycastHit2D_get_rigidbody(&onA), nullptr);
    EXPECT_EQ(ID(Call_VornaEngine_RaycastHit2D_get_transform(&onA)),
              a->GetGameObjectPtr()->GetTransform().GetInstanceID());
    EXPECT_EQ(Call_VornaEngine_Collider2D_get_attachedRigidbody(reinterpret_cast<VornaEngine_Collider2D_t*>(Wrap(a))),
              nullptr);
    EXPECT_EQ(Kind(Raised([] { Call_VornaEngine_Collider2D_get_attachedRigidbody(nullptr); })),
              "NullReferenceException");
}

TEST_F(Physics2DScriptTest, EachRaycastAllReturnsItsOwnHitsAndTheIntersectionFillsTheCallersArray)
{
    zentu::vm::ManagedArray* both =
        Call_VornaEngine_Physics2D_RaycastAll_VornaEngine_Vector2_VornaEngine_Vector2_Single_Int32(
            Vector2{0.0f, 0.0f}, Vector2{1.0f, 0.0f}, 20.0f, -1);
    zentu::vm::ManagedArray* none =
        Call_VornaEngine_Physics2D_RaycastAll_VornaEngine_Vector2_VornaEngine_Vector2_Single_Int32(
            Vector2{0.0f, 5.0f}, Vector2{1.0f, 0.0f}, 20.0f, -1);
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(zentu::vm::ZentuApiArrayLength(none), 0u);
    EXPECT_EQ(Names(both, zentu::vm::ZentuApiArrayLength(both)), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(IsArrayOf(both, zentu::gen::kType_VornaEngine_RaycastHit2D));

    // A ray into the screen at x = 10 from z = -5 crosses B's depth; one slot holds it, an empty array none.
    zentu::vm::ManagedArray* results =
        zentu::vm::ZentuApiArrayNew(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_RaycastHit2D), 2);
    const VornaEngine_Ray_t ray{{10.0f, 0.0f, -5.0f}, {0.0f, 0.0f, 1.0f}};
    EXPECT_EQ(
        Call_VornaEngine_Physics2D_GetRayIntersectionNonAlloc_VornaEngine_Ray_VornaEngine_RaycastHit2DArray_Single_Int32(
            ray, results, kInf, -1),
        1);
    EXPECT_EQ(Names(results, 2), (std::vector<std::string>{"B", "none"}));
    zentu::vm::ManagedArray* empty =
        zentu::vm::ZentuApiArrayNew(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_RaycastHit2D), 0);
    EXPECT_EQ(
        Call_VornaEngine_Physics2D_GetRayIntersectionNonAlloc_VornaEngine_Ray_VornaEngine_RaycastHit2DArray_Single_Int32(
            ray, empty, kInf, -1),
        0);
}

// A circle on a body falls onto A's top and is thrown off: enter, stay, exit reach the script on it with
// A as the other side (no body).
TEST_F(Physics2DScriptTest, CollisionMessagesReachTheScriptWithTheirCollision)
{
    GameObject& ball = Place("Ball", Vector3f(5.0f, 2.0f, 0.0f));
    AddScript(ball, "ContactWatcher2D");
    Rigidbody2D* body = AddComponent<Rigidbody2D>(ball);
    AddComponent<CircleCollider2D>(ball);
    auto steps = [](int count)
    {
        ScriptCallRecord().clear();
        for (int i = 0; i < count; ++i)
            GetPhysics2DManager()->FixedUpdate();
        Calls folded;
        for (const std::string& call : ScriptCallRecord())
            if (folded.empty() || folded.back() != call)
                folded.push_back(call);
        return folded;
    };
    EXPECT_EQ(steps(60), (Calls{"ContactWatcher2D.OnCollisionEnter2D A body=null collider=A",
                                "ContactWatcher2D.OnCollisionStay2D A body=null collider=A"}));
    body->SetVelocity(Vector2f(0.0f, 20.0f));
    const Calls leaving = steps(10);
    ASSERT_FALSE(leaving.empty());
    EXPECT_EQ(leaving.back(), "ContactWatcher2D.OnCollisionExit2D A body=null collider=A");
}

} // namespace

} // namespace bridge_physics_2d_script_tests
