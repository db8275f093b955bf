// Game.Panel: the container that gathers the widgets below it in depth order, batches their geometry
// into one draw call per run of material, texture and shader, refills only the draw calls whose widgets
// changed, places the draw calls on itself with render queues from 3000 up, and clips (visible area,
// visibility tests, corners, side midpoints, constraining).
//
// Rules kept: a smooth constrain starts a `SpringPosition` of strength 13 on the unscaled clock; one at once stops
// the spring that may be moving the target. Panels add a kinematic rigid body without gravity to their object. A
// panel draws with the camera of the event camera registered for its layer, else with the camera that draws it.
// A draw call whose widgets only changed colour takes their colours alone (`RecolourEach`, from the refresh walk's
// own notes of the quads it recoloured); anything else refills it whole. Draw calls are filled from five buffers
// the panels share and take their whole backing arrays as the mesh; after 120 frames of fills needing under a
// quarter of that capacity the buffers shrink to what the fills need (`SettleScratch`).
#include <algorithm>
#include <cstddef>
#include <cstring>
#include <vector>

#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ZentuMethod;

namespace panel_layer
{
// The camera of the event camera registered for the layer, else the camera that draws it.
Camera* DrawCameraFor(int32_t layer)
{
    if (Game::UICamera* c = Game::UICamera::FindCameraForLayer(layer))
        return c->cameraComponent();
    return Game::MivuTools::CameraForLayer(layer);
}
} // namespace panel_layer

