// The builder's skinned meshes written and read back: a bar's vertices, its bind poses and bone weights, a
// skinned mesh renderer's mesh, material, bones and root bone; and the lines it refuses.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Persistence/PersistentManager.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"
#include "tools/vorna-content/ContentBuilder.h"
#include "tools/vorna-content/ContentDeclaration.h"
#include "tests/tools/vorna-content/BuiltContentFixture.h"

namespace
{
using SkinnedContentTest = BuiltContentTest;

// A two-joint hierarchy and a skinned bar over it: 0.4 wide (x), 0.2 deep (z), 2 long (y) in 4 rings; the
// lower joint at the foot, the upper one placed 1 up and turned 90 degrees about z; the weights blend
// between y = 0.5 and 1.5, and vertex 0 gets its own (0.6 and 0.2, scaled to 0.75 and 0.25).
const char* const kSkinnedBarDeclaration =
    "file scene\n"
    " object 1 GameObject Root\n"
    " object 2 Transform\n  gameObject 1\n"
    " object 3 GameObject Lower\n"
    " object 4 Transform\n  gameObject 3\n  parent 2\n"
    " object 5 GameObject Upper\n"
    " object 6 Transform\n  gameObject 5\n  parent 4\n  position 0 1 0\n"
    " object 7 GameObject Skin\n"
    " object 8 Transform\n  gameObject 7\n  parent 2\n"
    " object 9 SkinnedMeshRenderer\n  gameObject 7\n  mesh 1 assets\n  material 2 assets\n"
    "  bone 4\n  bone 5\n  rootBone 4\n  quality 4\n"
    "file assets\n"
    " object 1 Mesh Bar\n  shape bar 0.4 0.2 2 4\n  bindPose 0 0 0\n  bindPose 0 1 0 0 0 90\n"
    "  boneWeights blend 0 1 0.5 1.5\n  boneWeight 0 1 0.2 0 0.6\n"
    " object 2 Material Skin\n";

void ExpectNearVector(const Vector3f& a, const Vector3f& b, const std::string& what)
{
    EXPECT_NEAR(a.x, b.x, 1e-5f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-5f) << what;
    EXPECT_NEAR(a.z, b.z, 1e-5f) << what;
}
} // namespace

TEST_F(SkinnedContentTest, BarWeightsBindPosesAndRendererReadBack)
{
    std::string error;
    ASSERT_TRUE(Build(kSkinnedBarDeclaration, error)) << error;

    Mesh* mesh = Load<Mesh>("assets", 1);
    ASSERT_NE(mesh, nullptr);
    // Four sides of five rings of two vertices, and two caps of four.
    const std::vector<Vector3f> positions = mesh->GetVertices();
    ASSERT_EQ(positions.size(), 4u * 5u * 2u + 8u);
    EXPECT_EQ(mesh->GetSubMeshIndices(0).size(), size_t(4 * 4 * 6 + 2 * 6));
    for (size_t v = 0; v < positions.size(); ++v)
    {
        const Vector3f& p = positions[v];
        // On the box's surface: within it, and on one of its faces.
        EXPECT_LE(std::fabs(p.x), 0.2f + 1e-6f) << v;
        EXPECT_LE(std::fabs(p.z), 0.1f + 1e-6f) << v;
        EXPECT_TRUE(p.y >= -1e-6f && p.y <= 2.0f + 1e-6f) << v;
        const bool onFace = std::fabs(std::fabs(p.x) - 0.2f) < 1e-6f || std::fabs(std::fabs(p.z) - 0.1f) < 1e-6f ||
                            std::fabs(p.y) < 1e-6f || std::fabs(p.y - 2.0f) < 1e-6f;
        EXPECT_TRUE(onFace) << v;
        // The rings lie every half unit along the bar.
        EXPECT_NEAR(p.y * 2.0f, std::round(p.y * 2.0f), 1e-5f) << v;
    }

    // Bind poses: each takes its bone's declared placement to the origin and identity.
    const std::vector<Matrix4x4f>& poses = mesh->GetBindposes();
    ASSERT_EQ(poses.size(), 2u);
    EXPECT_TRUE(poses[0].IsIdentity());
    ExpectNearVector(poses[1].MultiplyPoint3(Vector3f(0, 1, 0)), Vector3f(0, 0, 0), "upper bone's origin");
    // The upper bone's x axis points up the mesh (turned 90 degrees about z) and its y axis along the mesh's
    // -x: a point one unit above it lies at +x in the bone, one unit to its -x side at +y.
    ExpectNearVector(poses[1].MultiplyPoint3(Vector3f(0, 2, 0)), Vector3f(1, 0, 0), "point above the upper bone");
    ExpectNearVector(poses[1].MultiplyPoint3(Vector3f(-1, 1, 0)), Vector3f(0, 1, 0), "point beside the upper bone");

    // Weights: bone 1's share is (y - 0.5) / 1 clamped to 0..1, the heavier bone first.
    const std::vector<BoneInfluence>& skin = mesh->GetBoneWeights();
    ASSERT_EQ(skin.size(), positions.size());
    for (size_t v = 0; v < skin.size(); ++v)
    {
        float upper = std::min(1.0f, std::max(0.0f, positions[v].y - 0.5f));
        if (v == 0)
            upper = 0.2f / 0.8f;
        const float lower = 1.0f - upper;
        const int first = upper > lower ? 1 : 0;
        const float firstWeight = std::max(upper, lower), secondWeight = std::min(upper, lower);
        EXPECT_NEAR(skin[v].weight[0], firstWeight, 1e-6f) << v;
        EXPECT_NEAR(skin[v].weight[1], secondWeight, 1e-6f) << v;
        EXPECT_EQ(skin[v].weight[2], 0.0f) << v;
        EXPECT_EQ(skin[v].weight[3], 0.0f) << v;
        EXPECT_EQ(skin[v].boneIndex[0], first) << v;
        if (secondWeight > 0.0f)
            EXPECT_EQ(skin[v].boneIndex[1], 1 - first) << v;
    }

    // The renderer: its mesh, its one material, the two bones (the second named by its game object) and
    // the root bone.
    auto* renderer = Load<SkinnedMeshRenderer>("scene", 9);
    ASSERT_NE(renderer, nullptr);
    EXPECT_EQ(renderer->GetMesh(), mesh);
    ASSERT_EQ(renderer->GetMaterialCount(), 1);
    EXPECT_EQ(renderer->GetMaterial(0).Get(), Load<Material>("assets", 2));
    ASSERT_EQ(renderer->GetBones().size(), 2u);
    EXPECT_EQ(renderer->GetBones()[0].Get(), Load<Transform>("scene", 4));
    EXPECT_EQ(renderer->GetBones()[1].Get(), Load<Transform>("scene", 6));
    EXPECT_EQ(renderer->GetRootBone().Get(), Load<Transform>("scene", 4));
    EXPECT_EQ(renderer->GetQuality(), 4);
}

