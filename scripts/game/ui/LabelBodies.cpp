// Game.UILabel: the text widget. Its setters only record what changed; the layout (wrapping, the shrink
// loop, the resizing modes) runs when its result is needed, through the static text engine, and the
// printed block is placed at the pivot with shadow or outline passes under it.
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
using Label = Game_UILabel_t;
using Font = Game_UIFont_t;
using EngineFont = VornaEngine_Font_t;
using MivuText = Game_MivuText_StaticFields;

namespace label
{
constexpr int32_t kShrinkContent = 0;
constexpr int32_t kAutoSize = 2;
constexpr int32_t kAutoHeight = 3;
constexpr int32_t kEffectNone = 0;
constexpr int32_t kEffectOutline = 2;
constexpr int32_t kCrispAlways = 2;
constexpr int32_t kNoLimit = 1000000;

bool SameColour(Colour a, Colour b)
{
    const float dr = a.r - b.r, dg = a.g - b.g, db = a.b - b.b, da = a.a - b.a;
    return dr * dr + dg * dg + db * db + da * da < 9.9999994e-11f;
}
bool SameVector(V2 a, V2 b)
{
    const float dx = a.x - b.x, dy = a.y - b.y;
    return dx * dx + dy * dy < 9.9999994e-11f;
}
bool LabelSameText(ManagedString* a, ManagedString* b) { return Call_System_String_op_Equality_String_String(a, b); }
ManagedString* LabelEmpty() { return zentu::vm::ZentuStringNewFromCString(""); }

Font* BitmapFont(Label* l) { return Alive(l->bitmapFontField) ? l->bitmapFontField : nullptr; }
// The font the label prints with is a dynamic one (its own, or the end of its bitmap font's chain).
bool PrintsDynamic(Label* l) { return Alive(Call_Game_UILabel_get_engineFont(l)); }

void Relayout(Label* l)
{
    l->changed = true;
    l->needsLayoutField = true;
}
void RelayoutNow(Label* l)
{
    Relayout(l);
    Call_Game_UILabel_LayoutIfFont(l);
}

// The glyph scale of a shrink step: the step itself for a dynamic font; for a bitmap font also the
// label's size over the font's own and the font's pixel size.
float GlyphScale(Label* l, float shrink)
{
    Font* f = BitmapFont(l);
    if (PrintsDynamic(l) || f == nullptr)
        return shrink;
    const int32_t size = Call_Game_UIFont_get_defaultSize(f);
    // A font without a size of its own (damaged data) prints at its pixel size rather than dividing by 0.
    const float ratio = size > 0 ? float(l->fontSizeField) / float(size) : 1.0f;
    return shrink * ratio * Call_Game_UIFont_get_pixelScale(f);
}

bool PremultipliedFont(Label* l)
{
    Font* f = BitmapFont(l);
    return f != nullptr && Call_Game_UIFont_get_premultipliedShader(f);
}

int32_t Even(int32_t v) { return (v & 1) != 0 ? AddSaturated(v, 1) : v; }

VornaEngine_Font_FontTextureRebuildCallback_t* LabelHandler(Label* l)
{
    return New_VornaEngine_Font_FontTextureRebuildCallback_Object_IntPtr(
        reinterpret_cast<ManagedObject*>(l),
        reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(zentu::gen::kToken_Game_UILabel_HandleFontRebuild)));
}
VornaEngine_Font_FontTextureRebuildCallback_t* Joined(System_Delegate_t* d)
{
    return Cast_VornaEngine_Font_FontTextureRebuildCallback(reinterpret_cast<ManagedObject*>(d));
}
} // namespace label

void Game_UILabel_ctor(Label* self, const ZentuMethod*)
{
    Call_Game_Widget_ctor(self);
    self->crispShrink = 1;
    self->textField = label::LabelEmpty();
    self->fontSizeField = 16;
    self->parseMarkupField = true;
    self->effectTintField = Colour{0, 0, 0, 1};
    self->symbolTintField = 1;
    self->effectOffsetField = V2{1, 1};
    self->overflowMethodField = label::kShrinkContent;
    self->gradientTopColorField = Colour{1, 1, 1, 1};
    self->gradientBottomColorField = Colour{0.7f, 0.7f, 0.7f, 1.0f};
    self->legacyMultiLine = true;
    self->needsLayoutField = true;
    self->shrinkScale = 1.0f;
}
void Game_UILabel_cctor(const ZentuMethod*)
{
    Statics_Game_UILabel()->scratchPositions = New_Game_ItemListVector3();
    Statics_Game_UILabel()->scratchIndices = New_Game_ItemListInt();
}