namespace
{
auto* PanelStatics() { return Statics_Game_Panel(); }
Transform* Own(Panel* p) { return p->ownTransform(); }
bool Clips(Panel* p) { return p->clipModeField == kClipAlpha || p->clipModeField == kClipSoft; }
void ClearScratch()
{
    auto* s = PanelStatics();
    s->scratchPositions->size = 0;
    s->scratchNormals->size = 0;
    s->scratchTangents->size = 0;
    s->scratchTexCoords->size = 0;
    s->scratchColors->size = 0;
}
// The shared buffers keep the capacity of the largest fill they served (a clear resets only their sizes), and a
// draw call filled from them takes their whole backing arrays: after one large draw call every small one would
// carry that many vertices, copied again at each of its recolours. So the frame pass notes the largest fill of
// each frame; once the fills of kSlackFrames frames in a row have all needed under a quarter of the buffers'
// capacity, the buffers get the capacity the largest of those fills grows a new buffer to. Each draw call takes
// the new length at its next fill. Frames without fills change nothing.
constexpr int32_t kSlackFrames = 120;
struct ScratchUse
{
    int32_t framePeak = 0;  // the largest fill of this frame so far
    int32_t windowPeak = 0; // the largest fill of the slack frames in a row
    int32_t slackFrames = 0;
};
ScratchUse& Use()
{
    static ScratchUse* use = new ScratchUse;
    return *use;
}
void NoteFill(int32_t count) { Use().framePeak = std::max(Use().framePeak, count); }
// The capacity a new list reaches by its adds for `count` entries.
int32_t GrownCapacity(int32_t count) { return GrownListCapacity(0, std::max(count, 1)); }
template <typename L>
void FitBacking(L* list, int32_t capacity, int32_t elementType)
{
    if (list != nullptr && list->size == 0 && list->buffer != nullptr && Length(list->buffer) > capacity)
        list->buffer = NewArray(elementType, capacity);
}
// After the frame's refreshes, with the shared buffers empty.
void SettleScratch()
{
    ScratchUse& use = Use();
    const int32_t peak = use.framePeak;
    use.framePeak = 0;
    if (peak == 0)
        return;
    auto* s = PanelStatics();
    const int32_t backing = s->scratchPositions->buffer != nullptr ? Length(s->scratchPositions->buffer) : 0;
    if (backing < 4 * GrownCapacity(peak))
    {
        use.slackFrames = 0;
        use.windowPeak = 0;
        return;
    }
    use.windowPeak = std::max(use.windowPeak, peak);
    if (++use.slackFrames < kSlackFrames)
        return;
    const int32_t capacity = GrownCapacity(use.windowPeak);
    use.slackFrames = 0;
    use.windowPeak = 0;
    FitBacking(s->scratchPositions, capacity, zentu::gen::kType_VornaEngine_Vector3);
    FitBacking(s->scratchNormals, capacity, zentu::gen::kType_VornaEngine_Vector3);
    FitBacking(s->scratchTangents, capacity, zentu::gen::kType_VornaEngine_Vector4);
    FitBacking(s->scratchTexCoords, capacity, zentu::gen::kType_VornaEngine_Vector2);
    FitBacking(s->scratchColors, capacity, zentu::gen::kType_VornaEngine_Color32);
}
void FillFromScratch(Panel* self, DrawCall* dc)
{
    auto* s = PanelStatics();
    NoteFill(s->scratchPositions->size);
    dc->SetGeometry(s->scratchPositions, self->buildNormals ? s->scratchNormals : nullptr,
                    self->buildNormals ? s->scratchTangents : nullptr, s->scratchTexCoords, s->scratchColors);
    ClearScratch();
}
void AppendWidget(Panel* self, Widget* w)
{
    auto* s = PanelStatics();
    w->AppendGeometry(s->scratchPositions, s->scratchTexCoords, s->scratchColors,
                      self->buildNormals ? s->scratchNormals : nullptr,
                      self->buildNormals ? s->scratchTangents : nullptr);
}
void Hold(Panel* self)
{
    self->recheckVisibility = true;
    self->cullHoldUntil = self->cullHoldUntil == 0.0f ? 0.001f : Game::UnscaledClock::time() + 0.15f;
    self->matrixFrame = -1;
}
bool Near(float a, float b) { return std::fabs(a - b) <= 0.001f; }
// The walks over every widget wait on each widget's objects in turn (a widget, its geometry and the
// geometry's lists, its transform's wrapper and native transform lie in regions of their own, megabytes apart in
// a large panel): every line of the widgets a few places ahead is asked for early, then what they point to (the
// transform's wrapper, the geometry), then what those point to (the native transform, the lists, the colours),
// each a step later, as each walk comes to read them. A walk that reads a page per widget more than it needs
// outruns the processor's page cache at a few thousand widgets: the walks read no native behaviour.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr size_t kWidgetHotBytes = offsetof(Game::Widget, drawAreaField) + sizeof(VornaEngine::Vector4);
#pragma GCC diagnostic pop
inline __attribute__((always_inline)) void PrefetchAhead(WidgetList* widgets, int32_t i, int32_t n, bool lists = true)
{
    constexpr int32_t kWidgetAhead = 8, kGeometryAhead = 4, kListAhead = 2;
    Widget* const* items = game::ElementsOf<Widget*>(widgets->_items);
    if (i + kWidgetAhead < n)
    {
        // The widget's fields every frame reads (up to its draw area) and a flat quad's own, at its end: the
        // lines between hold what only a moved, resized or anchored widget reads.
        const char* w = reinterpret_cast<const char*>(items[i + kWidgetAhead]);
        for (size_t at = 0; at < kWidgetHotBytes; at += 64)
            __builtin_prefetch(w + at);
        __builtin_prefetch(w + kWidgetHotBytes - 1);
        __builtin_prefetch(w + sizeof(Game::FlatQuad) - 1);
    }
    if (i + kGeometryAhead < n)
        if (const Widget* w = items[i + kGeometryAhead]; w != nullptr)
        {
            if (lists && w->geometry != nullptr)
                __builtin_prefetch(w->geometry);
            if (w->transformCache != nullptr)
                __builtin_prefetch(w->transformCache);
        }
    if (i + kListAhead < n)
        if (const Widget* w = items[i + kListAhead]; w != nullptr)
        {
            if (const VornaEngine::Object* t = w->transformCache;
                t != nullptr && t->cachedNativeObject != 0 && zentu::vm::g_ZentuTransformChangedOffset >= 0)
                __builtin_prefetch(reinterpret_cast<const char*>(t->cachedNativeObject) +
                                   zentu::vm::g_ZentuTransformChangedOffset);
            if (lists && w->geometry != nullptr)
            {
                __builtin_prefetch(w->geometry->colors);
                __builtin_prefetch(w->geometry->positions);
                __builtin_prefetch(w->geometry->texCoords);
                __builtin_prefetch(w->geometry->panelPositions);
            }
        }
}

// The quads the panel's last refresh walk recoloured in place, by their place in its widget list: the widget,
// the code-run count then and the colour of its four vertices (gQuadRecolour), and the draw call and
// visibility the walk left the widget with. The recolour walk that follows takes a noted quad's colours,
// draw call and visibility from here while the count is the same (nothing but the toolkit's refresh ran
// since: the quad's geometry and its fields are the ones noted), instead of from the widget and its
// geometry's lists: in a panel of thousands those lie megabytes apart, while the notes are one array.
struct NotedQuad
{
    QuadRecolour quad;
    const DrawCall* drawCall = nullptr;
    bool visible = false;
};
struct RecolourNotes
{
    const Panel* panel = nullptr;
    std::vector<NotedQuad> quads;
};
RecolourNotes& Notes()
{
    static RecolourNotes* notes = new RecolourNotes;
    return *notes;
}

// A change to what the draw call holds other than a recolour.
void MarkDirty(DrawCall* dc)
{
    dc->dirty = true;
    dc->recolourOnly = false;
}

// The draw calls `calls[j]` (of the panel's list, in order) given their widgets' colours alone, as a whole
// refill would append them: each one's widgets in list order, each visible with geometry. One walk over the
// widgets serves them all. Those that cannot take them so go to `refill`: a draw call whose members are not
// what its last fill had (a widget in it but not drawn, which the whole refill takes out; every one when a
// widget is dead, which it takes out of the list), or one the colours alone do not fit (UIDrawCall.SetColors).
void RecolourEach(Panel* self, const std::vector<int32_t>& calls, std::vector<int32_t>& refill)
{
    const size_t count = calls.size();
    std::vector<DrawCall*> drawCalls(count);
    for (size_t j = 0; j < count; ++j)
        drawCalls[j] = Item(self->drawCalls, calls[j]);
    std::vector<std::vector<Colour32>> colours(count);
    for (size_t j = 0; j < count; ++j)
        colours[j].reserve(size_t(drawCalls[j]->triangleCountField) * 2); // as many vertices as the last fill
    std::vector<char> fits(count, 1);
    const int32_t n = Count(self->widgets);
    // Nothing runs during the walk that could change the list: its items are read in place, and the draw
    // call of the widget before is tried first (widgets of one draw call lie in one run).
    Widget* const* items = n > 0 ? game::ElementsOf<Widget*>(self->widgets->_items) : nullptr;
    const RecolourNotes& notes = Notes();
    const NotedQuad* noted = notes.panel == self && notes.quads.size() == size_t(n) ? notes.quads.data() : nullptr;
    size_t j = count;
    for (int32_t i = 0; i < n; ++i)
    {
        Widget* w = items[i];
        const bool held = noted != nullptr && noted[i].quad.widget == w && noted[i].quad.codeRuns == gWidgetCodeRuns;
        if (held)
        {
            // A quad recoloured in this refresh (alive then, and nothing has run since): four vertices, each of
            // the noted colour, in the draw call the walk left it in.
            const DrawCall* own = noted[i].drawCall;
            if (own == nullptr)
                continue;
            if (j == count || drawCalls[j] != own)
                for (j = 0; j < count && drawCalls[j] != own;)
                    ++j;
            if (j == count || !fits[j])
                continue;
            if (!noted[i].visible)
            {
                fits[j] = 0;
                continue;
            }
            std::vector<Colour32>& to = colours[j];
            for (int32_t q = 0; q < 4; ++q)
                to.push_back(noted[i].quad.colour);
            continue;
        }
        PrefetchAhead(self->widgets, i, n, noted == nullptr);
        if (!Alive(w))
        {
            refill.insert(refill.end(), calls.begin(), calls.end());
            return;
        }
        DrawCall* own = w->drawCall;
        if (own == nullptr)
            continue;
        if (j == count || drawCalls[j] != own)
            for (j = 0; j < count && drawCalls[j] != own;)
                ++j;
        if (j == count || !fits[j])
            continue;
        if (!WidgetVisible(w) || !WidgetHasGeometry(w))
        {
            fits[j] = 0;
            continue;
        }
        const int32_t k = w->geometry->panelPositions->size;
        if (k == 0)
            continue;
        Game::ItemListColor32* from = w->geometry->colors;
        (void)At<Colour32>(from->buffer, k - 1);
        // Appended without first clearing the room (reserved for the last fill's count); a quad's four (most
        // widgets) one by one, inline.
        const Colour32* source = game::ElementsOf<Colour32>(from->buffer);
        std::vector<Colour32>& to = colours[j];
        if (k == 4)
            for (int32_t q = 0; q < 4; ++q)
                to.push_back(source[q]);
        else
            to.insert(to.end(), source, source + k);
    }
    Game::ItemListColor32* scratch = PanelStatics()->scratchColors;
    for (size_t j = 0; j < count; ++j)
    {
        bool done = false;
        if (fits[j] && !colours[j].empty())
        {
            const int32_t k = int32_t(colours[j].size());
            NoteFill(k);
            scratch->size = 0;
            std::memcpy(
                ExtendValueList<Game::ItemListColor32, Colour32>(scratch, k, zentu::gen::kType_VornaEngine_Color32),
                colours[j].data(), sizeof(Colour32) * size_t(k));
            done = drawCalls[j]->SetColors(scratch, k);
            scratch->size = 0;
        }
        if (done)
            drawCalls[j]->dirty = false;
        else
            refill.push_back(calls[j]);
    }
}

// Refills `count` draw calls (the j-th is drawCallAt(j)) from the panel's widgets in list order, each
// with its visible widgets that have geometry (the others leave it); kept[j] says whether the j-th has
// geometry now. A destroyed draw call keeps none. One walk over the list serves them all: dead widgets
// leave it and every widget notes which of the draw calls it is in; then each draw call in turn takes
// its own widgets, as a walk of its own would.
template <typename DrawCallAt>
void RefillEach(Panel* self, int32_t count, DrawCallAt drawCallAt, char* kept)
{
    bool any = false;
    for (int32_t j = 0; j < count; ++j)
    {
        DrawCall* dc = drawCallAt(j);
        kept[j] = 0;
        if (Alive(dc))
        {
            dc->dirty = false;
            dc->recolourOnly = false;
            any = true;
        }
    }
    if (!any)
        return;
    // The first draw calls at hand on the stack, the rest asked for.
    constexpr int32_t kAtHand = 16;
    DrawCall* atHand[kAtHand];
    for (int32_t j = 0; j < count && j < kAtHand; ++j)
        atHand[j] = drawCallAt(j);
    std::vector<int32_t> member;
    member.reserve(size_t(Count(self->widgets)));
    for (int32_t i = 0; i < Count(self->widgets);)
    {
        Widget* w = Item(self->widgets, i);
        if (!Alive(w))
        {
            RemoveAt(self->widgets, i);
            continue;
        }
        int32_t in = -1;
        if (DrawCall* own = w->drawCall)
            for (int32_t j = 0; j < count && in < 0; ++j)
                if (own == (j < kAtHand ? atHand[j] : drawCallAt(j)))
                    in = j;
        member.push_back(in);
        ++i;
    }
    for (int32_t j = 0; j < count; ++j)
    {
        DrawCall* dc = drawCallAt(j);
        if (!Alive(dc))
            continue;
        for (size_t i = 0; i < member.size(); ++i)
        {
            if (member[i] != j)
                continue;
            Widget* w = Item(self->widgets, int32_t(i));
            if (WidgetVisible(w) && WidgetHasGeometry(w))
                AppendWidget(self, w);
            else
                w->drawCall = nullptr;
        }
        if (PanelStatics()->scratchPositions->size == 0)
            continue;
        FillFromScratch(self, dc);
        kept[j] = 1;
    }
}
} // namespace

