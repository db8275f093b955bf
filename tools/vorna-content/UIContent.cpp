// UI art drawn by the builder (shape pictures, glyph pages from a TrueType font) and the script field values
// that describe it to the UI toolkit's atlas and font components.
#include "UIContent.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>
#include <sstream>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Platform/NumberText/NumberText.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Mono/Serialization/ScriptFieldSerialization.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Text/FontLookup.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"

namespace ui_content
{
struct Borders
{
    int left = 0, bottom = 0, right = 0, top = 0;
};

struct Glyph
{
    int code = 0, x = 0, y = 0, width = 0, height = 0, offsetX = 0, offsetY = 0, advance = 0;
    std::vector<int> kerning; // flat pairs (previous code, adjustment)
};

// A glyph page: the font's metrics at its size, the page's size and the glyphs placed on it (y from the top).
struct GlyphPage
{
    int nominalSize = 0, lineBase = 0, width = 0, height = 0;
    std::vector<Glyph> glyphs;
};

std::map<int32_t, Borders>& BordersByPicture()
{
    static std::map<int32_t, Borders> borders;
    return borders;
}

std::map<int32_t, GlyphPage>& GlyphPages()
{
    static std::map<int32_t, GlyphPage> pages;
    return pages;
}

bool ParseInts(const std::string& text, size_t count, std::vector<long long>& values)
{
    values.clear();
    std::istringstream words(text);
    std::string word;
    while (words >> word)
    {
        errno = 0;
        char* end = nullptr;
        const long long value = std::strtoll(word.c_str(), &end, 10);
        if (errno != 0 || end == word.c_str() || *end != '\0')
            return false;
        values.push_back(value);
    }
    return values.size() == count;
}

// ---- Shapes ----

struct Point
{
    float x, y;
};

// Signed distance from p to a polygon's outline: negative inside (even-odd rule).
float PolygonDistance(const std::vector<Point>& polygon, Point p)
{
    float best = 1e30f;
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++)
    {
        const Point a = polygon[j], b = polygon[i];
        const float ex = b.x - a.x, ey = b.y - a.y;
        const float length2 = ex * ex + ey * ey;
        float t = length2 > 0.0f ? ((p.x - a.x) * ex + (p.y - a.y) * ey) / length2 : 0.0f;
        t = std::clamp(t, 0.0f, 1.0f);
        const float dx = p.x - (a.x + ex * t), dy = p.y - (a.y + ey * t);
        best = std::min(best, std::sqrt(dx * dx + dy * dy));
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * ex / ey)
            inside = !inside;
    }
    return inside ? -best : best;
}

// "shape vignette <width> <height> <depth> <line> <inner> <edge>": a frame that fades from the edge colour at the
// picture's border to the inner colour `depth` pixels inside it (a smooth step of the distance from the inner
// rectangle, so its corners round off), the inner colour over the middle; the line is not drawn. Stretched over
// a screen, it is a soft vignette rather than bands with hard inner edges.
bool DrawVignette(Texture2D& texture, int width, int height, float depth, const float* inner, const float* edge)
{
    if (!texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0))
        return false;
    uint8_t* pixels = texture.GetRawImageData();
    if (pixels == nullptr)
        return false;
    const float hx = float(width) * 0.5f, hy = float(height) * 0.5f;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
        {
            const float qx = std::max(std::fabs(float(px) + 0.5f - hx) - (hx - depth), 0.0f);
            const float qy = std::max(std::fabs(float(py) + 0.5f - hy) - (hy - depth), 0.0f);
            const float t = std::min(std::sqrt(qx * qx + qy * qy) / depth, 1.0f);
            const float step = t * t * (3.0f - 2.0f * t);
            uint8_t* out = pixels + (size_t(py) * size_t(width) + size_t(px)) * 4;
            for (int c = 0; c < 4; ++c)
                out[c] = uint8_t(std::lround((inner[c] + (edge[c] - inner[c]) * step) * 255.0f));
        }
    return true;
}

