// GameObjectPool: fills, takes in index order, returns, release-all and clear, and the answers of a pool
// that has nothing to give: never filled, cleared, all taken, a fill stopped by a missing prefab, or a copy
// destroyed from outside.
#include <gtest/gtest.h>

#include <vector>

#include "Game.gen.h"
#include "GameScriptFixture.h"
#include "libzentu/vm/GarbageCollector.h"
#include "libzentu/vm/Object.h"

namespace
{

// Fixture for tests that fill pools from one prefab. Pools may drop or replace their entries
// during a test, so each filled pool's copies are also held through collector handles, and
// clean-up works from those handles instead of from the pool.
class GameObjectPoolTest : public GameScriptTest
{
protected:
    void SetUp() override
    {
        GameScriptTest::SetUp();
        GameObject& prefab = NewGameObject();
        prefab.SetName("PoolPrefab");
        m_Prefab = Wrap<VornaEngine_GameObject_t>(&prefab);
    }
    void TearDown() override
    {
        // Runs before the base tear-down because the handle and engine calls here still need the
        // runtime. The list can mix copies of several pools and of several fills of one pool.
        for (uint32_t handle : m_Copies)
        {
            auto* copy = static_cast<VornaEngine_Object_t*>(static_cast<void*>(zentu::vm::ZentuGcHandleGetTarget(handle)));
            // The engine's bool conversion answers false for an object already destroyed, as after
            // a clear, a second fill or a direct destroy, so only copies still alive are destroyed
            // here.
            if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(copy))
                Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(copy);
            // Freed for dead copies too: a handle left behind would keep its managed object
            // reachable after the test.
            zentu::vm::ZentuGcHandleFree(handle);
        }
        GameScriptTest::TearDown();
    }

    // Fills a new pool and records its copies for clean-up. A test that calls Fill again must call
    // Remember itself, since the handles taken here cover only the first fill. Not for fills
    // expected to raise: the exception would leave this helper before the pool is returned.
    Game_GameObjectPool_t* FilledPool(int32_t count)
    {
        Game_GameObjectPool_t* pool = New_Game_GameObjectPool();
        Call_Game_GameObjectPool_Fill_VornaEngine_GameObject_Int32(pool, m_Prefab, count);
        Remember(pool);
        return pool;
    }
    // Every copy the pool holds, held by a collector handle for the clean-up.
    void Remember(Game_GameObjectPool_t* pool)
    {
        // Count is 0 without an entry array, so Entry is not reached for such a pool. Slots
        // holding no entry are skipped.
        for (int32_t i = 0; i < Count(pool); ++i)
            if (Game_PoolEntry_t* entry = Entry(pool, i))
                m_Copies.push_back(zentu::vm::ZentuGcHandleNew(reinterpret_cast<zentu::vm::ManagedObject*>(entry->instance), false));
    }
    // Number of slots, taken or free, with 0 for a pool whose entry array is null. After two
    // copies are made and one is destroyed from outside, this is still 2 while Free answers 1.
    static int32_t Count(Game_GameObjectPool_t* pool)
    {
        return pool->entries == nullptr ? 0 : static_cast<int32_t>(pool->entries->length);
    }
    // The array stores references, so the element address points to a pointer and is dereferenced
    // once to reach the entry. Needs a non-null entry array and an index below Count.
    static Game_PoolEntry_t* Entry(Game_GameObjectPool_t* pool, int32_t i)
    {
        return *static_cast<Game_PoolEntry_t**>(zentu::vm::ZentuArrayGetElementAddress(pool->entries, sizeof(void*), i));
    }
    static bool Active(VornaEngine_GameObject_t* object) { return Call_VornaEngine_GameObject_get_activeSelf(object); }
    // Asks the engine, not the pointer: the managed object of a destroyed copy is still non-null,
    // but converts to false.
    static bool Alive(VornaEngine_GameObject_t* object)
    {
        return Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(object));
    }
    static int32_t Free(Game_GameObjectPool_t* pool) { return Call_Game_GameObjectPool_get_FreeCount(pool); }
    static VornaEngine_GameObject_t* Take(Game_GameObjectPool_t* pool) { return Call_Game_GameObjectPool_Take(pool); }

    VornaEngine_GameObject_t* m_Prefab = nullptr;
    // One collector handle per remembered copy, added by Remember and freed in TearDown.
    std::vector<uint32_t> m_Copies;
};

