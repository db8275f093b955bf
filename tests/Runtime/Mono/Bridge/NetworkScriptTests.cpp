// Arriving remote procedure calls on scripts: the method found by name with the RPC attribute on the first
// script that has it, its parameters decoded from the call's bits by their declared types, the message
// information built locally, and the refusals: a single byte, string arrays, array counts past the bits
// present, calls cut short, methods without the attribute, names no script has. And the sending side's
// encoding of script arguments, read back by the receiving side.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/Peer/BitStream.h"
#include "Runtime/Mono/Bridge/NetworkScriptCalls.h"
#include "Runtime/Multiplayer/NetworkView.h"
#include "Runtime/Multiplayer/StatePacker.h"
#include "libzentu/vm/Exception.h"
#include "ScriptFixtures.gen.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/CoreClasses.h"
#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"
#include "tests/support/LogCapture.h"
#include "tests/support/LoggedErrors.h"

namespace
{
class NetworkScriptTest : public ScriptComponentTest
{
protected:
    NetworkMessageInfo Info() const
    {
        NetworkMessageInfo info;
        info.timestamp = 1.5;
        info.sender = 3;
        info.viewID = NetworkViewID::AllocatedID(7);
        return info;
    }
    // Runs the call on the holder with a fresh record; answers whether a script ran it.
    bool Call(GameObject& holder, const char* name, BitStream& bits)
    {
        ScriptCallRecord().clear();
        return InvokeRPCOnGameObject(holder, name, bits, Info(), 99);
    }
    static void WriteLittleEndianInt(BitStream& bits, int32_t value)
    {
        const uint8_t bytes[4] = {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8),
                                  static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 24)};
        bits.WriteBytes(bytes, 4);
    }
};

TEST_F(NetworkScriptTest, ValuesAreDecodedByTheDeclaredTypesAndTheMessageInfoTakesNoBits)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "RPCReceiver");

    BitStream hit;
    hit.WriteInt32(42);
    EXPECT_TRUE(Call(holder, "Hit", hit));
    EXPECT_EQ(ScriptCallRecord(), Calls({"RPCReceiver.Hit 42 t=1.5 sender=3 view=0:7:0"}));
    EXPECT_EQ(hit.GetNumberOfUnreadBits(), 0u);

    BitStream place;
    for (float f : {1.0f, -2.5f, 3.0f, 0.0f, 0.0f, 0.5f, 0.75f})
        place.WriteFloat(f);
    // "cube" as a packed text: the count 0 00010100 (20 bits), then c 10010, u 10111, b 110001, e 0011.
    for (char bit : std::string("000010100" "10010" "10111" "110001" "0011"))
        place.WriteBit(bit == '1');
    place.WriteBit(true);
    place.WriteFloat(0.25f);
    EXPECT_TRUE(Call(holder, "Place", place));
    EXPECT_EQ(ScriptCallRecord(), Calls({"RPCReceiver.Place 1,-2.5,3 0,0,0.5,0.75 cube true 0.25"}));

    BitStream mark;
    mark.WriteInt32(5);
    ASSERT_TRUE(NetworkViewID::SceneID(3).Serialize(mark));
    EXPECT_TRUE(Call(holder, "Mark", mark));
    EXPECT_EQ(ScriptCallRecord(), Calls({"RPCReceiver.Mark 5 0:3:1"}));
}

TEST_F(NetworkScriptTest, ArraysOfValueTypesAreReadInTheirMemoryForm)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "RPCReceiver");

    BitStream ints;
    ints.WriteInt32(3);
    for (int32_t v : {1, -2, 300})
        WriteLittleEndianInt(ints, v);
    EXPECT_TRUE(Call(holder, "Ints", ints));
    EXPECT_EQ(ScriptCallRecord(), Calls({"RPCReceiver.Ints 3: 1 -2 300"}));

    BitStream points;
    points.WriteInt32(2);
    const float values[6] = {1.0f, 2.0f, 3.0f, -1.0f, 0.5f, 8.0f};
    points.WriteBytes(values, sizeof values);
    EXPECT_TRUE(Call(holder, "Points", points));
    EXPECT_EQ(ScriptCallRecord(), Calls({"RPCReceiver.Points 2: 1,2,3 -1,0.5,8"}));

    BitStream empty;
    empty.WriteInt32(0);
    EXPECT_TRUE(Call(holder, "Ints", empty));
    EXPECT_EQ(ScriptCallRecord(), Calls({"RPCReceiver.Ints 0:"}));
}

