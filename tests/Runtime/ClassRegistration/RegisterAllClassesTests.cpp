// The built-in class list: after RegisterAllClasses and InitializeClasses each of the 84 built-in classes is
// known by its ClassID under its name (the asset bundle, class 142, was left out of the list before).
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "Runtime/BaseClasses/ClassRegistry.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/ClassRegistration/RegisterAllClasses.h"
#include "tests/support/LogCapture.h"

namespace
{

// Checks that the hand-written table of built-in classes agrees with what the registration code
// puts in the class registry. The fixture rebuilds the registry before the test and tears it down
// after it, so the test sees only what this registration produced. The object registries come
// first, then the class records, then the initialization of those classes; cleanup goes the other
// way. The test then looks up each table entry by ClassID and compares the name. A class that is
// registered but absent from the table goes unnoticed.
class RegisterAllClassesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The capture ends when SetUp returns, so it spans the registration steps but not the test
        // body or TearDown.
        LogCapture quiet;
        InitializeObjectRegistries();
        RegisterAllClasses();
        InitializeClasses();
    }
    void TearDown() override
    {
        CleanupClasses();
        CleanupObjectRegistries();
    }
};

TEST_F(RegisterAllClassesTest, EveryBuiltInClassIsKnownByItsIdAndName)
{
    // The IDs have gaps (6 is followed by 8), so each entry carries its own ID and its position in
    // the table means nothing.
    const std::pair<int, const char*> builtIn[] = {
        {1, "GameObject"}, {2, "Component"}, {3, "LevelGameManager"}, {4, "Transform"}, {5, "TimeManager"},
        {6, "GlobalGameManager"}, {8, "Behaviour"}, {9, "GameManager"}, {12, "ParticleAnimator"},
        {13, "InputManager"}, {15, "EllipsoidParticleEmitter"}, {17, "Pipeline"}, {18, "EditorExtension"},
        {20, "Camera"}, {21, "Material"}, {23, "MeshRenderer"}, {25, "Renderer"}, {26, "ParticleRenderer"},
        {27, "Texture"}, {28, "Texture2D"}, {29, "SceneSettings"}, {30, "GraphicsSettings"}, {33, "MeshFilter"},
        {41, "OcclusionPortal"}, {43, "Mesh"}, {45, "Skybox"}, {47, "QualitySettings"}, {48, "Shader"},
        {49, "TextAsset"}, {72, "ComputeShader"}, {76, "WorldParticleCollider"}, {78, "TagManager"},
        {84, "RenderTexture"}, {87, "MeshParticleEmitter"}, {88, "ParticleEmitter"}, {89, "Cubemap"},
        {92, "GUILayer"}, {94, "ScriptMapper"}, {96, "TrailRenderer"}, {98, "DelayedCallManager"},
        {102, "TextMesh"}, {104, "RenderSettings"}, {108, "Light"}, {109, "CGProgram"}, {114, "MonoBehaviour"},
        {115, "MonoScript"}, {116, "MonoManager"}, {117, "Texture3D"}, {119, "Projector"}, {120, "LineRenderer"},
        {121, "Flare"}, {122, "Halo"}, {123, "LensFlare"}, {124, "FlareLayer"}, {125, "HaloLayer"},
        {127, "HaloManager"}, {128, "Font"}, {129, "PlayerSettings"}, {130, "NamedObject"}, {131, "GUITexture"},
        {132, "GUIText"}, {133, "GUIElement"}, {137, "SkinnedMeshRenderer"}, {141, "BuildSettings"},
        {142, "AssetBundle"}, {147, "ResourceManager"}, {148, "NetworkView"}, {149, "NetworkManager"},
        {150, "PreloadData"}, {155, "MasterServerInterface"}, {157, "LightmapSettings"}, {171, "SparseTexture"},
        {182, "WindZone"}, {184, "SubstanceArchive"}, {185, "ProceduralMaterial"}, {186, "ProceduralTexture"},
        {192, "OcclusionArea"}, {197, "LightProbes"}, {198, "ParticleSystem"}, {199, "ParticleSystemRenderer"},
        {205, "LODGroup"}, {212, "SpriteRenderer"}, {213, "Sprite"}, {220, "LightProbeGroup"}};
    // The loop can only check what the table holds, so an entry dropped from it by mistake has to
    // fail here.
    ASSERT_EQ(std::size(builtIn), 84u);
    for (const auto& [classID, name] : builtIn)
    {
        // A missing record ends the whole test at the first such ID, before its name is asked for.
        ASSERT_NE(GetClassRecord(classID), nullptr) << classID << " " << name;
        EXPECT_EQ(GetClassName(classID), name) << classID;
    }
}

} // namespace