TEST_F(GameObjectPoolTest, AFillMakesInactiveCopiesAndLeavesThePrefabAsItWas)
{
    Game_GameObjectPool_t* pool = FilledPool(3);
    ASSERT_EQ(Count(pool), 3);
    for (int32_t i = 0; i < 3; ++i)
    {
        Game_PoolEntry_t* entry = Entry(pool, i);
        ASSERT_NE(entry, nullptr);
        EXPECT_FALSE(entry->inUse);
        // The prefab is active, as checked below, so the inactive state comes from the fill and
        // was not simply copied.
        EXPECT_FALSE(Active(entry->instance));
        EXPECT_NE(entry->instance, m_Prefab);
        // Compares with the earlier slots only, which covers each pair once: for i = 2 it checks
        // slots 0 and 1.
        for (int32_t j = 0; j < i; ++j)
            EXPECT_NE(Entry(pool, j)->instance, entry->instance);
    }
    EXPECT_TRUE(Active(m_Prefab));
    EXPECT_EQ(Free(pool), 3);
}

// A pool of 3: three takes give the three copies in index order, active; the fourth gives none; a returned
// copy is the next one handed out (lowest free index first).
TEST_F(GameObjectPoolTest, TakesGoInIndexOrderAndAReturnedCopyComesBackFirst)
{
    Game_GameObjectPool_t* pool = FilledPool(3);
    VornaEngine_GameObject_t* first = Take(pool);
    VornaEngine_GameObject_t* second = Take(pool);
    VornaEngine_GameObject_t* third = Take(pool);
    EXPECT_EQ(first, Entry(pool, 0)->instance);
    EXPECT_EQ(second, Entry(pool, 1)->instance);
    EXPECT_EQ(third, Entry(pool, 2)->instance);
    EXPECT_TRUE(Active(first) && Active(second) && Active(third));
    EXPECT_EQ(Free(pool), 0);
    EXPECT_EQ(Take(pool), nullptr);
    // Starts as a non-null object, so the null seen afterwards proves that a failed TryTake writes
    // its out reference.
    VornaEngine_GameObject_t* none = m_Prefab;
    EXPECT_FALSE(Call_Game_GameObjectPool_TryTake_VornaEngine_GameObjectRef(pool, &none));
    EXPECT_EQ(none, nullptr);

    Call_Game_GameObjectPool_Return_VornaEngine_GameObject(pool, second);
    EXPECT_FALSE(Active(second));
    EXPECT_FALSE(Entry(pool, 1)->inUse);
    // Slots 0 and 2 are still taken, so slot 1 is the one free slot and TryTake has to give the
    // second copy again.
    EXPECT_EQ(Free(pool), 1);
    VornaEngine_GameObject_t* again = nullptr;
    EXPECT_TRUE(Call_Game_GameObjectPool_TryTake_VornaEngine_GameObjectRef(pool, &again));
    EXPECT_EQ(again, second);
    EXPECT_TRUE(Active(again));
}

TEST_F(GameObjectPoolTest, ReturningACopyTwiceLeavesItFreeAndInactive)
{
    Game_GameObjectPool_t* pool = FilledPool(2);
    VornaEngine_GameObject_t* copy = Take(pool);
    Call_Game_GameObjectPool_Return_VornaEngine_GameObject(pool, copy);
    Call_Game_GameObjectPool_Return_VornaEngine_GameObject(pool, copy);
    EXPECT_FALSE(Active(copy));
    // Both slots are free again, and the repeated return has not pushed the count to 3.
    EXPECT_EQ(Free(pool), 2);
    EXPECT_EQ(Take(pool), copy);
}

