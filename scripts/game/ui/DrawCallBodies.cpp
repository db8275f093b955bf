// Game.UIDrawCall: one batch of UI geometry on its own game object, with its engine mesh, a shared index
// buffer per quad count, its own material on the shader variant of the panel's clipping, pooled objects,
// and the clip rectangle written into the material before it is rendered.
//
// Shaders: "Mivu/Transparent Colored" (texture x vertex colour) and its " (AlphaClip)" and " (SoftClip)" variants,
// which take the panel-space position through `_MainTex_ST` (offset -centre / half size, scale 1 / half size, so the
// clip rectangle is -1..1); the soft one also `_ClipSharpness` (half size over feather).
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace
{
using IndexList = System_Collections_Generic_List_1_Int32Array_t;
// Draw calls circulate between a static active and a static idle list: Create takes one through
// Acquire and sets its state, and Release hands it back. Setters store values and, where the
// shader choice depends on them, mark the material or clipping stale; RefreshMaterials does the
// rebuild, reached from SetGeometry, SetColors and, after a clip mode change, OnWillRenderObject.
// SetGeometry fills mesh and indices, while SetColors is a shortcut that refuses when the mesh
// does not fit. Disabling drops the material but keeps the mesh, so a reused object needs its
// inputs set again.
int32_t IndexCount(IndexList* l) { return Call_System_Collections_Generic_List_1_Int32Array_get_Count(l); }
ManagedArray* IndexAt(IndexList* l, int32_t i)
{
    return Call_System_Collections_Generic_List_1_Int32Array_get_Item_Int32(l, i);
}

System::String* AsText(ManagedString* s) { return reinterpret_cast<System::String*>(s); }
ManagedString* DrawCallReplace(ManagedString* text, ManagedString* part, ManagedString* by)
{
    return AsText(text)->Replace(part, by);
}
ManagedString* Without(ManagedString* text, ManagedString* part)
{
    return DrawCallReplace(text, part, tween::NewText(""));
}
void DestroyObject(void* o)
{
    if (Alive(o))
        Game::MivuTools::DestroySafely(game::Cast<VornaEngine::Object>(o));
}
// The material goes in through the shared list, so the renderer uses this very instance and
// RefreshMaterials can later compare the two.
void SetMaterials(DrawCall* self)
{
    ManagedArray* one = NewArray(zentu::gen::kType_VornaEngine_Material, 1);
    At<Material*>(one, 0) = self->instanceMaterialField;
    self->meshRenderer->set_sharedMaterials(one);
}
} // namespace

void Game_UIDrawCall_cctor(const ZentuMethod*)
{
    auto* s = Statics_Game_UIDrawCall();
    s->activeList = New_System_Collections_Generic_List_1_Game_UIDrawCall();
    s->idleList = New_System_Collections_Generic_List_1_Game_UIDrawCall();
    s->indexCache = New_System_Collections_Generic_List_1_Int32Array();
}
void Game_UIDrawCall_ctor(DrawCall* self, const ZentuMethod*)
{
    Call_VornaEngine_MonoBehaviour_ctor(self);
    // The largest value as first and the smallest as last form an empty depth range: the first
    // depth merged in by minimum and maximum becomes both ends.
    self->firstDepth = std::numeric_limits<int32_t>::max();
    self->lastDepth = std::numeric_limits<int32_t>::min();
    self->materialDirty = true;
    self->clipDirty = true;
    self->renderQueueField = 3000;
}

