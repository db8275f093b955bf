// The fixture of the UI library's tests: the runtime started once on the player's program, game objects
// and script components of the library's classes on a virtual clock, helpers for managed values, and for the
// event tests an input manager, the event system's objects and recorders (EventSupportFixture.h).
#pragma once

#include <algorithm>
#include <charconv>
#include <string>

#include "tests/Runtime/Mono/Bridge/ScriptComponentFixture.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Mono/Bridge/ModuleScriptCalls.h"
#include "Runtime/UI/Canvas.h"
#include "Runtime/UI/CanvasRenderer.h"
#include "Runtime/UI/RectTransform.h"
#include "Runtime/UI/UIModule.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture.h"
#include "Runtime/Textures/Texture2D.h"
#include "UIFixtures.gen.h"
#include "Runtime/Mono/Bridge/ManagedWrappers.h"
#include "libzentu/utils/Unicode.h"
#include "libzentu/vm/Api.h"
#include "libzentu/vm/Exception.h"
#include "tests/support/LogCapture.h"
#include "tests/support/ManagedExceptions.h"

namespace ui_test
{
inline zentu::vm::ManagedString* S(const char* text) { return zentu::vm::ZentuStringNewFromCString(text); }
inline std::string Utf8(zentu::vm::ManagedString* s)
{
    return s ? zentu::utils::ZentuUtf16ToUtf8(s->chars, s->length) : std::string("<null>");
}
template <typename T = VornaEngine_Object_t>
T* Wrap(Object* object)
{
    return reinterpret_cast<T*>(GetOrCreateManagedWrapper(object));
}
// The class name of what the call raised; empty when it returned.
template <typename F>
std::string RaisedClass(F f)
{
    return test_support::RaisedClassBy(f);
}
} // namespace ui_test

namespace ui_event_test
{
using namespace ui_test;
using GameObjectRef = VornaEngine_GameObject_t;
using EventSystemRef = VornaEngine_EventSystems_EventSystem_t;
using EventRecord = VornaEngine_EventSystems_BaseEventData_t;
using PointerRecord = VornaEngine_EventSystems_PointerEventData_t;
using AxisRecord = VornaEngine_EventSystems_AxisEventData_t;
using HitRecord = VornaEngine_EventSystems_RaycastResult_t;
using Recorder = UIFixtures_EventRecorder_t;
using EventFunction = VornaEngine_EventSystems_EventFunction_1_Object_t;
} // namespace ui_event_test

class UIScriptTest : public testing::Test
{
protected:
    static void SetUpTestSuite() { ScriptingRuntimeOnce::Start(); }
    // The script world the tests make scripts, game objects and frames in.
    VORNA_SCRIPT_WORLD_HELPERS

