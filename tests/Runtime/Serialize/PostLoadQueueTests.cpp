// The post-load queue: class groups, awake order, script execution order and skipped objects.
#include <gtest/gtest.h>

#include "Runtime/Serialize/PostLoadQueue.h"
#include "SerializeTestClasses.h"

// Fills the post-load queue with objects of several classes and checks the order in which they are
// woken. The queue sorts objects into lists by class, wakes list after list and goes by instance
// id within a list. The test objects append to the awake log when woken, and AwokenIDs reduces
// that log to the ids. Objects made in the loading-thread mode have to pass through RegisterAll
// before they can be found by id.
class PostLoadQueueTest : public SerializeFixture
{
protected:
    std::vector<int> AwokenIDs() const
    {
        std::vector<int> ids;
        for (const auto& entry : AwakeLog())
            ids.push_back(entry.first);
        return ids;
    }
};

TEST_F(PostLoadQueueTest, ListOfEachClass)
{
    struct Case
    {
        int classID;
        int list;
    };
    // A lower list is woken earlier: TimeManager (5) is in list 0 and MonoBehaviour (114) in list
    // 7. Ids such as 95 and 156 are not in the tests' class table, so the mapping is checked by
    // number alone.
    const Case cases[] = {{95, 5},  {114, 7}, {156, 6}, {50, 2}, {54, 2}, {1, 4},
                          {223, 3}, {4, 4},   {56, 4},  {5, 0},  {28, 1}, {21, 1}};
    for (const Case& c : cases)
        EXPECT_EQ(PostLoadQueue::GetListIndex(c.classID), c.list) << c.classID;
}

TEST_F(PostLoadQueueTest, AwakesByClassGroupThenInstanceID)
{
    // The ids rise in an order unlike the expected one, so sorting by id alone would fail. The
    // lists are 7, 4, 2, 4, 1 and 0, and the collider (4) precedes the game object (8) within list
    // 4.
    TestScript* script = Create<TestScript>(2);
    TestCollider* collider = Create<TestCollider>(4);
    TestRigidbody* body = Create<TestRigidbody>(6);
    TestGameObject* gameObject = Create<TestGameObject>(8);
    TestAsset* texture = Create<TestAsset>(10);
    TestTimeManager* manager = Create<TestTimeManager>(12);
    PostLoadQueue queue(VORNA_MEMLABEL(Serialization));
    // Six objects follow a reservation for four, so the reservation is no upper limit.
    queue.Reserve(4);
    for (Object* object : std::vector<Object*>{script, collider, body, gameObject, texture, manager})
        queue.Add(object);
    queue.AwakeAll(1);
    EXPECT_EQ(AwokenIDs(), (std::vector<int>{12, 10, 6, 4, 8, 2}));
    EXPECT_EQ(AwakeLog().front().second, 1);
    queue.ClearAll();
    for (int i = 0; i < PostLoadQueue::kListCount; ++i)
        EXPECT_TRUE(queue.GetList(i).empty());
}

TEST_F(PostLoadQueueTest, DestroyedObjectsAreSkippedAndLoadingThreadObjectsRegister)
{
    TestAsset* kept = Create<TestAsset>(2);
    TestAsset* destroyed = Create<TestAsset>(4);
    Object* unregistered = CreateObjectOfClass(28, 6, VORNA_MEMLABEL(BaseObject), kCreateObjectFromNonMainThread);
    ASSERT_NE(unregistered, nullptr);
    EXPECT_EQ(FindObjectByInstanceID(6), nullptr);
    PostLoadQueue queue(VORNA_MEMLABEL(Serialization));
    queue.Add(kept);
    queue.Add(destroyed);
    queue.Add(unregistered);
    queue.RegisterAll();
    EXPECT_EQ(FindObjectByInstanceID(6), unregistered);
    EXPECT_EQ(unregistered->GetClassID(), 28);
    // The object is deleted while its entry is still queued, and AwakeAll has to pass over that
    // entry and still reach 6.
    DeleteObject(destroyed);
    queue.AwakeAll(3);
    EXPECT_EQ(AwokenIDs(), (std::vector<int>{2, 6}));
}
