// 3D physics from the script API over the engine's physics: ray casts against a table of placed colliders
// (hit, distance, normal, layer masks, defaults), each RaycastAll its own array, the hit's body and
// transform, the rigid body and collider members, and the collision and trigger messages reaching a
// script with their Collision and Collider.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Mono/Bridge/ModuleScriptCalls.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Physics/Rigidbody.h"
#include "tests/Runtime/Mono/Bridge/GameObjectScriptFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LiveObjects.h"

// The file's own names, kept apart from the other test files of its batch.
namespace bridge_physics_script_tests
{

namespace
{
using Vector3 = VornaEngine_Vector3_t;
using Hit = VornaEngine_RaycastHit_t;

class PhysicsScriptTest : public GameObjectScriptTest
{
protected:
    void RegisterExtraClasses() override
    {
        RegisterClass_PhysicsManager();
        RegisterClass_PhysicMaterial();
        RegisterClass_Rigidbody();
        RegisterClass_Collider();
        RegisterClass_BoxCollider();
        RegisterClass_SphereCollider();
        RegisterClass_CapsuleCollider();
        RegisterClass_RaycastCollider();
    }
    void SetUp() override
    {
        GameObjectScriptTest::SetUp();
        // As the start-up of a program that carries the engine assembly does.
        RegisterModuleScriptCalls();
        m_Time->SetFixedDeltaTime(0.02f);
        m_Physics = static_cast<PhysicsManager*>(Create(PhysicsManager::kClassID));
        SetManagerInTable(kPhysicsManager, m_Physics);
        m_Physics->AwakeAfterLoad(0);
    }
    void TearDown() override
    {
        for (GameObject* gameObject : m_GameObjects)
            if (IsLiveObject(gameObject))
                DestroyGameObjectHierarchy(*gameObject);
        m_GameObjects.clear();
        SetManagerInTable(kPhysicsManager, nullptr);
        DestroyObjectImmediate(m_Physics, true);
        PhysicsManager::ResetSceneAfterLevelLoad();
        GameObjectScriptTest::TearDown();
    }

    static Object* Create(int classID)
    {
        Object* object = CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
        object->Reset();
        return object;
    }
    GameObject& Place(const char* name, const Vector3f& position, uint32_t layer = 0)
    {
        GameObject& gameObject = Named(name);
        gameObject.SetLayer(layer);
        gameObject.GetTransform().SetPosition(position);
        return gameObject;
    }
    static BoxCollider& AddBox(GameObject& gameObject, const Vector3f& size, bool trigger = false)
    {
        auto* box = static_cast<BoxCollider*>(Create(BoxCollider::kClassID));
        box->SetSize(size);
        box->SetIsTrigger(trigger);
        gameObject.AddComponentInternal(box);
        return *box;
    }
    static Rigidbody& AddBody(GameObject& gameObject)
    {
        auto* body = static_cast<Rigidbody*>(Create(Rigidbody::kClassID));
        gameObject.AddComponentInternal(body);
        return *body;
    }
    static std::string NameOf(VornaEngine_Collider_t* collider)
    {
        Collider* native = collider != nullptr ? NativeOf<Collider>(collider) : nullptr;
        return native != nullptr ? native->GetGameObjectPtr()->GetName() : "none";
    }
    static VornaEngine_Ray_t RayOf(const Vector3& origin, const Vector3& direction)
    {
        return VornaEngine_Ray_t{origin, direction};
    }
    // Runs fixed steps and returns the script calls they made, runs of one call folded into one.
    Calls Steps(int count)
    {
        ScriptCallRecord().clear();
        for (int i = 0; i < count; ++i)
            m_Physics->FixedUpdate();
        Calls folded;
        for (const std::string& call : ScriptCallRecord())
            if (folded.empty() || folded.back() != call)
                folded.push_back(call);
        return folded;
    }

    // The class of what the call raised (the text before the message).
    static std::string Kind(const std::string& raised) { return raised.substr(0, raised.find(':')); }

