// VornaEngine.UI.Text with its font settings record and the font texture watcher: the generator's
// settings from the element's, its glyph quads scaled into canvas units and moved so the block's
// reference corner sits on a pixel, the preferred size for layout, and rebuilds after a glyph texture
// rebuild of the element's font.
#include <cstring>

#include "VornaEngine.UI.gen.h"
#include "scripts/ui/Core/UISupport.h"

using namespace ui_support;
using zentu::vm::ManagedString;
using zentu::vm::ZentuMethod;

using TextSelf = VornaEngine_UI_Text_t;
using FontRef = VornaEngine_Font_t;
using SettingsSelf = VornaEngine_UI_FontSettings_t;
using TextVertexList = System_Collections_Generic_List_1_VornaEngine_UIVertex_t;
using TextList = System_Collections_Generic_List_1_VornaEngine_UI_Text_t;
using TextsByFont = System_Collections_Generic_Dictionary_2_VornaEngine_Font_System_Collections_Generic_List_1_VornaEngine_UI_Text_t;

namespace
{
// Draws and measures a text element: the font settings record holds its options, a text generator
// turns string and settings into quads, and the element scales those into canvas units for its
// mesh. Setters store a change and mark vertices, and mostly layout too, as dirty, so the work
// happens later. A static watcher maps fonts to the elements using them and, when a font's texture
// is rebuilt, has them discard their generated glyphs. Enabling, disabling and changing the font
// keep that map in step, and the element must leave it before its font field changes.
int32_t ClampSize(int32_t v) { return v < 0 ? 0 : (v > 300 ? 300 : v); }
bool NullOrEmpty(ManagedString* s) { return s == nullptr || s->length == 0; }
// Compares character data exactly, with no culture rules. The lengths are matched first, so the
// memory compare stays inside both strings. Null and an empty string count as different here; the
// text setter deals with both before it calls this.
bool SameText(ManagedString* a, ManagedString* b)
{
    if (a == b)
        return true;
    if (a == nullptr || b == nullptr || a->length != b->length)
        return false;
    return std::memcmp(a->chars, b->chars, sizeof(a->chars[0]) * static_cast<size_t>(a->length)) == 0;
}
// Asks the engine's own equality operator instead of comparing pointers. The casts are there
// because the operator takes non-const engine objects.
bool SameObject(const void* a, const void* b)
{
    return Call_VornaEngine_Object_op_Equality_VornaEngine_Object_VornaEngine_Object(static_cast<VornaEngine_Object_t*>(const_cast<void*>(a)),
                                                                                    static_cast<VornaEngine_Object_t*>(const_cast<void*>(b)));
}
} // namespace

// ---- the settings record

VornaEngine_UI_FontSettings_t VornaEngine_UI_FontSettings_get_defaultFontSettings(const ZentuMethod*)
{
    // The braces zero the rest: no font, no best fit, and alignment 0, which TextAnchorPivot maps
    // to the upper left corner.
    VornaEngine_UI_FontSettings_t s{};
    s.m_FontSize = 14;
    s.m_MinSize = 10;
    s.m_MaxSize = 40;
    s.m_RichText = true;
    s.m_LineSpacing = 1;
    return s;
}

// Makes a getter and a setter for one field; the last argument ends the setter's name, as in
// set_fontSize_Int32. These setters store the value as given: they neither clamp it nor mark any
// element dirty.
#define VORNA_FONT_SETTING(Name, Type, Field, Suffix)                                                                   \
    Type VornaEngine_UI_FontSettings_get_##Name(SettingsSelf* self, const ZentuMethod*) { return self->Field; }      \
    void VornaEngine_UI_FontSettings_set_##Name##_##Suffix(SettingsSelf* self, Type value_, const ZentuMethod*) { self->Field = value_; }
VORNA_FONT_SETTING(font, FontRef*, m_Font, VornaEngine_Font)
VORNA_FONT_SETTING(fontSize, int32_t, m_FontSize, Int32)
VORNA_FONT_SETTING(fontStyle, int32_t, m_FontStyle, VornaEngine_FontStyle)
VORNA_FONT_SETTING(bestFit, bool, m_BestFit, Boolean)
VORNA_FONT_SETTING(minSize, int32_t, m_MinSize, Int32)
VORNA_FONT_SETTING(maxSize, int32_t, m_MaxSize, Int32)
VORNA_FONT_SETTING(alignment, int32_t, m_Alignment, VornaEngine_TextAnchor)
VORNA_FONT_SETTING(richText, bool, m_RichText, Boolean)
VORNA_FONT_SETTING(horizontalOverflow, int32_t, m_HorizontalOverflow, Int32)
VORNA_FONT_SETTING(verticalOverflow, int32_t, m_VerticalOverflow, Int32)
VORNA_FONT_SETTING(lineSpacing, float, m_LineSpacing, Single)
#undef VORNA_FONT_SETTING

