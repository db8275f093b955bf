// The toolkit's small example behaviours: the typewriter effect (the one the game's screens use), lagging
// followers, look-at, pointer panning, the shader level of detail switch, spinning, level loading on a
// click, the two window effects, chat input into a text list, a picture download, the drag-and-drop
// example item and surface, idle animation breaks, the two colour pickers and spinning by dragging.
#include "scripts/game/ui/EventSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace examples_bodies
{
using Quat = VornaEngine::Quaternion;

// Holds small screen behaviours driven by engine callbacks. Constructors set the defaults, Start
// looks up components or records the starting pose, and the per-frame methods work from that
// stored state; where Start fills a cache, they test it with Alive before use. Handlers for
// clicks, drags, submits and selection changes act at once, and some read statics of the event
// camera or the popup list for what their arguments lack. Apart from the drag-and-drop pair, the
// classes do not use one another.
Quat QuatMul(Quat a, Quat b)
{
    return Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Quaternion(a, b);
}
Quat ExamplesEuler(float x, float y, float z)
{
    return Call_VornaEngine_Quaternion_Euler_Single_Single_Single(x, y, z);
}
Quat Slerp(Quat a, Quat b, float t) { return VornaEngine::Quaternion::Slerp(a, b, t); }
// Lets the two lag followers choose their clock through ignoreTimeScale: the unscaled one keeps
// them moving while scaled time stands still.
float FrameDelta(bool unscaled) { return unscaled ? Game::UnscaledClock::deltaTime() : VornaEngine::Time::deltaTime(); }
// Characters after which the typewriter waits four times as long; a line break counts as one of
// them.
bool IsPause(char16_t c) { return c == u'.' || c == u'\n' || c == u'!' || c == u'?'; }
} // namespace examples_bodies

using namespace examples_bodies;

// Typewriter effect.
void Game_TypewriterEffect_ctor(Game::TypewriterEffect* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->charsPerSecond = 20;
}
void Game_TypewriterEffect_Stop(Game::TypewriterEffect* self, const ZentuMethod*)
{
    // Removes this component only. The label keeps the part revealed so far; the rest of the text
    // is not filled in.
    Call_VornaEngine_Object_Destroy_VornaEngine_Object(self);
}
void Game_TypewriterEffect_Update(Game::TypewriterEffect* self, const ZentuMethod*)
{
    // Set-up happens on the first Update and not in a Start method. The label field doubles as the
    // mark that it is done, so it runs again if the label is destroyed.
    if (!Alive(self->label))
    {
        self->label = Component<Game::UILabel>(GameObjectOf(self));
        if (self->label == nullptr)
            return; // nothing to type into
        // Markup is switched off because the label will be given growing prefixes of the text, and
        // a prefix can end in the middle of a tag.
        self->label->set_parseMarkup(false);
        self->label->set_symbolTint(0);
        // Taken before the first set_text below, which overwrites the label with a prefix; later
        // passes cut from this copy.
        self->fullText = self->label->wrappedText();
    }
    const int32_t length = self->fullText != nullptr ? self->fullText->length : 0;
    // Covers the finished text as well as a null or empty one, where the length is 0. The effect
    // then removes itself and leaves the label as it is.
    if (self->revealed >= length)
    {
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(self);
        return;
    }
    const float now = Game::UnscaledClock::time();
    if (!(self->nextCharTime <= now))
        return;
    // Keeps the division below away from zero and from negative rates; the corrected value is
    // written back to the field.
    self->charsPerSecond = std::max(1, self->charsPerSecond);
    float delay = 1.0f / float(self->charsPerSecond);
    // The character about to appear sets the wait that follows it. At 20 characters per second a
    // letter is followed by 0.05 s and a full stop by 0.2 s.
    if (IsPause(self->fullText->chars[self->revealed]))
        delay *= 4.0f;
    // Counted from now and not from the previous due time, so at most one character appears per
    // Update and a slow frame is not caught up.
    self->nextCharTime = now + delay;
    ++self->revealed;
    // The count has already been raised, so the prefix includes the new character: with revealed
    // going from 0 to 1 the label shows the first one.
    self->label->set_text(reinterpret_cast<System::String*>(self->fullText)->Substring(0, self->revealed));
}