    PhysicsManager* m_Physics = nullptr;
};

// Along +Z from z = 0: a box at x = 0 (layer 0, z = 5), a box on the ignore-raycast layer 2 at x = 5, a
// box on layer 8 at x = -5, and a child box of a body at x = 10; all 1 m wide.
class PhysicsQueryScriptTest : public PhysicsScriptTest
{
protected:
    void SetUp() override
    {
        PhysicsScriptTest::SetUp();
        crate = &AddBox(Place("Crate", Vector3f(0.0f, 0.0f, 5.0f)), Vector3f(1.0f, 1.0f, 1.0f));
        AddBox(Place("Ghost", Vector3f(5.0f, 0.0f, 5.0f), 2), Vector3f(1.0f, 1.0f, 1.0f));
        AddBox(Place("Wall", Vector3f(-5.0f, 0.0f, 5.0f), 8), Vector3f(1.0f, 1.0f, 1.0f));
        GameObject& cart = Place("Cart", Vector3f(10.0f, 0.0f, 0.0f));
        cartBody = &AddBody(cart);
        cartBody->SetIsKinematic(true);
        GameObject& wheel = Place("Wheel", Vector3f(10.0f, 0.0f, 5.0f));
        Parent(wheel, cart);
        wheel.GetTransform().SetPosition(Vector3f(10.0f, 0.0f, 5.0f));
        wheelBox = &AddBox(wheel, Vector3f(1.0f, 1.0f, 1.0f));
    }

