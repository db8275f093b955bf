// The pipeline component: attached to a game object, through a serialized file and back, with the bare
// component's stored form.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Mesh/Pipeline.h"
#include "Runtime/Serialize/TypeTree.h"
#include "tests/Runtime/Mesh/MeshTestSupport.h"
#include "tests/support/ObjectBytes.h"
#include "tests/support/SerializedFileRoundTrip.h"

namespace
{
TEST(PipelineComponent, LoadsOntoItsGameObjectAndWritesBackTheSameData)
{
    SerializedFileRoundTrip files("vorna-pipeline");
    GameObject* go = NewTestObject<GameObject>(GameObject::kClassID);
    std::string error;
    Component* added = AddComponentUnchecked(*go, Pipeline::kClassID, nullptr, nullptr, &error);
    ASSERT_NE(added, nullptr) << error;
    EXPECT_EQ(go->QueryComponentByClassID(Pipeline::kClassID), added);
    EXPECT_STREQ(added->GetClassName(), "Pipeline");

    Object* loaded = files.ThroughFile(*added, Pipeline::kClassID, 600200, "level0");
    ASSERT_NE(loaded, nullptr);
    ASSERT_EQ(loaded->GetClassID(), Pipeline::kClassID);
    EXPECT_EQ(static_cast<Pipeline*>(loaded)->GetGameObjectPtr(), go);
    EXPECT_EQ(WriteObjectBytes(*loaded), WriteObjectBytes(*added));
    // The stored form is the component's alone: a reference, file id and path id.
    EXPECT_EQ(WriteObjectBytes(*loaded).size(), 8u);

    TypeTree root;
    GenerateTypeTree(*loaded, root);
    EXPECT_EQ(root.m_Name, "Base");
    EXPECT_EQ(root.m_Type, "Pipeline");
    ASSERT_EQ(root.m_Children.size(), 1u);
    EXPECT_EQ(root.m_Children.front().m_Name, "m_GameObject");
    // The copy names the game object without being one of its components: it leaves that link before it goes.
    static_cast<Pipeline*>(loaded)->SetGameObjectInternal(nullptr);
    DestroyObjectImmediate(loaded, true);
    DestroyObjectImmediate(go, true);
}
} // namespace
