// Game.MivuTools, second half: UI sounds and their volume, files under the persistent data path, box
// colliders fitted to widgets, type names, children made from prefabs, hit depths and depth shifting,
// branches of the hierarchy activated, attached, snapped and messaged.
#include <algorithm>
#include <limits>
#include <vector>

#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace
{
using BoxCollider = VornaEngine_BoxCollider_t;
using AudioListener = VornaEngine_AudioListener_t;
using Source = VornaEngine_AudioSource_t;

ManagedArray* ComponentsBelow(GameObject* g, int32_t typeIndex, bool includeInactive)
{
    return Call_VornaEngine_GameObject_GetComponentsInternal_System_Type_Boolean_Boolean_Boolean_Boolean(
        g, TypeObject(typeIndex), true, true, includeInactive, false);
}
bool ActiveAndEnabled(const void* behaviour)
{
    return Call_Game_MivuTools_GetActive_VornaEngine_Behaviour(
        reinterpret_cast<VornaEngine_Behaviour_t*>(const_cast<void*>(behaviour)));
}
// A file name of the persistent folder itself: no folder parts, no parent or current folder, no drive.
bool PlainFileName(ManagedString* name)
{
    if (name == nullptr || name->length == 0)
        return false;
    for (int32_t i = 0; i < name->length; ++i)
    {
        const char16_t c = name->chars[i];
        if (c == u'/' || c == u'\\' || c == u':' || c == 0)
            return false;
    }
    const bool dots = (name->length == 1 && name->chars[0] == u'.') ||
                      (name->length == 2 && name->chars[0] == u'.' && name->chars[1] == u'.');
    return !dots;
}
ManagedString* FilePath(ManagedString* name)
{
    return Join(Join(Call_VornaEngine_Application_get_persistentDataPath(), UI_TEXT(MivuTools_PathSeparator)), name);
}
bool StartsWith(ManagedString* text, ManagedString* prefix)
{
    if (text->length < prefix->length)
        return false;
    for (int32_t i = 0; i < prefix->length; ++i)
        if (text->chars[i] != prefix->chars[i])
            return false;
    return true;
}
ManagedString* MivuToolsBranchTail(ManagedString* text, int32_t from)
{
    return zentu::vm::ZentuStringNewUtf16(text->chars + from, text->length - from);
}
} // namespace

// Sound.
float Game_MivuTools_get_effectsVolume(const ZentuMethod*)
{
    auto* s = Statics_Game_MivuTools();
    if (!s->volumeLoaded)
    {
        s->volumeLoaded = true;
        s->volume = Call_VornaEngine_PlayerPrefs_GetFloat_String_Single(UI_TEXT(MivuTools_VolumeKey), 1.0f);
    }
    return s->volume;
}
void Game_MivuTools_set_effectsVolume_Single(float value, const ZentuMethod*)
{
    auto* s = Statics_Game_MivuTools();
    if (value == s->volume)
        return;
    s->volumeLoaded = true;
    s->volume = value;
    Call_VornaEngine_PlayerPrefs_SetFloat_String_Single(UI_TEXT(MivuTools_VolumeKey), value);
}
bool Game_MivuTools_get_canUseFiles(const ZentuMethod*)
{
    const int32_t platform = Call_VornaEngine_Application_get_platform();
    return platform != 3 && platform != 5;
}
VornaEngine_AudioSource_t* Game_MivuTools_PlayClip_VornaEngine_AudioClip(VornaEngine_AudioClip_t* clip,
                                                                         const ZentuMethod*)
{
    return Call_Game_MivuTools_PlayClip_VornaEngine_AudioClip_Single_Single(clip, 1.0f, 1.0f);
}
VornaEngine_AudioSource_t* Game_MivuTools_PlayClip_VornaEngine_AudioClip_Single(VornaEngine_AudioClip_t* clip,
                                                                                float volume, const ZentuMethod*)
{
    return Call_Game_MivuTools_PlayClip_VornaEngine_AudioClip_Single_Single(clip, volume, 1.0f);
}
VornaEngine_AudioSource_t* Game_MivuTools_PlayClip_VornaEngine_AudioClip_Single_Single(VornaEngine_AudioClip_t* clip,
                                                                                       float volume, float pitch,
                                                                                       const ZentuMethod*)
{
    const float v = Call_Game_MivuTools_get_effectsVolume();
    if (!Alive(clip) || !(v * volume > 0.01f))
        return nullptr;
    auto* s = Statics_Game_MivuTools();
    if (!Alive(s->cachedListener) || !ActiveAndEnabled(s->cachedListener))
    {
        auto* found = FindObjectOf<AudioListener>();
        if (!Alive(found))
        {
            Camera* cam = Call_VornaEngine_Camera_get_main();
            if (!Alive(cam))
                cam = FindObjectOf<Camera>();
            if (Alive(cam))
                found = AddComponent<AudioListener>(GameObjectOf(cam));
        }
        s->cachedListener = found;
    }
    AudioListener* listener = s->cachedListener;
    if (!Alive(listener) || !ActiveAndEnabled(listener))
        return nullptr;
    GameObject* go = GameObjectOf(listener);
    Source* source = Component<Source>(go);
    if (source == nullptr)
        source = AddComponent<Source>(go);
    Call_VornaEngine_AudioSource_set_pitch_Single(source, pitch);
    Call_VornaEngine_AudioSource_PlayOneShot_VornaEngine_AudioClip_Single(source, clip, v * volume);
    return source;
}

