// Game.UICamera: the event camera's settings and statics, its list ordered by camera depth, the hit test
// against the widgets' colliders (nearest hit, or the highest widget depth that its panel shows), message
// delivery with missing receivers allowed, the selection announced at the end of the frame, and the touch
// records. Game.ItemListDepthHit holds the hits of one test.
//
// Rules kept: a record's click time starts at 0, so a first click within 0.35 s of the run's start counts as a
// double click, as the rule reads; the hit list is sorted with the stable exchange sort, so hits of equal depth keep
// the physics query's order; messages go out with the engine's send-message (receiver not required), a handler's
// exception logged by the engine and ending that call.
#include "scripts/game/ui/EventSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

// The hit list.
void Game_ItemListDepthHit_ctor(Game::ItemListDepthHit* self, const ZentuMethod*) { Call_System_Object_ctor(self); }
// Appends one hit and grows the buffer when it is missing or full: capacity goes from 0 to 32,
// then 64 and so on. Clear resets only size, so entries past it are leftovers and readers must
// stop at size.
void Game_ItemListDepthHit_Add_Game_UICamera_DepthHit(Game::ItemListDepthHit* self, DepthHit item, const ZentuMethod*)
{
    if (self->buffer == nullptr || self->size == Length(self->buffer))
    {
        const int32_t old = self->buffer == nullptr ? 0 : Length(self->buffer);
        ManagedArray* grown = NewArray(zentu::gen::kType_Game_UICamera_DepthHit, std::max(old * 2, 32));
        for (int32_t i = 0; i < self->size; ++i)
            At<DepthHit>(grown, i) = At<DepthHit>(self->buffer, i);
        self->buffer = grown;
    }
    At<DepthHit>(self->buffer, self->size++) = item;
}
void Game_ItemListDepthHit_Clear(Game::ItemListDepthHit* self, const ZentuMethod*) { self->size = 0; }

void Game_UICamera_TouchState_ctor(TouchState* self, const ZentuMethod*)
{
    Call_System_Object_ctor(zentu::gen::Upcast<System::Object>(self));
    self->clickMode = kClickAlways;
    // Makes ProcessTouches treat the first sight of this record as a press, even if the finger's
    // phase is already a later one.
    self->isNew = true;
}

void Game_UICamera_ctor(EventCamera* self, const ZentuMethod*)
{
    self->raycastMode = kModeUI;
    // All bits are set, so the camera's culling mask alone decides what Raycast can hit until a
    // narrower value is given.
    self->receiverMask = -1;
    self->useMouse = true;
    self->useTouch = true;
    self->allowMultiTouch = true;
    self->useKeyboard = true;
    self->useController = true;
    self->tooltipStaysOnMove = true;
    self->tooltipDelay = 1.0f;
    // ProcessPress compares these limits with the movement since the press. With the mouse, a
    // distance of 6 starts a drag (over 4) yet leaves the click possible (not over 10). With touch
    // both limits are 40, so passing it starts the drag and rules the click out together.
    self->mouseDragThreshold = 4.0f;
    self->mouseClickThreshold = 10.0f;
    self->touchDragThreshold = 40.0f;
    self->touchClickThreshold = 40.0f;
    // Zero or less means no limit of its own: Raycast then uses the camera's far minus near clip
    // distance, for example 100 - 1 = 99.
    self->maxRayDistance = -1.0f;
    self->scrollAxisName = UI_TEXT(UICamera_ScrollAxis);
    self->verticalAxisName = UI_TEXT(UICamera_VerticalAxis);
    self->horizontalAxisName = UI_TEXT(UICamera_HorizontalAxis);
    self->submitKey0 = kKeyReturn;
    self->submitKey1 = kKeyJoystick0;
    self->cancelKey0 = kKeyEscape;
    self->cancelKey1 = kKeyJoystick1;
    Call_VornaEngine_MonoBehaviour_ctor(zentu::gen::Upcast<VornaEngine::MonoBehaviour>(self));
}
// Sets up the state that all event cameras share. The records of the mouse buttons and the
// controller are made once here, while those of fingers come and go in touches.
void Game_UICamera_cctor(const ZentuMethod*)
{
    auto* s = Statics_Game_UICamera();
    s->eventCameras = New_System_Collections_Generic_List_1_Game_UICamera();
    s->tooltipsEnabled = true;
    s->currentScheme = kSchemeMouse;
    s->currentTouchId = -1;
    s->pendingScheme = kSchemeController;
    // Awake and ProcessMouse loop up to a literal 3, so this length must not go below it.
    s->mouseButtons = NewArray(zentu::gen::kType_Game_UICamera_TouchState, 3);
    for (int32_t i = 0; i < 3; ++i)
        At<TouchState*>(s->mouseButtons, i) = New_Game_UICamera_TouchState();
    s->controllerTouch = New_Game_UICamera_TouchState();
    s->touches = New_System_Collections_Generic_Dictionary_2_Int32_Game_UICamera_TouchState();
    s->hitList = New_Game_ItemListDepthHit();
}

