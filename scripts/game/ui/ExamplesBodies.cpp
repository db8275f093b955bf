// The toolkit's small example behaviours: the typewriter effect (the one the game's screens use), lagging
// followers, look-at, pointer panning, the shader level of detail switch, spinning, level loading on a
// click, the two window effects, chat input into a text list, a picture download, the drag-and-drop
// example item and surface, idle animation breaks, the two colour pickers and spinning by dragging.
#include "scripts/game/ui/EventSupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace examples_bodies
{
using Quat = VornaEngine_Quaternion_t;

Quat QuatMul(Quat a, Quat b)
{
    return Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Quaternion(a, b);
}
Quat ExamplesEuler(float x, float y, float z)
{
    return Call_VornaEngine_Quaternion_Euler_Single_Single_Single(x, y, z);
}
Quat Slerp(Quat a, Quat b, float t)
{
    return Call_VornaEngine_Quaternion_Slerp_VornaEngine_Quaternion_VornaEngine_Quaternion_Single(a, b, t);
}
float FrameDelta(bool unscaled)
{
    return unscaled ? Call_Game_UnscaledClock_get_deltaTime() : Call_VornaEngine_Time_get_deltaTime();
}
bool IsPause(char16_t c) { return c == u'.' || c == u'\n' || c == u'!' || c == u'?'; }
} // namespace examples_bodies

using namespace examples_bodies;

// Typewriter effect.
void Game_TypewriterEffect_ctor(Game_TypewriterEffect_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->charsPerSecond = 20;
}
void Game_TypewriterEffect_Stop(Game_TypewriterEffect_t* self, const ZentuMethod*)
{
    Call_VornaEngine_Object_Destroy_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(self));
}
void Game_TypewriterEffect_Update(Game_TypewriterEffect_t* self, const ZentuMethod*)
{
    if (!Alive(self->label))
    {
        self->label = Component<Game_UILabel_t>(GameObjectOf(self));
        if (self->label == nullptr)
            return; // nothing to type into
        Call_Game_UILabel_set_parseMarkup_Boolean(self->label, false);
        Call_Game_UILabel_set_symbolTint_Int32(self->label, 0);
        self->fullText = Call_Game_UILabel_get_wrappedText(self->label);
    }
    const int32_t length = self->fullText != nullptr ? self->fullText->length : 0;
    if (self->revealed >= length)
    {
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(self));
        return;
    }
    const float now = Call_Game_UnscaledClock_get_time();
    if (!(self->nextCharTime <= now))
        return;
    self->charsPerSecond = std::max(1, self->charsPerSecond);
    float delay = 1.0f / float(self->charsPerSecond);
    if (IsPause(self->fullText->chars[self->revealed]))
        delay *= 4.0f;
    self->nextCharTime = now + delay;
    ++self->revealed;
    Call_Game_UILabel_set_text_String(
        self->label, Call_System_String_Substring_Int32_Int32(reinterpret_cast<System_String_t*>(self->fullText), 0,
                                                              self->revealed));
}

// Lag position and rotation.
void Game_LagPosition_ctor(Game_LagPosition_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->speed = V3{10, 10, 10};
}
void Game_LagPosition_Start(Game_LagPosition_t* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    self->absolutePosition = WorldPosition(self->cachedTransform);
    self->relativeOffset = LocalPosition(self->cachedTransform);
}
void Game_LagPosition_Update(Game_LagPosition_t* self, const ZentuMethod*)
{
    Transform* t = self->cachedTransform;
    Transform* parent = Alive(t) ? ParentOf(t) : nullptr;
    if (!Alive(parent))
        return;
    const float d = FrameDelta(self->ignoreTimeScale);
    const V3 target =
        Add(WorldPosition(parent), Call_VornaEngine_Quaternion_op_Multiply_VornaEngine_Quaternion_VornaEngine_Vector3(
                                       Call_VornaEngine_Transform_get_rotation(parent), self->relativeOffset));
    V3& a = self->absolutePosition;
    a.x = Lerp(a.x, target.x, Clamp01(d * self->speed.x));
    a.y = Lerp(a.y, target.y, Clamp01(d * self->speed.y));
    a.z = Lerp(a.z, target.z, Clamp01(d * self->speed.z));
    SetWorldPosition(t, a);
}
void Game_LagRotation_ctor(Game_LagRotation_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->speed = 10.0f;
}
void Game_LagRotation_Start(Game_LagRotation_t* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    self->relativeRotation = Call_VornaEngine_Transform_get_localRotation(self->cachedTransform);
    self->absoluteRotation = Call_VornaEngine_Transform_get_rotation(self->cachedTransform);
}
void Game_LagRotation_Update(Game_LagRotation_t* self, const ZentuMethod*)
{
    Transform* t = self->cachedTransform;
    Transform* parent = Alive(t) ? ParentOf(t) : nullptr;
    if (!Alive(parent))
        return;
    const float d = FrameDelta(self->ignoreTimeScale);
    self->absoluteRotation =
        Slerp(self->absoluteRotation, QuatMul(Call_VornaEngine_Transform_get_rotation(parent), self->relativeRotation),
              d * self->speed);
    Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(t, self->absoluteRotation);
}

