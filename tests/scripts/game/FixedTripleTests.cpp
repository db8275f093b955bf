// FixedTriple<T>: the three slots by index with index-out-of-range for any other, reference-identity
// search and clearing, and enumeration over the copy taken by GetEnumerator.
#include "GameScriptFixture.h"

namespace fixed_triple_tests
{

using game_test::RaisedClass;
using game_test::S;

using Triple = Game_FixedTriple_1_Object_t;
using Sequence = Game_FixedTriple_1_SlotSequence_Object_t;
using zentu::vm::ManagedObject;

ManagedObject* Obj(const char* text) { return reinterpret_cast<ManagedObject*>(S(text)); }

// The walk's copies are compared at once; the triple holds every object they name, so the collector keeps them.
// managed-reference-scan: allowed (copies of references the triple holds, compared before anything allocates)
std::vector<ManagedObject*> Walk(Sequence* sequence)
{
    // managed-reference-scan: allowed (as above)
    std::vector<ManagedObject*> seen;
    while (Call_Game_FixedTriple_1_SlotSequence_Object_MoveNext(sequence))
        seen.push_back(Call_Game_FixedTriple_1_SlotSequence_Object_get_Current(sequence));
    return seen;
}

class FixedTripleTest : public GameScriptTest
{
};

TEST_F(FixedTripleTest, SlotsByIndexAndSearchByIdentity)
{
    Triple triple{};
    ManagedObject* a = Obj("a");
    ManagedObject* b = Obj("b");
    // Equal text, another object: identity, not equality, is searched.
    ManagedObject* twin = Obj("b");
    Call_Game_FixedTriple_1_Object_set_Item_Int32_T(&triple, 0, a);
    Call_Game_FixedTriple_1_Object_set_Item_Int32_T(&triple, 1, b);
    Call_Game_FixedTriple_1_Object_set_Item_Int32_T(&triple, 2, b);
    EXPECT_EQ(Call_Game_FixedTriple_1_Object_get_Item_Int32(&triple, 2), b);
    struct Case
    {
        const char* what;
        ManagedObject* probe;
        int32_t index;
    };
    const Case cases[] = {{"first", a, 0}, {"in slots 1 and 2", b, 1}, {"equal but not the same", twin, -1}, {"null with none null", nullptr, -1}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(Call_Game_FixedTriple_1_Object_IndexOf_T(&triple, c.probe), c.index) << c.what;
        EXPECT_EQ(Call_Game_FixedTriple_1_Object_Contains_T(&triple, c.probe), c.index >= 0) << c.what;
    }
    for (int32_t index : {3, -1})
    {
        EXPECT_EQ(RaisedClass([&] { Call_Game_FixedTriple_1_Object_get_Item_Int32(&triple, index); }), "IndexOutOfRangeException");
        EXPECT_EQ(RaisedClass([&] { Call_Game_FixedTriple_1_Object_set_Item_Int32_T(&triple, index, a); }), "IndexOutOfRangeException");
    }
    // Clearing a reference held in slots 0 and 2 leaves slot 1.
    Triple outer{a, b, a};
    Call_Game_FixedTriple_1_Object_Clear_T(&outer, a);
    EXPECT_EQ(outer.slot0, nullptr);
    EXPECT_EQ(outer.slot1, b);
    EXPECT_EQ(outer.slot2, nullptr);
    EXPECT_EQ(Call_Game_FixedTriple_1_Object_IndexOf_T(&outer, nullptr), 0);
    Call_Game_FixedTriple_1_Object_Clear(&outer);
    EXPECT_EQ(outer.slot1, nullptr);
}

TEST_F(FixedTripleTest, EnumerationWalksACopy)
{
    ManagedObject* a = Obj("a");
    ManagedObject* b = Obj("b");
    Triple triple{a, nullptr, b};
    Sequence* sequence = Call_Game_FixedTriple_1_Object_GetEnumerator(&triple);
    EXPECT_EQ(sequence->state, -2);
    // Changed after the copy was taken: not seen.
    triple.slot0 = b;
    Sequence* first = Call_Game_FixedTriple_1_SlotSequence_Object_GetEnumerator(sequence);
    EXPECT_EQ(first, sequence);
    Sequence* second = Call_Game_FixedTriple_1_SlotSequence_Object_GetEnumerator(sequence);
    EXPECT_NE(second, sequence);
    // managed-reference-scan: allowed (the triple holds a and b)
    EXPECT_EQ(Walk(first), (std::vector<ManagedObject*>{a, nullptr, b}));
    EXPECT_FALSE(Call_Game_FixedTriple_1_SlotSequence_Object_MoveNext(first));
    // managed-reference-scan: allowed (the triple holds a and b)
    EXPECT_EQ(Walk(second), (std::vector<ManagedObject*>{a, nullptr, b}));
    // A default container yields three nulls; Dispose ends a walk; Reset is not supported.
    Triple empty{};
    Sequence* nulls = Call_Game_FixedTriple_1_SlotSequence_Object_GetEnumerator(Call_Game_FixedTriple_1_Object_GetEnumerator(&empty));
    // managed-reference-scan: allowed (the triple holds a and b)
    EXPECT_EQ(Walk(nulls), (std::vector<ManagedObject*>{nullptr, nullptr, nullptr}));
    Sequence* stopped = Call_Game_FixedTriple_1_SlotSequence_Object_GetEnumerator(Call_Game_FixedTriple_1_Object_GetEnumerator(&triple));
    EXPECT_TRUE(Call_Game_FixedTriple_1_SlotSequence_Object_MoveNext(stopped));
    Call_Game_FixedTriple_1_SlotSequence_Object_Dispose(stopped);
    EXPECT_FALSE(Call_Game_FixedTriple_1_SlotSequence_Object_MoveNext(stopped));
    EXPECT_EQ(RaisedClass([&] { Call_Game_FixedTriple_1_SlotSequence_Object_Reset(stopped); }), "NotSupportedException");
    // Before MoveNext the sequence object itself is not ready.
    EXPECT_FALSE(Call_Game_FixedTriple_1_SlotSequence_Object_MoveNext(Call_Game_FixedTriple_1_Object_GetEnumerator(&triple)));
}

} // namespace fixed_triple_tests
