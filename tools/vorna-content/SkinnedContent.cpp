// Skinned meshes of the declaration: a generated bar split into rings along its length, the bind poses of
// its bones and the bone weights of its vertices, and the skinned mesh renderers that draw it deformed by
// their bones.
#include "SceneContent.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Transform/Transform.h"

namespace
{
// Bones one mesh may name at most (bone indices are checked against its bind poses).
constexpr size_t kSkinnedContentMaxBones = 256;
// Rings one bar may be split into at most (its vertices stay within 16-bit indices).
constexpr int kSkinnedContentMaxSegments = 256;

SceneValueResult SkinnedResult(bool set) { return set ? kSceneValueSet : kSceneValueRefused; }

// Splits off the first blank-separated word.
std::string SkinnedFirstWord(const std::string& text, std::string& rest)
{
    const size_t space = text.find(' ');
    rest = space == std::string::npos ? std::string() : text.substr(space + 1);
    return text.substr(0, space);
}

// A whole number held exactly by a parsed float.
bool SkinnedWholeNumber(float value, int lowest, int highest, int& out)
{
    if (!(value >= float(lowest) && value <= float(highest)) || std::floor(value) != value)
        return false;
    out = int(value);
    return true;
}

// "shape bar <width> <depth> <length> <segments>": a box over x in +-width/2, z in +-depth/2 and y from 0 to
// `length`, its four sides split into `segments` equal rings along y (so that bones can bend it between
// them), closed by a cap at each end. Each side's v runs from 0 at y = 0 to 1 at the far end.
bool SetBarShape(Mesh& mesh, const std::string& value)
{
    std::vector<float> n;
    if (!ParseSceneNumbers(value, 4, n))
        return false;
    const float width = n[0], depth = n[1], length = n[2];
    int segments = 0;
    if (!(width > 0.0f) || !(depth > 0.0f) || !(length > 0.0f) ||
        !SkinnedWholeNumber(n[3], 1, kSkinnedContentMaxSegments, segments))
        return false;
    std::vector<Vector3f> positions, normals;
    std::vector<Vector2f> uvs;
    std::vector<uint16_t> indices;
    const Vector3f x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    // A side facing `normal`, `right` across it (seen from outside, up along +y), `out` from the axis to it
    // and `across` its full width.
    const auto side = [&](const Vector3f& normal, const Vector3f& right, float out, float across) {
        const uint16_t base = uint16_t(positions.size());
        for (int k = 0; k <= segments; ++k)
        {
            const float t = float(k) / float(segments);
            for (int c = 0; c < 2; ++c)
            {
                const float u = float(c);
                positions.push_back(normal * out + right * ((u - 0.5f) * across) + y * (t * length));
                normals.push_back(normal);
                uvs.push_back(Vector2f(u, t));
            }
        }
        // Clockwise from outside, as the cube's faces wind: bottom left, top right, bottom right; top
        // right, bottom left, top left.
        for (int k = 0; k < segments; ++k)
        {
            const uint16_t bl = uint16_t(base + 2 * k), br = uint16_t(bl + 1), tl = uint16_t(bl + 2),
                           tr = uint16_t(bl + 3);
            const uint16_t order[6] = {bl, tr, br, tr, bl, tl};
            indices.insert(indices.end(), order, order + 6);
        }
    };
    side(-z, x, depth * 0.5f, width);
    side(z, -x, depth * 0.5f, width);
    side(x, z, width * 0.5f, depth);
    side(-x, -z, width * 0.5f, depth);
    // The caps: the end at y = 0 facing -y, the far end facing +y.
    const auto cap = [&](const Vector3f& centre, const Vector3f& normal, const Vector3f& up) {
        const uint16_t base = uint16_t(positions.size());
        const float corners[4][2] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {-0.5f, 0.5f}, {0.5f, 0.5f}};
        for (const auto& c : corners)
        {
            positions.push_back(centre + x * (c[0] * width) + up * (c[1] * depth));
            normals.push_back(normal);
            uvs.push_back(Vector2f(c[0] + 0.5f, c[1] + 0.5f));
        }
        const uint16_t order[6] = {0, 3, 1, 3, 0, 2};
        for (uint16_t i : order)
            indices.push_back(uint16_t(base + i));
    };
    cap(Vector3f(0, 0, 0), -y, -z);
    cap(y * length, y, z);

    mesh.SetBoneWeights(nullptr, 0);
    mesh.SetVertices(positions);
    mesh.SetNormals(normals.data(), uint32_t(normals.size()));
    mesh.SetUv(0, uvs.data(), uint32_t(uvs.size()));
    mesh.SetSubMeshCount(1);
    if (!mesh.SetIndices(0, indices, kMeshTopologyTriangles))
        return false;
    mesh.RecalculateBounds();
    return true;
}