// Properties.
ManagedString* Game_UILabel_get_text(Label* self, const ZentuMethod*) { return self->textField; }
void Game_UILabel_set_text_String(Label* self, ManagedString* value, const ZentuMethod*)
{
    using namespace label;
    if (value == nullptr || value->length == 0)
    {
        if (self->textField == nullptr || self->textField->length == 0)
            return;
        self->textField = LabelEmpty();
    }
    else
    {
        value = Call_System_String_Replace_String_String(reinterpret_cast<System_String_t*>(value),
                                                         UI_TEXT(UILabel_LineBreakEscape), UI_TEXT(UILabel_LineBreak));
        if (LabelSameText(value, self->textField))
            return;
        self->textField = value;
    }
    RelayoutNow(self);
}
int32_t Game_UILabel_get_fontSize(Label* self, const ZentuMethod*) { return self->fontSizeField; }
void Game_UILabel_set_fontSize_Int32(Label* self, int32_t value, const ZentuMethod*)
{
    value = value < 0 ? 0 : (value > 256 ? 256 : value);
    if (value == self->fontSizeField)
        return;
    self->fontSizeField = value;
    label::RelayoutNow(self);
}
int32_t Game_UILabel_get_fontStyle(Label* self, const ZentuMethod*) { return self->fontStyleField; }
void Game_UILabel_set_fontStyle_VornaEngine_FontStyle(Label* self, int32_t value, const ZentuMethod*)
{
    if (value == self->fontStyleField)
        return;
    self->fontStyleField = value;
    label::RelayoutNow(self);
}
Font* Game_UILabel_get_bitmapFont(Label* self, const ZentuMethod*) { return label::BitmapFont(self); }
void Game_UILabel_set_bitmapFont_Game_UIFont(Label* self, Font* value, const ZentuMethod*)
{
    if (Same(self->bitmapFontField, value))
        return;
    Call_Game_Widget_DetachFromPanel(self);
    self->engineFontField = nullptr;
    self->bitmapFontField = value;
    CallVirtual_Game_Widget_FlagChanged(self);
}
EngineFont* Game_UILabel_get_engineFont(Label* self, const ZentuMethod*)
{
    if (Alive(self->engineFontField))
        return self->engineFontField;
    if (Font* f = label::BitmapFont(self))
        return Call_Game_UIFont_get_wrappedFont(f);
    return nullptr;
}
void Game_UILabel_set_engineFont_VornaEngine_Font(Label* self, EngineFont* value, const ZentuMethod*)
{
    if (Same(self->engineFontField, value))
        return;
    Call_Game_UILabel_WatchFontTexture_VornaEngine_Font(self, nullptr);
    Call_Game_Widget_DetachFromPanel(self);
    self->engineFontField = value;
    label::Relayout(self);
    self->bitmapFontField = nullptr;
    Call_Game_UILabel_WatchFontTexture_VornaEngine_Font(self, value);
    Call_Game_UILabel_LayoutIfFont(self);
    if (Alive(self->watchedFont))
        Call_Game_Widget_FlagChanged(self);
}
VornaEngine_Object_t* Game_UILabel_get_anyFont(Label* self, const ZentuMethod*)
{
    if (Font* f = label::BitmapFont(self))
        return reinterpret_cast<VornaEngine_Object_t*>(f);
    return Alive(self->engineFontField) ? reinterpret_cast<VornaEngine_Object_t*>(self->engineFontField) : nullptr;
}
void Game_UILabel_set_anyFont_VornaEngine_Object(Label* self, VornaEngine_Object_t* value, const ZentuMethod*)
{
    if (Font* bitmap = As<Font>(value))
    {
        Call_Game_UILabel_set_bitmapFont_Game_UIFont(self, bitmap);
        return;
    }
    Call_Game_UILabel_set_engineFont_VornaEngine_Font(self, As<EngineFont>(value));
}
VornaEngine_Material_t* Game_UILabel_get_material(Label* self, const ZentuMethod*)
{
    if (Alive(self->customMaterial))
        return self->customMaterial;
    if (Font* f = label::BitmapFont(self))
        return Call_Game_UIFont_get_material(f);
    if (Alive(self->engineFontField))
    {
        Material* m = Call_VornaEngine_Font_get_material(self->engineFontField);
        return Alive(m) ? m : nullptr;
    }
    return nullptr;
}
void Game_UILabel_set_material_VornaEngine_Material(Label* self, Material* value, const ZentuMethod*)
{
    if (Same(self->customMaterial, value))
        return;
    CallVirtual_Game_Widget_FlagChanged(self);
    self->customMaterial = value;
    CallVirtual_Game_Widget_FlagChanged(self);
}
int32_t Game_UILabel_get_baseFontSize(Label* self, const ZentuMethod*)
{
    if (Alive(Call_Game_UILabel_get_engineFont(self)))
        return self->fontSizeField;
    if (Font* f = label::BitmapFont(self))
        return Call_Game_UIFont_get_defaultSize(f);
    return 16;
}
bool Game_UILabel_get_hasFont(Label* self, const ZentuMethod*)
{
    return label::BitmapFont(self) != nullptr || Alive(self->engineFontField);
}
float Game_UILabel_get_fontPixelSize(Label* self, const ZentuMethod*)
{
    Font* f = label::BitmapFont(self);
    return f != nullptr ? Call_Game_UIFont_get_pixelScale(f) : 1.0f;
}
bool Game_UILabel_get_crispActive(Label* self, const ZentuMethod*)
{
    return Alive(Call_Game_UILabel_get_engineFont(self)) && self->crispShrink == label::kCrispAlways;
}