// Returns of none, of a destroyed object and of an object of another pool change nothing.
TEST_F(GameObjectPoolTest, ReturnsOfForeignOrMissingObjectsChangeNothing)
{
    Game_GameObjectPool_t* pool = FilledPool(2);
    Game_GameObjectPool_t* other = FilledPool(1);
    VornaEngine_GameObject_t* taken = Take(pool);
    VornaEngine_GameObject_t* foreign = Take(other);
    Call_Game_GameObjectPool_Return_VornaEngine_GameObject(pool, nullptr);
    Call_Game_GameObjectPool_Return_VornaEngine_GameObject(pool, foreign);
    Call_Game_GameObjectPool_Return_VornaEngine_GameObject(pool, m_Prefab);
    // Two copies less the one taken leaves 1; a wrongly accepted return would make it 2.
    EXPECT_EQ(Free(pool), 1);
    EXPECT_TRUE(Active(taken));
    EXPECT_TRUE(Active(foreign));
    EXPECT_TRUE(Active(m_Prefab));
}

TEST_F(GameObjectPoolTest, ReleaseAllFreesEveryTakenCopyAndTheTakenListFollows)
{
    Game_GameObjectPool_t* pool = FilledPool(4);
    VornaEngine_GameObject_t* a = Take(pool);
    VornaEngine_GameObject_t* b = Take(pool);
    VornaEngine_GameObject_t* c = Take(pool);
    Call_Game_GameObjectPool_Return_VornaEngine_GameObject(pool, b);
    // Slots 0, 1 and 2 were taken and slot 1 returned, so the list holds two entries, those of
    // slots 0 and 2, in index order.
    zentu::vm::ManagedArray* taken = Call_Game_GameObjectPool_GetTakenEntries(pool);
    ASSERT_EQ(taken->length, 2u);
    auto takenAt = [&](int32_t i) {
        return (*static_cast<Game_PoolEntry_t**>(zentu::vm::ZentuArrayGetElementAddress(taken, sizeof(void*), i)))->instance;
    };
    EXPECT_EQ(takenAt(0), a);
    EXPECT_EQ(takenAt(1), c);
    Call_Game_GameObjectPool_ReleaseAll(pool);
    EXPECT_FALSE(Active(a) || Active(b) || Active(c));
    EXPECT_EQ(Free(pool), 4);
    EXPECT_EQ(Call_Game_GameObjectPool_GetTakenEntries(pool)->length, 0u);
}

TEST_F(GameObjectPoolTest, ANeverFilledPoolAndACountOfZeroGiveNothing)
{
    Game_GameObjectPool_t* empty = New_Game_GameObjectPool();
    EXPECT_EQ(empty->entries, nullptr);
    Call_Game_GameObjectPool_ReleaseAll(empty);
    Call_Game_GameObjectPool_Return_VornaEngine_GameObject(empty, m_Prefab);
    EXPECT_EQ(empty->entries, nullptr);
    EXPECT_EQ(Take(empty), nullptr);
    EXPECT_EQ(Free(empty), 0);
    // With nothing taken the answer is an empty array, not null, so callers can read its length
    // directly.
    EXPECT_EQ(Call_Game_GameObjectPool_GetTakenEntries(empty)->length, 0u);

    Game_GameObjectPool_t* zero = FilledPool(0);
    // A fill of zero differs from no fill: the entry array exists with length 0, where the never
    // filled pool has null.
    ASSERT_NE(zero->entries, nullptr);
    EXPECT_EQ(zero->entries->length, 0u);
    EXPECT_EQ(Take(zero), nullptr);
}