void Game_Panel_cctor(const ZentuMethod*)
{
    auto* s = PanelStatics();
    s->allPanels = New_System_Collections_Generic_List_1_Game_Panel();
    s->scratchPositions = New_Game_ItemListVector3();
    s->scratchNormals = New_Game_ItemListVector3();
    s->scratchTangents = New_Game_ItemListVector4();
    s->scratchTexCoords = New_Game_ItemListVector2();
    s->scratchColors = New_Game_ItemListColor32();
    s->scratchFloats = NewArray(zentu::gen::kType_System_Single, 4);
    s->panelCorners = NewArray(zentu::gen::kType_VornaEngine_Vector3, 4);
    s->processedFrame = -1;
}
void Game_Panel_ctor(Panel* self, const ZentuMethod*)
{
    Call_Game_RectBase_ctor(self);
    self->listedInTools = true;
    self->startingRenderQueue = 3000;
    self->widgets = New_System_Collections_Generic_List_1_Game_Widget();
    self->drawCalls = New_System_Collections_Generic_List_1_Game_UIDrawCall();
    self->worldToLocal = VornaEngine::Matrix4x4::identity();
    self->panelAlpha = 1.0f;
    self->clipArea = V4{0, 0, 300, 200};
    self->clipFeatherField = V2{4, 4};
    self->matrixFrame = -1;
    self->knownLayer = -1;
}

bool Game_Panel_get_supportsAnchoring(Panel* self, const ZentuMethod*) { return self->clipModeField != kClipNone; }
float Game_Panel_get_alpha(Panel* self, const ZentuMethod*) { return self->panelAlpha; }
void Game_Panel_set_alpha_Single(Panel* self, float value, const ZentuMethod*)
{
    value = value < 0.0f ? 0.0f : (value > 1.0f ? 1.0f : value);
    if (value == self->panelAlpha)
        return;
    self->recheckVisibility = true;
    self->panelAlpha = value;
    // The alpha a panel worked out for the frame holds its parents' alpha: this panel's, and those of the
    // panels that may lie below it, are worked out again when next asked (a widget recoloured earlier in the
    // same frame had made its panel keep the old alpha for the frame's refresh).
    PanelList* all = PanelStatics()->allPanels;
    for (int32_t i = 0; i < Count(all); ++i)
        Item(all, i)->alphaFrame = -1;
    self->alphaFrame = -1;
    self->MarkDrawCallsDirty();
}
float Game_Panel_ComputeFinalAlpha_Int32(Panel* self, int32_t frame, const ZentuMethod*)
{
    if (self->alphaFrame != frame)
    {
        self->alphaFrame = frame;
        Rect* parent = self->parentRect();
        self->effectiveAlpha = Alive(parent)
                                   ? CallVirtual_Game_RectBase_ComputeFinalAlpha_Int32(parent, frame) * self->panelAlpha
                                   : self->panelAlpha;
    }
    return self->effectiveAlpha;
}
int32_t Game_Panel_get_nextUnusedDepth(const ZentuMethod*)
{
    auto* all = PanelStatics()->allPanels;
    if (Count(all) == 0)
        return 0;
    int32_t highest = std::numeric_limits<int32_t>::min();
    for (int32_t i = 0; i < Count(all); ++i)
        highest = std::max(highest, Item(all, i)->depthField);
    return highest + 1;
}
int32_t Game_Panel_get_depth(Panel* self, const ZentuMethod*) { return self->depthField; }
void Game_Panel_set_depth_Int32(Panel* self, int32_t value, const ZentuMethod*)
{
    if (value == self->depthField)
        return;
    self->depthField = value;
    Game::Panel::SortPanels();
}
void Game_Panel_SortPanels(const ZentuMethod*)
{
    ExchangeSort(PanelStatics()->allPanels, [](Panel* a, Panel* b) { return Game::Panel::CompareDepth(a, b); });
}
int32_t Game_Panel_CompareDepth_Game_Panel_Game_Panel(Panel* a, Panel* b, const ZentuMethod*)
{
    if (a == b || a == nullptr || b == nullptr)
        return 0;
    if (a->depthField != b->depthField)
        return a->depthField < b->depthField ? -1 : 1;
    const int32_t ia = a->GetInstanceID(), ib = b->GetInstanceID();
    return ia < ib ? -1 : (ia > ib ? 1 : 0);
}
void Game_Panel_MarkDrawCallsDirty(Panel* self, const ZentuMethod*)
{
    for (int32_t i = 0; i < Count(self->drawCalls); ++i)
        MarkDirty(Item(self->drawCalls, i));
    self->MarkStale(true);
}
void Game_Panel_RequestRebuild(Panel* self, const ZentuMethod*) { self->needsRebuild = true; }
void Game_Panel_ForceRefresh(Panel* self, const ZentuMethod*)
{
    self->needsRebuild = true;
    auto* all = PanelStatics()->allPanels;
    if (Count(all) > 0)
        Item(all, 0)->LateUpdate();
}