#define UI_LABEL_RELAYOUT_PROPERTY(Name, Type, Field, Setter)                                                          \
    Type Game_UILabel_get_##Name(Label* self, const ZentuMethod*) { return self->Field; }                              \
    void Game_UILabel_set_##Name##_##Setter(Label* self, Type value, const ZentuMethod*)                               \
    {                                                                                                                  \
        if (value == self->Field)                                                                                      \
            return;                                                                                                    \
        self->Field = value;                                                                                           \
        label::Relayout(self);                                                                                         \
    }
UI_LABEL_RELAYOUT_PROPERTY(parseMarkup, bool, parseMarkupField, Boolean)
UI_LABEL_RELAYOUT_PROPERTY(symbolTint, int32_t, symbolTintField, Int32)
UI_LABEL_RELAYOUT_PROPERTY(overflowMethod, int32_t, overflowMethodField, Game_UILabel_Overflow)
UI_LABEL_RELAYOUT_PROPERTY(effect, int32_t, effectField, Game_UILabel_TextEffect)
#undef UI_LABEL_RELAYOUT_PROPERTY

int32_t Game_UILabel_get_lineLimit(Label* self, const ZentuMethod*) { return self->lineLimitField; }
void Game_UILabel_set_lineLimit_Int32(Label* self, int32_t value, const ZentuMethod*)
{
    value = value < 0 ? 0 : value;
    if (value == self->lineLimitField)
        return;
    self->lineLimitField = value;
    label::Relayout(self);
    if (self->overflowMethodField == label::kShrinkContent)
        CallVirtual_Game_Widget_SnapToPixels(self);
}
bool Game_UILabel_get_isMultiLine(Label* self, const ZentuMethod*) { return self->lineLimitField != 1; }
void Game_UILabel_set_isMultiLine_Boolean(Label* self, bool value, const ZentuMethod*)
{
    if (value == (self->lineLimitField != 1))
        return;
    self->lineLimitField = value ? 0 : 1;
    label::Relayout(self);
}
VornaEngine_Color_t Game_UILabel_get_effectTint(Label* self, const ZentuMethod*) { return self->effectTintField; }
void Game_UILabel_set_effectTint_VornaEngine_Color(Label* self, Colour value, const ZentuMethod*)
{
    if (label::SameColour(value, self->effectTintField))
        return;
    self->effectTintField = value;
    if (self->effectField != label::kEffectNone)
        label::Relayout(self);
}
VornaEngine_Vector2_t Game_UILabel_get_effectOffset(Label* self, const ZentuMethod*) { return self->effectOffsetField; }
void Game_UILabel_set_effectOffset_VornaEngine_Vector2(Label* self, V2 value, const ZentuMethod*)
{
    if (label::SameVector(value, self->effectOffsetField))
        return;
    self->effectOffsetField = value;
    label::Relayout(self);
}
bool Game_UILabel_get_useGradient(Label* self, const ZentuMethod*) { return self->useGradientField; }
void Game_UILabel_set_useGradient_Boolean(Label* self, bool value, const ZentuMethod*)
{
    if (value == self->useGradientField)
        return;
    self->useGradientField = value;
    CallVirtual_Game_Widget_FlagChanged(self);
}
VornaEngine_Color_t Game_UILabel_get_gradientTopColor(Label* self, const ZentuMethod*)
{
    return self->gradientTopColorField;
}
void Game_UILabel_set_gradientTopColor_VornaEngine_Color(Label* self, Colour value, const ZentuMethod*)
{
    if (label::SameColour(value, self->gradientTopColorField))
        return;
    self->gradientTopColorField = value;
    if (self->useGradientField)
        CallVirtual_Game_Widget_FlagChanged(self);
}
VornaEngine_Color_t Game_UILabel_get_gradientBottomColor(Label* self, const ZentuMethod*)
{
    return self->gradientBottomColorField;
}
void Game_UILabel_set_gradientBottomColor_VornaEngine_Color(Label* self, Colour value, const ZentuMethod*)
{
    if (label::SameColour(value, self->gradientBottomColorField))
        return;
    self->gradientBottomColorField = value;
    if (self->useGradientField)
        CallVirtual_Game_Widget_FlagChanged(self);
}
int32_t Game_UILabel_get_spacingX(Label* self, const ZentuMethod*) { return self->spacingXField; }
void Game_UILabel_set_spacingX_Int32(Label* self, int32_t value, const ZentuMethod*)
{
    if (value == self->spacingXField)
        return;
    self->spacingXField = value;
    CallVirtual_Game_Widget_FlagChanged(self);
}
int32_t Game_UILabel_get_spacingY(Label* self, const ZentuMethod*) { return self->spacingYField; }
void Game_UILabel_set_spacingY_Int32(Label* self, int32_t value, const ZentuMethod*)
{
    if (value == self->spacingYField)
        return;
    self->spacingYField = value;
    CallVirtual_Game_Widget_FlagChanged(self);
}
bool Game_UILabel_get_needsLayout(Label* self, const ZentuMethod*) { return self->needsLayoutField; }
void Game_UILabel_set_needsLayout_Boolean(Label* self, bool value, const ZentuMethod*)
{
    if (value)
        self->changed = true;
    self->needsLayoutField = value;
}
ManagedString* Game_UILabel_get_wrappedText(Label* self, const ZentuMethod*)
{
    if (self->widthField != self->lastLayoutWidth || self->heightField != self->lastLayoutHeight)
    {
        self->lastLayoutWidth = self->widthField;
        self->lastLayoutHeight = self->heightField;
        self->needsLayoutField = true;
        Call_Game_UILabel_LayoutText(self);
    }
    else if (self->needsLayoutField)
        Call_Game_UILabel_LayoutText(self);
    return self->wrappedTextField;
}
VornaEngine_Vector2_t Game_UILabel_get_measuredSize(Label* self, const ZentuMethod*)
{
    if (self->needsLayoutField)
        Call_Game_UILabel_LayoutText(self);
    return self->measuredSizeField;
}