// "bindPose <x y z> [<euler x y z in degrees>]": the next bone's placement in the mesh at bind time; the
// mesh stores its inverse (the bone's space from the mesh's).
bool AddBindPose(Mesh& mesh, const std::string& value)
{
    std::vector<float> n;
    if (!ParseSceneNumbers(value, 3, n) && !ParseSceneNumbers(value, 6, n))
        return false;
    std::vector<Matrix4x4f> poses = mesh.GetBindposes();
    if (poses.size() >= kSkinnedContentMaxBones)
        return false;
    const Vector3f position(n[0], n[1], n[2]);
    const Quaternionf rotation =
        n.size() == 6 ? EulerToQuaternion(Vector3f(n[3], n[4], n[5]) * float(M_PI / 180.0)) : Quaternionf::identity();
    const Quaternionf inverse = Conjugate(rotation);
    Matrix4x4f pose;
    pose.SetTRS(-RotateVectorByQuat(inverse, position), inverse, Vector3f(1, 1, 1));
    poses.push_back(pose);
    mesh.SetBindposes(poses.data(), uint32_t(poses.size()));
    return true;
}

// One vertex's influences, heaviest first, scaled to sum to 1; false without any weight.
bool NormaliseInfluence(BoneInfluence& influence)
{
    int order[4] = {0, 1, 2, 3};
    std::stable_sort(order, order + 4, [&](int a, int b) { return influence.weight[a] > influence.weight[b]; });
    BoneInfluence sorted;
    float sum = 0.0f;
    for (int k = 0; k < 4; ++k)
    {
        sorted.weight[k] = influence.weight[order[k]];
        sorted.boneIndex[k] = sorted.weight[k] > 0.0f ? influence.boneIndex[order[k]] : 0;
        sum += sorted.weight[k];
    }
    if (!(sum > 0.0f))
        return false;
    for (float& w : sorted.weight)
        w /= sum;
    influence = sorted;
    return true;
}

// "boneWeights blend <bone a> <bone b> <from y> <to y>": every vertex's weights by its height, all bone a at
// or below `from`, all bone b at or above `to`, blended linearly between.
// "boneWeight <vertex> <bone> <weight> [<bone> <weight> ... up to four]": one vertex's weights (scaled to sum
// to 1); the others keep theirs, all bone 0 when the mesh had none.
// Both come after the mesh's shape and its bind poses: bones are indices into those.
SceneValueResult SetBoneWeightsValue(Mesh& mesh, const std::string& key, const std::string& value)
{
    const uint32_t vertexCount = mesh.GetVertexCount();
    const int boneCount = int(mesh.GetBindposes().size());
    if (vertexCount == 0 || boneCount == 0)
        return kSceneValueRefused;
    std::vector<BoneInfluence> skin = mesh.GetBoneWeights();
    if (skin.size() != vertexCount)
    {
        skin.assign(vertexCount, BoneInfluence());
        for (BoneInfluence& influence : skin)
            influence.weight[0] = 1.0f;
    }
    if (key == "boneWeights")
    {
        std::string rest;
        if (SkinnedFirstWord(value, rest) != "blend")
            return kSceneValueRefused;
        std::vector<float> n;
        int a = 0, b = 0;
        if (!ParseSceneNumbers(rest, 4, n) || !SkinnedWholeNumber(n[0], 0, boneCount - 1, a) ||
            !SkinnedWholeNumber(n[1], 0, boneCount - 1, b) || !(n[3] > n[2]))
            return kSceneValueRefused;
        const std::vector<Vector3f> positions = mesh.GetVertices();
        for (size_t v = 0; v < skin.size(); ++v)
        {
            const float t = std::clamp((positions[v].y - n[2]) / (n[3] - n[2]), 0.0f, 1.0f);
            BoneInfluence influence;
            influence.boneIndex[0] = a;
            influence.weight[0] = 1.0f - t;
            influence.boneIndex[1] = b;
            influence.weight[1] = t;
            if (a == b)
            {
                influence.weight[0] = 1.0f;
                influence.weight[1] = 0.0f;
            }
            NormaliseInfluence(influence);
            skin[v] = influence;
        }
    }
    else
    {
        std::vector<float> n;
        if (!ParseSceneNumbers(value, 3, n) && !ParseSceneNumbers(value, 5, n) && !ParseSceneNumbers(value, 7, n) &&
            !ParseSceneNumbers(value, 9, n))
            return kSceneValueRefused;
        int vertex = 0;
        if (!SkinnedWholeNumber(n[0], 0, int(vertexCount) - 1, vertex))
            return kSceneValueRefused;
        BoneInfluence influence;
        for (size_t k = 0; 1 + 2 * k < n.size(); ++k)
        {
            int bone = 0;
            const float weight = n[2 + 2 * k];
            if (!SkinnedWholeNumber(n[1 + 2 * k], 0, boneCount - 1, bone) || !(weight >= 0.0f && weight <= 1.0f))
                return kSceneValueRefused;
            influence.boneIndex[k] = bone;
            influence.weight[k] = weight;
        }
        if (!NormaliseInfluence(influence))
            return kSceneValueRefused;
        skin[size_t(vertex)] = influence;
    }
    return SkinnedResult(mesh.SetBoneWeights(skin.data(), uint32_t(skin.size())));
}

