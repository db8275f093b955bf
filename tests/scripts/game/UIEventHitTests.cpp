// The event camera's hit test and camera list: cameras by depth (the upper one first, the lower one only
// when the upper finds nothing; viewports skip cameras), the nearest hit in world mode, the highest widget
// depth in UI mode whatever the distance, the single-hit rule, invisible widgets and clipped panels, the
// layer lookups of the tool box and the panel, the touch records, the listener, the overlay's log, the
// tooltip's timing and the clipboard.
#include "UIEventFixture.h"

namespace ui_event_hit_test
{
using namespace ui_event_test;
namespace
{

using UIEventHitTest = UIEventTest;

TEST_F(UIEventHitTest, CamerasAreTriedByDepthTheLowerOneOnlyWhenTheUpperFindsNothing)
{
    // An upper camera that sees only layer 8 over the eye, which sees every layer.
    GameObject& upper = NewEventCamera("upper", 5, 1u << 8);
    Box("low", 300, 384, 100, 100, 0, false);
    Box("high", 300, 384, 100, 100, 50, false, 8);
    Box("right", 800, 384, 100, 100, 0, false);
    auto* list = Statics_Game_UICamera()->eventCameras;
    ASSERT_EQ(Call_System_Collections_Generic_List_1_Game_UICamera_get_Count(list), 2);
    EXPECT_EQ(Call_System_Collections_Generic_List_1_Game_UICamera_get_Item_Int32(list, 0), EventsOf(upper));
    EXPECT_EQ(Call_Game_UICamera_get_primary(), EventsOf(upper));
    EXPECT_TRUE(Call_Game_UICamera_get_isPrimary(EventsOf(upper)));
    EXPECT_FALSE(Call_Game_UICamera_get_isPrimary(EventsOf(*m_Eye)));

    // Seen by both cameras: the upper camera's layer-8 box wins although it is farther away.
    EXPECT_EQ(HitAt(300, 384), "high");
    EXPECT_EQ(Statics_Game_UICamera()->currentCamera, Call_Game_UICamera_get_cameraComponent(EventsOf(upper)));
    // Nothing of layer 8 there: the eye finds it.
    EXPECT_EQ(HitAt(800, 384), "right");
    EXPECT_EQ(Statics_Game_UICamera()->currentCamera, Call_Game_UICamera_get_cameraComponent(EventsOf(*m_Eye)));
    // Off the screen: outside every viewport, no hit, the hovered object kept.
    EXPECT_EQ(HitAt(-5, 384), "-");
    EXPECT_EQ(HitAt(300, 769), "-");
    EXPECT_EQ(Text(Call_VornaEngine_Object_get_name(Statics_Game_UICamera()->hoveredObject)), "right");
    // The receiver mask narrows what the eye sees.
    EventsOf(*m_Eye)->receiverMask = 1 << 8;
    EXPECT_EQ(HitAt(800, 384), "-");
    EventsOf(*m_Eye)->receiverMask = -1;

    // A disabled camera leaves the list; the eye is primary again.
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(EventsOf(upper)), false);
    EXPECT_EQ(Call_Game_UICamera_get_primary(), EventsOf(*m_Eye));
    EXPECT_EQ(HitAt(300, 384), "low");
    // Another mode than World and UI finds nothing.
    EventsOf(*m_Eye)->raycastMode = 7;
    EXPECT_EQ(HitAt(300, 384), "-");
    // World mode: the nearest collider.
    EventsOf(*m_Eye)->raycastMode = 0;
    EXPECT_EQ(HitAt(300, 384), "low");
}

TEST_F(UIEventHitTest, InUIModeTheHighestWidgetDepthWinsAndPanelsClipTheirHits)
{
    PanelRef panel = NewPanel();
    Target(panel, "near5", 5, 300, 384, 0);
    Target(panel, "far12", 12, 300, 384, 40);
    Target(panel, "equalA", 7, 600, 384, 0);
    Target(panel, "equalB", 7, 600, 384, 20);
    Frame(); // the panel works out its widgets' visibility
    EXPECT_EQ(HitAt(300, 384), "far12");
    // Equal depths: the physics query's order decides, which is one of the two.
    const std::string equal = HitAt(600, 384);
    EXPECT_TRUE(equal == "equalA" || equal == "equalB") << equal;
    EXPECT_EQ(Statics_Game_UICamera()->hitList->size, 0) << "the shared list is emptied after each test";

    // A widget at alpha 0 is not visible and drops out; the other one wins.
    QuadRef top = Target(panel, "hidden20", 20, 300, 384, 10);
    Call_Game_Widget_set_color_VornaEngine_Color(top, Colour{1, 1, 1, 0});
    Frame();
    EXPECT_EQ(HitAt(300, 384), "far12");
}

TEST_F(UIEventHitTest, ObjectsWithOnlyDisabledWidgetsBelowCountAloneButNotAmongOthers)
{
    // Colliders under a panel, each with a disabled widget on a child: no depth among several hits.
    PanelRef panel = NewPanel();
    auto collider = [&](const char* name, float sx, float z) -> GameObject& {
        GameObject& object = Child(&ObjectOf(panel), V3{sx - kScreenW / 2, 0, z});
        object.SetName(name);
        AddNative<BoxCollider>(object).SetSize(Vector3f(100, 100, 1));
        QuadRef q = NewQuad(object, NewMaterial("off"), 3, V3{0, 0, 0});
        Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(q), false);
        return object;
    };
    collider("lone", 300, 0);
    Frame();
    EXPECT_EQ(HitAt(300, 384), "lone") << "a single hit needs no depth";
    collider("second", 300, 30);
    EXPECT_EQ(HitAt(300, 384), "-") << "two hits without an enabled widget below are both dropped";

