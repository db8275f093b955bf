// Scene objects of the declaration: cameras, lights, meshes and their renderers, generated textures, atlases
// packed from them and the sprites and sprite renderers that show their pictures.
#include "SceneContent.h"
#include "AnimatorContent.h"
#include "UIContent.h"

#include <array>
#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>
#include <vector>

#include "Platform/NumberText/NumberText.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Animator/Animator.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Halo.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/Camera/OcclusionComponents.h"
#include "Platform/Occlusion/OcclusionKit.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Physics/PrimitiveColliders.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"
#include "Runtime/Substance/ProceduralMaterial.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Textures/TexturePacking.h"
#include "Runtime/Text/GUIElements.h"
#include "Runtime/Text/TextMesh.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Blank-separated numbers in the C locale; exactly `count` of them.
bool ParseNumbers(const std::string& text, size_t count, std::vector<float>& values)
{
    values.clear();
    const char* cursor = text.c_str();
    while (*cursor != '\0')
    {
        while (*cursor == ' ')
            ++cursor;
        if (*cursor == '\0')
            break;
        char* end = nullptr;
        errno = 0;
        const double value = CLocaleStrtod(cursor, &end);
        if (end == cursor || errno != 0 || !std::isfinite(value))
            return false;
        values.push_back(float(value));
        cursor = end;
    }
    return values.size() == count;
}

bool ParseNumber(const std::string& text, float& value)
{
    std::vector<float> values;
    if (!ParseNumbers(text, 1, values))
        return false;
    value = values[0];
    return true;
}

// Splits off the first blank-separated word.
std::string FirstWord(const std::string& text, std::string& rest)
{
    const size_t space = text.find(' ');
    rest = space == std::string::npos ? std::string() : text.substr(space + 1);
    return text.substr(0, space);
}

SceneValueResult Result(bool set) { return set ? kSceneValueSet : kSceneValueRefused; }

// ---- Shapes ----

struct ShapeBuilder
{
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<uint16_t> indices;

    // One square face of side 1 around `centre`, seen from outside along -normal with `right` and `up` as its
    // axes; the triangles wind clockwise as seen from there (the front faces).
    void Face(const Vector3f& centre, const Vector3f& normal, const Vector3f& right, const Vector3f& up)
    {
        const uint16_t base = uint16_t(positions.size());
        const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
        for (const auto& c : corners)
        {
            positions.push_back(centre + right * c[0] + up * c[1]);
            normals.push_back(normal);
            uvs.push_back(Vector2f(c[0] + 0.5f, c[1] + 0.5f));
        }
        const uint16_t order[6] = {0, 3, 1, 3, 0, 2};
        for (uint16_t i : order)
            indices.push_back(uint16_t(base + i));
    }
};

// The light volumes of the deferred lighting loop: closed meshes whose triangles face outward (the cross
// product of their first two edges points away from the inside).
void AddOutwardTriangle(ShapeBuilder& b, const Vector3f& p0, const Vector3f& p1, const Vector3f& p2,
                        const Vector3f& inside)
{
    const Vector3f centre = (p0 + p1 + p2) * (1.0f / 3.0f);
    const bool outward = Dot(Cross(p1 - p0, p2 - p0), centre - inside) > 0.0f;
    const Vector3f corners[3] = {p0, outward ? p1 : p2, outward ? p2 : p1};
    for (const Vector3f& c : corners)
    {
        b.indices.push_back(uint16_t(b.positions.size()));
        b.positions.push_back(c);
        b.normals.push_back(Normalize(c - inside));
        b.uvs.push_back(Vector2f(0.0f, 0.0f));
    }
}