void VornaEngine_UI_FontSettings_OnBeforeSerialize(SettingsSelf*, const ZentuMethod*) {}
// Brings loaded sizes into 0 to 300: -5 becomes 0 and 500 becomes 300. Each is clamped by itself,
// so the minimum may still exceed the maximum.
void VornaEngine_UI_FontSettings_OnAfterDeserialize(SettingsSelf* self, const ZentuMethod*)
{
    self->m_FontSize = ClampSize(self->m_FontSize);
    self->m_MinSize = ClampSize(self->m_MinSize);
    self->m_MaxSize = ClampSize(self->m_MaxSize);
}

// ---- the watcher: subscribed to the fonts' rebuild event exactly while it tracks a font

namespace
{
// Makes a new delegate on each call. Unsubscribing still works, because delegates compare equal by
// target and method, not by identity.
System_Action_1_VornaEngine_Font_t* RebuiltHandler()
{
    return New_System_Action_1_VornaEngine_Font_Object_IntPtr(nullptr, MethodOf(zentu::gen::kToken_VornaEngine_UI_FontTextureWatcher_OnFontTextureRebuilt_VornaEngine_Font));
}
// Gives the live list of elements for a font, or null when the font is not tracked. The font must
// not be null, since a dictionary rejects a null key.
TextList* TextsOf(FontRef* font)
{
    TextList* list = nullptr;
    Call_System_Collections_Generic_Dictionary_2_VornaEngine_Font_System_Collections_Generic_List_1_VornaEngine_UI_Text_TryGetValue_TKey_TValueRef(
        Statics_VornaEngine_UI_FontTextureWatcher()->s_TextsByFont, font, &list);
    return list;
}
} // namespace

void VornaEngine_UI_FontTextureWatcher_cctor(const ZentuMethod*)
{
    Statics_VornaEngine_UI_FontTextureWatcher()->s_TextsByFont = New_System_Collections_Generic_Dictionary_2_VornaEngine_Font_System_Collections_Generic_List_1_VornaEngine_UI_Text();
}

void VornaEngine_UI_FontTextureWatcher_Watch_VornaEngine_UI_Text(TextSelf* text_, const ZentuMethod*)
{
    FontRef* font = Call_VornaEngine_UI_Text_get_font(zentu::gen::NotNull(text_));
    // An element without a font is not tracked; it joins when set_font gives it one.
    if (!Live(font))
        return;
    TextsByFont* map = Statics_VornaEngine_UI_FontTextureWatcher()->s_TextsByFont;
    TextList* list = TextsOf(font);
    if (list == nullptr)
    {
        // Has to be tested before the new list goes into the map: afterwards the count would be at
        // least 1 and the event would never be subscribed. Further fonts share the one
        // subscription, as the event passes the font along.
        if (Call_System_Collections_Generic_Dictionary_2_VornaEngine_Font_System_Collections_Generic_List_1_VornaEngine_UI_Text_get_Count(map) == 0)
            Call_VornaEngine_Font_add_textureRebuilt_System_Action_1_VornaEngine_Font(RebuiltHandler());
        list = New_System_Collections_Generic_List_1_VornaEngine_UI_Text();
        Call_System_Collections_Generic_Dictionary_2_VornaEngine_Font_System_Collections_Generic_List_1_VornaEngine_UI_Text_Add_TKey_TValue(map, font, list);
    }
    // Both OnEnable and set_font call Watch, so the element may be listed already. A second entry
    // would notify it twice, and a single Unwatch would leave one behind.
    if (!Call_System_Collections_Generic_List_1_VornaEngine_UI_Text_Contains_T(list, text_))
        Call_System_Collections_Generic_List_1_VornaEngine_UI_Text_Add_T(list, text_);
}