// A declared reference to a transform: the transform itself or a game object's.
Transform* FindTransform(const std::string& value, const FindDeclaredObject& find)
{
    Object* target = find(value);
    if (target == nullptr)
        return nullptr;
    if (target->IsDerivedFrom(Transform::kClassID))
        return static_cast<Transform*>(target);
    if (target->IsDerivedFrom(GameObject::kClassID))
        return static_cast<Transform*>(static_cast<GameObject*>(target)->QueryComponentByClassID(Transform::kClassID));
    return nullptr;
}

// "gameObject", "mesh", "material" (one slot each, in order), "bone" (the next bone, a transform or its game
// object, in bind-pose order), "rootBone" and "quality" (bones per vertex: 0 for the quality level's, 1, 2
// or 4).
SceneValueResult SetSkinnedMeshRendererValue(SkinnedMeshRenderer& renderer, const std::string& key,
                                             const std::string& value, const FindDeclaredObject& find)
{
    if (key == "gameObject")
    {
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(GameObject::kClassID))
            return kSceneValueRefused;
        static_cast<GameObject*>(target)->AddComponentEntry(&renderer);
        return kSceneValueSet;
    }
    if (key == "mesh")
    {
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(Mesh::kClassID))
            return kSceneValueRefused;
        renderer.SetMesh(static_cast<Mesh*>(target));
        return kSceneValueSet;
    }
    if (key == "material")
    {
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(Material::kClassID))
            return kSceneValueRefused;
        const int slot = renderer.GetMaterialCount();
        renderer.SetMaterialCount(slot + 1);
        renderer.SetMaterial(PPtr<Material>(target->GetInstanceID()), slot);
        return kSceneValueSet;
    }
    if (key == "bone" || key == "rootBone")
    {
        Transform* bone = FindTransform(value, find);
        if (bone == nullptr)
            return kSceneValueRefused;
        if (key == "rootBone")
        {
            renderer.SetRootBone(PPtr<Transform>(bone));
            return kSceneValueSet;
        }
        std::vector<PPtr<Transform>> bones = renderer.GetBones();
        if (bones.size() >= kSkinnedContentMaxBones)
            return kSceneValueRefused;
        bones.push_back(PPtr<Transform>(bone));
        renderer.SetBones(bones);
        return kSceneValueSet;
    }
    if (key == "quality")
    {
        std::vector<float> n;
        int quality = 0;
        if (!ParseSceneNumbers(value, 1, n) || !SkinnedWholeNumber(n[0], 0, 4, quality) || quality == 3)
            return kSceneValueRefused;
        renderer.SetQuality(quality);
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}
} // namespace

SceneValueResult SetSkinnedSceneValue(Object& object, const std::string& key, const std::string& value,
                                      const FindDeclaredObject& find)
{
    if (object.GetClassID() == SkinnedMeshRenderer::kClassID)
        return SetSkinnedMeshRendererValue(static_cast<SkinnedMeshRenderer&>(object), key, value, find);
    if (object.GetClassID() != Mesh::kClassID)
        return kSceneValueNotHandled;
    Mesh& mesh = static_cast<Mesh&>(object);
    if (key == "shape")
    {
        std::string rest;
        if (SkinnedFirstWord(value, rest) != "bar")
            return kSceneValueNotHandled;
        return SkinnedResult(SetBarShape(mesh, rest));
    }
    if (key == "bindPose")
        return SkinnedResult(AddBindPose(mesh, value));
    if (key == "boneWeights" || key == "boneWeight")
        return SetBoneWeightsValue(mesh, key, value);
    return kSceneValueNotHandled;
}
