// The UI toolkit's event tests: an orthographic camera with an event camera over a 1024 x 768 screen (one
// world unit per pixel, the screen's centre at the world origin), boxes with colliders that log the
// event messages they receive (EventLogger into the debug overlay's lines), and input frames of touches
// (the shell's touch table), the mouse and keys (the input manager), one engine frame per step.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/KeyNames.h"
#include "Runtime/Input/ShellInputServices.h"
#include "Runtime/Physics/Collider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Physics/PhysicsManager.h"
#include "UIToolkitFixture.h"
#include "libzentu/vm/Class.h"
#include "libzentu/vm/Reflection.h"

namespace ui_event_test
{
using namespace ui_test;
using Lines = std::vector<std::string>;
using EventCameraRef = Game_UICamera_t*;

inline System_Type_t* TypeOfIndex(int32_t typeIndex)
{
    return reinterpret_cast<System_Type_t*>(
        zentu::vm::ZentuReflectionGetTypeObject(zentu::vm::ZentuTypeFromIndex(typeIndex)->byvalType));
}

// The touches of the current frame as the shell's table hands them out.
inline std::vector<Touch>& FrameTouches()
{
    static std::vector<Touch> touches;
    return touches;
}
inline int TouchCount() { return static_cast<int>(FrameTouches().size()); }
inline bool TouchAt(int index, Touch* touch)
{
    if (index < 0 || index >= TouchCount())
        return false;
    *touch = FrameTouches()[static_cast<size_t>(index)];
    return true;
}
inline void IgnoreMultiTouch(bool) {}
inline const ShellInputServices& TouchTable()
{
    static const ShellInputServices table = {&TouchCount, &TouchAt, &TouchCount, &IgnoreMultiTouch};
    return table;
}

enum Phase
{
    kBegan = 0,
    kMoved = 1,
    kStationary = 2,
    kEnded = 3,
    kCancelled = 4
};
inline Touch Finger(int id, int phase, float x, float y, int taps = 1)
{
    Touch t{};
    t.fingerId = id;
    t.position[0] = x;
    t.position[1] = y;
    t.tapCount = taps;
    t.phase = phase;
    return t;
}

class UIEventTest : public testing::Test
{
protected:
    // The game's ground and the toolkit's on it.
    VORNA_GAME_SCRIPT_HELPERS
    VORNA_UI_TOOLKIT_HELPERS

    static constexpr float kScreenW = 1024, kScreenH = 768;

    static void SetUpTestSuite() { ScriptingRuntimeOnce::Start(); }
    // The toolkit's classes and the input manager; a fixture on this one adds its own after these.
    virtual void RegisterExtraClasses()
    {
        UIToolkitWorld::RegisterClasses();
        RegisterClass_InputManager();
    }
    void SetUp() override
    {
        m_Toolkit.Start([this] { RegisterExtraClasses(); });
        m_Input = static_cast<InputManager*>(Create(InputManager::kClassID));
        SetManagerInTable(kInputManager, m_Input);
        FrameTouches().clear();
        InstallShellInputServicesTable(&TouchTable());
        m_Physics = static_cast<PhysicsManager*>(Create(PhysicsManager::kClassID));
        SetManagerInTable(kPhysicsManager, m_Physics);
        m_Physics->AwakeAfterLoad(0);
        GetRenderManager().SetWindowRect(Rectf(0, 0, kScreenW, kScreenH));
        m_Eye = &NewEventCamera("eye", 0);
        // A second into the run, so that a record's first click (its click time 0) is not a double click.
        Now() += 1.0;
        Frame();
    }
    void TearDown() override
    {
        auto* overlay = Statics_Game_DebugOverlay();
        if (Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(overlay->overlay))
            Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(Call_VornaEngine_Component_get_gameObject(overlay->overlay));
        overlay->overlay = nullptr;
        overlay->raycastDebug = false;
        Call_System_Collections_Generic_List_1_String_Clear(overlay->lines);
        m_Toolkit.Stop();
        ResetEventStatics();
        SetManagerInTable(kPhysicsManager, nullptr);
        DestroyObjectImmediate(m_Physics, true);
        PhysicsManager::ResetSceneAfterLevelLoad();
        InstallShellInputServicesTable(nullptr);
        SetManagerInTable(kInputManager, nullptr);
        DeleteObject(m_Input);
    }
    // The event camera's statics outlive its components: every test starts from the first state.
    static void ResetEventStatics()
    {
        auto* s = Statics_Game_UICamera();
        Call_System_Collections_Generic_List_1_Game_UICamera_Clear(s->eventCameras);
        for (int32_t i = 0; i < 3; ++i)
            *static_cast<Game_UICamera_TouchState_t**>(zentu::vm::ZentuArrayGetElementAddress(s->mouseButtons, sizeof(void*), i)) =
                New_Game_UICamera_TouchState();
        s->controllerTouch = New_Game_UICamera_TouchState();
        Call_System_Collections_Generic_Dictionary_2_Int32_Game_UICamera_TouchState_Clear(s->touches);
        s->selection = s->pendingSelection = s->hoverTarget = s->hoveredObject = nullptr;
        s->eventObserver = s->fallbackTarget = nullptr;
        s->currentTouch = nullptr;
        s->current = nullptr;
        s->currentCamera = nullptr;
        s->currentScheme = 0;
        s->currentKey = 0;
        s->currentTouchId = -1;
        s->nextAxisEventTime = 0;
        s->tooltipsEnabled = true;
        s->onScreenResize = nullptr;
        s->onCustomInput = nullptr;
        s->inputHasFocus = false;
    }