// Finds the list through the element's present font, so it has to run while the font field still
// holds the font the element was watched under.
void VornaEngine_UI_FontTextureWatcher_Unwatch_VornaEngine_UI_Text(TextSelf* text_, const ZentuMethod*)
{
    FontRef* font = Call_VornaEngine_UI_Text_get_font(zentu::gen::NotNull(text_));
    if (!Live(font))
        return;
    TextList* list = TextsOf(font);
    if (list == nullptr)
        return;
    Call_System_Collections_Generic_List_1_VornaEngine_UI_Text_Remove_T(list, text_);
    // Other elements still use this font, so its entry and the subscription stay.
    if (Call_System_Collections_Generic_List_1_VornaEngine_UI_Text_get_Count(list) != 0)
        return;
    TextsByFont* map = Statics_VornaEngine_UI_FontTextureWatcher()->s_TextsByFont;
    Call_System_Collections_Generic_Dictionary_2_VornaEngine_Font_System_Collections_Generic_List_1_VornaEngine_UI_Text_Remove_TKey(map, font);
    // The last tracked font is gone, so the event is released; the next Watch that adds a font
    // subscribes again.
    if (Call_System_Collections_Generic_Dictionary_2_VornaEngine_Font_System_Collections_Generic_List_1_VornaEngine_UI_Text_get_Count(map) == 0)
        Call_VornaEngine_Font_remove_textureRebuilt_System_Action_1_VornaEngine_Font(RebuiltHandler());
}

// The count is read again on every step: an element that leaves the list shifts the next one into its
// place, which this notification then skips.
void VornaEngine_UI_FontTextureWatcher_OnFontTextureRebuilt_VornaEngine_Font(FontRef* font_, const ZentuMethod*)
{
    TextList* list = TextsOf(font_);
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < Call_System_Collections_Generic_List_1_VornaEngine_UI_Text_get_Count(list); ++i)
        Call_VornaEngine_UI_Text_FontTextureChanged(Call_System_Collections_Generic_List_1_VornaEngine_UI_Text_get_Item_Int32(list, i));
}

// ---- the text element

void VornaEngine_UI_Text_ctor(TextSelf* self, const ZentuMethod*)
{
    // Settings and text are in place before the base constructor runs, so anything it calls on
    // this element finds them filled.
    self->m_FontSettings = Call_VornaEngine_UI_FontSettings_get_defaultFontSettings();
    self->m_Text = Text("");
    Call_VornaEngine_UI_MaskableGraphic_ctor(self);
}

FontRef* VornaEngine_UI_Text_get_font(TextSelf* self, const ZentuMethod*) { return self->m_FontSettings.m_Font; }
void VornaEngine_UI_Text_set_font_VornaEngine_Font(TextSelf* self, FontRef* value_, const ZentuMethod*)
{
    if (SameObject(self->m_FontSettings.m_Font, value_))
        return;
    // Unwatch looks the element up under the old font and Watch under the new one, so the
    // assignment must stay between them. Swapped, the element would remain in the old font's list.
    Call_VornaEngine_UI_FontTextureWatcher_Unwatch_VornaEngine_UI_Text(self);
    self->m_FontSettings.m_Font = value_;
    Call_VornaEngine_UI_FontTextureWatcher_Watch_VornaEngine_UI_Text(self);
    CallVirtual_VornaEngine_UI_Graphic_MarkAllDirty(self);
}

ManagedString* VornaEngine_UI_Text_get_text(TextSelf* self, const ZentuMethod*) { return self->m_Text; }
// Emptying a text changes no layout; any other new text does.
void VornaEngine_UI_Text_set_text_String(TextSelf* self, ManagedString* value_, const ZentuMethod*)
{
    if (NullOrEmpty(value_))
    {
        // Null and empty count as the same, so going from one to the other marks nothing dirty.
        // Below, null is stored as an empty string.
        if (NullOrEmpty(self->m_Text))
            return;
        self->m_Text = Text("");
        CallVirtual_VornaEngine_UI_Graphic_MarkVerticesDirty(self);
        return;
    }
    // Equal content in a different string object also ends here, which saves a rebuild when a
    // caller sets the same text over and over.
    if (SameText(self->m_Text, value_))
        return;
    self->m_Text = value_;
    CallVirtual_VornaEngine_UI_Graphic_MarkVerticesDirty(self);
    CallVirtual_VornaEngine_UI_Graphic_MarkLayoutDirty(self);
}