// "shape <kind> <width> <height> <radius> <line> <r g b a> <r g b a>": each pixel is the average of 4 x 4
// samples, each the fill colour inside the outline's inner edge, the line colour within `line` pixels of
// the outline, else transparent. Transparent pixels keep the outermost colour so that filtering at the
// edge blends towards it rather than black.
bool DrawShape(Texture2D& texture, const std::string& value)
{
    std::string kind, rest;
    SplitSceneWord(value, kind, rest);
    std::vector<float> n;
    // A polygon's corners follow the colours: x y pairs in pixels, y up from the bottom row.
    size_t count = 12;
    if (kind == "polygon")
    {
        std::istringstream numbers(rest);
        std::string each;
        count = 0;
        while (numbers >> each)
            ++count;
        if (count < 18 || count % 2 != 0 || count > 12 + 2 * 256)
            return false;
    }
    if (!ParseSceneNumbers(rest, count, n))
        return false;
    const int width = int(n[0]), height = int(n[1]);
    const float radius = n[2], line = n[3];
    if (float(width) != n[0] || float(height) != n[1] || width < 1 || height < 1 || width > 1024 || height > 1024 ||
        radius < 0.0f || line < 0.0f)
        return false;
    const float fill[4] = {n[4], n[5], n[6], n[7]}, edge[4] = {n[8], n[9], n[10], n[11]};
    for (int i = 0; i < 4; ++i)
        if (fill[i] < 0.0f || fill[i] > 1.0f || edge[i] < 0.0f || edge[i] > 1.0f)
            return false;
    const float hx = float(width) * 0.5f, hy = float(height) * 0.5f;
    std::vector<Point> polygon;
    if (kind == "star")
    {
        // Five points, the first straight up; `radius` is the inner corners' distance from the centre.
        const float outer = std::min(hx, hy);
        if (radius <= 0.0f || radius >= outer)
            return false;
        for (int i = 0; i < 10; ++i)
        {
            const float angle = float(M_PI) * 0.5f + float(i) * float(M_PI) / 5.0f;
            const float r = (i & 1) ? radius : outer;
            polygon.push_back({hx + r * std::cos(angle), hy + r * std::sin(angle)});
        }
    }
    else if (kind == "polygon")
    {
        for (size_t i = 12; i + 1 < n.size(); i += 2)
            polygon.push_back({n[i], n[i + 1]});
    }
    else if (kind == "triangle")
        polygon = {{0.0f, 0.0f}, {float(width), hy}, {0.0f, float(height)}}; // pointing right
    else if (kind == "roundrect" || kind == "vignette")
    {
        if (radius > std::min(hx, hy) || (kind == "vignette" && radius <= 0.0f))
            return false;
    }
    else if (kind != "disc")
        return false;
    if (kind == "vignette")
        return DrawVignette(texture, width, height, radius, fill, edge);
    const auto distance = [&](Point p) {
        const float dx = p.x - hx, dy = p.y - hy;
        if (kind == "roundrect")
        {
            const float qx = std::fabs(dx) - (hx - radius), qy = std::fabs(dy) - (hy - radius);
            const float ox = std::max(qx, 0.0f), oy = std::max(qy, 0.0f);
            return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.0f) - radius;
        }
        if (kind == "disc")
        {
            const float scale = std::min(hx, hy);
            return (std::sqrt((dx / hx) * (dx / hx) + (dy / hy) * (dy / hy)) - 1.0f) * scale;
        }
        return PolygonDistance(polygon, p);
    };
    if (!texture.InitTexture(width, height, kTexFormatRGBA32, 0, 1, 0))
        return false;
    uint8_t* pixels = texture.GetRawImageData();
    if (pixels == nullptr)
        return false;
    const float* outermost = line > 0.0f ? edge : fill;
    constexpr int kSamples = 4;
    for (int py = 0; py < height; ++py)
        for (int px = 0; px < width; ++px)
        {
            float sum[4] = {0, 0, 0, 0};
            for (int sy = 0; sy < kSamples; ++sy)
                for (int sx = 0; sx < kSamples; ++sx)
                {
                    const Point p{float(px) + (float(sx) + 0.5f) / kSamples, float(py) + (float(sy) + 0.5f) / kSamples};
                    const float d = distance(p);
                    const float* colour = d <= -line ? fill : d <= 0.0f ? edge : nullptr;
                    if (colour == nullptr)
                        continue;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += colour[c] * colour[3];
                    sum[3] += colour[3];
                }
            uint8_t* out = pixels + (size_t(py) * size_t(width) + size_t(px)) * 4;
            const float alpha = sum[3] / float(kSamples * kSamples);
            for (int c = 0; c < 3; ++c)
                out[c] = uint8_t(std::lround((sum[3] > 0.0f ? sum[c] / sum[3] : outermost[c]) * 255.0f));
            out[3] = uint8_t(std::lround(alpha * 255.0f));
        }
    return true;
}

