// The environment of the font tests: Object, NamedObject, the texture classes and Font registered (the
// Font class start-up starts FreeType), objects made and deleted through the registry, and the font files
// of the curated system font folder the build makes.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/Object.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/FontLookup.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Time/TimeManager.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/TestFolders.h"

inline std::string SystemFontPath(const char* relative)
{
    return std::string(VORNA_TEST_SYSTEM_FONT_FOLDER) + "/" + relative;
}

inline std::vector<char> ReadFontFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<char>(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

class FontTestBase : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps.maxTextureSize = 4096;
        ClassRegistryBuilder()
            .Engine({RegisterClass_GameManager, RegisterClass_GlobalGameManager, RegisterClass_TimeManager,
                     RegisterClass_Mesh, RegisterClass_Texture, RegisterClass_Texture2D, RegisterClass_Font})
            .Build();
    }
    void TearDown() override
    {
        CachedTextMesh::Flush();
        for (auto it = m_Objects.rbegin(); it != m_Objects.rend(); ++it)
            DeleteObject(*it);
        m_Objects.clear();
        ClassRegistryBuilder::Teardown();
        SetDefaultFontProvider(nullptr);
        SetFontTextureRebuiltCall(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }

    template <class T>
    T* Make()
    {
        Object* object = CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault);
        m_Objects.push_back(object);
        object->Reset();
        return static_cast<T*>(object);
    }

    // A static font whose glyph table is `rects`.
    Font* MakeStaticFont(std::vector<CharacterInfo> rects)
    {
        Font* font = Make<Font>();
        font->m_CharacterRects = std::move(rects);
        font->AwakeAfterLoad(0);
        return font;
    }

    // A dynamic font over a texture, with the given font file's data (none for an empty path) and names.
    Font* MakeDynamicFont(const std::string& dataPath, std::vector<std::string> names, int32_t fontSize)
    {
        Font* font = Make<Font>();
        font->m_ConvertCase = Font::kDynamicConvertCase;
        font->m_FontSize = fontSize;
        font->m_FontNames = std::move(names);
        if (!dataPath.empty())
            font->m_FontData = ReadFontFile(dataPath);
        font->m_Texture.SetInstanceID(Make<Texture2D>()->GetInstanceID());
        font->AwakeAfterLoad(0);
        return font;
    }

    std::vector<Object*> m_Objects;
    GraphicsCaps m_SavedCaps;
};

inline CharacterInfo Glyph(uint32_t index, float width, int32_t size = 0, int32_t style = 0)
{
    CharacterInfo info;
    info.index = index;
    info.width = width;
    info.size = size;
    info.style = style;
    info.vert = Rectf(1.0f, 2.0f, 3.0f, -4.0f);
    info.uv = Rectf(0.5f, 0.25f, 0.125f, -0.0625f);
    return info;
}
