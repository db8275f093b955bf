// GameObjects and components read from crafted bytes whose references name objects of another class: a
// component entry that is no component of its class, and a component owner that is no GameObject.
#include <gtest/gtest.h>

#include <cstring>

#include "GameObjectTestClasses.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "tests/support/LogCapture.h"

namespace
{
void PutInt(std::vector<uint8_t>& bytes, int32_t value)
{
    const auto* p = reinterpret_cast<const uint8_t*>(&value);
    bytes.insert(bytes.end(), p, p + 4);
}

class LoadedReferenceClassTest : public ::testing::Test
{
protected:
    void SetUp() override { TestEvents().clear(); }
    void TearDown() override
    {
        for (int id : m_Made)
            if (Object* object = FindObjectByInstanceID(id))
                DeleteObject(object);
    }
    template <class T>
    T* Made(T* object)
    {
        m_Made.push_back(object->GetInstanceID());
        return object;
    }
    GameObject* Bare()
    {
        auto* go = static_cast<GameObject*>(
            CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        go->Reset();
        go->SetName("crafted");
        return Made(go);
    }
    std::vector<int> m_Made;
};

TEST_F(LoadedReferenceClassTest, ComponentEntriesOfAnotherClassResolveToNullAndAreDroppedAtLoad)
{
    GameObject* other = Bare();
    RecorderComponent* recorder = Made(NewComponent<RecorderComponent>("r"));
    // The serialized GameObject: the component count, (class id, reference) pairs, then the rest as written.
    GameObject* target = Bare();
    std::vector<uint8_t> written;
    WriteObjectToVector(*target, written, 0);
    std::vector<uint8_t> bytes;
    PutInt(bytes, 2);
    PutInt(bytes, RecorderComponent::kClassID); // names a GameObject
    PutInt(bytes, other->GetInstanceID());
    PutInt(bytes, 0);
    PutInt(bytes, Transform::kClassID); // names a component, but no Transform
    PutInt(bytes, recorder->GetInstanceID());
    PutInt(bytes, 0);
    bytes.insert(bytes.end(), written.begin() + 4, written.end());
    ReadObjectFromVector(*target, bytes, 0);

    ASSERT_EQ(target->GetComponentCount(), 2);
    EXPECT_EQ(target->GetComponentPtrAtIndex(0), nullptr);
    EXPECT_EQ(target->GetTransformPtr(), nullptr);
    LogCapture capture;
    target->AwakeAfterLoad(1); // used to call a component's virtual on the GameObject
    EXPECT_EQ(target->GetComponentCount(), 0);
    EXPECT_EQ(capture.Count("Component TestRecorder could not be loaded when loading game object. Cleaning up!"), 1);
    EXPECT_EQ(capture.Count("Component Transform could not be loaded when loading game object. Cleaning up!"), 1);
}

TEST_F(LoadedReferenceClassTest, AnOwnerOfAnotherClassResolvesToNullAndIsDroppedAtLoad)
{
    RecorderComponent* notAGameObject = Made(NewComponent<RecorderComponent>("owner"));
    RecorderComponent* component = Made(NewComponent<RecorderComponent>("c"));
    std::vector<uint8_t> bytes;
    WriteObjectToVector(*component, bytes, 0);
    ASSERT_GE(bytes.size(), 8u);
    const int32_t ownerID = notAGameObject->GetInstanceID();
    std::memcpy(bytes.data(), &ownerID, 4); // the owner reference comes first
    ReadObjectFromVector(*component, bytes, 0);

    EXPECT_EQ(component->GetGameObjectPtr(), nullptr);
    EXPECT_EQ(component->GetGameObjectInstanceID(), ownerID);
    LogCapture capture;
    component->AwakeAfterLoad(1);
    EXPECT_EQ(capture.Count("The game object of component TestRecorder can't be loaded"), 1);
    EXPECT_EQ(component->GetGameObjectInstanceID(), 0);
    EXPECT_STREQ(component->GetName(), "TestRecorder");
}
}
