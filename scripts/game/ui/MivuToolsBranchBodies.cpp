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
using BoxCollider = VornaEngine::BoxCollider;
using AudioListener = VornaEngine::AudioListener;
using Source = VornaEngine::AudioSource;

// Collects components of the type from g and its descendants; g's own are included, which
// NextFreeDepth relies on when it compares owners with g. The flag decides whether components on
// inactive objects count too.
ManagedArray* ComponentsBelow(GameObject* g, int32_t typeIndex, bool includeInactive)
{
    return g->GetComponentsInternal(TypeObject(typeIndex), true, true, includeInactive, false);
}
// The const is cast away just to fit the signature of the shared activity test, which reads the
// behaviour without changing it.
bool ActiveAndEnabled(const void* behaviour)
{
    return Call_Game_MivuTools_GetActive_VornaEngine_Behaviour(
        game::Cast<VornaEngine::Behaviour>(const_cast<void*>(behaviour)));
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
    // Only names made up wholly of one or two dots are refused here; dots within a longer name, as
    // in "a..b", are accepted.
    const bool dots = (name->length == 1 && name->chars[0] == u'.') ||
                      (name->length == 2 && name->chars[0] == u'.' && name->chars[1] == u'.');
    return !dots;
}
// Joins without checking the name, so callers run PlainFileName first, as WriteFile and ReadFile
// do.
ManagedString* FilePath(ManagedString* name)
{
    return Join(Join(VornaEngine::Application::persistentDataPath(), UI_TEXT(MivuTools_PathSeparator)), name);
}
// Compares UTF-16 units one by one, so case matters. The length test comes first to keep the loop
// inside the text; an empty prefix matches any text.
bool StartsWith(ManagedString* text, ManagedString* prefix)
{
    if (text->length < prefix->length)
        return false;
    for (int32_t i = 0; i < prefix->length; ++i)
        if (text->chars[i] != prefix->chars[i])
            return false;
    return true;
}
// Makes a new string from position from to the end; from must lie between 0 and the length. A text
// of 16 units cut at 5 leaves 11.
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
    // Marking the volume as loaded keeps the getter from replacing the new value with the stored
    // one.
    s->volumeLoaded = true;
    s->volume = value;
    VornaEngine::PlayerPrefs::SetFloat(UI_TEXT(MivuTools_VolumeKey), value);
}
bool Game_MivuTools_get_canUseFiles(const ZentuMethod*)
{
    const int32_t platform = VornaEngine::Application::platform();
    return platform != 3 && platform != 5;
}
VornaEngine::AudioSource* Game_MivuTools_PlayClip_VornaEngine_AudioClip(VornaEngine::AudioClip* clip,
                                                                        const ZentuMethod*)
{
    return Call_Game_MivuTools_PlayClip_VornaEngine_AudioClip_Single_Single(clip, 1.0f, 1.0f);
}
VornaEngine::AudioSource* Game_MivuTools_PlayClip_VornaEngine_AudioClip_Single(VornaEngine::AudioClip* clip,
                                                                               float volume, const ZentuMethod*)
{
    return Call_Game_MivuTools_PlayClip_VornaEngine_AudioClip_Single_Single(clip, volume, 1.0f);
}
VornaEngine::AudioSource* Game_MivuTools_PlayClip_VornaEngine_AudioClip_Single_Single(VornaEngine::AudioClip* clip,
                                                                                      float volume, float pitch,
                                                                                      const ZentuMethod*)
{
    // The getter is used rather than the field, because the field holds just its default until the
    // preference has been read.
    const float v = Game::MivuTools::effectsVolume();
    // The product of both volumes must exceed 0.01, so 0.1 with a clip volume of 0.05 plays
    // nothing and returns null. Writing the test as a negated comparison makes a NaN volume fail
    // it as well.
    if (!Alive(clip) || !(v * volume > 0.01f))
        return nullptr;
    auto* s = Statics_Game_MivuTools();
    // The listener is kept between calls and looked up again once it is dead, disabled or on an
    // inactive object.
    if (!Alive(s->cachedListener) || !ActiveAndEnabled(s->cachedListener))
    {
        auto* found = FindObjectOf<AudioListener>();
        if (!Alive(found))
        {
            // With no listener in the scene, one is added to the main camera or, failing that, to
            // a camera found by search. Without a camera the cache is left holding null and the
            // next call searches again.
            Camera* cam = VornaEngine::Camera::main();
            if (!Alive(cam))
                cam = FindObjectOf<Camera>();
            if (Alive(cam))
                found = AddComponent<AudioListener>(GameObjectOf(cam));
        }
        s->cachedListener = found;
    }
    AudioListener* listener = s->cachedListener;
    // The test is repeated because a listener just found or added may itself be disabled or sit on
    // an inactive object.
    if (!Alive(listener) || !ActiveAndEnabled(listener))
        return nullptr;
    GameObject* go = GameObjectOf(listener);
    // An audio source already on the listener's object is reused, so clips played through this
    // method share one source there.
    Source* source = Component<Source>(go);
    if (source == nullptr)
        source = AddComponent<Source>(go);
    // The pitch belongs to the shared source and stays on it until the next call sets another,
    // whereas the volume is passed along with the clip.
    source->set_pitch(pitch);
    Call_VornaEngine_AudioSource_PlayOneShot_VornaEngine_AudioClip_Single(source, clip, v * volume);
    return source;
}