// ---- Glyph pages ----

// Renders every code from first to last with FreeType (grey-level, hinted) and places the glyphs in rows of a
// square page, the smallest power of two from 64 to 1024 that holds them with a pixel between neighbours.
// The page is white; its alpha is the glyph coverage.
bool RenderGlyphPage(Texture2D& texture, const std::string& value)
{
    std::string file, rest;
    SplitSceneWord(value, file, rest);
    std::vector<long long> n;
    if (!ParseInts(rest, 3, n) || n[0] < 4 || n[0] > 256 || n[1] < 1 || n[2] < n[1] || n[2] > 0xFFFF ||
        n[2] - n[1] > 1024)
        return false;
    // Only files of the curated folder: no absolute paths, no way up out of it.
    if (file.empty() || file[0] == '/' || file.find("..") != std::string::npos || GetPlatformFontFolders().empty())
        return false;
    std::string bytes;
    if (!ReadTextFile(bytes, JoinPath(GetPlatformFontFolders().front(), file)) || bytes.empty())
        return false;
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    FT_Face face = nullptr;
    struct Rendered
    {
        Glyph glyph;
        std::vector<uint8_t> coverage; // rows from the top
    };
    std::vector<Rendered> rendered;
    GlyphPage page;
    bool ok = FT_New_Memory_Face(library, reinterpret_cast<const FT_Byte*>(bytes.data()), FT_Long(bytes.size()), 0,
                                 &face) == 0 &&
              FT_Set_Pixel_Sizes(face, 0, FT_UInt(n[0])) == 0;
    if (ok)
    {
        page.nominalSize = int(n[0]);
        page.lineBase = int(face->size->metrics.ascender >> 6);
        for (long long code = n[1]; code <= n[2] && ok; ++code)
        {
            const FT_UInt index = FT_Get_Char_Index(face, FT_ULong(code));
            if (index == 0)
                continue;
            if (FT_Load_Glyph(face, index, FT_LOAD_RENDER) != 0)
            {
                ok = false;
                break;
            }
            const FT_GlyphSlot slot = face->glyph;
            Rendered r;
            r.glyph.code = int(code);
            r.glyph.width = int(slot->bitmap.width);
            r.glyph.height = int(slot->bitmap.rows);
            r.glyph.offsetX = slot->bitmap_left;
            r.glyph.offsetY = page.lineBase - slot->bitmap_top;
            r.glyph.advance = int(slot->advance.x >> 6);
            r.coverage.resize(size_t(r.glyph.width) * size_t(r.glyph.height));
            for (int row = 0; row < r.glyph.height; ++row)
                for (int column = 0; column < r.glyph.width; ++column)
                    r.coverage[size_t(row) * size_t(r.glyph.width) + size_t(column)] =
                        slot->bitmap.buffer[row * slot->bitmap.pitch + column];
            rendered.push_back(std::move(r));
        }
        if (ok && FT_HAS_KERNING(face))
            for (Rendered& right : rendered)
                for (const Rendered& left : rendered)
                {
                    FT_Vector kerning{};
                    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, FT_ULong(left.glyph.code)),
                                       FT_Get_Char_Index(face, FT_ULong(right.glyph.code)), FT_KERNING_DEFAULT,
                                       &kerning) == 0 &&
                        (kerning.x >> 6) != 0)
                    {
                        right.glyph.kerning.push_back(left.glyph.code);
                        right.glyph.kerning.push_back(int(kerning.x >> 6));
                    }
                }
    }
    if (face != nullptr)
        FT_Done_Face(face);
    FT_Done_FreeType(library);
    if (!ok || rendered.empty())
        return false;
    // Rows of glyphs, left to right, one pixel apart and one pixel in from the page's edges.
    int size = 64;
    for (;; size *= 2)
    {
        if (size > 1024)
            return false;
        int x = 1, y = 1, rowHeight = 0;
        bool fits = true;
        for (Rendered& r : rendered)
        {
            if (x + r.glyph.width + 1 > size)
            {
                x = 1;
                y += rowHeight + 1;
                rowHeight = 0;
            }
            if (r.glyph.width + 2 > size || y + r.glyph.height + 1 > size)
            {
                fits = false;
                break;
            }
            r.glyph.x = x;
            r.glyph.y = y;
            x += r.glyph.width + 1;
            rowHeight = std::max(rowHeight, r.glyph.height);
        }
        if (fits)
            break;
    }
    if (!texture.InitTexture(size, size, kTexFormatRGBA32, 0, 1, 0) || texture.GetRawImageData() == nullptr)
        return false;
    uint8_t* pixels = texture.GetRawImageData();
    for (size_t i = 0; i < size_t(size) * size_t(size); ++i)
    {
        pixels[i * 4 + 0] = pixels[i * 4 + 1] = pixels[i * 4 + 2] = 255;
        pixels[i * 4 + 3] = 0;
    }
    // The texture's first row is its bottom one; glyph rows count from the top.
    for (const Rendered& r : rendered)
        for (int row = 0; row < r.glyph.height; ++row)
            for (int column = 0; column < r.glyph.width; ++column)
            {
                const size_t texel = size_t(size - 1 - (r.glyph.y + row)) * size_t(size) + size_t(r.glyph.x + column);
                pixels[texel * 4 + 3] = r.coverage[size_t(row) * size_t(r.glyph.width) + size_t(column)];
            }
    page.width = page.height = size;
    for (Rendered& r : rendered)
    {
        if (r.glyph.width == 0 || r.glyph.height == 0)
            r.glyph.x = r.glyph.y = 0;
        page.glyphs.push_back(std::move(r.glyph));
    }
    GlyphPages()[texture.GetInstanceID()] = std::move(page);
    return true;
}

