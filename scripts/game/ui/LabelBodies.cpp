// Game.UILabel: the text widget. Its setters only record what changed; the layout (wrapping, the shrink
// loop, the resizing modes) runs when its result is needed, through the static text engine, and the
// printed block is placed at the pivot with shadow or outline passes under it.
#include "scripts/corlib/DelegateBodies.h"
#include "scripts/game/ui/UISupport.h"

using namespace ui;
using zentu::vm::ManagedObject;
using zentu::vm::ZentuMethod;
using Label = Game::UILabel;
using Font = Game::UIFont;
using EngineFont = VornaEngine::Font;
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
bool PrintsDynamic(Label* l) { return Alive(l->engineFont()); }

void Relayout(Label* l)
{
    l->changed = true;
    l->needsLayoutField = true;
}
void RelayoutNow(Label* l)
{
    Relayout(l);
    l->LayoutIfFont();
}

// The glyph scale of a shrink step: the step itself for a dynamic font; for a bitmap font also the
// label's size over the font's own and the font's pixel size.
float GlyphScale(Label* l, float shrink)
{
    Font* f = BitmapFont(l);
    if (PrintsDynamic(l) || f == nullptr)
        return shrink;
    const int32_t size = f->defaultSize();
    // A font without a size of its own (damaged data) prints at its pixel size rather than dividing by 0.
    const float ratio = size > 0 ? float(l->fontSizeField) / float(size) : 1.0f;
    return shrink * ratio * f->pixelScale();
}

bool PremultipliedFont(Label* l)
{
    Font* f = BitmapFont(l);
    return f != nullptr && f->premultipliedShader();
}

int32_t Even(int32_t v) { return (v & 1) != 0 ? AddSaturated(v, 1) : v; }