// Obsolete aliases.
Font* Game_UILabel_get_uiFont(Label* self, const ZentuMethod*) { return Call_Game_UILabel_get_bitmapFont(self); }
void Game_UILabel_set_uiFont_Game_UIFont(Label* self, Font* value, const ZentuMethod*)
{
    Call_Game_UILabel_set_bitmapFont_Game_UIFont(self, value);
}
int32_t Game_UILabel_get_wrapWidth(Label* self, const ZentuMethod*) { return Call_Game_Widget_get_width(self); }
void Game_UILabel_set_wrapWidth_Int32(Label* self, int32_t value, const ZentuMethod*)
{
    Call_Game_Widget_set_width_Int32(self, value);
}
int32_t Game_UILabel_get_wrapHeight(Label* self, const ZentuMethod*) { return Call_Game_Widget_get_height(self); }
void Game_UILabel_set_wrapHeight_Int32(Label* self, int32_t value, const ZentuMethod*)
{
    Call_Game_Widget_set_height_Int32(self, value);
}
bool Game_UILabel_get_shrinks(Label* self, const ZentuMethod*)
{
    return self->overflowMethodField == label::kShrinkContent;
}
void Game_UILabel_set_shrinks_Boolean(Label* self, bool value, const ZentuMethod*)
{
    if (value)
        Call_Game_UILabel_set_overflowMethod_Game_UILabel_Overflow(self, label::kShrinkContent);
}

// Geometry queries lay the text out first, as the size may follow it.
#define UI_LABEL_AFTER_LAYOUT(Result, Name, Call)                                                                      \
    Result Game_UILabel_##Name(Label* self, const ZentuMethod*)                                                        \
    {                                                                                                                  \
        if (self->needsLayoutField)                                                                                    \
            Call_Game_UILabel_LayoutText(self);                                                                        \
        return Call(self);                                                                                             \
    }
UI_LABEL_AFTER_LAYOUT(ManagedArray*, get_localQuad, Call_Game_Widget_get_localQuad)
UI_LABEL_AFTER_LAYOUT(ManagedArray*, get_worldQuad, Call_Game_Widget_get_worldQuad)
UI_LABEL_AFTER_LAYOUT(VornaEngine_Vector2_t, get_localExtent, Call_Game_Widget_get_localExtent)
UI_LABEL_AFTER_LAYOUT(VornaEngine_Vector4_t, get_drawRect, Call_Game_Widget_get_drawRect)
#undef UI_LABEL_AFTER_LAYOUT
ManagedArray* Game_UILabel_EdgeMidpoints_VornaEngine_Transform(Label* self, Transform* relativeTo, const ZentuMethod*)
{
    if (self->needsLayoutField)
        Call_Game_UILabel_LayoutText(self);
    return Call_Game_Widget_EdgeMidpoints_VornaEngine_Transform(self, relativeTo);
}