TEST_F(NetworkScriptTest, CallsThatDoNotMatchTheDeclarationRunNothing)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "RPCReceiver");
    struct Case
    {
        const char* name;
        std::vector<int32_t> words; // big-endian 32-bit words
        int extraBytes;             // zero bytes after the words
    };
    const Case cases[] = {
        {"TakeByte", {}, 4},                 // a single byte parameter never matches
        {"Names", {1, 4}, 4},                // string arrays are refused
        {"Ints", {1000000}, 8},              // a count past the bits present
        {"Ints", {-1}, 8},                   // a negative count
        {"Ints", {0x40000000}, 0},           // a count whose size overflows 32 bits
        {"Hit", {}, 2},                      // cut short: 16 of the 32 bits
        {"Points", {1}, 11},                 // one byte short of a Vector3
    };
    for (const Case& c : cases)
    {
        BitStream bits;
        for (int32_t w : c.words)
            bits.WriteInt32(w);
        for (int i = 0; i < c.extraBytes; ++i)
            bits.WriteUInt8(0);
        LogCapture log;
        EXPECT_FALSE(Call(holder, c.name, bits)) << c.name;
        EXPECT_TRUE(ScriptCallRecord().empty()) << c.name;
        EXPECT_EQ(log.Count(std::string("Failed to invoke arriving RPC method because the parameters didn't match the "
                                        "function declaration. '") +
                            c.name + "' of 'RPCReceiver'."),
                  1)
            << c.name << "\n"
            << log.Text();
    }
}

TEST_F(NetworkScriptTest, MethodsWithoutTheAttributeAndUnknownNamesAreRefused)
{
    ExpectLoggedError("RPC call failed because the function");
    GameObject& holder = NewGameObject();
    AddScript(holder, "RPCReceiver");
    AddScript(holder, "SecondReceiver");
    BitStream bits;
    bits.WriteInt32(1);
    {
        LogCapture log;
        EXPECT_FALSE(Call(holder, "Plain", bits));
        EXPECT_TRUE(ScriptCallRecord().empty());
        EXPECT_EQ(log.Count("RPC call failed because the function 'Plain' in 'RPCReceiver' does not have the RPC "
                            "attribute. You need to add the RPC attribute in front of the function declaration"),
                  1)
            << log.Text();
    }
    {
        LogCapture log;
        EXPECT_FALSE(Call(holder, "Missing", bits));
        EXPECT_EQ(log.Count("RPC call failed because the function 'Missing' does not exist in any script attached "
                            "to'holder'"),
                  1)
            << log.Text();
        // Names match exactly: a prefix or another case of a method's name is no match.
        EXPECT_FALSE(Call(holder, "hit", bits));
        EXPECT_FALSE(Call(holder, "Hi", bits));
        EXPECT_TRUE(ScriptCallRecord().empty());
    }
}

TEST_F(NetworkScriptTest, OnlyTheFirstScriptRunsTheCallUnlessItFails)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "RPCReceiver");
    AddScript(holder, "SecondReceiver");
    BitStream hit;
    hit.WriteInt32(8);
    EXPECT_TRUE(Call(holder, "Hit", hit));
    EXPECT_EQ(ScriptCallRecord(), Calls({"RPCReceiver.Hit 8 t=1.5 sender=3 view=0:7:0"}));

    // The first one's method throws: the second script gets the same parameters.
    BitStream fail;
    fail.WriteInt32(77);
    LogCapture log;
    EXPECT_TRUE(Call(holder, "Fail", fail));
    EXPECT_EQ(ScriptCallRecord(), Calls({"RPCReceiver.Fail 77", "SecondReceiver.Fail 77"}));
    EXPECT_TRUE(log.Contains("refused")) << log.Text();
}

