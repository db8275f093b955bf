// Interned names, the shared constant texts, the engine callback lists and the optional-module list.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "Runtime/BaseClasses/EngineCallbackLists.h"
#include "Runtime/BaseClasses/InternedName.h"
#include "Runtime/Memory/AllocatorRouter.h"
#include "Runtime/Memory/BaseAllocator.h"

namespace
{
class InternedNameTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        GetAllocatorRouter()->InitializeThreadDefault();
        CommonStringTable::Initialize();
    }
    void TearDown() override
    {
        CommonStringTable::Cleanup();
        GetAllocatorRouter()->CleanupThreadDefault();
    }
    BaseAllocator* GameObjectHeap() { return GetAllocatorRouter()->GetAllocatorForLabel(VORNA_MEMLABEL(BaseObject)); }
};

TEST_F(InternedNameTest, SharedTextsAllocateNothing)
{
    const size_t before = GameObjectHeap()->GetUsedBytes();
    const int count = GameObjectHeap()->GetNumberOfAllocations();
    for (const char* text : {"", "TextMesh"})
    {
        InternedName name;
        name.AssignText(text, VORNA_MEMLABEL(BaseObject));
        EXPECT_FALSE(name.IsHeapCopy());
        EXPECT_STREQ(name.c_str(), text);
        EXPECT_EQ(name.c_str(), CommonStringTable::Find(text));
    }
    EXPECT_EQ(GameObjectHeap()->GetUsedBytes(), before);
    EXPECT_EQ(GameObjectHeap()->GetNumberOfAllocations(), count);
    EXPECT_EQ(CommonStringTable::Find("Textmesh"), nullptr);
    InternedName empty;
    EXPECT_EQ(empty.c_str(), nullptr);
    empty.InitEmpty();
    EXPECT_EQ(empty.c_str(), CommonStringTable::GetEmpty());
    EXPECT_STREQ(empty.c_str(), "");
}

TEST_F(InternedNameTest, OtherTextsAreCopiedUnderTheLabel)
{
    const size_t before = GameObjectHeap()->GetUsedBytes();
    {
        InternedName name;
        name.AssignText("Main Camera", VORNA_MEMLABEL(BaseObject));
        EXPECT_TRUE(name.IsHeapCopy());
        EXPECT_STREQ(name.c_str(), "Main Camera");
        EXPECT_EQ(GameObjectHeap()->GetUsedBytes(), before + strlen("Main Camera") + 5);
        EXPECT_EQ(name.GetReferenceCount(), 1);
        uint32_t header;
        memcpy(&header, name.c_str() - 4, 4);
        EXPECT_EQ(header, 1u | (uint32_t(kMemBaseObjectId) << 16));
    }
    EXPECT_EQ(GameObjectHeap()->GetUsedBytes(), before);
}

TEST_F(InternedNameTest, CopiesShareOneHeapCopyFreedOnce)
{
    const size_t before = GameObjectHeap()->GetUsedBytes();
    const int count = GameObjectHeap()->GetNumberOfAllocations();
    InternedName* a = new InternedName();
    a->AssignText("Player", VORNA_MEMLABEL(BaseObject));
    InternedName* b = new InternedName(*a);
    InternedName* c = new InternedName();
    c->Assign(*b);
    EXPECT_EQ(a->c_str(), b->c_str());
    EXPECT_EQ(a->c_str(), c->c_str());
    EXPECT_EQ(a->GetReferenceCount(), 3);
    EXPECT_EQ(GameObjectHeap()->GetNumberOfAllocations(), count + 1);
    delete a;
    delete c;
    EXPECT_EQ(GameObjectHeap()->GetNumberOfAllocations(), count + 1);
    EXPECT_STREQ(b->c_str(), "Player");
    delete b;
    EXPECT_EQ(GameObjectHeap()->GetNumberOfAllocations(), count);
    EXPECT_EQ(GameObjectHeap()->GetUsedBytes(), before);
}