    // The mono manager also knows the UI library's assembly, so its classes are script classes.
    void SetUp() override
    {
        m_ScriptWorld.Start([this] { RegisterExtraClasses(); });
        m_Manager->GetAssemblyNames() = {"VornaEngine.dll", "VornaEngine.UI.dll", VORNA_SCRIPT_FIXTURE_ASSEMBLY};
        m_Manager->AwakeAfterLoad(0);
        RegisterModuleScriptCalls();
        // Each test starts with fresh registries: the update registry subscribes itself to the
        // will-render event again when it is made.
        Statics_VornaEngine_Canvas()->s_WillRenderCanvases = nullptr;
        Statics_VornaEngine_UI_CanvasUpdateRegistry()->s_Instance = nullptr;
        Statics_VornaEngine_UI_GraphicRegistry()->s_Instance = nullptr;
        ResetFontWatch();
        ResetEventStatics();
        // The input manager the event tests press keys and move the mouse on.
        m_Input = static_cast<InputManager*>(CreateObjectOfClass(InputManager::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        m_Input->Reset();
        SetManagerInTable(kInputManager, m_Input);
    }
    void TearDown() override
    {
        SetManagerInTable(kInputManager, nullptr);
        DeleteObject(m_Input);
        for (auto it = owned.rbegin(); it != owned.rend(); ++it)
            if (PPtrBase::Dereference((*it)->GetInstanceID()) == *it)
                DeleteObject(*it);
        owned.clear();
        ResetFontWatch();
        Statics_VornaEngine_Canvas()->s_WillRenderCanvases = nullptr;
        Statics_VornaEngine_UI_CanvasUpdateRegistry()->s_Instance = nullptr;
        Statics_VornaEngine_UI_GraphicRegistry()->s_Instance = nullptr;
        ResetEventStatics();
        m_ScriptWorld.Stop();
    }
    // Records of the family's engine classes, and a test's own after them (its override calls this one).
    virtual void RegisterExtraClasses()
    {
        RegisterClass_Texture();
        RegisterClass_Texture2D();
        RegisterClass_Sprite();
        RegisterClass_Font();
        RegisterClass_Shader();
        RegisterClass_Material();
        RegisterUIModuleClasses();
        RegisterClass_InputManager();
    }

    // No current event system, no registered ray caster, no enabled selectable.
    static void ResetEventStatics()
    {
        Statics_VornaEngine_EventSystems_EventSystem()->s_Current = nullptr;
        Call_System_Collections_Generic_List_1_VornaEngine_EventSystems_BaseRaycaster_Clear(Statics_VornaEngine_EventSystems_RaycasterManager()->s_Raycasters);
        Call_System_Collections_Generic_List_1_VornaEngine_UI_Selectable_Clear(Statics_VornaEngine_UI_Selectable()->s_AllSelectables);
    }
    // The font texture watcher tracks nothing and the fonts' rebuild event has no handler.
    static void ResetFontWatch()
    {
        if (auto* map = Statics_VornaEngine_UI_FontTextureWatcher()->s_TextsByFont)
            Call_System_Collections_Generic_Dictionary_2_VornaEngine_Font_System_Collections_Generic_List_1_VornaEngine_UI_Text_Clear(map);
        Statics_VornaEngine_Font()->s_TextureRebuilt = nullptr;
    }
    // A w x h texture of 32-bit pixels, deleted after the test.
    Texture2D* NewTexture(int w, int h)
    {
        auto* texture = static_cast<Texture2D*>(CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        texture->Reset();
        EXPECT_TRUE(texture->InitTexture(w, h, kTexFormatRGBA32, 0, 1, 0));
        owned.push_back(texture);
        return texture;
    }

    // The canvases' will-render event as the engine raises it before drawing, and the calls it made.
    static Calls WillRender()
    {
        ScriptCallRecord().clear();
        Call_VornaEngine_Canvas_SendWillRenderCanvases();
        return TakeCalls();
    }

    // An active game object with a rectangle transform, under the parent when one is given.
    RectTransform& NewRect(const char* name, RectTransform* parent = nullptr)
    {
        auto* gameObject = static_cast<GameObject*>(
            CreateObjectOfClass(GameObject::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        gameObject->Reset();
        gameObject->SetName(name);
        gameObject->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
        gameObject->Activate();
        std::string error;
        AddComponentUnchecked(*gameObject, RectTransform::kClassID, nullptr, nullptr, &error);
        EXPECT_EQ(error, "");
        if (parent == nullptr)
            m_GameObjects.push_back(gameObject);
        auto* rect = static_cast<RectTransform*>(gameObject->GetTransformPtr());
        if (parent != nullptr)
            rect->SetParent(parent, kLocalPositionStays);
        return *rect;
    }
    template <class T>
    T& AddNative(GameObject& holder)
    {
        std::string error;
        AddComponentUnchecked(holder, T::kClassID, nullptr, nullptr, &error);
        EXPECT_EQ(error, "");
        return *static_cast<T*>(holder.QueryComponentExactClassID(T::kClassID));
    }
    // A component of one of the UI library's own classes (namespace VornaEngine.UI unless given).
    MonoBehaviour* AddLibraryScript(GameObject& gameObject, const char* className, const char* nameSpace = "VornaEngine.UI")
    {
        auto* script = static_cast<MonoScript*>(
            CreateObjectOfClass(MonoScript::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        script->Init("", className, nameSpace, "VornaEngine.UI.dll", false);
        script->AwakeAfterLoad(0);
        m_Scripts.push_back(script);
        std::string error;
        Component* component = AddComponentUnchecked(gameObject, MonoBehaviour::kClassID, MonoScriptGetScriptClass(*script), script, &error);
        EXPECT_NE(component, nullptr) << error;
        return static_cast<MonoBehaviour*>(component);
    }

    std::vector<Object*> owned;  // native objects the test made, deleted last made first

    // ---- events: recorders, the event system, the generic ExecuteEvents calls, input frames ----
    static ui_event_test::GameObjectRef* Go(GameObject& g) { return ui_test::Wrap<ui_event_test::GameObjectRef>(&g); }
    static ui_event_test::GameObjectRef* Go(RectTransform& r) { return Go(*r.GetGameObjectPtr()); }

    // A recorder on the object, writing "<label>:<Event>".
    ui_event_test::Recorder* AddRecorder(GameObject& holder, const char* label)
    {
        auto* recorder = ui_test::Wrap<ui_event_test::Recorder>(AddScript(holder, "EventRecorder"));
        recorder->m_Label = ui_test::S(label);
        return recorder;
    }
    template <typename T = VornaEngine_EventSystems_UIBehaviour_t>
    T* AddEventScript(GameObject& holder, const char* className)
    {
        return ui_test::Wrap<T>(AddLibraryScript(holder, className, "VornaEngine.EventSystems"));
    }
    // An event system, on its own object unless given one.
    ui_event_test::EventSystemRef* NewEventSystem(GameObject* holder = nullptr)
    {
        GameObject& on = holder ? *holder : NewGameObject();
        return AddEventScript<ui_event_test::EventSystemRef>(on, "EventSystem");
    }
    static ui_event_test::PointerRecord* NewPointer(ui_event_test::EventSystemRef* system)
    {
        return New_VornaEngine_EventSystems_PointerEventData_VornaEngine_EventSystems_EventSystem(system);
    }

    // The generic methods through the records of their instances (the static generic bodies take the record).
    static bool ExecuteClick(ui_event_test::GameObjectRef* target, ui_event_test::EventRecord* record)
    {
        return VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventFunction_1_T_Object(
            target, record, reinterpret_cast<ui_event_test::EventFunction*>(Call_VornaEngine_EventSystems_ExecuteEvents_get_pointerClickHandler()),
            zentu::vm::ZentuMethodFromToken(
                zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_Execute_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventFunction_1_T_VornaEngine_EventSystems_IPointerClickHandler));
    }
    static ui_event_test::GameObjectRef* ExecuteClickUp(ui_event_test::GameObjectRef* root, ui_event_test::EventRecord* record)
    {
        return VornaEngine_EventSystems_ExecuteEvents_ExecuteHierarchy_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventFunction_1_T_Object(
            root, record, reinterpret_cast<ui_event_test::EventFunction*>(Call_VornaEngine_EventSystems_ExecuteEvents_get_pointerClickHandler()),
            zentu::vm::ZentuMethodFromToken(
                zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_ExecuteHierarchy_VornaEngine_GameObject_VornaEngine_EventSystems_BaseEventData_VornaEngine_EventSystems_EventFunction_1_T_VornaEngine_EventSystems_IPointerClickHandler));
    }
    static ui_event_test::GameObjectRef* ClickHandlerOf(ui_event_test::GameObjectRef* root)
    {
        return VornaEngine_EventSystems_ExecuteEvents_GetEventHandler_VornaEngine_GameObject_Object(
            root, zentu::vm::ZentuMethodFromToken(
                      zentu::gen::kToken_VornaEngine_EventSystems_ExecuteEvents_GetEventHandler_VornaEngine_GameObject_VornaEngine_EventSystems_IPointerClickHandler));
    }

    // A new input frame: the mouse at (x, y) with the left button held or not, keys held as given.
    void InputFrame(float x, float y, bool leftHeld, std::initializer_list<int> heldKeys = {})
    {
        m_Input->EndFrame();
        m_Input->m_Input.m_MousePosition[0] = x;
        m_Input->m_Input.m_MousePosition[1] = y;
        m_Input->SetKeyPressed(kMouseButtonKeyBase, leftHeld);
        const std::vector<int> held(heldKeys.begin(), heldKeys.end());
        for (int key : m_HeldKeys)
            if (std::find(held.begin(), held.end(), key) == held.end())
                m_Input->SetKeyPressed(key, false);
        for (int key : held)
            if (std::find(m_HeldKeys.begin(), m_HeldKeys.end(), key) == m_HeldKeys.end())
                m_Input->SetKeyPressed(key, true);
        m_HeldKeys = held;
        m_Input->BeginFrame();
    }

    InputManager* m_Input = nullptr;
    std::vector<int> m_HeldKeys;
};