    BoxCollider* crate = nullptr;
    Rigidbody* cartBody = nullptr;
    BoxCollider* wheelBox = nullptr;
};

TEST_F(PhysicsQueryScriptTest, RaycastsHitTheTableOfCollidersByMaskAndDistance)
{
    struct Case
    {
        const char* what;
        float x;
        Vector3 direction;
        float distance;
        int mask; // 0: the overload without a mask (every layer but 2)
        const char* collider;
        float hitDistance;
    };
    const Vector3 forward{0.0f, 0.0f, 1.0f};
    const Case cases[] = {
        {"nearest, default mask", 0.0f, forward, 100.0f, 0, "Crate", 4.5f},
        {"unnormalised direction", 0.0f, Vector3{0.0f, 0.0f, 3.0f}, 100.0f, -1, "Crate", 4.5f},
        {"layer 2 skipped by default", 5.0f, forward, 100.0f, 0, "none", 0.0f},
        {"layer 2 asked for", 5.0f, forward, 100.0f, 1 << 2, "Ghost", 4.5f},
        {"layer 8 outside the mask", -5.0f, forward, 100.0f, 1 << 0, "none", 0.0f},
        {"layer 8 in the mask", -5.0f, forward, 100.0f, 1 << 8, "Wall", 4.5f},
        {"too short", 0.0f, forward, 4.0f, 0, "none", 0.0f},
        {"zero direction", 0.0f, Vector3{0.0f, 0.0f, 0.0f}, 100.0f, -1, "none", 0.0f},
        {"direction at the limit", 0.0f, Vector3{0.0f, 0.0f, 1e-5f}, 100.0f, -1, "none", 0.0f},
    };
    for (const Case& c : cases)
    {
        Hit hit{};
        // A stale collider from an earlier cast is cleared by a miss.
        hit.m_Collider = reinterpret_cast<VornaEngine_Collider_t*>(Wrap(wheelBox));
        const VornaEngine_Ray_t ray = RayOf(Vector3{c.x, 0.0f, 0.0f}, c.direction);
        const bool found =
            c.mask == 0 ? Call_VornaEngine_Physics_Raycast_VornaEngine_Ray_VornaEngine_RaycastHitRef_Single(ray, &hit,
                                                                                                            c.distance)
                        : Call_VornaEngine_Physics_Raycast_VornaEngine_Ray_VornaEngine_RaycastHitRef_Single_Int32(
                              ray, &hit, c.distance, c.mask);
        EXPECT_EQ(found, std::string(c.collider) != "none") << c.what;
        EXPECT_EQ(NameOf(Call_VornaEngine_RaycastHit_get_collider(&hit)), c.collider) << c.what;
        if (!found)
            continue;
        EXPECT_NEAR(Call_VornaEngine_RaycastHit_get_distance(&hit), c.hitDistance, 1e-4f) << c.what;
        const Vector3 normal = Call_VornaEngine_RaycastHit_get_normal(&hit);
        EXPECT_NEAR(normal.z, -1.0f, 1e-4f) << c.what;
        const Vector3 point = Call_VornaEngine_RaycastHit_get_point(&hit);
        EXPECT_NEAR(point.x, c.x, 1e-4f) << c.what;
        EXPECT_NEAR(point.z, 4.5f, 1e-4f) << c.what;
    }
}

TEST_F(PhysicsQueryScriptTest, TheVectorOverloadForwardsItsMask)
{
    Hit hit{};
    EXPECT_FALSE(
        Call_VornaEngine_Physics_Raycast_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_RaycastHitRef_Single_Int32(
            Vector3{5.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}, &hit, 100.0f, ~(1 << 2)));
    EXPECT_TRUE(
        Call_VornaEngine_Physics_Raycast_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_RaycastHitRef_Single_Int32(
            Vector3{5.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}, &hit, 100.0f, 1 << 2));
    EXPECT_EQ(NameOf(hit.m_Collider), "Ghost");
}

// Every array is the call's own: a second cast before the first is read leaves the first intact.
TEST_F(PhysicsQueryScriptTest, EachRaycastAllReturnsItsOwnHits)
{
    auto names = [](zentu::vm::ManagedArray* hits)
    {
        std::vector<std::string> found;
        for (uint32_t i = 0; i < zentu::vm::ZentuApiArrayLength(hits); ++i)
            found.push_back(NameOf(
                static_cast<Hit*>(zentu::vm::ZentuArrayGetElementAddress(hits, sizeof(Hit), static_cast<int32_t>(i)))
                    ->m_Collider));
        return found;
    };
    // Down -X at z = 5 through every box but the ghost.
    zentu::vm::ManagedArray* across = Call_VornaEngine_Physics_RaycastAll_VornaEngine_Ray_Single_Int32(
        RayOf(Vector3{20.0f, 0.0f, 5.0f}, Vector3{-1.0f, 0.0f, 0.0f}), 100.0f, ~(1 << 2));
    zentu::vm::ManagedArray* ghostOnly =
        Call_VornaEngine_Physics_RaycastAll_VornaEngine_Vector3_VornaEngine_Vector3_Single_Int32(
            Vector3{5.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}, 100.0f, -1);
    zentu::vm::ManagedArray* none =
        Call_VornaEngine_Physics_RaycastAll_VornaEngine_Vector3_VornaEngine_Vector3_Single_Int32(
            Vector3{5.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 0.0f}, 100.0f, -1);
    std::vector<std::string> first = names(across);
    std::sort(first.begin(), first.end());
    EXPECT_EQ(first, (std::vector<std::string>{"Crate", "Wall", "Wheel"}));
    EXPECT_EQ(names(ghostOnly), std::vector<std::string>{"Ghost"});
    ASSERT_NE(none, nullptr);
    EXPECT_EQ(zentu::vm::ZentuApiArrayLength(none), 0u);
    EXPECT_TRUE(IsArrayOf(across, zentu::gen::kType_VornaEngine_RaycastHit));
}

// A hit on a body's child collider reports the body and the body's transform; a hit on a plain collider
// its own transform; a collider destroyed after the cast gives null for both.
TEST_F(PhysicsQueryScriptTest, TheHitPrefersTheBodyOverTheCollider)
{
    Hit wheelHit{};
    ASSERT_TRUE(Call_VornaEngine_Physics_Raycast_VornaEngine_Ray_VornaEngine_RaycastHitRef_Single(
        RayOf(Vector3{10.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}), &wheelHit, 100.0f));
    EXPECT_EQ(ID(Call_VornaEngine_RaycastHit_get_rigidbody(&wheelHit)), cartBody->GetInstanceID());
    EXPECT_EQ(ID(Call_VornaEngine_RaycastHit_get_transform(&wheelHit)),
              cartBody->GetGameObjectPtr()->GetTransform().GetInstanceID());
    Hit crateHit{};
    ASSERT_TRUE(Call_VornaEngine_Physics_Raycast_VornaEngine_Ray_VornaEngine_RaycastHitRef_Single(
        RayOf(Vector3{0.0f, 0.0f, 0.0f}, Vector3{0.0f, 0.0f, 1.0f}), &crateHit, 100.0f));
    EXPECT_EQ(Call_VornaEngine_RaycastHit_get_rigidbody(&crateHit), nullptr);
    EXPECT_EQ(ID(Call_VornaEngine_RaycastHit_get_transform(&crateHit)),
              crate->GetGameObjectPtr()->GetTransform().GetInstanceID());
    DestroyObjectImmediate(crate, true);
    EXPECT_NE(Call_VornaEngine_RaycastHit_get_collider(&crateHit), nullptr);
    EXPECT_EQ(Call_VornaEngine_RaycastHit_get_rigidbody(&crateHit), nullptr);
    EXPECT_EQ(Call_VornaEngine_RaycastHit_get_transform(&crateHit), nullptr);
}

TEST_F(PhysicsQueryScriptTest, ColliderMembersReachTheNativeCollider)
{
    auto* box = reinterpret_cast<VornaEngine_BoxCollider_t*>(Wrap(crate));
    auto* asCollider = reinterpret_cast<VornaEngine_Collider_t*>(box);
    EXPECT_TRUE(Call_VornaEngine_Collider_get_enabled(asCollider));
    Call_VornaEngine_BoxCollider_set_center_VornaEngine_Vector3(box, Vector3{0.0f, 1.0f, 0.0f});
    Call_VornaEngine_BoxCollider_set_size_VornaEngine_Vector3(box, Vector3{2.0f, 2.0f, 2.0f});
    EXPECT_EQ(crate->GetCenter(), Vector3f(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(crate->GetSize(), Vector3f(2.0f, 2.0f, 2.0f));
    EXPECT_FLOAT_EQ(Call_VornaEngine_BoxCollider_get_center(box).y, 1.0f);
    const VornaEngine_Bounds_t bounds = Call_VornaEngine_Collider_get_bounds(asCollider);
    EXPECT_NEAR(bounds.m_Center.y, 1.0f, 1e-4f);
    EXPECT_NEAR(bounds.m_Center.z, 5.0f, 1e-4f);
    EXPECT_NEAR(bounds.m_Extents.x, 1.0f, 1e-4f);
    Call_VornaEngine_Collider_set_isTrigger_Boolean(asCollider, true);
    EXPECT_TRUE(crate->GetIsTrigger());
    Call_VornaEngine_Collider_set_enabled_Boolean(asCollider, false);
    EXPECT_FALSE(crate->GetEnabled());
    EXPECT_FALSE(Call_VornaEngine_Collider_get_enabled(asCollider));

    // A body's child collider names the body; a plain one none.
    EXPECT_EQ(
        ID(Call_VornaEngine_Collider_get_attachedRigidbody(reinterpret_cast<VornaEngine_Collider_t*>(Wrap(wheelBox)))),
        cartBody->GetInstanceID());
    EXPECT_EQ(Call_VornaEngine_Collider_get_attachedRigidbody(asCollider), nullptr);
    // The collider calls refuse a body and a null receiver.
    EXPECT_EQ(
        Kind(Raised(
            [&] { Call_VornaEngine_Collider_get_enabled(reinterpret_cast<VornaEngine_Collider_t*>(Wrap(cartBody))); })),
        "NullReferenceException");
    EXPECT_EQ(Kind(Raised([&] { Call_VornaEngine_Collider_get_enabled(nullptr); })), "NullReferenceException");
    // The shortcuts answer with the typed components.
    EXPECT_EQ(ID(Call_VornaEngine_GameObject_get_collider(Wrap<VornaEngine_GameObject_t>(crate->GetGameObjectPtr()))),
              crate->GetInstanceID());
    EXPECT_EQ(
        ID(Call_VornaEngine_GameObject_get_rigidbody(Wrap<VornaEngine_GameObject_t>(cartBody->GetGameObjectPtr()))),
        cartBody->GetInstanceID());
}

TEST_F(PhysicsScriptTest, RigidbodyMembersReachTheNativeBody)
{
    GameObject& ball = Place("Ball", Vector3f(0.0f, 10.0f, 0.0f));
    AddBox(ball, Vector3f(1.0f, 1.0f, 1.0f));
    Rigidbody& body = AddBody(ball);
    auto* script = reinterpret_cast<VornaEngine_Rigidbody_t*>(Wrap(&body));
    Call_VornaEngine_Rigidbody_set_useGravity_Boolean(script, false);
    EXPECT_FALSE(body.GetUseGravity());

    // Mass 1: an impulse of 2 along X gives 2 m/s; AddForce(Vector3) is mode Force (0), the component form
    // with a mode the same call.
    Call_VornaEngine_Rigidbody_AddForce_Single_Single_Single_VornaEngine_ForceMode(script, 2.0f, 0.0f, 0.0f, 1);
    EXPECT_NEAR(body.GetVelocity().x, 2.0f, 1e-4f);
    Call_VornaEngine_Rigidbody_AddForce_VornaEngine_Vector3_VornaEngine_ForceMode(script, Vector3{0.0f, 3.0f, 0.0f}, 2);
    EXPECT_NEAR(body.GetVelocity().y, 3.0f, 1e-4f);
    Call_VornaEngine_Rigidbody_AddForce_VornaEngine_Vector3(script, Vector3{0.0f, 0.0f, 50.0f});
    EXPECT_NEAR(body.GetVelocity().z, 0.0f, 1e-4f) << "a force waits for the step";
    Steps(1);
    EXPECT_NEAR(body.GetVelocity().z, 50.0f * 0.02f, 1e-3f);

    // A kinematic body takes no force.
    Call_VornaEngine_Rigidbody_set_isKinematic_Boolean(script, true);
    EXPECT_TRUE(body.GetIsKinematic());
    const Vector3f before = body.GetVelocity();
    Call_VornaEngine_Rigidbody_AddForce_Single_Single_Single_VornaEngine_ForceMode(script, 5.0f, 0.0f, 0.0f, 2);
    EXPECT_EQ(body.GetVelocity(), before);

    const Quaternionf turn(0.0f, std::sin(0.25f), 0.0f, std::cos(0.25f)); // 0.5 rad about Y
    Call_VornaEngine_Rigidbody_MoveRotation_VornaEngine_Quaternion(
        script, VornaEngine_Quaternion_t{turn.x, turn.y, turn.z, turn.w});
    Call_VornaEngine_Rigidbody_MovePosition_VornaEngine_Vector3(script, Vector3{1.0f, 2.0f, 3.0f});
    Steps(1);
    const VornaEngine_Quaternion_t rotation = Call_VornaEngine_Rigidbody_get_rotation(script);
    EXPECT_NEAR(rotation.y, turn.y, 1e-4f);
    EXPECT_NEAR(rotation.w, turn.w, 1e-4f);
    EXPECT_NEAR(body.GetPosition().z, 3.0f, 1e-4f);
    Call_VornaEngine_Rigidbody_WakeUp(script);
    EXPECT_EQ(Kind(Raised([&] { Call_VornaEngine_Rigidbody_WakeUp(nullptr); })), "NullReferenceException");
}

// Sizes, centres, forces and moves that are not finite are refused with the message: the body keeps falling
// by gravity alone and its Transform stays finite.
TEST_F(PhysicsScriptTest, NonFiniteValuesFromAScriptNeverReachTheKit)
{
    GameObject& ball = Place("Ball", Vector3f(0.0f, 10.0f, 0.0f));
    BoxCollider& box = AddBox(ball, Vector3f(1.0f, 1.0f, 1.0f));
    Rigidbody& body = AddBody(ball);
    auto* boxScript = reinterpret_cast<VornaEngine_BoxCollider_t*>(Wrap(&box));
    auto* bodyScript = reinterpret_cast<VornaEngine_Rigidbody_t*>(Wrap(&body));
    const float nan = std::nanf(""), inf = INFINITY;
    LogCapture capture;
    Call_VornaEngine_BoxCollider_set_size_VornaEngine_Vector3(boxScript, Vector3{nan, 1.0f, 1.0f});
    Call_VornaEngine_BoxCollider_set_size_VornaEngine_Vector3(boxScript, Vector3{1.0f, inf, 1.0f});
    Call_VornaEngine_BoxCollider_set_center_VornaEngine_Vector3(boxScript, Vector3{0.0f, 0.0f, -inf});
    Call_VornaEngine_Rigidbody_AddForce_VornaEngine_Vector3_VornaEngine_ForceMode(bodyScript, Vector3{nan, 0.0f, 0.0f},
                                                                                  1);
    Call_VornaEngine_Rigidbody_MovePosition_VornaEngine_Vector3(bodyScript, Vector3{0.0f, inf, 0.0f});
    Call_VornaEngine_Rigidbody_MoveRotation_VornaEngine_Quaternion(bodyScript,
                                                                   VornaEngine_Quaternion_t{0.0f, nan, 0.0f, 1.0f});
    EXPECT_EQ(capture.Count("Invalid parameter because it was infinity or nan."), 6);
    EXPECT_EQ(box.GetSize(), Vector3f(1.0f, 1.0f, 1.0f));
    EXPECT_EQ(box.GetCenter(), Vector3f(0.0f, 0.0f, 0.0f));
    Steps(1);
    const Vector3f position = ball.GetTransform().GetPosition();
    EXPECT_NEAR(position.x, 0.0f, 1e-4f);
    EXPECT_NEAR(position.y, 10.0f - 9.81f * 0.02f * 0.02f, 1e-4f);
    EXPECT_NEAR(position.z, 0.0f, 1e-4f);
    const Quaternionf rotation = ball.GetTransform().GetRotation();
    EXPECT_NEAR(rotation.w, 1.0f, 1e-6f);
}

// A box falls onto a floor and is thrown off again: the script on the box gets enter, stay and exit, each
// with the floor as the other side (no body); the trigger messages name the other collider.
TEST_F(PhysicsScriptTest, CollisionAndTriggerMessagesReachTheScriptWithTheirArguments)
{
    AddBox(Place("Floor", Vector3f(0.0f, -0.5f, 0.0f)), Vector3f(20.0f, 1.0f, 20.0f));
    GameObject& box = Place("Box", Vector3f(0.0f, 1.0f, 0.0f));
    AddScript(box, "ContactWatcher");
    AddBox(box, Vector3f(1.0f, 1.0f, 1.0f));
    Rigidbody& body = AddBody(box);
    const Calls landing = Steps(40);
    EXPECT_EQ(landing, (Calls{"ContactWatcher.OnCollisionEnter Floor body=null collider=Floor contacts=some",
                              "ContactWatcher.OnCollisionStay Floor body=null collider=Floor contacts=some"}));
    body.SetVelocity(Vector3f(0.0f, 6.0f, 0.0f));
    const Calls leaving = Steps(5);
    ASSERT_FALSE(leaving.empty());
    EXPECT_EQ(leaving.back().rfind("ContactWatcher.OnCollisionExit Floor body=null collider=Floor", 0), 0u)
        << leaving.back();

    GameObject& zone = Place("Zone", Vector3f(50.0f, 0.0f, 0.0f));
    AddScript(zone, "ContactWatcher");
    AddBox(zone, Vector3f(2.0f, 0.5f, 2.0f), true);
    GameObject& faller = Place("Faller", Vector3f(50.0f, 1.5f, 0.0f));
    AddBox(faller, Vector3f(0.5f, 0.5f, 0.5f));
    AddBody(faller);
    body.SetIsKinematic(true);
    const Calls through = Steps(60);
    EXPECT_EQ(through, (Calls{"ContactWatcher.OnTriggerEnter Faller", "ContactWatcher.OnTriggerStay Faller",
                              "ContactWatcher.OnTriggerExit Faller"}));
}

} // namespace

} // namespace bridge_physics_script_tests
