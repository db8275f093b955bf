// Game.MivuTools: the tool box's activity tests, camera lookups and view geometry, parent searches, child
// creation, layers and depths, rounding, and the creation of a UI set-up (root, camera and panel).
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

void Game_MivuTools_cctor(const ZentuMethod*)
{
    auto* s = Statics_Game_MivuTools();
    s->volumeLoaded = false;
    s->volume = 1.0f;
    s->cornerBuffer = NewArray(zentu::gen::kType_VornaEngine_Vector3, 4);
}
bool Game_MivuTools_GetActive_VornaEngine_Behaviour(VornaEngine_Behaviour_t* b, const ZentuMethod*)
{
    return Alive(b) && Enabled(b) && Call_VornaEngine_GameObject_get_activeInHierarchy(GameObjectOf(b));
}
bool Game_MivuTools_GetActive_VornaEngine_GameObject(GameObject* g, const ZentuMethod*)
{
    return Alive(g) && Call_VornaEngine_GameObject_get_activeInHierarchy(g);
}

namespace
{
bool Draws(Camera* cam, int32_t mask)
{
    return Alive(cam) && (Call_VornaEngine_Camera_get_cullingMask(cam) & mask) != 0;
}
ManagedArray* AllCameras()
{
    const int32_t n = Call_VornaEngine_Camera_get_allCamerasCount();
    ManagedArray* cams = NewArray(zentu::gen::kType_VornaEngine_Camera, n);
    Call_VornaEngine_Camera_GetAllCameras_VornaEngine_CameraArray(cams);
    return cams;
}
ManagedArray* ViewPoints(Camera* cam, float depth, Transform* relativeTo, const V2 (&at)[4])
{
    ManagedArray* out = Statics_Game_MivuTools()->cornerBuffer;
    for (int32_t i = 0; i < 4; ++i)
    {
        V3 p = Call_VornaEngine_Camera_ViewportToWorldPoint_VornaEngine_Vector3(zentu::gen::NotNull(cam),
                                                                                V3{at[i].x, at[i].y, depth});
        if (Alive(relativeTo))
            p = InverseTransformPoint(relativeTo, p);
        At<V3>(out, i) = p;
    }
    return out;
}
float HalfwayDepth(Camera* cam)
{
    Camera* c = zentu::gen::NotNull(cam);
    return Lerp(Call_VornaEngine_Camera_get_nearClipPlane(c), Call_VornaEngine_Camera_get_farClipPlane(c), 0.5f);
}
} // namespace

