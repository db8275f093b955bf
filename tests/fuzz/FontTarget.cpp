// Fonts read from their stored form: the object is read and awoken as a loaded asset, its character
// lookups are asked for every ASCII code, and a dynamic font is given a texture and asked to place the
// glyphs of a line of text, as a text mesh asks before it is drawn.
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Serialize/MemoryCache.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Textures/Texture2D.h"
#include "tests/fuzz/FuzzEnvironment.h"
#include "tests/fuzz/FuzzTargets.h"

std::string FuzzFont(const uint8_t* data, size_t size)
{
    EnsureFuzzEngine();
    const int savedLimit = gGraphicsCaps.maxTextureSize;
    gGraphicsCaps.maxTextureSize = 4096;
    auto* font =
        static_cast<Font*>(CreateObjectOfClass(Font::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    font->Reset();
    ReadObjectFromVector(*font, std::vector<uint8_t>(data, data + size), 0);
    const bool dynamic = font->IsDynamic();
    if (dynamic)
    {
        auto* texture = static_cast<Texture2D*>(
            CreateObjectOfClass(Texture2D::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        texture->Reset();
        font->m_Texture.SetInstanceID(texture->GetInstanceID());
    }
    else
        font->m_Texture.SetInstanceID(0);
    font->AwakeAfterLoad(kDidLoadFromDisk);
    int found = 0;
    for (uint32_t code = 32; code < 127; ++code)
        found += font->HasCharacter(code) ? 1 : 0;
    bool placed = true;
    if (dynamic)
    {
        const std::u16string text = u"The quick brown fox, 0123456789!";
        placed = font->RequestGlyphsForText(reinterpret_cast<const uint16_t*>(text.data()),
                                            static_cast<int32_t>(text.size()), 0, 0);
    }
    // The verdict: the kind of font, its size, start offset, the index of 'A', how many printable ASCII
    // codes it has, and whether a dynamic font placed the line.
    const std::string verdict =
        FuzzAccepted(std::string(dynamic ? "dynamic" : "static") + " size " + std::to_string(font->m_FontSize) +
                     " offset " + std::to_string(font->m_AsciiStartOffset) + " index of A " +
                     std::to_string(font->CharacterToIndex('A')) + ", " + std::to_string(found) + " ASCII characters" +
                     (dynamic ? (placed ? ", line placed" : ", line not placed") : ""));
    DestroyAllFuzzObjects();
    gGraphicsCaps.maxTextureSize = savedLimit;
    return verdict;
}