// Lag position and rotation.
void Game_LagPosition_ctor(Game::LagPosition* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->speed = V3{10, 10, 10};
}
void Game_LagPosition_Start(Game::LagPosition* self, const ZentuMethod*)
{
    // Start records two things: the world position that the lag continues from, and the local
    // offset that defines where the object belongs under its parent.
    self->cachedTransform = TransformOf(self);
    self->absolutePosition = WorldPosition(self->cachedTransform);
    self->relativeOffset = LocalPosition(self->cachedTransform);
}
void Game_LagPosition_Update(Game::LagPosition* self, const ZentuMethod*)
{
    Transform* t = self->cachedTransform;
    // Without a living parent there is nothing to follow, and the object stays where it is.
    Transform* parent = Alive(t) ? ParentOf(t) : nullptr;
    if (!Alive(parent))
        return;
    const float d = FrameDelta(self->ignoreTimeScale);
    // The resting place is the parent's position plus the starting offset turned by the parent's
    // rotation. The parent's scale is not applied to the offset.
    const V3 target =
        Add(WorldPosition(parent), Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(
                                       parent->rotation(), self->relativeOffset));
    // A reference to the field, so the steps below are kept for the next frame. Reading the
    // transform instead would lose the lag, since the parent has already carried the child along.
    V3& a = self->absolutePosition;
    // Each axis closes its own share of the gap. With speed 10 and a frame of 0.05 s the share is
    // 0.5, so 4 moves to 6 when the target is 8; from 0.1 s on, the clamp makes it land exactly on
    // the target.
    a.x = Lerp(a.x, target.x, Clamp01(d * self->speed.x));
    a.y = Lerp(a.y, target.y, Clamp01(d * self->speed.y));
    a.z = Lerp(a.z, target.z, Clamp01(d * self->speed.z));
    SetWorldPosition(t, a);
}
void Game_LagRotation_ctor(Game::LagRotation* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->speed = 10.0f;
}
void Game_LagRotation_Start(Game::LagRotation* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    // The local rotation is the goal relative to the parent, the world rotation the value that
    // trails behind it; Update needs both.
    self->relativeRotation = self->cachedTransform->localRotation();
    self->absoluteRotation = self->cachedTransform->rotation();
}
void Game_LagRotation_Update(Game::LagRotation* self, const ZentuMethod*)
{
    Transform* t = self->cachedTransform;
    Transform* parent = Alive(t) ? ParentOf(t) : nullptr;
    if (!Alive(parent))
        return;
    const float d = FrameDelta(self->ignoreTimeScale);
    // The stored world rotation is the starting point, not the transform's current one, which
    // already contains the parent's latest turn.
    self->absoluteRotation =
        Slerp(self->absoluteRotation, QuatMul(parent->rotation(), self->relativeRotation), d * self->speed);
    t->set_rotation(self->absoluteRotation);
}

// Load level on click.
void Game_LoadLevelOnClick_ctor(Game::LoadLevelOnClick* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_LoadLevelOnClick_OnClick(Game::LoadLevelOnClick* self, const ZentuMethod*)
{
    // A null or empty level name makes the click do nothing.
    if (!System::String::IsNullOrEmpty(self->levelName))
        Call_VornaEngine_Application_LoadLevelAsync_String(self->levelName);
}

// Look at target.
void Game_LookAtTarget_ctor(Game::LookAtTarget* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->speed = 8.0f;
}
void Game_LookAtTarget_Start(Game::LookAtTarget* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
}
void Game_LookAtTarget_LateUpdate(Game::LookAtTarget* self, const ZentuMethod*)
{
    if (!Alive(self->target) || !Alive(self->cachedTransform))
        return;
    Transform* t = self->cachedTransform;
    // The vector points from this object to the target, which is the direction the object should
    // face.
    const V3 dir = Sub(WorldPosition(self->target), WorldPosition(t));
    // With target and object at almost the same place the vector has no usable direction, so the
    // rotation is left alone.
    if (std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z) > 0.001f)
        t->set_rotation(Slerp(t->rotation(), Call_VornaEngine_Quaternion_LookRotation_VornaEngine_Vector3(dir),
                              Clamp01(self->speed * VornaEngine::Time::deltaTime())));
}