int32_t Game_UIDrawCall_get_renderQueue(DrawCall* self, const ZentuMethod*) { return self->renderQueueField; }
// A living material takes the new queue at once without a rebuild. With none alive the value waits
// in the field until RebuildMaterial applies it.
void Game_UIDrawCall_set_renderQueue_Int32(DrawCall* self, int32_t value, const ZentuMethod*)
{
    if (value == self->renderQueueField)
        return;
    self->renderQueueField = value;
    if (Alive(self->instanceMaterialField))
        self->instanceMaterialField->set_renderQueue(value);
}
// Reads the queue from the living material, which is what rendering uses, and falls back to the
// requested value before a material exists.
int32_t Game_UIDrawCall_get_effectiveRenderQueue(DrawCall* self, const ZentuMethod*)
{
    return Alive(self->instanceMaterialField) ? self->instanceMaterialField->renderQueue() : self->renderQueueField;
}
VornaEngine::Transform* Game_UIDrawCall_get_ownTransform(DrawCall* self, const ZentuMethod*)
{
    if (!Alive(self->transformCache))
        self->transformCache = TransformOf(self);
    return self->transformCache;
}
VornaEngine::Material* Game_UIDrawCall_get_sourceMaterial(DrawCall* self, const ZentuMethod*)
{
    return self->sourceMaterialField;
}
// Only a flag is set here, so several changes in a row, as in Create, cost a single rebuild at the
// next RefreshMaterials.
void Game_UIDrawCall_set_sourceMaterial_VornaEngine_Material(DrawCall* self, Material* value, const ZentuMethod*)
{
    if (self->sourceMaterialField == value)
        return;
    self->sourceMaterialField = value;
    self->materialDirty = true;
}
VornaEngine::Shader* Game_UIDrawCall_get_shader(DrawCall* self, const ZentuMethod*) { return self->shaderField; }
void Game_UIDrawCall_set_shader_VornaEngine_Shader(DrawCall* self, Shader* value, const ZentuMethod*)
{
    if (self->shaderField == value)
        return;
    self->shaderField = value;
    self->materialDirty = true;
}
VornaEngine::Texture* Game_UIDrawCall_get_texture(DrawCall* self, const ZentuMethod*) { return self->textureField; }
// A texture change does not need another shader, so it goes straight into the living material and
// leaves materialDirty alone. RebuildMaterial sets it again on a new instance.
void Game_UIDrawCall_set_texture_VornaEngine_Texture(DrawCall* self, Texture* value, const ZentuMethod*)
{
    self->textureField = value;
    if (Alive(self->instanceMaterialField))
        self->instanceMaterialField->set_mainTexture(value);
}
VornaEngine::Material* Game_UIDrawCall_get_instanceMaterial(DrawCall* self, const ZentuMethod*)
{
    return self->instanceMaterialField;
}
// The stored count is trusted only while the mesh is alive; without one the answer is 0.
int32_t Game_UIDrawCall_get_triangleCount(DrawCall* self, const ZentuMethod*)
{
    return Alive(self->mesh) ? self->triangleCountField : 0;
}
bool Game_UIDrawCall_get_isClipped(DrawCall* self, const ZentuMethod*) { return self->clipModeField != kClipNone; }
int32_t Game_UIDrawCall_get_clipMode(DrawCall* self, const ZentuMethod*) { return self->clipModeField; }
// The shader variant depends on this mode, but the material is replaced later, by the next fill or
// just before rendering, whichever refreshes first.
void Game_UIDrawCall_set_clipMode_Game_UIDrawCall_ClipMode(DrawCall* self, int32_t value, const ZentuMethod*)
{
    if (self->clipModeField == value)
        return;
    self->clipModeField = value;
    self->clipDirty = true;
}

