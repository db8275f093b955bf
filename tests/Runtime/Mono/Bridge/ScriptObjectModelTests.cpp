// A script's whole use of the object model, checked on the native side after each step: it builds a small
// hierarchy (game objects, a script component, parenting), searches it, clones it with Instantiate and
// destroys the clone.
#include <cstdio>

#include "Runtime/Mono/Bridge/BindingConventions.h"
#include "tests/Runtime/Mono/Bridge/TransformTestSupport.h"

namespace
{

class ScriptObjectModelTest : public TransformScriptTest
{
protected:
    static GameObject* Native(VornaEngine_GameObject_t* wrapper)
    {
        return wrapper != nullptr ? static_cast<GameObject*>(ScriptingObjectToNative(
                                        reinterpret_cast<ScriptingObjectPtr>(wrapper), GameObject::kClassID))
                                  : nullptr;
    }
    static MonoBehaviour* ScriptOf(GameObject& gameObject)
    {
        return static_cast<MonoBehaviour*>(gameObject.QueryComponentByClassID(MonoBehaviour::kClassID));
    }
    // The line Describe records, from the native objects.
    static std::string Expected(GameObject& root)
    {
        Transform& transform = root.GetTransform();
        Transform* arm = transform.GetChild(0);
        const std::string probe = std::to_string(ScriptOf(root)->GetInstanceID());
        const Vector3f at = arm->GetPosition();
        char position[64];
        std::snprintf(position, sizeof position, "(%g, %g, %g)", at.x, at.y, at.z);
        return std::string(root.GetName()) + " transform=" + std::to_string(transform.GetInstanceID()) +
               " probe=" + probe + " value=7 child=" + std::to_string(arm->GetInstanceID()) +
               " childPosition=" + position + " childParent=" + std::to_string(transform.GetInstanceID()) +
               " fromChild=" + probe + " components=" + std::to_string(root.GetComponentCount());
    }
    GameObject& Track(GameObject* gameObject)
    {
        EXPECT_NE(gameObject, nullptr);
        m_GameObjects.push_back(gameObject);
        return *gameObject;
    }
};

TEST_F(ScriptObjectModelTest, BuildSearchCloneAndDestroyFromAScript)
{
    // Build: the game objects exist natively, parented, with the script component awake.
    VornaEngine_GameObject_t* rootWrapper = Call_Scripts_HierarchyScript_Build();
    GameObject& root = Track(Native(rootWrapper));
    EXPECT_STREQ(root.GetName(), "root");
    EXPECT_TRUE(root.IsActive());
    ASSERT_EQ(root.GetTransform().GetChildrenCount(), 1);
    Transform* arm = root.GetTransform().GetChild(0);
    GameObject& armObject = Track(arm->GetGameObjectPtr());
    EXPECT_STREQ(armObject.GetName(), "arm");
    EXPECT_EQ(arm->GetParent(), &root.GetTransform());
    EXPECT_EQ(arm->GetPosition(), Vector3f(3, 0, 0));
    ASSERT_EQ(root.GetComponentCount(), 2);
    MonoBehaviour* probe = ScriptOf(root);
    ASSERT_NE(probe, nullptr);
    EXPECT_NE(IsInst_Scripts_CloneProbe(reinterpret_cast<zentu::vm::ManagedObject*>(probe->GetInstance())), nullptr);
    EXPECT_EQ(TakeCalls(), Calls{"CloneProbe.Awake 7"});

    // Search: what the script finds is what the engine holds.
    Call_Scripts_HierarchyScript_Describe_VornaEngine_GameObject(rootWrapper);
    EXPECT_EQ(TakeCalls(), Calls{Expected(root)});

    // Clone: a second hierarchy with a script component of its own, found the same way.
    VornaEngine_GameObject_t* cloneWrapper = Call_Scripts_HierarchyScript_Clone_VornaEngine_GameObject(rootWrapper);
    GameObject& clone = Track(Native(cloneWrapper));
    EXPECT_NE(&clone, &root);
    EXPECT_STREQ(clone.GetName(), "root(Clone)");
    ASSERT_EQ(clone.GetTransform().GetChildrenCount(), 1);
    Track(clone.GetTransform().GetChild(0)->GetGameObjectPtr());
    EXPECT_NE(clone.GetTransform().GetChild(0), arm);
    MonoBehaviour* cloneProbe = ScriptOf(clone);
    ASSERT_NE(cloneProbe, nullptr);
    EXPECT_NE(cloneProbe, probe);
    EXPECT_EQ(cloneProbe->GetScriptClass(), probe->GetScriptClass());
    EXPECT_EQ(TakeCalls(), Calls{"CloneProbe.Awake 7"});
    Call_Scripts_HierarchyScript_Describe_VornaEngine_GameObject(cloneWrapper);
    EXPECT_EQ(TakeCalls(), Calls{Expected(clone)});

    // Destroy: the clone and its child go at the end of the frame; the original stays whole.
    const int32_t cloneID = clone.GetInstanceID();
    const int32_t cloneArmID = clone.GetTransform().GetChild(0)->GetInstanceID();
    Call_Scripts_HierarchyScript_Remove_VornaEngine_GameObject(cloneWrapper);
    Frame();
    EXPECT_EQ(PPtrBase::Dereference(cloneID), nullptr);
    EXPECT_EQ(PPtrBase::Dereference(cloneArmID), nullptr);
    EXPECT_TRUE(Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(
        reinterpret_cast<VornaEngine_Object_t*>(cloneWrapper), nullptr));
    EXPECT_FALSE(Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(
        reinterpret_cast<VornaEngine_Object_t*>(rootWrapper), nullptr));
    EXPECT_EQ(root.GetTransform().GetChildrenCount(), 1);
    Call_Scripts_HierarchyScript_Describe_VornaEngine_GameObject(rootWrapper);
    EXPECT_EQ(TakeCalls(), Calls{Expected(root)});
}

} // namespace