// Names.
ManagedString* Game_MivuTools_HierarchyPath_VornaEngine_GameObject(GameObject* g, const ZentuMethod*)
{
    Transform* t = Call_VornaEngine_GameObject_get_transform(zentu::gen::NotNull(g));
    ManagedString* path = Call_VornaEngine_Object_get_name(g);
    for (Transform* up = ParentOf(t); Alive(up); up = ParentOf(up))
        path = Join(Join(Call_VornaEngine_Object_get_name(up), UI_TEXT(MivuTools_PathSeparator)), path);
    return path;
}
ManagedString* Game_MivuTools_ShortTypeName_Object(zentu::vm::ManagedObject* value, const ZentuMethod*)
{
    if (value == nullptr)
        return UI_TEXT(MivuTools_NullName);
    ManagedString* full =
        Call_System_Type_get_FullName(Call_System_Object_GetType(reinterpret_cast<System_Object_t*>(value)));
    if (StartsWith(full, UI_TEXT(MivuTools_PrefixGame)))
        return MivuToolsBranchTail(full, UI_TEXT(MivuTools_PrefixGame)->length);
    if (StartsWith(full, UI_TEXT(MivuTools_PrefixEngine)))
        return MivuToolsBranchTail(full, UI_TEXT(MivuTools_PrefixEngine)->length);
    return full;
}