TEST_F(NetworkScriptTest, ScriptArgumentsAreEncodedAsTheReceiverReadsThem)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "RPCReceiver");
    zentu::vm::ZentuCoreClasses& core = zentu::vm::ZentuGetCoreClasses();
    zentu::vm::ManagedArray* args = zentu::vm::ZentuApiArrayNew(core.objectClass, 5);
    auto** items = reinterpret_cast<zentu::vm::ManagedObject**>(reinterpret_cast<uint8_t*>(args) +
                                                                 sizeof(zentu::vm::ManagedArray));
    VornaEngine_Vector3_t position{4.0f, 5.0f, -6.0f};
    VornaEngine_Quaternion_t rotation{0.0f, 1.0f, 0.0f, 0.0f};
    bool flag = false;
    float scale = 2.0f;
    items[0] = zentu::vm::ZentuApiValueBox(
        ScriptingFindClass("VornaEngine.dll", "VornaEngine", "Vector3"), &position);
    items[1] = zentu::vm::ZentuApiValueBox(
        ScriptingFindClass("VornaEngine.dll", "VornaEngine", "Quaternion"), &rotation);
    items[2] = reinterpret_cast<zentu::vm::ManagedObject*>(zentu::vm::ZentuApiStringNew("red"));
    items[3] = zentu::vm::ZentuApiValueBox(core.booleanClass, &flag);
    items[4] = zentu::vm::ZentuApiValueBox(core.singleClass, &scale);
    BitStream bits;
    std::string error;
    ASSERT_TRUE(EncodeRPCArgumentsForTest(args, bits, error)) << error;
    // 7 floats, the packed "red" (a 9-bit count, then r 10110, e 0011, d 10011), one bit, one float.
    EXPECT_EQ(bits.GetNumberOfBitsUsed(), 7u * 32 + 9 + 14 + 1 + 32);
    EXPECT_TRUE(Call(holder, "Place", bits));
    EXPECT_EQ(ScriptCallRecord(), Calls({"RPCReceiver.Place 4,5,-6 0,1,0,0 red false 2"}));

    // A type a call cannot carry is refused with its name.
    double wide = 1.0;
    items[0] = zentu::vm::ZentuApiValueBox(core.doubleClass, &wide);
    BitStream refused;
    EXPECT_FALSE(EncodeRPCArgumentsForTest(args, refused, error));
    EXPECT_EQ(error, "Can't send RPC argument of type Double");
}
TEST_F(NetworkScriptTest, AnInstantiatedHierarchyTellsItsScriptsDepthFirst)
{
    GameObject& root = NewGameObject();
    root.SetName("root");
    GameObject& first = NewGameObject();
    first.SetName("first");
    GameObject& grandchild = NewGameObject();
    grandchild.SetName("grandchild");
    GameObject& second = NewGameObject();
    second.SetName("second");
    first.GetTransformPtr()->SetParent(root.GetTransformPtr());
    grandchild.GetTransformPtr()->SetParent(first.GetTransformPtr());
    second.GetTransformPtr()->SetParent(root.GetTransformPtr());
    for (GameObject* object : {&second, &grandchild, &root, &first})
        AddScript(*object, "RPCReceiver");
    AddScript(root, "SecondReceiver"); // no OnNetworkInstantiate: not called
    ScriptCallRecord().clear();
    NetworkMessageInfo info = Info();
    CallOnNetworkInstantiate(root, info);
    EXPECT_EQ(ScriptCallRecord(), Calls({"RPCReceiver.OnNetworkInstantiate root t=1.5 sender=3 view=0:0:0",
                                         "RPCReceiver.OnNetworkInstantiate first t=1.5 sender=3 view=0:0:0",
                                         "RPCReceiver.OnNetworkInstantiate grandchild t=1.5 sender=3 view=0:0:0",
                                         "RPCReceiver.OnNetworkInstantiate second t=1.5 sender=3 view=0:0:0"}));
}
TEST_F(NetworkScriptTest, AnObservedScriptWritesItsStateAndTakesTheArrivingOne)
{
    GameObject& sender = NewGameObject();
    auto* source = reinterpret_cast<Scripts_StateSync_t*>(AddScript(sender, "StateSync")->GetInstance());
    source->m_Health = 75;
    source->m_Speed = 2.5f;
    source->m_Target = VornaEngine_Vector3_t{1.0f, -2.0f, 4.0f};
    source->m_Alive = true;
    MonoBehaviour* sourceScript = static_cast<MonoBehaviour*>(sender.GetComponentPtrAtIndex(1));

    NetworkMessageInfo writing;
    writing.viewID = NetworkViewID::SceneID(2);
    BitStream bits;
    {
        StatePacker packer(bits, false);
        ScriptCallRecord().clear();
        EXPECT_TRUE(SerializeScriptState(*sourceScript, packer, writing));
    }
    EXPECT_EQ(ScriptCallRecord(), Calls({"StateSync.OnSerializeNetworkView writing t=-1 sender=-1 view=0:2:1"}));
    // Without delta: 32 + 32 + 3 x 32 bits and one bit, the values as they are.
    ASSERT_EQ(bits.GetNumberOfBitsUsed(), 161u);
    int32_t health = 0;
    float speed = 0.0f;
    ASSERT_TRUE(bits.ReadInt32(health));
    ASSERT_TRUE(bits.ReadFloat(speed));
    EXPECT_EQ(health, 75);
    EXPECT_EQ(speed, 2.5f);
    bits.SetReadOffset(0);

    GameObject& receiver = NewGameObject();
    auto* target = reinterpret_cast<Scripts_StateSync_t*>(AddScript(receiver, "StateSync")->GetInstance());
    MonoBehaviour* targetScript = static_cast<MonoBehaviour*>(receiver.GetComponentPtrAtIndex(1));
    StatePacker reader(bits, true);
    ScriptCallRecord().clear();
    EXPECT_TRUE(SerializeScriptState(*targetScript, reader, Info()));
    EXPECT_EQ(ScriptCallRecord(), Calls({"StateSync.OnSerializeNetworkView reading t=1.5 sender=3 view=0:7:0"}));
    EXPECT_EQ(target->m_Health, 75);
    EXPECT_EQ(target->m_Speed, 2.5f);
    EXPECT_EQ(target->m_Target.x, 1.0f);
    EXPECT_EQ(target->m_Target.y, -2.0f);
    EXPECT_EQ(target->m_Target.z, 4.0f);
    EXPECT_TRUE(target->m_Alive);

    // A stream the script kept is unbound after the call: using it raises instead of reaching a dead packer.
    VornaEngine_BitStream_t* kept = Statics_Scripts_StateSync()->s_Kept;
    ASSERT_NE(kept, nullptr);
    zentu::vm::ManagedObject* exception = nullptr;
    try
    {
        Call_VornaEngine_BitStream_get_isReading(kept);
    }
    catch (const zentu::vm::ZentuExceptionWrapper& wrapper)
    {
        exception = wrapper.ex;
    }
    EXPECT_NE(exception, nullptr);
}