// Load level on click.
void Game_LoadLevelOnClick_ctor(Game_LoadLevelOnClick_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_LoadLevelOnClick_OnClick(Game_LoadLevelOnClick_t* self, const ZentuMethod*)
{
    if (!Call_System_String_IsNullOrEmpty_String(self->levelName))
        Call_VornaEngine_Application_LoadLevelAsync_String(self->levelName);
}

// Look at target.
void Game_LookAtTarget_ctor(Game_LookAtTarget_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->speed = 8.0f;
}
void Game_LookAtTarget_Start(Game_LookAtTarget_t* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
}
void Game_LookAtTarget_LateUpdate(Game_LookAtTarget_t* self, const ZentuMethod*)
{
    if (!Alive(self->target) || !Alive(self->cachedTransform))
        return;
    Transform* t = self->cachedTransform;
    const V3 dir = Sub(WorldPosition(self->target), WorldPosition(t));
    if (std::sqrt(dir.x * dir.x + dir.y * dir.y + dir.z * dir.z) > 0.001f)
        Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(
            t, Slerp(Call_VornaEngine_Transform_get_rotation(t),
                     Call_VornaEngine_Quaternion_LookRotation_VornaEngine_Vector3(dir),
                     Clamp01(self->speed * Call_VornaEngine_Time_get_deltaTime())));
}

// Pan with mouse.
void Game_PanWithMouse_ctor(Game_PanWithMouse_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->degrees = V2{5, 3};
    self->range = 1.0f;
}
void Game_PanWithMouse_Start(Game_PanWithMouse_t* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    self->startRotation = Call_VornaEngine_Transform_get_localRotation(self->cachedTransform);
}
void Game_PanWithMouse_Update(Game_PanWithMouse_t* self, const ZentuMethod*)
{
    if (!Alive(self->cachedTransform))
        return;
    if (self->range < 0.1f)
        self->range = 0.1f;
    const V3 p = Call_VornaEngine_Input_get_mousePosition();
    const float hw = float(ScreenWidth()) * 0.5f, hh = float(ScreenHeight()) * 0.5f;
    if (hw <= 0 || hh <= 0)
        return;
    const float x = std::fmax(-1.0f, std::fmin(1.0f, (p.x - hw) / hw / self->range));
    const float y = std::fmax(-1.0f, std::fmin(1.0f, (p.y - hh) / hh / self->range));
    self->current = Call_VornaEngine_Vector2_Lerp_VornaEngine_Vector2_VornaEngine_Vector2_Single(
        self->current, V2{x, y}, Call_Game_UnscaledClock_get_deltaTime() * 5.0f);
    Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(
        self->cachedTransform, QuatMul(self->startRotation, ExamplesEuler(-self->current.y * self->degrees.y,
                                                                          self->current.x * self->degrees.x, 0.0f)));
}

// Shader quality.
void Game_ShaderQuality_ctor(Game_ShaderQuality_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->currentLevel = 600;
}
void Game_ShaderQuality_Update(Game_ShaderQuality_t* self, const ZentuMethod*)
{
    const int32_t q = (Call_VornaEngine_QualitySettings_GetQualityLevel() + 1) * 100;
    if (q == self->currentLevel)
        return;
    self->currentLevel = q;
    Call_VornaEngine_Shader_set_globalMaximumLOD_Int32(q);
}

// Spin.
void Game_Spin_ctor(Game_Spin_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->rotationsPerSecond = V3{0, 0.1f, 0};
}
void Game_Spin_Start(Game_Spin_t* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    self->body = Component<VornaEngine_Rigidbody_t>(GameObjectOf(self));
}
void Game_Spin_Update(Game_Spin_t* self, const ZentuMethod*)
{
    if (!Alive(self->body))
        Call_Game_Spin_ApplyDelta_Single(self, Call_VornaEngine_Time_get_deltaTime());
}
void Game_Spin_FixedUpdate(Game_Spin_t* self, const ZentuMethod*)
{
    if (Alive(self->body))
        Call_Game_Spin_ApplyDelta_Single(self, Call_VornaEngine_Time_get_deltaTime());
}
void Game_Spin_ApplyDelta_Single(Game_Spin_t* self, float delta, const ZentuMethod*)
{
    const float k = delta * 360.0f;
    const Quat q =
        ExamplesEuler(self->rotationsPerSecond.x * k, self->rotationsPerSecond.y * k, self->rotationsPerSecond.z * k);
    if (Alive(self->body))
        Call_VornaEngine_Rigidbody_MoveRotation_VornaEngine_Quaternion(
            self->body, QuatMul(Call_VornaEngine_Rigidbody_get_rotation(self->body), q));
    else
    {
        Transform* t = Alive(self->cachedTransform) ? self->cachedTransform : TransformOf(self);
        Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(
            t, QuatMul(Call_VornaEngine_Transform_get_rotation(t), q));
    }
}

// Window auto-yaw and drag tilt.
void Game_WindowAutoYaw_ctor(Game_WindowAutoYaw_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->yawAmount = 20.0f;
}
void Game_WindowAutoYaw_Start(Game_WindowAutoYaw_t* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    if (!Alive(self->referenceCamera))
        self->referenceCamera = Call_Game_MivuTools_CameraForLayer_Int32(LayerOf(GameObjectOf(self)));
}
void Game_WindowAutoYaw_Update(Game_WindowAutoYaw_t* self, const ZentuMethod*)
{
    if (!Alive(self->referenceCamera) || !Alive(self->cachedTransform))
        return;
    const V3 p = Call_VornaEngine_Camera_WorldToViewportPoint_VornaEngine_Vector3(self->referenceCamera,
                                                                                  WorldPosition(self->cachedTransform));
    Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(
        self->cachedTransform, ExamplesEuler(0.0f, (p.x * 2.0f - 1.0f) * self->yawAmount, 0.0f));
}
void Game_WindowAutoYaw_OnDisable(Game_WindowAutoYaw_t* self, const ZentuMethod*)
{
    if (Alive(self->cachedTransform))
        Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(self->cachedTransform,
                                                                            Call_VornaEngine_Quaternion_get_identity());
}
void Game_WindowDragTilt_ctor(Game_WindowDragTilt_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->degrees = 30.0f;
}
void Game_WindowDragTilt_Start(Game_WindowDragTilt_t* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
    self->lastPosition = WorldPosition(self->cachedTransform);
}
void Game_WindowDragTilt_Update(Game_WindowDragTilt_t* self, const ZentuMethod*)
{
    if (!Alive(self->cachedTransform))
        return;
    const V3 position = WorldPosition(self->cachedTransform);
    const V3 delta = Sub(position, self->lastPosition);
    self->lastPosition = position;
    self->angle += delta.x * self->degrees;
    self->angle = Call_Game_LayoutMath_SpringStep_Single_Single_Single_Single(self->angle, 0.0f, 20.0f,
                                                                              Call_VornaEngine_Time_get_deltaTime());
    Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(self->cachedTransform,
                                                                        ExamplesEuler(0.0f, 0.0f, -self->angle));
}

// Chat input.
void Game_ChatInput_ctor(Game_ChatInput_t* self, const ZentuMethod*) { Call_VornaEngine_MonoBehaviour_ctor(self); }
void Game_ChatInput_Start(Game_ChatInput_t* self, const ZentuMethod*)
{
    self->input = Component<Game_UIInput_t>(GameObjectOf(self));
    if (self->input != nullptr && Alive(self->input->label))
        Call_Game_UILabel_set_lineLimit_Int32(self->input->label, 1);
    if (self->fillWithDummyData && Alive(self->textList))
    {
        for (int32_t i = 0; i < 30; ++i)
        {
            ManagedString* line = Join(i % 2 == 0 ? UI_TEXT(ChatInput_DummyEven) : UI_TEXT(ChatInput_DummyOdd),
                                       UI_TEXT(ChatInput_DummyText));
            Call_Game_TextList_Add_String(self->textList, Join(Join(line, IntText(i)), UI_TEXT(ChatInput_DummyEnd)));
        }
    }
}
void Game_ChatInput_OnSubmit(Game_ChatInput_t* self, const ZentuMethod*)
{
    if (!Alive(self->textList) || !Alive(self->input))
        return;
    ManagedString* line = Call_Game_MivuText_StripSymbols_String(Call_Game_UIInput_get_value(self->input));
    if (Call_System_String_IsNullOrEmpty_String(line))
        return;
    Call_Game_TextList_Add_String(self->textList, line);
    Call_Game_UIInput_set_value_String(self->input, tween::NewText(""));
    Call_Game_UIInput_set_isSelected_Boolean(self->input, false);
}

// Download texture: the request travels as the coroutine's current value, so the collector sees it
// while the download runs.
void Game_DownloadTexture_ctor(Game_DownloadTexture_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->url = tween::NewText("");
}
bool Game_DownloadTexture_U3CStartU3Ec_Iterator_MoveNext(Game_DownloadTexture_U3CStartU3Ec_Iterator_t* self,
                                                         const ZentuMethod*)
{
    Game_DownloadTexture_t* owner = self->m_This;
    switch (self->m_State)
    {
    case 0:
        return zentu::gen::Yield(self, 1, Obj(New_VornaEngine_WWW_String(owner->url)));
    case 1:
    {
        auto* request = reinterpret_cast<VornaEngine_WWW_t*>(self->m_Current);
        owner->downloaded = Call_VornaEngine_WWW_get_texture(request);
        if (Alive(owner->downloaded))
        {
            auto* widget = Component<Game_TextureWidget_t>(GameObjectOf(owner));
            if (widget != nullptr)
                CallVirtual_Game_Widget_set_mainTexture_VornaEngine_Texture(
                    widget, reinterpret_cast<Texture*>(owner->downloaded));
        }
        Call_VornaEngine_WWW_Dispose(request);
        return zentu::gen::Finish(self);
    }
    default:
        return zentu::gen::Finish(self);
    }
}
void Game_DownloadTexture_OnDestroy(Game_DownloadTexture_t* self, const ZentuMethod*)
{
    if (Alive(self->downloaded))
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(self->downloaded));
}