// Pan with mouse.
void Game_PanWithMouse_ctor(Game::PanWithMouse* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->degrees = V2{5, 3};
    self->range = 1.0f;
}
void Game_PanWithMouse_Start(Game::PanWithMouse* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    // Kept as the base for each later frame; the tilt is applied to this rotation and so never
    // builds up.
    self->startRotation = self->cachedTransform->localRotation();
}
void Game_PanWithMouse_Update(Game::PanWithMouse* self, const ZentuMethod*)
{
    if (!Alive(self->cachedTransform))
        return;
    // The range divides below, so it is held at 0.1 or more; the corrected value is stored in the
    // field.
    if (self->range < 0.1f)
        self->range = 0.1f;
    const V3 p = VornaEngine::Input::mousePosition();
    const float hw = float(ScreenWidth()) * 0.5f, hh = float(ScreenHeight()) * 0.5f;
    // A screen without width or height would lead to a division by zero.
    if (hw <= 0 || hh <= 0)
        return;
    // Maps the pointer to -1..1 around the screen centre. On a width of 1920, x = 1440 gives 0.5
    // at range 1; at range 0.5 it gives 1, so a smaller range reaches the full tilt sooner.
    const float x = std::fmax(-1.0f, std::fmin(1.0f, (p.x - hw) / hw / self->range));
    const float y = std::fmax(-1.0f, std::fmin(1.0f, (p.y - hh) / hh / self->range));
    // Eases toward the pointer instead of jumping; current carries the smoothed value from frame
    // to frame.
    self->current = VornaEngine::Vector2::Lerp(self->current, V2{x, y}, Game::UnscaledClock::deltaTime() * 5.0f);
    // Vertical movement turns around the x axis and horizontal around the y axis. With the
    // defaults, a smoothed (0.5, 0.5) gives -1.5 and 2.5 degrees.
    self->cachedTransform->set_localRotation(
        QuatMul(self->startRotation,
                ExamplesEuler(-self->current.y * self->degrees.y, self->current.x * self->degrees.x, 0.0f)));
}

// Shader quality.
void Game_ShaderQuality_ctor(Game::ShaderQuality* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    // Equals the value for quality level 5, so at that level Update writes nothing until the level
    // changes.
    self->currentLevel = 600;
}
void Game_ShaderQuality_Update(Game::ShaderQuality* self, const ZentuMethod*)
{
    // Level 0 gives 100 and level 2 gives 300. The comparison below limits the global shader
    // setting to real changes.
    const int32_t q = (VornaEngine::QualitySettings::GetQualityLevel() + 1) * 100;
    if (q == self->currentLevel)
        return;
    self->currentLevel = q;
    VornaEngine::Shader::set_globalMaximumLOD(q);
}