// Properties.
Camera* Game_UICamera_get_cameraComponent(EventCamera* self, const ZentuMethod*)
{
    // Looked up on first use, and again if the cached camera has been destroyed. SetSelection and
    // ApplySelection read cameraCache directly and so rely on this having run before.
    if (!Alive(self->cameraCache))
        self->cameraCache = Component<Camera>(GameObjectOf(self));
    return self->cameraCache;
}
// True for at most one event camera at a time, which keeps Update from handling the same input
// once per camera.
bool Game_UICamera_get_isPrimary(EventCamera* self, const ZentuMethod*) { return Game::UICamera::primary() == self; }
EventCamera* Game_UICamera_get_primary(const ZentuMethod*)
{
    // The list is ordered by falling camera depth, so the first active entry is the active event
    // camera with the greatest depth. The result is null when none is active.
    CameraList* list = Statics_Game_UICamera()->eventCameras;
    for (int32_t i = 0; i < CameraCount(list); ++i)
    {
        EventCamera* c = CameraAt(list, i);
        if (Call_Game_MivuTools_GetActive_VornaEngine_Behaviour(zentu::gen::Upcast<VornaEngine::Behaviour>(c)))
            return c;
    }
    return nullptr;
}
Camera* Game_UICamera_get_primaryCamera(const ZentuMethod*)
{
    EventCamera* p = Game::UICamera::primary();
    return p != nullptr ? p->cameraComponent() : nullptr;
}
GameObject* Game_UICamera_get_selectedObject(const ZentuMethod*) { return Statics_Game_UICamera()->selection; }
void Game_UICamera_set_selectedObject_VornaEngine_GameObject(GameObject* value, const ZentuMethod*)
{
    // The current scheme is passed on with the object, so a caller that wants another one, such as
    // Update on a cancel key, sets currentScheme first.
    Game::UICamera::SetSelection(value, Statics_Game_UICamera()->currentScheme);
}
VornaEngine::Ray Game_UICamera_get_currentRay(const ZentuMethod*)
{
    auto* s = Statics_Game_UICamera();
    if (Alive(s->currentCamera) && s->currentTouch != nullptr)
    {
        const V2 p = s->currentTouch->position;
        return s->currentCamera->ScreenPointToRay(V3{p.x, p.y, 0});
    }
    return VornaEngine::Ray{};
}

namespace
{

// Records whose target the field picks exists: every touch, the mouse buttons and the controller.
template <typename Pick>
int32_t CountRecords(Pick pick)
{
    auto* s = Statics_Game_UICamera();
    int32_t n = 0;
    auto* e = Call_System_Collections_Generic_Dictionary_2_Int32_Game_UICamera_TouchState_GetEnumerator(s->touches);
    while (Call_System_Collections_Generic_Dictionary_2_Enumerator_Int32_Game_UICamera_TouchState_MoveNext(e))
    {
        auto pair =
            Call_System_Collections_Generic_Dictionary_2_Enumerator_Int32_Game_UICamera_TouchState_get_Current(e);
        if (Alive(pick(pair.value)))
            ++n;
    }
    for (int32_t i = 0; i < Length(s->mouseButtons); ++i)
        if (Alive(pick(At<TouchState*>(s->mouseButtons, i))))
            ++n;
    if (Alive(pick(s->controllerTouch)))
        ++n;
    return n;
}

// A widget on the collider's own object decides alone, by its visibility and its optional hitTest
// at the hit point. Without a widget, the rect found through the parents drops the hit if its
// effectiveAlpha is under 0.001; with no such rect the hit passes.
bool HitSurvivesFilter(const Hit& hit)
{
    GameObject* o = GameObjectOf(hit.m_Collider);
    if (Widget* w = Component<Widget>(o))
    {
        if (!w->isVisible())
            return false;
        if (w->hitTest != nullptr &&
            !Call_Game_Widget_HitTestHandler_Invoke_VornaEngine_Vector3(w->hitTest, hit.m_Point))
            return false;
        return true;
    }
    Rect* r = Game::MivuTools::FindRectInParents(o->transform());
    return !(Alive(r) && r->effectiveAlpha < 0.001f);
}
} // namespace

