// The touch tracker and its records, the control base's hit test, the controls' utilities and kit checks,
// the sprite kit's placeholders, and the name registry the joystick and the button share.
#include "scripts/game/battle/ControlSupport.h"

namespace cs = controls;
using game::Text;
using zentu::vm::ZentuMethod;

namespace
{
// The size of the tracker's record pool, and so the number of fingers followed at once: with five
// held, a sixth finds no free record and is dropped with a warning.
constexpr int32_t kTrackerRecordCount = 5;
using TouchTracker = Game::VCTouchTracker;
} // namespace

namespace controls
{
void PrepareControl(VornaEngine::MonoBehaviour* control)
{
    control->set_useGUILayout(false);
    // The test comes before the add because a tracker that wakes while another is registered
    // destroys the whole object it sits on, which here would be the control's own.
    if (Game::VCTouchTracker::Instance() == nullptr)
    {
        LogWarning(kMissingTrackerWarning);
        Game::VCControlUtil::AddTouchTracker(GameObjectOf(control));
    }
}

// Both references may be changed for the caller: the registry is created on first use, and a name
// already held by a live control grows by the suffix until it is free. The holder is not compared
// with the control, so registering the same one twice under its name gives it a second, suffixed
// entry. A null or empty name is not registered.
void RegisterControlName(System::Collections::Hashtable*& registry, zentu::vm::ManagedString*& name,
                         ManagedObject* control)
{
    if (game::IsNullOrEmpty(name))
        return;
    if (registry == nullptr)
        registry = New_System_Collections_Hashtable();
    while (Call_System_Collections_Hashtable_ContainsKey_Object(registry, game::AsObject(name)))
    {
        ManagedObject* holder = Call_System_Collections_Hashtable_get_Item_Object(registry, game::AsObject(name));
        // An entry can outlast its control. Removing it and testing the same name again lets the
        // new control take that name without a suffix.
        if (!Alive(holder))
        {
            Call_System_Collections_Hashtable_Remove_Object(registry, game::AsObject(name));
            continue;
        }
        // The suffix goes onto the name as it now stands, so a third control of the same name ends
        // up with it twice.
        name = game::Concat({name, Text(kDuplicateNameSuffix)});
        Call_VornaEngine_Debug_LogWarning_Object(game::AsObject(game::Concat({Text(kDuplicateNameWarning), name})));
    }
    Call_System_Collections_Hashtable_set_Item_Object_Object(registry, game::AsObject(name), control);
}

// The entry is returned as stored, with no Alive test, so it may belong to a destroyed control. A
// null registry, a null name and an unknown name all give null.
ManagedObject* RegisteredControl(System::Collections::Hashtable* registry, zentu::vm::ManagedString* name)
{
    if (registry == nullptr || name == nullptr ||
        !Call_System_Collections_Hashtable_ContainsKey_Object(registry, game::AsObject(name)))
        return nullptr;
    return Call_System_Collections_Hashtable_get_Item_Object(registry, game::AsObject(name));
}
} // namespace controls

// ---- Records ----

void Game_VCTouchRecord_ctor(cs::Record* self, const ZentuMethod*)
{
    // The finger id -1 marks a record as free; the tracker's Update looks for this value when a
    // new finger needs a record.
    self->fingerId = -1;
    self->phase = cs::kPhaseCanceled;
}
void Game_VCTouchRecord_ctor_VornaEngine_Vector2(cs::Record* self, cs::V2 screenPosition_, const ZentuMethod*)
{
    self->position = screenPosition_;
    // Finger 0 is a real id, so unlike the plain constructor this one makes a record that counts
    // as taken.
    self->fingerId = 0;
    self->phase = cs::kPhaseBegan;
    self->updatedThisFrame = true;
}
void Game_VCTouchRecord_ctor_VornaEngine_Touch(cs::Record* self, VornaEngine::Touch touch_, const ZentuMethod*)
{
    self->Set(touch_);
}
// This relies on the order of the phase values: those below kPhaseEnded count as touching.
// GetActiveTouches makes the same comparison, so the two must change together.
bool Game_VCTouchRecord_IsActive(cs::Record* self, const ZentuMethod*) { return self->phase < cs::kPhaseEnded; }
void Game_VCTouchRecord_Set_VornaEngine_Touch(cs::Record* self, VornaEngine::Touch touch_, const ZentuMethod*)
{
    // Without this flag the sweep at the end of the same Update would reset the record just
    // filled.
    self->updatedThisFrame = true;
    self->position = touch_.position();
    self->deltaPosition = touch_.deltaPosition();
    self->phase = touch_.phase();
    self->fingerId = touch_.fingerId();
}
void Game_VCTouchRecord_Reset(cs::Record* self, const ZentuMethod*)
{
    self->updatedThisFrame = false;
    self->position = cs::V2{0.0f, 0.0f};
    self->deltaPosition = cs::V2{0.0f, 0.0f};
    self->phase = cs::kPhaseEnded;
    self->fingerId = -1;
}