// Widgets.
void Game_Panel_Register_Game_Widget(Panel* self, Widget* w, const ZentuMethod*)
{
    WidgetList* list = self->widgets;
    const int32_t n = Count(list);
    if (n == 0)
        Append(list, w);
    else if (self->widgetsUnsorted)
    {
        Append(list, w);
        self->SortWidgetList();
    }
    else if (Game::Widget::CompareForBatching(w, Item(list, 0)) == -1)
        InsertAt(list, 0, w);
    else
    {
        int32_t i = n - 1;
        while (i > 0 && Game::Widget::CompareForBatching(w, Item(list, i)) == -1)
            --i;
        InsertAt(list, i + 1, w);
    }
    self->JoinDrawCall(w);
}
void Game_Panel_Unregister_Game_Widget(Panel* self, Widget* w, const ZentuMethod*)
{
    if (!RemoveItem(self->widgets, w))
        return;
    DrawCall* dc = w->drawCall;
    if (dc == nullptr)
        return;
    if (w->depthField == dc->firstDepth || w->depthField == dc->lastDepth)
        self->needsRebuild = true;
    MarkDirty(dc);
    w->drawCall = nullptr;
}
void Game_Panel_SortWidgetList(Panel* self, const ZentuMethod*)
{
    self->widgetsUnsorted = false;
    ExchangeSort(self->widgets, [](Widget* a, Widget* b) { return Game::Widget::CompareForBatching(a, b); });
}
Game::Panel* Game_Panel_FindFor_VornaEngine_Transform(Transform* t, const ZentuMethod*)
{
    return Call_Game_Panel_FindFor_VornaEngine_Transform_Boolean_Int32(t, false, -1);
}
Game::Panel* Game_Panel_FindFor_VornaEngine_Transform_Boolean(Transform* t, bool create, const ZentuMethod*)
{
    return Call_Game_Panel_FindFor_VornaEngine_Transform_Boolean_Int32(t, create, -1);
}
Game::Panel* Game_Panel_FindFor_VornaEngine_Transform_Boolean_Int32(Transform* t, bool create, int32_t layer,
                                                                    const ZentuMethod*)
{
    for (Transform* up = t; Alive(up); up = ParentOf(up))
        if (Panel* p = Component<Panel>(GameObjectOf(up)))
            return p;
    return create ? Game::MivuTools::BuildInterfaceRoot(t, false, layer) : nullptr;
}
Game::UIDrawCall* Game_Panel_JoinDrawCall_Game_Widget(Panel* self, Widget* w, const ZentuMethod*)
{
    // The class's getters: another class's code (not the toolkit's own reads) may have changed any widget, its
    // geometry or a material, so it counts as code run for the notes of the walk that asked (RefreshWidgets).
    static VirtualSite s_Material, s_Texture;
    const zentu::vm::ZentuCallTarget material = SiteTarget(w, zentu::gen::kSlot_Game_Widget_get_material, s_Material);
    Material* m = zentu::gen::CallTarget<Material*>(material);
    const zentu::vm::ZentuCallTarget texture = SiteTarget(w, zentu::gen::kSlot_Game_Widget_get_mainTexture, s_Texture);
    Texture* t = zentu::gen::CallTarget<Texture*>(texture);
    if (!ToolkitMaterialGetter(material.code) || !ToolkitTextureGetter(texture.code))
        ++gWidgetCodeRuns;
    const int32_t d = w->depthField;
    const int32_t n = Count(self->drawCalls);
    for (int32_t i = 0; i < n; ++i)
    {
        DrawCall* dc = Item(self->drawCalls, i);
        const int32_t lo = i == 0 ? std::numeric_limits<int32_t>::min() : Item(self->drawCalls, i - 1)->lastDepth + 1;
        const int32_t hi =
            i + 1 == n ? std::numeric_limits<int32_t>::max() : Item(self->drawCalls, i + 1)->firstDepth - 1;
        if (d < lo || d > hi)
            continue;
        if (Same(dc->sourceMaterialField, m) && Same(dc->textureField, t))
        {
            if (w->isVisible())
            {
                w->drawCall = dc;
                if (w->hasGeometry())
                    MarkDirty(dc);
                return dc;
            }
            return nullptr;
        }
        break;
    }
    self->needsRebuild = true;
    return nullptr;
}