// Pool.
Game::UIDrawCall* Game_UIDrawCall_Create_Game_Panel_VornaEngine_Material_VornaEngine_Texture_VornaEngine_Shader(
    Panel* p, Material* m, Texture* t, Shader* s, const ZentuMethod*)
{
    return Call_Game_UIDrawCall_Create_String_Game_Panel_VornaEngine_Material_VornaEngine_Texture_VornaEngine_Shader(
        nullptr, p, m, t, s);
}
Game::UIDrawCall* Game_UIDrawCall_Create_String_Game_Panel_VornaEngine_Material_VornaEngine_Texture_VornaEngine_Shader(
    ManagedString* name, Panel* p, Material* m, Texture* t, Shader* s, const ZentuMethod*)
{
    // Acquire comes first because activating a pooled object runs OnEnable, which marks the
    // material stale. The setters then supply the inputs that OnDisable cleared.
    DrawCall* dc = Game::UIDrawCall::Acquire(name);
    GameObjectOf(dc)->set_layer(LayerOf(GameObjectOf(p)));
    dc->set_clipMode(p->clipModeField);
    dc->set_sourceMaterial(m);
    dc->set_shader(s);
    dc->set_texture(t);
    dc->set_renderQueue(p->startingRenderQueue);
    dc->owner = p;
    dc->recolourOnly = false;
    return dc;
}
Game::UIDrawCall* Game_UIDrawCall_Acquire_String(ManagedString* name, const ZentuMethod*)
{
    auto* s = Statics_Game_UIDrawCall();
    const int32_t idle = Count(s->idleList);
    if (idle > 0)
    {
        // Taking the last idle entry avoids shifting the list. A null name leaves a pooled object
        // with the name it had.
        DrawCall* dc = Item(s->idleList, idle - 1);
        RemoveAt(s->idleList, idle - 1);
        Append(s->activeList, dc);
        if (name != nullptr)
            GameObjectOf(dc)->set_name(name);
        GameObjectOf(dc)->SetActive(true);
        return dc;
    }
    auto* go = New_VornaEngine_GameObject_String(name != nullptr ? name : UI_TEXT(UIDrawCall_ObjectName));
    // Pooled objects must outlive scene changes, since the static lists go on referring to them.
    VornaEngine::Object::DontDestroyOnLoad(go);
    DrawCall* dc = AddComponent<DrawCall>(go);
    Append(s->activeList, dc);
    return dc;
}
void Game_UIDrawCall_Release_Game_UIDrawCall(DrawCall* d, const ZentuMethod*)
{
    if (d == nullptr)
        return;
    auto* s = Statics_Game_UIDrawCall();
    if (Playing())
    {
        // The object becomes idle only if it was in the active list. A second release of the same
        // one finds no entry and does nothing, so one object cannot be handed to two users.
        if (RemoveItem(s->activeList, d))
        {
            if (Alive(d))
                GameObjectOf(d)->SetActive(false);
            Append(s->idleList, d);
        }
    }
    else
    {
        // Outside play nothing is pooled: the object is destroyed at once and only its list entry
        // has to go.
        RemoveItem(s->activeList, d);
        if (Alive(d))
            Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(GameObjectOf(d));
    }
}
// Entries whose object is already destroyed are skipped, and the list is emptied in one step after
// the loop, so indices stay valid while objects are being disabled or destroyed.
void Game_UIDrawCall_ClearActive(const ZentuMethod*)
{
    auto* s = Statics_Game_UIDrawCall();
    for (int32_t i = Count(s->activeList) - 1; i >= 0; --i)
    {
        DrawCall* dc = Item(s->activeList, i);
        if (!Alive(dc))
            continue;
        if (Playing())
            GameObjectOf(dc)->SetActive(false);
        else
            Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(GameObjectOf(dc));
    }
    ClearList(s->activeList);
}
void Game_UIDrawCall_ReleaseIdle(const ZentuMethod*)
{
    auto* s = Statics_Game_UIDrawCall();
    for (int32_t i = Count(s->idleList) - 1; i >= 0; --i)
    {
        DrawCall* dc = Item(s->idleList, i);
        if (Alive(dc))
            Call_VornaEngine_Object_DestroyImmediate_VornaEngine_Object(GameObjectOf(dc));
    }
    ClearList(s->idleList);
}
void Game_UIDrawCall_ReleaseEverything(const ZentuMethod*)
{
    Game::UIDrawCall::ClearActive();
    Game::UIDrawCall::ReleaseIdle();
}
// Only active draw calls are counted; OnDisable has already cleared the owner of idle ones.
int32_t Game_UIDrawCall_CountFor_Game_Panel(Panel* p, const ZentuMethod*)
{
    auto* s = Statics_Game_UIDrawCall();
    int32_t n = 0;
    for (int32_t i = 0; i < Count(s->activeList); ++i)
        if (Item(s->activeList, i)->owner == p)
            ++n;
    return n;
}
ManagedArray* Game_UIDrawCall_SharedIndexBuffer_Int32_Int32(int32_t vertexCount, int32_t indexCount, const ZentuMethod*)
{
    IndexList* cache = Statics_Game_UIDrawCall()->indexCache;
    // Length alone identifies a buffer because the contents depend on nothing else: a given number
    // of whole quads has one index pattern. The array is shared between draw calls, so nobody may
    // write into it.
    for (int32_t i = 0; i < IndexCount(cache); ++i)
        if (Length(IndexAt(cache, i)) == indexCount)
            return IndexAt(cache, i);
    ManagedArray* indices = NewArray(zentu::gen::kType_System_Int32, indexCount);
    int32_t k = 0;
    // Each quad of four vertices becomes two triangles. Eight vertices and 12 indices give 0, 1,
    // 2, 2, 3, 0 and then 4, 5, 6, 6, 7, 4. The second condition keeps a quad from being written
    // past the end.
    for (int32_t v = 0; v < vertexCount && k + 6 <= indexCount; v += 4)
    {
        const int32_t quad[6] = {v, v + 1, v + 2, v + 2, v + 3, v};
        for (int32_t q : quad)
            At<int32_t>(indices, k++) = q;
    }
    // The oldest entry goes once 11 are held, so the cache never exceeds 11. Draw calls that still
    // use a dropped array keep it through their own indexBuffer.
    if (IndexCount(cache) > 10)
        Call_System_Collections_Generic_List_1_Int32Array_RemoveAt_Int32(cache, 0);
    Call_System_Collections_Generic_List_1_Int32Array_Add_T(cache, indices);
    return indices;
}