// A cleared pool destroys its copies and holds no entries: takes answer none, never a destroyed copy.
TEST_F(GameObjectPoolTest, AClearedPoolDestroysItsCopiesAndHasNothingToTake)
{
    Game_GameObjectPool_t* pool = FilledPool(3);
    VornaEngine_GameObject_t* taken = Take(pool);
    // Kept because Clear sets the pool's array to null; the copies are reached through this
    // reference for the liveness checks at the end.
    zentu::vm::ManagedArray* entries = pool->entries;
    CallVirtual_Game_GameObjectPool_Clear(pool);
    EXPECT_EQ(pool->entries, nullptr);
    EXPECT_EQ(Take(pool), nullptr);
    VornaEngine_GameObject_t* none = m_Prefab;
    EXPECT_FALSE(Call_Game_GameObjectPool_TryTake_VornaEngine_GameObjectRef(pool, &none));
    EXPECT_EQ(none, nullptr);
    Call_Game_GameObjectPool_Return_VornaEngine_GameObject(pool, taken);
    Call_Game_GameObjectPool_ReleaseAll(pool);
    // Lets a frame pass before liveness is checked, so a destruction deferred to the end of the
    // frame has taken effect.
    Frame();
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_FALSE(Alive((*static_cast<Game_PoolEntry_t**>(zentu::vm::ZentuArrayGetElementAddress(entries, sizeof(void*), i)))->instance));
    EXPECT_TRUE(Alive(m_Prefab));
}

TEST_F(GameObjectPoolTest, ASecondFillDestroysTheFirstFillsCopies)
{
    Game_GameObjectPool_t* pool = FilledPool(2);
    // Read before the second fill, which replaces the entries these copies are reached through.
    VornaEngine_GameObject_t* before0 = Entry(pool, 0)->instance;
    VornaEngine_GameObject_t* before1 = Entry(pool, 1)->instance;
    Call_Game_GameObjectPool_Fill_VornaEngine_GameObject_Int32(pool, m_Prefab, 3);
    Remember(pool);
    Frame();
    EXPECT_FALSE(Alive(before0));
    EXPECT_FALSE(Alive(before1));
    EXPECT_EQ(Count(pool), 3);
    EXPECT_EQ(Free(pool), 3);
}

// A copy destroyed from outside the pool is passed by: the take hands out the next live copy and then
// none, and counts only live copies as free.
TEST_F(GameObjectPoolTest, ACopyDestroyedFromOutsideIsNeverHandedOut)
{
    Game_GameObjectPool_t* pool = FilledPool(2);
    // Immediate destruction, so no frame is needed before the next check. The second copy is still
    // found at index 1 afterwards.
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(Entry(pool, 0)->instance));
    EXPECT_EQ(Free(pool), 1);
    EXPECT_EQ(Take(pool), Entry(pool, 1)->instance);
    EXPECT_EQ(Take(pool), nullptr);
    Call_Game_GameObjectPool_ReleaseAll(pool);
    // ReleaseAll frees slot 1 only in effect: the destroyed copy of slot 0 still does not count,
    // so the answer is 1, not 2.
    EXPECT_EQ(Free(pool), 1);
}

// A fill without a prefab raises the null-reference error and leaves a pool whose every operation still
// answers: nothing to take, nothing taken.
TEST_F(GameObjectPoolTest, AFillWithoutAPrefabRaisesAndLeavesAPoolThatAnswersNone)
{
    Game_GameObjectPool_t* pool = New_Game_GameObjectPool();
    EXPECT_EQ(game_test::RaisedClass([&] { Call_Game_GameObjectPool_Fill_VornaEngine_GameObject_Int32(pool, nullptr, 3); }),
              "NullReferenceException");
    // An empty string from Raised means that nothing was raised, so these checks cover both the
    // answers and the absence of an error.
    EXPECT_EQ(Raised([&] { EXPECT_EQ(Take(pool), nullptr); }), "");
    EXPECT_EQ(Free(pool), 0);
    EXPECT_EQ(Raised([&] {
                  Call_Game_GameObjectPool_ReleaseAll(pool);
                  Call_Game_GameObjectPool_Return_VornaEngine_GameObject(pool, m_Prefab);
                  EXPECT_EQ(Call_Game_GameObjectPool_GetTakenEntries(pool)->length, 0u);
                  CallVirtual_Game_GameObjectPool_Clear(pool);
              }),
              "");
    // After Clear the pool is in the same state as one never filled, with a null entry array.
    EXPECT_EQ(pool->entries, nullptr);
}

} // namespace