int32_t Game_UICamera_get_activeTouchCount(const ZentuMethod*)
{
    return CountRecords([](TouchState* t) { return t->pressedTarget; });
}
int32_t Game_UICamera_get_activeDragCount(const ZentuMethod*)
{
    return CountRecords([](TouchState* t) { return t->draggedTarget; });
}

// Delivery: the message on every script component of the target itself, then a copy to the observer.
void Game_UICamera_Notify_VornaEngine_GameObject_String_Object(GameObject* target, ManagedString* message,
                                                               zentu::vm::ManagedObject* argument, const ZentuMethod*)
{
    if (!Alive(target))
        return;
    Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(target, message, argument, 1);
    // Read after the target's handlers have run, so an observer they set already gets this
    // message. When the observer is the target itself the copy is left out, or it would hear the
    // message twice.
    GameObject* observer = Statics_Game_UICamera()->eventObserver;
    if (Alive(observer) && !Same(observer, target))
        Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(observer, message,
                                                                                             argument, 1);
}

// The hit test, cameras in list order.
bool Game_UICamera_Raycast_VornaEngine_Vector3_VornaEngine_RaycastHitRef(V3 screenPos, Hit* hit, const ZentuMethod*)
{
    auto* s = Statics_Game_UICamera();
    CameraList* list = s->eventCameras;
    for (int32_t i = 0; i < CameraCount(list); ++i)
    {
        EventCamera* c = CameraAt(list, i);
        if (!Call_Game_MivuTools_GetActive_VornaEngine_Behaviour(zentu::gen::Upcast<VornaEngine::Behaviour>(c)))
            continue;
        Camera* cam = c->cameraComponent();
        // Set for each active camera before the other tests, so after a hit currentCamera is the
        // one that found it, and callers can store it as pressCamera. After a miss it is the last
        // active camera tried.
        s->currentCamera = cam;
        if (!Alive(cam))
            continue;
        const V3 vp = cam->ScreenToViewportPoint(screenPos);
        // The viewport runs from 0 to 1 on both axes, so a pointer at x = 1.2 lies outside this
        // camera. NaN needs its own test because its comparisons with 0 and 1 are all false and
        // would let it through.
        if (std::isnan(vp.x) || std::isnan(vp.y) || vp.x < 0.0f || vp.x > 1.0f || vp.y < 0.0f || vp.y > 1.0f)
            continue;
        const VornaEngine::Ray ray = cam->ScreenPointToRay(screenPos);
        const int32_t mask = cam->cullingMask() & c->receiverMask;
        const float distance =
            c->maxRayDistance > 0.0f ? c->maxRayDistance : cam->farClipPlane() - cam->nearClipPlane();
        // World mode takes the one hit the query gives, with no widget, panel or depth tests; a
        // miss moves on to the next camera.
        if (c->raycastMode == kModeWorld)
        {
            Hit found{};
            if (Call_VornaEngine_Physics_Raycast_VornaEngine_Ray_VornaEngine_RaycastHitRef_Single_Int32(ray, &found,
                                                                                                        distance, mask))
            {
                s->hoveredObject = GameObjectOf(found.m_Collider);
                *hit = found;
                return true;
            }
            continue;
        }
        if (c->raycastMode != kModeUI)
            continue;
        ManagedArray* hits = Call_VornaEngine_Physics_RaycastAll_VornaEngine_Ray_Single_Int32(ray, distance, mask);
        const int32_t n = hits == nullptr ? 0 : Length(hits);
        if (n > 1)
        {
            Game::ItemListDepthHit* list2 = s->hitList;
            for (int32_t k = 0; k < n; ++k)
            {
                const Hit h = At<Hit>(hits, k);
                if (!HitSurvivesFilter(h))
                    continue;
                s->scratchHit.depth = Game::MivuTools::HitDepth(GameObjectOf(h.m_Collider));
                // The largest int is taken as no usable depth and the hit is left out. In the
                // falling sort it would otherwise come first.
                if (s->scratchHit.depth != std::numeric_limits<int32_t>::max())
                {
                    s->scratchHit.hit = h;
                    list2->Add(s->scratchHit);
                }
            }
            // The list's exchange sort: equal depths keep the query's order.
            for (bool swapped = true; swapped;)
            {
                swapped = false;
                for (int32_t k = 0; k + 1 < list2->size; ++k)
                {
                    DepthHit& a = At<DepthHit>(list2->buffer, k);
                    DepthHit& b = At<DepthHit>(list2->buffer, k + 1);
                    // Depths 3, 7, 7 become 7, 7, 3 with the two sevens in their first order. The
                    // test must stay strict: swapping equal depths would set swapped on every pass
                    // and the loop would not end.
                    if (Game::UICamera::CompareByHitDepth(a, b) > 0)
                    {
                        std::swap(a, b);
                        swapped = true;
                    }
                }
            }
            for (int32_t k = 0; k < list2->size; ++k)
            {
                const DepthHit h = At<DepthHit>(list2->buffer, k);
                // Panel visibility is tested from the highest depth down, so when a panel hides
                // the top hit, the next lower one gets its turn.
                if (Call_Game_UICamera_IsHitVisible_Game_UICamera_DepthHit(h))
                {
                    s->hoveredObject = GameObjectOf(h.hit.m_Collider);
                    *hit = h.hit;
                    // The list is shared by all tests, so it is emptied on both ways out of this
                    // block; leftovers would mix with the hits of the next camera or the next
                    // call.
                    list2->Clear();
                    return true;
                }
            }
            list2->Clear();
        }
        else if (n == 1)
        {
            const Hit h = At<Hit>(hits, 0);
            if (HitSurvivesFilter(h) && Call_Game_UICamera_IsHitVisible_VornaEngine_RaycastHit(h))
            {
                s->hoveredObject = GameObjectOf(h.m_Collider);
                *hit = h;
                return true;
            }
        }
    }
    *hit = s->emptyHit;
    // A miss leaves hoveredObject as it was, so the caller has to replace it, as HitTestPointer
    // does with the fallback.
    return false;
}
bool Game_UICamera_IsHitVisible_Game_UICamera_DepthHit(DepthHit hit, const ZentuMethod*)
{
    return Call_Game_UICamera_IsHitVisible_VornaEngine_RaycastHit(hit.hit);
}
bool Game_UICamera_IsHitVisible_VornaEngine_RaycastHit(Hit hit, const ZentuMethod*)
{
    Transform* t = GameObjectOf(hit.m_Collider)->transform();
    // Starts at the collider's own object. The first panel met on the way up decides and panels
    // above it are not asked; without any panel the hit counts as visible.
    for (Transform* up = t; Alive(up); up = ParentOf(up))
        if (Panel* p = Component<Panel>(GameObjectOf(up)))
            return Call_Game_Panel_IsVisible_VornaEngine_Vector3(p, hit.m_Point);
    return true;
}