VornaEngine_Font_FontTextureRebuildCallback_t* LabelHandler(Label* l)
{
    return New_VornaEngine_Font_FontTextureRebuildCallback_Object_IntPtr(
        l,
        reinterpret_cast<intptr_t>(zentu::vm::ZentuMethodFromToken(zentu::gen::kToken_Game_UILabel_HandleFontRebuild)));
}
VornaEngine_Font_FontTextureRebuildCallback_t* Joined(System::Delegate* d)
{
    return Cast_VornaEngine_Font_FontTextureRebuildCallback(d);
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
        value = reinterpret_cast<System::String*>(value)->Replace(UI_TEXT(UILabel_LineBreakEscape),
                                                                   UI_TEXT(UILabel_LineBreak));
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
    self->DetachFromPanel();
    self->engineFontField = nullptr;
    self->bitmapFontField = value;
    self->FlagChanged();
}
EngineFont* Game_UILabel_get_engineFont(Label* self, const ZentuMethod*)
{
    if (Alive(self->engineFontField))
        return self->engineFontField;
    if (Font* f = label::BitmapFont(self))
        return f->wrappedFont();
    return nullptr;
}
void Game_UILabel_set_engineFont_VornaEngine_Font(Label* self, EngineFont* value, const ZentuMethod*)
{
    if (Same(self->engineFontField, value))
        return;
    self->WatchFontTexture(nullptr);
    self->DetachFromPanel();
    self->engineFontField = value;
    label::Relayout(self);
    self->bitmapFontField = nullptr;
    self->WatchFontTexture(value);
    self->LayoutIfFont();
    if (Alive(self->watchedFont))
        Call_Game_Widget_FlagChanged(self);
}
VornaEngine::Object* Game_UILabel_get_anyFont(Label* self, const ZentuMethod*)
{
    if (Font* f = label::BitmapFont(self))
        return zentu::gen::Upcast<VornaEngine::Object>(f);
    return Alive(self->engineFontField) ? zentu::gen::Upcast<VornaEngine::Object>(self->engineFontField) : nullptr;
}
void Game_UILabel_set_anyFont_VornaEngine_Object(Label* self, VornaEngine::Object* value, const ZentuMethod*)
{
    if (Font* bitmap = As<Font>(value))
    {
        self->set_bitmapFont(bitmap);
        return;
    }
    self->set_engineFont(As<EngineFont>(value));
}
VornaEngine::Material* Game_UILabel_get_material(Label* self, const ZentuMethod*)
{
    if (Alive(self->customMaterial))
        return self->customMaterial;
    if (Font* f = label::BitmapFont(self))
        return f->material();
    if (Alive(self->engineFontField))
    {
        Material* m = self->engineFontField->material();
        return Alive(m) ? m : nullptr;
    }
    return nullptr;
}
void Game_UILabel_set_material_VornaEngine_Material(Label* self, Material* value, const ZentuMethod*)
{
    if (Same(self->customMaterial, value))
        return;
    self->FlagChanged();
    self->customMaterial = value;
    self->FlagChanged();
}
int32_t Game_UILabel_get_baseFontSize(Label* self, const ZentuMethod*)
{
    if (Alive(self->engineFont()))
        return self->fontSizeField;
    if (Font* f = label::BitmapFont(self))
        return f->defaultSize();
    return 16;
}
bool Game_UILabel_get_hasFont(Label* self, const ZentuMethod*)
{
    return label::BitmapFont(self) != nullptr || Alive(self->engineFontField);
}
float Game_UILabel_get_fontPixelSize(Label* self, const ZentuMethod*)
{
    Font* f = label::BitmapFont(self);
    return f != nullptr ? f->pixelScale() : 1.0f;
}
bool Game_UILabel_get_crispActive(Label* self, const ZentuMethod*)
{
    return Alive(self->engineFont()) && self->crispShrink == label::kCrispAlways;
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
        self->SnapToPixels();
}
bool Game_UILabel_get_isMultiLine(Label* self, const ZentuMethod*) { return self->lineLimitField != 1; }
void Game_UILabel_set_isMultiLine_Boolean(Label* self, bool value, const ZentuMethod*)
{
    if (value == (self->lineLimitField != 1))
        return;
    self->lineLimitField = value ? 0 : 1;
    label::Relayout(self);
}
VornaEngine::Color Game_UILabel_get_effectTint(Label* self, const ZentuMethod*) { return self->effectTintField; }
void Game_UILabel_set_effectTint_VornaEngine_Color(Label* self, Colour value, const ZentuMethod*)
{
    if (label::SameColour(value, self->effectTintField))
        return;
    self->effectTintField = value;
    if (self->effectField != label::kEffectNone)
        label::Relayout(self);
}
VornaEngine::Vector2 Game_UILabel_get_effectOffset(Label* self, const ZentuMethod*) { return self->effectOffsetField; }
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
    self->FlagChanged();
}
VornaEngine::Color Game_UILabel_get_gradientTopColor(Label* self, const ZentuMethod*)
{
    return self->gradientTopColorField;
}
void Game_UILabel_set_gradientTopColor_VornaEngine_Color(Label* self, Colour value, const ZentuMethod*)
{
    if (label::SameColour(value, self->gradientTopColorField))
        return;
    self->gradientTopColorField = value;
    if (self->useGradientField)
        self->FlagChanged();
}
VornaEngine::Color Game_UILabel_get_gradientBottomColor(Label* self, const ZentuMethod*)
{
    return self->gradientBottomColorField;
}
void Game_UILabel_set_gradientBottomColor_VornaEngine_Color(Label* self, Colour value, const ZentuMethod*)
{
    if (label::SameColour(value, self->gradientBottomColorField))
        return;
    self->gradientBottomColorField = value;
    if (self->useGradientField)
        self->FlagChanged();
}
int32_t Game_UILabel_get_spacingX(Label* self, const ZentuMethod*) { return self->spacingXField; }
void Game_UILabel_set_spacingX_Int32(Label* self, int32_t value, const ZentuMethod*)
{
    if (value == self->spacingXField)
        return;
    self->spacingXField = value;
    self->FlagChanged();
}
int32_t Game_UILabel_get_spacingY(Label* self, const ZentuMethod*) { return self->spacingYField; }
void Game_UILabel_set_spacingY_Int32(Label* self, int32_t value, const ZentuMethod*)
{
    if (value == self->spacingYField)
        return;
    self->spacingYField = value;
    self->FlagChanged();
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
VornaEngine::Vector2 Game_UILabel_get_measuredSize(Label* self, const ZentuMethod*)
{
    if (self->needsLayoutField)
        Call_Game_UILabel_LayoutText(self);
    return self->measuredSizeField;
}

// Obsolete aliases.
Font* Game_UILabel_get_uiFont(Label* self, const ZentuMethod*) { return self->bitmapFont(); }
void Game_UILabel_set_uiFont_Game_UIFont(Label* self, Font* value, const ZentuMethod*) { self->set_bitmapFont(value); }
int32_t Game_UILabel_get_wrapWidth(Label* self, const ZentuMethod*) { return self->width(); }
void Game_UILabel_set_wrapWidth_Int32(Label* self, int32_t value, const ZentuMethod*) { self->set_width(value); }
int32_t Game_UILabel_get_wrapHeight(Label* self, const ZentuMethod*) { return self->height(); }
void Game_UILabel_set_wrapHeight_Int32(Label* self, int32_t value, const ZentuMethod*) { self->set_height(value); }
bool Game_UILabel_get_shrinks(Label* self, const ZentuMethod*)
{
    return self->overflowMethodField == label::kShrinkContent;
}
void Game_UILabel_set_shrinks_Boolean(Label* self, bool value, const ZentuMethod*)
{
    if (value)
        self->set_overflowMethod(label::kShrinkContent);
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
UI_LABEL_AFTER_LAYOUT(VornaEngine::Vector2, get_localExtent, Call_Game_Widget_get_localExtent)
UI_LABEL_AFTER_LAYOUT(VornaEngine::Vector4, get_drawRect, Call_Game_Widget_get_drawRect)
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
    if (!self->hasFont())
        return;
    MivuText* s = Statics_Game_MivuText();
    self->changed = true;
    self->needsLayoutField = false;
    s->boxWidth = legacy ? (self->legacyWrapWidth != 0 ? self->legacyWrapWidth : kNoLimit) : self->widthField;
    s->boxHeight = legacy ? (self->legacyWrapHeight != 0 ? self->legacyWrapHeight : kNoLimit) : self->heightField;
    const int32_t size = legacy ? RoundToInt(LocalScale(TransformOf(self)).x) : self->baseFontSize();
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
    const bool crisp = self->crispActive();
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
        self->measuredSizeField = Game::MivuText::MeasureText(self->wrappedTextField);
        const V2 m = self->measuredSizeField;
        if (self->overflowMethodField == kAutoSize)
        {
            self->widthField = Even(std::max(self->minimumWidth(), RoundToInt(m.x)));
            self->heightField = Even(std::max(self->minimumHeight(), RoundToInt(m.y)));
        }
        else if (self->overflowMethodField == kAutoHeight)
            self->heightField = Even(std::max(self->minimumHeight(), RoundToInt(m.y)));
        if (legacy)
        {
            self->set_width(RoundToInt(m.x));
            self->set_height(RoundToInt(m.y));
            SetLocalScale(TransformOf(self), V3{1, 1, 1});
        }
        return;
    }
}

