// The clip test fixture and the hand-written default muscle clip.
#include "AnimationClipTestSupport.h"

#include <algorithm>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/Animation/Animation.h"
#include "Runtime/GameObjects/Component.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Transform/Transform.h"

void ClipBytes::DefaultMuscleClip()
{
    Mark("m_MuscleClip");
    // m_DeltaPose: root, look-at position and weight, four goals, two hands, the body's degrees of freedom.
    IdentityXform();
    Zeros(8);
    Mark("m_GoalArray");
    I32(4);
    for (int i = 0; i < 4; ++i)
    {
        IdentityXform();
        Zeros(2);
    }
    for (int hand = 0; hand < 2; ++hand)
    {
        IdentityXform();
        I32(20);
        Zeros(20);
        Zeros(4);
    }
    I32(52);
    Zeros(52);
    for (int i = 0; i < 5; ++i)
        IdentityXform();
    Zeros(4); // m_AverageSpeed
    // m_Clip: streamed (no words, 0 curves), dense (0 frames, 0 curves, rate 0, begin 0, no samples),
    // constant (no values), binding (no values).
    Mark("m_StreamedClip");
    I32(0);
    U32(0);
    Floats({0, 0, 0, 0});
    Mark("m_SampleArray");
    I32(0);
    I32(0);
    Mark("m_ValueArray");
    I32(0);
    Floats({0, 1, 0, 0, 0, 0}); // start, stop, orientation offset, level, cycle offset, angular speed
    Mark("m_IndexArray");
    I32(134);
    for (int i = 0; i < 134; ++i)
        I32(-1);
    Mark("m_ValueArrayDelta");
    I32(0);
    for (int i = 0; i < 10; ++i)
        U8(i == 7 ? 1 : 0); // only m_KeepOriginalPositionY
    Align();
}

void ClipTest::SetUp()
{
    InitializeObjectRegistries();
    RegisterClass_Object();
    RegisterClass_EditorExtension();
    RegisterClass_Component();
    RegisterClass_GameObject();
    RegisterClass_Behaviour();
    RegisterClass_Animation();
    RegisterClass_AnimationClip();
    // Transforms and renderers, for components that watch the renderers below them.
    RegisterClass_Transform();
    RegisterClass_Renderer();
    RegisterClass_MeshRenderer();
    InitializeClasses();
    CallClassInitCallbacks();
}

void ClipTest::TearDown()
{
    for (GameObject* holder : m_Holders)
        DestroyObjectImmediate(holder, true);
    for (Object* object : m_Objects)
        DeleteObject(object);
    CleanupClasses();
    CleanupObjectRegistries();
    SetAnimationStateNotifier(nullptr);
    SetAnimationEventCall(nullptr);
}

AnimationClip* ClipTest::Make(const char* name)
{
    Object* object = CreateObjectOfClass(AnimationClip::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
    m_Objects.push_back(object);
    AnimationClip* clip = static_cast<AnimationClip*>(object);
    clip->SetName(name);
    return clip;
}

Component* ClipTest::MakeTarget(bool active)
{
    auto* holder = static_cast<GameObject*>(
        CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    holder->Reset();
    holder->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
    if (active)
        holder->Activate();
    auto* target = static_cast<Component*>(
        CreateObjectOfClass(Component::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    holder->AddComponentInternal(target);
    m_Holders.push_back(holder);
    return target;
}

void ClipTest::Destroy(AnimationClip* clip)
{
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), clip));
    DeleteObject(clip);
}
