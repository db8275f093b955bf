// VornaEngine.UI.Image: its settings, natural size, sizing to the sprite and the alpha hit test. The
// geometry of its four kinds is ImageMeshBodies.cpp.
//
// Rules kept: the drawing area takes no trimmed margins off a sprite less than half a pixel across; a tiled run
// holds at most 100 tiles per axis (the tile is widened); the mesh builders' scratch corners are locals of each
// call.
#include <cmath>

#include "VornaEngine.UI.gen.h"
#include "libzentu/vm/Exception.h"
#include "scripts/ui/Graphics/ImageMesh.h"
#include "scripts/ui/Core/UISupport.h"

using namespace ui_support;
using zentu::vm::ZentuMethod;

using ImageSelf = VornaEngine_UI_Image_t;
using SpriteRef = VornaEngine_Sprite_t;

namespace
{
inline constexpr const char* kAlphaTestFailed = "The image's alpha hit test could not read its sprite's texture (";
inline constexpr const char* kAlphaTestFailedEnd = "); every point counts as a hit.";

float ClampUnit(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
float LerpClamped(float a, float b, float t) { return a + (b - a) * ClampUnit(t); }
} // namespace

void VornaEngine_UI_Image_ctor(ImageSelf* self, const ZentuMethod*)
{
    self->m_FillCenter = true;
    self->m_FillMethod = 4;
    self->m_FillAmount = 1;
    self->m_FillClockwise = true;
    self->m_AlphaHitThreshold = 1;
    Call_VornaEngine_UI_MaskableGraphic_ctor(self);
}

SpriteRef* ui_image::EffectiveSprite(ImageSelf* self) { return Live(self->m_OverrideSprite) ? self->m_OverrideSprite : self->m_Sprite; }

SpriteRef* VornaEngine_UI_Image_get_sprite(ImageSelf* self, const ZentuMethod*) { return self->m_Sprite; }
void VornaEngine_UI_Image_set_sprite_VornaEngine_Sprite(ImageSelf* self, SpriteRef* value_, const ZentuMethod*)
{
    if (VornaEngine_UI_SetPropertyUtility_SetClass_TRef_T_Object(reinterpret_cast<zentu::vm::ManagedObject**>(&self->m_Sprite), Obj(value_), nullptr))
        CallVirtual_VornaEngine_UI_Graphic_MarkAllDirty(self);
}
SpriteRef* VornaEngine_UI_Image_get_overrideSprite(ImageSelf* self, const ZentuMethod*) { return ui_image::EffectiveSprite(self); }
void VornaEngine_UI_Image_set_overrideSprite_VornaEngine_Sprite(ImageSelf* self, SpriteRef* value_, const ZentuMethod*)
{
    if (VornaEngine_UI_SetPropertyUtility_SetClass_TRef_T_Object(reinterpret_cast<zentu::vm::ManagedObject**>(&self->m_OverrideSprite), Obj(value_),
                                                                 nullptr))
        CallVirtual_VornaEngine_UI_Graphic_MarkAllDirty(self);
}

namespace
{
template <typename T>
void SetAndMarkVertices(ImageSelf* self, T* field, T value)
{
    if (*field == value)
        return;
    *field = value;
    CallVirtual_VornaEngine_UI_Graphic_MarkVerticesDirty(self);
}
} // namespace

int32_t VornaEngine_UI_Image_get_type(ImageSelf* self, const ZentuMethod*) { return self->m_Type; }
void VornaEngine_UI_Image_set_type_VornaEngine_UI_ImageType(ImageSelf* self, int32_t value_, const ZentuMethod*) { SetAndMarkVertices(self, &self->m_Type, value_); }
bool VornaEngine_UI_Image_get_preserveAspect(ImageSelf* self, const ZentuMethod*) { return self->m_PreserveAspect; }
void VornaEngine_UI_Image_set_preserveAspect_Boolean(ImageSelf* self, bool value_, const ZentuMethod*) { SetAndMarkVertices(self, &self->m_PreserveAspect, value_); }
bool VornaEngine_UI_Image_get_fillCenter(ImageSelf* self, const ZentuMethod*) { return self->m_FillCenter; }
void VornaEngine_UI_Image_set_fillCenter_Boolean(ImageSelf* self, bool value_, const ZentuMethod*) { SetAndMarkVertices(self, &self->m_FillCenter, value_); }
int32_t VornaEngine_UI_Image_get_fillMethod(ImageSelf* self, const ZentuMethod*) { return self->m_FillMethod; }
// A new method starts from origin 0.
void VornaEngine_UI_Image_set_fillMethod_VornaEngine_UI_FillMethod(ImageSelf* self, int32_t value_, const ZentuMethod*)
{
    if (self->m_FillMethod == value_)
        return;
    SetAndMarkVertices(self, &self->m_FillMethod, value_);
    self->m_FillOrigin = 0;
}
float VornaEngine_UI_Image_get_fillAmount(ImageSelf* self, const ZentuMethod*) { return self->m_FillAmount; }
void VornaEngine_UI_Image_set_fillAmount_Single(ImageSelf* self, float value_, const ZentuMethod*)
{
    SetAndMarkVertices(self, &self->m_FillAmount, ClampUnit(value_));
}
bool VornaEngine_UI_Image_get_fillClockwise(ImageSelf* self, const ZentuMethod*) { return self->m_FillClockwise; }
void VornaEngine_UI_Image_set_fillClockwise_Boolean(ImageSelf* self, bool value_, const ZentuMethod*) { SetAndMarkVertices(self, &self->m_FillClockwise, value_); }
int32_t VornaEngine_UI_Image_get_fillOrigin(ImageSelf* self, const ZentuMethod*) { return self->m_FillOrigin; }
void VornaEngine_UI_Image_set_fillOrigin_Int32(ImageSelf* self, int32_t value_, const ZentuMethod*) { SetAndMarkVertices(self, &self->m_FillOrigin, value_); }
float VornaEngine_UI_Image_get_alphaHitThreshold(ImageSelf* self, const ZentuMethod*) { return self->m_AlphaHitThreshold; }
void VornaEngine_UI_Image_set_alphaHitThreshold_Single(ImageSelf* self, float value_, const ZentuMethod*) { self->m_AlphaHitThreshold = value_; }

VornaEngine_Texture_t* VornaEngine_UI_Image_get_mainTexture(ImageSelf* self, const ZentuMethod*)
{
    SpriteRef* sprite = ui_image::EffectiveSprite(self);
    if (!Live(sprite))
        return Call_VornaEngine_UI_Graphic_get_mainTexture(self);
    return Call_VornaEngine_Sprite_get_texture(sprite);
}

bool VornaEngine_UI_Image_get_hasBorder(ImageSelf* self, const ZentuMethod*)
{
    SpriteRef* sprite = ui_image::EffectiveSprite(self);
    if (!Live(sprite))
        return false;
    const VornaEngine_Vector4_t b = Call_VornaEngine_Sprite_get_border(sprite);
    return b.x * b.x + b.y * b.y + b.z * b.z + b.w * b.w > 0;
}

float VornaEngine_UI_Image_get_pixelsPerUnit(ImageSelf* self, const ZentuMethod*)
{
    const float spritePixels = Live(self->m_Sprite) ? Call_VornaEngine_Sprite_get_pixelsPerUnit(self->m_Sprite) : 100.0f;
    VornaEngine_Canvas_t* canvas = Call_VornaEngine_UI_Graphic_get_canvas(self);
    const float reference = canvas != nullptr ? Call_VornaEngine_Canvas_get_referencePixelsPerUnit(canvas) : 100.0f;
    return spritePixels / reference;
}

// Collapses the anchors and sizes the rectangle to the sprite in units.
void VornaEngine_UI_Image_ResizeToNative(ImageSelf* self, const ZentuMethod*)
{
    SpriteRef* sprite = ui_image::EffectiveSprite(self);
    if (!Live(sprite))
        return;
    const float ppu = Call_VornaEngine_UI_Image_get_pixelsPerUnit(self);
    const VornaEngine_Rect_t r = Call_VornaEngine_Sprite_get_rect(sprite);
    VornaEngine_RectTransform_t* rect = Call_VornaEngine_UI_Graphic_get_rectTransform(self);
    Call_VornaEngine_RectTransform_set_anchorMax_VornaEngine_Vector2(rect, Call_VornaEngine_RectTransform_get_anchorMin(rect));
    Call_VornaEngine_RectTransform_set_sizeDelta_VornaEngine_Vector2(rect, VornaEngine_Vector2_t{r.m_Width / ppu, r.m_Height / ppu});
    CallVirtual_VornaEngine_UI_Graphic_MarkAllDirty(self);
}

void VornaEngine_UI_Image_OnBeforeSerialize(ImageSelf*, const ZentuMethod*) {}

// Repairs stored values: an origin out of its method's range becomes 0, the amount is clamped.
void VornaEngine_UI_Image_OnAfterDeserialize(ImageSelf* self, const ZentuMethod*)
{
    const int32_t origin = self->m_FillOrigin;
    const bool axis = self->m_FillMethod == 0 || self->m_FillMethod == 1;
    if (origin < 0 || (axis && origin > 1) || origin > 3)
        self->m_FillOrigin = 0;
    self->m_FillAmount = ClampUnit(self->m_FillAmount);
}

// ---- layout sizes

void VornaEngine_UI_Image_ComputeHorizontalInput(ImageSelf*, const ZentuMethod*) {}
void VornaEngine_UI_Image_ComputeVerticalInput(ImageSelf*, const ZentuMethod*) {}
float VornaEngine_UI_Image_get_minWidth(ImageSelf*, const ZentuMethod*) { return 0; }
float VornaEngine_UI_Image_get_minHeight(ImageSelf*, const ZentuMethod*) { return 0; }
float VornaEngine_UI_Image_get_flexibleWidth(ImageSelf*, const ZentuMethod*) { return -1; }
float VornaEngine_UI_Image_get_flexibleHeight(ImageSelf*, const ZentuMethod*) { return -1; }
int32_t VornaEngine_UI_Image_get_layoutPriority(ImageSelf*, const ZentuMethod*) { return 0; }

namespace
{
// The sprite's size in units: the border's sum for sliced and tiled images, its rectangle otherwise.
VornaEngine_Vector2_t PreferredSize(ImageSelf* self)
{
    SpriteRef* sprite = ui_image::EffectiveSprite(self);
    if (!Live(sprite))
        return VornaEngine_Vector2_t{0, 0};
    const float ppu = Call_VornaEngine_UI_Image_get_pixelsPerUnit(self);
    if (self->m_Type == 1 || self->m_Type == 2)
    {
        const VornaEngine_Vector2_t min = Call_VornaEngine_Sprites_DataUtility_GetMinSize_VornaEngine_Sprite(sprite);
        return VornaEngine_Vector2_t{min.x / ppu, min.y / ppu};
    }
    const VornaEngine_Rect_t r = Call_VornaEngine_Sprite_get_rect(sprite);
    return VornaEngine_Vector2_t{r.m_Width / ppu, r.m_Height / ppu};
}
} // namespace

float VornaEngine_UI_Image_get_preferredWidth(ImageSelf* self, const ZentuMethod*) { return PreferredSize(self).x; }
float VornaEngine_UI_Image_get_preferredHeight(ImageSelf* self, const ZentuMethod*) { return PreferredSize(self).y; }

// ---- the alpha hit test

VornaEngine_Vector4_t VornaEngine_UI_Image_FitBordersToRect_VornaEngine_Vector4_VornaEngine_Rect(VornaEngine_Vector4_t border_, VornaEngine_Rect_t rect_,
                                                                                                const ZentuMethod*)
{
    return ui_image::FitBordersToRect(border_, rect_);
}

VornaEngine_Vector2_t VornaEngine_UI_Image_MapToSpriteCoordinates_VornaEngine_Vector2_VornaEngine_Rect(ImageSelf* self, VornaEngine_Vector2_t local_,
                                                                                                      VornaEngine_Rect_t rect_, const ZentuMethod*)
{
    SpriteRef* sprite = zentu::gen::NotNull(self->m_Sprite);
    const VornaEngine_Rect_t s = Call_VornaEngine_Sprite_get_rect(sprite);
    if (self->m_Type == 0 || self->m_Type == 3)
        return VornaEngine_Vector2_t{local_.x * s.m_Width / rect_.m_Width, local_.y * s.m_Height / rect_.m_Height};
    const VornaEngine_Vector4_t b = Call_VornaEngine_Sprite_get_border(sprite);
    const float ppu = Call_VornaEngine_UI_Image_get_pixelsPerUnit(self);
    const VornaEngine_Vector4_t a = ui_image::FitBordersToRect(VornaEngine_Vector4_t{b.x / ppu, b.y / ppu, b.z / ppu, b.w / ppu}, rect_);
    const float bLow[2] = {b.x, b.y}, bHigh[2] = {b.z, b.w}, aLow[2] = {a.x, a.y}, aHigh[2] = {a.z, a.w};
    const float rectSize[2] = {rect_.m_Width, rect_.m_Height}, spriteSize[2] = {s.m_Width, s.m_Height};
    float p[2] = {local_.x, local_.y};
    for (int i = 0; i < 2; ++i)
    {
        if (p[i] <= aLow[i])
            continue;
        if (rectSize[i] - p[i] <= aHigh[i])
        {
            p[i] -= rectSize[i] - spriteSize[i];
            continue;
        }
        if (self->m_Type == 1)
        {
            const float span = rectSize[i] - aHigh[i] - aLow[i];
            const float t = span != 0 ? (p[i] - aLow[i]) / span : 0;
            p[i] = LerpClamped(bLow[i], spriteSize[i] - bHigh[i], t);
        }
        else
        {
            const float len = spriteSize[i] - bLow[i] - bHigh[i];
            const float x = p[i] - aLow[i];
            p[i] = (len > 0 ? x - std::floor(x / len) * len : 0) + bLow[i];
        }
    }
    return VornaEngine_Vector2_t{p[0], p[1]};
}

bool VornaEngine_UI_Image_AcceptsRaycastAt_VornaEngine_Vector2_VornaEngine_Camera(ImageSelf* self, VornaEngine_Vector2_t screenPoint_,
                                                                                 VornaEngine_Camera_t* eventCamera_, const ZentuMethod*)
{
    if (self->m_AlphaHitThreshold >= 1)
        return true;
    SpriteRef* sprite = ui_image::EffectiveSprite(self);
    if (!Live(sprite))
        return true;
    VornaEngine_RectTransform_t* rect = Call_VornaEngine_UI_Graphic_get_rectTransform(self);
    VornaEngine_Vector2_t local{0, 0};
    Call_VornaEngine_RectTransformUtility_ScreenPointToLocalPointInRectangle_VornaEngine_RectTransform_VornaEngine_Vector2_VornaEngine_Camera_VornaEngine_Vector2Ref(
        rect, screenPoint_, eventCamera_, &local);
    const VornaEngine_Rect_t r = Call_VornaEngine_UI_Graphic_GetPixelSnappedRect(self);
    const VornaEngine_Vector2_t pivot = Call_VornaEngine_RectTransform_get_pivot(rect);
    local.x += pivot.x * r.m_Width;
    local.y += pivot.y * r.m_Height;
    local = Call_VornaEngine_UI_Image_MapToSpriteCoordinates_VornaEngine_Vector2_VornaEngine_Rect(self, local, r);
    const VornaEngine_Rect_t t = Call_VornaEngine_Sprite_get_textureRect(sprite);
    VornaEngine_Texture2D_t* texture = Call_VornaEngine_Sprite_get_texture(sprite);
    const float u = LerpClamped(t.m_XMin, t.m_XMin + t.m_Width, local.x / t.m_Width) / CallVirtual_VornaEngine_Texture_get_width(texture);
    const float v = LerpClamped(t.m_YMin, t.m_YMin + t.m_Height, local.y / t.m_Height) / CallVirtual_VornaEngine_Texture_get_height(texture);
    try
    {
        return Call_VornaEngine_Texture2D_GetPixelBilinear_Single_Single(texture, u, v).a >= self->m_AlphaHitThreshold;
    }
    catch (const zentu::vm::ZentuExceptionWrapper& raised)
    {
        static zentu::vm::ManagedClass* const s_EngineException = zentu::vm::ZentuTypeFromIndex(zentu::gen::kType_VornaEngine_VornaException);
        if (raised.ex->klass != s_EngineException)
            throw;
        ManagedString* message = reinterpret_cast<System_Exception_t*>(raised.ex)->message;
        Call_VornaEngine_Debug_LogError_Object_VornaEngine_Object(
            Obj(Call_System_String_Concat_String_String(Call_System_String_Concat_String_String(Text(kAlphaTestFailed), message ? message : Text("")),
                                                        Text(kAlphaTestFailedEnd))),
            self);
        return true;
    }
}