EventCamera* Game_UICamera_FindCameraForLayer_Int32(int32_t layer, const ZentuMethod*)
{
    // Only the low five bits of the layer count, which keeps the shift within 32 bits: layer 33
    // gives bit 1. The list order then makes the matching camera of greatest depth win.
    const int32_t mask = 1 << (layer & 31);
    CameraList* list = Statics_Game_UICamera()->eventCameras;
    for (int32_t i = 0; i < CameraCount(list); ++i)
    {
        EventCamera* c = CameraAt(list, i);
        Camera* cam = c->cameraComponent();
        if (Alive(cam) && (cam->cullingMask() & mask) != 0)
            return c;
    }
    return nullptr;
}
int32_t Game_UICamera_CompareByCameraDepth_Game_UICamera_Game_UICamera(EventCamera* a, EventCamera* b,
                                                                       const ZentuMethod*)
{
    const float da = a->cameraComponent()->depth();
    const float db = b->cameraComponent()->depth();
    // Falling order: depth 1 against depth 3 gives 1, which makes OnEnable swap the two.
    return da < db ? 1 : (da > db ? -1 : 0);
}
int32_t Game_UICamera_CompareByHitDepth_Game_UICamera_DepthHit_Game_UICamera_DepthHit(DepthHit a, DepthHit b,
                                                                                      const ZentuMethod*)
{
    return b.depth < a.depth ? -1 : (b.depth > a.depth ? 1 : 0);
}