// ---- The tracker ----

void Game_VCTouchTracker_ctor(TouchTracker* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    // Update copies this field to the input system each time it runs, so a change made later takes
    // effect at the next Update.
    self->multiTouch = true;
}
TouchTracker* Game_VCTouchTracker_get_Instance(const ZentuMethod*)
{
    TouchTracker* tracker = Statics_Game_VCTouchTracker()->instance;
    // The static field can still point at a tracker that has been destroyed; callers get null for
    // it, the same as for none.
    return tracker != nullptr && game::Alive(tracker) ? tracker : nullptr;
}
void Game_VCTouchTracker_set_Instance_Game_VCTouchTracker(TouchTracker* value_, const ZentuMethod*)
{
    Statics_Game_VCTouchTracker()->instance = value_;
}

void Game_VCTouchTracker_Awake(TouchTracker* self, const ZentuMethod*)
{
    self->set_useGUILayout(false);
    // This must run before the tracker registers itself, or it would find itself and be taken for
    // a second one.
    if (Game::VCTouchTracker::Instance() != nullptr)
    {
        Game::VCControlUtil::DestroyWithError(game::GameObjectOf(self), Text(cs::kSecondTrackerError));
        return;
    }
    Game::VCTouchTracker::set_Instance(self);
    // The pool is filled once and Update only reuses its records. A record kept by a control can
    // therefore later describe another finger, so its finger id has to be checked.
    self->touches = New_System_Collections_Generic_List_1_Game_VCTouchRecord();
    for (int32_t i = 0; i < kTrackerRecordCount; ++i)
        Call_System_Collections_Generic_List_1_Game_VCTouchRecord_Add_T(self->touches, New_Game_VCTouchRecord());
}

// Works in two passes: each reported touch updates the record with its finger id or claims a free
// one, then a sweep resets the records no touch has updated. The record list built in Awake must
// exist.
void Game_VCTouchTracker_Update(TouchTracker* self, const ZentuMethod*)
{
    cs::RecordList* records = zentu::gen::NotNull(self->touches);
    VornaEngine::Input::set_multiTouchEnabled(self->multiTouch);
    zentu::vm::ManagedArray* touches = VornaEngine::Input::touches();
    const int32_t touchCount = touches == nullptr ? 0 : static_cast<int32_t>(touches->length);
    const int32_t n = cs::RecordCount(records);
    for (int32_t t = 0; t < touchCount; ++t)
    {
        VornaEngine::Touch touch = game::At<VornaEngine::Touch>(touches, t);
        const int32_t finger = touch.fingerId();
        cs::Record* matched = nullptr;
        for (int32_t i = 0; i < n && matched == nullptr; ++i)
            if (cs::RecordAt(records, i)->fingerId == finger)
                matched = cs::RecordAt(records, i);
        if (matched != nullptr)
        {
            const cs::V2 at = touch.position();
            matched->updatedThisFrame = true;
            // The movement is taken from the old position, so it must be worked out before that is
            // overwritten: from (100, 50) to (110, 45) gives (10, -5).
            matched->deltaPosition = cs::V2{at.x - matched->position.x, at.y - matched->position.y};
            matched->position = at;
            matched->phase = touch.phase();
            continue;
        }
        cs::Record* free = nullptr;
        // Records are freed only in the sweep below, so one whose finger has just vanished is
        // still taken here. With all five taken, a new touch is dropped for this frame and tried
        // again in the next one that reports it.
        for (int32_t i = 0; i < n && free == nullptr; ++i)
            if (cs::RecordAt(records, i)->fingerId == -1)
                free = cs::RecordAt(records, i);
        if (free != nullptr)
            free->Set(touch);
        else
            cs::LogWarning(cs::kTooManyTouchesWarning);
    }
    for (int32_t i = 0; i < n; ++i)
    {
        cs::Record* record = cs::RecordAt(records, i);
        // The flag is cleared for the next frame as it is read. A touch reported as ended keeps
        // its finger id and position until the next Update that no longer reports it, which gives
        // controls a frame to see the release.
        if (record->updatedThisFrame)
            record->updatedThisFrame = false;
        else
            record->Reset();
    }
    self->activeTouchesStale = true;
}