// Sizes and the visible area.
VornaEngine::Vector2 Game_Panel_WindowSize(Panel* self, const ZentuMethod*)
{
    V2 size{float(ScreenWidth()), float(ScreenHeight())};
    Root* root = self->owningRoot();
    if (Alive(root))
    {
        const float k = root->PixelScaleAt(ScreenHeight());
        size = V2{size.x * k, size.y * k};
    }
    return size;
}
VornaEngine::Vector2 Game_Panel_ViewSize(Panel* self, const ZentuMethod*)
{
    if (self->clipModeField != kClipNone)
        return V2{self->clipArea.z, self->clipArea.w};
    return self->WindowSize();
}
int32_t Game_Panel_get_width(Panel* self, const ZentuMethod*) { return int32_t(self->ViewSize().x); }
int32_t Game_Panel_get_height(Panel* self, const ZentuMethod*) { return int32_t(self->ViewSize().y); }
int32_t Game_Panel_get_clipMode(Panel* self, const ZentuMethod*) { return self->clipModeField; }
void Game_Panel_set_clipMode_Game_UIDrawCall_ClipMode(Panel* self, int32_t value, const ZentuMethod*)
{
    if (value == self->clipModeField)
        return;
    self->recheckVisibility = true;
    self->clipModeField = value;
    self->matrixFrame = -1;
}
bool Game_Panel_get_clipsContent(Panel* self, const ZentuMethod*) { return Clips(self); }
VornaEngine::Vector4 Game_Panel_get_baseClipRegion(Panel* self, const ZentuMethod*) { return self->clipArea; }
VornaEngine::Vector4 Game_Panel_get_legacyClipRange(Panel* self, const ZentuMethod*) { return self->baseClipRegion(); }
void Game_Panel_set_legacyClipRange_VornaEngine_Vector4(Panel* self, VornaEngine::Vector4 value, const ZentuMethod*)
{
    self->set_baseClipRegion(value);
}
void Game_Panel_set_baseClipRegion_VornaEngine_Vector4(Panel* self, VornaEngine::Vector4 value, const ZentuMethod*)
{
    const V4 o = self->clipArea;
    if (Near(o.x, value.x) && Near(o.y, value.y) && Near(o.z, value.z) && Near(o.w, value.w))
        return;
    Hold(self);
    self->clipArea = value;
}
VornaEngine::Vector2 Game_Panel_get_clipOffset(Panel* self, const ZentuMethod*) { return self->clipOffsetField; }
void Game_Panel_set_clipOffset_VornaEngine_Vector2(Panel* self, VornaEngine::Vector2 value, const ZentuMethod*)
{
    if (Near(self->clipOffsetField.x, value.x) && Near(self->clipOffsetField.y, value.y))
        return;
    Hold(self);
    self->clipOffsetField = value;
}
VornaEngine::Vector2 Game_Panel_get_clipFeather(Panel* self, const ZentuMethod*) { return self->clipFeatherField; }
void Game_Panel_set_clipFeather_VornaEngine_Vector2(Panel* self, VornaEngine::Vector2 value, const ZentuMethod*)
{
    self->clipFeatherField = value;
}
VornaEngine::Vector4 Game_Panel_get_finalClipRegion(Panel* self, const ZentuMethod*)
{
    const V2 size = self->ViewSize();
    if (self->clipModeField == kClipNone)
        return V4{0, 0, size.x, size.y};
    return V4{self->clipArea.x + self->clipOffsetField.x, self->clipArea.y + self->clipOffsetField.y, size.x, size.y};
}
void Game_Panel_RefreshMatrix(Panel* self, const ZentuMethod*)
{
    const int32_t frame = FrameCount();
    if (self->matrixFrame == frame)
        return;
    self->matrixFrame = frame;
    self->worldToLocal = Own(self)->worldToLocalMatrix();
    const V2 half{self->ViewSize().x * 0.5f, self->ViewSize().y * 0.5f};
    const V2 c{self->clipArea.x + self->clipOffsetField.x, self->clipArea.y + self->clipOffsetField.y};
    self->clipMin = V2{c.x - half.x, c.y - half.y};
    self->clipMax = V2{c.x + half.x, c.y + half.y};
}
bool Game_Panel_IsVisible_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_Vector3(
    Panel* self, VornaEngine::Vector3 a, VornaEngine::Vector3 b, VornaEngine::Vector3 c, VornaEngine::Vector3 d,
    const ZentuMethod*)
{
    self->RefreshMatrix();
    const V3 pts[4] = {MultiplyPoint3x4(self->worldToLocal, a), MultiplyPoint3x4(self->worldToLocal, b),
                       MultiplyPoint3x4(self->worldToLocal, c), MultiplyPoint3x4(self->worldToLocal, d)};
    float minX = pts[0].x, maxX = pts[0].x, minY = pts[0].y, maxY = pts[0].y;
    for (const V3& p : pts)
    {
        minX = std::fmin(minX, p.x);
        maxX = std::fmax(maxX, p.x);
        minY = std::fmin(minY, p.y);
        maxY = std::fmax(maxY, p.y);
    }
    return !(maxX < self->clipMin.x || maxY < self->clipMin.y || minX > self->clipMax.x || minY > self->clipMax.y);
}
bool Game_Panel_IsVisible_VornaEngine_Vector3(Panel* self, VornaEngine::Vector3 worldPoint, const ZentuMethod*)
{
    if (self->panelAlpha < 0.001f)
        return false;
    if (self->clipModeField == kClipNone || self->clipModeField == kClipConstrainOnly)
        return true;
    self->RefreshMatrix();
    const V3 p = MultiplyPoint3x4(self->worldToLocal, worldPoint);
    return p.x >= self->clipMin.x && p.x <= self->clipMax.x && p.y >= self->clipMin.y && p.y <= self->clipMax.y;
}
bool Game_Panel_IsVisible_Game_Widget(Panel* self, Widget* w, const ZentuMethod*)
{
    if ((self->clipModeField == kClipNone || self->clipModeField == kClipConstrainOnly) && !w->hideOutsideClip)
        return true;
    ManagedArray* q = CallVirtual_Game_RectBase_get_worldQuad(w);
    return Call_Game_Panel_IsVisible_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_Vector3_VornaEngine_Vector3(
        self, At<V3>(q, 0), At<V3>(q, 1), At<V3>(q, 2), At<V3>(q, 3));
}

// Corners and sides.
namespace
{
// The clipping corners in panel space: bottom-left, top-left, top-right, bottom-right.
void ClipCorners(Panel* self, V3 out[4])
{
    const float x0 = self->clipOffsetField.x + self->clipArea.x - self->clipArea.z * 0.5f;
    const float y0 = self->clipOffsetField.y + self->clipArea.y - self->clipArea.w * 0.5f;
    const float x1 = x0 + self->clipArea.z, y1 = y0 + self->clipArea.w;
    out[0] = V3{x0, y0, 0};
    out[1] = V3{x0, y1, 0};
    out[2] = V3{x1, y1, 0};
    out[3] = V3{x1, y0, 0};
}
void ViewCorners(Panel* self, V3 out[4])
{
    const V2 s = self->ViewSize();
    out[0] = V3{-s.x / 2, -s.y / 2, 0};
    out[1] = V3{-s.x / 2, s.y / 2, 0};
    out[2] = V3{s.x / 2, s.y / 2, 0};
    out[3] = V3{s.x / 2, -s.y / 2, 0};
}
} // namespace