// Layout.
void Game_UILabel_LayoutText(Label* self, const ZentuMethod*) { Call_Game_UILabel_LayoutText_Boolean(self, false); }

void Game_UILabel_LayoutText_Boolean(Label* self, bool legacy, const ZentuMethod*)
{
    using namespace label;
    if (!Call_Game_UILabel_get_hasFont(self))
        return;
    MivuText* s = Statics_Game_MivuText();
    self->changed = true;
    self->needsLayoutField = false;
    s->boxWidth = legacy ? (self->legacyWrapWidth != 0 ? self->legacyWrapWidth : kNoLimit) : self->widthField;
    s->boxHeight = legacy ? (self->legacyWrapHeight != 0 ? self->legacyWrapHeight : kNoLimit) : self->heightField;
    const int32_t size =
        legacy ? RoundToInt(LocalScale(TransformOf(self)).x) : Call_Game_UILabel_get_baseFontSize(self);
    self->finalFontSize = std::abs(size);
    self->shrinkScale = 1.0f;
    if (s->boxWidth < 1 || s->boxHeight < 0)
    {
        self->wrappedTextField = LabelEmpty();
        return;
    }
    Call_Game_UILabel_ConfigureTextEngine_Int32_Int32(self, self->widthField, self->heightField);
    if (self->overflowMethodField == kAutoSize)
        s->boxWidth = kNoLimit;
    if (self->overflowMethodField == kAutoSize || self->overflowMethodField == kAutoHeight)
        s->boxHeight = kNoLimit;
    if (self->finalFontSize < 1)
    {
        SetLocalScale(TransformOf(self), V3{1, 1, 1});
        self->wrappedTextField = LabelEmpty();
        self->shrinkScale = 1.0f;
        return;
    }
    const int32_t largest = self->finalFontSize;
    const bool crisp = Call_Game_UILabel_get_crispActive(self);
    for (int32_t step = largest; step >= 1; step -= 2)
    {
        if (crisp)
        {
            self->finalFontSize = step;
            s->fontSize = step;
        }
        else
        {
            self->shrinkScale = float(step) / float(largest);
            s->fontScale = GlyphScale(self, self->shrinkScale);
        }
        Call_Game_MivuText_Refresh_Boolean(false);
        ManagedString* wrapped = nullptr;
        const bool fits = Call_Game_MivuText_WrapToBox_String_StringRef_Boolean(self->textField, &wrapped, true);
        self->wrappedTextField = wrapped;
        if (self->overflowMethodField == kShrinkContent && !fits)
            continue; // the smallest size tried keeps its wrapping, and the measured size stays as it was
        self->measuredSizeField = Call_Game_MivuText_MeasureText_String(self->wrappedTextField);
        const V2 m = self->measuredSizeField;
        if (self->overflowMethodField == kAutoSize)
        {
            self->widthField = Even(std::max(CallVirtual_Game_Widget_get_minimumWidth(self), RoundToInt(m.x)));
            self->heightField = Even(std::max(CallVirtual_Game_Widget_get_minimumHeight(self), RoundToInt(m.y)));
        }
        else if (self->overflowMethodField == kAutoHeight)
            self->heightField = Even(std::max(CallVirtual_Game_Widget_get_minimumHeight(self), RoundToInt(m.y)));
        if (legacy)
        {
            Call_Game_Widget_set_width_Int32(self, RoundToInt(m.x));
            Call_Game_Widget_set_height_Int32(self, RoundToInt(m.y));
            SetLocalScale(TransformOf(self), V3{1, 1, 1});
        }
        return;
    }
}

void Game_UILabel_LayoutIfFont(Label* self, const ZentuMethod*)
{
    if (Call_Game_UILabel_get_anyFont(self) != nullptr)
        Call_Game_UILabel_LayoutText(self);
}

void Game_UILabel_ConfigureTextEngine(Label* self, const ZentuMethod*)
{
    Call_Game_UILabel_ConfigureTextEngine_Int32_Int32(self, self->widthField, self->heightField);
}

