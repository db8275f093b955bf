// Back-reference lists stay consistent through adds, removals, clears and destruction in any order.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

#include "Runtime/Utilities/BackRefList.h"
#include "Runtime/Utilities/NativeMessageDelivery.h"
#include "tests/support/LoggedErrors.h"

namespace
{
// Owners are only passed on to the message dispatcher, never dereferenced: distinct addresses suffice.
Object* FakeOwner(int n) { return reinterpret_cast<Object*>(static_cast<uintptr_t>(0x1000 + 16 * n)); }
// Undoes FakeOwner's arithmetic: owner 3 is the address 0x1030, and (0x1030 - 0x1000) / 16 is 3
// again. It lets a test compare receivers as small numbers.
int OwnerNumber(Object* o) { return static_cast<int>((reinterpret_cast<uintptr_t>(o) - 0x1000) / 16); }

// Checks the invariant of every entry of every list.
void ExpectConsistent(const std::vector<BackRefList*>& lists, const std::vector<BackRefNode*>& nodes)
{
    // From the lists' side: an entry with backIndex -1 stands for a node, which must name this
    // list and slot i. With another backIndex it is one half of a mutual link, and that slot of
    // the other list must point back here.
    for (BackRefList* list : lists)
    {
        for (uint32_t i = 0; i < list->GetCount(); ++i)
        {
            const BackRefEntry& e = list->GetEntry(i);
            if (e.backIndex == -1)
            {
                const BackRefNode* node = static_cast<const BackRefNode*>(e.other);
                // The fatal assertion leaves the function before the next lines read through a
                // pointer to a destroyed node. The list branch does the same.
                ASSERT_NE(std::find(nodes.begin(), nodes.end(), node), nodes.end()) << "entry names a dead node";
                EXPECT_EQ(node->list, list);
                EXPECT_EQ(node->index, int32_t(i));
            }
            else
            {
                const BackRefList* other = static_cast<const BackRefList*>(e.other);
                ASSERT_NE(std::find(lists.begin(), lists.end(), other), lists.end()) << "entry names a dead list";
                // The cast turns a negative backIndex into a huge number, so one comparison covers
                // both ends of the range before GetEntry uses it.
                ASSERT_LT(uint32_t(e.backIndex), other->GetCount());
                EXPECT_EQ(other->GetEntry(e.backIndex).other, list);
                EXPECT_EQ(other->GetEntry(e.backIndex).backIndex, int32_t(i));
            }
        }
    }
    // From the nodes' side: a node that thinks it is attached while its list has no entry for it
    // would pass the loop above unnoticed.
    for (BackRefNode* node : nodes)
    {
        if (node->list == nullptr)
        {
            EXPECT_EQ(node->index, -1);
            continue;
        }
        ASSERT_NE(std::find(lists.begin(), lists.end(), node->list), lists.end()) << "node names a dead list";
        ASSERT_LT(uint32_t(node->index), node->list->GetCount());
        EXPECT_EQ(node->list->GetEntry(node->index).other, node);
        EXPECT_EQ(node->list->GetEntry(node->index).backIndex, -1);
    }
}

TEST(BackRefList, AttachingAnAttachedNodeMovesIt)
{
    BackRefList a(FakeOwner(1)), b(FakeOwner(2));
    BackRefNode n1(FakeOwner(3)), n2(FakeOwner(4));
    a.AddNode(n1);
    a.AddNode(n2);
    // Adding n1 to b first takes it out of a. The entry of n2 drops from slot 1 to slot 0, and the
    // index kept in n2 has to follow.
    b.AddNode(n1);
    EXPECT_EQ(a.GetCount(), 1u);
    EXPECT_EQ(a.GetEntry(0).other, &n2);
    EXPECT_EQ(n2.index, 0);
    EXPECT_EQ(n1.list, &b);
    EXPECT_EQ(n1.index, 0);
    ExpectConsistent({&a, &b}, {&n1, &n2});
    b.AddNode(n1); // the same list again: still one entry
    EXPECT_EQ(b.GetCount(), 1u);
}

TEST(BackRefList, RemovingTheLastEntryOnlyShrinks)
{
    BackRefList a;
    BackRefNode n1, n2;
    a.AddNode(n1);
    a.AddNode(n2);
    // n2 holds the last slot, so no other entry moves and n1 keeps index 0.
    n2.Clear();
    EXPECT_EQ(a.GetCount(), 1u);
    EXPECT_EQ(a.GetEntry(0).other, &n1);
    EXPECT_EQ(n1.index, 0);
    EXPECT_EQ(n2.list, nullptr);
    EXPECT_EQ(n2.index, -1);
    n2.Clear(); // detached: nothing happens
    EXPECT_EQ(a.GetCount(), 1u);
    a.RemoveIndex(5); // past the count: ignored
    a.RemoveIndex(-1);
    EXPECT_EQ(a.GetCount(), 1u);
}

TEST(BackRefList, AppendDoublesTheCapacity)
{
    BackRefList a;
    std::vector<std::unique_ptr<BackRefNode>> nodes;
    std::vector<uint32_t> capacities;
    for (int i = 0; i < 5; ++i)
    {
        nodes.push_back(std::make_unique<BackRefNode>());
        a.AddNode(*nodes.back());
        capacities.push_back(a.GetCapacity());
    }
    // Room runs out at the second, third and fifth add; the fourth still fits in 4, hence the
    // repeated value.
    EXPECT_EQ(capacities, (std::vector<uint32_t>{1, 2, 4, 4, 8}));
    // Reserve takes the number as given, without rounding 20 up to a power of two, and a smaller
    // request does not shrink the list.
    a.Reserve(20);
    EXPECT_EQ(a.GetCapacity(), 20u);
    a.Reserve(3);
    EXPECT_EQ(a.GetCapacity(), 20u);
}

TEST(BackRefList, ClearingAMutualListFixesTheOtherSide)
{
    BackRefList l(FakeOwner(1)), m(FakeOwner(2)), k(FakeOwner(3));
    BackRefNode node;
    m.AddMutual(k);  // m[0] <-> k[0]
    m.AddMutual(l);  // m[1] <-> l[0]
    m.AddNode(node); // m[2]
    m.AddMutual(k);  // m[3] <-> k[1]
    l.AddMutual(k);  // l[1] <-> k[2]
    ExpectConsistent({&l, &m, &k}, {&node});
    // Takes out m[1] and k[2]. m[1] lies in the middle, so a later entry of m gets a new slot and
    // its partner's back index must be rewritten; k[2] is the last of its list. That leaves m with
    // 3 of 4 entries and k with 2 of 3.
    l.Clear();
    EXPECT_EQ(l.GetCount(), 0u);
    EXPECT_EQ(m.GetCount(), 3u);
    EXPECT_EQ(k.GetCount(), 2u);
    ExpectConsistent({&l, &m, &k}, {&node});
    // The rest of m is one node and two links to k, so one call must detach the node and empty k
    // as well.
    m.Clear();
    EXPECT_EQ(node.list, nullptr);
    EXPECT_EQ(k.GetCount(), 0u);
    ExpectConsistent({&l, &m, &k}, {&node});
}

TEST(BackRefList, AListCannotBeLinkedWithItself)
{
    ExpectLoggedError("A back-reference list cannot be linked with itself");
    BackRefList a;
    // A link puts one entry into each of two lists. The count of 0 shows that a refused link
    // leaves no half behind.
    a.AddMutual(a);
    EXPECT_EQ(a.GetCount(), 0u);
}

TEST(BackRefList, RandomOperationsAndDestructionOrder)
{
    // The fixed seed lets a failing sequence be repeated with the same build.
    std::mt19937 random(1234);
    for (int round = 0; round < 40; ++round)
    {
        std::vector<std::unique_ptr<BackRefList>> lists;
        std::vector<std::unique_ptr<BackRefNode>> nodes;
        for (int i = 0; i < 6; ++i)
            lists.push_back(std::make_unique<BackRefList>(FakeOwner(i)));
        for (int i = 0; i < 10; ++i)
            nodes.push_back(std::make_unique<BackRefNode>(FakeOwner(100 + i)));
        // The pointer vectors are rebuilt on each call because the steps destroy lists and nodes
        // in between.
        auto check = [&]
        {
            std::vector<BackRefList*> liveLists;
            std::vector<BackRefNode*> liveNodes;
            for (auto& p : lists)
                liveLists.push_back(p.get());
            for (auto& p : nodes)
                liveNodes.push_back(p.get());
            ExpectConsistent(liveLists, liveNodes);
        };
        for (int step = 0; step < 200 && !lists.empty() && !HasFailure(); ++step)
        {
            // Out of nine values, three attach a node, two link lists, and one each goes to
            // detaching, clearing, destroying a node and destroying a list. Once no nodes are
            // left, 0 to 2 fall through to linking lists, while 5 and 7 do nothing.
            const int op = static_cast<int>(random() % 9);
            BackRefList& list = *lists[random() % lists.size()];
            if (op < 3 && !nodes.empty())
            {
                list.AddNode(*nodes[random() % nodes.size()]);
            }
            else if (op < 5)
            {
                // Both picks can hit the same list; that pair is skipped, since a self-link is
                // refused with a logged error.
                BackRefList& other = *lists[random() % lists.size()];
                if (&other != &list)
                    list.AddMutual(other);
            }
            else if (op == 5 && !nodes.empty())
            {
                nodes[random() % nodes.size()]->Clear();
            }
            else if (op == 6)
            {
                list.Clear();
            }
            else if (op == 7 && !nodes.empty())
            {
                // Destroys a node that may still be attached; the check after it fails if its
                // entry stays behind in a list.
                nodes.erase(nodes.begin() + random() % nodes.size());
            }
            else if (op == 8)
            {
                // The erased list may be the one the reference above names, so nothing after this
                // in the step may use that reference.
                lists.erase(lists.begin() + random() % lists.size());
            }
            check();
        }
        // Tear down the rest in a random order of lists and nodes.
        std::shuffle(lists.begin(), lists.end(), random);
        std::shuffle(nodes.begin(), nodes.end(), random);
        while ((!lists.empty() || !nodes.empty()) && !HasFailure())
        {
            // When one kind has run out the other is taken; the random choice is drawn only while
            // both remain.
            if (!nodes.empty() && (lists.empty() || random() % 2))
                nodes.pop_back();
            else
                lists.pop_back();
            check();
        }
    }
}

// The dispatcher receives only receiver, message and data, so the test shares its record and the
// node to clear through these globals.
std::vector<int> g_Delivered;
BackRefNode* g_SelfClearing = nullptr;
Object* g_SelfClearingOwner = nullptr;

void RecordAndMaybeClear(Object* receiver, int messageID, const void* data)
{
    EXPECT_EQ(messageID, 77);
    EXPECT_EQ(data, nullptr);
    g_Delivered.push_back(OwnerNumber(receiver));
    // Runs while SendNativeMessage is still walking the list, which is the case under test.
    if (receiver == g_SelfClearingOwner && g_SelfClearing != nullptr)
        g_SelfClearing->Clear();
}

TEST(BackRefList, MessagesGoLastEntryFirstAndSurviveSelfRemoval)
{
    SetNativeMessageDispatcher(RecordAndMaybeClear);
    BackRefList list(FakeOwner(0)), mirror(FakeOwner(9));
    BackRefNode n1(FakeOwner(1)), n2(FakeOwner(2)), n3(FakeOwner(3)), n4(FakeOwner(4));
    list.AddNode(n1);
    list.AddNode(n2);
    // The slots become n1, n2, mirror, n3, n4. Walked from the back this gives 4, 3, 9, 2, 1,
    // where 9 is the owner of the linked list.
    list.AddMutual(mirror);
    list.AddNode(n3);
    list.AddNode(n4);

    g_Delivered.clear();
    list.SendNativeMessage(77);
    EXPECT_EQ(g_Delivered, (std::vector<int>{4, 3, 9, 2, 1}));
    g_Delivered.clear();
    mirror.SendNativeMessage(77);
    // Only the owner of the linked list hears it; the message is not passed on to that list's own
    // nodes.
    EXPECT_EQ(g_Delivered, (std::vector<int>{0}));

    // n3 (index 3) clears itself while receiving: n4 moves into slot 3, already visited, and is not repeated;
    // the remaining receivers still come once each.
    g_SelfClearing = &n3;
    g_SelfClearingOwner = FakeOwner(3);
    g_Delivered.clear();
    list.SendNativeMessage(77);
    EXPECT_EQ(g_Delivered, (std::vector<int>{4, 3, 9, 2, 1}));
    EXPECT_EQ(list.GetCount(), 4u);
    ExpectConsistent({&list, &mirror}, {&n1, &n2, &n3, &n4});

    // The last receiver clearing itself.
    g_SelfClearing = &n1;
    g_SelfClearingOwner = FakeOwner(1);
    g_Delivered.clear();
    list.SendNativeMessage(77);
    // n1 sits in slot 0 and has its message before it clears itself, so all four remaining entries
    // count: 4, 9, 2, 1.
    EXPECT_EQ(g_Delivered.size(), 4u);
    // The pointer names a local node and the dispatcher is set globally, so both are reset before
    // the test ends.
    g_SelfClearing = nullptr;
    SetNativeMessageDispatcher(nullptr);
    ExpectConsistent({&list, &mirror}, {&n1, &n2, &n3, &n4});
}
}