// Drag and drop example.
void Game_DragDropItemExample_ctor(Game_DragDropItemExample_t* self, const ZentuMethod*)
{
    Call_Game_DragAndDropItem_ctor(self);
}
void Game_DragDropItemExample_ReleaseOn_VornaEngine_GameObject(Game_DragDropItemExample_t* self, GameObject* surface,
                                                               const ZentuMethod*)
{
    auto* marker = Alive(surface) ? Component<Game_DragDropSurfaceExample_t>(surface) : nullptr;
    if (marker == nullptr)
    {
        Call_Game_DragAndDropItem_ReleaseOn_VornaEngine_GameObject(self, surface);
        return;
    }
    GameObject* placed =
        Call_Game_MivuTools_CreateChild_VornaEngine_GameObject_VornaEngine_GameObject(surface, self->prefab);
    const VornaEngine_RaycastHit_t hit = Statics_Game_UICamera()->lastHit;
    Transform* t = Call_VornaEngine_GameObject_get_transform(placed);
    SetWorldPosition(t, hit.m_Point);
    if (marker->rotatePlacedObject)
        Call_VornaEngine_Transform_set_rotation_VornaEngine_Quaternion(
            t, QuatMul(Call_VornaEngine_Quaternion_LookRotation_VornaEngine_Vector3(hit.m_Normal),
                       ExamplesEuler(90.0f, 0.0f, 0.0f)));
    Call_Game_MivuTools_DestroySafely_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(GameObjectOf(self)));
}
void Game_DragDropSurfaceExample_ctor(Game_DragDropSurfaceExample_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}

