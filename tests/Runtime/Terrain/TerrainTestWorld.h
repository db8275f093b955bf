// The terrain tests' world: every engine class registered, the terrain manager installed, a recording
// device, and builders of terrain data (heights from a function), textures and game objects; the sample data's
// shaders by name (ContentShaders) as a member the fixtures that draw start.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/ShaderAssets/ScriptMapper.h"
#include "Runtime/ShaderAssets/Shader.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Terrain/TerrainData.h"
#include "Runtime/Terrain/TerrainManager.h"
#include "Runtime/Textures/Texture2D.h"
#include "Runtime/Transform/Transform.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"
#include "tests/support/ProgramFreeingDevice.h"
#include "tests/support/TestFolders.h"

namespace terrain_test
{
// Heights as stored samples (0..32766 for 0..scale.y) of sample (x, z).
using SampleFunction = std::function<int16_t(int x, int z)>;

// A script mapper that finds the sample data's shaders (content/shaders) by name: held by the terrain world,
// started by the fixtures whose terrains, details or trees draw with those shaders (after the world's own
// set-up, which registers the classes), and taken out of the manager table at the world's tear-down.
class ContentShaders
{
public:
    void Start()
    {
        mapper = static_cast<ScriptMapper*>(
            CreateObjectOfClass(ScriptMapper::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        SetManagerInTable(kScriptMapper, mapper);
    }
    void Stop()
    {
        if (mapper != nullptr)
            SetManagerInTable(kScriptMapper, nullptr);
        mapper = nullptr;
    }
    // The shader of that file, found under that name.
    Shader* Load(const char* file, const char* name)
    {
        std::ifstream in(std::string(VORNA_CONTENT_SHADER_FOLDER) + "/" + file);
        std::stringstream text;
        text << in.rdbuf();
        EXPECT_FALSE(text.str().empty()) << file;
        auto* shader = static_cast<Shader*>(
            CreateObjectOfClass(Shader::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        shader->SetScript(text.str());
        mapper->GetShaders().Add(shader->GetInstanceID(), name);
        return shader;
    }
    // The shaders a terrain draws its ground with when it names no material: the sample data's splat first
    // pass (found also under its old name), its add pass, the base map's diffuse and the three detail
    // shaders. A dependency or fallback is looked up when its shader is parsed, so the diffuse comes first.
    void LoadTerrainShaders()
    {
        terrainBaseMap = Load("Normal-Diffuse.shader", "Diffuse");
        terrainAddPass = Load("Terrain-AddPass.shader", "Hidden/TerrainEngine/Splatmap/Lightmap-AddPass");
        terrainFirstPass = Load("Terrain-FirstPass.shader", "Nature/Terrain/Diffuse");
        Load("TerrainDetails-BillboardWaving.shader", "Hidden/TerrainEngine/Details/BillboardWavingDoublePass");
        Load("TerrainDetails-VertexLit.shader", "Hidden/TerrainEngine/Details/Vertexlit");
        Load("TerrainDetails-Waving.shader", "Hidden/TerrainEngine/Details/WavingDoublePass");
    }

    ScriptMapper* mapper = nullptr;
    Shader* terrainFirstPass = nullptr;
    Shader* terrainAddPass = nullptr;
    Shader* terrainBaseMap = nullptr;
};

class TerrainWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps.npot = 2;
        gGraphicsCaps.maxTextureSize = 4096;
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
        ClassRegistryBuilder(ClassRegistryBuilder::kFromEngineList).Engine({RegisterAllClasses}).InitializeClassesOnly();
        GetGlobalManagerTable().InitClassIDs();
        InstallTerrainManager();
    }
    void TearDown() override
    {
        m_Shaders.Stop();
        UninstallTerrainManager();
        Shader::ResetProcessState();
        DestroyAllObjects();
        ClassRegistryBuilder::Teardown();
        SetRealGfxDevice(nullptr);
        SetGfxDevice(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }

    template <class T>
    T* Create()
    {
        auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        object->Reset();
        return object;
    }

    // A terrain of (16 << levels) + 1 samples a side with the given heights, measured, awake.
    TerrainData* MakeTerrain(int levels, const Vector3f& scale, const SampleFunction& sample, bool awake = true)
    {
        auto* data = Create<TerrainData>();
        const int side = (16 << levels) + 1;
        std::vector<int16_t> samples(size_t(side) * size_t(side));
        for (int x = 0; x < side; ++x)
            for (int z = 0; z < side; ++z)
                samples[size_t(z) + size_t(x) * size_t(side)] = sample(x, z);
        data->GetHeightmap().SetSamples(side, side, levels, scale, std::move(samples));
        data->GetHeightmap().MeasureAllPatches();
        data->GetSplatDatabase().SetAlphamapResolution(16);
        data->GetSplatDatabase().SetBaseMapResolution(16);
        if (awake)
            data->AwakeAfterLoad(kDefaultAwakeFromLoad);
        return data;
    }

    // A readable RGBA32 texture of one colour (bytes r, g, b, a).
    Texture2D* SolidTexture(int size, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
    {
        Texture2D* texture = Create<Texture2D>();
        texture->InitTexture(size, size, kTexFormatRGBA32, Texture2D::kMipMapFlag, 1, 0);
        uint8_t* data = texture->GetRawImageData();
        for (size_t i = 0; i < size_t(texture->GetCompleteImageSize()) / 4; ++i)
        {
            data[4 * i] = r;
            data[4 * i + 1] = g;
            data[4 * i + 2] = b;
            data[4 * i + 3] = a;
        }
        return texture;
    }

    GameObject* MakeGameObject(const Vector3f& position, int layer = 0)
    {
        auto* go = Create<GameObject>();
        std::string error;
        AddComponentUnchecked(*go, Transform::kClassID, nullptr, nullptr, &error);
        go->GetTransform().SetPosition(position);
        go->SetLayer(layer);
        return go;
    }

    static int32_t Name(const char* name)
    {
        FastPropertyName handle;
        handle.Init(name);
        return handle.index;
    }

    ProgramFreeingDevice m_Device;
    GraphicsCaps m_SavedCaps;
    // The sample data's shaders, for the fixtures that start them.
    ContentShaders m_Shaders;
};

// The terrain world with the sample data's shaders started and the terrain's own loaded, for the fixtures that
// draw a terrain's ground.
class TerrainShaderWorld : public TerrainWorld
{
protected:
    void SetUp() override
    {
        TerrainWorld::SetUp();
        m_Shaders.Start();
        m_Shaders.LoadTerrainShaders();
    }
};
} // namespace terrain_test