    // Bare colliders (no widgets at all) have depth 0: among several, the query's order picks one.
    Box("bare1", 700, 384, 100, 100, 0, false);
    Box("bare2", 700, 384, 100, 100, 30, false);
    const std::string bare = HitAt(700, 384);
    EXPECT_TRUE(bare == "bare1" || bare == "bare2") << bare;
}

TEST_F(UIEventHitTest, AHitOutsideAClippedPanelsRectangleIsDropped)
{
    // A panel at the screen's centre that clips to 200 x 200 around it; bare colliders under it.
    PanelRef panel = NewPanel(nullptr, 2, V4{0, 0, 200, 200});
    GameObject& inside = Child(&ObjectOf(panel), V3{0, 0, 0});
    inside.SetName("inside");
    AddNative<BoxCollider>(inside).SetSize(Vector3f(100, 100, 1));
    GameObject& outside = Child(&ObjectOf(panel), V3{300, 0, 0});
    outside.SetName("outside");
    AddNative<BoxCollider>(outside).SetSize(Vector3f(100, 100, 1));
    Frame();
    EXPECT_EQ(HitAt(512, 384), "inside");
    EXPECT_EQ(HitAt(812, 384), "-");
    // A hidden panel shows no hit at all.
    Call_Game_Panel_set_alpha_Single(panel, 0);
    Frame();
    EXPECT_EQ(HitAt(512, 384), "-");
}