// Spin.
void Game_Spin_ctor(Game::Spin* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->rotationsPerSecond = V3{0, 0.1f, 0};
}
void Game_Spin_Start(Game::Spin* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    // May find nothing; whether a body exists decides which of the two update methods does the
    // turning.
    self->body = Component<VornaEngine::Rigidbody>(GameObjectOf(self));
}
void Game_Spin_Update(Game::Spin* self, const ZentuMethod*)
{
    // Update and FixedUpdate test opposite conditions, so the object is turned by only one of
    // them: here without a body, in FixedUpdate with one.
    if (!Alive(self->body))
        self->ApplyDelta(VornaEngine::Time::deltaTime());
}
void Game_Spin_FixedUpdate(Game::Spin* self, const ZentuMethod*)
{
    if (Alive(self->body))
        self->ApplyDelta(VornaEngine::Time::deltaTime());
}
void Game_Spin_ApplyDelta_Single(Game::Spin* self, float delta, const ZentuMethod*)
{
    // Converts turns to degrees. The default of 0.1 turns per second with a delta of 0.02 s gives
    // 0.1 * 7.2 = 0.72 degrees around y.
    const float k = delta * 360.0f;
    const Quat q =
        ExamplesEuler(self->rotationsPerSecond.x * k, self->rotationsPerSecond.y * k, self->rotationsPerSecond.z * k);
    // A body is turned through MoveRotation and not through its transform. In both branches the
    // step stands on the right of the product, so it turns around the object's own axes.
    if (Alive(self->body))
        self->body->MoveRotation(QuatMul(self->body->rotation(), q));
    else
    {
        // Falls back to a fresh lookup, so a call made before Start has filled the cache works
        // too.
        Transform* t = Alive(self->cachedTransform) ? self->cachedTransform : TransformOf(self);
        t->set_rotation(QuatMul(t->rotation(), q));
    }
}

// Window auto-yaw and drag tilt.
void Game_WindowAutoYaw_ctor(Game::WindowAutoYaw* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->yawAmount = 20.0f;
}
void Game_WindowAutoYaw_Start(Game::WindowAutoYaw* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    // A camera that is already assigned is kept; otherwise one is looked up by the object's layer.
    if (!Alive(self->referenceCamera))
        self->referenceCamera = Game::MivuTools::CameraForLayer(LayerOf(GameObjectOf(self)));
}
void Game_WindowAutoYaw_Update(Game::WindowAutoYaw* self, const ZentuMethod*)
{
    if (!Alive(self->referenceCamera) || !Alive(self->cachedTransform))
        return;
    const V3 p = self->referenceCamera->WorldToViewportPoint(WorldPosition(self->cachedTransform));
    // The viewport's x runs from 0 to 1 across the view and is stretched to -1..1. At 0.75 this
    // gives 0.5, so 10 degrees with the default amount; at the centre the window faces straight
    // ahead.
    self->cachedTransform->set_localRotation(ExamplesEuler(0.0f, (p.x * 2.0f - 1.0f) * self->yawAmount, 0.0f));
}
void Game_WindowAutoYaw_OnDisable(Game::WindowAutoYaw* self, const ZentuMethod*)
{
    if (Alive(self->cachedTransform))
        self->cachedTransform->set_localRotation(VornaEngine::Quaternion::identity());
}
void Game_WindowDragTilt_ctor(Game::WindowDragTilt* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->degrees = 30.0f;
}
void Game_WindowDragTilt_Start(Game::WindowDragTilt* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    // Start from the current place, or the first Update would take the whole distance from the
    // origin for a movement.
    self->lastPosition = WorldPosition(self->cachedTransform);
}
void Game_WindowDragTilt_Update(Game::WindowDragTilt* self, const ZentuMethod*)
{
    if (!Alive(self->cachedTransform))
        return;
    const V3 position = WorldPosition(self->cachedTransform);
    const V3 delta = Sub(position, self->lastPosition);
    // Stored right after the difference is taken, so each frame measures only its own movement.
    self->lastPosition = position;
    // Only sideways movement tilts. A move of 0.1 units adds 3 to the angle at the default of 30,
    // and the spring step then pulls the sum back toward 0 so that a resting window straightens.
    self->angle += delta.x * self->degrees;
    self->angle = Call_Game_LayoutMath_SpringStep_Single_Single_Single_Single(self->angle, 0.0f, 20.0f,
                                                                              VornaEngine::Time::deltaTime());
    // The sign is turned around, so a move toward positive x tilts by a negative angle around z.
    self->cachedTransform->set_localRotation(ExamplesEuler(0.0f, 0.0f, -self->angle));
}