// Materials.
void Game_UIDrawCall_BuildMaterial(DrawCall* self, const ZentuMethod*)
{
    ManagedString* name;
    // An explicitly set shader wins over the source material's, and the default name serves when
    // neither is alive.
    if (Alive(self->shaderField))
        name = self->shaderField->name();
    else if (Alive(self->sourceMaterialField))
        name = self->sourceMaterialField->shader()->name();
    else
        name = UI_TEXT(UIShader_Default);
    name = DrawCallReplace(name, UI_TEXT(UIShader_ReplacedFragment), UI_TEXT(UIShader_Replacement));
    name = Without(name, UI_TEXT(UIShader_AlphaClipSuffix));
    name = Without(name, UI_TEXT(UIShader_SoftClipSuffix));
    ManagedString* variant = name;
    // Alpha and soft clipping each select their own variant; any other mode, kClipConstrainOnly
    // included, looks up the plain name.
    if (self->clipModeField == kClipAlpha)
        variant = Join(name, UI_TEXT(UIShader_AlphaClipSuffix));
    else if (self->clipModeField == kClipSoft)
        variant = Join(name, UI_TEXT(UIShader_SoftClipSuffix));
    Shader* found = VornaEngine::Shader::Find(variant);
    // A copy is made even when a source material exists, because queue, texture and clip values
    // are written per draw call and must not reach the shared source.
    if (Alive(self->sourceMaterialField))
    {
        self->instanceMaterialField = New_VornaEngine_Material_VornaEngine_Material(self->sourceMaterialField);
        self->instanceMaterialField->set_hideFlags(12);
        self->instanceMaterialField->CopyPropertiesFromMaterial(self->sourceMaterialField);
    }
    else
    {
        self->instanceMaterialField = New_VornaEngine_Material_VornaEngine_Shader(found);
        self->instanceMaterialField->set_hideFlags(12);
    }
    // If the lookup fails without clipping, a copied material keeps the source's shader. With a
    // clip mode set, the failure is logged and the mode falls back to none, so rendering goes on
    // unclipped.
    if (Alive(found))
        self->instanceMaterialField->set_shader(found);
    else if (self->clipModeField != kClipNone)
    {
        LogError(Join(Join(name, UI_TEXT(UIDrawCall_NoClipShader)), IntText(self->clipModeField)));
        self->clipModeField = kClipNone;
    }
}
VornaEngine::Material* Game_UIDrawCall_RebuildMaterial(DrawCall* self, const ZentuMethod*)
{
    // The old instance belongs to this draw call alone, so it is destroyed before its replacement
    // is made.
    DestroyObject(self->instanceMaterialField);
    self->instanceMaterialField = nullptr;
    self->BuildMaterial();
    self->instanceMaterialField->set_renderQueue(self->renderQueueField);
    // Recorded after BuildMaterial, which may have reset the mode to none. Storing the earlier
    // mode would make RefreshMaterials see a difference and rebuild every time.
    self->materialClipMode = self->clipModeField;
    if (Alive(self->textureField))
        self->instanceMaterialField->set_mainTexture(self->textureField);
    if (Alive(self->meshRenderer))
        SetMaterials(self);
    return self->instanceMaterialField;
}
void Game_UIDrawCall_RefreshMaterials(DrawCall* self, const ZentuMethod*)
{
    // Three things force a rebuild: a stale flag, a destroyed instance, or a mode other than the
    // one the material was built for. Otherwise the renderer is only given the material again if
    // it holds a different one.
    if (self->materialDirty || !Alive(self->instanceMaterialField) || self->clipModeField != self->materialClipMode)
    {
        self->RebuildMaterial();
        self->materialDirty = false;
    }
    else if (Alive(self->meshRenderer) && !Same(self->meshRenderer->sharedMaterial(), self->instanceMaterialField))
        SetMaterials(self);
}