    static Object* Create(int classID)
    {
        Object* object = CreateObjectOfClass(classID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
        object->Reset();
        return object;
    }
    template <class T>
    static T& AddNative(GameObject& object)
    {
        auto* component = static_cast<T*>(Create(T::kClassID));
        object.AddComponentInternal(component);
        return *component;
    }
    GameObject& Place(const char* name, V3 position, uint32_t layer = 0)
    {
        GameObject& object = NewGameObject();
        object.SetName(name);
        object.SetLayer(layer);
        object.GetTransform().SetPosition(Vector3f(position.x, position.y, position.z));
        return object;
    }
    // An orthographic camera on the screen with an event camera; mouse and touch both read, as a
    // desktop would (the phone player turns the mouse off when the component wakes).
    GameObject& NewEventCamera(const char* name, float depth, uint32_t mask = 0xFFFFFFFFu)
    {
        GameObject& object = Place(name, V3{0, 0, -100});
        Camera& camera = AddNative<Camera>(object);
        camera.SetOrthographic(true);
        camera.SetOrthographicSize(kScreenH / 2);
        camera.SetNear(0.3f);
        camera.SetFar(1000);
        camera.SetDepth(depth);
        camera.SetCullingMask(mask);
        EventCameraRef events = Add<Game_UICamera_t>(object, "UICamera");
        events->useMouse = true;
        events->useTouch = true;
        events->useKeyboard = true;
        events->useController = true;
        return object;
    }
    static EventCameraRef EventsOf(GameObject& object)
    {
        return reinterpret_cast<EventCameraRef>(
            Call_VornaEngine_GameObject_GetComponent_System_Type(Wrap<VornaEngine_GameObject_t>(&object),
                                                                 TypeOfIndex(zentu::gen::kType_Game_UICamera)));
    }
    // A box collider of the size centred on the screen point (z: distance in front of the camera's
    // plane), its object logging the messages it receives unless `logged` is false.
    GameObject& Box(const char* name, float sx, float sy, float w = 100, float h = 100, float z = 0, bool logged = true,
                    uint32_t layer = 0)
    {
        GameObject& object = Place(name, V3{sx - kScreenW / 2, sy - kScreenH / 2, z}, layer);
        AddNative<BoxCollider>(object).SetSize(Vector3f(w, h, 1));
        if (logged)
            AddScript(object, "EventLogger");
        return object;
    }
    // A delegate of the type over a method of the event logger (instance or static, any access).
    template <typename D>
    static D* Handler(int32_t delegateType, void* target, const char* method)
    {
        auto* type = TypeOfIndex(zentu::gen::kType_Game_EventLogger);
        auto* info = Call_System_Type_GetMethod_String_System_Reflection_BindingFlags(type, Str(method), 4 | 8 | 16 | 32);
        return reinterpret_cast<D*>(Call_System_Delegate_CreateDelegate_System_Type_Object_System_Reflection_MethodInfo(
            TypeOfIndex(delegateType), static_cast<zentu::vm::ManagedObject*>(target), info));
    }
    static VornaEngine_GameObject_t* G(GameObject& object) { return Wrap<VornaEngine_GameObject_t>(&object); }

    // One input frame: the touches, the mouse at (x, y) with the left button held or not, the keys held.
    void Input(std::vector<Touch> touches, float x, float y, bool leftHeld = false, std::vector<int> keys = {},
               const char* typed = "")
    {
        m_Input->EndFrame();
        m_Input->m_Input.m_ScrollDelta[1] = m_Scroll;
        m_Input->BeginFrame();
        m_Scroll = 0;
        FrameTouches() = std::move(touches);
        m_Input->SetKeyPressed(kMouseButtonKeyBase, leftHeld);
        for (int key : m_HeldKeys)
            m_Input->SetKeyPressed(key, false);
        for (int key : keys)
            m_Input->SetKeyPressed(key, true);
        m_HeldKeys = keys;
        m_Input->m_Input.m_MousePosition[0] = x;
        m_Input->m_Input.m_MousePosition[1] = y;
        m_Input->m_Input.m_TypedText = typed;
    }
    // The lines logged since the last call.
    static Lines TakeLines()
    {
        auto* lines = Statics_Game_DebugOverlay()->lines;
        Lines out;
        for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_String_get_Count(lines); ++i)
            out.push_back(Text(Call_System_Collections_Generic_List_1_String_get_Item_Int32(lines, i)));
        Call_System_Collections_Generic_List_1_String_Clear(lines);
        return out;
    }
    // A frame of mouse input (no touches); what the objects heard.
    Lines Mouse(float x, float y, bool held, std::vector<int> keys = {})
    {
        Input({}, x, y, held, std::move(keys));
        Frame();
        return TakeLines();
    }
    Lines Fingers(std::vector<Touch> touches)
    {
        Input(std::move(touches), -1, -1, false);
        Frame();
        return TakeLines();
    }
    Lines Keys(std::vector<int> keys, const char* typed = "")
    {
        Input({}, -1, -1, false, std::move(keys), typed);
        Frame();
        return TakeLines();
    }

