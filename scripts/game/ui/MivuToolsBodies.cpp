// Game.MivuTools: the tool box's activity tests, camera lookups and view geometry, parent searches, child
// creation, layers and depths, rounding, and the creation of a UI set-up (root, camera and panel).
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

// Sets up the state the other methods share. The volume starts at 1 but is marked as not loaded,
// so the getter still reads the stored preference on first use. The four-element corner buffer is
// made once here and refilled by ViewPoints on later calls.
void Game_MivuTools_cctor(const ZentuMethod*)
{
    auto* s = Statics_Game_MivuTools();
    s->volumeLoaded = false;
    s->volume = 1.0f;
    s->cornerBuffer = NewArray(zentu::gen::kType_VornaEngine_Vector3, 4);
}
bool Game_MivuTools_GetActive_VornaEngine_Behaviour(VornaEngine::Behaviour* b, const ZentuMethod*)
{
    // The order matters: the liveness test guards the calls after it. A behaviour counts as active
    // when its own switch is on and its object is active in the hierarchy, so an enabled behaviour
    // under an inactive parent gives false.
    return Alive(b) && Enabled(b) && GameObjectOf(b)->activeInHierarchy();
}
bool Game_MivuTools_GetActive_VornaEngine_GameObject(GameObject* g, const ZentuMethod*)
{
    return Alive(g) && g->activeInHierarchy();
}

namespace
{
bool Draws(Camera* cam, int32_t mask) { return Alive(cam) && (cam->cullingMask() & mask) != 0; }
ManagedArray* AllCameras()
{
    const int32_t n = VornaEngine::Camera::allCamerasCount();
    ManagedArray* cams = NewArray(zentu::gen::kType_VornaEngine_Camera, n);
    VornaEngine::Camera::GetAllCameras(cams);
    return cams;
}
// Turns four viewport points into world points at the given depth or, with a live relativeTo, into
// that transform's local space. The result is the shared static buffer, not a fresh array: the
// next corner or midpoint call overwrites it, so a caller that needs two results at once must copy
// the first.
ManagedArray* ViewPoints(Camera* cam, float depth, Transform* relativeTo, const V2 (&at)[4])
{
    ManagedArray* out = Statics_Game_MivuTools()->cornerBuffer;
    for (int32_t i = 0; i < 4; ++i)
    {
        V3 p = cam->ViewportToWorldPoint(V3{at[i].x, at[i].y, depth});
        if (Alive(relativeTo))
            p = InverseTransformPoint(relativeTo, p);
        At<V3>(out, i) = p;
    }
    return out;
}
// Gives the overloads without a depth their default, the middle of the clip range: near 1 and far
// 101 give 51.
float HalfwayDepth(Camera* cam)
{
    Camera* c = zentu::gen::NotNull(cam);
    return Lerp(c->nearClipPlane(), c->farClipPlane(), 0.5f);
}
} // namespace