// Names.
ManagedString* Game_MivuTools_HierarchyPath_VornaEngine_GameObject(GameObject* g, const ZentuMethod*)
{
    Transform* t = g->transform();
    ManagedString* path = g->name();
    // Builds the path from the inside out by putting each ancestor's name in front, so the topmost
    // name comes first. An object without a parent gives just its own name.
    for (Transform* up = ParentOf(t); Alive(up); up = ParentOf(up))
        path = Join(Join(up->name(), UI_TEXT(MivuTools_PathSeparator)), path);
    return path;
}
ManagedString* Game_MivuTools_ShortTypeName_Object(zentu::vm::ManagedObject* value, const ZentuMethod*)
{
    if (value == nullptr)
        return UI_TEXT(MivuTools_NullName);
    ManagedString* full = Call_System_Object_GetType(zentu::gen::Upcast<System::Object>(value))->FullName();
    // At most one prefix is cut: a name that matches the first is returned before the second is
    // tried. A type with neither prefix keeps its full name.
    if (StartsWith(full, UI_TEXT(MivuTools_PrefixGame)))
        return MivuToolsBranchTail(full, UI_TEXT(MivuTools_PrefixGame)->length);
    if (StartsWith(full, UI_TEXT(MivuTools_PrefixEngine)))
        return MivuToolsBranchTail(full, UI_TEXT(MivuTools_PrefixEngine)->length);
    return full;
}

// Colliders.
VornaEngine::BoxCollider* Game_MivuTools_EnsureBoxCollider_VornaEngine_GameObject(GameObject* g, const ZentuMethod*)
{
    return Call_Game_MivuTools_EnsureBoxCollider_VornaEngine_GameObject_Boolean(g, false);
}
VornaEngine::BoxCollider*
Game_MivuTools_EnsureBoxCollider_VornaEngine_GameObject_Boolean(GameObject* g, bool includeInactive, const ZentuMethod*)
{
    if (!Alive(g))
        return nullptr;
    // Looks for a collider of any kind, so that one of another shape is found and replaced instead
    // of being left beside the new box.
    auto* c = Component<VornaEngine::Collider>(g);
    BoxCollider* box = As<BoxCollider>(c);
    if (box == nullptr)
    {
        if (c != nullptr)
        {
            // During play the old collider goes through Destroy, otherwise through
            // DestroyImmediate, the same choice that DestroySafely makes.
            if (Playing())
                Call_VornaEngine_Object_Destroy_VornaEngine_Object(c);
            else
                Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(c);
        }
        box = AddComponent<BoxCollider>(g);
        // The trigger flag and the widget's fitBoxCollider flag are set just for a box made here;
        // a box that was already there keeps its settings and is only fitted again.
        box->set_isTrigger(true);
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
        // The rectangle holds two edges on each axis, not a position and a size. (-50, -20, 150,
        // 60) gives the centre (50, 20) and the size (200, 80).
        const V4 r = w->drawRect();
        box->set_center(V3{(r.x + r.z) * 0.5f, (r.y + r.w) * 0.5f, 0});
        box->set_size(V3{r.z - r.x, r.w - r.y, 0});
        return;
    }
    // An object without a widget of its own is fitted to the bounds of the widgets below it. They
    // are measured relative to the box's own transform, the space in which a collider's centre and
    // size are given.
    Transform* t = TransformOf(box);
    const Bounds b = Game::LayoutMath::WidgetBoundsRelative(t, t, includeInactive);
    box->set_center(b.m_Center);
    // Extents are half sizes, hence the doubling: (40, 15) gives a box of 80 by 30. The depth of
    // the box is 0, as in the widget case.
    box->set_size(V3{b.m_Extents.x * 2.0f, b.m_Extents.y * 2.0f, 0});
}