TEST_F(UIEventHitTest, LayerLookupsPreferEventCameras)
{
    // A plain camera of the scene drawing layer 9 comes before it in the scene's list, yet the event
    // camera drawing layer 9 is the one found.
    GameObject& plain = Place("plain", V3{0, 0, -100});
    Camera& plainCamera = AddNative<Camera>(plain);
    plainCamera.SetCullingMask(1u << 9);
    plainCamera.SetDepth(-10);
    Call_VornaEngine_Camera_set_cullingMask_Int32(Call_Game_UICamera_get_cameraComponent(EventsOf(*m_Eye)), ~(1 << 9));
    GameObject& ui = NewEventCamera("ui", -3, 1u << 9);
    auto* uiCamera = Call_Game_UICamera_get_cameraComponent(EventsOf(ui));
    EXPECT_EQ(Call_Game_UICamera_FindCameraForLayer_Int32(9), EventsOf(ui));
    EXPECT_EQ(Call_Game_UICamera_FindCameraForLayer_Int32(41), EventsOf(ui)) << "layer 41 is layer 9";
    EXPECT_EQ(Call_Game_UICamera_FindCameraForLayer_Int32(3), EventsOf(*m_Eye));
    EXPECT_EQ(Call_Game_MivuTools_CameraForLayer_Int32(9), uiCamera);
    // Disabled, the event camera is no longer listed: the scene's plain camera draws the layer.
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(EventsOf(ui)), false);
    EXPECT_EQ(Call_Game_UICamera_FindCameraForLayer_Int32(9), nullptr);
    EXPECT_EQ(Call_Game_MivuTools_CameraForLayer_Int32(9), Wrap<VornaEngine_Camera_t>(&plainCamera));
    Call_VornaEngine_Behaviour_set_enabled_Boolean(reinterpret_cast<VornaEngine_Behaviour_t*>(EventsOf(ui)), true);

    // A panel on layer 9 draws with the event camera's camera.
    PanelRef panel = NewPanel();
    ObjectOf(panel).SetLayer(9);
    Frame();
    EXPECT_EQ(panel->drawCamera, uiCamera);
}

TEST_F(UIEventHitTest, ANewInterfaceRootGetsAnEventCameraForItsLayer)
{
    PanelRef panel = Call_Game_MivuTools_BuildInterfaceRoot_VornaEngine_Transform_Boolean_Int32(nullptr, false, 5);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(Call_VornaEngine_Camera_get_cullingMask(Call_Game_UICamera_get_cameraComponent(EventsOf(*m_Eye))) & (1 << 5), 0)
        << "the other cameras no longer draw the root's layer";
    EventCameraRef made = Call_Game_UICamera_FindCameraForLayer_Int32(5);
    ASSERT_NE(made, nullptr);
    EXPECT_NE(made, EventsOf(*m_Eye));
    Camera* camera = NativeOf<Camera>(Call_Game_UICamera_get_cameraComponent(made));
    EXPECT_EQ(camera->GetCullingMask(), 1u << 5);
    EXPECT_EQ(camera->GetDepth(), 1.0f) << "one above the eye";
    // Started, the event camera switches its camera's own mouse events off.
    Frame();
    EXPECT_EQ(Call_VornaEngine_Camera_get_eventMask(Call_Game_UICamera_get_cameraComponent(made)), 0);
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(
        reinterpret_cast<VornaEngine_Object_t*>(Call_VornaEngine_Component_get_gameObject(panel)));
}

TEST_F(UIEventHitTest, TouchRecordsAndTheirCounts)
{
    auto* s = Statics_Game_UICamera();
    EXPECT_EQ(Call_Game_UICamera_GetTouch_Int32(-2), Call_Game_UICamera_GetMouse_Int32(1));
    EXPECT_EQ(Call_Game_UICamera_GetTouch_Int32(-1), Call_Game_UICamera_GetMouse_Int32(0));
    Game_UICamera_TouchState_t* t = Call_Game_UICamera_GetTouch_Int32(12);
    EXPECT_TRUE(t->isNew);
    EXPECT_EQ(t->clickMode, 1);
    EXPECT_EQ(Call_Game_UICamera_GetTouch_Int32(12), t) << "the same record until it is removed";
    Call_Game_UICamera_RemoveTouch_Int32(12);
    EXPECT_NE(Call_Game_UICamera_GetTouch_Int32(12), t);
    EXPECT_NE(Raised([] { Call_Game_UICamera_GetMouse_Int32(3); }).find("IndexOutOfRangeException"), std::string::npos);

    GameObject& a = Box("A", 300, 384);
    Call_Game_UICamera_GetMouse_Int32(2)->pressedTarget = G(a);
    s->controllerTouch->pressedTarget = G(a);
    s->controllerTouch->draggedTarget = G(a);
    EXPECT_EQ(Call_Game_UICamera_get_activeTouchCount(), 2);
    EXPECT_EQ(Call_Game_UICamera_get_activeDragCount(), 1);
    // A destroyed target no longer counts.
    Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(G(a)));
    EXPECT_EQ(Call_Game_UICamera_get_activeTouchCount(), 0);
}