// Returns one shared list, rebuilt on the first call after an Update and reused by later calls.
// Callers should not change it or keep it across frames. It holds the pool's own records, not
// copies.
cs::RecordList* Game_VCTouchTracker_GetActiveTouches(TouchTracker* self, const ZentuMethod*)
{
    if (self->activeTouches == nullptr)
        self->activeTouches = New_System_Collections_Generic_List_1_Game_VCTouchRecord();
    if (self->activeTouchesStale)
    {
        Call_System_Collections_Generic_List_1_Game_VCTouchRecord_Clear(self->activeTouches);
        for (int32_t i = 0; self->touches != nullptr && i < cs::RecordCount(self->touches); ++i)
            if (cs::RecordAt(self->touches, i)->phase < cs::kPhaseEnded)
                Call_System_Collections_Generic_List_1_Game_VCTouchRecord_Add_T(self->activeTouches,
                                                                                cs::RecordAt(self->touches, i));
        self->activeTouchesStale = false;
    }
    return self->activeTouches;
}

// A finger whose touch has ended is still found until its record is reset. Asking for -1 returns a
// free record if there is one, so callers must not pass it as a real finger.
cs::Record* Game_VCTouchTracker_GetTouch_Int32(TouchTracker* self, int32_t fingerId_, const ZentuMethod*)
{
    for (int32_t i = 0; self->touches != nullptr && i < cs::RecordCount(self->touches); ++i)
        if (cs::RecordAt(self->touches, i)->fingerId == fingerId_)
            return cs::RecordAt(self->touches, i);
    return nullptr;
}

void Game_VCTouchTracker_OnDestroy(TouchTracker* self, const ZentuMethod*)
{
    // A second tracker being destroyed must leave the registered one in place. The raw field is
    // compared because the Instance getter also depends on the Alive test.
    if (Statics_Game_VCTouchTracker()->instance == self)
        Game::VCTouchTracker::set_Instance(nullptr);
}

// ---- The control base ----

