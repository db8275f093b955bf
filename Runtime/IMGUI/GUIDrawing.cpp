// The GUI's device drawing: its materials, the clip mask and its matrix, the repaint's pixel projection,
// bordered textures as immediate quads and laid-out texts through the text mesh cache.
//
// Rules kept: the repaint's projection is built directly as pixel projection x GUI matrix x the translation by the
// area's corner and scroll offset, the same mapping G(p + t + scroll) as the factored form.
#include "Runtime/IMGUI/GUIDrawing.h"

#include <algorithm>
#include <cmath>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/RenderManager.h"
#include "Runtime/Camera/ViewportUtils.h"
#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/IMGUI/GUIClipStack.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Resources/BuiltinResourceRegistry.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/PropertySheet.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/RenderTexture.h"
#include "Runtime/Textures/SheetTextures.h"
#include "Runtime/Textures/Texture2D.h"

namespace
{
// Null selects the device functions below. An installed back end must fill in both function
// pointers, as they are called without a check.
const GUIDrawBackend* s_Backend = nullptr;
GUIShaderLookup s_ShaderLookup = nullptr;
// The materials and the mask are kept as instance ids. Live turns an id into null once its object
// is gone, and the material is then made anew.
int32_t s_BlitMaterial = 0;
int32_t s_ClipMaterial = 0;
int32_t s_ClipTextMaterial = 0;
int32_t s_ClipMask = 0;
// The shader asset class (its module lies above this one; its objects are reached through its services).
constexpr int kShaderClassID = 48;
// A physical clip area below half a pixel wide or high draws nothing.
bool s_DrawNothing = false;

int32_t ColorName()
{
    static const int32_t name = InternShaderPropertyName("_Color");
    return name;
}

int32_t MainTexName()
{
    static const int32_t name = InternShaderPropertyName("_MainTex");
    return name;
}

template <class T>
T* Live(int32_t instanceID, int classID)
{
    // Id 0 is answered without a lookup, and the class is checked before the cast, so an id that
    // now names another kind of object gives null.
    Object* object = instanceID != 0 ? PPtrBase::Dereference(instanceID) : nullptr;
    return object != nullptr && object->IsDerivedFrom(classID) ? static_cast<T*>(object) : nullptr;
}

// The 16 x 16 alpha mask: 255 inside, 0 on the one-texel border; the global "_GUIClipTexture".
void EnsureClipMask()
{
    Texture2D* mask = Live<Texture2D>(s_ClipMask, Texture2D::kClassID);
    if (mask == nullptr)
    {
        mask = static_cast<Texture2D*>(
            CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        if (mask == nullptr)
            return;
        mask->Reset();
        mask->SetHideFlags(13);
        if (!mask->InitTexture(16, 16, kTexFormatAlpha8, 0u, 1, 0))
            return;
        uint8_t* texels = mask->GetRawImageData();
        // One byte per texel and 16 per row, hence y * 16 + x. Columns and rows 1 to 14 are
        // opaque, which matches the 0.0625 offset and 0.875 scale of the clip texture matrix.
        for (int y = 0; y < 16; ++y)
            for (int x = 0; x < 16; ++x)
                texels[y * 16 + x] = x >= 1 && x <= 14 && y >= 1 && y <= 14 ? 255 : 0;
        // Nearest filtering keeps the clip edge hard, with no blend between 255 and 0. Clamping
        // makes coordinates beyond the mask read its zero border, so points far outside the area
        // stay hidden instead of meeting a repeated mask.
        mask->GetSettings().m_FilterMode = kTexFilterNearest;
        mask->GetSettings().m_WrapMode = kTexWrapClamp;
        // Must follow the texel writes and the settings, as it passes the finished image on.
        mask->Apply(false, false);
        // The id is stored after the set-up has succeeded, so a mask that could not be initialised
        // is not taken for a finished one later.
        s_ClipMask = mask->GetInstanceID();
    }
    if (Velquin::g_GlobalProperties != nullptr)
        SetSheetTexture(*Velquin::g_GlobalProperties, InternShaderPropertyName("_GUIClipTexture"), mask);
}

Material* MakeMaterial(int32_t& kept, const char* shaderPath)
{
    // A live material is returned before the shader lookup is consulted, so setting another lookup
    // does not change materials already made.
    if (Material* material = Live<Material>(kept, Material::kClassID))
        return material;
    // Forgets a dead id before the steps that can fail; after a failure the next call starts over.
    kept = 0;
    Shader* shader = nullptr;
    if (s_ShaderLookup != nullptr)
        shader = s_ShaderLookup(shaderPath);
    else
    {
        const ShaderAssetServices* shaders = FindShaderAssetServices();
        Object* object = GetBuiltinResourceRegistry().GetResource(kShaderClassID, shaderPath);
        shader = shaders != nullptr && object != nullptr ? shaders->asShader(object) : nullptr;
    }
    if (shader == nullptr)
        return nullptr;
    Material* material = Material::CreateMaterial(shader, 13);
    if (material == nullptr)
        return nullptr;
    kept = material->GetInstanceID();
    // The clip shaders need the mask, so it is made or found again whenever a material is created.
    EnsureClipMask();
    return material;
}

void SetupRepaint(const Matrix4x4f& gui, const Vector2f& t, const Vector2f& scroll, const Rectf& physical)
{
    if (!IsGfxDevice())
        return;
    GfxDevice& device = GetGfxDevice();
    // Only recorded here: the matrices are still set for such an area, and the draw functions do
    // the skipping. A width of 0.4 draws nothing, one of 0.5 draws.
    s_DrawNothing = physical.width < 0.5f || physical.height < 0.5f;
    float width = 0.0f, height = 0.0f;
    // The projection must match the pixel size of the target being drawn to, which is the active
    // render texture or, without one, the window.
    if (RenderTexture* active = GetActiveRenderTexture())
    {
        width = float(active->GetWidth());
        height = float(active->GetHeight());
    }
    else
    {
        const Rectf& screen = GetRenderManager().GetWindowRect();
        width = screen.width;
        height = screen.height;
    }
    // The viewport covers the whole target, not the clip area; cutting to the area is left to the
    // mask.
    device.SetViewport(0, 0, int32_t(width), int32_t(height));
    Matrix4x4f identity;
    identity.SetIdentity();
    device.SetViewMatrix(identity.GetPtr());
    device.SetWorldMatrix(identity.GetPtr());
    // A local point p lands on the target pixel G(p + t + scroll): the top of the target at y = 0.
    Matrix4x4f projection;
    // Bottom is the height and top is 0, so y grows downwards as in GUI coordinates.
    projection.SetOrtho(0.0f, width, height, 0.0f, -1.0f, 100.0f);
    projection *= gui;
    // The last factor acts on a point first: p = (5, 5) with t = (100, 50) and scroll = (0, -20)
    // becomes (105, 35), and then goes through the GUI matrix and the pixel projection.
    projection.Translate(Vector3f(t.x + scroll.x, t.y + scroll.y, 0.0f));
    ApplyHalfTexelOffset(false, projection);
    device.SetProjectionMatrix(projection.GetPtr());
}

void SetClipTextureMatrix(const Rectf& rect)
{
    if (!IsGfxDevice())
        return;
    static int index = -1;
    // The parameter's index is looked up once and kept. A name that is not found, or is not a
    // matrix, puts -1 back, so the next call tries again.
    if (index < 0 && FindBuiltinShaderName("_GUIClipTextureMatrix", &index) != kBuiltinNameMatrix)
        index = -1;
    if (index >= 0)
        GetGfxDevice().GetBuiltinParamValues().SetMatrix(index, CalculateGUIClipTextureMatrix(rect).GetPtr());
}

// Lives as long as the program, which the clip stack relies on because it keeps just the pointer.
const GUIClipDeviceHooks kClipHooks = {SetupRepaint, SetClipTextureMatrix};

// One textured quad in local pixels with texture coordinates from the bottom left of the texture.
void Quad(GfxDevice& device, float x0, float y0, float x1, float y1, float u0, float v0, float u1, float v1)
{
    // Drops empty parts, such as the left column when its border is 0. It also drops the middle
    // when the borders overlap: width 10 with borders of 8 gives columns at 0, 8, 2 and 10, and
    // the span from 8 to 2 is skipped.
    if (x1 <= x0 || y1 <= y0)
        return;
    // A texture coordinate applies to the vertex that follows it, so it has to come first. The
    // corners run top left, bottom left, bottom right, top right.
    device.ImmediateTexCoordAll(u0, v0, 0.0f);
    device.ImmediateVertex(x0, y0, 0.0f);
    device.ImmediateTexCoordAll(u0, v1, 0.0f);
    device.ImmediateVertex(x0, y1, 0.0f);
    device.ImmediateTexCoordAll(u1, v1, 0.0f);
    device.ImmediateVertex(x1, y1, 0.0f);
    device.ImmediateTexCoordAll(u1, v0, 0.0f);
    device.ImmediateVertex(x1, y0, 0.0f);
}

void DeviceDrawTexture(const Rectf& r, int32_t textureID, const ColorRGBAf& color, const RectOffset& border)
{
    Texture* texture = Live<Texture>(textureID, Texture::kClassID);
    Material* material = GetGUIClipMaterial();
    if (texture == nullptr || material == nullptr || !IsGfxDevice() || s_DrawNothing)
        return;
    GfxDevice& device = GetGfxDevice();
    material->SetTexture(MainTexName(), texture);
    // At least 1, because the border coordinates below divide by the size.
    const float tw = float(std::max(texture->GetDataWidth(), 1));
    const float th = float(std::max(texture->GetDataHeight(), 1));
    // Columns and rows of the nine parts: borders keep their pixel size, the middle stretches. Texture
    // rows run from the bottom, screen rows from the top.
    const float xs[4] = {r.x, r.x + float(border.left), r.GetXMax() - float(border.right), r.GetXMax()};
    const float ys[4] = {r.y, r.y + float(border.top), r.y + r.height - float(border.bottom), r.y + r.height};
    // A left border of 8 in a 64 texel texture ends at u = 0.125, and on screen at r.x + 8
    // whatever the rectangle's width.
    const float us[4] = {0.0f, float(border.left) / tw, 1.0f - float(border.right) / tw, 1.0f};
    // Falls from 1 to 0 while ys rises, which keeps the image upright: a top border of 16 in 64
    // texels covers v from 1 to 0.75.
    const float vs[4] = {1.0f, 1.0f - float(border.top) / th, float(border.bottom) / th, 0.0f};
    const int passes = material->GetPassCount();
    for (int pass = 0; pass < passes; ++pass)
    {
        // A pass that cannot be set is skipped and the remaining ones are still drawn.
        if (material->SetPass(pass) == nullptr)
            continue;
        device.ImmediateBegin(kPrimitiveQuads);
        // The tint travels with the vertices, unlike text, where it is the material's "_Color".
        device.ImmediateColor(color.r, color.g, color.b, color.a);
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                Quad(device, xs[column], ys[row], xs[column + 1], ys[row + 1], us[column], vs[row], us[column + 1],
                     vs[row + 1]);
        device.ImmediateEnd();
    }
}

void DeviceDrawText(const GUIStyle& style, const Rectf& rect, CachedTextMesh& entry, const ColorRGBAf& color)
{
    Material* material = GetGUIClipTextMaterial();
    if (material == nullptr || !IsGfxDevice() || s_DrawNothing)
        return;
    GfxDevice& device = GetGfxDevice();
    material->SetColor(ColorName(), color);
    Texture* texture = nullptr;
    if (Font* font = style.GetFont())
    {
        // The font's own texture comes first; if it is not alive, the main texture of the font's
        // default material stands in.
        texture = Live<Texture>(font->m_Texture.GetInstanceID(), Texture::kClassID);
        if (texture == nullptr)
            if (Material* fontMaterial = Live<Material>(font->m_DefaultMaterial.GetInstanceID(), Material::kClassID))
                texture = fontMaterial->GetTexture(MainTexName());
    }
    // Set for each text, null included, because one material serves all texts and would otherwise
    // keep the previous font's texture.
    material->SetTexture(MainTexName(), texture);
    // Copies of the device's matrices. They must be put back after drawing, because SetupRepaint
    // sets the view once per area and a later texture would otherwise be shifted by this text's
    // offset.
    Matrix4x4f savedView(device.GetViewMatrix());
    Matrix4x4f savedWorld(device.GetWorldMatrix());
    const Vector2f offset = CachedTextMesh::GetRectOffset(entry, rect);
    Matrix4x4f view;
    // The cached mesh is placed by moving the view, so its vertices need no rebuild when the same
    // text is drawn elsewhere.
    view.SetTranslate(Vector3f(offset.x, offset.y, 0.0f));
    device.SetViewMatrix(view.GetPtr());
    const int passes = material->GetPassCount();
    for (int pass = 0; pass < passes; ++pass)
        if (const VertexChannelBindings* bindings = material->SetPass(pass))
            CachedTextMesh::Render(entry, *bindings);
    device.SetViewMatrix(savedView.GetPtr());
    device.SetWorldMatrix(savedWorld.GetPtr());
}
} // namespace

void SetGUIDrawBackend(const GUIDrawBackend* backend) { s_Backend = backend; }
void SetGUIShaderLookup(GUIShaderLookup lookup) { s_ShaderLookup = lookup; }

void DrawGUIClippedTexture(const Rectf& rect, int32_t texture, const ColorRGBAf& color, const RectOffset& border)
{
    // An installed back end gets the call directly, so it also sees draws the device path would
    // skip for lack of a device or for a tiny area.
    if (s_Backend != nullptr)
        s_Backend->DrawTexture(rect, texture, color, border);
    else
        DeviceDrawTexture(rect, texture, color, border);
}

void DrawGUIClippedText(const GUIStyle& style, const Rectf& rect, CachedTextMesh& entry, const ColorRGBAf& color)
{
    if (s_Backend != nullptr)
        s_Backend->DrawText(style, rect, entry, color);
    else
        DeviceDrawText(style, rect, entry, color);
}

Material* GetGUIBlitMaterial() { return MakeMaterial(s_BlitMaterial, "Internal-GUITextureBlit.shader"); }
Material* GetGUIClipMaterial() { return MakeMaterial(s_ClipMaterial, "Internal-GUITextureClip.shader"); }
Material* GetGUIClipTextMaterial() { return MakeMaterial(s_ClipTextMaterial, "Internal-GUITextureClipText.shader"); }

void InstallGUIDeviceClipHooks() { SetGUIClipDeviceHooks(&kClipHooks); }