// ---- Script fields ----

DeclaredScriptField IntField(int64_t value)
{
    DeclaredScriptField field;
    field.kind = DeclaredScriptField::kInt;
    field.integer = value;
    return field;
}

DeclaredScriptField StringField(const std::string& text)
{
    DeclaredScriptField field;
    field.kind = DeclaredScriptField::kString;
    field.text = text;
    return field;
}

// The opaque bounds of a rectangle of the atlas (rows from the bottom, relative to the rectangle); false when
// it has no opaque pixel.
bool OpaqueBounds(const std::vector<ColorRGBA32>& atlas, int atlasWidth, const PackedPicture& place, int& minX,
                  int& minY, int& maxX, int& maxY)
{
    minX = place.width, minY = place.height, maxX = -1, maxY = -1;
    for (int y = 0; y < place.height; ++y)
        for (int x = 0; x < place.width; ++x)
            if (atlas[size_t(place.y + y) * size_t(atlasWidth) + size_t(place.x + x)].a != 0)
            {
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
            }
    return maxX >= 0;
}

// One record per packed picture, from where the atlas holds it: its rectangle as packed (a picture the packer
// shrank has the shrunk size), the transparent margins of those atlas pixels trimmed as paddings, and the
// picture's borders at the scale it was packed at, so that the record cuts the picture's own pixels.
bool AppendSpriteRecords(Object& atlasObject, std::vector<DeclaredScriptField>& fields)
{
    std::vector<int32_t> pictures;
    std::vector<PackedPicture> places;
    if (!atlasObject.IsDerivedFrom(Texture2D::kClassID) ||
        !GetPackedPictures(atlasObject.GetInstanceID(), pictures, places))
        return false;
    Texture2D& atlas = static_cast<Texture2D&>(atlasObject);
    const int atlasWidth = atlas.GetDataWidth(), atlasHeight = atlas.GetDataHeight();
    std::vector<ColorRGBA32> pixels(size_t(std::max(atlasWidth, 0)) * size_t(std::max(atlasHeight, 0)));
    if (pixels.empty() || !atlas.GetPixels32(0, pixels.data()))
        return false;
    fields.push_back(IntField(int64_t(pictures.size())));
    for (size_t i = 0; i < pictures.size(); ++i)
    {
        Texture2D* picture = PPtr<Texture2D>(pictures[i]).Get();
        const PackedPicture& place = places[i];
        if (picture == nullptr || place.x < 0 || place.y < 0 || place.width <= 0 || place.height <= 0 ||
            place.x + place.width > atlasWidth || place.y + place.height > atlasHeight)
            return false;
        const int w = place.width, h = place.height;
        const int left = place.x, top = atlasHeight - (place.y + h);
        // The transparent margins are trimmed from the rectangle and kept as paddings.
        int minX = 0, minY = 0, maxX = w - 1, maxY = h - 1;
        if (!OpaqueBounds(pixels, atlasWidth, place, minX, minY, maxX, maxY))
            minX = minY = 0, maxX = w - 1, maxY = h - 1;
        const int padLeft = minX, padRight = w - 1 - maxX, padBottom = minY, padTop = h - 1 - maxY;
        const auto found = BordersByPicture().find(pictures[i]);
        Borders borders = found != BordersByPicture().end() ? found->second : Borders{};
        borders.left = int(std::lround(float(borders.left) * place.scaleX));
        borders.right = int(std::lround(float(borders.right) * place.scaleX));
        borders.bottom = int(std::lround(float(borders.bottom) * place.scaleY));
        borders.top = int(std::lround(float(borders.top) * place.scaleY));
        fields.push_back(StringField(picture->GetName()));
        for (int value : {left + padLeft, top + padTop, maxX - minX + 1, maxY - minY + 1,
                          std::max(0, borders.left - padLeft), std::max(0, borders.right - padRight),
                          std::max(0, borders.top - padTop), std::max(0, borders.bottom - padBottom), padLeft,
                          padRight, padTop, padBottom})
            fields.push_back(IntField(value));
    }
    return true;
}