// Play idle animations.
void Game_PlayIdleAnimations_ctor(Game_PlayIdleAnimations_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->breakClips = New_System_Collections_Generic_List_1_VornaEngine_AnimationClip();
}
void Game_PlayIdleAnimations_Start(Game_PlayIdleAnimations_t* self, const ZentuMethod*)
{
    auto* found = Call_VornaEngine_Component_GetComponentInChildren_System_Type(
        self, TypeObject(zentu::gen::kType_VornaEngine_Animation));
    self->animation = Alive(found) ? reinterpret_cast<VornaEngine_Animation_t*>(found) : nullptr;
    if (self->animation == nullptr)
    {
        LogWarning(Join(Call_Game_MivuTools_HierarchyPath_VornaEngine_GameObject(GameObjectOf(self)),
                        UI_TEXT(PlayIdleAnimations_NoAnimation)));
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(self));
        return;
    }
    ManagedString* idle = UI_TEXT(PlayIdleAnimations_IdleName);
    const int32_t count = Call_VornaEngine_Animation_GetStateCount(self->animation);
    for (int32_t i = 0; i < count; ++i)
    {
        VornaEngine_AnimationState_t* state = Call_VornaEngine_Animation_GetStateAtIndex_Int32(self->animation, i);
        ManagedString* name = Call_VornaEngine_AnimationState_get_name(state);
        if (Call_System_String_op_Equality_String_String(name, idle))
        {
            Call_VornaEngine_AnimationState_set_layer_Int32(state, 0);
            self->idleClip = Call_VornaEngine_AnimationState_get_clip(state);
            Call_VornaEngine_Animation_Play_String(self->animation, name);
        }
        else if (name != nullptr &&
                 Call_System_String_StartsWith_String(reinterpret_cast<System_String_t*>(name), idle))
        {
            Call_VornaEngine_AnimationState_set_layer_Int32(state, 1);
            Call_System_Collections_Generic_List_1_VornaEngine_AnimationClip_Add_T(
                self->breakClips, Call_VornaEngine_AnimationState_get_clip(state));
        }
    }
    if (Call_System_Collections_Generic_List_1_VornaEngine_AnimationClip_get_Count(self->breakClips) == 0)
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(self));
}
void Game_PlayIdleAnimations_Update(Game_PlayIdleAnimations_t* self, const ZentuMethod*)
{
    const float now = Call_VornaEngine_Time_get_time();
    if (!(self->nextBreakTime < now) || !Alive(self->animation))
        return;
    const int32_t count = Call_System_Collections_Generic_List_1_VornaEngine_AnimationClip_get_Count(self->breakClips);
    if (count == 0)
        return;
    VornaEngine_AnimationClip_t* clip = nullptr;
    if (count == 1)
    {
        clip = Call_System_Collections_Generic_List_1_VornaEngine_AnimationClip_get_Item_Int32(self->breakClips, 0);
        self->nextBreakTime = now + (Alive(clip) ? Call_VornaEngine_AnimationClip_get_length(clip) : 0.0f) +
                              Call_VornaEngine_Random_Range_Single_Single(5.0f, 15.0f);
    }
    else
    {
        int32_t i = Call_VornaEngine_Random_Range_Int32_Int32(0, count - 1);
        if (i == self->lastIndex)
        {
            ++i;
            if (i >= count)
                i = 0;
        }
        self->lastIndex = i;
        clip = Call_System_Collections_Generic_List_1_VornaEngine_AnimationClip_get_Item_Int32(self->breakClips, i);
        self->nextBreakTime = now + (Alive(clip) ? Call_VornaEngine_AnimationClip_get_length(clip) : 0.0f) +
                              Call_VornaEngine_Random_Range_Single_Single(2.0f, 8.0f);
    }
    if (Alive(clip))
        Call_VornaEngine_Animation_CrossFade_String(
            self->animation, Call_VornaEngine_Object_get_name(reinterpret_cast<VornaEngine_Object_t*>(clip)));
}

