// VornaEngine.Object.Instantiate over real engine objects: a game object or one of its components is
// cloned with the whole hierarchy, the clone placed where asked, and a cloned script component keeps its
// script with a managed instance of its own.
#include "Runtime/Mono/Bridge/MonoBehaviour.h"
#include "tests/Runtime/Mono/Bridge/TransformTestSupport.h"

// The file's own names, kept apart from the other test files of its batch.
namespace bridge_object_cloning_tests
{

namespace
{

using EngineObject = VornaEngine_Object_t;
using Probe = Scripts_CloneProbe_t;

class ObjectCloningTest : public TransformScriptTest
{
protected:
    // "root" at (2, 0, 0) with the child "arm" at local (1, 0, 0) and a CloneProbe script on the root.
    void SetUp() override
    {
        TransformScriptTest::SetUp();
        m_Root = &Named("root");
        m_Arm = &Named("arm", m_Root);
        m_Root->GetTransform().SetPosition(Vector3f(2, 0, 0));
        m_Arm->GetTransform().SetLocalPosition(Vector3f(1, 0, 0));
        m_Probe = AddScript(*m_Root, "CloneProbe");
        ASSERT_NE(m_Probe, nullptr);
        TakeCalls();
    }
    static EngineObject* Wrap(Object* object)
    {
        return reinterpret_cast<EngineObject*>(GetOrCreateManagedWrapper(object));
    }
    // The script component of a game object and its managed instance.
    static MonoBehaviour* ScriptOf(GameObject& gameObject)
    {
        return static_cast<MonoBehaviour*>(gameObject.QueryComponentByClassID(MonoBehaviour::kClassID));
    }
    static Probe* InstanceOf(MonoBehaviour* behaviour)
    {
        return behaviour != nullptr
                   ? IsInst_Scripts_CloneProbe(reinterpret_cast<zentu::vm::ManagedObject*>(behaviour->GetInstance()))
                   : nullptr;
    }
    static GameObject* GameObjectOf(EngineObject* clone)
    {
        Object* object = clone != nullptr ? PPtrBase::Dereference(clone->instanceId) : nullptr;
        if (object == nullptr)
            return nullptr;
        if (object->IsDerivedFrom(GameObject::kClassID))
            return static_cast<GameObject*>(object);
        return static_cast<Component*>(object)->GetGameObjectPtr();
    }
    // Checks the clone's hierarchy: a copy of root and arm, not sharing any object with them.
    void ExpectClonedHierarchy(GameObject& clone)
    {
        EXPECT_NE(&clone, m_Root);
        EXPECT_STREQ(clone.GetName(), "root(Clone)");
        Transform& transform = clone.GetTransform();
        EXPECT_EQ(transform.GetParent(), nullptr);
        ASSERT_EQ(transform.GetChildrenCount(), 1);
        Transform* arm = transform.GetChild(0);
        ASSERT_NE(arm, nullptr);
        EXPECT_NE(arm, &m_Arm->GetTransform());
        EXPECT_EQ(arm->GetParent(), &transform);
        EXPECT_STREQ(arm->GetGameObjectPtr()->GetName(), "arm");
        Vector3f local = arm->GetLocalPosition();
        EXPECT_EQ(local, Vector3f(1, 0, 0));
        // The original keeps its own child.
        ASSERT_EQ(m_Root->GetTransform().GetChildrenCount(), 1);
        EXPECT_EQ(m_Root->GetTransform().GetChild(0), &m_Arm->GetTransform());
        m_GameObjects.push_back(&clone);
    }
    // The clone's script: the original's script asset, a managed instance of the same class of its own
    // whose serialized fields are copied from the original's, awoken.
    void ExpectClonedScript(GameObject& clone, int32_t value = 7)
    {
        MonoBehaviour* script = ScriptOf(clone);
        ASSERT_NE(script, nullptr);
        EXPECT_NE(script, m_Probe);
        EXPECT_EQ(script->GetScript(), m_Probe->GetScript());
        EXPECT_EQ(script->GetScriptClass(), m_Probe->GetScriptClass());
        Probe* instance = InstanceOf(script);
        ASSERT_NE(instance, nullptr);
        EXPECT_NE(instance, InstanceOf(m_Probe));
        EXPECT_EQ(instance->instanceId, script->GetInstanceID());
        EXPECT_EQ(instance->m_Value, value);
        EXPECT_EQ(Text(instance->m_Label), "made");
        EXPECT_EQ(TakeCalls(), Calls{"CloneProbe.Awake " + std::to_string(value)});
    }