// Colliders.
VornaEngine_BoxCollider_t* Game_MivuTools_EnsureBoxCollider_VornaEngine_GameObject(GameObject* g, const ZentuMethod*)
{
    return Call_Game_MivuTools_EnsureBoxCollider_VornaEngine_GameObject_Boolean(g, false);
}
VornaEngine_BoxCollider_t*
Game_MivuTools_EnsureBoxCollider_VornaEngine_GameObject_Boolean(GameObject* g, bool includeInactive, const ZentuMethod*)
{
    if (!Alive(g))
        return nullptr;
    auto* c = Component<VornaEngine_Collider_t>(g);
    BoxCollider* box = As<BoxCollider>(c);
    if (box == nullptr)
    {
        if (c != nullptr)
        {
            if (Playing())
                Call_VornaEngine_Object_Destroy_VornaEngine_Object(c);
            else
                Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(c);
        }
        box = AddComponent<BoxCollider>(g);
        Call_VornaEngine_Collider_set_isTrigger_Boolean(box, true);
        if (Widget* w = Component<Widget>(g))
            w->fitBoxCollider = true;
    }
    Call_Game_MivuTools_FitBoxCollider_VornaEngine_BoxCollider_Boolean(box, includeInactive);
    return box;
}
void Game_MivuTools_FitBoxCollider_VornaEngine_GameObject(GameObject* g, const ZentuMethod*)
{
    Call_Game_MivuTools_FitBoxCollider_VornaEngine_GameObject_Boolean(g, false);
}
void Game_MivuTools_FitBoxCollider_VornaEngine_GameObject_Boolean(GameObject* g, bool includeInactive,
                                                                  const ZentuMethod*)
{
    if (!Alive(g))
        return;
    if (BoxCollider* box = Component<BoxCollider>(g))
        Call_Game_MivuTools_FitBoxCollider_VornaEngine_BoxCollider_Boolean(box, includeInactive);
}
void Game_MivuTools_FitBoxCollider_VornaEngine_BoxCollider(BoxCollider* box, const ZentuMethod*)
{
    Call_Game_MivuTools_FitBoxCollider_VornaEngine_BoxCollider_Boolean(box, false);
}
void Game_MivuTools_FitBoxCollider_VornaEngine_BoxCollider_Boolean(BoxCollider* box, bool includeInactive,
                                                                   const ZentuMethod*)
{
    if (!Alive(box))
        return;
    GameObject* g = GameObjectOf(box);
    if (Widget* w = Component<Widget>(g))
    {
        const V4 r = CallVirtual_Game_Widget_get_drawRect(w);
        Call_VornaEngine_BoxCollider_set_center_VornaEngine_Vector3(box, V3{(r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f, 0});
        Call_VornaEngine_BoxCollider_set_size_VornaEngine_Vector3(box, V3{r.z - r.x, r.w - r.y, 0});
        return;
    }
    Transform* t = TransformOf(box);
    const Bounds b = Call_Game_LayoutMath_WidgetBoundsRelative_VornaEngine_Transform_VornaEngine_Transform_Boolean(
        t, t, includeInactive);
    Call_VornaEngine_BoxCollider_set_center_VornaEngine_Vector3(box, b.m_Center);
    Call_VornaEngine_BoxCollider_set_size_VornaEngine_Vector3(box, V3{b.m_Extents.x * 2.0f, b.m_Extents.y * 2.0f, 0});
}

// Children.
VornaEngine_GameObject_t* Game_MivuTools_CreateChild_VornaEngine_GameObject_Boolean(GameObject* parent, bool,
                                                                                    const ZentuMethod*)
{
    return Call_Game_MivuTools_CreateChild_VornaEngine_GameObject(parent);
}
VornaEngine_GameObject_t* Game_MivuTools_CreateChild_VornaEngine_GameObject_VornaEngine_GameObject(GameObject* parent,
                                                                                                   GameObject* prefab,
                                                                                                   const ZentuMethod*)
{
    auto* copy =
        Call_VornaEngine_Object_Instantiate_VornaEngine_Object(reinterpret_cast<VornaEngine_Object_t*>(prefab));
    GameObject* go = As<GameObject>(copy);
    if (Alive(go) && Alive(parent))
    {
        Transform* t = Call_VornaEngine_GameObject_get_transform(go);
        Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(t,
                                                                    Call_VornaEngine_GameObject_get_transform(parent));
        SetLocalPosition(t, V3{0, 0, 0});
        Call_VornaEngine_Transform_set_localRotation_VornaEngine_Quaternion(t,
                                                                            Call_VornaEngine_Quaternion_get_identity());
        SetLocalScale(t, V3{1, 1, 1});
        Call_VornaEngine_GameObject_set_layer_Int32(go, LayerOf(parent));
    }
    return go;
}
Game_AtlasSprite_t* Game_MivuTools_AddAtlasSprite_VornaEngine_GameObject_Game_Atlas_String(GameObject* g,
                                                                                           Game_Atlas_t* atlas,
                                                                                           ManagedString* spriteName,
                                                                                           const ZentuMethod*)
{
    Game_SpriteRecord_t* record = Alive(atlas) ? Call_Game_Atlas_GetSprite_String(atlas, spriteName) : nullptr;
    GameObject* child = Call_Game_MivuTools_CreateChild_VornaEngine_GameObject(g);
    auto* sprite = AddComponent<Game_AtlasSprite_t>(child);
    Call_VornaEngine_Object_set_name_String(child, Call_Game_MivuTools_ShortTypeName_Object(Obj(sprite)));
    Call_Game_Widget_set_width_Int32(sprite, 100);
    Call_Game_Widget_set_height_Int32(sprite, 100);
    Call_Game_Widget_set_depth_Int32(sprite, Call_Game_MivuTools_NextFreeDepth_VornaEngine_GameObject(g));
    CallVirtual_Game_AtlasSprite_set_kind_Game_AtlasSprite_SpriteKind(
        sprite, record != nullptr && Call_Game_SpriteRecord_get_hasBorder(record) ? 1 : 0);
    Call_Game_AtlasSprite_set_atlas_Game_Atlas(sprite, atlas);
    Call_Game_AtlasSprite_set_spriteName_String(sprite, spriteName);
    return sprite;
}
VornaEngine_GameObject_t* Game_MivuTools_TopmostObject_VornaEngine_GameObject(GameObject* g, const ZentuMethod*)
{
    Transform* t = Call_VornaEngine_GameObject_get_transform(zentu::gen::NotNull(g));
    while (Alive(ParentOf(t)))
        t = ParentOf(t);
    return GameObjectOf(t);
}

// Depths.
int32_t Game_MivuTools_HitDepth_VornaEngine_GameObject(GameObject* g, const ZentuMethod*)
{
    if (Widget* w = Component<Widget>(g))
        return Call_Game_Widget_get_hitDepth(w);
    ManagedArray* widgets = ComponentsBelow(g, zentu::gen::kType_Game_Widget, false);
    if (widgets == nullptr || Length(widgets) == 0)
        return 0;
    int32_t best = std::numeric_limits<int32_t>::max();
    for (int32_t i = 0; i < Length(widgets); ++i)
    {
        Widget* w = At<Widget*>(widgets, i);
        if (Enabled(w))
            best = std::min(best, Call_Game_Widget_get_hitDepth(w));
    }
    return best;
}
int32_t Game_MivuTools_NextFreeDepth_VornaEngine_GameObject_Boolean(GameObject* g, bool skipCollidable,
                                                                    const ZentuMethod*)
{
    if (!skipCollidable)
        return Call_Game_MivuTools_NextFreeDepth_VornaEngine_GameObject(g);
    ManagedArray* widgets = ComponentsBelow(g, zentu::gen::kType_Game_Widget, false);
    int32_t highest = -1;
    for (int32_t i = 0; widgets != nullptr && i < Length(widgets); ++i)
    {
        Widget* w = At<Widget*>(widgets, i);
        GameObject* owner = GameObjectOf(w);
        if (owner != g && Alive(Call_VornaEngine_Component_get_collider(reinterpret_cast<VornaEngine_Component_t*>(w))))
            continue;
        highest = std::max(highest, w->depthField);
    }
    return highest + 1;
}
int32_t Game_MivuTools_ShiftDepth_VornaEngine_GameObject_Int32(GameObject* g, int32_t delta, const ZentuMethod*)
{
    if (!Alive(g))
        return 0;
    if (Component<Panel>(g) != nullptr)
    {
        ManagedArray* panels = ComponentsBelow(g, zentu::gen::kType_Game_Panel, true);
        for (int32_t i = 0; i < Length(panels); ++i)
        {
            Panel* p = At<Panel*>(panels, i);
            Call_Game_Panel_set_depth_Int32(p, p->depthField + delta);
        }
        return 1;
    }
    ManagedArray* widgets = ComponentsBelow(g, zentu::gen::kType_Game_Widget, true);
    for (int32_t i = 0; widgets != nullptr && i < Length(widgets); ++i)
    {
        Widget* w = At<Widget*>(widgets, i);
        Call_Game_Widget_set_depth_Int32(w, w->depthField + delta);
    }
    return 2;
}
namespace
{
void ShiftAndCompact(GameObject* g, int32_t delta)
{
    const int32_t what = Call_Game_MivuTools_ShiftDepth_VornaEngine_GameObject_Int32(g, delta);
    if (what == 1)
        Call_Game_MivuTools_CompactPanelDepths();
    else if (what == 2)
        Call_Game_MivuTools_CompactWidgetDepths();
}
} // namespace
void Game_MivuTools_RaiseToFront_VornaEngine_GameObject(GameObject* g, const ZentuMethod*) { ShiftAndCompact(g, 1000); }
void Game_MivuTools_LowerToBack_VornaEngine_GameObject(GameObject* g, const ZentuMethod*) { ShiftAndCompact(g, -1000); }
void Game_MivuTools_CompactAllDepths(const ZentuMethod*)
{
    Call_Game_MivuTools_CompactWidgetDepths();
    Call_Game_MivuTools_CompactPanelDepths();
}
// Widget depths renumbered in one running sequence, panel after panel; equal old depths share a new one.
void Game_MivuTools_CompactWidgetDepths(const ZentuMethod*)
{
    ManagedArray* found =
        Call_VornaEngine_Object_FindObjectsOfType_System_Type(TypeObject(zentu::gen::kType_Game_Widget));
    const int32_t n = Length(found);
    if (n == 0)
        return;
    std::vector<Widget*> sorted;
    for (int32_t i = 0; i < n; ++i)
        sorted.push_back(At<Widget*>(found, i));
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](Widget* a, Widget* b)
                     { return Call_Game_Widget_CompareByPanelThenDepth_Game_Widget_Game_Widget(a, b) < 0; });
    int32_t next = 0;
    int32_t previous = sorted[0]->depthField;
    for (Widget* w : sorted)
    {
        const int32_t old = w->depthField;
        if (old != previous)
            ++next;
        previous = old;
        Call_Game_Widget_set_depth_Int32(w, next);
    }
}