// An icosahedron (subdivided `levels` times onto the sphere) that holds the unit sphere: its vertices lie at
// the radius where the middle of every face is still outside the sphere.
void AddSphereVolume(ShapeBuilder& b, int levels)
{
    const float t = (1.0f + std::sqrt(5.0f)) * 0.5f;
    std::vector<Vector3f> v = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                               {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
    for (Vector3f& p : v)
        p = Normalize(p);
    std::vector<std::array<Vector3f, 3>> faces;
    const int f[20][3] = {{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                          {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
                          {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
    for (const auto& face : f)
        faces.push_back({v[size_t(face[0])], v[size_t(face[1])], v[size_t(face[2])]});
    for (int level = 0; level < levels; ++level)
    {
        std::vector<std::array<Vector3f, 3>> finer;
        for (const auto& face : faces)
        {
            const Vector3f a = Normalize(face[0] + face[1]), bb = Normalize(face[1] + face[2]),
                           c = Normalize(face[2] + face[0]);
            finer.push_back({face[0], a, c});
            finer.push_back({face[1], bb, a});
            finer.push_back({face[2], c, bb});
            finer.push_back({a, bb, c});
        }
        faces.swap(finer);
    }
    // The nearest point of each flat face to the centre lies at least this far out: scale it to 1.
    float nearest = 1.0f;
    for (const auto& face : faces)
    {
        const Vector3f n = Normalize(Cross(face[1] - face[0], face[2] - face[0]));
        nearest = std::min(nearest, std::fabs(Dot(n, face[0])));
    }
    const float scale = 1.0f / nearest;
    for (const auto& face : faces)
        AddOutwardTriangle(b, face[0] * scale, face[1] * scale, face[2] * scale, Vector3f(0, 0, 0));
}

// "shape quad" (a unit square in the z = 0 plane facing -z), "shape grid <cells>" (the same square split
// into cells x cells squares), "shape cube" (a unit cube around the origin),
// the light volumes "shape icosahedron" and "shape icosphere" (holding the unit sphere) and "shape pyramid"
// (its apex at the origin, its square base over (-1..1, -1..1) at z = 1).
bool SetMeshShape(Mesh& mesh, const std::string& shape)
{
    ShapeBuilder b;
    const Vector3f x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    if (shape == "icosahedron")
        AddSphereVolume(b, 0);
    else if (shape == "icosphere")
        AddSphereVolume(b, 1);
    else if (shape == "pyramid")
    {
        const Vector3f apex(0, 0, 0), inside(0, 0, 0.6f);
        const Vector3f c[4] = {{-1, -1, 1}, {1, -1, 1}, {1, 1, 1}, {-1, 1, 1}};
        for (int i = 0; i < 4; ++i)
            AddOutwardTriangle(b, apex, c[i], c[(i + 1) % 4], inside);
        AddOutwardTriangle(b, c[0], c[1], c[2], inside);
        AddOutwardTriangle(b, c[0], c[2], c[3], inside);
    }
    else if (shape == "quad")
        b.Face(Vector3f(0, 0, 0), -z, x, y);
    else if (shape.rfind("grid ", 0) == 0)
    {
        // "grid <cells>": the unit quad split into cells x cells squares (1 to 64), for cloth.
        std::vector<float> n;
        if (!ParseNumbers(shape.substr(5), 1, n) || n[0] != float(int(n[0])) || n[0] < 1 || n[0] > 64)
            return false;
        const int cells = int(n[0]), side = cells + 1;
        for (int j = 0; j < side; ++j)
            for (int i = 0; i < side; ++i)
            {
                const float u = float(i) / float(cells), v = float(j) / float(cells);
                b.positions.emplace_back(u - 0.5f, v - 0.5f, 0.0f);
                b.normals.push_back(-z);
                b.uvs.emplace_back(u, v);
            }
        for (int j = 0; j < cells; ++j)
            for (int i = 0; i < cells; ++i)
            {
                const uint16_t a = uint16_t(j * side + i), right = uint16_t(a + 1), up = uint16_t(a + side),
                               corner = uint16_t(up + 1);
                b.indices.insert(b.indices.end(), {a, corner, right, corner, a, up}); // wound as the quad
            }
    }
    else if (shape == "cube")
    {
        b.Face(-z * 0.5f, -z, x, y);
        b.Face(z * 0.5f, z, -x, y);
        b.Face(x * 0.5f, x, z, y);
        b.Face(-x * 0.5f, -x, -z, y);
        b.Face(y * 0.5f, y, x, z);
        b.Face(-y * 0.5f, -y, x, -z);
    }
    else
        return false;
    mesh.SetVertices(b.positions);
    mesh.SetNormals(b.normals.data(), uint32_t(b.normals.size()));
    mesh.SetUv(0, b.uvs.data(), uint32_t(b.uvs.size()));
    mesh.SetSubMeshCount(1);
    if (!mesh.SetIndices(0, b.indices, kMeshTopologyTriangles))
        return false;
    mesh.RecalculateBounds();
    return true;
}

// ---- Patterns ----

// "pattern <kind> <size> <cells> <r g b a> <r g b a>": a square RGBA32 picture of `size` pixels with colours
// from 0 to 1. Kinds: "checker" (cells x cells squares, the first colour at the bottom left), "stripes"
// (`cells` horizontal bands), "glow" (the first colour at the centre fading to the second at the rim; cells
// is the falloff exponent), "soft" (the first colour out to 1 - 1 / cells of the radius, then fading linearly
// to the second at the rim and beyond it: with 2 cells, full out to half the radius).
bool SetTexturePattern(Texture2D& texture, const std::string& value)
{
    std::string kind, rest;
    SplitSceneWord(value, kind, rest);
    std::vector<float> n;
    if (!ParseNumbers(rest, 10, n))
        return false;
    const int size = int(n[0]);
    const float cells = n[1];
    if (float(size) != n[0] || size < 1 || size > 1024 || !(cells >= 1.0f && cells <= 256.0f))
        return false;
    const float a[4] = {n[2], n[3], n[4], n[5]}, b[4] = {n[6], n[7], n[8], n[9]};
    for (int i = 0; i < 4; ++i)
        if (a[i] < 0.0f || a[i] > 1.0f || b[i] < 0.0f || b[i] > 1.0f)
            return false;
    if (kind != "checker" && kind != "stripes" && kind != "glow" && kind != "soft")
        return false;
    if (!texture.InitTexture(size, size, kTexFormatRGBA32, 0, 1, 0))
        return false;
    uint8_t* pixels = texture.GetRawImageData();
    if (pixels == nullptr)
        return false;
    for (int py = 0; py < size; ++py)
        for (int px = 0; px < size; ++px)
        {
            const float u = (float(px) + 0.5f) / float(size), v = (float(py) + 0.5f) / float(size);
            float t = 0.0f; // 0: the first colour, 1: the second
            if (kind == "checker")
                t = float((int(u * cells) + int(v * cells)) & 1);
            else if (kind == "stripes")
                t = float(int(v * cells) & 1);
            else
            {
                const float du = u - 0.5f, dv = v - 0.5f;
                const float radius = std::min(1.0f, std::sqrt(du * du + dv * dv) * 2.0f);
                if (kind == "glow")
                    t = std::pow(radius, 1.0f / cells);
                else
                {
                    const float inner = 1.0f - 1.0f / cells;
                    t = std::clamp((radius - inner) / (1.0f - inner), 0.0f, 1.0f);
                }
            }
            uint8_t* out = pixels + (size_t(py) * size_t(size) + size_t(px)) * 4;
            for (int c = 0; c < 4; ++c)
                out[c] = uint8_t(std::lround((a[c] + (b[c] - a[c]) * t) * 255.0f));
        }
    return true;
}

// ---- Atlases and sprites ----

// An atlas's largest side unless its declaration gives another ("packLimit"): every device the player runs on
// takes textures of 2048 pixels (an OpenGL ES 3 device reports at least that). The packer's own cap, the
// device's largest texture, is not the builder's: the builder has no device, and the capabilities' value
// before one is opened (256) shrank every atlas that needed more (the battle's backdrop strips, 256 pixels
// wide, were packed at 192).
constexpr int32_t kAtlasMaximumSize = 2048;
constexpr int32_t kAtlasPadding = 2;

// Per atlas texture (by instance id): the pictures packed into it so far, in order, and where each went after
// the last packing; its largest side.
struct AtlasRecord
{
    std::vector<int32_t> sources;
    std::vector<PackedPicture> places;
    int32_t maximumSize = kAtlasMaximumSize;
};
std::map<int32_t, AtlasRecord>& Atlases()
{
    static std::map<int32_t, AtlasRecord> atlases;
    return atlases;
}

// Per packed sprite (by instance id): the scale its picture was drawn at in the atlas.
std::map<int32_t, std::pair<float, float>>& PackedSpriteScales()
{
    static std::map<int32_t, std::pair<float, float>> scales;
    return scales;
}

// The packed pictures' edges bled into the padding around them: each picture's edge pixels repeated outwards
// by half the padding (the packer leaves `kAtlasPadding` pixels between neighbours), so that a sprite sampled
// at its edge with filtering mixes in its own colour, not the padding's transparent black (the battle's ground
// strips showed a dark band where they met). Only a ring pixel that lies in no picture is written.
void BleedAtlasEdges(Texture2D& atlas, const std::vector<PackedPicture>& places)
{
    if (atlas.GetTextureFormat() != kTexFormatRGBA32)
        return;
    const int32_t w = atlas.GetDataWidth(), h = atlas.GetDataHeight();
    uint8_t* pixels = atlas.GetRawImageData();
    if (pixels == nullptr || w <= 0 || h <= 0 || atlas.GetImageData().size() < size_t(w) * size_t(h) * 4)
        return;
    struct PixelRect
    {
        int32_t x0, y0, x1, y1; // [x0, x1) x [y0, y1)
    };
    std::vector<PixelRect> boxes;
    for (const PackedPicture& p : places)
    {
        const int32_t x0 = p.x, y0 = p.y, x1 = p.x + p.width, y1 = p.y + p.height;
        if (x0 >= 0 && y0 >= 0 && x1 <= w && y1 <= h && x1 > x0 && y1 > y0)
            boxes.push_back({x0, y0, x1, y1});
    }
    std::vector<uint8_t> covered(size_t(w) * size_t(h), 0);
    for (const PixelRect& b : boxes)
        for (int32_t y = b.y0; y < b.y1; ++y)
            std::memset(covered.data() + size_t(y) * size_t(w) + size_t(b.x0), 1, size_t(b.x1 - b.x0));
    const int32_t reach = std::max(kAtlasPadding / 2, 1);
    for (const PixelRect& b : boxes)
        for (int32_t y = std::max(b.y0 - reach, 0); y < std::min(b.y1 + reach, h); ++y)
            for (int32_t x = std::max(b.x0 - reach, 0); x < std::min(b.x1 + reach, w); ++x)
            {
                if (covered[size_t(y) * size_t(w) + size_t(x)] != 0)
                    continue;
                const int32_t sx = std::clamp(x, b.x0, b.x1 - 1), sy = std::clamp(y, b.y0, b.y1 - 1);
                std::memcpy(pixels + (size_t(y) * size_t(w) + size_t(x)) * 4,
                            pixels + (size_t(sy) * size_t(w) + size_t(sx)) * 4, 4);
            }
}

// "pack <local id> [file]": the picture joins the atlas, and every picture so far is packed again (so the
// sprites cut from an atlas are declared after its last "pack"); the pictures' edges are bled into the
// padding between them, and the atlas clamps at its sides. The atlas grows by powers of two up to its largest
// side before the packer shrinks its pictures (all by the same steps of three quarters); a picture packed
// twice is refused.
SceneValueResult PackIntoAtlas(Texture2D& atlas, const std::string& value, const FindDeclaredObject& find)
{
    Object* target = find(value);
    if (target == nullptr || target == &atlas || !target->IsDerivedFrom(Texture2D::kClassID))
        return kSceneValueRefused;
    AtlasRecord record = Atlases()[atlas.GetInstanceID()];
    if (std::find(record.sources.begin(), record.sources.end(), target->GetInstanceID()) != record.sources.end())
        return kSceneValueRefused;
    record.sources.push_back(target->GetInstanceID());
    std::vector<Texture2D*> pictures;
    for (int32_t id : record.sources)
    {
        Texture2D* picture = PPtr<Texture2D>(id).Get();
        if (picture == nullptr || picture->GetDataWidth() <= 0 || picture->GetDataHeight() <= 0)
            return kSceneValueRefused;
        pictures.push_back(picture);
    }
    // The packing itself, without the device's cap (see kAtlasMaximumSize); the atlas keeps no device texture
    // (it is written, never uploaded here).
    std::vector<Rectf> rects(pictures.size());
    if (!PackTexturesIntoAtlas(atlas, record.maximumSize, int32_t(pictures.size()), pictures.data(), rects.data(),
                               kAtlasPadding, Texture2D::kKeepPreviousDataFlag))
        return kSceneValueRefused;
    // The packer's ARGB32 atlas is stored as RGBA32, the byte order the OpenGL ES devices take as it is
    // (they convert ARGB32 at every upload).
    if (atlas.GetTextureFormat() == kTexFormatARGB32)
    {
        const int32_t w = atlas.GetDataWidth(), h = atlas.GetDataHeight();
        std::vector<ColorRGBA32> pixels(size_t(w) * size_t(h));
        if (!atlas.GetPixels32(0, pixels.data()) || !atlas.InitTexture(w, h, kTexFormatRGBA32, 0, 1, 0) ||
            atlas.GetImageData().size() < pixels.size() * 4)
            return kSceneValueRefused;
        std::memcpy(atlas.GetRawImageData(), pixels.data(), pixels.size() * 4);
    }
    // The rectangles in atlas pixels: the packer's normalised ones are whole pixels over a power-of-two side.
    const float w = float(atlas.GetDataWidth()), h = float(atlas.GetDataHeight());
    record.places.assign(pictures.size(), PackedPicture());
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        PackedPicture& place = record.places[i];
        const Rectf& r = rects[i];
        place.x = int32_t(std::lround(r.x * w));
        place.y = int32_t(std::lround(r.y * h));
        place.width = int32_t(std::lround((r.x + r.width) * w)) - place.x;
        place.height = int32_t(std::lround((r.y + r.height) * h)) - place.y;
        place.scaleX = float(place.width) / float(pictures[i]->GetDataWidth());
        place.scaleY = float(place.height) / float(pictures[i]->GetDataHeight());
    }
    BleedAtlasEdges(atlas, record.places);
    // An atlas clamps: a picture packed at its left or bottom edge has no padding there, and a repeating
    // atlas's filtering mixed that edge with the far side's padding (a dark line down the left end of each
    // battle ground strip where it met the strip before it).
    atlas.GetSettings().m_WrapMode = kTexWrapClamp;
    Atlases()[atlas.GetInstanceID()] = record;
    return kSceneValueSet;
}

// "packLimit <pixels>": the atlas's largest side, a power of two from 8 to 2048 (2048 when not given), before
// its first "pack".
SceneValueResult SetAtlasLimit(Texture2D& atlas, const std::string& value)
{
    float f = 0.0f;
    const auto found = Atlases().find(atlas.GetInstanceID());
    if (!ParseNumber(value, f) || (found != Atlases().end() && !found->second.sources.empty()))
        return kSceneValueRefused;
    const int32_t size = int32_t(f);
    if (float(size) != f || size < 8 || size > kAtlasMaximumSize || (size & (size - 1)) != 0)
        return kSceneValueRefused;
    Atlases()[atlas.GetInstanceID()].maximumSize = size;
    return kSceneValueSet;
}

// "packed <local id> [file]": the sprite shows that picture where its atlas holds it: the rectangle in atlas
// pixels, its pivot at the centre, a mesh over the picture's opaque pixels (the whole rectangle when it has
// none), rectangle-packed with texture coordinates completed from the mapping at load. "pixelsPerUnit"
// comes first and is the picture's own: a picture the packer shrank keeps its size in units, so the sprite's
// pixels per unit shrink with it (by the width's scale; a height shrunk by another scale is stretched back by
// the mesh and its mapping).
SceneValueResult SetPackedSprite(Sprite& sprite, const std::string& value, const FindDeclaredObject& find)
{
    Object* picture = find(value);
    if (picture == nullptr || PackedSpriteScales().count(sprite.GetInstanceID()) != 0)
        return kSceneValueRefused;
    for (const auto& [atlasID, record] : Atlases())
        for (size_t i = 0; i < record.sources.size() && i < record.places.size(); ++i)
        {
            if (record.sources[i] != picture->GetInstanceID())
                continue;
            Texture2D* atlas = PPtr<Texture2D>(atlasID).Get();
            const PackedPicture& place = record.places[i];
            if (atlas == nullptr || !(place.scaleX > 0.0f && place.scaleY > 0.0f))
                return kSceneValueRefused;
            const Rectf rect(float(place.x), float(place.y), float(place.width), float(place.height));
            const float ppu = sprite.m_PixelsToUnits * place.scaleX;
            // Local units up to atlas pixels along y, over those along x.
            const float stretch = place.scaleY / place.scaleX;
            sprite.m_PixelsToUnits = ppu;
            sprite.m_Rect = rect;
            sprite.m_Offset = Vector2f(0.0f, 0.0f);
            sprite.m_RD.texture = PPtr<Texture2D>(atlas);
            sprite.m_RD.textureRect = rect;
            sprite.m_RD.textureRectOffset = Vector2f(0.0f, 0.0f);
            sprite.m_RD.settingsRaw =
                kSpriteSettingPacked | kSpriteSettingRectanglePacking | kSpriteSettingUVsFromTransform;
            sprite.m_RD.vertices.clear();
            sprite.m_RD.indices.clear();
            GenerateSpriteOutline(atlas, rect, sprite.m_Offset, 0, 1, 0, 1, nullptr, ppu, 1.0f,
                                  &sprite.m_RD.vertices, &sprite.m_RD.indices, nullptr, nullptr);
            if (sprite.m_RD.indices.empty())
            {
                const float hx = rect.width * 0.5f / ppu, hy = rect.height * 0.5f / ppu;
                sprite.m_RD.vertices = {SpriteVertex{Vector3f(-hx, -hy, 0), Vector2f()},
                                        SpriteVertex{Vector3f(-hx, hy, 0), Vector2f()},
                                        SpriteVertex{Vector3f(hx, hy, 0), Vector2f()},
                                        SpriteVertex{Vector3f(hx, -hy, 0), Vector2f()}};
                sprite.m_RD.indices = {0, 1, 2, 0, 2, 3};
            }
            if (stretch != 1.0f)
                for (SpriteVertex& vertex : sprite.m_RD.vertices)
                    vertex.pos.y /= stretch;
            // Local units about the centre back to atlas pixels.
            sprite.m_RD.uvTransform =
                Vector4f(ppu, rect.x + rect.width * 0.5f, ppu * stretch, rect.y + rect.height * 0.5f);
            PackedSpriteScales()[sprite.GetInstanceID()] = {place.scaleX, place.scaleY};
            return kSceneValueSet;
        }
    return kSceneValueRefused;
}

// The part of a convex polygon on one side of an axis-parallel line: x (or y, when `alongY`) at most `at`, or
// at least it when `keepAbove`. A point made on the line takes the line's coordinate exactly, and its other
// one is found along the edge from its lower end, so the two triangles that share an edge cut it at the
// same point. (Runtime/Geometry's ClipPolygonByPlane finds its points from each edge's own direction and keeps
// them off the line by a rounding: the cut meshes' pieces would not meet exactly.)
void KeepSideOf(std::vector<Vector2f>& polygon, bool alongY, float at, bool keepAbove)
{
    auto along = [&](const Vector2f& p) { return alongY ? p.y : p.x; };
    auto across = [&](const Vector2f& p) { return alongY ? p.x : p.y; };
    auto kept = [&](const Vector2f& p) { return keepAbove ? along(p) >= at : along(p) <= at; };
    std::vector<Vector2f> out;
    for (size_t i = 0; i < polygon.size(); ++i)
    {
        const Vector2f a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        if (kept(a))
            out.push_back(a);
        if (kept(a) == kept(b))
            continue;
        const bool aLower = along(a) < along(b) || (along(a) == along(b) && across(a) < across(b));
        const Vector2f& lo = aLower ? a : b;
        const Vector2f& hi = aLower ? b : a;
        const float t = (at - along(lo)) / (along(hi) - along(lo));
        const float other = across(lo) + (across(hi) - across(lo)) * t;
        out.push_back(alongY ? Vector2f(other, at) : Vector2f(at, other));
    }
    polygon = std::move(out);
}

// "hidden <x0> <y0> <x1> <y1>" (after "packed"): a rectangle of the picture, in its own pixels from its bottom
// left, that something opaque always covers where the sprite is drawn; the mesh leaves it out, so the
// rasteriser neither bins nor depth-tests the fragments there. Each of the mesh's triangles is cut into the
// parts left and right of the rectangle and those below and above it (a side of the rectangle on the
// picture's edge has no part beyond it), so what is left covers the mesh's points outside the rectangle
// once each; its own corners stay as they were. The mapping stays the sprite's, so every pixel left keeps
// its texel.
SceneValueResult SetHiddenSpriteRectangle(Sprite& sprite, const std::string& value)
{
    std::vector<float> n;
    const auto packed = PackedSpriteScales().find(sprite.GetInstanceID());
    if (packed == PackedSpriteScales().end() || !ParseNumbers(value, 4, n))
        return kSceneValueRefused;
    std::vector<SpriteVertex>& vertices = sprite.m_RD.vertices;
    std::vector<uint16_t>& indices = sprite.m_RD.indices;
    if (vertices.empty() || indices.empty() || indices.size() % 3 != 0)
        return kSceneValueRefused;
    for (uint16_t i : indices)
        if (i >= vertices.size())
            return kSceneValueRefused;
    const float width = sprite.m_Rect.width / packed->second.first;
    const float height = sprite.m_Rect.height / packed->second.second;
    const float x0 = n[0], y0 = n[1], x1 = n[2], y1 = n[3];
    if (!(x0 >= 0.0f && y0 >= 0.0f && x1 <= width && y1 <= height && x0 < x1 && y0 < y1) ||
        (x0 == 0.0f && y0 == 0.0f && x1 == width && y1 == height))
        return kSceneValueRefused;
    // Picture pixels to the mesh's local units about the picture's centre (atlas pixels over pixels a unit,
    // the rows over the packer's stretch).
    const float ppu = sprite.m_PixelsToUnits, stretch = packed->second.second / packed->second.first;
    const float left = (x0 * packed->second.first - sprite.m_Rect.width * 0.5f) / ppu;
    const float right = (x1 * packed->second.first - sprite.m_Rect.width * 0.5f) / ppu;
    const float bottom = (y0 * packed->second.second - sprite.m_Rect.height * 0.5f) / (ppu * stretch);
    const float top = (y1 * packed->second.second - sprite.m_Rect.height * 0.5f) / (ppu * stretch);
    // A side of the rectangle on the picture's edge has nothing beyond it.
    const bool hasLeft = x0 > 0.0f;
    const bool hasRight = x1 < width;
    const bool hasBelow = y0 > 0.0f;
    const bool hasAbove = y1 < height;

    std::vector<SpriteVertex> cut;
    std::vector<uint16_t> triangles;
    std::map<std::pair<float, float>, uint16_t> made;
    bool overflow = false;
    auto vertex = [&](const Vector2f& p)
    {
        const auto [at, fresh] = made.emplace(std::make_pair(p.x, p.y), uint16_t(cut.size()));
        if (fresh)
        {
            overflow = overflow || cut.size() >= 0xFFFF;
            cut.push_back(SpriteVertex{Vector3f(p.x, p.y, 0.0f), Vector2f()});
        }
        return at->second;
    };
    auto emit = [&](const std::vector<Vector2f>& polygon)
    {
        if (polygon.size() < 3)
            return;
        double area = 0.0;
        for (size_t i = 0; i < polygon.size(); ++i)
        {
            const Vector2f& a = polygon[i];
            const Vector2f& b = polygon[(i + 1) % polygon.size()];
            area += double(a.x) * double(b.y) - double(b.x) * double(a.y);
        }
        if (std::fabs(area) <= 1e-12)
            return;
        const uint16_t first = vertex(polygon[0]);
        for (size_t i = 1; i + 1 < polygon.size(); ++i)
        {
            triangles.push_back(first);
            triangles.push_back(vertex(polygon[i]));
            triangles.push_back(vertex(polygon[i + 1]));
        }
    };
    for (size_t i = 0; i + 2 < indices.size(); i += 3)
    {
        const std::vector<Vector2f> triangle = {
            Vector2f(vertices[indices[i]].pos.x, vertices[indices[i]].pos.y),
            Vector2f(vertices[indices[i + 1]].pos.x, vertices[indices[i + 1]].pos.y),
            Vector2f(vertices[indices[i + 2]].pos.x, vertices[indices[i + 2]].pos.y)};
        // A triangle clear of the rectangle (or only touching it) stays as it is.
        float lowX = triangle[0].x, highX = lowX, lowY = triangle[0].y, highY = lowY;
        for (const Vector2f& p : triangle)
            lowX = std::min(lowX, p.x), highX = std::max(highX, p.x), lowY = std::min(lowY, p.y),
            highY = std::max(highY, p.y);
        if ((hasLeft && highX <= left) || (hasRight && lowX >= right) || (hasBelow && highY <= bottom) ||
            (hasAbove && lowY >= top))
        {
            emit(triangle);
            continue;
        }
        std::vector<Vector2f> middle = triangle;
        if (hasLeft)
        {
            std::vector<Vector2f> part = triangle;
            KeepSideOf(part, false, left, false);
            emit(part);
            KeepSideOf(middle, false, left, true);
        }
        if (hasRight)
        {
            std::vector<Vector2f> part = triangle;
            KeepSideOf(part, false, right, true);
            emit(part);
            KeepSideOf(middle, false, right, false);
        }
        if (hasBelow)
        {
            std::vector<Vector2f> part = middle;
            KeepSideOf(part, true, bottom, false);
            emit(part);
        }
        if (hasAbove)
        {
            std::vector<Vector2f> part = middle;
            KeepSideOf(part, true, top, true);
            emit(part);
        }
    }
    if (overflow || triangles.empty())
        return kSceneValueRefused;
    vertices = std::move(cut);
    indices = std::move(triangles);
    return kSceneValueSet;
}

// "interior <row>" (after "packed"): the sprite becomes the fill of its picture's inside, for an opaque
// material of one colour drawn in front of the picture's own sprite: the mesh covers, column by column from
// the row given up, the texels that are of the colour of the texel at the picture's centre column in that
// row and opaque, as are the eight around each; so wherever it is drawn the picture filtered there is that
// colour exactly, and the picture's own fragments behind it fail the depth test. The mesh is a row of
// trapezoids under the columns' tops; the picture's outermost two columns on either side are left out (their
// filtering reaches the atlas's padding). Only a picture packed unshrunk takes it.
SceneValueResult SetInteriorSpriteMesh(Sprite& sprite, const std::string& value)
{
    std::vector<float> n;
    const auto packed = PackedSpriteScales().find(sprite.GetInstanceID());
    Texture2D* atlas = sprite.m_RD.texture.Get();
    if (packed == PackedSpriteScales().end() || atlas == nullptr || !ParseNumbers(value, 1, n) ||
        packed->second.first != 1.0f || packed->second.second != 1.0f)
        return kSceneValueRefused;
    const int32_t width = int32_t(sprite.m_Rect.width), height = int32_t(sprite.m_Rect.height);
    const int32_t bottom = int32_t(n[0]);
    if (float(bottom) != n[0] || bottom < 1 || bottom >= height - 1 || width < 5)
        return kSceneValueRefused;
    const int32_t atlasWidth = atlas->GetDataWidth(), atlasHeight = atlas->GetDataHeight();
    std::vector<ColorRGBA32> pixels(size_t(atlasWidth) * size_t(atlasHeight));
    if (!atlas->GetPixels32(0, pixels.data()))
        return kSceneValueRefused;
    const int32_t left = int32_t(sprite.m_Rect.x), low = int32_t(sprite.m_Rect.y);
    auto texel = [&](int32_t x, int32_t y) { return pixels[size_t(low + y) * size_t(atlasWidth) + size_t(left + x)]; };
    const ColorRGBA32 colour = texel(width / 2, bottom);
    if (colour.a != 255)
        return kSceneValueRefused;
    auto same = [&](int32_t x, int32_t y) { return texel(x, y).AsUInt32() == colour.AsUInt32(); };
    auto inner = [&](int32_t x, int32_t y)
    {
        for (int32_t dy = -1; dy <= 1; ++dy)
            for (int32_t dx = -1; dx <= 1; ++dx)
                if (!same(x + dx, y + dy))
                    return false;
        return true;
    };
    // Each column's top: the first row from `bottom` up that is not inner.
    std::vector<int32_t> top(size_t(width), bottom);
    for (int32_t x = 2; x < width - 2; ++x)
        while (top[size_t(x)] < height - 1 && inner(x, top[size_t(x)]))
            ++top[size_t(x)];
    const float ppu = sprite.m_PixelsToUnits;
    auto localX = [&](int32_t x) { return (float(x) - sprite.m_Rect.width * 0.5f) / ppu; };
    auto localY = [&](int32_t y) { return (float(y) - sprite.m_Rect.height * 0.5f) / ppu; };
    // The fill under the columns' tops as trapezoids: from column x0 to x1, a top edge from the staircase's
    // height at x0 (the lower of the two columns meeting there) to its height at x1, taken as long as that
    // edge stays under the top of every column it crosses (at both of each column's sides, as it is straight)
    // and, at each column's middle, no more than kInteriorSlack rows below it.
    constexpr float kInteriorSlack = 1.5f;
    const int32_t first = 2, last = width - 2;
    auto column = [&](int32_t x) { return top[size_t(std::clamp(x, first, last - 1))]; };
    auto corner = [&](int32_t x) { return std::min(column(x - 1), column(x)); };
    auto fits = [&](int32_t x0, int32_t x1)
    {
        const float y0 = float(corner(x0)), y1 = float(corner(x1));
        for (int32_t c = x0; c < x1; ++c)
        {
            const float at0 = y0 + (y1 - y0) * float(c - x0) / float(x1 - x0);
            const float at1 = y0 + (y1 - y0) * float(c + 1 - x0) / float(x1 - x0);
            if (at0 > float(top[size_t(c)]) || at1 > float(top[size_t(c)]) ||
                (at0 + at1) * 0.5f < float(top[size_t(c)]) - kInteriorSlack)
                return false;
        }
        return true;
    };
    std::vector<SpriteVertex> vertices;
    std::vector<uint16_t> indices;
    for (int32_t x = first; x < last;)
    {
        if (top[size_t(x)] == bottom)
        {
            ++x;
            continue;
        }
        // One column always fits: both its corners are at most its top.
        int32_t end = x + 1;
        for (int32_t candidate = x + 2; candidate <= last; ++candidate)
            if (fits(x, candidate))
                end = candidate;
        if (vertices.size() + 4 > 0xFFFF)
            return kSceneValueRefused;
        const uint16_t base = uint16_t(vertices.size());
        const float x0 = localX(x), x1 = localX(end), y0 = localY(bottom);
        vertices.push_back(SpriteVertex{Vector3f(x0, y0, 0.0f), Vector2f()});
        vertices.push_back(SpriteVertex{Vector3f(x0, localY(corner(x)), 0.0f), Vector2f()});
        vertices.push_back(SpriteVertex{Vector3f(x1, localY(corner(end)), 0.0f), Vector2f()});
        vertices.push_back(SpriteVertex{Vector3f(x1, y0, 0.0f), Vector2f()});
        for (uint16_t k : {0, 1, 2, 0, 2, 3})
            indices.push_back(uint16_t(base + k));
        x = end;
    }
    if (indices.empty())
        return kSceneValueRefused;
    sprite.m_RD.vertices = std::move(vertices);
    sprite.m_RD.indices = std::move(indices);
    return kSceneValueSet;
}

SceneValueResult SetSpriteValue(Sprite& sprite, const std::string& key, const std::string& value,
                                const FindDeclaredObject& find)
{
    if (key == "packed")
        return SetPackedSprite(sprite, value, find);
    if (key == "hidden")
        return SetHiddenSpriteRectangle(sprite, value);
    if (key == "interior")
        return SetInteriorSpriteMesh(sprite, value);
    if (key != "pixelsPerUnit")
        return kSceneValueNotHandled;
    float f = 0.0f;
    // After "packed" the mesh is made: a later scale would not reach it.
    if (!ParseNumber(value, f) || !(f > 0.0f) || PackedSpriteScales().count(sprite.GetInstanceID()) != 0)
        return kSceneValueRefused;
    sprite.m_PixelsToUnits = f;
    return kSceneValueSet;
}

SceneValueResult SetSpriteRendererValue(SpriteRenderer& renderer, const std::string& key, const std::string& value,
                                        const FindDeclaredObject& find)
{
    if (key == "color")
    {
        std::vector<float> n;
        if (!ParseNumbers(value, 4, n))
            return kSceneValueRefused;
        renderer.SetColor(ColorRGBAf(n[0], n[1], n[2], n[3]));
        return kSceneValueSet;
    }
    if (key != "sprite" && key != "material")
        return kSceneValueNotHandled;
    Object* target = find(value);
    if (key == "sprite")
    {
        if (target == nullptr || !target->IsDerivedFrom(Sprite::kClassID))
            return kSceneValueRefused;
        renderer.SetSprite(PPtr<Sprite>(target->GetInstanceID()));
        return kSceneValueSet;
    }
    if (target == nullptr || !target->IsDerivedFrom(Material::kClassID))
        return kSceneValueRefused;
    renderer.SetMaterialCount(1);
    renderer.SetMaterial(PPtr<Material>(target->GetInstanceID()), 0);
    return kSceneValueSet;
}

// ---- Per class ----

SceneValueResult SetTransformValue(Transform& transform, const std::string& key, const std::string& value)
{
    std::vector<float> n;
    if (key != "position" && key != "rotation" && key != "scale")
        return kSceneValueNotHandled;
    if (!ParseNumbers(value, 3, n))
        return kSceneValueRefused;
    const Vector3f v(n[0], n[1], n[2]);
    if (key == "position")
        transform.SetLocalPositionWithoutNotification(v);
    else if (key == "scale")
        transform.SetLocalScaleWithoutNotification(v);
    else // Euler angles in degrees, applied z, x, y
        transform.SetLocalRotationWithoutNotification(
            EulerToQuaternion(v * float(M_PI / 180.0)));
    return kSceneValueSet;
}

SceneValueResult SetCameraValue(Camera& camera, const std::string& key, const std::string& value)
{
    std::vector<float> n;
    float f = 0.0f;
    if (key == "backgroundColor")
    {
        if (!ParseNumbers(value, 4, n))
            return kSceneValueRefused;
        camera.SetBackgroundColor(ColorRGBAf(n[0], n[1], n[2], n[3]));
        return kSceneValueSet;
    }
    if (key == "rect")
    {
        // The part of the screen the camera draws into, in screen fractions from the bottom left: x, y,
        // width, height, inside 0 to 1 and not empty.
        if (!ParseNumbers(value, 4, n))
            return kSceneValueRefused;
        for (float v : n)
            if (!(v >= 0.0f && v <= 1.0f))
                return kSceneValueRefused;
        if (!(n[2] > 0.0f && n[3] > 0.0f && n[0] + n[2] <= 1.0f && n[1] + n[3] <= 1.0f))
            return kSceneValueRefused;
        camera.SetNormalizedViewportRect(Rectf(n[0], n[1], n[2], n[3]));
        return kSceneValueSet;
    }
    if (key == "cullingMask")
    {
        // The layers the camera draws, as a decimal mask (digits only).
        uint64_t mask = 0;
        for (char c : value)
        {
            if (c < '0' || c > '9' || mask > 0xffffffffULL)
                return kSceneValueRefused;
            mask = mask * 10 + static_cast<uint64_t>(c - '0');
        }
        if (value.empty() || mask > 0xffffffffULL)
            return kSceneValueRefused;
        camera.SetCullingMask(static_cast<uint32_t>(mask));
        return kSceneValueSet;
    }
    if (key != "clearFlags" && key != "orthographic" && key != "orthographicSize" && key != "fieldOfView" &&
        key != "near" && key != "far" && key != "depth")
        return kSceneValueNotHandled;
    if (!ParseNumber(value, f))
        return kSceneValueRefused;
    if (key == "clearFlags")
    {
        if (f != 1.0f && f != 2.0f && f != 3.0f && f != 4.0f)
            return kSceneValueRefused;
        camera.SetClearFlags(int(f));
    }
    else if (key == "orthographic")
        camera.SetOrthographic(f != 0.0f);
    else if (key == "orthographicSize")
        camera.SetOrthographicSize(f);
    else if (key == "fieldOfView")
        camera.SetFov(f);
    else if (key == "near")
        camera.SetNear(f);
    else if (key == "far")
        camera.SetFar(f);
    else
        camera.SetDepth(f);
    return kSceneValueSet;
}

SceneValueResult SetHaloValue(Halo& halo, const std::string& key, const std::string& value)
{
    std::vector<float> n;
    if (key == "color")
    {
        if (!ParseNumbers(value, 4, n))
            return kSceneValueRefused;
        halo.SetColor(ColorRGBA32::FromColorRGBAf(ColorRGBAf(n[0], n[1], n[2], n[3])));
        return kSceneValueSet;
    }
    if (key != "size")
        return kSceneValueNotHandled;
    float size = 0.0f;
    if (!ParseNumber(value, size) || !(size >= 0.0f))
        return kSceneValueRefused;
    halo.SetSize(size);
    return kSceneValueSet;
}

// A scene's occlusion bake, declared: "occlusionObject <renderer> <occluder 0|1> <min xyz> <max xyz>" lists a
// static renderer with the box it fills, "occlusionCell <min xyz> <max xyz>" a view volume from which every
// listed object is seen. The blob is written again after each line.
struct OcclusionBake
{
    std::vector<occlusion::BakeObject> objects;
    std::vector<occlusion::BakeCell> cells;
};
// Per scene settings object (by instance id) of the build under way: instance ids start again with each
// build in the process, so ForgetSceneContent clears the bakes with the atlases.
std::map<int32_t, OcclusionBake>& OcclusionBakes()
{
    static std::map<int32_t, OcclusionBake> bakes;
    return bakes;
}

bool ReadBox(const std::vector<float>& n, size_t first, float min[3], float max[3])
{
    for (int i = 0; i < 3; ++i)
    {
        min[i] = n[first + size_t(i)];
        max[i] = n[first + 3 + size_t(i)];
        if (!(min[i] <= max[i]))
            return false;
    }
    return true;
}

SceneValueResult SetSceneSettingsValue(SceneSettings& settings, const std::string& key, const std::string& value,
                                       const FindDeclaredObject& find)
{
    OcclusionBake& bake = OcclusionBakes()[settings.GetInstanceID()];
    std::vector<float> n;
    if (key == "occlusionObject")
    {
        std::string renderer, rest;
        SplitSceneWord(value, renderer, rest);
        Object* target = find(renderer);
        if (target == nullptr || !target->IsDerivedFrom(Renderer::kClassID) || !ParseNumbers(rest, 7, n) ||
            (n[0] != 0.0f && n[0] != 1.0f))
            return kSceneValueRefused;
        occlusion::BakeObject object;
        object.userIndex = uint32_t(settings.GetStaticRenderers().size());
        object.occluder = n[0] != 0.0f;
        if (!ReadBox(n, 1, object.min, object.max))
            return kSceneValueRefused;
        settings.GetStaticRenderers().push_back(PPtr<Renderer>(target->GetInstanceID()));
        bake.objects.push_back(object);
    }
    else if (key == "occlusionCell")
    {
        occlusion::BakeCell cell;
        if (!ParseNumbers(value, 6, n) || !ReadBox(n, 0, cell.min, cell.max))
            return kSceneValueRefused;
        bake.cells.push_back(cell);
    }
    else
        return kSceneValueNotHandled;
    std::vector<occlusion::BakeCell> cells = bake.cells;
    for (occlusion::BakeCell& cell : cells)
        for (uint32_t i = 0; i < bake.objects.size(); ++i)
            cell.entries.push_back({i, -1});
    return Result(settings.SetOcclusionBlob(occlusion::WriteData(bake.objects, {}, cells)));
}

SceneValueResult SetLightValue(Light& light, const std::string& key, const std::string& value)
{
    std::vector<float> n;
    float f = 0.0f;
    if (key == "color")
    {
        if (!ParseNumbers(value, 4, n))
            return kSceneValueRefused;
        light.SetColor(ColorRGBAf(n[0], n[1], n[2], n[3]));
        return kSceneValueSet;
    }
    if (key != "type" && key != "intensity" && key != "range" && key != "shadows" && key != "shadowStrength" &&
        key != "shadowResolution" && key != "shadowBias" && key != "halo")
        return kSceneValueNotHandled;
    if (!ParseNumber(value, f))
        return kSceneValueRefused;
    if (key == "halo")
    {
        if (f != 0.0f && f != 1.0f)
            return kSceneValueRefused;
        light.SetDrawHalo(f != 0.0f);
        return kSceneValueSet;
    }
    if (key == "shadows" || key == "shadowStrength" || key == "shadowResolution" || key == "shadowBias")
    {
        ShadowSettings shadows = light.GetShadows();
        if (key == "shadows")
        {
            if (f != 0.0f && f != 1.0f && f != 2.0f)
                return kSceneValueRefused;
            shadows.m_Type = int(f);
        }
        else if (key == "shadowResolution")
        {
            // -1 follows the quality level; 0 to 3 are the light's own (low to very high).
            if (f != -1.0f && f != 0.0f && f != 1.0f && f != 2.0f && f != 3.0f)
                return kSceneValueRefused;
            shadows.m_Resolution = int(f);
        }
        else if (key == "shadowBias")
        {
            // How far the casters are pushed away from the light, in depth units of its projection (0 to 10).
            if (!(f >= 0.0f && f <= 10.0f))
                return kSceneValueRefused;
            shadows.m_Bias = f;
        }
        else
        {
            if (!(f >= 0.0f && f <= 1.0f))
                return kSceneValueRefused;
            shadows.m_Strength = f;
        }
        light.SetShadows(shadows);
        return kSceneValueSet;
    }
    if (key == "type")
    {
        if (f != 0.0f && f != 1.0f && f != 2.0f)
            return kSceneValueRefused;
        light.SetType(int(f));
    }
    else if (key == "intensity")
        light.SetIntensity(f);
    else
        light.SetRange(f);
    return kSceneValueSet;
}

// "texture <property> <local id> [file]", with optional "scale" of the texture's tiling after it:
// "textureScale <property> <x> <y>".
SceneValueResult SetMaterialTexture(Material& material, const std::string& key, const std::string& value,
                                    const FindDeclaredObject& find)
{
    if (key != "texture" && key != "textureScale")
        return kSceneValueNotHandled;
    std::string rest;
    const std::string property = FirstWord(value, rest);
    if (property.empty() || rest.empty())
        return kSceneValueRefused;
    FastPropertyName name;
    name.Init(property.c_str());
    VornaTexEnv& env = material.GetWritableSavedProperties().m_TexEnvs[name];
    if (key == "textureScale")
    {
        std::vector<float> n;
        if (!ParseNumbers(rest, 2, n))
            return kSceneValueRefused;
        env.m_Scale[0] = n[0];
        env.m_Scale[1] = n[1];
        return kSceneValueSet;
    }
    Object* target = find(rest);
    if (target == nullptr || !target->IsDerivedFrom(Texture::kClassID))
        return kSceneValueRefused;
    env.m_Texture = target->GetInstanceID();
    return kSceneValueSet;
}
} // namespace

bool ParseSceneNumbers(const std::string& text, size_t count, std::vector<float>& values)
{
    return ParseNumbers(text, count, values);
}

void SplitSceneWord(const std::string& text, std::string& word, std::string& rest)
{
    std::istringstream words(text);
    words.imbue(std::locale::classic());
    words >> word;
    std::getline(words, rest);
}

void ForgetSceneContent()
{
    Atlases().clear();
    PackedSpriteScales().clear();
    OcclusionBakes().clear();
}

bool GetPackedPictures(int32_t atlasInstanceID, std::vector<int32_t>& pictures, std::vector<PackedPicture>& places)
{
    const auto found = Atlases().find(atlasInstanceID);
    if (found == Atlases().end() || found->second.sources.empty())
        return false;
    pictures = found->second.sources;
    places = found->second.places;
    return pictures.size() == places.size();
}

bool GetPackedSpriteScale(int32_t spriteInstanceID, float& scaleX, float& scaleY)
{
    const auto found = PackedSpriteScales().find(spriteInstanceID);
    if (found == PackedSpriteScales().end())
        return false;
    scaleX = found->second.first;
    scaleY = found->second.second;
    return true;
}

// The 3D colliders (a button's box): attached by "gameObject"; a box takes "size" and "center" (local units).
static bool IsColliderClass(const Object& object)
{
    static const int colliderClassID = GetClassIDFromName("Collider");
    return colliderClassID >= 0 && object.IsDerivedFrom(colliderClassID);
}

SceneValueResult SetSceneValue(Object& object, const std::string& key, const std::string& value,
                               const FindDeclaredObject& find)
{
    // The classes' own setters, asked in this order; the first that handles the key decides.
    using SceneValueSetter =
        SceneValueResult (*)(Object&, const std::string&, const std::string&, const FindDeclaredObject&);
    static constexpr SceneValueSetter kClassSetters[] = {
        SetTextSceneValue,          SetAnimatorSceneValue,   SetParticleSceneValue,   SetCanvasSceneValue,
        SetPhysicsSceneValue,       SetSkinnedSceneValue,    SetProceduralSceneValue, SetTerrainSceneValue,
        SetTerrainDetailSceneValue, SetNavigationSceneValue, SetMultiplayerSceneValue};
    for (const SceneValueSetter set : kClassSetters)
        if (const SceneValueResult result = set(object, key, value, find); result != kSceneValueNotHandled)
            return result;
    const int classID = object.GetClassID();
    // "gameObject <local id>" attaches any of these components.
    if (key == "gameObject" && (classID == Camera::kClassID || classID == Light::kClassID ||
                                classID == MeshFilter::kClassID || classID == MeshRenderer::kClassID ||
                                classID == SpriteRenderer::kClassID || classID == TextMesh::kClassID ||
                                classID == GUIText::kClassID || classID == GUITexture::kClassID || classID == GUILayer::kClassID ||
                                classID == Halo::kClassID || IsColliderClass(object) ||
                                classID == Animator::kClassID || classID == AudioListener::kClassID))
    {
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(GameObject::kClassID))
            return kSceneValueRefused;
        static_cast<GameObject*>(target)->AddComponentEntry(static_cast<Component*>(&object));
        return kSceneValueSet;
    }
    if (classID == BoxCollider::kClassID && (key == "size" || key == "center"))
    {
        std::vector<float> n;
        if (!ParseNumbers(value, 3, n))
            return kSceneValueRefused;
        BoxCollider& box = static_cast<BoxCollider&>(object);
        if (key == "size")
        {
            if (n[0] < 0.0f || n[1] < 0.0f || n[2] < 0.0f)
                return kSceneValueRefused;
            box.SetSize(Vector3f(n[0], n[1], n[2]));
        }
        else
            box.SetCenter(Vector3f(n[0], n[1], n[2]));
        return kSceneValueSet;
    }
    switch (classID)
    {
    case Transform::kClassID:
        return SetTransformValue(static_cast<Transform&>(object), key, value);
    case Camera::kClassID:
        return SetCameraValue(static_cast<Camera&>(object), key, value);
    case Light::kClassID:
        return SetLightValue(static_cast<Light&>(object), key, value);
    case Halo::kClassID:
        return SetHaloValue(static_cast<Halo&>(object), key, value);
    case SceneSettings::kClassID:
        return SetSceneSettingsValue(static_cast<SceneSettings&>(object), key, value, find);
    case Material::kClassID:
    case ProceduralMaterial::kClassID:
        return SetMaterialTexture(static_cast<Material&>(object), key, value, find);
    case Mesh::kClassID:
        if (key != "shape")
            return kSceneValueNotHandled;
        return Result(SetMeshShape(static_cast<Mesh&>(object), value));
    case Texture2D::kClassID:
        if (key == "pack")
            return PackIntoAtlas(static_cast<Texture2D&>(object), value, find);
        if (key == "packLimit")
            return SetAtlasLimit(static_cast<Texture2D&>(object), value);
        if (key == "wrap")
        {
            // "wrap repeat" or "wrap clamp".
            if (value != "repeat" && value != "clamp")
                return kSceneValueRefused;
            // The stored setting alone: the builder has no device to apply it to.
            static_cast<Texture2D&>(object).GetSettings().m_WrapMode = value == "clamp" ? kTexWrapClamp : kTexWrapRepeat;
            return kSceneValueSet;
        }
        if (key != "pattern")
            return SetUIPictureValue(static_cast<Texture2D&>(object), key, value);
        return Result(SetTexturePattern(static_cast<Texture2D&>(object), value));
    case Sprite::kClassID:
        return SetSpriteValue(static_cast<Sprite&>(object), key, value, find);
    case SpriteRenderer::kClassID:
        return SetSpriteRendererValue(static_cast<SpriteRenderer&>(object), key, value, find);
    case MeshFilter::kClassID:
    {
        if (key != "mesh")
            return kSceneValueNotHandled;
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(Mesh::kClassID))
            return kSceneValueRefused;
        static_cast<MeshFilter&>(object).SetSharedMesh(PPtr<Mesh>(target->GetInstanceID()));
        return kSceneValueSet;
    }
    case MeshRenderer::kClassID:
    {
        if (key != "material")
            return kSceneValueNotHandled;
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(Material::kClassID))
            return kSceneValueRefused;
        Renderer& renderer = static_cast<Renderer&>(object);
        const int slot = renderer.GetMaterialCount();
        renderer.SetMaterialCount(slot + 1);
        renderer.SetMaterial(PPtr<Material>(target->GetInstanceID()), slot);
        return kSceneValueSet;
    }
    default:
        return kSceneValueNotHandled;
    }
}