    GameObject* m_Root = nullptr;
    GameObject* m_Arm = nullptr;
    MonoBehaviour* m_Probe = nullptr;
};

TEST_F(ObjectCloningTest, InstantiateAGameObjectClonesItsHierarchyAndScripts)
{
    InstanceOf(m_Probe)->m_Value = 42;
    EngineObject* clone = Call_VornaEngine_Object_Instantiate_VornaEngine_Object(Wrap(m_Root));
    GameObject* cloned = GameObjectOf(clone);
    ASSERT_NE(cloned, nullptr);
    // The game object's clone comes back as the GameObject's wrapper, at the original's pose.
    EXPECT_EQ(clone->instanceId, cloned->GetInstanceID());
    ExpectClonedHierarchy(*cloned);
    EXPECT_EQ(cloned->GetTransform().GetPosition(), Vector3f(2, 0, 0));
    ExpectClonedScript(*cloned, 42);
    EXPECT_EQ(InstanceOf(m_Probe)->m_Value, 42) << "the original keeps its state";
}

TEST_F(ObjectCloningTest, InstantiateAComponentClonesItsGameObject)
{
    auto* original = reinterpret_cast<EngineObject*>(m_Probe->GetInstance());
    EngineObject* clone = Call_VornaEngine_Object_Instantiate_VornaEngine_Object(original);
    // The clone of the script component is returned: its own managed instance.
    GameObject* cloned = GameObjectOf(clone);
    ASSERT_NE(cloned, nullptr);
    EXPECT_EQ(reinterpret_cast<ScriptingObjectPtr>(clone), ScriptOf(*cloned)->GetInstance());
    ExpectClonedHierarchy(*cloned);
    ExpectClonedScript(*cloned);

    // Cloning the arm's transform copies the arm alone, as a root.
    EngineObject* armClone = Call_VornaEngine_Object_Instantiate_VornaEngine_Object(Wrap(&m_Arm->GetTransform()));
    GameObject* arm = GameObjectOf(armClone);
    ASSERT_NE(arm, nullptr);
    m_GameObjects.push_back(arm);
    EXPECT_STREQ(arm->GetName(), "arm(Clone)");
    EXPECT_EQ(arm->GetTransform().GetParent(), nullptr);
    EXPECT_EQ(armClone->instanceId, arm->GetTransform().GetInstanceID());
}

TEST_F(ObjectCloningTest, InstantiateAtAPoseAndDestroyTheClone)
{
    const float s = 0.70710677f;
    EngineObject* clone =
        Call_VornaEngine_Object_Instantiate_VornaEngine_Object_VornaEngine_Vector3_VornaEngine_Quaternion(
            Wrap(m_Root), V3{0, 5, 0}, Q{0, s, 0, s});
    GameObject* cloned = GameObjectOf(clone);
    ASSERT_NE(cloned, nullptr);
    ExpectClonedHierarchy(*cloned);
    ExpectClonedScript(*cloned);
    Transform& transform = cloned->GetTransform();
    EXPECT_EQ(transform.GetPosition(), Vector3f(0, 5, 0));
    // The arm goes with it: its local (1, 0, 0) turned to world -z.
    Vector3f arm = transform.GetChild(0)->GetPosition();
    EXPECT_NEAR(arm.x, 0, 1e-5f);
    EXPECT_NEAR(arm.y, 5, 1e-5f);
    EXPECT_NEAR(arm.z, -1, 1e-5f);

    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(clone);
    EXPECT_TRUE(Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(clone, nullptr));
    EXPECT_EQ(m_Root->GetTransform().GetChildrenCount(), 1) << "the original stays whole";
    EXPECT_NE(ScriptOf(*m_Root), nullptr);
}

} // namespace

// A script component bound to its class alone, without a script asset (as AddComponent of a script type
// that no script asset names makes it), keeps that class in the clone.
TEST_F(TransformScriptTest, CloneOfAScriptComponentWithoutAScriptAssetKeepsItsClass)
{
    GameObject& holder = Named("holder");
    std::string error;
    auto* behaviour = static_cast<MonoBehaviour*>(AddComponentUnchecked(
        holder, MonoBehaviour::kClassID, reinterpret_cast<ScriptingClass*>(Class("CloneProbe")), nullptr, &error));
    ASSERT_NE(behaviour, nullptr) << error;
    ASSERT_EQ(behaviour->GetScript(), nullptr);
    ASSERT_NE(IsInst_Scripts_CloneProbe(reinterpret_cast<zentu::vm::ManagedObject*>(behaviour->GetInstance())),
              nullptr);
    TakeCalls();

    LogCapture log;
    auto* clone = reinterpret_cast<VornaEngine_Object_t*>(GetOrCreateManagedWrapper(&holder));
    clone = Call_VornaEngine_Object_Instantiate_VornaEngine_Object(clone);
    ASSERT_NE(clone, nullptr);
    auto* cloned = static_cast<GameObject*>(PPtrBase::Dereference(clone->instanceId));
    ASSERT_NE(cloned, nullptr);
    m_GameObjects.push_back(cloned);
    auto* script = static_cast<MonoBehaviour*>(cloned->QueryComponentByClassID(MonoBehaviour::kClassID));
    ASSERT_NE(script, nullptr);
    EXPECT_EQ(script->GetScriptClass(), behaviour->GetScriptClass());
    auto* instance = IsInst_Scripts_CloneProbe(reinterpret_cast<zentu::vm::ManagedObject*>(script->GetInstance()));
    ASSERT_NE(instance, nullptr);
    EXPECT_NE(reinterpret_cast<ScriptingObjectPtr>(instance), behaviour->GetInstance());
    EXPECT_EQ(instance->m_Value, 7);
    EXPECT_EQ(TakeCalls(), Calls{"CloneProbe.Awake 7"});
    EXPECT_EQ(log.Text(), "");
}

} // namespace bridge_object_cloning_tests