// Children.
VornaEngine::GameObject* Game_MivuTools_CreateChild_VornaEngine_GameObject_Boolean(GameObject* parent, bool,
                                                                                   const ZentuMethod*)
{
    return Call_Game_MivuTools_CreateChild_VornaEngine_GameObject(parent);
}
VornaEngine::GameObject* Game_MivuTools_CreateChild_VornaEngine_GameObject_VornaEngine_GameObject(GameObject* parent,
                                                                                                  GameObject* prefab,
                                                                                                  const ZentuMethod*)
{
    auto* copy =
        Call_VornaEngine_Object_Instantiate_VornaEngine_Object(zentu::gen::Upcast<VornaEngine::Object>(prefab));
    GameObject* go = As<GameObject>(copy);
    // The placement is reset only under a live parent; without one the copy keeps the transform
    // and layer of the prefab. The parent's layer goes to the copy's top object, not to its
    // children.
    if (Alive(go) && Alive(parent))
    {
        Transform* t = go->transform();
        t->set_parent(parent->transform());
        SetLocalPosition(t, V3{0, 0, 0});
        t->set_localRotation(VornaEngine::Quaternion::identity());
        SetLocalScale(t, V3{1, 1, 1});
        go->set_layer(LayerOf(parent));
    }
    return go;
}
Game::AtlasSprite* Game_MivuTools_AddAtlasSprite_VornaEngine_GameObject_Game_Atlas_String(GameObject* g,
                                                                                          Game::Atlas* atlas,
                                                                                          ManagedString* spriteName,
                                                                                          const ZentuMethod*)
{
    // A dead atlas or a sprite name without a record leaves this null, which selects kind 0 below;
    // the sprite is created in either case.
    Game::SpriteRecord* record = Alive(atlas) ? atlas->GetSprite(spriteName) : nullptr;
    GameObject* child = Call_Game_MivuTools_CreateChild_VornaEngine_GameObject(g);
    auto* sprite = AddComponent<Game::AtlasSprite>(child);
    child->set_name(Game::MivuTools::ShortTypeName(Obj(sprite)));
    sprite->set_width(100);
    sprite->set_height(100);
    // The depth comes from a scan of the widgets under g, so g must be live here, although
    // CreateChild would accept a dead parent.
    sprite->set_depth(Call_Game_MivuTools_NextFreeDepth_VornaEngine_GameObject(g));
    sprite->set_kind(record != nullptr && record->hasBorder() ? 1 : 0);
    sprite->set_atlas(atlas);
    sprite->set_spriteName(spriteName);
    return sprite;
}
// Climbs until a transform has no live parent; an object that is already at the top is returned
// itself.
VornaEngine::GameObject* Game_MivuTools_TopmostObject_VornaEngine_GameObject(GameObject* g, const ZentuMethod*)
{
    Transform* t = g->transform();
    while (Alive(ParentOf(t)))
        t = ParentOf(t);
    return GameObjectOf(t);
}