void Game_UILabel_ConfigureTextEngine_Int32_Int32(Label* self, int32_t width, int32_t height, const ZentuMethod*)
{
    using namespace label;
    MivuText* s = Statics_Game_MivuText();
    s->fontSize = self->finalFontSize;
    s->fontStyle = self->fontStyleField;
    s->boxWidth = width;
    s->boxHeight = height;
    s->useGradient = self->useGradientField;
    s->topColor = self->gradientTopColorField;
    s->bottomColor = self->gradientBottomColorField;
    s->parseMarkup = self->parseMarkupField;
    s->premultipliedAlpha = self->premultiplied;
    s->symbolTint = self->symbolTintField;
    s->lineLimit = self->lineLimitField;
    s->charSpacing = float(self->spacingXField);
    s->lineSpacing = float(self->spacingYField);
    s->fontScale = GlyphScale(self, self->shrinkScale);
    if (Font* f = BitmapFont(self))
    {
        Font* last = Call_Game_UIFont_get_last(f);
        if (Call_Game_UIFont_get_wrapsEngineFont(last))
        {
            s->engineFont = Call_Game_UIFont_get_wrappedFont(last);
            s->bitmapFont = nullptr;
        }
        else
        {
            s->bitmapFont = last;
            s->engineFont = nullptr;
        }
    }
    else
    {
        s->engineFont = Call_Game_UILabel_get_engineFont(self);
        s->bitmapFont = nullptr;
    }
    if (Alive(s->engineFont) && Call_Game_UILabel_get_crispActive(self))
        s->pixelRatio = Call_Game_Root_PixelScaleFor_VornaEngine_GameObject(GameObjectOf(self));
    const int32_t column = self->pivotField % 3;
    s->alignment = column == 0 ? 0 : (column == 2 ? 2 : 1);
    Call_Game_MivuText_Refresh();
}

VornaEngine_Vector2_t Game_UILabel_AlignToPivot_Game_ItemListVector3_Int32(Label* self,
                                                                           Game_ItemListVector3_t* positions,
                                                                           int32_t start, const ZentuMethod*)
{
    const V2 f = Call_Game_LayoutMath_PivotFraction_Game_Widget_Pivot(self->pivotField);
    const float w = float(self->widthField), h = float(self->heightField);
    const float fx = RoundEven(Lerp(0.0f, -w, f.x));
    const float fy = RoundEven(Lerp(h, 0.0f, f.y) + Lerp(self->measuredSizeField.y - h, 0.0f, f.y));
    zentu::gen::NotNull(positions);
    for (int32_t i = start < 0 ? 0 : start; i < positions->size; ++i)
    {
        V3& p = At<V3>(positions->buffer, i);
        p.x += fx;
        p.y += fy;
    }
    return V2{fx, fy};
}

void Game_UILabel_FillGeometry_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32(
    Label* self, Game_ItemListVector3_t* positions, Game_ItemListVector2_t* texCoords, Game_ItemListColor32_t* colors,
    const ZentuMethod*)
{
    using namespace label;
    if (!Call_Game_UILabel_get_hasFont(self))
        return;
    Colour col = self->colorField;
    const float a = self->effectiveAlpha;
    if (PremultipliedFont(self) && a != 1.0f)
        col = Colour{col.r * a, col.g * a, col.b * a, col.a};
    ManagedString* text = Call_Game_UILabel_get_wrappedText(self);
    Font* f = BitmapFont(self);
    const float k = f != nullptr ? Call_Game_UIFont_get_pixelScale(f) : 1.0f;
    const int32_t start = zentu::gen::NotNull(positions)->size;
    Call_Game_UILabel_ConfigureTextEngine(self);
    Statics_Game_MivuText()->tint = Colour{col.r, col.g, col.b, a};
    Call_Game_MivuText_EmitGlyphs_String_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32(
        text, positions, texCoords, colors);
    Call_Game_UILabel_AlignToPivot_Game_ItemListVector3_Int32(self, positions, start);
    if (self->effectField == kEffectNone)
        return;
    const float dx = k * self->effectOffsetField.x, dy = k * self->effectOffsetField.y;
    int32_t from = start, to = positions->size;
    Call_Game_UILabel_AddEffectPass_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32_Int32_Int32_Single_Single(
        self, positions, texCoords, colors, from, to, dx, -dy);
    if (self->effectField != kEffectOutline)
        return;
    const float offsets[3][2] = {{-dx, dy}, {dx, dy}, {-dx, -dy}};
    for (const auto& o : offsets)
    {
        from = to;
        to = positions->size;
        Call_Game_UILabel_AddEffectPass_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32_Int32_Int32_Single_Single(
            self, positions, texCoords, colors, from, to, o[0], o[1]);
    }
}