void Game_UILabel_LayoutIfFont(Label* self, const ZentuMethod*)
{
    if (self->anyFont() != nullptr)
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
        Font* last = f->last();
        if (last->wrapsEngineFont())
        {
            s->engineFont = last->wrappedFont();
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
        s->engineFont = self->engineFont();
        s->bitmapFont = nullptr;
    }
    if (Alive(s->engineFont) && self->crispActive())
        s->pixelRatio = Game::Root::PixelScaleFor(GameObjectOf(self));
    const int32_t column = self->pivotField % 3;
    s->alignment = column == 0 ? 0 : (column == 2 ? 2 : 1);
    Call_Game_MivuText_Refresh();
}

VornaEngine::Vector2 Game_UILabel_AlignToPivot_Game_ItemListVector3_Int32(Label* self, Game::ItemListVector3* positions,
                                                                          int32_t start, const ZentuMethod*)
{
    const V2 f = Game::LayoutMath::PivotFraction(self->pivotField);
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
    Label* self, Game::ItemListVector3* positions, Game::ItemListVector2* texCoords, Game::ItemListColor32* colors,
    const ZentuMethod*)
{
    using namespace label;
    if (!self->hasFont())
        return;
    Colour col = self->colorField;
    const float a = self->effectiveAlpha;
    if (PremultipliedFont(self) && a != 1.0f)
        col = Colour{col.r * a, col.g * a, col.b * a, col.a};
    ManagedString* text = self->wrappedText();
    Font* f = BitmapFont(self);
    const float k = f != nullptr ? f->pixelScale() : 1.0f;
    const int32_t start = zentu::gen::NotNull(positions)->size;
    Call_Game_UILabel_ConfigureTextEngine(self);
    Statics_Game_MivuText()->tint = Colour{col.r, col.g, col.b, a};
    Game::MivuText::EmitGlyphs(text, positions, texCoords, colors);
    self->AlignToPivot(positions, start);
    if (self->effectField == kEffectNone)
        return;
    const float dx = k * self->effectOffsetField.x, dy = k * self->effectOffsetField.y;
    int32_t from = start, to = positions->size;
    self->AddEffectPass(positions, texCoords, colors, from, to, dx, -dy);
    if (self->effectField != kEffectOutline)
        return;
    const float offsets[3][2] = {{-dx, dy}, {dx, dy}, {-dx, -dy}};
    for (const auto& o : offsets)
    {
        from = to;
        to = positions->size;
        self->AddEffectPass(positions, texCoords, colors, from, to, o[0], o[1]);
    }
}