// Chat input.
void Game_ChatInput_ctor(Game::ChatInput* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_ChatInput_Start(Game::ChatInput* self, const ZentuMethod*)
{
    self->input = Component<Game::UIInput>(GameObjectOf(self));
    // The lookup may give null and the input may lack a label; Start goes on in both cases, and
    // OnSubmit tests the input again.
    if (self->input != nullptr && Alive(self->input->label))
        self->input->label->set_lineLimit(1);
    if (self->fillWithDummyData && Alive(self->textList))
    {
        // Adds 30 numbered lines, 0 to 29, with the opening text alternating between even and odd
        // ones.
        for (int32_t i = 0; i < 30; ++i)
        {
            ManagedString* line = Join(i % 2 == 0 ? UI_TEXT(ChatInput_DummyEven) : UI_TEXT(ChatInput_DummyOdd),
                                       UI_TEXT(ChatInput_DummyText));
            self->textList->Add(Join(Join(line, IntText(i)), UI_TEXT(ChatInput_DummyEnd)));
        }
    }
}
void Game_ChatInput_OnSubmit(Game::ChatInput* self, const ZentuMethod*)
{
    if (!Alive(self->textList) || !Alive(self->input))
        return;
    // Symbols are stripped before the empty test, so input made only of symbols counts as empty.
    ManagedString* line = Game::MivuText::StripSymbols(self->input->value());
    // Leaves before the field is cleared and deselected, so a rejected line stays in the input.
    if (System::String::IsNullOrEmpty(line))
        return;
    self->textList->Add(line);
    // Cleared only after the line has gone into the list.
    self->input->set_value(tween::NewText(""));
    self->input->set_isSelected(false);
}

// Download texture: the request travels as the coroutine's current value, so the collector sees it
// while the download runs.
void Game_DownloadTexture_ctor(Game::DownloadTexture* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->url = tween::NewText("");
}
bool Game_DownloadTexture_U3CStartU3Ec_Iterator_MoveNext(Game_DownloadTexture_U3CStartU3Ec_Iterator_t* self,
                                                         const ZentuMethod*)
{
    Game::DownloadTexture* owner = self->m_This;
    ZENTU_ITERATOR(self);
    ZENTU_YIELD(Obj(New_VornaEngine_WWW_String(owner->url)));
    {
        // The method returned at the yield, so a local set before it would be gone; the request is
        // read back from the iterator's current value.
        auto* request = game::Cast<VornaEngine::WWW>(self->m_Current);
        // Stored on the owner before the request is disposed of, so OnDestroy can find and release
        // the picture.
        owner->downloaded = request->texture();
        if (Alive(owner->downloaded))
        {
            auto* widget = Component<Game::TextureWidget>(GameObjectOf(owner));
            // An object without a texture widget shows nothing, but the picture is still kept on
            // the owner until OnDestroy.
            if (widget != nullptr)
                widget->set_mainTexture(zentu::gen::Upcast<Texture>(owner->downloaded));
        }
        Call_VornaEngine_WWW_Dispose(request);
    }
    ZENTU_ITERATOR_END();
}
void Game_DownloadTexture_OnDestroy(Game::DownloadTexture* self, const ZentuMethod*)
{
    // The component owns the picture it downloaded and destroys it with itself; the test covers a
    // download that never finished.
    if (Alive(self->downloaded))
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(self->downloaded);
}

// Drag and drop example.
void Game_DragDropItemExample_ctor(Game::DragDropItemExample* self, const ZentuMethod*)
{
    Call_Game_DragAndDropItem_ctor(self);
}
void Game_DragDropItemExample_ReleaseOn_VornaEngine_GameObject(Game::DragDropItemExample* self, GameObject* surface,
                                                               const ZentuMethod*)
{
    // The marker component tells whether the surface accepts the item. Without a surface or
    // marker, the base class handles the release.
    auto* marker = Alive(surface) ? Component<Game::DragDropSurfaceExample>(surface) : nullptr;
    if (marker == nullptr)
    {
        Call_Game_DragAndDropItem_ReleaseOn_VornaEngine_GameObject(self, surface);
        return;
    }
    GameObject* placed =
        Call_Game_MivuTools_CreateChild_VornaEngine_GameObject_VornaEngine_GameObject(surface, self->prefab);
    // The release brings only the surface object; the exact place and direction come from the
    // event camera's last hit.
    const VornaEngine::RaycastHit hit = Statics_Game_UICamera()->lastHit;
    Transform* t = placed->transform();
    SetWorldPosition(t, hit.m_Point);
    // LookRotation points the forward axis along the surface normal. The extra 90 degrees around x
    // then bring the up axis there, so the object stands on the surface.
    if (marker->rotatePlacedObject)
        t->set_rotation(QuatMul(Call_VornaEngine_Quaternion_LookRotation_VornaEngine_Vector3(hit.m_Normal),
                                ExamplesEuler(90.0f, 0.0f, 0.0f)));
    // The dragged item is used up: the placed object takes over, and the base class's release does
    // not run.
    Game::MivuTools::DestroySafely(GameObjectOf(self));
}
void Game_DragDropSurfaceExample_ctor(Game::DragDropSurfaceExample* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// Play idle animations.
void Game_PlayIdleAnimations_ctor(Game::PlayIdleAnimations* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->breakClips = New_System_Collections_Generic_List_1_VornaEngine_AnimationClip();
}
void Game_PlayIdleAnimations_Start(Game::PlayIdleAnimations* self, const ZentuMethod*)
{
    auto* found = self->GetComponentInChildren(TypeObject(zentu::gen::kType_VornaEngine_Animation));
    self->animation = Alive(found) ? game::Cast<VornaEngine::Animation>(found) : nullptr;
    // Without an animation in the object or its children there is nothing to play: the warning
    // names the object's path and the component removes itself.
    if (self->animation == nullptr)
    {
        LogWarning(Join(Game::MivuTools::HierarchyPath(GameObjectOf(self)), UI_TEXT(PlayIdleAnimations_NoAnimation)));
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(self);
        return;
    }
    ManagedString* idle = UI_TEXT(PlayIdleAnimations_IdleName);
    const int32_t count = self->animation->GetStateCount();
    for (int32_t i = 0; i < count; ++i)
    {
        VornaEngine::AnimationState* state = self->animation->GetStateAtIndex(i);
        ManagedString* name = state->name();
        // The exact name must be tested first, because it also satisfies the prefix test below and
        // would otherwise be collected as a break.
        if (Call_System_String_op_Equality_String_String(name, idle))
        {
            state->set_layer(0);
            self->idleClip = state->clip();
            Call_VornaEngine_Animation_Play_String(self->animation, name);
        }
        else if (name != nullptr && reinterpret_cast<System::String*>(name)->StartsWith(idle))
        {
            // Breaks get a layer of their own above the idle clip's layer 0, so they play over it
            // and do not replace it.
            state->set_layer(1);
            Call_System_Collections_Generic_List_1_VornaEngine_AnimationClip_Add_T(self->breakClips, state->clip());
        }
    }
    // With no break clips Update has no work, so the component goes; the idle animation started
    // above belongs to another component and runs on.
    if (Call_System_Collections_Generic_List_1_VornaEngine_AnimationClip_get_Count(self->breakClips) == 0)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(self);
}
void Game_PlayIdleAnimations_Update(Game::PlayIdleAnimations* self, const ZentuMethod*)
{
    const float now = VornaEngine::Time::time();
    if (!(self->nextBreakTime < now) || !Alive(self->animation))
        return;
    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_AnimationClip_get_Count(self->breakClips);
    if (count == 0)
        return;
    VornaEngine::AnimationClip* clip = nullptr;
    if (count == 1)
    {
        clip = Call_System_Collections_Generic_List_1_VornaEngine_AnimationClip_get_Item_Int32(self->breakClips, 0);
        // The clip's length is part of the wait, so the pause counts from its end. At time 100, a
        // clip of 3 s and a draw of 6 give 109.
        self->nextBreakTime =
            now + (Alive(clip) ? clip->length() : 0.0f) + Call_VornaEngine_Random_Range_Single_Single(5.0f, 15.0f);
    }
    else
    {
        int32_t i = Call_VornaEngine_Random_Range_Int32_Int32(0, count - 1);
        // Avoids playing one break twice in a row by moving to the neighbour, with a wrap to 0
        // past the end. In a list of 3, drawing 1 after 1 gives 2.
        if (i == self->lastIndex)
        {
            ++i;
            if (i >= count)
                i = 0;
        }
        self->lastIndex = i;
        clip = Call_System_Collections_Generic_List_1_VornaEngine_AnimationClip_get_Item_Int32(self->breakClips, i);
        // Several clips use a shorter pause range than a single one. The time is set even when the
        // clip no longer exists, so that turn is skipped and not retried each frame.
        self->nextBreakTime =
            now + (Alive(clip) ? clip->length() : 0.0f) + Call_VornaEngine_Random_Range_Single_Single(2.0f, 8.0f);
    }
    if (Alive(clip))
        Call_VornaEngine_Animation_CrossFade_String(self->animation, clip->name());
}

// Set colour on selection: the popup's item texts to the engine's colour constants.
void Game_SetColorOnSelection_ctor(Game::SetColorOnSelection* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_SetColorOnSelection_OnSelectionChange(Game::SetColorOnSelection* self, const ZentuMethod*)
{
    // The message has no argument, so the popup is taken from its class's static field; without
    // one the call does nothing.
    Game::UIPopupList* popup = Statics_Game_UIPopupList()->current;
    if (!Alive(popup))
        return;
    auto* statics = Statics_Game_SetColorOnSelection();
    if (statics->colorIndex == nullptr)
    {
        auto* table = New_System_Collections_Generic_Dictionary_2_String_Int32();
        ManagedString* names[] = {UI_TEXT(SetColorOnSelection_White),  UI_TEXT(SetColorOnSelection_Red),
                                  UI_TEXT(SetColorOnSelection_Green),  UI_TEXT(SetColorOnSelection_Blue),
                                  UI_TEXT(SetColorOnSelection_Yellow), UI_TEXT(SetColorOnSelection_Cyan),
                                  UI_TEXT(SetColorOnSelection_Magenta)};
        // Each name's place in the array becomes its number, and the switch below relies on that
        // order: 0 is white, 6 magenta. A new colour needs an entry here, the loop bound and a
        // case.
        for (int32_t i = 0; i < 7; ++i)
            Call_System_Collections_Generic_Dictionary_2_String_Int32_set_Item_TKey_TValue(table, names[i], i);
        // Published only once it is filled; the table is static, so all instances share it and it
        // is built once.
        statics->colorIndex = table;
    }
    ManagedString* value = popup->value();
    int32_t index = -1;
    // A null key is not allowed in a dictionary lookup, hence the test before it. A text that is
    // not in the table leaves the widget's colour unchanged.
    if (value == nullptr || !Call_System_Collections_Generic_Dictionary_2_String_Int32_TryGetValue_TKey_TValueRef(
                                statics->colorIndex, value, &index))
        return;
    if (!Alive(self->widget))
        self->widget = Component<Game::Widget>(GameObjectOf(self));
    if (self->widget == nullptr)
        return;
    Colour c{};
    switch (index)
    {
    case 0:
        c = VornaEngine::Color::white();
        break;
    case 1:
        c = VornaEngine::Color::red();
        break;
    case 2:
        c = VornaEngine::Color::green();
        break;
    case 3:
        c = VornaEngine::Color::blue();
        break;
    case 4:
        c = VornaEngine::Color::yellow();
        break;
    case 5:
        c = VornaEngine::Color::cyan();
        break;
    // Only 6 can arrive here, because the table holds no numbers beyond 0 to 6.
    default:
        c = VornaEngine::Color::magenta();
        break;
    }
    self->widget->set_color(c);
}

// Slider colours.
void Game_SliderColors_ctor(Game::SliderColors* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    ManagedArray* colors = NewArray(zentu::gen::kType_VornaEngine_Color, 3);
    At<Colour>(colors, 0) = VornaEngine::Color::red();
    At<Colour>(colors, 1) = VornaEngine::Color::yellow();
    At<Colour>(colors, 2) = VornaEngine::Color::green();
    self->colors = reinterpret_cast<decltype(self->colors)>(colors);
}
void Game_SliderColors_Start(Game::SliderColors* self, const ZentuMethod*)
{
    self->bar = Component<Game::ProgressBar>(GameObjectOf(self));
    // Colours the target at once instead of waiting for the next Update.
    self->Update();
}
void Game_SliderColors_Update(Game::SliderColors* self, const ZentuMethod*)
{
    auto* colors = reinterpret_cast<ManagedArray*>(self->colors);
    const int32_t n = colors != nullptr ? Length(colors) : 0;
    if (!Alive(self->target) || n == 0 || !Alive(self->bar))
        return;
    // Spreads the bar's value over the gaps between colours. With 3 colours, 0.75 gives 1.5: index
    // 1 and a blend halfway from yellow to green.
    const float v = self->bar->value() * float(n - 1);
    const int32_t i = FloorToInt(v);
    Colour c;
    // The cases keep the index inside the array. A value of 1 with 3 colours gives index 2, which
    // has no right neighbour and is used unblended; values below or above the range take the first
    // or last colour.
    if (i < 0)
        c = At<Colour>(colors, 0);
    else if (i + 1 < n)
        c = VornaEngine::Color::Lerp(At<Colour>(colors, i), At<Colour>(colors, i + 1), v - float(i));
    else if (i < n)
        c = At<Colour>(colors, i);
    else
        c = At<Colour>(colors, n - 1);
    // The target keeps its own alpha, so a fade running on it is not undone by the colour change.
    c.a = self->target->color().a;
    self->target->set_color(c);
}

// Spin with mouse.
void Game_SpinWithMouse_ctor(Game::SpinWithMouse* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->speed = 1.0f;
}
void Game_SpinWithMouse_Start(Game::SpinWithMouse* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
}
void Game_SpinWithMouse_OnDrag_VornaEngine_Vector2(Game::SpinWithMouse* self, V2 delta, const ZentuMethod*)
{
    // Marks the touch so that the drag does not end as a click; outside a touch there is nothing
    // to mark.
    if (auto* touch = Statics_Game_UICamera()->currentTouch; touch != nullptr)
        touch->clickMode = kClickNever;
    Transform* t = Alive(self->target) ? self->target : TransformOf(self);
    // A drag of 10 to the right turns by -5 degrees at speed 1. The step stands on the left of the
    // product, so it turns around the parent's y axis whatever the object's own tilt.
    t->set_localRotation(QuatMul(ExamplesEuler(0.0f, -0.5f * delta.x * self->speed, 0.0f), t->localRotation()));
}
void Game_SpinWithMouse_NotifySceneObject(Game::SpinWithMouse* self, const ZentuMethod*)
{
    // Sets the opposite of what OnDrag sets, and does so before the scene test, so it holds in
    // other scenes too.
    if (auto* touch = Statics_Game_UICamera()->currentTouch; touch != nullptr)
        touch->clickMode = kClickAlways;
    if (!Call_System_String_op_Equality_String_String(VornaEngine::Application::loadedLevelName(),
                                                      UI_TEXT(SpinWithMouse_SceneName)))
        return;
    GameObject* stage = VornaEngine::GameObject::Find(UI_TEXT(SpinWithMouse_ObjectName));
    // The receiver gets the transform cached in Start, which is this object's own and not the
    // optional target that OnDrag turns.
    if (Alive(stage))
        Call_VornaEngine_GameObject_SendMessage_String_Object(stage, UI_TEXT(SpinWithMouse_MessageName),
                                                              Obj(self->cachedTransform));
}