// The camera that draws the layer: an event camera's first (highest depth first), then the main camera,
// then the first camera of the scene.
VornaEngine_Camera_t* Game_MivuTools_CameraForLayer_Int32(int32_t layer, const ZentuMethod*)
{
    const int32_t mask = 1 << (layer & 31);
    auto* eventCameras = Statics_Game_UICamera()->eventCameras;
    for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_Game_UICamera_get_Count(eventCameras); ++i)
    {
        Camera* cam = Call_Game_UICamera_get_cameraComponent(
            Call_System_Collections_Generic_List_1_Game_UICamera_get_Item_Int32(eventCameras, i));
        if (Draws(cam, mask))
            return cam;
    }
    Camera* main = Call_VornaEngine_Camera_get_main();
    if (Draws(main, mask))
        return main;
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
    static const V2 at[4] = {V2{0, 0}, V2{0, 1}, V2{1, 1}, V2{1, 0}};
    return ViewPoints(cam, depth, relativeTo, at);
}
ManagedArray* Game_MivuTools_CameraCorners_VornaEngine_Camera_VornaEngine_Transform(Camera* cam, Transform* relativeTo,
                                                                                    const ZentuMethod*)
{
    return Call_Game_MivuTools_CameraCorners_VornaEngine_Camera_Single_VornaEngine_Transform(cam, HalfwayDepth(cam),
                                                                                             relativeTo);
}
Game_RectBase_t* Game_MivuTools_FindRectInParents_VornaEngine_Transform(Transform* t, const ZentuMethod*)
{
    for (Transform* up = t; Alive(up); up = ParentOf(up))
        if (Rect* r = Component<Rect>(GameObjectOf(up)))
            return r;
    return nullptr;
}
Game_Root_t* Game_MivuTools_FindRootInParents_VornaEngine_Transform(Transform* t, const ZentuMethod*)
{
    for (Transform* up = t; Alive(up); up = ParentOf(up))
        if (Root* r = Component<Root>(GameObjectOf(up)))
            return r;
    return nullptr;
}
VornaEngine_GameObject_t* Game_MivuTools_CreateChild_VornaEngine_GameObject(GameObject* parent, const ZentuMethod*)
{
    GameObject* go = New_VornaEngine_GameObject();
    if (Alive(parent))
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
void Game_MivuTools_SetLayerOfChildren_VornaEngine_Transform_Int32(Transform* t, int32_t layer, const ZentuMethod*)
{
    const int32_t n = Call_VornaEngine_Transform_get_childCount(t);
    for (int32_t i = 0; i < n; ++i)
    {
        Transform* child = Call_VornaEngine_Transform_GetChild_Int32(t, i);
        Call_VornaEngine_GameObject_set_layer_Int32(GameObjectOf(child), layer);
        Call_Game_MivuTools_SetLayerOfChildren_VornaEngine_Transform_Int32(child, layer);
    }
}
int32_t Game_MivuTools_NextFreeDepth_VornaEngine_GameObject(GameObject* g, const ZentuMethod*)
{
    ManagedArray* widgets =
        Call_VornaEngine_GameObject_GetComponentsInternal_System_Type_Boolean_Boolean_Boolean_Boolean(
            g, TypeObject(zentu::gen::kType_Game_Widget), true, true, false, false);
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
    ManagedArray* sorted = NewArray(zentu::gen::kType_Game_Panel, n);
    for (int32_t i = 0; i < n; ++i)
        At<Panel*>(sorted, i) = Item(all, i);
    for (int32_t i = 1; i < n; ++i)
        for (int32_t j = i; j > 0 && Call_Game_Panel_CompareDepth_Game_Panel_Game_Panel(At<Panel*>(sorted, j - 1),
                                                                                        At<Panel*>(sorted, j)) > 0;
             --j)
            std::swap(At<Panel*>(sorted, j - 1), At<Panel*>(sorted, j));
    int32_t next = 0;
    int32_t previous = At<Panel*>(sorted, 0)->depthField;
    for (int32_t i = 0; i < n; ++i)
    {
        Panel* p = At<Panel*>(sorted, i);
        const int32_t old = p->depthField;
        if (old != previous)
            ++next;
        previous = old;
        Call_Game_Panel_set_depth_Int32(p, next);
    }
}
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
    return min == max ? min : Call_VornaEngine_Random_Range_Int32_Int32(min, max + 1);
}
VornaEngine_Vector3_t Game_MivuTools_RoundVector_VornaEngine_Vector3(VornaEngine_Vector3_t v, const ZentuMethod*)
{
    return V3{RoundEven(v.x), RoundEven(v.y), RoundEven(v.z)};
}
VornaEngine_Color_t Game_MivuTools_Premultiply_VornaEngine_Color(VornaEngine_Color_t c, const ZentuMethod*)
{
    if (c.a != 1.0f)
        return Colour{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    return c;
}
void Game_MivuTools_DestroySafely_VornaEngine_Object(VornaEngine_Object_t* obj, const ZentuMethod*)
{
    if (!Alive(obj))
        return;
    if (Playing())
    {
        if (GameObject* go = As<GameObject>(obj))
            Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(Call_VornaEngine_GameObject_get_transform(go),
                                                                        nullptr);
        Call_VornaEngine_Object_Destroy_VornaEngine_Object(obj);
    }
    else
        Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(obj);
}
// A UI set-up for content: the root above it (or the first root), else a new root with a camera of its
// own that draws only its layer, and a panel on the root; the content goes under the panel.
Game_Panel_t* Game_MivuTools_BuildInterfaceRoot_VornaEngine_Transform_Boolean_Int32(Transform* content, bool use3D,
                                                                                    int32_t layer, const ZentuMethod*)
{
    Root* root = Alive(content) ? Call_Game_MivuTools_FindRootInParents_VornaEngine_Transform(content) : nullptr;
    RootList* roots = Statics_Game_Root()->allRoots;
    if (!Alive(root) && Count(roots) > 0)
        root = Item(roots, 0);
    if (!Alive(root))
    {
        GameObject* go = Call_Game_MivuTools_CreateChild_VornaEngine_GameObject(nullptr);
        root = AddComponent<Root>(go);
        if (layer == -1)
        {
            layer = Call_VornaEngine_LayerMask_NameToLayer_String(UI_TEXT(MivuTools_LayerName2D));
            if (layer == -1)
                layer = Call_VornaEngine_LayerMask_NameToLayer_String(UI_TEXT(MivuTools_LayerName));
        }
        if (layer >= 0)
            Call_VornaEngine_GameObject_set_layer_Int32(go, layer);
        Call_VornaEngine_Object_set_name_String(go,
                                                use3D ? UI_TEXT(MivuTools_Root3DName) : UI_TEXT(MivuTools_Root2DName));
        root->scalingStyle = use3D ? 1 : 0;
    }
    GameObject* rootObject = GameObjectOf(root);
    Panel* panel = ComponentInChildren<Panel>(root);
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
            const int32_t flags = Call_VornaEngine_Camera_get_clearFlags(c);
            othersClear = othersClear || flags == 1 || flags == 2;
            depth = std::fmax(depth, Call_VornaEngine_Camera_get_depth(c));
            Call_VornaEngine_Camera_set_cullingMask_Int32(c, Call_VornaEngine_Camera_get_cullingMask(c) & ~mask);
        }
        GameObject* camObject = Call_Game_MivuTools_CreateChild_VornaEngine_GameObject(rootObject);
        Call_VornaEngine_Object_set_name_String(camObject, tween::NewText("Camera"));
        auto* cam = AddComponent<Camera>(camObject);
        Call_VornaEngine_Camera_set_clearFlags_VornaEngine_CameraClearFlags(cam, othersClear ? 3 : 2);
        Call_VornaEngine_Camera_set_backgroundColor_VornaEngine_Color(cam, Colour{0.5f, 0.5f, 0.5f, 1});
        Call_VornaEngine_Camera_set_cullingMask_Int32(cam, mask);
        Call_VornaEngine_Camera_set_depth_Single(cam, depth + 1.0f);
        AddComponent<Game_UICamera_t>(camObject);
        if (use3D)
        {
            Call_VornaEngine_Camera_set_nearClipPlane_Single(cam, 0.1f);
            Call_VornaEngine_Camera_set_farClipPlane_Single(cam, 4.0f);
            SetLocalPosition(Call_VornaEngine_GameObject_get_transform(camObject), V3{0, 0, -700});
        }
        else
        {
            Call_VornaEngine_Camera_set_orthographic_Boolean(cam, true);
            Call_VornaEngine_Camera_set_orthographicSize_Single(cam, 1.0f);
            Call_VornaEngine_Camera_set_nearClipPlane_Single(cam, -10.0f);
            Call_VornaEngine_Camera_set_farClipPlane_Single(cam, 10.0f);
        }
        panel = AddComponent<Panel>(rootObject);
    }
    if (Alive(content))
    {
        Transform* t = content;
        while (Alive(ParentOf(t)))
            t = ParentOf(t);
        Transform* panelTransform = TransformOf(panel);
        if (Call_Game_MivuTools_IsDescendant_VornaEngine_Transform_VornaEngine_Transform(t, panelTransform))
            return AddComponent<Panel>(GameObjectOf(t));
        Call_VornaEngine_Transform_set_parent_VornaEngine_Transform(t, panelTransform);
        SetLocalScale(t, V3{1, 1, 1});
        SetLocalPosition(t, V3{0, 0, 0});
        Call_Game_MivuTools_SetLayerOfChildren_VornaEngine_Transform_Int32(panelTransform,
                                                                           LayerOf(GameObjectOf(panel)));
    }
    return panel;
}