// The mesh from the panel's shared buffers.
void Game_UIDrawCall_SetGeometry_Game_ItemListVector3_Game_ItemListVector3_Game_ItemListVector4_Game_ItemListVector2_Game_ItemListColor32(
    DrawCall* self, Game::ItemListVector3* p, Game::ItemListVector3* n, Game::ItemListVector4* t,
    Game::ItemListVector2* uv, Game::ItemListColor32* c, const ZentuMethod*)
{
    const int32_t count = p->size;
    GameObject* go = GameObjectOf(self);
    self->recolourOnly = false;
    // Positions, texture coordinates and colours must match in number and form whole quads. On a
    // mismatch the old mesh is emptied, so outdated geometry is not drawn, and no missing
    // component is added.
    if (count == 0 || uv->size != count || c->size != count || count % 4 != 0)
    {
        auto* filter = Alive(self->meshFilter) ? self->meshFilter : Component<VornaEngine::MeshFilter>(go);
        if (Alive(filter))
        {
            auto* m = filter->sharedMesh();
            if (Alive(m))
                Call_VornaEngine_Mesh_Clear(m);
        }
        LogError(Join(UI_TEXT(UIDrawCall_NotWholeQuads), IntText(count)));
        return;
    }
    if (!Alive(self->meshFilter))
        self->meshFilter = Component<VornaEngine::MeshFilter>(go);
    if (!Alive(self->meshFilter))
        self->meshFilter = AddComponent<VornaEngine::MeshFilter>(go);
    // With whole quads the largest accepted count is 64996. Above the limit the mesh is cleared
    // and the triangle count set to 0, but renderer and material are still brought up to date
    // below.
    if (count > 64999)
    {
        self->triangleCountField = 0;
        auto* m = self->meshFilter->sharedMesh();
        if (Alive(m))
            Call_VornaEngine_Mesh_Clear(m);
        LogError(Join(UI_TEXT(UIDrawCall_TooManyVertices), IntText(count)));
    }
    else
    {
        // Six indices for every four vertices: 100 vertices need 150. Indices are sent again only
        // when this number changes or the mesh has been created or cleared.
        const int32_t indexCount = count + count / 2;
        bool setIndices = self->indexBuffer == nullptr || Length(self->indexBuffer) != indexCount;
        if (!Alive(self->mesh))
        {
            self->mesh = New_VornaEngine_Mesh();
            self->mesh->set_hideFlags(4);
            self->mesh->set_name(Alive(self->sourceMaterialField) ? self->sourceMaterialField->name()
                                                                  : UI_TEXT(UIDrawCall_MeshName));
            // Marks the mesh as one whose contents change often, since it is refilled over its
            // whole life.
            self->mesh->MarkDynamic();
            setIndices = true;
        }
        const int32_t backing = Length(p->buffer);
        // All channels of a mesh need the same length. If the backing arrays differ, they cannot
        // be passed as they are and exact copies must be used.
        bool trim = Length(uv->buffer) != backing || Length(c->buffer) != backing ||
                    (n != nullptr && Length(n->buffer) != backing) || (t != nullptr && Length(t->buffer) != backing);
        // When the panel's render queue mode is not 0, a mesh whose vertex count differs from the
        // backing length also takes the exact path.
        if (!trim && Alive(self->panel) && self->panel->renderQueueMode != 0)
            trim = self->mesh->vertexCount() != backing;
        self->triangleCountField = count / 2;
        VornaEngine::Mesh* mesh = self->mesh;
        if (trim || backing > 65000)
        {
            // Clearing before the vertex count changes removes old triangles that could point past
            // the new end. The indices go with them, so they have to be set again.
            if (trim || mesh->vertexCount() != count)
            {
                Call_VornaEngine_Mesh_Clear(mesh);
                setIndices = true;
            }
            mesh->set_vertices(p->ToArray());
            mesh->set_uv(uv->ToArray());
            mesh->set_colors32(c->ToArray());
            if (n != nullptr)
                mesh->set_normals(n->ToArray());
            if (t != nullptr)
                mesh->set_tangents(t->ToArray());
        }
        else
        {
            if (mesh->vertexCount() != backing)
            {
                Call_VornaEngine_Mesh_Clear(mesh);
                setIndices = true;
            }
            // Handing over whole backing arrays saves a copy per channel. With a backing length of
            // 128 and 100 used entries the mesh holds 128 vertices, but the 150 indices reach only
            // 0 to 99, so the spare ones are not drawn.
            mesh->set_vertices(p->buffer);
            mesh->set_uv(uv->buffer);
            mesh->set_colors32(c->buffer);
            if (n != nullptr)
                mesh->set_normals(n->buffer);
            if (t != nullptr)
                mesh->set_tangents(t->buffer);
        }
        if (setIndices)
        {
            self->indexBuffer = Game::UIDrawCall::SharedIndexBuffer(count, indexCount);
            mesh->set_triangles(self->indexBuffer);
        }
        // skipBoundsUpdate is honoured only when the backing arrays matched; otherwise the bounds
        // are recalculated regardless.
        if (trim || !self->skipBoundsUpdate)
            mesh->RecalculateBounds();
        self->meshFilter->set_mesh(mesh);
    }
    if (!Alive(self->meshRenderer))
        self->meshRenderer = Component<VornaEngine::MeshRenderer>(go);
    if (!Alive(self->meshRenderer))
        self->meshRenderer = AddComponent<VornaEngine::MeshRenderer>(go);
    self->RefreshMaterials();
}