// Destruction and messages.
void Game_MivuTools_DestroyNow_VornaEngine_Object(VornaEngine_Object_t* obj, const ZentuMethod*)
{
    if (!Alive(obj))
        return;
    if (Call_VornaEngine_Application_get_isEditor())
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(obj);
    else
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(obj);
}
void Game_MivuTools_SendToAll_String(ManagedString* message, const ZentuMethod*)
{
    ManagedArray* all =
        Call_VornaEngine_Object_FindObjectsOfType_System_Type(TypeObject(zentu::gen::kType_VornaEngine_GameObject));
    for (int32_t i = 0; i < Length(all); ++i)
        Call_VornaEngine_GameObject_SendMessage_String_VornaEngine_SendMessageOptions(At<GameObject*>(all, i), message,
                                                                                      1);
}
void Game_MivuTools_SendToAll_String_Object(ManagedString* message, zentu::vm::ManagedObject* argument,
                                            const ZentuMethod*)
{
    ManagedArray* all =
        Call_VornaEngine_Object_FindObjectsOfType_System_Type(TypeObject(zentu::gen::kType_VornaEngine_GameObject));
    for (int32_t i = 0; i < Length(all); ++i)
        Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(At<GameObject*>(all, i),
                                                                                             message, argument, 1);
}

// Branches.
void Game_MivuTools_ActivateBranch_VornaEngine_Transform(Transform* t, const ZentuMethod*)
{
    GameObject* g = GameObjectOf(t);
    Call_VornaEngine_GameObject_SetActive_Boolean(g, true);
    const int32_t n = Call_VornaEngine_Transform_get_childCount(t);
    for (int32_t i = 0; i < n; ++i)
        if (Call_VornaEngine_GameObject_get_activeSelf(GameObjectOf(Call_VornaEngine_Transform_GetChild_Int32(t, i))))
            return;
    for (int32_t i = 0; i < n; ++i)
        Call_Game_MivuTools_ActivateBranch_VornaEngine_Transform(Call_VornaEngine_Transform_GetChild_Int32(t, i));
}
void Game_MivuTools_DeactivateBranch_VornaEngine_Transform(Transform* t, const ZentuMethod*)
{
    Call_VornaEngine_GameObject_SetActive_Boolean(GameObjectOf(t), false);
}
void Game_MivuTools_SetBranchActive_VornaEngine_GameObject_Boolean(GameObject* g, bool state, const ZentuMethod*)
{
    if (!Alive(g))
        return;
    if (!state)
    {
        Call_VornaEngine_GameObject_SetActive_Boolean(g, false);
        return;
    }
    Transform* t = Call_VornaEngine_GameObject_get_transform(g);
    Call_Game_MivuTools_ActivateBranch_VornaEngine_Transform(t);
    Call_Game_MivuTools_AttachWidgetsToPanels_VornaEngine_Transform(t);
}
void Game_MivuTools_AttachWidgetsToPanels_VornaEngine_Transform(Transform* t, const ZentuMethod*)
{
    if (Widget* w = Component<Widget>(GameObjectOf(t)))
        Call_Game_Widget_FindOrCreatePanel(w);
    const int32_t n = Call_VornaEngine_Transform_get_childCount(t);
    for (int32_t i = 0; i < n; ++i)
        Call_Game_MivuTools_AttachWidgetsToPanels_VornaEngine_Transform(
            Call_VornaEngine_Transform_GetChild_Int32(t, i));
}
void Game_MivuTools_SetChildrenActive_VornaEngine_GameObject_Boolean(GameObject* g, bool state, const ZentuMethod*)
{
    Transform* t = Call_VornaEngine_GameObject_get_transform(zentu::gen::NotNull(g));
    const int32_t n = Call_VornaEngine_Transform_get_childCount(t);
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* child = Call_VornaEngine_Transform_GetChild_Int32(t, i);
        if (state)
            Call_Game_MivuTools_ActivateBranch_VornaEngine_Transform(child);
        else
            Call_Game_MivuTools_DeactivateBranch_VornaEngine_Transform(child);
    }
}
bool Game_MivuTools_IsEnabledAndActive_VornaEngine_Behaviour(VornaEngine_Behaviour_t* b, const ZentuMethod*)
{
    return Call_Game_MivuTools_GetActive_VornaEngine_Behaviour(b);
}
void Game_MivuTools_SetOwnActive_VornaEngine_GameObject_Boolean(GameObject* g, bool state, const ZentuMethod*)
{
    Call_VornaEngine_GameObject_SetActive_Boolean(zentu::gen::NotNull(g), state);
}
void Game_MivuTools_SetLayerRecursive_VornaEngine_GameObject_Int32(GameObject* g, int32_t layer, const ZentuMethod*)
{
    Call_VornaEngine_GameObject_set_layer_Int32(zentu::gen::NotNull(g), layer);
    Call_Game_MivuTools_SetLayerOfChildren_VornaEngine_Transform_Int32(Call_VornaEngine_GameObject_get_transform(g),
                                                                       layer);
}
void Game_MivuTools_SnapBranchToPixels_VornaEngine_Transform(Transform* t, const ZentuMethod*)
{
    GameObject* g = GameObjectOf(t);
    if (Widget* w = Component<Widget>(g))
        CallVirtual_Game_Widget_SnapToPixels(w);
    // Anchored objects keep their place; the anchor component joins later, so only roots are kept here.
    if (Component<Root>(g) == nullptr)
    {
        SetLocalPosition(t, Call_Game_MivuTools_RoundVector_VornaEngine_Vector3(LocalPosition(t)));
        SetLocalScale(t, Call_Game_MivuTools_RoundVector_VornaEngine_Vector3(LocalScale(t)));
    }
    const int32_t n = Call_VornaEngine_Transform_get_childCount(t);
    for (int32_t i = 0; i < n; ++i)
        Call_Game_MivuTools_SnapBranchToPixels_VornaEngine_Transform(Call_VornaEngine_Transform_GetChild_Int32(t, i));
}
void Game_MivuTools_NotifyParentChanged_VornaEngine_GameObject(GameObject* g, const ZentuMethod*)
{
    ManagedArray* rects = ComponentsBelow(g, zentu::gen::kType_Game_RectBase, false);
    for (int32_t i = 0; rects != nullptr && i < Length(rects); ++i)
        CallVirtual_Game_RectBase_RefreshParent(At<Rect*>(rects, i));
}