// Depths.
int32_t Game_MivuTools_HitDepth_VornaEngine_GameObject(GameObject* g, const ZentuMethod*)
{
    // A widget on the object itself decides alone; those below it are consulted only when it has
    // none.
    if (Widget* w = Component<Widget>(g))
        return w->hitDepth();
    ManagedArray* widgets = ComponentsBelow(g, zentu::gen::kType_Game_Widget, false);
    if (widgets == nullptr || Length(widgets) == 0)
        return 0;
    // Takes the lowest hit depth among the enabled widgets: 8, 3 and 5 give 3. No widgets at all
    // give 0 above, but if widgets exist and each is disabled, this start value is what the caller
    // receives.
    int32_t best = std::numeric_limits<int32_t>::max();
    for (int32_t i = 0; i < Length(widgets); ++i)
    {
        Widget* w = At<Widget*>(widgets, i);
        if (Enabled(w))
            best = std::min(best, w->hitDepth());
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
        // Widgets with a collider on other objects are passed over, while g's own widget counts
        // either way. With g at 3, a child with a collider at 9 and a plain child at 5, the result
        // is 6.
        if (owner != g && Alive(zentu::gen::Upcast<VornaEngine::Component>(w)->collider()))
            continue;
        highest = std::max(highest, w->depthField);
    }
    return highest + 1;
}
// The result tells the caller what was moved: 0 for nothing, 1 for panels, 2 for widgets.
// ShiftAndCompact picks the matching renumbering from it, so these values must stay in step with
// the tests there.
int32_t Game_MivuTools_ShiftDepth_VornaEngine_GameObject_Int32(GameObject* g, int32_t delta, const ZentuMethod*)
{
    if (!Alive(g))
        return 0;
    // On an object with a panel, that panel and those below it move while the widgets keep their
    // depths. Inactive objects are included in both branches, so hidden parts keep their distance
    // from the visible ones.
    if (Component<Panel>(g) != nullptr)
    {
        ManagedArray* panels = ComponentsBelow(g, zentu::gen::kType_Game_Panel, true);
        for (int32_t i = 0; i < Length(panels); ++i)
        {
            Panel* p = At<Panel*>(panels, i);
            p->set_depth(p->depthField + delta);
        }
        return 1;
    }
    ManagedArray* widgets = ComponentsBelow(g, zentu::gen::kType_Game_Widget, true);
    for (int32_t i = 0; widgets != nullptr && i < Length(widgets); ++i)
    {
        Widget* w = At<Widget*>(widgets, i);
        w->set_depth(w->depthField + delta);
    }
    return 2;
}
namespace
{
// Moves the branch far beyond its neighbours and then closes the gap by renumbering. Panels at 0,
// 1 and 2 with the first raised by 1000 stand at 1000, 1, 2 and end as 2, 0, 1. The shift has to
// exceed the spread of the depths in use for the branch to pass them.
void ShiftAndCompact(GameObject* g, int32_t delta)
{
    const int32_t what = Game::MivuTools::ShiftDepth(g, delta);
    if (what == 1)
        Game::MivuTools::CompactPanelDepths();
    else if (what == 2)
        Game::MivuTools::CompactWidgetDepths();
}
} // namespace
void Game_MivuTools_RaiseToFront_VornaEngine_GameObject(GameObject* g, const ZentuMethod*) { ShiftAndCompact(g, 1000); }
void Game_MivuTools_LowerToBack_VornaEngine_GameObject(GameObject* g, const ZentuMethod*) { ShiftAndCompact(g, -1000); }
void Game_MivuTools_CompactAllDepths(const ZentuMethod*)
{
    Game::MivuTools::CompactWidgetDepths();
    Game::MivuTools::CompactPanelDepths();
}
// Widget depths renumbered in one running sequence, panel after panel; equal old depths share a new one.
void Game_MivuTools_CompactWidgetDepths(const ZentuMethod*)
{
    ManagedArray* found = VornaEngine::Object::FindObjectsOfType(TypeObject(zentu::gen::kType_Game_Widget));
    const int32_t n = Length(found);
    if (n == 0)
        return;
    std::vector<Widget*> sorted;
    for (int32_t i = 0; i < n; ++i)
        sorted.push_back(At<Widget*>(found, i));
    // Groups widgets by panel first and by depth within it; the stable sort keeps widgets that
    // compare equal in the order they were found.
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](Widget* a, Widget* b) { return Game::Widget::CompareByPanelThenDepth(a, b) < 0; });
    int32_t next = 0;
    int32_t previous = sorted[0]->depthField;
    for (Widget* w : sorted)
    {
        const int32_t old = w->depthField;
        // A new number starts whenever the old depth differs from that of the widget before, even
        // across a panel boundary. Depths 0, 5 in one panel followed by 5, 7 in the next become 0,
        // 1, 1, 2.
        if (old != previous)
            ++next;
        previous = old;
        w->set_depth(next);
    }
}