// Selection: the old one hears false at once, the new one true at the end of the frame.
void Game_UICamera_SetSelection_VornaEngine_GameObject_Game_UICamera_InputScheme(GameObject* obj, int32_t scheme,
                                                                                 const ZentuMethod*)
{
    auto* s = Statics_Game_UICamera();
    // While an object waits for the end of the frame, only the waiting object is replaced. The
    // coroutine already started reads pendingSelection when it resumes, so no second one is
    // started.
    if (Alive(s->pendingSelection))
    {
        s->pendingSelection = obj;
        return;
    }
    if (Same(s->selection, obj))
        return;
    if (Alive(s->selection))
    {
        // The current camera is set to the one that draws the old object before that object is
        // told, so its handler can read it. During the message selection still names the old
        // object; it becomes null only afterwards.
        if (EventCamera* c = Game::UICamera::FindCameraForLayer(LayerOf(s->selection)))
        {
            s->current = c;
            s->currentCamera = c->cameraCache;
            s->currentScheme = scheme;
            UI_NOTIFY(s->selection, OnSelect, tween::BoxBool(false));
            s->current = nullptr;
        }
    }
    s->selection = nullptr;
    s->pendingSelection = obj;
    s->pendingScheme = scheme;
    if (CameraCount(s->eventCameras) > 0)
    {
        EventCamera* c = Alive(obj) ? Game::UICamera::FindCameraForLayer(LayerOf(obj)) : CameraAt(s->eventCameras, 0);
        if (Alive(c))
            Call_VornaEngine_MonoBehaviour_StartCoroutine_System_Collections_IEnumerator(
                zentu::gen::Upcast<VornaEngine::MonoBehaviour>(c), Obj(c->ApplySelection()));
    }
}
bool Game_UICamera_U3CApplySelectionU3Ec_Iterator_MoveNext(Game_UICamera_U3CApplySelectionU3Ec_Iterator_t* self,
                                                           const ZentuMethod*)
{
    // The first step only waits. The rest runs as state 1 at the end of the frame and reads
    // pendingSelection then, so it sees a change made in between.
    if (self->m_State == 0)
        return zentu::gen::Yield(self, 1, Obj(New_VornaEngine_WaitForEndOfFrame()));
    if (self->m_State != 1)
        return zentu::gen::Finish(self);
    auto* s = Statics_Game_UICamera();
    s->selection = s->pendingSelection;
    // Cleared before the message, so a handler that calls SetSelection makes a new request instead
    // of being taken for a change to this one.
    s->pendingSelection = nullptr;
    if (Alive(s->selection))
    {
        EventCamera* c = self->m_This;
        s->current = c;
        s->currentCamera = c->cameraCache;
        s->currentScheme = s->pendingScheme;
        UI_NOTIFY(s->selection, OnSelect, tween::BoxBool(true));
        s->current = nullptr;
    }
    return zentu::gen::Finish(self);
}
bool Game_UICamera_IsHighlighted_VornaEngine_GameObject(GameObject* obj, const ZentuMethod*)
{
    auto* s = Statics_Game_UICamera();
    if (s->currentScheme == kSchemeMouse)
        return Same(s->hoveredObject, obj);
    if (s->currentScheme == kSchemeController)
        return Same(s->selection, obj);
    return false;
}

