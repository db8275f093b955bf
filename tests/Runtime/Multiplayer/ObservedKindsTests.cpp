// State of observed rigid bodies and legacy animations: what goes on the wire (bits counted by hand from the
// delta rules: an unchanged value one bit, a changed one a bit and its 32), what arrives at the other view,
// unchanged state sending nothing, and state from the wire that is not finite never applied.
#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Interfaces/IAnimationStateNetworkProvider.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "tests/Runtime/Multiplayer/MultiplayerTestSupport.h"
#include "tests/Runtime/Multiplayer/ObservedStandIns.h"
#include "tests/support/LogCapture.h"

#include <cstring>

VORNA_REGISTER_CLASS(BodyStandIn, Component, kConcrete)
VORNA_REGISTER_CLASS(AnimationStandIn, Component, kConcrete)

namespace
{
class StandInPhysics : public IPhysics
{
public:
    void SetRigidbodyState(Object& rigidbody, const RigidbodyState& state) override
    {
        auto& body = static_cast<BodyStandIn&>(rigidbody);
        body.state = state;
        ++body.sets;
    }
    void GetRigidbodyState(Object& rigidbody, RigidbodyState& state) override
    {
        state = static_cast<BodyStandIn&>(rigidbody).state;
    }
    Vector3f GetGravity() const override { return Vector3f(0, -9.81f, 0); }
};

AnimationStandIn& StandInOf(Animation& animation) { return reinterpret_cast<AnimationStandIn&>(animation); }

class StandInAnimationProvider : public IAnimationStateNetworkProvider
{
public:
    int CountStates(Animation& animation) override { return static_cast<int>(StandInOf(animation).states.size()); }
    void WriteStates(Animation& animation, uint8_t* buffer, int count) override
    {
        for (int i = 0; i < count; ++i)
        {
            const AnimationStateValues& v = StandInOf(animation).states[static_cast<size_t>(i)];
            buffer[12 * i] = v.enabled ? 1 : 0;
            std::memcpy(buffer + 12 * i + 4, &v.weight, 4);
            std::memcpy(buffer + 12 * i + 8, &v.time, 4);
        }
    }
    void ReadStates(Animation& animation, const uint8_t* buffer, int count) override
    {
        AnimationStandIn& standIn = StandInOf(animation);
        for (int i = 0; i < count; ++i)
        {
            AnimationStateValues& v = standIn.states[static_cast<size_t>(i)];
            v.enabled = buffer[12 * i] != 0;
            std::memcpy(&v.weight, buffer + 12 * i + 4, 4);
            std::memcpy(&v.time, buffer + 12 * i + 8, 4);
        }
        ++standIn.reads;
    }
};

StandInPhysics gPhysics;
StandInAnimationProvider gAnimationProvider;

class ObservedKindsTest : public MultiplayerTest
{
protected:
    void TearDown() override
    {
        SetManagerInTable(kNetworkManager, nullptr);
        MultiplayerTest::TearDown();
    }
    // A view observing a new component of `kind`, bound to `manager`.
    template <class Kind>
    std::pair<NetworkView*, Kind*> MakeObserving(NetworkManager* manager, const NetworkViewID& id)
    {
        SetManagerInTable(kNetworkManager, manager);
        GameObject& object = CreateGameObjectWithComponents("Observed", {"Transform", "NetworkView"});
        auto* kind = static_cast<Kind*>(
            CreateObjectOfClass(Kind::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        object.AddComponentInternal(kind);
        auto* view = static_cast<NetworkView*>(object.QueryComponentExactClassID(NetworkView::kClassID));
        view->SetObserved(kind);
        LogCapture quiet;
        view->SetViewID(id);
        SetManagerInTable(kNetworkManager, nullptr);
        return {view, kind};
    }
    // Packs the sender's state as message `id` against `previous`, then hands it to the receiver as the
    // dispatch does (after the time marker, the time, the id and the view ID). Answers the changed flag;
    // `bits` gets the message's length.
    static bool Carry(NetworkView* from, NetworkView* to, int id, std::vector<uint8_t>& sent, size_t& bits)
    {
        BitStream stream;
        std::vector<uint8_t> next;
        std::vector<uint8_t> previous = sent;
        bool changed = from->PackState(stream, &next, id == kInitialStateMessage ? nullptr : previous.data(),
                                       id == kInitialStateMessage ? 0 : static_cast<int32_t>(previous.size()), id);
        bits = stream.GetNumberOfBitsUsed();
        if (!changed && id != kInitialStateMessage)
            return false;
        sent = next;
        BitStream arriving(stream.GetData(), stream.GetNumberOfBytesUsed());
        uint8_t marker = 0, message = 0;
        uint64_t time = 0;
        NetworkViewID viewID;
        EXPECT_TRUE(arriving.ReadUInt8(marker) && arriving.ReadUInt64(time) && arriving.ReadUInt8(message)
                    && viewID.Deserialize(arriving));
        EXPECT_EQ(marker, ID_TIMESTAMP);
        EXPECT_EQ(message, id);
        EXPECT_EQ(viewID, from->GetViewID());
        to->ApplyStateUpdate(arriving, NetworkMessageInfo(), id);
        return changed;
    }
    static bool Same(const Vector3f& a, const Vector3f& b) { return a.x == b.x && a.y == b.y && a.z == b.z; }

    ObservedKindServices services;
};
} // namespace

ObservedKindServices::ObservedKindServices()
{
    SetIPhysics(&gPhysics);
    SetIAnimationStateNetworkProvider(&gAnimationProvider);
}

ObservedKindServices::~ObservedKindServices()
{
    SetIPhysics(nullptr);
    SetIAnimationStateNetworkProvider(nullptr);
}

TEST_F(ObservedKindsTest, ARigidBodysPositionRotationAndVelocitiesTravelAsDeltas)
{
    NetworkManager* manager = Make();
    auto [sender, body] = MakeObserving<BodyStandIn>(manager, NetworkViewID::AllocatedID(10));
    auto [receiver, copy] = MakeObserving<BodyStandIn>(manager, NetworkViewID::AllocatedID(10));
    body->state.position = Vector3f(1, 2, 3);
    body->state.rotation = Quaternionf(0, 0, 0, 1);
    body->state.velocity = Vector3f(0, 0, -2);
    body->state.angularVelocity = Vector3f(0, 0.5f, 0);

    // Header 80 bits, view ID 16; against an empty state: position 3 x 33, rotation 3 + 33, velocity 2 + 33,
    // angular velocity 1 + 33 + 1.
    std::vector<uint8_t> sent;
    size_t bits = 0;
    EXPECT_TRUE(Carry(sender, receiver, kInitialStateMessage, sent, bits));
    EXPECT_EQ(bits, 96u + 99u + 36u + 35u + 35u);
    EXPECT_EQ(sent.size(), 13u * 4u);
    EXPECT_TRUE(Same(copy->state.position, Vector3f(1, 2, 3)));
    EXPECT_EQ(copy->state.rotation.w, 1.0f);
    EXPECT_TRUE(Same(copy->state.velocity, Vector3f(0, 0, -2)));
    EXPECT_TRUE(Same(copy->state.angularVelocity, Vector3f(0, 0.5f, 0)));
    EXPECT_EQ(copy->sets, 1);

    // Only the velocity's z changed: twelve bits and one value.
    body->state.velocity.z = -1.5f;
    EXPECT_TRUE(Carry(sender, receiver, kStateUpdateMessage, sent, bits));
    EXPECT_EQ(bits, 96u + 12u + 33u);
    EXPECT_TRUE(Same(copy->state.position, Vector3f(1, 2, 3))); // unchanged values come from the last state
    EXPECT_TRUE(Same(copy->state.velocity, Vector3f(0, 0, -1.5f)));
    EXPECT_EQ(copy->sets, 2);

    // A move below the position threshold (1e-5) is no change: nothing to send.
    body->state.position.x = 1.000001f;
    EXPECT_FALSE(Carry(sender, receiver, kStateUpdateMessage, sent, bits));
    EXPECT_EQ(copy->sets, 2);
}

TEST_F(ObservedKindsTest, AnimationStatesTravelInOrderAndSmallTimeStepsAreNotSent)
{
    NetworkManager* manager = Make();
    auto [sender, animation] = MakeObserving<AnimationStandIn>(manager, NetworkViewID::AllocatedID(11));
    auto [receiver, copy] = MakeObserving<AnimationStandIn>(manager, NetworkViewID::AllocatedID(11));
    animation->states = {{true, 1.0f, 0.5f}, {false, 0.0f, 0.0f}};
    copy->states.resize(2);

    // Per state the enabled bit, then weight and time: 1 + 33 + 33, then 1 + 1 + 1.
    std::vector<uint8_t> sent;
    size_t bits = 0;
    EXPECT_TRUE(Carry(sender, receiver, kInitialStateMessage, sent, bits));
    EXPECT_EQ(bits, 96u + 67u + 3u);
    ASSERT_EQ(copy->reads, 1);
    EXPECT_TRUE(copy->states[0].enabled);
    EXPECT_EQ(copy->states[0].weight, 1.0f);
    EXPECT_EQ(copy->states[0].time, 0.5f);
    EXPECT_FALSE(copy->states[1].enabled);

    animation->states[0].time = 0.505f; // below 0.01
    EXPECT_FALSE(Carry(sender, receiver, kStateUpdateMessage, sent, bits));
    animation->states[0].time = 0.52f; // 0.02 past the last sent 0.5
    animation->states[1].enabled = true;
    EXPECT_TRUE(Carry(sender, receiver, kStateUpdateMessage, sent, bits));
    EXPECT_EQ(bits, 96u + (1u + 1u + 33u) + 3u);
    EXPECT_EQ(copy->reads, 2);
    EXPECT_EQ(copy->states[0].time, 0.52f);
    EXPECT_TRUE(copy->states[1].enabled);
}

TEST_F(ObservedKindsTest, NonFiniteBodyAndAnimationStatesAreDroppedWhole)
{
    NetworkManager* manager = Make();
    auto [bodyView, body] = MakeObserving<BodyStandIn>(manager, NetworkViewID::AllocatedID(12));
    auto [animationView, animation] = MakeObserving<AnimationStandIn>(manager, NetworkViewID::AllocatedID(13));
    animation->states.resize(1);
    LogCapture log;
    {
        // Position x a NaN, every other value unchanged.
        BitStream stream;
        stream.Write1();
        stream.WriteUInt32(0x7FC00000);
        for (int i = 0; i < 12; ++i)
            stream.Write0();
        bodyView->ApplyStateUpdate(stream, NetworkMessageInfo(), kInitialStateMessage);
    }
    EXPECT_TRUE(log.Contains("Received a rigid body state with values that are not finite. Ignoring it."));
    EXPECT_EQ(body->sets, 0);
    {
        BitStream stream;
        stream.Write1();  // enabled
        stream.Write1();  // weight changed:
        stream.WriteUInt32(0x7F800000); // infinity
        stream.Write0();
        animationView->ApplyStateUpdate(stream, NetworkMessageInfo(), kInitialStateMessage);
    }
    EXPECT_TRUE(log.Contains("Received an animation state with values that are not finite. Ignoring it."));
    EXPECT_EQ(animation->reads, 0);
}