bool AppendGlyphData(Object& pageObject, std::vector<DeclaredScriptField>& fields)
{
    const auto found = GlyphPages().find(pageObject.GetInstanceID());
    if (found == GlyphPages().end())
        return false;
    const GlyphPage& page = found->second;
    for (int value : {page.nominalSize, page.lineBase, page.width, page.height})
        fields.push_back(IntField(value));
    fields.push_back(StringField(std::string()));
    fields.push_back(IntField(int64_t(page.glyphs.size())));
    for (const Glyph& glyph : page.glyphs)
    {
        // The glyph's channel 0: drawn with every channel of the page.
        for (int value :
             {glyph.code, glyph.x, glyph.y, glyph.width, glyph.height, glyph.offsetX, glyph.offsetY, glyph.advance, 0})
            fields.push_back(IntField(value));
        fields.push_back(IntField(int64_t(glyph.kerning.size())));
        for (int value : glyph.kerning)
            fields.push_back(IntField(value));
    }
    return true;
}
} // namespace ui_content

SceneValueResult SetUIPictureValue(Texture2D& texture, const std::string& key, const std::string& value)
{
    using namespace ui_content;
    if (key == "shape")
        return DrawShape(texture, value) ? kSceneValueSet : kSceneValueRefused;
    if (key == "glyphs")
        return RenderGlyphPage(texture, value) ? kSceneValueSet : kSceneValueRefused;
    if (key != "border")
        return kSceneValueNotHandled;
    std::vector<long long> n;
    if (!ParseInts(value, 4, n))
        return kSceneValueRefused;
    for (long long each : n)
        if (each < 0 || each > 1024)
            return kSceneValueRefused;
    BordersByPicture()[texture.GetInstanceID()] = Borders{int(n[0]), int(n[1]), int(n[2]), int(n[3])};
    return kSceneValueSet;
}