namespace
{
// Shared by the setters below: an unchanged value costs nothing, a changed one redraws and lays
// out again. For the float setting the comparison is exact, so even the smallest difference counts
// as a change.
template <typename T>
void SetTextSetting(TextSelf* self, T* field, T value)
{
    if (*field == value)
        return;
    *field = value;
    CallVirtual_VornaEngine_UI_Graphic_MarkVerticesDirty(self);
    CallVirtual_VornaEngine_UI_Graphic_MarkLayoutDirty(self);
}
} // namespace

// Makes the getter and setter pairs that work on the element's embedded settings record. The font
// is missing from the list because its setter must also move the element between the watcher's
// lists.
#define VORNA_TEXT_SETTING(Name, Type, Field, Suffix)                                                                       \
    Type VornaEngine_UI_Text_get_##Name(TextSelf* self, const ZentuMethod*) { return self->m_FontSettings.Field; }      \
    void VornaEngine_UI_Text_set_##Name##_##Suffix(TextSelf* self, Type value_, const ZentuMethod*) { SetTextSetting(self, &self->m_FontSettings.Field, value_); }
VORNA_TEXT_SETTING(richText, bool, m_RichText, Boolean)
VORNA_TEXT_SETTING(bestFit, bool, m_BestFit, Boolean)
VORNA_TEXT_SETTING(bestFitMinSize, int32_t, m_MinSize, Int32)
VORNA_TEXT_SETTING(bestFitMaxSize, int32_t, m_MaxSize, Int32)
VORNA_TEXT_SETTING(alignment, int32_t, m_Alignment, VornaEngine_TextAnchor)
VORNA_TEXT_SETTING(fontSize, int32_t, m_FontSize, Int32)
VORNA_TEXT_SETTING(horizontalOverflow, int32_t, m_HorizontalOverflow, Int32)
VORNA_TEXT_SETTING(verticalOverflow, int32_t, m_VerticalOverflow, Int32)
VORNA_TEXT_SETTING(lineSpacing, float, m_LineSpacing, Single)
VORNA_TEXT_SETTING(fontStyle, int32_t, m_FontStyle, VornaEngine_FontStyle)
#undef VORNA_TEXT_SETTING

VornaEngine_TextGenerator_t* VornaEngine_UI_Text_get_textGenerator(TextSelf* self, const ZentuMethod*)
{
    // Made on first use and then kept. The text length at that moment is handed to the
    // constructor; a later, longer text goes through the same generator.
    if (self->m_TextGenerator == nullptr)
    {
        const int32_t length = self->m_Text != nullptr ? self->m_Text->length : 0;
        self->m_TextGenerator = length != 0 ? New_VornaEngine_TextGenerator_Int32(length) : New_VornaEngine_TextGenerator();
    }
    return self->m_TextGenerator;
}

// Measuring has a generator of its own, so a layout query with other extents does not overwrite
// the quads the drawing generator holds.
VornaEngine_TextGenerator_t* VornaEngine_UI_Text_get_layoutTextGenerator(TextSelf* self, const ZentuMethod*)
{
    if (self->m_LayoutTextGenerator == nullptr)
        self->m_LayoutTextGenerator = New_VornaEngine_TextGenerator();
    return self->m_LayoutTextGenerator;
}

// 1 outside a canvas; the canvas's scale for a dynamic font (or none); a bitmap font's own size over the
// size asked for.
float VornaEngine_UI_Text_get_pixelsPerUnit(TextSelf* self, const ZentuMethod*)
{
    VornaEngine_Canvas_t* canvas = Call_VornaEngine_UI_Graphic_get_canvas(self);
    if (!Live(canvas))
        return 1;
    FontRef* font = self->m_FontSettings.m_Font;
    if (!Live(font) || Call_VornaEngine_Font_get_dynamic(font))
        return Call_VornaEngine_Canvas_get_scaleFactor(canvas);
    const int32_t own = Call_VornaEngine_Font_get_fontSize(font);
    // Guards the division below, and also the callers, which divide by this result: an own size of
    // 0 would otherwise give them a scale of 0.
    if (self->m_FontSettings.m_FontSize <= 0 || own <= 0)
        return 1;
    // A bitmap font made at size 32 and asked for at 16 gives 2, and FillVertices then shrinks its
    // quads by 1 / 2.
    return static_cast<float>(own) / static_cast<float>(self->m_FontSettings.m_FontSize);
}

