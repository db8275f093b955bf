// Tween argument tables: built from alternating keys and values, normalised (numbers to single-precision
// floats in the caller's table, keys to lower case in the result), tween ids, and the launch's registry
// entry with its id and target.
#include "GameScriptFixture.h"
#include "scripts/game/tween/TweenSupport.h"

namespace
{

using zentu::vm::ManagedArray;
using zentu::vm::ManagedObject;

// Clears the tween registry before and after each test, because it is reached through static calls
// and not owned by the fixture; the exact counts and registry positions below need it to start
// empty.
class TweenArgsTest : public GameScriptTest
{
protected:
    void SetUp() override
    {
        GameScriptTest::SetUp();
        NamedScript("TweenDriver");
        Call_Game_TweenDriver_StopAllTweens();
    }
    void TearDown() override
    {
        // Tweens are stopped before the base fixture takes down what they may still refer to.
        Call_Game_TweenDriver_StopAllTweens();
        GameScriptTest::TearDown();
    }
    // Builds a managed object array in the order given. A null item is stored as it stands, which
    // is how a test passes a key with a null value.
    static ManagedArray* List(std::initializer_list<ManagedObject*> items)
    {
        ManagedArray* list = tween::NewArray(zentu::gen::kType_System_Object, static_cast<int32_t>(items.size()));
        int32_t i = 0;
        for (ManagedObject* item : items)
            tween::At<ManagedObject*>(list, i++) = item;
        return list;
    }
    static ManagedObject* Key(const char* text) { return tween::Obj(Str(text)); }
    static ManagedObject* Int(int32_t value) { return tween::Box(zentu::gen::kType_System_Int32, value); }
    static ManagedObject* Double(double value) { return tween::Box(zentu::gen::kType_System_Double, value); }
    // True only for a boxed Single of exactly that value. The type is tested first, so a boxed int
    // 2 or double 2.0 gives false and is never unboxed as a float.
    static bool IsFloat(ManagedObject* value, float expected)
    {
        return tween::IsExactly(value, zentu::gen::kType_System_Single) &&
               tween::Unbox<float>(value, zentu::gen::kType_System_Single) == expected;
    }
    // Goes through the driver's own builder, so an odd number of items gives null here and a
    // repeated key raises.
    static tween::Table* Table(std::initializer_list<ManagedObject*> items)
    {
        return Call_Game_TweenDriver_MakeTweenArgs_ObjectArray(List(items));
    }
};

TEST_F(TweenArgsTest, MakeTweenArgsPairsKeysWithValues)
{
    // Four items make two entries; the values keep the types they were given, as nothing is
    // normalised yet.
    tween::Table* args = Table({Key("time"), Int(2), Key("name"), Key("slide")});
    ASSERT_NE(args, nullptr);
    EXPECT_EQ(CallVirtual_System_Collections_Hashtable_get_Count(args), 2);
    EXPECT_EQ(Text(tween::GetText(args, Str("name"))), "slide");
    EXPECT_EQ(CallVirtual_System_Collections_Hashtable_get_Count(Table({})), 0);

    LogCapture log;
    // An odd count is not raised as an exception: the builder logs the message and returns null.
    EXPECT_EQ(Table({Key("time"), Int(2), Key("name")}), nullptr);
    EXPECT_TRUE(log.Contains("Hash requires an even number of arguments")) << log.Text();
    // rfind with position 0 can match only at the start, so this asks whether the text begins with
    // the exception's class, whatever message follows.
    EXPECT_EQ(Raised([&] { Table({Key("time"), Int(1), Key("time"), Int(2)}); }).rfind("ArgumentException", 0), 0u);
}

TEST_F(TweenArgsTest, NormalizeTurnsNumbersToFloatsInPlaceAndKeysToLowerCase)
{
    // Mixes an int, a double, a string and a null, under keys in several cases, so each kind of
    // value passes through the normalising once.
    tween::Table* caller = Table({Key("Time"), Int(2), Key("DELAY"), Double(0.5), Key("Name"), Key("Slide"),
                                  Key("looptype"), nullptr});
    tween::Table* normal = Call_Game_TweenDriver_NormalizeArgs_System_Collections_Hashtable(caller);
    EXPECT_TRUE(IsFloat(tween::Get(normal, Str("time")), 2.0f));
    EXPECT_TRUE(IsFloat(tween::Get(normal, Str("delay")), 0.5f));
    EXPECT_EQ(Text(tween::GetText(normal, Str("name"))), "Slide") << "values keep their case";
    // The key has to survive with its null value, so its presence and its value are checked
    // separately.
    EXPECT_TRUE(tween::Has(normal, Str("looptype")));
    EXPECT_EQ(tween::Get(normal, Str("looptype")), nullptr);
    // Lookups tell upper from lower case, so the result answers only to the lower-case key.
    EXPECT_FALSE(tween::Has(normal, Str("Time")));
    // The caller's table keeps its keys but now holds floats.
    EXPECT_TRUE(IsFloat(tween::Get(caller, Str("Time")), 2.0f));
    EXPECT_TRUE(IsFloat(tween::Get(caller, Str("DELAY")), 0.5f));
    EXPECT_FALSE(tween::Has(caller, Str("time")));

    // The table itself can be built, since Time and time are different keys there. Both become
    // time in the normalised table, and the clash raises.
    tween::Table* clash = Table({Key("Time"), Int(1), Key("time"), Int(2)});
    EXPECT_EQ(Raised([&] { Call_Game_TweenDriver_NormalizeArgs_System_Collections_Hashtable(clash); })
                  .rfind("ArgumentException", 0),
              0u);
}

TEST_F(TweenArgsTest, TweenIdsAreFifteenCharactersOfTheAlphabet)
{
    const std::string first = Text(Call_Game_TweenDriver_MakeTweenId());
    const std::string second = Text(Call_Game_TweenDriver_MakeTweenId());
    EXPECT_EQ(first.size(), 15u);
    EXPECT_EQ(second.size(), 15u);
    EXPECT_NE(first, second);
    // Fifteen characters from each id: letters of either case and the digits 0 to 7, so an 8 or 9
    // is a failure.
    for (char c : first + second)
        EXPECT_TRUE((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '7')) << c;
}

TEST_F(TweenArgsTest, LaunchRegistersTheTableWithIdAndTargetNewestFirst)
{
    GameObject& holder = NewGameObject();
    auto* target = Wrap<VornaEngine_GameObject_t>(&holder);
    tween::Table* caller = Table({Key("Time"), Int(3), Key("NAME"), Key("first")});
    // One table is launched twice, with no frame in between, so both tweens are still registered
    // when they are counted.
    Call_Game_TweenDriver_MoveBy_VornaEngine_GameObject_System_Collections_Hashtable(target, caller);
    Call_Game_TweenDriver_MoveBy_VornaEngine_GameObject_System_Collections_Hashtable(target, caller);
    // An ASSERT, because the entries at 0 and 1 are read next and both have to exist.
    ASSERT_EQ(Call_Game_TweenDriver_CountTweens(), 2);
    tween::Table* newest = tween::RegistryEntry(0);
    tween::Table* older = tween::RegistryEntry(1);
    EXPECT_EQ(Text(tween::GetText(newest, Str("name"))), "first");
    EXPECT_TRUE(IsFloat(tween::Get(newest, Str("time")), 3.0f));
    // Compares object identity: the entry holds the very target that was passed.
    EXPECT_EQ(tween::Get(newest, Str("target")), tween::Obj(target));
    EXPECT_EQ(Text(tween::GetText(newest, Str("type"))), "move");
    EXPECT_EQ(Text(tween::GetText(newest, Str("method"))), "by");
    // Each launch gets its own id; the caller's table stays without one.
    const std::string newestId = Text(tween::GetText(newest, Str("id")));
    EXPECT_EQ(newestId.size(), 15u);
    EXPECT_NE(newestId, Text(tween::GetText(older, Str("id"))));
    // If the id had been written into the caller's table, the second launch would have found it
    // there and taken it as a given one.
    EXPECT_FALSE(tween::Has(caller, Str("id")));
    // A given id is kept; a launch without a target starts nothing.
    Call_Game_TweenDriver_MoveBy_VornaEngine_GameObject_System_Collections_Hashtable(
        target, Table({Key("id"), Key("mine")}));
    EXPECT_EQ(Text(tween::GetText(tween::RegistryEntry(0), Str("id"))), "mine");
    // Neither a null target nor a null table raises or registers anything.
    Call_Game_TweenDriver_MoveBy_VornaEngine_GameObject_System_Collections_Hashtable(nullptr, Table({}));
    Call_Game_TweenDriver_MoveBy_VornaEngine_GameObject_System_Collections_Hashtable(target, nullptr);
    // The two launches of the shared table and the one with its own id make three.
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens(), 3);
    EXPECT_EQ(Call_Game_TweenDriver_CountTweens_VornaEngine_GameObject(target), 3);
}

} // namespace