// What SetGeometry's fill leaves in the mesh (its channels the lists' whole backing arrays, or exact ones when
// those differed in length) stays but for the colours: when the fill before had as many vertices and the mesh
// holds as many as the colours' backing array, the array goes in as SetGeometry would put it there; the
// positions, and so the bounds, and the indices are those it has. The rest of the fill follows as there.
bool Game_UIDrawCall_SetColors_Game_ItemListColor32_Int32(DrawCall* self, Game::ItemListColor32* c, int32_t count,
                                                          const ZentuMethod*)
{
    // False means nothing was changed and the caller still has to do a full fill. Since counts are
    // multiples of four, comparing count / 2 with the stored triangles proves an equal vertex
    // count, as with 100 and 50. A fill refused for its size stored 0, which no count accepted
    // here can match.
    if (count == 0 || c->size != count || count % 4 != 0 || count > 64999 || count / 2 != self->triangleCountField ||
        !Alive(self->mesh) || !Alive(self->meshFilter) || self->mesh->vertexCount() != Length(c->buffer))
        return false;
    self->recolourOnly = false;
    self->mesh->set_colors32(c->buffer);
    self->meshFilter->set_mesh(self->mesh);
    GameObject* go = GameObjectOf(self);
    if (!Alive(self->meshRenderer))
        self->meshRenderer = Component<VornaEngine::MeshRenderer>(go);
    if (!Alive(self->meshRenderer))
        self->meshRenderer = AddComponent<VornaEngine::MeshRenderer>(go);
    self->RefreshMaterials();
    return true;
}