VornaEngine_TextGenerationSettings_t VornaEngine_UI_Text_BuildGenerationSettings_VornaEngine_Vector2(TextSelf* self, VornaEngine_Vector2_t extents_, const ZentuMethod*)
{
    VornaEngine_TextGenerationSettings_t s{};
    s.generationExtents = extents_;
    const VornaEngine_UI_FontSettings_t& f = self->m_FontSettings;
    // For a bitmap font, or none, the three sizes stay 0. A bitmap font's requested size takes
    // effect through pixelsPerUnit instead, which sets the scale factor below.
    if (Live(f.m_Font) && Call_VornaEngine_Font_get_dynamic(f.m_Font))
    {
        s.fontSize = f.m_FontSize;
        s.bestFitMinSize = f.m_MinSize;
        s.bestFitMaxSize = f.m_MaxSize;
    }
    s.textAnchor = f.m_Alignment;
    s.scaleFactor = Call_VornaEngine_UI_Text_get_pixelsPerUnit(self);
    s.color = Call_VornaEngine_UI_Graphic_get_color(self);
    s.font = f.m_Font;
    s.pivot = Call_VornaEngine_RectTransform_get_pivot(Call_VornaEngine_UI_Graphic_get_rectTransform(self));
    s.richText = f.m_RichText;
    s.lineSpacing = f.m_LineSpacing;
    s.fontStyle = f.m_FontStyle;
    s.bestFit = f.m_BestFit;
    s.updateBounds = false;
    s.horizontalOverflow = f.m_HorizontalOverflow;
    s.verticalOverflow = f.m_VerticalOverflow;
    return s;
}

VornaEngine_Vector2_t VornaEngine_UI_Text_TextAnchorPivot_VornaEngine_TextAnchor(int32_t anchor_, const ZentuMethod*)
{
    // Three rows from top to bottom, each running left, centre, right: x is half the column and y
    // is 1 minus half the row. Anchor 5 is row 1, column 2, hence {1, 0.5}. A value outside 0 to 8
    // falls back to {0, 0}, the same as anchor 6.
    static const VornaEngine_Vector2_t kPivots[9] = {{0, 1}, {0.5f, 1}, {1, 1}, {0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}};
    return anchor_ >= 0 && anchor_ < 9 ? kPivots[anchor_] : VornaEngine_Vector2_t{0, 0};
}

void VornaEngine_UI_Text_FontTextureChanged(TextSelf* self, const ZentuMethod*)
{
    // An element that died while still listed takes itself out here, the next time its font is
    // rebuilt.
    if (!Live(self))
    {
        Call_VornaEngine_UI_FontTextureWatcher_Unwatch_VornaEngine_UI_Text(self);
        return;
    }
    // Generating text can itself cause the font's texture to be rebuilt. While FillVertices is
    // running, reacting would throw away the output it is in the middle of using.
    if (self->m_BuildingMesh)
        return;
    // Done for inactive elements too, before the check below, so quads with outdated texture
    // coordinates are not reused once the element is drawn again.
    Call_VornaEngine_TextGenerator_Invalidate(Call_VornaEngine_UI_Text_get_textGenerator(self));
    if (!CallVirtual_VornaEngine_EventSystems_UIBehaviour_IsActive(self))
        return;
    // During a pass the geometry is rebuilt at once: the registry refuses graphic requests while
    // its graphic rebuilds run, so merely marking the element dirty could leave old glyph
    // coordinates on screen.
    if (Call_VornaEngine_UI_CanvasUpdateRegistry_IsRebuildingGraphics() || Call_VornaEngine_UI_CanvasUpdateRegistry_IsRebuildingLayout())
        CallVirtual_VornaEngine_UI_Graphic_RebuildGeometry(self);
    else
        CallVirtual_VornaEngine_UI_Graphic_MarkAllDirty(self);
}