ManagedArray* Game_Panel_get_localQuad(Panel* self, const ZentuMethod*)
{
    ManagedArray* out = PanelStatics()->panelCorners;
    V3 c[4];
    if (Clips(self))
        ClipCorners(self, c);
    else
    {
        ViewCorners(self, c);
        if (Alive(self->drawCamera))
            for (V3& p : c)
                p = InverseTransformPoint(Own(self), TransformPoint(TransformOf(self->drawCamera), p));
    }
    for (int32_t i = 0; i < 4; ++i)
        At<V3>(out, i) = c[i];
    return out;
}
ManagedArray* Game_Panel_get_worldQuad(Panel* self, const ZentuMethod*)
{
    ManagedArray* out = PanelStatics()->panelCorners;
    V3 c[4];
    if (Clips(self))
    {
        ClipCorners(self, c);
        for (V3& p : c)
            p = TransformPoint(Own(self), p);
    }
    else if (Alive(self->drawCamera))
    {
        ViewCorners(self, c);
        for (V3& p : c)
            p = TransformPoint(TransformOf(self->drawCamera), p);
    }
    else
        return out;
    for (int32_t i = 0; i < 4; ++i)
        At<V3>(out, i) = c[i];
    return out;
}
ManagedArray* Game_Panel_EdgeMidpoints_VornaEngine_Transform(Panel* self, Transform* relativeTo, const ZentuMethod*)
{
    if (self->clipModeField == kClipNone && !self->sidesAroundSelf)
        return Call_Game_RectBase_EdgeMidpoints_VornaEngine_Transform(self, relativeTo);
    const V2 s = self->ViewSize();
    const V2 c = self->clipModeField != kClipNone
                     ? V2{self->clipArea.x + self->clipOffsetField.x, self->clipArea.y + self->clipOffsetField.y}
                     : V2{0, 0};
    const float x0 = c.x - s.x / 2, y0 = c.y - s.y / 2;
    return SideMidpoints(Own(self), x0, y0, x0 + s.x, y0 + s.y, relativeTo, PanelStatics()->panelCorners);
}

// Constraining.
VornaEngine::Vector3 Game_Panel_ConstrainOffset_VornaEngine_Vector2_VornaEngine_Vector2(Panel* self,
                                                                                        VornaEngine::Vector2 min,
                                                                                        VornaEngine::Vector2 max,
                                                                                        const ZentuMethod*)
{
    const V4 r = self->finalClipRegion();
    V2 lo{r.x - r.z / 2, r.y - r.w / 2}, hi{r.x + r.z / 2, r.y + r.w / 2};
    if (self->clipModeField == kClipSoft)
    {
        lo = V2{lo.x + self->clipFeatherField.x, lo.y + self->clipFeatherField.y};
        hi = V2{hi.x - self->clipFeatherField.x, hi.y - self->clipFeatherField.y};
    }
    const V2 o = Game::LayoutMath::ContainOffset(min, max, lo, hi);
    return V3{o.x, o.y, 0};
}
bool Game_Panel_ConstrainTarget_VornaEngine_Transform_VornaEngine_BoundsRef_Boolean(Panel* self, Transform* target,
                                                                                    VornaEngine::Bounds* bounds,
                                                                                    bool immediate, const ZentuMethod*)
{
    const V3 c = bounds->m_Center, e = bounds->m_Extents;
    const V3 offset = self->ConstrainOffset(V2{c.x - e.x, c.y - e.y}, V2{c.x + e.x, c.y + e.y});
    if (offset.x == 0.0f && offset.y == 0.0f)
        return false;
    if (!immediate)
    {
        // Moved smoothly into place on the unscaled clock.
        Game::SpringPosition* sp =
            Game::SpringPosition::Begin(GameObjectOf(target), Add(LocalPosition(target), offset), 13.0f);
        sp->useWorldSpace = false;
        sp->useUnscaledTime = true;
        return true;
    }
    SetLocalPosition(target, Add(LocalPosition(target), offset));
    bounds->m_Center = Add(bounds->m_Center, offset);
    if (auto* sp = Component<Game::SpringPosition>(GameObjectOf(target)))
        sp->set_enabled(false);
    return true;
}
bool Game_Panel_ConstrainTarget_VornaEngine_Transform_Boolean(Panel* self, Transform* target, bool immediate,
                                                              const ZentuMethod*)
{
    Bounds b = Game::LayoutMath::WidgetBoundsRelative(Own(self), target, false);
    return Call_Game_Panel_ConstrainTarget_VornaEngine_Transform_VornaEngine_BoundsRef_Boolean(self, target, &b,
                                                                                               immediate);
}