// Engine messages.
void Game_UIDrawCall_OnEnable(DrawCall* self, const ZentuMethod*) { self->materialDirty = true; }
// Clearing owner, source and texture ends the links to the previous user. The mesh and its index
// buffer stay, so the next fill can reuse them.
void Game_UIDrawCall_OnDisable(DrawCall* self, const ZentuMethod*)
{
    self->firstDepth = std::numeric_limits<int32_t>::max();
    self->lastDepth = std::numeric_limits<int32_t>::min();
    self->owner = nullptr;
    self->panel = nullptr;
    self->sourceMaterialField = nullptr;
    self->textureField = nullptr;
    DestroyObject(self->instanceMaterialField);
    self->instanceMaterialField = nullptr;
}
// The mesh outlives every disable and is released only here, together with the object.
void Game_UIDrawCall_OnDestroy(DrawCall* self, const ZentuMethod*)
{
    DestroyObject(self->mesh);
    self->mesh = nullptr;
}
// The clip rectangle (centre and half size in panel space) as the clipped shaders read it: the main
// texture's offset and scale map panel space onto [-1, 1] over the rectangle; the sharpness vector sets
// how fast alpha falls off over the feather.
void Game_UIDrawCall_OnWillRenderObject(DrawCall* self, const ZentuMethod*)
{
    // The flag covers mode changes made since the last fill. It has to be handled before the
    // material is read below, because the refresh may replace the instance or reset the mode.
    if (self->clipDirty)
    {
        self->clipDirty = false;
        self->RefreshMaterials();
    }
    Material* m = self->instanceMaterialField;
    if (!Alive(m) || self->clipModeField == kClipNone || self->clipModeField == kClipConstrainOnly)
        return;
    // The area is written on every call because clipArea can change without setting a flag. For
    // centre (100, 50) and half size (200, 100) the offset is (-0.5, -0.5) and the scale (0.005,
    // 0.01), so x = 300 maps to 1.5 - 0.5 = 1, the right edge. Both half sizes are divisors and
    // must not be 0.
    const V4 a = self->clipArea;
    m->set_mainTextureOffset(V2{-a.x / a.z, -a.y / a.w});
    m->set_mainTextureScale(V2{1.0f / a.z, 1.0f / a.w});
    // Without a feather the high default gives an almost hard edge. A half width of 200 with a
    // feather of 20 gives 10 instead, and each axis is decided separately.
    V2 sharp{1000.0f, 1000.0f};
    if (self->clipFeather.x > 0.0f)
        sharp.x = a.z / self->clipFeather.x;
    if (self->clipFeather.y > 0.0f)
        sharp.y = a.w / self->clipFeather.y;
    m->SetVector(UI_TEXT(UIShader_SharpnessProperty), V4{sharp.x, sharp.y, 0, 0});
}