// The camera that draws the layer: an event camera's first (highest depth first), then the main camera,
// then the first camera of the scene.
VornaEngine::Camera* Game_MivuTools_CameraForLayer_Int32(int32_t layer, const ZentuMethod*)
{
    // Masking with 31 keeps the shift within the 32 bits of the mask; layer 5 gives 32, and layer
    // 33 would wrap round to bit 1.
    const int32_t mask = 1 << (layer & 31);
    auto* eventCameras = Statics_Game_UICamera()->eventCameras;
    for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_Game_UICamera_get_Count(eventCameras); ++i)
    {
        Camera* cam =
            Call_System_Collections_Generic_List_1_Game_UICamera_get_Item_Int32(eventCameras, i)->cameraComponent();
        if (Draws(cam, mask))
            return cam;
    }
    Camera* main = VornaEngine::Camera::main();
    if (Draws(main, mask))
        return main;
    // The last resort allocates an array of the scene's cameras, so it runs after the cheaper
    // candidates have failed. If no camera here draws the layer either, the result is null.
    ManagedArray* cams = AllCameras();
    for (int32_t i = 0; i < Length(cams); ++i)
        if (Draws(At<Camera*>(cams, i), mask))
            return At<Camera*>(cams, i);
    return nullptr;
}
ManagedArray* Game_MivuTools_CameraEdgeMidpoints_VornaEngine_Camera_Single_VornaEngine_Transform(Camera* cam,
                                                                                                 float depth,
                                                                                                 Transform* relativeTo,
                                                                                                 const ZentuMethod*)
{
    // Midpoint i lies between corner i and corner i + 1 of CameraCorners, wrapping at the end: the
    // first, (0, 0.5), is between (0, 0) and (0, 1). Callers index the result by position, so the
    // two tables must keep matching orders.
    static const V2 at[4] = {V2{0, 0.5f}, V2{0.5f, 1}, V2{1, 0.5f}, V2{0.5f, 0}};
    return ViewPoints(cam, depth, relativeTo, at);
}
ManagedArray* Game_MivuTools_CameraEdgeMidpoints_VornaEngine_Camera_VornaEngine_Transform(Camera* cam,
                                                                                          Transform* relativeTo,
                                                                                          const ZentuMethod*)
{
    return Call_Game_MivuTools_CameraEdgeMidpoints_VornaEngine_Camera_Single_VornaEngine_Transform(
        cam, HalfwayDepth(cam), relativeTo);
}
ManagedArray* Game_MivuTools_CameraCorners_VornaEngine_Camera_Single_VornaEngine_Transform(Camera* cam, float depth,
                                                                                           Transform* relativeTo,
                                                                                           const ZentuMethod*)
{
    // Walks round the view's rectangle, so that neighbouring entries, and the last with the first,
    // share an edge.
    static const V2 at[4] = {V2{0, 0}, V2{0, 1}, V2{1, 1}, V2{1, 0}};
    return ViewPoints(cam, depth, relativeTo, at);
}
ManagedArray* Game_MivuTools_CameraCorners_VornaEngine_Camera_VornaEngine_Transform(Camera* cam, Transform* relativeTo,
                                                                                    const ZentuMethod*)
{
    return Call_Game_MivuTools_CameraCorners_VornaEngine_Camera_Single_VornaEngine_Transform(cam, HalfwayDepth(cam),
                                                                                             relativeTo);
}
// The search begins at t itself, so a rect on the same object wins over one further up. A dead t
// skips the loop and gives null.
Game::RectBase* Game_MivuTools_FindRectInParents_VornaEngine_Transform(Transform* t, const ZentuMethod*)
{
    for (Transform* up = t; Alive(up); up = ParentOf(up))
        if (Rect* r = Component<Rect>(GameObjectOf(up)))
            return r;
    return nullptr;
}
Game::Root* Game_MivuTools_FindRootInParents_VornaEngine_Transform(Transform* t, const ZentuMethod*)
{
    for (Transform* up = t; Alive(up); up = ParentOf(up))
        if (Root* r = Component<Root>(GameObjectOf(up)))
            return r;
    return nullptr;
}
VornaEngine::GameObject* Game_MivuTools_CreateChild_VornaEngine_GameObject(GameObject* parent, const ZentuMethod*)
{
    GameObject* go = New_VornaEngine_GameObject();
    if (Alive(parent))
    {
        // The local position, rotation and scale are set after parenting, so they are measured
        // from the new parent and the child sits exactly on it. Without a live parent the new
        // object is returned as it was created, which is how BuildInterfaceRoot makes a root.
        Transform* t = go->transform();
        t->set_parent(parent->transform());
        SetLocalPosition(t, V3{0, 0, 0});
        t->set_localRotation(VornaEngine::Quaternion::identity());
        SetLocalScale(t, V3{1, 1, 1});
        go->set_layer(LayerOf(parent));
    }
    return go;
}
// Depth-first over the descendants; the layer of t itself is left alone, so a caller that wants it
// changed too must set it, as SetLayerRecursive does. The transform must be live.
void Game_MivuTools_SetLayerOfChildren_VornaEngine_Transform_Int32(Transform* t, int32_t layer, const ZentuMethod*)
{
    const int32_t n = t->childCount();
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* child = t->GetChild(i);
        GameObjectOf(child)->set_layer(layer);
        Game::MivuTools::SetLayerOfChildren(child, layer);
    }
}
int32_t Game_MivuTools_NextFreeDepth_VornaEngine_GameObject(GameObject* g, const ZentuMethod*)
{
    ManagedArray* widgets =
        g->GetComponentsInternal(TypeObject(zentu::gen::kType_Game_Widget), true, true, false, false);
    // Starting at -1 makes the result 0 when no widget is found. Depths 2 and 7 give 8, while a
    // lone depth of -5 still gives 0, so the result is not negative. Widgets on inactive objects
    // are not counted.
    int32_t highest = -1;
    for (int32_t i = 0; widgets != nullptr && i < Length(widgets); ++i)
        highest = std::max(highest, At<Widget*>(widgets, i)->depthField);
    return highest + 1;
}
// Panel depths renumbered 0, 1, 2 ... in depth order; equal old depths share a new one.
void Game_MivuTools_CompactPanelDepths(const ZentuMethod*)
{
    PanelList* all = Statics_Game_Panel()->allPanels;
    const int32_t n = Count(all);
    if (n == 0)
        return;
    // The sort works on a copy, so its swaps leave the order of the shared panel list as it is.
    ManagedArray* sorted = NewArray(zentu::gen::kType_Game_Panel, n);
    for (int32_t i = 0; i < n; ++i)
        At<Panel*>(sorted, i) = Item(all, i);
    // Insertion sort that swaps only when the left panel compares strictly greater, so panels that
    // compare equal keep their list order.
    for (int32_t i = 1; i < n; ++i)
        for (int32_t j = i; j > 0 && Game::Panel::CompareDepth(At<Panel*>(sorted, j - 1), At<Panel*>(sorted, j)) > 0;
             --j)
            std::swap(At<Panel*>(sorted, j - 1), At<Panel*>(sorted, j));
    int32_t next = 0;
    int32_t previous = At<Panel*>(sorted, 0)->depthField;
    for (int32_t i = 0; i < n; ++i)
    {
        Panel* p = At<Panel*>(sorted, i);
        const int32_t old = p->depthField;
        // The comparison is between old depths, which is why the old value is read before
        // set_depth replaces it. Old depths -3, 4, 4, 10 become 0, 1, 1, 2.
        if (old != previous)
            ++next;
        previous = old;
        p->set_depth(next);
    }
}
// Climbs from child towards the top and compares each step with parent. A transform counts as its
// own descendant, and a dead argument on either side gives false.
bool Game_MivuTools_IsDescendant_VornaEngine_Transform_VornaEngine_Transform(Transform* parent, Transform* child,
                                                                             const ZentuMethod*)
{
    if (!Alive(parent) || !Alive(child))
        return false;
    for (Transform* up = child; Alive(up); up = ParentOf(up))
        if (up == parent)
            return true;
    return false;
}
int32_t Game_MivuTools_RandomInclusive_Int32_Int32(int32_t min, int32_t max, const ZentuMethod*)
{
    // Equal bounds return at once without drawing a random number. Otherwise the upper bound
    // passed on is one past max: 1 and 6 are passed as 1 and 7.
    return min == max ? min : Call_VornaEngine_Random_Range_Int32_Int32(min, max + 1);
}
VornaEngine::Vector3 Game_MivuTools_RoundVector_VornaEngine_Vector3(VornaEngine::Vector3 v, const ZentuMethod*)
{
    return V3{RoundEven(v.x), RoundEven(v.y), RoundEven(v.z)};
}
VornaEngine::Color Game_MivuTools_Premultiply_VornaEngine_Color(VornaEngine::Color c, const ZentuMethod*)
{
    // An alpha of 1 would leave the channels unchanged, so the colour is returned as is. (0.8,
    // 0.4, 0.2) at alpha 0.5 becomes (0.4, 0.2, 0.1) with the alpha kept.
    if (c.a != 1.0f)
        return Colour{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    return c;
}
void Game_MivuTools_DestroySafely_VornaEngine_Object(VornaEngine::Object* obj, const ZentuMethod*)
{
    if (!Alive(obj))
        return;
    if (Playing())
    {
        // A game object is taken out of its parent before Destroy, so later walks over that
        // parent's children no longer meet it. Components and other objects have no such step.
        if (GameObject* go = As<GameObject>(obj))
            go->transform()->set_parent(nullptr);
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(obj);
    }
    else
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(obj);
}
// A UI set-up for content: the root above it (or the first root), else a new root with a camera of its
// own that draws only its layer, and a panel on the root; the content goes under the panel.
Game::Panel* Game_MivuTools_BuildInterfaceRoot_VornaEngine_Transform_Boolean_Int32(Transform* content, bool use3D,
                                                                                   int32_t layer, const ZentuMethod*)
{
    Root* root = Alive(content) ? Game::MivuTools::FindRootInParents(content) : nullptr;
    RootList* roots = Statics_Game_Root()->allRoots;
    // Content without a root above it joins the first registered root. The layer and use3D
    // arguments do not alter a root that already exists, though use3D still shapes a camera made
    // further down.
    if (!Alive(root) && Count(roots) > 0)
        root = Item(roots, 0);
    if (!Alive(root))
    {
        GameObject* go = Call_Game_MivuTools_CreateChild_VornaEngine_GameObject(nullptr);
        root = AddComponent<Root>(go);
        // A layer of -1 asks for a lookup by name, with a second name as fallback. If both fail,
        // layer stays -1 and the object keeps the layer it was created with.
        if (layer == -1)
        {
            layer = VornaEngine::LayerMask::NameToLayer(UI_TEXT(MivuTools_LayerName2D));
            if (layer == -1)
                layer = VornaEngine::LayerMask::NameToLayer(UI_TEXT(MivuTools_LayerName));
        }
        if (layer >= 0)
            go->set_layer(layer);
        go->set_name(use3D ? UI_TEXT(MivuTools_Root3DName) : UI_TEXT(MivuTools_Root2DName));
        root->scalingStyle = use3D ? 1 : 0;
    }
    GameObject* rootObject = GameObjectOf(root);
    Panel* panel = ComponentInChildren<Panel>(root);
    // Also reached for an existing root that has no panel below it, which then gets a camera and a
    // panel as well.
    if (!Alive(panel))
    {
        const int32_t mask = 1 << (LayerOf(rootObject) & 31);
        ManagedArray* cams = AllCameras();
        bool othersClear = false;
        float depth = -1.0f;
        for (int32_t i = 0; i < Length(cams); ++i)
        {
            Camera* c = At<Camera*>(cams, i);
            if (!Alive(c))
                continue;
            const int32_t flags = c->clearFlags();
            othersClear = othersClear || flags == 1 || flags == 2;
            depth = std::fmax(depth, c->depth());
            // Takes the interface layer away from the cameras already there, so that the new
            // camera alone among them draws it. On layer 5 the mask is 32, and just that bit is
            // cleared.
            c->set_cullingMask(c->cullingMask() & ~mask);
        }
        GameObject* camObject = Call_Game_MivuTools_CreateChild_VornaEngine_GameObject(rootObject);
        camObject->set_name(tween::NewText("Camera"));
        auto* cam = AddComponent<Camera>(camObject);
        cam->set_clearFlags(othersClear ? 3 : 2);
        cam->set_backgroundColor(Colour{0.5f, 0.5f, 0.5f, 1});
        cam->set_cullingMask(mask);
        // Places the new camera above the highest depth found: cameras at 0 and 3 give 4. With no
        // cameras the start value of -1 gives 0.
        cam->set_depth(depth + 1.0f);
        AddComponent<Game::UICamera>(camObject);
        if (use3D)
        {
            cam->set_nearClipPlane(0.1f);
            cam->set_farClipPlane(4.0f);
            SetLocalPosition(camObject->transform(), V3{0, 0, -700});
        }
        else
        {
            cam->set_orthographic(true);
            cam->set_orthographicSize(1.0f);
            cam->set_nearClipPlane(-10.0f);
            cam->set_farClipPlane(10.0f);
        }
        panel = AddComponent<Panel>(rootObject);
    }
    if (Alive(content))
    {
        Transform* t = content;
        while (Alive(ParentOf(t)))
            t = ParentOf(t);
        Transform* panelTransform = TransformOf(panel);
        // The whole tree that holds the content is moved, not the content alone. If the panel
        // already lies inside that tree, hanging the tree below it would close a loop, so the top
        // object receives a panel of its own and that one is returned.
        if (Game::MivuTools::IsDescendant(t, panelTransform))
            return AddComponent<Panel>(GameObjectOf(t));
        t->set_parent(panelTransform);
        SetLocalScale(t, V3{1, 1, 1});
        SetLocalPosition(t, V3{0, 0, 0});
        // Runs after the move, so the arriving objects take the panel's layer and the interface
        // camera's mask covers them.
        Game::MivuTools::SetLayerOfChildren(panelTransform, LayerOf(GameObjectOf(panel)));
    }
    return panel;
}