void Game_VCControlBase_ctor(Game::VCControlBase* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

void Game_VCControlBase_SetColliderObject_VornaEngine_GameObject(Game::VCControlBase* self, cs::GameObject* target_,
                                                                 const ZentuMethod*)
{
    // The collider and camera are looked up once and kept, so this has to be called again if the
    // object changes layer. The target must not be null.
    self->touchCollider = Component<VornaEngine::Collider>(target_);
    self->touchCamera = Game::VCControlUtil::FindCameraForObject(target_);
}

// The rectangle between the collider's projected corners, bounds inclusive. Without a control camera there
// is nothing to project with: no hit. A disabled collider is untouchable (a locked skill slot's button).
bool Game_VCControlBase_HitTestScreenPoint_Single_Single(Game::VCControlBase* self, float x_, float y_,
                                                         const ZentuMethod*)
{
    if (self->touchCollider == nullptr || !game::Alive(self->touchCollider) || self->touchCamera == nullptr ||
        !game::Alive(self->touchCamera))
        return false;
    if (!self->touchCollider->enabled())
        return false;
    VornaEngine::Bounds bounds = self->touchCollider->bounds();
    // The projected minimum is taken as the lower left corner and the maximum as the upper right.
    // With corners at (100, 50) and (180, 130), the point (100, 50) hits and (181, 90) does not.
    self->cornerScratch = self->touchCamera->WorldToScreenPoint(bounds.min());
    if (x_ < self->cornerScratch.x || y_ < self->cornerScratch.y)
        return false;
    self->cornerScratch = self->touchCamera->WorldToScreenPoint(bounds.max());
    return x_ <= self->cornerScratch.x && y_ <= self->cornerScratch.y;
}

// ---- Utilities ----

VornaEngine::Camera* Game_VCControlUtil_FindCameraForObject_VornaEngine_GameObject(cs::GameObject* target_,
                                                                                   const ZentuMethod*)
{
    // A camera must both draw the object's layer and carry the control camera's name; the first
    // such one is returned. With none, the result is null and the hit test refuses every point. It
    // searches all cameras, so callers keep the result.
    const int32_t layer = target_->layer();
    zentu::vm::ManagedArray* cameras =
        VornaEngine::Object::FindObjectsOfType(game::TypeObjectOf(zentu::gen::kType_VornaEngine_Camera));
    auto* controlCamera = Text(game::roles::kControlCameraObject);
    for (uint32_t i = 0; cameras != nullptr && i < cameras->length; ++i)
    {
        auto* camera = IsInst_VornaEngine_Camera(game::At<cs::ManagedObject*>(cameras, static_cast<int32_t>(i)));
        if (camera == nullptr)
            continue;
        const uint32_t mask = static_cast<uint32_t>(camera->cullingMask());
        // Layer 8 tests bit 256. The unsigned mask and the remainder keep the shift defined for
        // layer 31 and for numbers outside 0 to 31.
        if ((mask & (1u << (static_cast<uint32_t>(layer) % 32u))) != 0 && game::SameText(camera->name(), controlCamera))
            return camera;
    }
    return nullptr;
}

void Game_VCControlUtil_DestroyWithError_VornaEngine_GameObject_String(cs::GameObject* target_,
                                                                       zentu::vm::ManagedString* message_,
                                                                       const ZentuMethod*)
{
    Call_VornaEngine_Debug_LogError_Object(game::AsObject(message_));
    TouchTracker* tracker = Game::VCTouchTracker::Instance();
    // When the object carries the registered tracker, the registration is dropped first, so
    // Instance stops returning it at once, whenever the object itself goes.
    if (tracker != nullptr && game::GameObjectOf(tracker) == target_)
        Game::VCTouchTracker::set_Instance(nullptr);
    Call_VornaEngine_Object_Destroy_VornaEngine_Object(target_);
}

void Game_VCControlUtil_ScaleRect_VornaEngine_RectRef_Single_Single(VornaEngine::Rect* rect_, float sx_, float sy_,
                                                                    const ZentuMethod*)
{
    // The centre is taken before the size changes so that the rectangle grows or shrinks around
    // it: a left edge of 10 and a width of 20 scaled by 2 give a left edge of 0 and a width of 40.
    const float cx = rect_->m_XMin + rect_->m_Width * 0.5f, cy = rect_->m_YMin + rect_->m_Height * 0.5f;
    rect_->m_Width *= sx_;
    rect_->m_Height *= sy_;
    rect_->m_XMin = cx - rect_->m_Width * 0.5f;
    rect_->m_YMin = cy - rect_->m_Height * 0.5f;
}
// Zero counts as positive, so the result is never 0.
float Game_VCControlUtil_Sign_Single(float x_, const ZentuMethod*) { return x_ < 0.0f ? -1.0f : 1.0f; }
TouchTracker* Game_VCControlUtil_AddTouchTracker_VornaEngine_GameObject(cs::GameObject* target_, const ZentuMethod*)
{
    return IsInst_Game_VCTouchTracker(Call_VornaEngine_GameObject_AddComponent_System_Type(
        zentu::gen::NotNull(target_), game::TypeObjectOf(zentu::gen::kType_Game_VCTouchTracker)));
}
bool Game_VCControlUtil_GetActive_VornaEngine_GameObject(cs::GameObject* target_, const ZentuMethod*)
{
    // This is the object's own flag: it stays true under an inactive parent, where the object is
    // not in fact shown.
    return target_->activeSelf();
}
void Game_VCControlUtil_SetActive_VornaEngine_GameObject_Boolean(cs::GameObject* target_, bool value_,
                                                                 const ZentuMethod*)
{
    target_->SetActive(value_);
}

// ---- Kit checks ----

namespace
{
// A kit whose class carries the marker member is a placeholder: the control is removed with the error.
bool ControlKitPresent(int32_t kitType, VornaEngine::MonoBehaviour* control, const char* error)
{
    // The marker is looked up by name through reflection, and either a field or a method of that
    // name is enough.
    System::Type* type = game::TypeObjectOf(kitType);
    auto* marker = Text(cs::kPlaceholderMarker);
    if (Call_System_Type_GetField_String(type, marker) == nullptr &&
        Call_System_Type_GetMethod_String(type, marker) == nullptr)
        return true;
    // The control's whole game object goes, not just the component, so a caller that gets false
    // should stop its setup.
    Game::VCControlUtil::DestroyWithError(game::GameObjectOf(control), Text(error));
    return false;
}
} // namespace

bool Game_VCKitCheck_SpriteKitPresent_VornaEngine_MonoBehaviour(VornaEngine::MonoBehaviour* control_,
                                                                const ZentuMethod*)
{
    return ControlKitPresent(zentu::gen::kType_Game_SpriteKitObject, control_, cs::kSpriteKitMissingError);
}
bool Game_VCKitCheck_WidgetKitPresent_VornaEngine_MonoBehaviour(VornaEngine::MonoBehaviour* control_,
                                                                const ZentuMethod*)
{
    return ControlKitPresent(zentu::gen::kType_Game_Widget, control_, cs::kWidgetKitMissingError);
}

// ---- The sprite kit's placeholders ----

void Game_SpriteKitObject_ctor(Game::SpriteKitObject* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
// Does nothing, so a call on the placeholder has no effect whichever value is passed.
void Game_SpriteKitObject_Hide_Boolean(Game::SpriteKitObject*, bool, const ZentuMethod*) {}
void Game_SpriteKitSprite_ctor(Game::SpriteKitSprite* self, const ZentuMethod*)
{
    Call_Game_SpriteKitObject_ctor(self);
}