// Destruction and messages.
void Game_MivuTools_DestroyNow_VornaEngine_Object(VornaEngine::Object* obj, const ZentuMethod*)
{
    if (!Alive(obj))
        return;
    // The choice depends on running in the editor, not on whether the game is playing as in
    // DestroySafely, and a game object is not detached first.
    if (VornaEngine::Application::isEditor())
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(obj);
    else
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(obj);
}
void Game_MivuTools_SendToAll_String(ManagedString* message, const ZentuMethod*)
{
    // The receivers are fixed before the first message goes out, so objects created by a handler
    // during the loop are not sent this one.
    ManagedArray* all = VornaEngine::Object::FindObjectsOfType(TypeObject(zentu::gen::kType_VornaEngine_GameObject));
    for (int32_t i = 0; i < Length(all); ++i)
        Call_VornaEngine_GameObject_SendMessage_String_VornaEngine_SendMessageOptions(At<GameObject*>(all, i), message,
                                                                                      1);
}
void Game_MivuTools_SendToAll_String_Object(ManagedString* message, zentu::vm::ManagedObject* argument,
                                            const ZentuMethod*)
{
    ManagedArray* all = VornaEngine::Object::FindObjectsOfType(TypeObject(zentu::gen::kType_VornaEngine_GameObject));
    for (int32_t i = 0; i < Length(all); ++i)
        Call_VornaEngine_GameObject_SendMessage_String_Object_VornaEngine_SendMessageOptions(At<GameObject*>(all, i),
                                                                                             message, argument, 1);
}

// Branches.
void Game_MivuTools_ActivateBranch_VornaEngine_Transform(Transform* t, const ZentuMethod*)
{
    GameObject* g = GameObjectOf(t);
    g->SetActive(true);
    const int32_t n = t->childCount();
    // The children's own switches are checked before any is changed. One that is already on means
    // the branch has a chosen state, so with A off and B on, A stays off. Only when all are off
    // are they switched on, each by the same rule.
    for (int32_t i = 0; i < n; ++i)
        if (GameObjectOf(t->GetChild(i))->activeSelf())
            return;
    for (int32_t i = 0; i < n; ++i)
        Game::MivuTools::ActivateBranch(t->GetChild(i));
}
void Game_MivuTools_DeactivateBranch_VornaEngine_Transform(Transform* t, const ZentuMethod*)
{
    // Just the top object is switched off. The children keep their own switches, and
    // ActivateBranch reads those when the branch comes back.
    GameObjectOf(t)->SetActive(false);
}
void Game_MivuTools_SetBranchActive_VornaEngine_GameObject_Boolean(GameObject* g, bool state, const ZentuMethod*)
{
    if (!Alive(g))
        return;
    if (!state)
    {
        g->SetActive(false);
        return;
    }
    Transform* t = g->transform();
    Game::MivuTools::ActivateBranch(t);
    // Comes after activation, so that widgets look for or create their panel with the branch
    // already switched on.
    Game::MivuTools::AttachWidgetsToPanels(t);
}
// Visits the whole branch, including children that are switched off, and lets each widget settle
// its panel before those below it.
void Game_MivuTools_AttachWidgetsToPanels_VornaEngine_Transform(Transform* t, const ZentuMethod*)
{
    if (Widget* w = Component<Widget>(GameObjectOf(t)))
        w->FindOrCreatePanel();
    const int32_t n = t->childCount();
    for (int32_t i = 0; i < n; ++i)
        Game::MivuTools::AttachWidgetsToPanels(t->GetChild(i));
}
// The object itself keeps its state; only its direct children are passed to the branch methods, so
// switching on follows the rule of ActivateBranch for what lies deeper.
void Game_MivuTools_SetChildrenActive_VornaEngine_GameObject_Boolean(GameObject* g, bool state, const ZentuMethod*)
{
    Transform* t = g->transform();
    const int32_t n = t->childCount();
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* child = t->GetChild(i);
        if (state)
            Game::MivuTools::ActivateBranch(child);
        else
            Game::MivuTools::DeactivateBranch(child);
    }
}
bool Game_MivuTools_IsEnabledAndActive_VornaEngine_Behaviour(VornaEngine::Behaviour* b, const ZentuMethod*)
{
    return Call_Game_MivuTools_GetActive_VornaEngine_Behaviour(b);
}
void Game_MivuTools_SetOwnActive_VornaEngine_GameObject_Boolean(GameObject* g, bool state, const ZentuMethod*)
{
    g->SetActive(state);
}
void Game_MivuTools_SetLayerRecursive_VornaEngine_GameObject_Int32(GameObject* g, int32_t layer, const ZentuMethod*)
{
    // Set separately because SetLayerOfChildren starts below the transform it is given.
    g->set_layer(layer);
    Game::MivuTools::SetLayerOfChildren(g->transform(), layer);
}
void Game_MivuTools_SnapBranchToPixels_VornaEngine_Transform(Transform* t, const ZentuMethod*)
{
    GameObject* g = GameObjectOf(t);
    if (Widget* w = Component<Widget>(g))
        w->SnapToPixels();
    // Anchored objects keep their place; the anchor component joins later, so only roots are kept here.
    if (Component<Root>(g) == nullptr)
    {
        // Rounds the local position, so (10.4, -3.7, 0) becomes (10, -4, 0). The children follow
        // afterwards, each rounded in the space of its own parent.
        SetLocalPosition(t, Game::MivuTools::RoundVector(LocalPosition(t)));
        SetLocalScale(t, Game::MivuTools::RoundVector(LocalScale(t)));
    }
    const int32_t n = t->childCount();
    for (int32_t i = 0; i < n; ++i)
        Game::MivuTools::SnapBranchToPixels(t->GetChild(i));
}
// Has the rects on g and on the active objects below it refresh their parent, for use once g has
// been moved to its new place in the hierarchy.
void Game_MivuTools_NotifyParentChanged_VornaEngine_GameObject(GameObject* g, const ZentuMethod*)
{
    ManagedArray* rects = ComponentsBelow(g, zentu::gen::kType_Game_RectBase, false);
    for (int32_t i = 0; rects != nullptr && i < Length(rects); ++i)
        At<Rect*>(rects, i)->RefreshParent();
}

