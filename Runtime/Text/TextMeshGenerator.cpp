// The cache of laid-out legacy texts and their meshes, and the text services it provides.
//
// Rules kept: an entry for anchor 9 keeps the alignment asked for; a tab size no Int32 holds counts as 0; cursor
// positions are clamped to the laid-out characters; owned meshes are deleted only while still alive.
#include "Runtime/Text/TextMeshGenerator.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Math/AABB.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayout.h"
#include "Runtime/Text/TextServices.h"

namespace
{
// Every cached text lives here as a pointer this list owns. Get searches it and appends to it, and
// GarbageCollect and Flush delete from it, so a pointer obtained from Get holds only until one of
// those removes the entry.
std::vector<CachedTextMesh*> gEntries;

// Turns an anchor, counted row by row, into the alignment of its column: anchor 5 is the right end
// of the middle row and gives 2, right aligned.
const int32_t kAnchorColumn[9] = {0, 1, 2, 0, 1, 2, 0, 1, 2};

bool SameColor(ColorRGBA32 a, ColorRGBA32 b) { return a.AsUInt32() == b.AsUInt32(); }

// Render packs its vertices by hand for this mask, so changing it means changing the offsets and
// the stride of 24 there too.
constexpr uint32_t kTextMeshChannels = 13; // position, colour, uv0
constexpr int kTextMeshHideFlags = 13;

void DestroyEntry(CachedTextMesh* entry) { delete entry; }
} // namespace

CachedTextMesh::~CachedTextMesh()
{
    // The mesh may have been destroyed already (an unload that deletes every object): only a live one goes.
    if (mesh != nullptr && FindObjectByInstanceID(meshID) == mesh)
        DeleteObject(mesh);
}

Font* CachedTextMesh::GetFont() const { return font.Get(); }

const std::vector<CachedTextMesh*>& CachedTextMesh::GetEntries() { return gEntries; }

// Finds the entry whose settings all match, or lays the text out and caches it. The arguments are
// normalised first, because the normalised values are what entries store and what the search
// compares.
CachedTextMesh* CachedTextMesh::Get(const UTF16String& text, Font* font, int32_t anchor, int32_t alignment,
                                    bool richText, bool pixelCorrect, ColorRGBA32 color, int32_t fontSize,
                                    float wrapWidth, float tabSize, float lineSpacing, int32_t fontStyle)
{
    if (font == nullptr)
        font = GetDefaultFont();
    const bool dynamic = font != nullptr && font->IsDynamic();
    const int32_t requestedSize = fontSize, requestedStyle = fontStyle;
    // A font that is not dynamic ignores size and style, so requests differing only in those share
    // one entry.
    if (!dynamic)
        fontSize = fontStyle = 0;
    if (alignment == kAlignmentFromAnchor)
        alignment = anchor >= 0 && anchor < 9 ? kAnchorColumn[anchor] : 0;
    const int32_t fontID = font != nullptr ? font->GetInstanceID() : 0;

    for (CachedTextMesh* entry : gEntries)
    {
        if (entry->font.GetInstanceID() != fontID)
            continue;
        // With kDontCareAnchor neither anchor nor alignment is compared, so the entry found may be
        // aligned differently from the request.
        if (anchor != kDontCareAnchor && (entry->anchor != anchor || entry->alignment != alignment))
            continue;
        if (entry->wrapWidth != wrapWidth || entry->tabSize != tabSize || entry->lineSpacing != lineSpacing)
            continue;
        if (entry->fontSize != fontSize || entry->fontStyle != fontStyle || entry->richText != richText ||
            entry->pixelCorrect != pixelCorrect || !SameColor(entry->color, color))
            continue;
        // The text is compared last, after the cheap checks have ruled out most entries.
        if (!(entry->text == text))
            continue;
        entry->lastUsedFrame = GetFontFrameCounter();
        return entry;
    }

    // Reached only on a miss, so a text served from the cache does not log the warning again. It
    // needs the requested values, since fontSize and fontStyle are already zeroed here.
    if (!dynamic && (requestedSize != 0 || requestedStyle != 0))
        WarningString("Font size and style overrides are only supported for dynamic fonts.");
    auto* entry = new CachedTextMesh();
    entry->wrapWidth = wrapWidth;
    // Stored as a real anchor, so a later request for kUpperLeft with the same alignment finds
    // this entry as well.
    entry->anchor = anchor == kDontCareAnchor ? kUpperLeft : anchor;
    entry->alignment = alignment;
    entry->lineSpacing = lineSpacing;
    entry->tabSize = tabSize;
    entry->richText = richText;
    entry->font = PPtr<Font>(font);
    entry->fontSize = fontSize;
    entry->fontStyle = fontStyle;
    entry->color = color;
    entry->pixelCorrect = pixelCorrect;
    entry->text = text;
    // The entry joins the list only after generation, so a flush or trim reached from inside
    // Generate cannot delete it half built.
    entry->Generate();
    gEntries.push_back(entry);
    return entry;
}