    InputManager* m_Input = nullptr;
    PhysicsManager* m_Physics = nullptr;
    GameObject* m_Eye = nullptr;
    std::vector<int> m_HeldKeys;
    // The scroll wheel's movement of the next input frame.
    float m_Scroll = 0;

    // ---- for the UIEventHitTest tests ----
    // The name of what the hit test finds at the screen point, or "-" when nothing.
    static std::string HitAt(float x, float y)
    {
        VornaEngine_RaycastHit_t hit{};
        if (!Call_Game_UICamera_Raycast_VornaEngine_Vector3_VornaEngine_RaycastHitRef(V3{x, y, 0}, &hit))
            return "-";
        return Text(Call_VornaEngine_Object_get_name(Call_VornaEngine_Component_get_gameObject(
            reinterpret_cast<VornaEngine_Component_t*>(hit.m_Collider))));
    }
    // A flat quad with a box collider over it, under the panel, centred on the screen point at depth z.
    QuadRef Target(PanelRef panel, const char* name, int32_t depth, float sx, float sy, float z)
    {
        QuadRef q = NewQuad(ObjectOf(panel), NewMaterial("hits"), depth, V3{sx - kScreenW / 2, sy - kScreenH / 2, z}, 100, 100);
        GameObject& object = ObjectOf(q);
        object.SetName(name);
        AddNative<BoxCollider>(object).SetSize(Vector3f(100, 100, 1));
        return q;
    }
};

} // namespace ui_event_test
