// Reference visiting: remap functors with and without write-back, and dependency collection.
#include <gtest/gtest.h>

#include "Runtime/Serialize/PPtrRemapTransfer.h"
#include "SerializeTestClasses.h"

namespace
{
// Adds 1000 to every id and records what it saw.
class ShiftFunctor : public GenerateIDFunctor
{
public:
    // The id is recorded whether or not the transfer writes the result back, so one functor serves
    // both the visiting and the remapping pass.
    int32_t GenerateInstanceID(int32_t id, int32_t metaFlags) override
    {
        seen.emplace_back(id, metaFlags);
        return id + 1000;
    }
    // Pairs of id and meta flags, in the order in which the fields were visited.
    std::vector<std::pair<int32_t, int32_t>> seen;
};
}

class PPtrRemapTest : public SerializeFixture
{
};

TEST_F(PPtrRemapTest, RemapWritesBackOnlyWhenAsked)
{
    TestReferenceHolder* holder = Create<TestReferenceHolder>();
    holder->m_Strong.SetInstanceID(2);
    holder->m_Weak.SetInstanceID(4);
    holder->m_StrongList = {PPtr<Object>(6)};
    ShiftFunctor functor;
    // The second argument is the write-back switch. With false the functor still runs for each
    // reference, but the shifted ids are dropped.
    PPtrRemapTransfer visit(0, false);
    visit.SetGenerateIDFunctor(&functor);
    holder->VirtualRedirectTransfer(visit);
    // TestReferenceHolder passes kStrongPPtrMask for m_Strong and m_StrongList, seen here as 0x40.
    // The element 6 gets the flag from the list that encloses it, while the weak field arrives
    // with 0.
    EXPECT_EQ(functor.seen, (std::vector<std::pair<int32_t, int32_t>>{{2, 0x40}, {4, 0}, {6, 0x40}}));
    EXPECT_EQ(holder->m_Strong.GetInstanceID(), 2);
    // Flags pushed for a field have to be popped after it, or the next field would inherit them.
    EXPECT_EQ(visit.GetMetaFlags(), 0);

    PPtrRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    // The ids in the holder are still 2, 4 and 6 because the first pass left them alone, so one
    // shift gives 1002, 1004 and 1006.
    holder->VirtualRedirectTransfer(remap);
    EXPECT_EQ(holder->m_Strong.GetInstanceID(), 1002);
    EXPECT_EQ(holder->m_Weak.GetInstanceID(), 1004);
    EXPECT_EQ(holder->m_StrongList[0].GetInstanceID(), 1006);
}

TEST_F(PPtrRemapTest, MetaFlagsOfEnclosingFieldsAreInherited)
{
    PPtrRemapTransfer transfer(0, false);
    // Each push combines its flags with those already in force: 0x40 and then 0x1 give 0x41. A pop
    // brings back the enclosing value, 0x40.
    transfer.PushMetaFlags(0x40);
    transfer.PushMetaFlags(0x1);
    EXPECT_EQ(transfer.GetMetaFlags(), 0x41);
    transfer.PopMetaFlags();
    EXPECT_EQ(transfer.GetMetaFlags(), 0x40);
    transfer.PopMetaFlags();
    transfer.PopMetaFlags(); // the bottom entry stays
    EXPECT_EQ(transfer.GetMetaFlags(), 0);
}

TEST_F(PPtrRemapTest, CollectsStrongReferencesTransitively)
{
    TestReferenceHolder* a = Create<TestReferenceHolder>();
    TestReferenceHolder* b = Create<TestReferenceHolder>();
    TestReferenceHolder* c = Create<TestReferenceHolder>();
    TestAsset* weakTarget = Create<TestAsset>();
    TestAsset* listed = Create<TestAsset>();
    // The strong links run from a to b, from b to c and from c to listed. weakTarget hangs on a
    // weak link alone, so it must stay out of the result.
    a->m_Strong = PPtr<Object>(b);
    a->m_Weak = PPtr<Object>(weakTarget);
    b->m_Strong = PPtr<Object>(a);                            // a cycle
    b->m_StrongList = {PPtr<Object>(c), PPtr<Object>(99999)}; // 99999: no such object
    c->m_Strong = PPtr<Object>(c);                            // refers to itself
    c->m_StrongList = {PPtr<Object>(listed)};

    std::set<int32_t> ids;
    // The walk has to end despite the two loops. The starting objects are themselves targets of
    // strong links, a through b and c through itself, so their ids belong in the expected sets.
    CollectReferencedIDs(*a, ids);
    EXPECT_EQ(ids,
              (std::set<int32_t>{a->GetInstanceID(), b->GetInstanceID(), c->GetInstanceID(), listed->GetInstanceID()}));

    std::set<int32_t> self;
    CollectReferencedIDs(*c, self);
    EXPECT_EQ(self, (std::set<int32_t>{c->GetInstanceID(), listed->GetInstanceID()}));
}

TEST_F(PPtrRemapTest, ALinkToAnObjectOfAnotherClassReadsAsMissing)
{
    // A stored link may name any object: only one of the link's class, or of a class derived from it, is
    // handed out.
    TestAsset* asset = Create<TestAsset>();
    TestTransform* transform = Create<TestTransform>();
    TestScript* script = Create<TestScript>();
    EXPECT_EQ(PPtr<TestAsset>(asset->GetInstanceID()).Get(), asset);
    EXPECT_EQ(PPtr<TestAsset>(transform->GetInstanceID()).Get(), nullptr);
    EXPECT_EQ(PPtr<TestTransform>(asset->GetInstanceID()).Get(), nullptr);
    // Transform (4) and MonoBehaviour (114) both descend from Component (2), but a shared base is
    // not enough: the object's class must be the link's class or lie below it.
    EXPECT_EQ(PPtr<TestTransform>(script->GetInstanceID()).Get(), nullptr);
    EXPECT_EQ(PPtr<TestComponentBase>(transform->GetInstanceID()).Get(), transform);
    // The script is two steps below Component, through Behaviour (8), so the check has to follow
    // the whole chain of bases.
    EXPECT_EQ(PPtr<TestComponentBase>(script->GetInstanceID()).Get(), script);
    EXPECT_EQ(PPtr<TestComponentBase>(asset->GetInstanceID()).Get(), nullptr);
    EXPECT_EQ(PPtr<Object>(transform->GetInstanceID()).Get(), transform);
    // Id 0 is the empty link and yields null.
    EXPECT_EQ(PPtr<TestAsset>(0).Get(), nullptr);
}