TEST_F(UIEventHitTest, TheListenerHandsEachMessageToItsDelegatesInOrder)
{
    GameObject& button = Box("button", 300, 384, 100, 100, 0, false);
    auto* listener = Call_Game_EventListener_Get_VornaEngine_GameObject(G(button));
    EXPECT_EQ(Call_Game_EventListener_Get_VornaEngine_GameObject(G(button)), listener) << "one listener per object";
    GameObject& first = Place("first", V3{0, 0, 500});
    GameObject& second = Place("second", V3{0, 0, 500});
    auto* one = Add<Game_EventLogger_t>(first, "EventLogger");
    auto* two = Add<Game_EventLogger_t>(second, "EventLogger");
    using Plain = Game_EventListener_PlainHandler_t;
    auto* click = Call_System_Delegate_Combine_System_Delegate_System_Delegate(
        reinterpret_cast<System_Delegate_t*>(Handler<Plain>(zentu::gen::kType_Game_EventListener_PlainHandler, one, "LogPlain")),
        reinterpret_cast<System_Delegate_t*>(Handler<Plain>(zentu::gen::kType_Game_EventListener_PlainHandler, two, "LogPlain")));
    listener->onClick = reinterpret_cast<Plain*>(click);
    listener->onPress = Handler<Game_EventListener_BoolHandler_t>(zentu::gen::kType_Game_EventListener_BoolHandler, one, "LogState");
    listener->onDrop = Handler<Game_EventListener_ObjectHandler_t>(zentu::gen::kType_Game_EventListener_ObjectHandler, one, "LogObject");
    listener->onDrag = Handler<Game_EventListener_VectorHandler_t>(zentu::gen::kType_Game_EventListener_VectorHandler, one, "LogVector");

    // A tap: press, release (no handler for select) and click through both handlers, first added first.
    EXPECT_EQ(Fingers({Finger(1, kBegan, 300, 384)}), (Lines{"first button True"}));
    EXPECT_EQ(Fingers({Finger(1, kEnded, 300, 384)}), (Lines{"first button False", "first button", "second button"}));

    // A drag from elsewhere dropped on the button: onDrop gets the dragged object, not the one under the
    // finger; the drag start, over, out and end messages pass the listener by.
    GameObject& crate = Box("crate", 700, 384, 100, 100, 0, false);
    auto* crateListener = Call_Game_EventListener_Get_VornaEngine_GameObject(G(crate));
    crateListener->onDrag = listener->onDrag;
    Fingers({Finger(2, kBegan, 700, 384)});
    EXPECT_EQ(Fingers({Finger(2, kMoved, 300, 384)}), (Lines{"first crate (-400.0, 0.0)"}));
    EXPECT_EQ(Fingers({Finger(2, kEnded, 300, 384)}), (Lines{"first button crate"}));
}