VornaEngine_Texture_t* VornaEngine_UI_Text_get_mainTexture(TextSelf* self, const ZentuMethod*)
{
    // The font's texture comes first, since the glyph quads take their coordinates from it. A
    // missing font, material or texture falls through to the element's own material, then to the
    // base graphic.
    FontRef* font = self->m_FontSettings.m_Font;
    if (Live(font))
        if (VornaEngine_Material_t* material = Call_VornaEngine_Font_get_material(font); Live(material))
            if (VornaEngine_Texture_t* texture = Call_VornaEngine_Material_get_mainTexture(material); Live(texture))
                return texture;
    // With a live material its texture is returned even if that is null; the base class is asked
    // only when there is no such material.
    if (Live(self->m_Material))
        return Call_VornaEngine_Material_get_mainTexture(self->m_Material);
    return Call_VornaEngine_UI_Graphic_get_mainTexture(self);
}

// Fetched once and shared by all text elements, so a change made to this material shows on every
// element that uses it.
VornaEngine_Material_t* VornaEngine_UI_Text_get_defaultMaterial(TextSelf*, const ZentuMethod*)
{
    auto* statics = Statics_VornaEngine_UI_Text();
    if (statics->s_DefaultTextMaterial == nullptr)
        statics->s_DefaultTextMaterial = Call_VornaEngine_Canvas_GetDefaultCanvasTextMaterial();
    return statics->s_DefaultTextMaterial;
}

// Without a font the mesh already on the canvas renderer stays.
void VornaEngine_UI_Text_RebuildGeometry(TextSelf* self, const ZentuMethod*)
{
    if (Live(self->m_FontSettings.m_Font))
        Call_VornaEngine_UI_Graphic_RebuildGeometry(self);
}

void VornaEngine_UI_Text_FillVertices_System_Collections_Generic_List_1_VornaEngine_UIVertex(TextSelf* self, TextVertexList* vbo_, const ZentuMethod*)
{
    if (!Live(self->m_FontSettings.m_Font))
        return;
    // Raised before Populate, because FontTextureChanged may be called from inside it, and lowered
    // after the last vertex is copied.
    self->m_BuildingMesh = true;
    VornaEngine_RectTransform_t* rt = Call_VornaEngine_UI_Graphic_get_rectTransform(self);
    const VornaEngine_Rect_t r = Call_VornaEngine_RectTransform_get_rect(rt);
    const VornaEngine_TextGenerationSettings_t settings =
        Call_VornaEngine_UI_Text_BuildGenerationSettings_VornaEngine_Vector2(self, VornaEngine_Vector2_t{r.m_Width, r.m_Height});
    VornaEngine_TextGenerator_t* generator = Call_VornaEngine_UI_Text_get_textGenerator(self);
    Call_VornaEngine_TextGenerator_Populate_String_VornaEngine_TextGenerationSettings(generator, self->m_Text, settings);
    const VornaEngine_Vector2_t pivot = Call_VornaEngine_UI_Text_TextAnchorPivot_VornaEngine_TextAnchor(self->m_FontSettings.m_Alignment);
    // The point to snap is a corner: the right edge for right-hand anchors, otherwise the left;
    // the bottom for lower anchors, otherwise the top. For a rect from (-50, -10) of size 100 by
    // 20, anchor 8 gives (50, -10), while the centred anchor 4 gives (-50, 10).
    const VornaEngine_Vector2_t reference{pivot.x == 1 ? r.m_XMin + r.m_Width : r.m_XMin, pivot.y == 0 ? r.m_YMin : r.m_YMin + r.m_Height};
    const VornaEngine_Vector2_t snapped = Call_VornaEngine_UI_Graphic_SnapPointToPixels_VornaEngine_Vector2(self, reference);
    const float ox = snapped.x - reference.x, oy = snapped.y - reference.y;
    // Compares squared length, so shifts shorter than about 0.00001 units are dropped as rounding
    // noise.
    const bool moved = !(ox * ox + oy * oy < 9.9999994e-11f);
    // The generator's output carries the scale factor from the settings; this takes it out again.
    // At 2 pixels per unit a vertex at x = 120 lands at 60.
    const float unitsPerPixel = 1.0f / Call_VornaEngine_UI_Text_get_pixelsPerUnit(self);
    TextVertexList* verts = Call_VornaEngine_TextGenerator_get_verts(generator);
    const int32_t n = Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Count(verts);
    for (int32_t i = 0; i < n; ++i)
    {
        // Works on a copy, so the generator's list keeps its unscaled positions and a second fill
        // from the same output gives the same mesh.
        VornaEngine_UIVertex_t v = Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_get_Item_Int32(verts, i);
        v.position.x *= unitsPerPixel;
        v.position.y *= unitsPerPixel;
        v.position.z *= unitsPerPixel;
        if (moved)
        {
            // Added after scaling, because the offset is already in canvas units. If the corner
            // moved from 10.3 to 10, the vertex scaled to 60 ends up at 59.7.
            v.position.x += ox;
            v.position.y += oy;
        }
        // Appends to the caller's list; whatever was in it stays in front.
        Call_System_Collections_Generic_List_1_VornaEngine_UIVertex_Add_T(vbo_, v);
    }
    self->m_BuildingMesh = false;
}