void Game_UILabel_AddEffectPass_Game_ItemListVector3_Game_ItemListVector2_Game_ItemListColor32_Int32_Int32_Single_Single(
    Label* self, Game::ItemListVector3* positions, Game::ItemListVector2* texCoords, Game::ItemListColor32* colors,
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
        positions->Add(At<V3>(positions->buffer, i));
        if (texCoords != nullptr)
            texCoords->Add(At<V2>(texCoords->buffer, i));
        if (colors != nullptr)
            colors->Add(At<Colour32>(colors->buffer, i));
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
    if (self->anyFont() == nullptr)
    {
        Call_Game_Widget_SnapToPixels(self);
        return;
    }
    const float k = Alive(self->engineFont()) ? 1.0f : self->fontPixelSize();
    Transform* t = TransformOf(self);
    const V3 p = LocalPosition(t);
    SetLocalPosition(t, V3{RoundEven(p.x), RoundEven(p.y), RoundEven(p.z)});
    SetLocalScale(t, V3{1, 1, 1});
    if (self->overflowMethodField == kAutoSize)
    {
        self->FitToText();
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
    self->FlagChanged();
}

void Game_UILabel_FitToText(Label* self, const ZentuMethod*)
{
    using namespace label;
    if (self->anyFont() == nullptr)
        return;
    self->widthField = self->heightField = 100000;
    Call_Game_UILabel_LayoutText(self);
    const float k = self->fontPixelSize();
    self->widthField = Even(RoundToInt(self->measuredSizeField.x * k));
    self->heightField = Even(RoundToInt(self->measuredSizeField.y * k));
    self->FlagChanged();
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
    Shader* sh = Alive(m) ? m->shader() : nullptr;
    self->premultiplied =
        Alive(sh) && reinterpret_cast<System::String*>(sh->name())->Contains(UI_TEXT(UIShader_PremultipliedMarker));
    self->LayoutIfFont();
}

void Game_UILabel_ConvertLegacyScale(Label* self, const ZentuMethod*)
{
    using namespace label;
    Call_Game_UILabel_LayoutText_Boolean(self, true);
    if (self->legacyShrink)
    {
        self->set_overflowMethod(kShrinkContent);
        self->lineLimitField = 0;
    }
    int32_t mode = kAutoSize;
    if (self->legacyWrapWidth != 0)
    {
        self->set_width(self->legacyWrapWidth);
        mode = self->lineLimitField <= 0 ? kShrinkContent : kAutoHeight;
    }
    self->set_overflowMethod(mode);
    if (self->legacyWrapHeight != 0)
        self->set_height(self->legacyWrapHeight);
    if (Font* f = BitmapFont(self))
    {
        const int32_t least = RoundToInt(float(f->defaultSize()) * f->pixelScale());
        if (self->heightField < least)
            self->set_height(least);
    }
    self->legacyWrapWidth = self->legacyWrapHeight = 0;
    self->legacyShrink = false;
    if (self->hasBoxCollider())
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
    self->WatchFontTexture(self->engineFont());
}

void Game_UILabel_OnDisable(Label* self, const ZentuMethod*)
{
    self->WatchFontTexture(nullptr);
    self->DetachFromPanel();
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
        auto* joined = self->watchedFont->textureRebuildCallback();
        self->watchedFont->set_textureRebuildCallback(
            Joined(System::Delegate::Remove(zentu::gen::Upcast<System::Delegate>(joined), LabelHandler(self))));
    }
    self->watchedFont = font;
    if (font != nullptr)
    {
        auto* joined = font->textureRebuildCallback();
        font->set_textureRebuildCallback(
            Joined(System::Delegate::Combine(zentu::gen::Upcast<System::Delegate>(joined), LabelHandler(self))));
    }
}

void Game_UILabel_HandleFontRebuild(Label* self, const ZentuMethod*)
{
    if (EngineFont* font = self->engineFont())
        font->RequestCharactersInTexture(self->textField, self->finalFontSize, self->fontStyleField);
    self->FlagChanged();
}