TEST_F(UIEventHitTest, TheOverlayKeepsTheLast21LinesAndJoinsLoggedValues)
{
    for (int i = 1; i <= 22; ++i)
        Call_Game_DebugOverlay_LogText_String(Str(("line " + std::to_string(i)).c_str()));
    const Lines lines = TakeLines();
    ASSERT_EQ(lines.size(), 21u);
    EXPECT_EQ(lines.front(), "line 2");
    EXPECT_EQ(lines.back(), "line 22");
    auto* overlay = Statics_Game_DebugOverlay()->overlay;
    ASSERT_TRUE(Call_VornaEngine_Object_op_Implicit_VornaEngine_Object(overlay));
    EXPECT_EQ(Text(Call_VornaEngine_Object_get_name(Call_VornaEngine_Component_get_gameObject(overlay))), "_DebugOverlay");

    zentu::vm::ManagedArray* values = zentu::vm::ZentuArrayNewFromElementClass(
        zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Object), 3);
    auto put = [&](int i, zentu::vm::ManagedObject* v) {
        *static_cast<zentu::vm::ManagedObject**>(zentu::vm::ZentuArrayGetElementAddress(values, sizeof(void*), i)) = v;
    };
    put(0, reinterpret_cast<zentu::vm::ManagedObject*>(Str("speed")));
    int32_t twelve = 12;
    bool yes = true;
    put(1, zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Int32), &twelve));
    put(2, zentu::vm::ZentuBox(zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_System_Boolean), &yes));
    Call_Game_DebugOverlay_Log_ObjectArray(values);
    EXPECT_EQ(TakeLines(), (Lines{"speed, 12, True"}));
    put(1, nullptr);
    EXPECT_NE(Raised([&] { Call_Game_DebugOverlay_Log_ObjectArray(values); }).find("NullReferenceException"), std::string::npos);

    // Raycast debugging on: the primary camera copies its flag at Start.
    Call_Game_DebugOverlay_set_debugRaycast_Boolean(true);
    EXPECT_TRUE(Call_Game_DebugOverlay_get_debugRaycast());
}

TEST_F(UIEventHitTest, TheTooltipComesAfterTheDelayOfHoveringAndGoesAtAPress)
{
    Box("tip", 300, 384);
    EventsOf(*m_Eye)->useTouch = false;
    EXPECT_EQ(Mouse(300, 384, false), (Lines{"tip OnHover True"}));
    // 0.02 s a frame: 1 s of hovering is 50 frames; none of them before the delay shows it.
    for (int i = 0; i < 48; ++i)
        ASSERT_EQ(Mouse(300, 384, false), Lines{}) << i;
    Lines shown;
    for (int i = 0; i < 4 && shown.empty(); ++i)
        shown = Mouse(300, 384, false);
    EXPECT_EQ(shown, (Lines{"tip OnTooltip True"}));
    EXPECT_EQ(Mouse(300, 384, true), (Lines{"tip OnTooltip False", "tip OnPress True"}));
    // Shift shows it at once after the hover comes back.
    Mouse(300, 384, false);
    Mouse(800, 700, false);
    TakeLines();
    EXPECT_EQ(Mouse(300, 384, false), (Lines{"tip OnHover True"}));
    EXPECT_EQ(Mouse(300, 384, false, {304}), (Lines{"tip OnTooltip True"}));
}

TEST_F(UIEventHitTest, TheClipboardRoundTripsThroughTheEngine)
{
    Call_Game_MivuTools_set_clipboardText_String(Str("copied text"));
    EXPECT_EQ(Text(Call_VornaEngine_GUIUtility_get_systemCopyBuffer()), "copied text");
    LogCapture quiet; // pasting lays the text out, and the tests have no default font
    EXPECT_EQ(Text(Call_Game_MivuTools_get_clipboardText()), "copied text");
    Call_VornaEngine_GUIUtility_set_systemCopyBuffer_String(Str("from elsewhere"));
    EXPECT_EQ(Text(Call_Game_MivuTools_get_clipboardText()), "from elsewhere");
    Call_VornaEngine_GUIUtility_set_systemCopyBuffer_String(Str(""));
    EXPECT_EQ(Text(Call_Game_MivuTools_get_clipboardText()), "");
}

} // namespace
} // namespace ui_event_hit_test