namespace ui_content
{
// A GUI style as "guiStyle <name> [key=value ...]", the keys (every one optional, each given once):
// normal hover active focused onNormal onHover onActive onFocused = "<texture local id or none>,r,g,b,a";
// border margin padding overflow = "left,right,top,bottom"; font = a font's local id or none; fontSize,
// fontStyle, alignment, clipping, imagePosition = whole numbers; wordWrap, richText, stretchWidth,
// stretchHeight = 0 or 1; contentOffset = "x,y"; fixedWidth, fixedHeight = numbers. Written as the style
// stores itself: its name, eight states, four offsets, font, size, font style, alignment, the two text flags
// (one byte each, then one align), clipping, image position, content offset, fixed size, the two stretch
// flags (likewise).
bool SplitNumbers(const std::string& text, size_t count, std::vector<std::string>& parts)
{
    parts.clear();
    size_t at = 0;
    while (at <= text.size())
    {
        const size_t comma = std::min(text.find(',', at), text.size());
        parts.push_back(text.substr(at, comma - at));
        at = comma + 1;
    }
    return parts.size() == count;
}

bool ParseOneFloat(const std::string& text, float& value)
{
    char* end = nullptr;
    const double parsed = CLocaleStrtod(text.c_str(), &end);
    if (text.empty() || end == text.c_str() || *end != '\0' || !std::isfinite(parsed) || std::fabs(parsed) > 1e6)
        return false;
    value = static_cast<float>(parsed);
    return true;
}

bool ParseOneInt(const std::string& text, long long low, long long high, long long& value)
{
    std::vector<long long> n;
    if (!ParseInts(text, 1, n) || n[0] < low || n[0] > high)
        return false;
    value = n[0];
    return true;
}

bool AppendGUIStyle(const std::string& value, const FindDeclaredObject& find, std::vector<DeclaredScriptField>& fields)
{
    std::istringstream words(value);
    std::string name;
    if (!(words >> name))
        return false;
    std::map<std::string, std::string> keys;
    std::string word;
    while (words >> word)
    {
        const size_t equals = word.find('=');
        if (equals == std::string::npos || equals == 0 || !keys.emplace(word.substr(0, equals), word.substr(equals + 1)).second)
            return false;
    }
    const auto take = [&](const char* key, const char* fallback)
    {
        const auto found = keys.find(key);
        std::string text = found == keys.end() ? fallback : found->second;
        if (found != keys.end())
            keys.erase(found);
        return text;
    };
    const auto reference = [&](const std::string& text, int32_t classID, DeclaredScriptField& field)
    {
        field.kind = DeclaredScriptField::kObjectReference;
        if (text == "none")
            return true;
        Object* target = find(text);
        if (target == nullptr || !target->IsDerivedFrom(classID))
            return false;
        field.instanceID = target->GetInstanceID();
        return true;
    };
    const auto number = [&](const char* key, long long low, long long high, long long& out)
    { return ParseOneInt(take(key, "0"), low, high, out); };
    fields.push_back(StringField(name));
    std::vector<std::string> parts;
    for (const char* state : {"normal", "hover", "active", "focused", "onNormal", "onHover", "onActive", "onFocused"})
    {
        if (!SplitNumbers(take(state, "none,0,0,0,1"), 5, parts))
            return false;
        DeclaredScriptField background;
        if (!reference(parts[0], Texture2D::kClassID, background))
            return false;
        fields.push_back(background);
        DeclaredScriptField colour;
        colour.kind = DeclaredScriptField::kFloats;
        colour.floats.resize(4);
        for (int i = 0; i < 4; ++i)
            if (!ParseOneFloat(parts[1 + i], colour.floats[i]) || colour.floats[i] < 0.0f || colour.floats[i] > 1.0f)
                return false;
        fields.push_back(colour);
    }
    for (const char* offset : {"border", "margin", "padding", "overflow"})
    {
        if (!SplitNumbers(take(offset, "0,0,0,0"), 4, parts))
            return false;
        for (const std::string& part : parts)
        {
            long long n = 0;
            if (!ParseOneInt(part, -4096, 4096, n))
                return false;
            fields.push_back(IntField(n));
        }
    }
    DeclaredScriptField font;
    if (!reference(take("font", "none"), Font::kClassID, font))
        return false;
    fields.push_back(font);
    long long fontSize = 0, fontStyle = 0, alignment = 0, wordWrap = 0, richText = 0, clipping = 0, imagePosition = 0,
              stretchWidth = 0, stretchHeight = 0;
    if (!number("fontSize", 0, 500, fontSize) || !number("fontStyle", 0, 3, fontStyle) ||
        !number("alignment", 0, 8, alignment) || !number("wordWrap", 0, 1, wordWrap) ||
        !number("richText", 0, 1, richText) || !number("clipping", 0, 1, clipping) ||
        !number("imagePosition", 0, 3, imagePosition) || !number("stretchWidth", 0, 1, stretchWidth) ||
        !number("stretchHeight", 0, 1, stretchHeight))
        return false;
    fields.push_back(IntField(fontSize));
    fields.push_back(IntField(fontStyle));
    fields.push_back(IntField(alignment));
    // Two one-byte flags and the align after them fill one little-endian 32-bit word.
    fields.push_back(IntField(wordWrap | (richText << 8)));
    fields.push_back(IntField(clipping));
    fields.push_back(IntField(imagePosition));
    DeclaredScriptField contentOffset;
    contentOffset.kind = DeclaredScriptField::kFloats;
    contentOffset.floats.resize(2);
    if (!SplitNumbers(take("contentOffset", "0,0"), 2, parts) || !ParseOneFloat(parts[0], contentOffset.floats[0]) ||
        !ParseOneFloat(parts[1], contentOffset.floats[1]))
        return false;
    fields.push_back(contentOffset);
    for (const char* size : {"fixedWidth", "fixedHeight"})
    {
        DeclaredScriptField field;
        field.kind = DeclaredScriptField::kFloat;
        float fixed = 0.0f;
        if (!ParseOneFloat(take(size, "0"), fixed) || fixed < 0.0f)
            return false;
        field.real = fixed;
        fields.push_back(field);
    }
    fields.push_back(IntField(stretchWidth | (stretchHeight << 8)));
    // A key the style does not have is refused rather than dropped.
    return keys.empty();
}
} // namespace ui_content

SceneValueResult ExpandUIScriptField(const std::string& kind, const std::string& value, const FindDeclaredObject& find,
                                     std::vector<DeclaredScriptField>& fields)
{
    using namespace ui_content;
    if (kind == "list")
    {
        std::vector<long long> n;
        if (!ParseInts(value, 1, n) || n[0] < 0 || n[0] > 1000000)
            return kSceneValueRefused;
        fields.push_back(IntField(n[0]));
        return kSceneValueSet;
    }
    if (kind == "guiStyle")
        return AppendGUIStyle(value, find, fields) ? kSceneValueSet : kSceneValueRefused;
    if (kind != "spriteRecords" && kind != "glyphData")
        return kSceneValueNotHandled;
    Object* target = find(value);
    if (target == nullptr)
        return kSceneValueRefused;
    const bool appended = kind == "spriteRecords" ? AppendSpriteRecords(*target, fields) : AppendGlyphData(*target, fields);
    return appended ? kSceneValueSet : kSceneValueRefused;
}

void ForgetUIContent()
{
    ui_content::BordersByPicture().clear();
    ui_content::GlyphPages().clear();
}