TEST_F(NetworkScriptTest, AShortStateReadsAsNotApplied)
{
    GameObject& receiver = NewGameObject();
    auto* target = reinterpret_cast<Scripts_StateSync_t*>(AddScript(receiver, "StateSync")->GetInstance());
    target->m_Health = 5;
    MonoBehaviour* script = static_cast<MonoBehaviour*>(receiver.GetComponentPtrAtIndex(1));
    BitStream bits;
    bits.WriteInt32(9); // the health only: the rest is missing
    StatePacker reader(bits, true);
    EXPECT_FALSE(SerializeScriptState(*script, reader, Info()));
    EXPECT_FALSE(reader.IsOk());
}
TEST_F(NetworkScriptTest, ArbitraryCallBitsEitherRunOrAreRefusedWithTheMismatchError)
{
    GameObject& holder = NewGameObject();
    AddScript(holder, "RPCReceiver");
    uint32_t seed = 35210;
    auto next = [&seed]() {
        seed = seed * 1664525u + 1013904223u;
        return seed >> 8;
    };
    const char* names[] = {"Hit", "Place", "Mark", "Ints", "Points", "Names", "TakeByte"};
    for (int round = 0; round < 300; ++round)
    {
        const char* name = names[round % 7];
        BitStream bits;
        const uint32_t bitCount = next() % 400;
        for (uint32_t i = 0; i < bitCount; ++i)
            bits.WriteBit((next() & 1) != 0);
        LogCapture log;
        const bool ran = Call(holder, name, bits);
        // A call either runs its method once or reports the mismatch; nothing else happens.
        EXPECT_EQ(ran ? 1u : 0u, ScriptCallRecord().size()) << name << " round " << round;
        if (!ran)
            EXPECT_EQ(log.Count("Failed to invoke arriving RPC method"), 1) << name << " round " << round;
    }
}
} // namespace