TEST_F(SkinnedContentTest, RefusesBadBarsBindPosesWeightsAndRendererValues)
{
    const std::string bar = "file a\nobject 1 Mesh Bar\nshape bar 0.4 0.2 2 4\n";
    const std::pair<std::string, std::string> cases[] = {
        {"file a\nobject 1 Mesh Bar\nshape bar 0.4 0.2 2 0\n", "line 2: cannot set shape to 'bar 0.4 0.2 2 0' on Mesh"},
        {"file a\nobject 1 Mesh Bar\nshape bar 0.4 -1 2 4\n", "line 2: cannot set shape to 'bar 0.4 -1 2 4' on Mesh"},
        {"file a\nobject 1 Mesh Bar\nshape bar 0.4 0.2 2 2.5\n",
         "line 2: cannot set shape to 'bar 0.4 0.2 2 2.5' on Mesh"},
        {"file a\nobject 1 Mesh Bar\nshape bar 0.4 0.2 2 300\n",
         "line 2: cannot set shape to 'bar 0.4 0.2 2 300' on Mesh"},
        // Weights need the shape and the bind poses first, and name only bones that have one.
        {bar + "boneWeights blend 0 1 0.5 1.5\n", "line 2: cannot set boneWeights to 'blend 0 1 0.5 1.5' on Mesh"},
        {"file a\nobject 1 Mesh Bar\nbindPose 0 0 0\nboneWeights blend 0 0 0 1\n",
         "line 2: cannot set boneWeights to 'blend 0 0 0 1' on Mesh"},
        {bar + "bindPose 0 0 0\nboneWeights blend 0 1 0.5 1.5\n",
         "line 2: cannot set boneWeights to 'blend 0 1 0.5 1.5' on Mesh"},
        {bar + "bindPose 0 0 0\nboneWeights blend 0 0 1 1\n",
         "line 2: cannot set boneWeights to 'blend 0 0 1 1' on Mesh"},
        {bar + "bindPose 0 0 0\nboneWeights smooth 0 0 0 1\n",
         "line 2: cannot set boneWeights to 'smooth 0 0 0 1' on Mesh"},
        {bar + "bindPose 0 0 0\nboneWeight 48 0 1\n", "line 2: cannot set boneWeight to '48 0 1' on Mesh"},
        {bar + "bindPose 0 0 0\nboneWeight 0 0 0\n", "line 2: cannot set boneWeight to '0 0 0' on Mesh"},
        {bar + "bindPose 0 0 0\nboneWeight 0 0 1.5\n", "line 2: cannot set boneWeight to '0 0 1.5' on Mesh"},
        {bar + "bindPose 0 0 0\nboneWeight 0 1 1\n", "line 2: cannot set boneWeight to '0 1 1' on Mesh"},
        {bar + "bindPose 0 0\n", "line 2: cannot set bindPose to '0 0' on Mesh"},
        {bar + "bindPose 0 0 0 1\n", "line 2: cannot set bindPose to '0 0 0 1' on Mesh"},
        {"file a\nobject 1 SkinnedMeshRenderer\nquality 3\n",
         "line 2: cannot set quality to '3' on SkinnedMeshRenderer"},
        {"file a\nobject 1 SkinnedMeshRenderer\nbone 2\nobject 2 Mesh M\n",
         "line 2: cannot set bone to '2' on SkinnedMeshRenderer"},
        {"file a\nobject 1 SkinnedMeshRenderer\nmesh 2\nobject 2 Material M\n",
         "line 2: cannot set mesh to '2' on SkinnedMeshRenderer"},
        {"file a\nobject 1 SkinnedMeshRenderer\nrootBone 7\n",
         "line 2: cannot set rootBone to '7' on SkinnedMeshRenderer"},
    };
    for (const auto& [text, message] : cases)
    {
        std::string error;
        EXPECT_FALSE(Build(text, error)) << text;
        EXPECT_EQ(error, message) << text;
    }
}