// The frame.
void Game_Panel_LateUpdate(Panel* self, const ZentuMethod*)
{
    auto* s = PanelStatics();
    const int32_t frame = FrameCount();
    if (s->processedFrame == frame)
        return;
    s->processedFrame = frame;
    PanelList* all = s->allPanels;
    for (int32_t i = 0; i < Count(all); ++i)
        Item(all, i)->RefreshPanel();
    int32_t rq = 3000;
    for (int32_t i = 0; i < Count(all); ++i)
    {
        Panel* p = Item(all, i);
        const int32_t n = Count(p->drawCalls);
        if (p->renderQueueMode == 0)
        {
            p->startingRenderQueue = rq;
            p->PlaceDrawCalls();
            rq += n;
        }
        else if (p->renderQueueMode == 1)
        {
            p->PlaceDrawCalls();
            if (n > 0)
                rq = std::max(rq, p->startingRenderQueue + n);
        }
        else
        {
            p->PlaceDrawCalls();
            if (n > 0)
                rq = std::max(rq, p->startingRenderQueue + 1);
        }
    }
    // The test sessions' look at the settled screen (off unless the save asks for it).
    SettleScratch();
    Game::ScreenProbe::Tick();
    (void)self;
}
void Game_Panel_RefreshPanel(Panel* self, const ZentuMethod*)
{
    self->lastUpdateTime = Game::UnscaledClock::time();
    self->RefreshMatrix();
    self->RefreshLayer();
    self->RefreshWidgets();
    if (self->needsRebuild)
    {
        self->needsRebuild = false;
        self->RebuildDrawCalls();
        return;
    }
    // The dirty draw calls, refilled from one walk over the widgets; those left without geometry are
    // released, in list order. One whose widgets were only recoloured takes their colours alone, when it can.
    std::vector<int32_t> dirty;
    std::vector<int32_t> recolour;
    for (int32_t i = 0; i < Count(self->drawCalls); ++i)
    {
        DrawCall* dc = Item(self->drawCalls, i);
        if (dc->dirty)
            (dc->recolourOnly && Alive(dc) ? recolour : dirty).push_back(i);
    }
    if (!recolour.empty())
    {
        RecolourEach(self, recolour, dirty);
        std::sort(dirty.begin(), dirty.end());
    }
    if (dirty.empty())
        return;
    std::vector<char> kept(dirty.size(), 0);
    RefillEach(
        self, int32_t(dirty.size()), [&](int32_t j) { return Item(self->drawCalls, dirty[size_t(j)]); }, kept.data());
    int32_t removed = 0;
    for (size_t j = 0; j < dirty.size(); ++j)
    {
        if (kept[j])
            continue;
        const int32_t at = dirty[j] - removed;
        Game::UIDrawCall::Release(Item(self->drawCalls, at));
        RemoveAt(self->drawCalls, at);
        ++removed;
    }
}
void Game_Panel_RefreshWidgets(Panel* self, const ZentuMethod*)
{
    const bool fv = self->cullDuringClipMoves ? false : self->cullHoldUntil > self->lastUpdateTime;
    if (fv != self->forceVisible)
    {
        self->forceVisible = fv;
        self->recheckVisibility = true;
    }
    bool geometryChanged = false;
    const int32_t n = Count(self->widgets);
    const int32_t frame = FrameCount();
    // The walk's kept shader answers end with it, before the handler below.
    WidgetWalk walk;
    RecolourNotes& notes = Notes();
    notes.panel = self;
    // Each widget's note is written as the walk passes it (cleared first), not all cleared before the walk: in a
    // large panel the notes would leave the cache between the two passes.
    notes.quads.resize(size_t(n));
    int32_t i = 0;
    for (; i < n && i < Count(self->widgets); ++i)
    {
        notes.quads[size_t(i)] = NotedQuad{};
        Widget* w = Item(self->widgets, i);
        PrefetchAhead(self->widgets, i, Count(self->widgets));
        // A widget joins its panel only while enabled and active and leaves it when disabled
        // (FindOrCreatePanel, OnDisable): naming this panel it is enabled, without a read of its native
        // behaviour, whose memory lies apart from everything else the walk reads.
        if (w->panel != self || !Alive(w))
            continue;
        if (w->RefreshTransform(frame) || self->recheckVisibility)
        {
            const float cumulative = fv ? 0.0f : WidgetCumulativeAlpha(w, frame);
            const bool byAlpha = fv || cumulative > 0.001f;
            const bool inPanel =
                fv || ((Clips(self) || w->hideOutsideClip) ? Call_Game_Panel_IsVisible_Game_Widget(self, w) : true);
            if (byAlpha != w->visibleByAlpha || inPanel != w->visibleInPanel)
            {
                w->visibleByAlpha = byAlpha;
                w->visibleInPanel = inPanel;
                w->changed = true;
            }
            // The frame's final alpha follows from the cumulative one just taken (what the widget's own
            // computation would take again when its geometry is refreshed below).
            if (!fv && w->alphaFrame != frame)
            {
                w->alphaFrame = frame;
                SetWidgetFinalAlpha(w, cumulative);
            }
        }
        if (w->RefreshGeometry(frame))
        {
            geometryChanged = true;
            const bool noted = w->recoloured && gQuadRecolour.widget == w && gQuadRecolour.codeRuns == gWidgetCodeRuns;
            if (!self->needsRebuild)
            {
                if (DrawCall* dc = w->drawCall; Alive(dc))
                {
                    // Recolours alone leave the draw call's colours the only thing to refill.
                    dc->recolourOnly = w->recoloured && (!dc->dirty || dc->recolourOnly);
                    dc->dirty = true;
                }
                else
                    self->JoinDrawCall(w);
            }
            // Noted as the widget is left (a getter of another class run by the join ends the note's hold).
            if (noted)
                notes.quads[size_t(i)] = NotedQuad{gQuadRecolour, w->drawCall, WidgetVisible(w)};
        }
    }
    for (; i < n; ++i)
        notes.quads[size_t(i)] = NotedQuad{};
    walk.End();
    if (geometryChanged && self->geometryUpdated != nullptr)
    {
        ++gWidgetCodeRuns;
        Call_Game_Panel_GeometryUpdatedHandler_Invoke(self->geometryUpdated);
    }
    self->recheckVisibility = false;
}
void Game_Panel_RebuildDrawCalls(Panel* self, const ZentuMethod*)
{
    for (int32_t i = 0; i < Count(self->drawCalls); ++i)
        Game::UIDrawCall::Release(Item(self->drawCalls, i));
    ClearList(self->drawCalls);
    if (self->widgetsUnsorted)
        self->SortWidgetList();
    DrawCall* dc = nullptr;
    Material* mat = nullptr;
    Texture* tex = nullptr;
    Shader* sh = nullptr;
    auto* s = PanelStatics();
    for (int32_t i = 0; i < Count(self->widgets); ++i)
    {
        Widget* w = Item(self->widgets, i);
        if (!w->isVisible() || !w->hasGeometry())
        {
            w->drawCall = nullptr;
            continue;
        }
        Material* m = w->material();
        Texture* t = w->mainTexture();
        Shader* sd = w->shader();
        if (!Same(m, mat) || !Same(t, tex) || !Same(sd, sh))
        {
            mat = m;
            tex = t;
            sh = sd;
            if (s->scratchPositions->size > 0)
            {
                self->SubmitDrawCall(dc);
                dc = nullptr;
            }
        }
        if (!Alive(m) && !Alive(t) && !Alive(sd))
            continue;
        if (dc == nullptr)
        {
            dc = Call_Game_UIDrawCall_Create_Game_Panel_VornaEngine_Material_VornaEngine_Texture_VornaEngine_Shader(
                self, m, t, sd);
            dc->firstDepth = dc->lastDepth = w->depthField;
            dc->panel = self;
        }
        else
        {
            dc->firstDepth = std::min(dc->firstDepth, w->depthField);
            dc->lastDepth = std::max(dc->lastDepth, w->depthField);
        }
        w->drawCall = dc;
        AppendWidget(self, w);
    }
    if (s->scratchPositions->size > 0)
        self->SubmitDrawCall(dc);
}
void Game_Panel_SubmitDrawCall_Game_UIDrawCall(Panel* self, DrawCall* dc, const ZentuMethod*)
{
    Append(self->drawCalls, dc);
    FillFromScratch(self, dc);
}
bool Game_Panel_RefillDrawCall_Game_UIDrawCall(Panel* self, DrawCall* dc, const ZentuMethod*)
{
    char kept = 0;
    RefillEach(
        self, 1, [dc](int32_t) { return dc; }, &kept);
    return kept != 0;
}
bool Game_Panel_get_drawsWithOrthoCamera(Panel* self, const ZentuMethod*)
{
    return Alive(self->drawCamera) && self->drawCamera->orthographic();
}
VornaEngine::Vector3 Game_Panel_get_drawCallOffset(Panel* self, const ZentuMethod*)
{
    if (!self->halfPixelOffset || !self->drawsWithOrthoCamera())
        return V3{0, 0, 0};
    const float x = 1.0f / self->WindowSize().y / self->drawCamera->orthographicSize();
    return V3{-x, x, 0};
}
void Game_Panel_PlaceDrawCalls(Panel* self, const ZentuMethod*)
{
    V4 range{0, 0, 0, 0};
    if (self->clipModeField != kClipNone)
    {
        const V4 r = self->finalClipRegion();
        range = V4{r.x, r.y, r.z * 0.5f, r.w * 0.5f};
    }
    if (range.z == 0.0f)
        range.z = float(ScreenWidth()) * 0.5f;
    if (range.w == 0.0f)
        range.w = float(ScreenHeight()) * 0.5f;
    if (self->halfPixelOffset)
    {
        range.x -= 0.5f;
        range.y += 0.5f;
    }
    Transform* own = Own(self);
    V3 p;
    if (self->drawsWithOrthoCamera())
    {
        p = LocalPosition(own);
        if (Transform* parent = ParentOf(own); Alive(parent))
        {
            // Snapped to whole units of its parent where those are about a pixel or finer (the UI root's units);
            // a panel on an object of the stage (a hero's speech bubble, a unit of its parent some fifty pixels)
            // keeps its place as it is: snapped, it jumped by whole stage units.
            const float size = self->drawCamera->orthographicSize();
            const float pixels =
                size > 0.0f ? std::fabs(parent->lossyScale().y) * float(ScreenHeight()) / (2.0f * size) : 0.0f;
            if (pixels <= 2.0f)
            {
                const float sx = RoundEven(p.x), sy = RoundEven(p.y);
                range.x += p.x - sx;
                range.y += p.y - sy;
                p.x = sx, p.y = sy;
            }
            p = TransformPoint(parent, p);
        }
        p = Add(p, self->drawCallOffset());
    }
    else
        p = WorldPosition(own);
    const VornaEngine::Quaternion rotation = own->rotation();
    const V3 scale = own->lossyScale();
    for (int32_t i = 0; i < Count(self->drawCalls); ++i)
    {
        DrawCall* dc = Item(self->drawCalls, i);
        Transform* t = dc->ownTransform();
        SetWorldPosition(t, p);
        t->set_rotation(rotation);
        SetLocalScale(t, scale);
        dc->set_renderQueue(self->renderQueueMode == 2 ? self->startingRenderQueue : self->startingRenderQueue + i);
        dc->set_clipMode(self->clipModeField);
        dc->clipArea = range;
        dc->clipFeather = self->clipFeatherField;
        dc->skipBoundsUpdate = self->fixedDrawCallBounds &&
                               (self->clipModeField == kClipNone || self->clipModeField == kClipConstrainOnly);
    }
}
void Game_Panel_RefreshLayer(Panel* self, const ZentuMethod*)
{
    const int32_t layer = LayerOf(self->ownGameObject());
    if (layer == self->knownLayer)
        return;
    self->knownLayer = layer;
    self->drawCamera = panel_layer::DrawCameraFor(layer);
    Game::MivuTools::SetLayerOfChildren(Own(self), layer);
    for (int32_t i = 0; i < Count(self->drawCalls); ++i)
        GameObjectOf(Item(self->drawCalls, i))->set_layer(layer);
}