void VornaEngine_UI_Text_OnEnable(TextSelf* self, const ZentuMethod*)
{
    Call_VornaEngine_UI_MaskableGraphic_OnEnable(self);
    // A disabled element is not watched and hears nothing of texture rebuilds, so quads kept from
    // before may be outdated and are discarded.
    Call_VornaEngine_TextGenerator_Invalidate(Call_VornaEngine_UI_Text_get_textGenerator(self));
    Call_VornaEngine_UI_FontTextureWatcher_Watch_VornaEngine_UI_Text(self);
}

void VornaEngine_UI_Text_OnDisable(TextSelf* self, const ZentuMethod*)
{
    // Leaves the watcher first, so a texture rebuild set off by the base class's disabling no
    // longer reaches this element.
    Call_VornaEngine_UI_FontTextureWatcher_Unwatch_VornaEngine_UI_Text(self);
    Call_VornaEngine_UI_MaskableGraphic_OnDisable(self);
}

// Nothing is prepared ahead for either axis: the preferred sizes are worked out whenever they are
// read, so each read costs a measuring call.
void VornaEngine_UI_Text_ComputeHorizontalInput(TextSelf*, const ZentuMethod*) {}
void VornaEngine_UI_Text_ComputeVerticalInput(TextSelf*, const ZentuMethod*) {}
float VornaEngine_UI_Text_get_minWidth(TextSelf*, const ZentuMethod*) { return 0; }
float VornaEngine_UI_Text_get_minHeight(TextSelf*, const ZentuMethod*) { return 0; }
float VornaEngine_UI_Text_get_flexibleWidth(TextSelf*, const ZentuMethod*) { return -1; }
float VornaEngine_UI_Text_get_flexibleHeight(TextSelf*, const ZentuMethod*) { return -1; }
int32_t VornaEngine_UI_Text_get_layoutPriority(TextSelf*, const ZentuMethod*) { return 0; }

float VornaEngine_UI_Text_get_preferredWidth(TextSelf* self, const ZentuMethod*)
{
    // Zero extents keep the answer independent of the rect's present size, so the layout can
    // resize the element without changing the width it asks for.
    const VornaEngine_TextGenerationSettings_t s = Call_VornaEngine_UI_Text_BuildGenerationSettings_VornaEngine_Vector2(self, VornaEngine_Vector2_t{0, 0});
    // The generator measures in scaled pixels, so the result is divided back into canvas units:
    // 240 pixels at a scale of 2 are 120 units.
    return Call_VornaEngine_TextGenerator_GetPreferredWidth_String_VornaEngine_TextGenerationSettings(Call_VornaEngine_UI_Text_get_layoutTextGenerator(self),
                                                                                                     self->m_Text, s) /
           Call_VornaEngine_UI_Text_get_pixelsPerUnit(self);
}

// Measured against the rect's present width, since wrapping decides the number of lines. The width
// should therefore be settled before this is read; after a width change the height has to be asked
// for again.
float VornaEngine_UI_Text_get_preferredHeight(TextSelf* self, const ZentuMethod*)
{
    const VornaEngine_Rect_t r = Call_VornaEngine_RectTransform_get_rect(Call_VornaEngine_UI_Graphic_get_rectTransform(self));
    const VornaEngine_TextGenerationSettings_t s =
        Call_VornaEngine_UI_Text_BuildGenerationSettings_VornaEngine_Vector2(self, VornaEngine_Vector2_t{r.m_Width, 0});
    return Call_VornaEngine_TextGenerator_GetPreferredHeight_String_VornaEngine_TextGenerationSettings(Call_VornaEngine_UI_Text_get_layoutTextGenerator(self),
                                                                                                      self->m_Text, s) /
           Call_VornaEngine_UI_Text_get_pixelsPerUnit(self);
}