// Files under the persistent data path.
bool Game_MivuTools_WriteFile_String_ByteArray(ManagedString* name, ManagedArray* bytes, const ZentuMethod*)
{
    if (!Game::MivuTools::canUseFiles() || !PlainFileName(name))
        return false;
    ManagedString* path = FilePath(name);
    // Null bytes mean deletion, and the result is true even if there was no file to delete. An
    // empty array is different: it leaves an empty file behind.
    if (bytes == nullptr)
    {
        if (System::IO::File::Exists(path))
            System::IO::File::Delete(path);
        return true;
    }
    System::IO::FileStream* stream = nullptr;
    try
    {
        // Create or truncate, read and write, no sharing.
        stream =
            New_System_IO_FileStream_String_System_IO_FileMode_System_IO_FileAccess_System_IO_FileShare(path, 2, 3, 0);
    }
    catch (const zentu::vm::ZentuExceptionWrapper& e)
    {
        // A failure to open the file is logged and reported as false, so the caller does not have
        // to catch it.
        Game::DebugOverlay::LogText(game::Cast<System::Exception>(e.ex)->message);
        return false;
    }
    stream->Write(bytes, 0, Length(bytes));
    Call_System_IO_Stream_Close(stream);
    return true;
}
ManagedArray* Game_MivuTools_ReadFile_String(ManagedString* name, const ZentuMethod*)
{
    if (!Game::MivuTools::canUseFiles() || !PlainFileName(name))
        return nullptr;
    ManagedString* path = FilePath(name);
    // A missing file gives null, the same answer as a refused name or a platform without file use,
    // so callers cannot tell these apart. An existing empty file gives an array of length 0.
    if (!System::IO::File::Exists(path))
        return nullptr;
    return System::IO::File::ReadAllBytes(path);
}

// The clipboard: a text-edit state of the engine pastes from it and copies to it.
ManagedString* Game_MivuTools_get_clipboardText(const ZentuMethod*)
{
    // A fresh editor starts without text from an earlier call, so what is read back comes from
    // this paste.
    VornaEngine::TextEditState* editor = New_VornaEngine_TextEditState();
    editor->Paste();
    return editor->content->text();
}
void Game_MivuTools_set_clipboardText_String(ManagedString* value, const ZentuMethod*)
{
    VornaEngine::TextEditState* editor = New_VornaEngine_TextEditState();
    // The text has to be in the editor before Copy, which takes what it puts on the clipboard from
    // there.
    editor->content->set_text(value);
    editor->OnFocus();
    editor->Copy();
}