// Anchoring: a clipping panel turns its anchored edges into its clip area.
void Game_Panel_ApplyAnchors(Panel* self, const ZentuMethod*)
{
    if (self->clipModeField == kClipNone)
        return;
    Transform* own = Own(self);
    Transform* parent = ParentOf(own);
    const V2 size = self->ViewSize();
    const V3 pos = LocalPosition(own);
    auto edge = [&](Edge* e, bool horizontal, float fallback)
    {
        if (!Alive(e->targetTransform))
            return fallback;
        ManagedArray* sides = e->TargetEdgeMidpoints(parent);
        if (sides != nullptr)
            return (horizontal ? Lerp(At<V3>(sides, 0).x, At<V3>(sides, 2).x, e->fraction)
                               : Lerp(At<V3>(sides, 3).y, At<V3>(sides, 1).y, e->fraction)) +
                   float(e->offset);
        const V3 p = self->TargetLocalPosition(e, parent);
        return (horizontal ? p.x : p.y) + float(e->offset);
    };
    float left = edge(self->leftEdge, true, self->clipArea.x - size.x / 2);
    float right = edge(self->rightEdge, true, self->clipArea.x + size.x / 2);
    float bottom = edge(self->bottomEdge, false, self->clipArea.y - size.y / 2);
    float top = edge(self->topEdge, false, self->clipArea.y + size.y / 2);
    const float ox = pos.x + self->clipOffsetField.x, oy = pos.y + self->clipOffsetField.y;
    const float cx = Lerp(left - ox, right - ox, 0.5f), cy = Lerp(bottom - oy, top - oy, 0.5f);
    float w = right - left, h = top - bottom;
    w = std::fmax(w, std::fmax(20.0f, self->clipFeatherField.x));
    h = std::fmax(h, std::fmax(20.0f, self->clipFeatherField.y));
    self->set_baseClipRegion(V4{cx, cy, w, h});
}

// Life cycle.
void Game_Panel_Awake(Panel* self, const ZentuMethod*)
{
    self->ownGameObject();
    self->ownTransform();
    // The half-pixel shift is for the desktop players below shader level 40 (never the phone).
    const int32_t platform = VornaEngine::Application::platform();
    self->halfPixelOffset = (platform == 2 || platform == 5 || platform == 7 || platform == 10) &&
                            VornaEngine::SystemInfo::graphicsShaderLevel() < 40;
}
void Game_Panel_Setup(Panel* self, const ZentuMethod*)
{
    self->knownLayer = LayerOf(self->ownGameObject());
    self->drawCamera = panel_layer::DrawCameraFor(self->knownLayer);
}
void Game_Panel_Initialize(Panel* self, const ZentuMethod*)
{
    Call_Game_RectBase_Initialize(self);
    // Hit tests of the widgets below go through a kinematic body of the panel's own.
    if (!Alive(zentu::gen::Upcast<VornaEngine::Component>(self)->rigidbody()))
    {
        auto* body = AddComponent<VornaEngine::Rigidbody>(GameObjectOf(self));
        if (Alive(body))
        {
            body->set_isKinematic(true);
            body->set_useGravity(false);
        }
    }
    self->needsRebuild = true;
    if (IndexOf(PanelStatics()->allPanels, self) < 0)
        Append(PanelStatics()->allPanels, self);
    Game::Panel::SortPanels();
}
void Game_Panel_OnDisable(Panel* self, const ZentuMethod*)
{
    for (int32_t i = 0; i < Count(self->drawCalls); ++i)
        Game::UIDrawCall::Release(Item(self->drawCalls, i));
    ClearList(self->drawCalls);
    auto* s = PanelStatics();
    RemoveItem(s->allPanels, self);
    if (Count(s->allPanels) == 0)
    {
        Game::UIDrawCall::ReleaseEverything();
        s->processedFrame = -1;
    }
    Call_Game_RectBase_OnDisable(self);
}