void CachedTextMesh::Generate()
{
    Font* resolved = GetFont();
    // Leaves one cursor at the origin and empty bounds, so an entry whose font does not resolve
    // still answers cursor queries.
    cursorPositions.assign(1, Vector2f());
    bounds = Rectf();
    if (resolved == nullptr)
        return;
    // Tab sizes outside Int32 (NaN included) count as 0.
    const int32_t tabs = tabSize > -2147483648.0f && tabSize < 2147483648.0f ? static_cast<int32_t>(tabSize) : 0;
    std::vector<UIVertex> vertices;
    // The largest float as height means the text is in practice never cut off vertically; only
    // wrapWidth limits it. The layout keeps a reference to vertices, which therefore has to
    // outlive it.
    TextLayout layout(text, *resolved, color, fontSize, wrapWidth, 3.4028235e38f, richText, fontStyle, 1.0f,
                      lineSpacing, 1.0f, alignment, tabs, pixelCorrect, false, vertices);
    if (layout.Setup())
    {
        // Two triangles per glyph take six indices, so 10 characters reserve 60.
        layout.ReserveIndices(0, size_t(layout.GetCharacterCount()) * 6);
        layout.Layout();
    }
    bounds = layout.GetBounds();

    if (mesh == nullptr)
    {
        mesh = static_cast<Mesh*>(CreateObjectOfClass(Mesh::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        if (mesh != nullptr)
        {
            mesh->Reset();
            mesh->AwakeAfterLoad(kInstantiateOrCreateFromCodeAwakeFromLoad);
            mesh->SetHideFlags(kTextMeshHideFlags);
            meshID = mesh->GetInstanceID();
        }
    }
    else
        mesh->Clear(false);
    if (mesh != nullptr)
    {
        const size_t count = vertices.size();
        std::vector<Vector3f> positions(count);
        std::vector<ColorRGBA32> colors(count);
        std::vector<Vector2f> uvs(count);
        for (size_t k = 0; k < count; ++k)
        {
            positions[k] = Vector3f(vertices[k].position.x, vertices[k].position.y, vertices[k].position.z);
            colors[k] = vertices[k].color;
            uvs[k] = Vector2f(vertices[k].uv0.x, vertices[k].uv0.y);
        }
        const uint32_t vertexCount = static_cast<uint32_t>(count);
        mesh->SetVertices(positions.data(), vertexCount);
        mesh->SetColors(colors.data(), vertexCount);
        mesh->SetUv(0, uvs.data(), vertexCount);
        const int32_t materials = std::max(layout.GetMaterialCount(), 1);
        // One submesh per material slot, and at least one even for an empty text.
        mesh->SetSubMeshCount(static_cast<uint32_t>(materials), false);
        for (int32_t m = 0; m < materials; ++m)
            mesh->SetIndices(static_cast<uint32_t>(m), layout.GetIndices(m), 0);
        // The box is passed as centre and half size: bounds at 0, 0 of 10 by 4 give centre 5, 2
        // and half size 5, 2, flat in z.
        const Vector3f low(bounds.x, bounds.y, 0.0f), high(bounds.x + bounds.width, bounds.y + bounds.height, 0.0f);
        mesh->SetBounds(AABB((low + high) * 0.5f, (high - low) * 0.5f));
        mesh->SetChannelsDirty(kTextMeshChannels, true);
    }
    cursorPositions = layout.GetCursorPositions();
}

// Gives the pen origin for the text inside rect. Only y subtracts the text's height; x is just the
// left edge, middle or right edge. For anchor 4, a rect at 0, 0 of 100 by 50 and a text 20 high,
// the result is 50, 15.
Vector2f CachedTextMesh::GetRectOffset(const CachedTextMesh& entry, const Rectf& rect)
{
    if (entry.anchor < 0 || entry.anchor > 8)
        return Vector2f();
    const float h = entry.bounds.height;
    const int column = entry.anchor % 3, row = entry.anchor / 3;
    float x = column == 0 ? rect.x : column == 1 ? rect.x + rect.width * 0.5f : rect.x + rect.width;
    float y = row == 0 ? rect.y : row == 1 ? (rect.y + (rect.y + rect.height) - h) * 0.5f : rect.y + rect.height - h;
    if (entry.pixelCorrect)
    {
        // Rounds to whole pixels with halves going up: 2.5 becomes 3 and -2.5 becomes -2.
        x = std::floor(x + 0.5f);
        y = std::floor(y + 0.5f);
    }
    return Vector2f(x, y);
}

Vector2f CachedTextMesh::GetCursorPosition(const CachedTextMesh& entry, const Rectf& rect, int32_t index)
{
    index = std::max(index, 0);
    // An index equal to the length is allowed: it is the cursor behind the last character.
    index = std::min(index, entry.text.length);
    // Four vertices per character must stay within 16-bit indices: 16382 gives 65532 and passes,
    // 16383 gives 65536 and is cut back to 16382.
    if (int64_t(index) * 4 + 4 > 65535)
        index = std::min(index, TextLayout::kMaxCharacters);
    // The stored positions cover the laid-out characters only.
    const size_t at = std::min(size_t(index), entry.cursorPositions.empty() ? 0 : entry.cursorPositions.size() - 1);
    const Vector2f cursor = entry.cursorPositions.empty() ? Vector2f() : entry.cursorPositions[at];
    return cursor + GetRectOffset(entry, rect);
}

void CachedTextMesh::Render(CachedTextMesh& entry, const VertexChannelBindings& bindings)
{
    // Stamped before the early returns, so an entry asked to render counts as used even when
    // nothing is drawn.
    entry.lastUsedFrame = GetFontFrameCounter();
    if (entry.mesh == nullptr || !IsGfxDevice())
        return;
    const Mesh& mesh = *entry.mesh;
    const uint32_t vertexCount = mesh.GetVertexCount();
    std::vector<uint16_t> indices;
    // Joins the submeshes into one list for a single draw. The indices need no offset because all
    // submeshes share one vertex array.
    for (uint32_t s = 0; s < mesh.GetSubMeshCount(); ++s)
    {
        const std::vector<uint16_t> part = mesh.GetSubMeshIndices(s);
        indices.insert(indices.end(), part.begin(), part.end());
    }
    if (vertexCount == 0 || indices.empty())
        return;
    DynamicVBO& vbo = GetGfxDevice().GetDynamicVBO();
    void* vertexMemory = nullptr;
    uint16_t* indexMemory = nullptr;
    if (!vbo.AcquireChunk(kTextMeshChannels, vertexCount, static_cast<uint32_t>(indices.size()), 0, &vertexMemory,
                          &indexMemory))
        return;
    const std::vector<Vector3f> positions = mesh.GetVertices();
    const std::vector<ColorRGBA32> colors = mesh.GetColors();
    const std::vector<Vector2f> uvs = mesh.GetUv(0);
    uint8_t* out = static_cast<uint8_t*>(vertexMemory);
    // Each vertex takes 24 bytes: position at 0, colour at 12, uv at 16. Generate fills the three
    // arrays with equal counts, which this loop relies on.
    for (uint32_t k = 0; k < vertexCount; ++k, out += 24)
    {
        std::memcpy(out, &positions[k], 12);
        std::memcpy(out + 12, &colors[k], 4);
        std::memcpy(out + 16, &uvs[k], 8);
    }
    std::memcpy(indexMemory, indices.data(), indices.size() * 2);
    vbo.ReleaseChunk(vertexCount, static_cast<uint32_t>(indices.size()));
    vbo.DrawChunk(bindings);
}

void CachedTextMesh::GarbageCollect()
{
    const int32_t frame = GetFontFrameCounter();
    // Walks backwards so that erasing an entry does not shift those still to be visited.
    for (size_t k = gEntries.size(); k-- > 0;)
    {
        // An entry last used exactly kMaxUnusedFrames ago is kept. The subtraction is done in 64
        // bits so it cannot overflow.
        if (int64_t(frame) - gEntries[k]->lastUsedFrame <= kMaxUnusedFrames)
            continue;
        CachedTextMesh* entry = gEntries[k];
        gEntries.erase(gEntries.begin() + static_cast<std::ptrdiff_t>(k));
        DestroyEntry(entry);
    }
}

// Drops every entry whatever its age, so all pointers returned by Get are invalid afterwards.
void CachedTextMesh::Flush()
{
    // Deleting a mesh may reach code that asks for texts: the list is emptied first.
    std::vector<CachedTextMesh*> entries;
    entries.swap(gEntries);
    for (CachedTextMesh* entry : entries)
        DestroyEntry(entry);
}

namespace
{
// The text rendering system is the cache of generated meshes, made on first use; deleting it flushes them.
void CreateTextRenderingSystemImpl() {}
void DeleteTextRenderingSystemImpl() { CachedTextMesh::Flush(); }
void FlushTextMeshCacheImpl() { CachedTextMesh::Flush(); }
void TextCacheTrimUnusedImpl() { CachedTextMesh::GarbageCollect(); }
} // namespace

void InstallTextRenderingServices()
{
    // Static because its address is handed out and must stay valid after this function returns.
    static const TextServices table{CreateTextRenderingSystemImpl, DeleteTextRenderingSystemImpl,
                                    FlushTextMeshCacheImpl, TextCacheTrimUnusedImpl};
    InstallTextServices(&table);
}