// Set colour on selection: the popup's item texts to the engine's colour constants.
void Game_SetColorOnSelection_ctor(Game_SetColorOnSelection_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
}
void Game_SetColorOnSelection_OnSelectionChange(Game_SetColorOnSelection_t* self, const ZentuMethod*)
{
    Game_UIPopupList_t* popup = Statics_Game_UIPopupList()->current;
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
        for (int32_t i = 0; i < 7; ++i)
            Call_System_Collections_Generic_Dictionary_2_String_Int32_set_Item_TKey_TValue(table, names[i], i);
        statics->colorIndex = table;
    }
    ManagedString* value = Call_Game_UIPopupList_get_value(popup);
    int32_t index = -1;
    if (value == nullptr || !Call_System_Collections_Generic_Dictionary_2_String_Int32_TryGetValue_TKey_TValueRef(
                                statics->colorIndex, value, &index))
        return;
    if (!Alive(self->widget))
        self->widget = Component<Game_Widget_t>(GameObjectOf(self));
    if (self->widget == nullptr)
        return;
    Colour c{};
    switch (index)
    {
    case 0:
        c = Call_VornaEngine_Color_get_white();
        break;
    case 1:
        c = Call_VornaEngine_Color_get_red();
        break;
    case 2:
        c = Call_VornaEngine_Color_get_green();
        break;
    case 3:
        c = Call_VornaEngine_Color_get_blue();
        break;
    case 4:
        c = Call_VornaEngine_Color_get_yellow();
        break;
    case 5:
        c = Call_VornaEngine_Color_get_cyan();
        break;
    default:
        c = Call_VornaEngine_Color_get_magenta();
        break;
    }
    Call_Game_Widget_set_color_VornaEngine_Color(self->widget, c);
}