void Game_UILabel_AddEffectPass_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32_Int32_Int32_Single_Single(
    Label* self, Game_ItemListVector3_t* positions, Game_ItemListVector2_t* texCoords, Game_ItemListColor32_t* colors,
    int32_t start, int32_t end, float dx, float dy, const ZentuMethod*)
{
    Colour c = self->effectTintField;
    c.a *= self->effectiveAlpha;
    if (label::PremultipliedFont(self) && c.a != 1.0f)
        c = Colour{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
    const Colour32 c32 = Call_VornaEngine_Color32_op_Implicit_VornaEngine_Color(c);
    zentu::gen::NotNull(positions);
    // Only vertices that every list holds are copied.
    if (start < 0)
        start = 0;
    if (end > positions->size)
        end = positions->size;
    if (texCoords != nullptr && end > texCoords->size)
        end = texCoords->size;
    if (colors != nullptr && end > colors->size)
        end = colors->size;
    for (int32_t i = start; i < end; ++i)
    {
        Call_Game_ItemListVector3_Add_VornaEngine_Vector3(positions, At<V3>(positions->buffer, i));
        if (texCoords != nullptr)
            Call_Game_ItemListVector2_Add_VornaEngine_Vector2(texCoords, At<V2>(texCoords->buffer, i));
        if (colors != nullptr)
            Call_Game_ItemListColor32_Add_VornaEngine_Color32(colors, At<Colour32>(colors->buffer, i));
        V3& p = At<V3>(positions->buffer, i);
        p.x += dx;
        p.y += dy;
        if (colors != nullptr)
            At<Colour32>(colors->buffer, i) = c32;
    }
}

// Sizing.
void Game_UILabel_SnapToPixels(Label* self, const ZentuMethod*)
{
    using namespace label;
    if (Call_Game_UILabel_get_anyFont(self) == nullptr)
    {
        Call_Game_Widget_SnapToPixels(self);
        return;
    }
    const float k = Alive(Call_Game_UILabel_get_engineFont(self)) ? 1.0f : Call_Game_UILabel_get_fontPixelSize(self);
    Transform* t = TransformOf(self);
    const V3 p = LocalPosition(t);
    SetLocalPosition(t, V3{RoundEven(p.x), RoundEven(p.y), RoundEven(p.z)});
    SetLocalScale(t, V3{1, 1, 1});
    if (self->overflowMethodField == kAutoSize)
    {
        Call_Game_UILabel_FitToText(self);
        return;
    }
    const int32_t w = self->widthField, h = self->heightField, mode = self->overflowMethodField;
    self->overflowMethodField = kShrinkContent;
    self->widthField = self->heightField = 100000;
    Call_Game_UILabel_LayoutText(self);
    self->overflowMethodField = mode;
    const V2 m = self->measuredSizeField;
    self->widthField = std::max(w, std::max(RoundToInt(k * m.x), 2));
    self->heightField = std::max(h, std::max(RoundToInt(k * m.y), 2));
    CallVirtual_Game_Widget_FlagChanged(self);
}

void Game_UILabel_FitToText(Label* self, const ZentuMethod*)
{
    using namespace label;
    if (Call_Game_UILabel_get_anyFont(self) == nullptr)
        return;
    self->widthField = self->heightField = 100000;
    Call_Game_UILabel_LayoutText(self);
    const float k = Call_Game_UILabel_get_fontPixelSize(self);
    self->widthField = Even(RoundToInt(self->measuredSizeField.x * k));
    self->heightField = Even(RoundToInt(self->measuredSizeField.y * k));
    CallVirtual_Game_Widget_FlagChanged(self);
}

// Life cycle.
void Game_UILabel_Setup(Label* self, const ZentuMethod*)
{
    Call_Game_Widget_Setup(self);
    if (self->legacyLineWidth > 0.0f)
    {
        self->legacyWrapWidth = RoundToInt(self->legacyLineWidth);
        self->legacyLineWidth = 0.0f;
    }
    if (!self->legacyMultiLine)
    {
        self->lineLimitField = 1;
        self->legacyMultiLine = true;
    }
    Material* m = Call_Game_UILabel_get_material(self);
    Shader* sh = Alive(m) ? Call_VornaEngine_Material_get_shader(m) : nullptr;
    self->premultiplied = Alive(sh) && Call_System_String_Contains_String(
                                           reinterpret_cast<System_String_t*>(Call_VornaEngine_Object_get_name(sh)),
                                           UI_TEXT(UIShader_PremultipliedMarker));
    Call_Game_UILabel_LayoutIfFont(self);
}

void Game_UILabel_ConvertLegacyScale(Label* self, const ZentuMethod*)
{
    using namespace label;
    Call_Game_UILabel_LayoutText_Boolean(self, true);
    if (self->legacyShrink)
    {
        Call_Game_UILabel_set_overflowMethod_Game_UILabel_Overflow(self, kShrinkContent);
        self->lineLimitField = 0;
    }
    int32_t mode = kAutoSize;
    if (self->legacyWrapWidth != 0)
    {
        Call_Game_Widget_set_width_Int32(self, self->legacyWrapWidth);
        mode = self->lineLimitField <= 0 ? kShrinkContent : kAutoHeight;
    }
    Call_Game_UILabel_set_overflowMethod_Game_UILabel_Overflow(self, mode);
    if (self->legacyWrapHeight != 0)
        Call_Game_Widget_set_height_Int32(self, self->legacyWrapHeight);
    if (Font* f = BitmapFont(self))
    {
        const int32_t least =
            RoundToInt(float(Call_Game_UIFont_get_defaultSize(f)) * Call_Game_UIFont_get_pixelScale(f));
        if (self->heightField < least)
            Call_Game_Widget_set_height_Int32(self, least);
    }
    self->legacyWrapWidth = self->legacyWrapHeight = 0;
    self->legacyShrink = false;
    if (Call_Game_Widget_get_hasBoxCollider(self))
        Call_Game_MivuTools_FitBoxCollider_VornaEngine_GameObject(GameObjectOf(self));
}

void Game_UILabel_ApplyAnchors(Label* self, const ZentuMethod*)
{
    using namespace label;
    auto has = [](Edge* e) { return e != nullptr && Alive(e->targetTransform); };
    if (self->overflowMethodField == kAutoHeight && has(self->topEdge) && has(self->bottomEdge))
        self->overflowMethodField = kShrinkContent;
    else if (self->overflowMethodField == kAutoSize && has(self->leftEdge) && has(self->rightEdge) &&
             has(self->topEdge) && has(self->bottomEdge))
        self->overflowMethodField = kShrinkContent;
    Call_Game_Widget_ApplyAnchors(self);
}

// A label whose text decides its width (auto size) or its height (auto size, auto height) reports that
// axis as anchored, so the anchoring code leaves that size to the text.
bool Game_UILabel_get_anchoredX(Label* self, const ZentuMethod*)
{
    return Call_Game_RectBase_get_anchoredX(self) || self->overflowMethodField == label::kAutoSize;
}
bool Game_UILabel_get_anchoredY(Label* self, const ZentuMethod*)
{
    return Call_Game_RectBase_get_anchoredY(self) || self->overflowMethodField == label::kAutoSize ||
           self->overflowMethodField == label::kAutoHeight;
}

void Game_UILabel_FlagChanged(Label* self, const ZentuMethod*)
{
    self->changed = true;
    self->needsLayoutField = true;
    Call_Game_Widget_FlagChanged(self);
}

void Game_UILabel_Initialize(Label* self, const ZentuMethod*)
{
    Call_Game_Widget_Initialize(self);
    Call_Game_UILabel_WatchFontTexture_VornaEngine_Font(self, Call_Game_UILabel_get_engineFont(self));
}

void Game_UILabel_OnDisable(Label* self, const ZentuMethod*)
{
    Call_Game_UILabel_WatchFontTexture_VornaEngine_Font(self, nullptr);
    Call_Game_Widget_DetachFromPanel(self);
    Call_Game_RectBase_OnDisable(self);
}

void Game_UILabel_WatchFontTexture_VornaEngine_Font(Label* self, EngineFont* font, const ZentuMethod*)
{
    using namespace label;
    if (!Alive(font))
        font = nullptr;
    if (Same(font, self->watchedFont) && (font != nullptr || self->watchedFont == nullptr))
        return;
    if (Alive(self->watchedFont))
    {
        auto* joined = Call_VornaEngine_Font_get_textureRebuildCallback(self->watchedFont);
        Call_VornaEngine_Font_set_textureRebuildCallback_VornaEngine_Font_FontTextureRebuildCallback(
            self->watchedFont, Joined(Call_System_Delegate_Remove_System_Delegate_System_Delegate(
                                   reinterpret_cast<System_Delegate_t*>(joined),
                                   reinterpret_cast<System_Delegate_t*>(LabelHandler(self)))));
    }
    self->watchedFont = font;
    if (font != nullptr)
    {
        auto* joined = Call_VornaEngine_Font_get_textureRebuildCallback(font);
        Call_VornaEngine_Font_set_textureRebuildCallback_VornaEngine_Font_FontTextureRebuildCallback(
            font, Joined(Call_System_Delegate_Combine_System_Delegate_System_Delegate(
                      reinterpret_cast<System_Delegate_t*>(joined),
                      reinterpret_cast<System_Delegate_t*>(LabelHandler(self)))));
    }
}

void Game_UILabel_HandleFontRebuild(Label* self, const ZentuMethod*)
{
    if (EngineFont* font = Call_Game_UILabel_get_engineFont(self))
        Call_VornaEngine_Font_RequestCharactersInTexture_String_Int32_VornaEngine_FontStyle(
            font, self->textField, self->finalFontSize, self->fontStyleField);
    CallVirtual_Game_Widget_FlagChanged(self);
}