// Files under the persistent data path.
bool Game_MivuTools_WriteFile_String_ByteArray(ManagedString* name, ManagedArray* bytes, const ZentuMethod*)
{
    if (!Call_Game_MivuTools_get_canUseFiles() || !PlainFileName(name))
        return false;
    ManagedString* path = FilePath(name);
    if (bytes == nullptr)
    {
        if (Call_System_IO_File_Exists_String(path))
            Call_System_IO_File_Delete_String(path);
        return true;
    }
    System_IO_FileStream_t* stream = nullptr;
    try
    {
        // Create or truncate, read and write, no sharing.
        stream =
            New_System_IO_FileStream_String_System_IO_FileMode_System_IO_FileAccess_System_IO_FileShare(path, 2, 3, 0);
    }
    catch (const zentu::vm::ZentuExceptionWrapper& e)
    {
        Call_Game_DebugOverlay_LogText_String(reinterpret_cast<System_Exception_t*>(e.ex)->message);
        return false;
    }
    Call_System_IO_Stream_Write_ByteArray_Int32_Int32(reinterpret_cast<System_IO_Stream_t*>(stream), bytes, 0,
                                                      Length(bytes));
    Call_System_IO_Stream_Close(reinterpret_cast<System_IO_Stream_t*>(stream));
    return true;
}
ManagedArray* Game_MivuTools_ReadFile_String(ManagedString* name, const ZentuMethod*)
{
    if (!Call_Game_MivuTools_get_canUseFiles() || !PlainFileName(name))
        return nullptr;
    ManagedString* path = FilePath(name);
    if (!Call_System_IO_File_Exists_String(path))
        return nullptr;
    return Call_System_IO_File_ReadAllBytes_String(path);
}

// The clipboard: a text-edit state of the engine pastes from it and copies to it.
ManagedString* Game_MivuTools_get_clipboardText(const ZentuMethod*)
{
    VornaEngine_TextEditState_t* editor = New_VornaEngine_TextEditState();
    Call_VornaEngine_TextEditState_Paste(editor);
    return Call_VornaEngine_GUIContent_get_text(editor->content);
}
void Game_MivuTools_set_clipboardText_String(ManagedString* value, const ZentuMethod*)
{
    VornaEngine_TextEditState_t* editor = New_VornaEngine_TextEditState();
    Call_VornaEngine_GUIContent_set_text_String(editor->content, value);
    Call_VornaEngine_TextEditState_OnFocus(editor);
    Call_VornaEngine_TextEditState_Copy(editor);
}