TEST_F(InternedNameTest, AFullReferenceCountMakesANewCopy)
{
    InternedName source;
    source.AssignText("Enemy", VORNA_MEMLABEL(BaseObject));
    std::vector<InternedName> copies(65534);
    for (InternedName& copy : copies)
        copy.Assign(source);
    EXPECT_EQ(source.GetReferenceCount(), 65535);
    InternedName overflow;
    overflow.Assign(source); // would carry into the label bits
    EXPECT_NE(overflow.c_str(), source.c_str());
    EXPECT_STREQ(overflow.c_str(), "Enemy");
    EXPECT_EQ(source.GetReferenceCount(), 65535);
    uint32_t header;
    memcpy(&header, overflow.c_str() - 4, 4);
    EXPECT_EQ(header >> 16, uint32_t(kMemBaseObjectId));
}

TEST_F(InternedNameTest, TableGrowsByDoubling)
{
    for (const char* text : {"Alpha", "Beta", "Gamma"})
        CommonStringTable::Add(text);
    EXPECT_STREQ(CommonStringTable::Find("Beta"), "Beta");
    InternedName name;
    name.AssignText("Gamma", VORNA_MEMLABEL(BaseObject));
    EXPECT_FALSE(name.IsHeapCopy());
    EXPECT_STREQ(CommonStringTable::GetEmpty(), "");
}

std::vector<int> gCalls;
void CallA() { gCalls.push_back(1); }
void CallB() { gCalls.push_back(2); }
void CallC() { gCalls.push_back(3); }

TEST(EngineCallbackLists, SlotsFillInOrderAndHoldSix)
{
    CallbackSlots slots{};
    for (int i = 0; i < 6; ++i)
        slots.Add(i % 2 ? CallB : CallA);
    slots.Add(CallC); // a seventh: not stored
    gCalls.clear();
    slots.CallAll();
    EXPECT_EQ(gCalls, (std::vector<int>{1, 2, 1, 2, 1, 2}));

    slots.Remove(CallA); // added three times: every slot cleared
    gCalls.clear();
    slots.CallAll();
    EXPECT_EQ(gCalls, (std::vector<int>{2, 2, 2}));
    slots.Add(CallC); // takes the first free slot
    gCalls.clear();
    slots.CallAll();
    EXPECT_EQ(gCalls, (std::vector<int>{3, 2, 2, 2}));
}

TEST(EngineCallbackLists, EightListsStartEmpty)
{
    EngineCallbackLists& lists = GetEngineCallbackLists();
    EXPECT_EQ(&lists, &GetEngineCallbackLists());
    for (const CallbackSlots& list : lists.lists)
        for (EngineCallback slot : list.slots)
            EXPECT_EQ(slot, nullptr);
    lists.lists[kCallbacksLevelLoaded].Add(CallA);
    gCalls.clear();
    lists.lists[kCallbacksLevelLoaded].CallAll();
    lists.lists[kCallbacksSceneUnloaded].CallAll();
    EXPECT_EQ(gCalls, (std::vector<int>{1}));
    lists.lists[kCallbacksLevelLoaded].Remove(CallA);
}

TEST(OptionalModules, RegisteredInTheFixedOrderOnFirstUse)
{
    ClearRegisteredModules();
    SetOptionalModuleFunctions(kModuleUICanvas, CallC, CallC);
    SetOptionalModuleFunctions(kModuleNavigation, CallA, nullptr);
    SetOptionalModuleFunctions(kModulePhysics, CallB, CallA);
    gCalls.clear();
    CallModuleClassRegistrations();
    EXPECT_EQ(gCalls, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(GetRegisteredModuleCount(), 3);
    gCalls.clear();
    CallModuleBindingRegistrations(); // the list is kept: not registered again
    EXPECT_EQ(gCalls, (std::vector<int>{1, 3}));
    EXPECT_EQ(GetRegisteredModuleCount(), 3);
    ClearRegisteredModules();
}
}