// Slider colours.
void Game_SliderColors_ctor(Game_SliderColors_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    ManagedArray* colors = NewArray(zentu::gen::kType_VornaEngine_Color, 3);
    At<Colour>(colors, 0) = Call_VornaEngine_Color_get_red();
    At<Colour>(colors, 1) = Call_VornaEngine_Color_get_yellow();
    At<Colour>(colors, 2) = Call_VornaEngine_Color_get_green();
    self->colors = reinterpret_cast<decltype(self->colors)>(colors);
}
void Game_SliderColors_Start(Game_SliderColors_t* self, const ZentuMethod*)
{
    self->bar = Component<Game_ProgressBar_t>(GameObjectOf(self));
    Call_Game_SliderColors_Update(self);
}
void Game_SliderColors_Update(Game_SliderColors_t* self, const ZentuMethod*)
{
    auto* colors = reinterpret_cast<ManagedArray*>(self->colors);
    const int32_t n = colors != nullptr ? Length(colors) : 0;
    if (!Alive(self->target) || n == 0 || !Alive(self->bar))
        return;
    const float v = Call_Game_ProgressBar_get_value(self->bar) * float(n - 1);
    const int32_t i = FloorToInt(v);
    Colour c;
    if (i < 0)
        c = At<Colour>(colors, 0);
    else if (i + 1 < n)
        c = Call_VornaEngine_Color_Lerp_VornaEngine_Color_VornaEngine_Color_Single(
            At<Colour>(colors, i), At<Colour>(colors, i + 1), v - float(i));
    else if (i < n)
        c = At<Colour>(colors, i);
    else
        c = At<Colour>(colors, n - 1);
    c.a = Call_Game_Widget_get_color(self->target).a;
    Call_Game_Widget_set_color_VornaEngine_Color(self->target, c);
}

// Spin with mouse.
void Game_SpinWithMouse_ctor(Game_SpinWithMouse_t* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    self->speed = 1.0f;
}
void Game_SpinWithMouse_Start(Game_SpinWithMouse_t* self, const ZentuMethod*)
{
    self->cachedTransform = TransformOf(self);
}
void Game_SpinWithMouse_OnDrag_VornaEngine_Vector2(Game_SpinWithMouse_t* self, V2 delta, const ZentuMethod*)
{
    if (auto* touch = Statics_Game_UICamera()->currentTouch; touch != nullptr)
        touch->clickMode = kClickNever;
    Transform* t = Alive(self->target) ? self->target : TransformOf(self);
    Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(
        t, QuatMul(ExamplesEuler(0.0f, -0.5f * delta.x * self->speed, 0.0f),
                   Call_VornaEngine_Transform_get_localRotation(t)));
}
void Game_SpinWithMouse_NotifySceneObject(Game_SpinWithMouse_t* self, const ZentuMethod*)
{
    if (auto* touch = Statics_Game_UICamera()->currentTouch; touch != nullptr)
        touch->clickMode = kClickAlways;
    if (!Call_System_String_op_Equality_String_String(Call_VornaEngine_Application_get_loadedLevelName(),
                                                      UI_TEXT(SpinWithMouse_SceneName)))
        return;
    GameObject* stage = Call_VornaEngine_GameObject_Find_String(UI_TEXT(SpinWithMouse_ObjectName));
    if (Alive(stage))
        Call_VornaEngine_GameObject_SendMessage_String_Object(stage, UI_TEXT(SpinWithMouse_MessageName),
                                                              Obj(self->cachedTransform));
}