// Touch records.
TouchState* Game_UICamera_GetMouse_Int32(int32_t button, const ZentuMethod*)
{
    ManagedArray* buttons = Statics_Game_UICamera()->mouseButtons;
    if (button < 0 || button >= Length(buttons))
        tween::RaiseIndexOutOfRange();
    return At<TouchState*>(buttons, button);
}
TouchState* Game_UICamera_GetTouch_Int32(int32_t id, const ZentuMethod*)
{
    // Negative ids are mouse buttons: -1 is button 0, -2 is button 1 and -3 is button 2, as
    // ProcessMouse numbers them. Anything lower raises out of range in GetMouse.
    if (id < 0)
        return Game::UICamera::GetMouse(-id - 1);
    auto* s = Statics_Game_UICamera();
    TouchState* t = nullptr;
    if (Call_System_Collections_Generic_Dictionary_2_Int32_Game_UICamera_TouchState_TryGetValue_TKey_TValueRef(
            s->touches, id, &t))
        return t;
    // An unknown finger gets a record at once, so the caller need not test for null. It must call
    // RemoveTouch on release, or the next touch with this id would meet the old press state.
    t = New_Game_UICamera_TouchState();
    t->isNew = true;
    Call_System_Collections_Generic_Dictionary_2_Int32_Game_UICamera_TouchState_set_Item_TKey_TValue(s->touches, id, t);
    return t;
}
void Game_UICamera_RemoveTouch_Int32(int32_t id, const ZentuMethod*)
{
    Call_System_Collections_Generic_Dictionary_2_Int32_Game_UICamera_TouchState_Remove_TKey(
        Statics_Game_UICamera()->touches, id);
}

// Life cycle.
void Game_UICamera_Awake(EventCamera* self, const ZentuMethod*)
{
    auto* s = Statics_Game_UICamera();
    s->lastScreenWidth = ScreenWidth();
    s->lastScreenHeight = ScreenHeight();
    const int32_t platform = VornaEngine::Application::platform();
    // These platforms override the component's own settings: the first group drops the mouse, and
    // platform 8 the keyboard and controller too, while the second group keeps the controller
    // alone. Elsewhere the settings stand.
    if (platform == 11 || platform == 8 || platform == 21 || platform == 22)
    {
        self->useMouse = false;
        self->useTouch = true;
        if (platform == 8)
        {
            self->useKeyboard = false;
            self->useController = false;
        }
    }
    else if (platform == 9 || platform == 10)
    {
        self->useMouse = false;
        self->useTouch = false;
        self->useKeyboard = false;
        self->useController = true;
    }
    const V3 mouse = VornaEngine::Input::mousePosition();
    TouchState* first = At<TouchState*>(s->mouseButtons, 0);
    // Starts the records at the pointer's real place. From (0, 0), a pointer at (400, 300) would
    // look like a jump of that size in the first ProcessMouse.
    first->position = V2{mouse.x, mouse.y};
    for (int32_t i = 1; i < 3; ++i)
    {
        TouchState* b = At<TouchState*>(s->mouseButtons, i);
        b->position = first->position;
        b->lastPosition = first->position;
    }
    s->lastPointerPosition = first->position;
}
void Game_UICamera_OnEnable(EventCamera* self, const ZentuMethod*)
{
    CameraList* list = Statics_Game_UICamera()->eventCameras;
    Call_System_Collections_Generic_List_1_Game_UICamera_Add_T(list, self);
    const int32_t n = CameraCount(list);
    // The list is sorted only here, so a camera depth changed later has no effect until an event
    // camera is next enabled. Adding depth 3 to 5, 1 gives 5, 3, 1; equal depths stay in the order
    // they were enabled.
    for (bool swapped = true; swapped;)
    {
        swapped = false;
        for (int32_t i = 0; i + 1 < n; ++i)
        {
            EventCamera* a = CameraAt(list, i);
            EventCamera* b = CameraAt(list, i + 1);
            if (Game::UICamera::CompareByCameraDepth(a, b) > 0)
            {
                Call_System_Collections_Generic_List_1_Game_UICamera_set_Item_Int32_T(list, i, b);
                Call_System_Collections_Generic_List_1_Game_UICamera_set_Item_Int32_T(list, i + 1, a);
                swapped = true;
            }
        }
    }
}
void Game_UICamera_OnDisable(EventCamera* self, const ZentuMethod*)
{
    Call_System_Collections_Generic_List_1_Game_UICamera_Remove_T(Statics_Game_UICamera()->eventCameras, self);
}
void Game_UICamera_Start(EventCamera* self, const ZentuMethod*)
{
    Camera* cam = self->cameraComponent();
    if (Alive(cam))
    {
        cam->set_eventMask(0);
        cam->set_transparencySortMode(2);
    }
    // The overlay's setting is global, so only the primary camera writes it; otherwise the last
    // camera to start would decide.
    if (self->isPrimary())
        Game::DebugOverlay::set_debugRaycast(self->debug);
}
