// Game.DebugOverlay: the toolkit's on-screen log (at most 21 lines, oldest dropped first; outside play mode
// the engine log), the path of the object under the pointer when raycast debugging is on, and the bounds
// aid. Game.EventLogger writes the event messages its object receives into that log.
#include "scripts/game/ui/EventSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;
using Overlay = Game::DebugOverlay;
using StringList = System_Collections_Generic_List_1_String_t;

namespace debug_overlay
{
int32_t LineCount(StringList* l) { return Call_System_Collections_Generic_List_1_String_get_Count(l); }
ManagedString* LineAt(StringList* l, int32_t i)
{
    return Call_System_Collections_Generic_List_1_String_get_Item_Int32(l, i);
}
// Draws one line through the engine's GUI layout call, so it is used from `OnGUI` alone. The null
// array passes no layout options, and successive labels are placed by the layout itself, not by
// coordinates given here.
void DebugOverlayLabel(ManagedString* text)
{
    Call_VornaEngine_GUILayout_Label_String_VornaEngine_LayoutOptionArray(text, nullptr);
}
} // namespace debug_overlay
using namespace debug_overlay;

void Game_DebugOverlay_ctor(Overlay* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
// The log list is static and made once here, so it belongs to no single overlay component: lines
// stay in it if the overlay object is destroyed. `LogText` and `OnGUI` both use it without a null
// test and so depend on this having run.
void Game_DebugOverlay_cctor(const ZentuMethod*)
{
    Statics_Game_DebugOverlay()->lines = New_System_Collections_Generic_List_1_String();
}
bool Game_DebugOverlay_get_debugRaycast(const ZentuMethod*) { return Statics_Game_DebugOverlay()->raycastDebug; }
// Outside play mode the call is ignored for both values, so the flag keeps its former state.
// Switching off leaves the overlay object in place; `OnGUI` reads the flag each time and simply
// stops drawing the path.
void Game_DebugOverlay_set_debugRaycast_Boolean(bool value, const ZentuMethod*)
{
    if (!Playing())
        return;
    Statics_Game_DebugOverlay()->raycastDebug = value;
    if (value)
        Game::DebugOverlay::CreateOverlay();
}
// Makes the overlay on first need. `LogText` calls this for every line, so the early return is
// what keeps a single overlay object.
void Game_DebugOverlay_CreateOverlay(const ZentuMethod*)
{
    auto* s = Statics_Game_DebugOverlay();
    // Tests for a live object, not just a non-null pointer, so an overlay that has been destroyed
    // is replaced by a new one.
    if (Alive(s->overlay))
        return;
    auto* go = New_VornaEngine_GameObject_String(UI_TEXT(DebugOverlay_ObjectName));
    s->overlay = AddComponent<Overlay>(go);
    // Keeps the object through scene loads, so the log goes on being drawn after a scene change.
    VornaEngine::Object::DontDestroyOnLoad(zentu::gen::Upcast<VornaEngine::Object>(go));
}
// Both loggers end here: `Log` with its joined values and `EventLogger` with its finished line. In
// play mode the text is stored and drawn later by `OnGUI`; nothing is drawn at this point.
void Game_DebugOverlay_LogText_String(ManagedString* text, const ZentuMethod*)
{
    if (!Playing())
    {
        VornaEngine::Debug::Log(Obj(text));
        return;
    }
    StringList* lines = Statics_Game_DebugOverlay()->lines;
    // Trimming comes before adding. With 20 lines the test fails and the list grows to 21; with 21
    // the line at index 0 goes, 20 remain, and the add brings it back to 21. One removal per call
    // is enough because each call adds one line.
    if (LineCount(lines) > 20)
        Call_System_Collections_Generic_List_1_String_RemoveAt_Int32(lines, 0);
    Call_System_Collections_Generic_List_1_String_Add_T(lines, text);
    Game::DebugOverlay::CreateOverlay();
}
// Joins the values in array order, with the separator between neighbours only. An empty array
// still logs one line, made of the starting text.
void Game_DebugOverlay_Log_ObjectArray(ManagedArray* values, const ZentuMethod*)
{
    ManagedArray* v = zentu::gen::NotNull(values);
    ManagedString* text = tween::NewText("");
    for (int32_t i = 0; i < Length(v); ++i)
    {
        // A null value has no text form.
        ManagedString* part = tween::TextOf(zentu::gen::NotNull(At<zentu::vm::ManagedObject*>(v, i)));
        // The first value replaces the starting text, so no separator leads the line. For values
        // 1, 2, 3 the text grows as "1", then "1", separator, "2", then the same with separator
        // and "3".
        text = i == 0 ? part : Join(Join(text, UI_TEXT(DebugOverlay_Separator)), part);
    }
    Game::DebugOverlay::LogText(text);
}
// Outlines the box as four red lines in the XY plane at the centre's z; the z extent is not used.
// For centre (10, 20) and extents (5, 3), x runs from 5 to 15 and y from 17 to 23.
void Game_DebugOverlay_DrawBounds_VornaEngine_Bounds(Bounds b, const ZentuMethod*)
{
    const V3 c = b.m_Center, e = b.m_Extents;
    const float x0 = c.x - e.x, y0 = c.y - e.y, x1 = c.x + e.x, y1 = c.y + e.y, z = c.z;
    const Colour red{1, 0, 0, 1};
    VornaEngine::Debug::DrawLine(V3{x0, y0, z}, V3{x1, y0, z}, red);
    VornaEngine::Debug::DrawLine(V3{x0, y0, z}, V3{x0, y1, z}, red);
    VornaEngine::Debug::DrawLine(V3{x1, y0, z}, V3{x1, y1, z}, red);
    VornaEngine::Debug::DrawLine(V3{x0, y1, z}, V3{x1, y1, z}, red);
}
// Draws either the log or the hover path, not both. A single logged line is enough to hide the
// path, and `LogText` does not leave the list empty again.
void Game_DebugOverlay_OnGUI(Overlay*, const ZentuMethod*)
{
    auto* s = Statics_Game_DebugOverlay();
    if (LineCount(s->lines) > 0)
    {
        for (int32_t i = 0; i < LineCount(s->lines); ++i)
            DebugOverlayLabel(LineAt(s->lines, i));
        return;
    }
    GameObject* hovered = Statics_Game_UICamera()->hoveredObject;
    // The hovered object comes from `UICamera`'s static state, so the path follows whatever that
    // class last recorded there.
    if (!s->raycastDebug || hovered == nullptr || !Playing())
        return;
    ManagedString* path = Game::MivuTools::HierarchyPath(hovered);
    if (path == nullptr)
        return;
    path = reinterpret_cast<System::String*>(path)->Replace(UI_TEXT(DebugOverlay_RemovedSequence), tween::NewText(""));
    DebugOverlayLabel(Join(UI_TEXT(DebugOverlay_HoverPrefix), path));
}

// The event logger: "<object> <message>[ <argument>]", an object argument by its name.
void Game_EventLogger_ctor(Game::EventLogger* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
// Builds the line from left to right: this object's name, separator, message, then separator and
// argument if there is one. A null argument also drops the second separator. A boxed false is not
// null, so it is still written.
void Game_EventLogger_Write_String_Object(Game::EventLogger* self, ManagedString* message,
                                          zentu::vm::ManagedObject* argument, const ZentuMethod*)
{
    ManagedString* sep = UI_TEXT(EventLogger_Separator);
    ManagedString* line = Join(Join(GameObjectOf(self)->name(), sep), message);
    if (argument != nullptr)
    {
        // Only an argument whose type is exactly GameObject is shown by name; other types, strings
        // and boxed numbers among them, go through `TextOf`.
        ManagedString* text = tween::IsExactly(argument, zentu::gen::kType_VornaEngine_GameObject)
                                  ? game::Cast<VornaEngine::Object>(argument)->name()
                                  : tween::TextOf(argument);
        line = Join(Join(line, sep), text);
    }
    Game::DebugOverlay::LogText(line);
}
// Pastes the event name onto `EventMessage_` to pick the text, and uses the `self` of the
// enclosing method, so it works only where that name is in scope.
#define EVENT_LOGGER_WRITE(name, argument)                                                                             \
    Call_Game_EventLogger_Write_String_Object(self, UI_TEXT(EventMessage_##name), (argument))
void Game_EventLogger_OnHover_Boolean(Game::EventLogger* self, bool v, const ZentuMethod*)
{
    EVENT_LOGGER_WRITE(OnHover, tween::BoxBool(v));
}
void Game_EventLogger_OnPress_Boolean(Game::EventLogger* self, bool v, const ZentuMethod*)
{
    EVENT_LOGGER_WRITE(OnPress, tween::BoxBool(v));
}
void Game_EventLogger_OnClick(Game::EventLogger* self, const ZentuMethod*) { EVENT_LOGGER_WRITE(OnClick, nullptr); }
void Game_EventLogger_OnDoubleClick(Game::EventLogger* self, const ZentuMethod*)
{
    EVENT_LOGGER_WRITE(OnDoubleClick, nullptr);
}
void Game_EventLogger_OnSelect_Boolean(Game::EventLogger* self, bool v, const ZentuMethod*)
{
    EVENT_LOGGER_WRITE(OnSelect, tween::BoxBool(v));
}
void Game_EventLogger_OnDragStart(Game::EventLogger* self, const ZentuMethod*)
{
    EVENT_LOGGER_WRITE(OnDragStart, nullptr);
}
void Game_EventLogger_OnDragOver_VornaEngine_GameObject(Game::EventLogger* self, GameObject* g, const ZentuMethod*)
{
    EVENT_LOGGER_WRITE(OnDragOver, Obj(g));
}
void Game_EventLogger_OnDragOut_VornaEngine_GameObject(Game::EventLogger* self, GameObject* g, const ZentuMethod*)
{
    EVENT_LOGGER_WRITE(OnDragOut, Obj(g));
}
void Game_EventLogger_OnDrag_VornaEngine_Vector2(Game::EventLogger* self, V2 d, const ZentuMethod*)
{
    EVENT_LOGGER_WRITE(OnDrag, BoxV2(d));
}
void Game_EventLogger_OnDragEnd(Game::EventLogger* self, const ZentuMethod*) { EVENT_LOGGER_WRITE(OnDragEnd, nullptr); }
void Game_EventLogger_OnDrop_VornaEngine_GameObject(Game::EventLogger* self, GameObject* g, const ZentuMethod*)
{
    EVENT_LOGGER_WRITE(OnDrop, Obj(g));
}
void Game_EventLogger_OnInput_String(Game::EventLogger* self, ManagedString* text, const ZentuMethod*)
{
    EVENT_LOGGER_WRITE(OnInput, Obj(text));
}
void Game_EventLogger_OnScroll_Single(Game::EventLogger* self, float v, const ZentuMethod*)
{
    EVENT_LOGGER_WRITE(OnScroll, tween::BoxFloat(v));
}
void Game_EventLogger_OnKey_VornaEngine_KeyCode(Game::EventLogger* self, int32_t key, const ZentuMethod*)
{
    // The key code is boxed as a plain Int32, so its text comes from the integer and not from the
    // key enumeration.
    EVENT_LOGGER_WRITE(OnKey, tween::Box<int32_t>(zentu::gen::kType_System_Int32, key));
}
void Game_EventLogger_OnTooltip_Boolean(Game::EventLogger* self, bool v, const ZentuMethod*)
{
    EVENT_LOGGER_WRITE(OnTooltip, tween::BoxBool(v));
}
void Game_EventLogger_OnSubmit(Game::EventLogger* self, const ZentuMethod*)
{
    // Submit has its own text entry instead of an `EventMessage_` one, so it calls `Write`
    // directly and not through the macro.
    self->Write(UI_TEXT(EventLogger_Submit), nullptr);
}

// Listener handlers: "<logger object> <listener object>[ <argument>]".
namespace debug_overlay
{
// Passes the listener's name in the message position of `Write`, which puts the logger's own name
// before it. A listener that is no longer alive is written as "null", so its name is not read.
void WriteFor(Game::EventLogger* self, GameObject* owner, zentu::vm::ManagedObject* argument)
{
    ManagedString* name = Alive(owner) ? owner->name() : tween::NewText("null");
    self->Write(name, argument);
}
} // namespace debug_overlay
void Game_EventLogger_LogPlain_VornaEngine_GameObject(Game::EventLogger* self, GameObject* owner, const ZentuMethod*)
{
    WriteFor(self, owner, nullptr);
}
void Game_EventLogger_LogState_VornaEngine_GameObject_Boolean(Game::EventLogger* self, GameObject* owner, bool state,
                                                              const ZentuMethod*)
{
    WriteFor(self, owner, tween::BoxBool(state));
}
void Game_EventLogger_LogDelta_VornaEngine_GameObject_Single(Game::EventLogger* self, GameObject* owner, float delta,
                                                             const ZentuMethod*)
{
    WriteFor(self, owner, tween::BoxFloat(delta));
}
void Game_EventLogger_LogVector_VornaEngine_GameObject_VornaEngine_Vector2(Game::EventLogger* self, GameObject* owner,
                                                                           V2 delta, const ZentuMethod*)
{
    WriteFor(self, owner, BoxV2(delta));
}
void Game_EventLogger_LogText_VornaEngine_GameObject_String(Game::EventLogger* self, GameObject* owner,
                                                            ManagedString* text, const ZentuMethod*)
{
    WriteFor(self, owner, Obj(text));
}
void Game_EventLogger_LogObject_VornaEngine_GameObject_VornaEngine_GameObject(Game::EventLogger* self,
                                                                              GameObject* owner, GameObject* obj,
                                                                              const ZentuMethod*)
{
    // The second object reaches `Write` as a GameObject, so it is shown by name like the owner.
    WriteFor(self, owner, Obj(obj));
}
void Game_EventLogger_LogKey_VornaEngine_GameObject_VornaEngine_KeyCode(Game::EventLogger* self, GameObject* owner,
                                                                        int32_t key, const ZentuMethod*)
{
    WriteFor(self, owner, tween::Box<int32_t>(zentu::gen::kType_System_Int32, key));
}
