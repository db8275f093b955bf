// Scene objects of the declaration: cameras, lights, meshes and their renderers, generated textures.
#include "SceneContent.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <sstream>
#include <vector>

#include "Platform/NumberText/NumberText.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Camera/Camera.h"
#include "Runtime/Camera/Light.h"
#include "Runtime/GameObjects/GameObject.h"
#include "Runtime/Math/Rotation.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshFilter.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Textures/Texture2D.h"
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

// "shape quad" (a unit square in the z = 0 plane facing -z) or "shape cube" (a unit cube around the origin).
bool SetMeshShape(Mesh& mesh, const std::string& shape)
{
    ShapeBuilder b;
    const Vector3f x(1, 0, 0), y(0, 1, 0), z(0, 0, 1);
    if (shape == "quad")
        b.Face(Vector3f(0, 0, 0), -z, x, y);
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
// is the falloff exponent).
bool SetTexturePattern(Texture2D& texture, const std::string& value)
{
    std::istringstream words(value);
    words.imbue(std::locale::classic());
    std::string kind;
    words >> kind;
    std::string rest;
    std::getline(words, rest);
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
    if (kind != "checker" && kind != "stripes" && kind != "glow")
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
                t = std::pow(std::min(1.0f, std::sqrt(du * du + dv * dv) * 2.0f), 1.0f / cells);
            }
            uint8_t* out = pixels + (size_t(py) * size_t(size) + size_t(px)) * 4;
            for (int c = 0; c < 4; ++c)
                out[c] = uint8_t(std::lround((a[c] + (b[c] - a[c]) * t) * 255.0f));
        }
    return true;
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
    if (key != "type" && key != "intensity" && key != "range")
        return kSceneValueNotHandled;
    if (!ParseNumber(value, f))
        return kSceneValueRefused;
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
    if (target == nullptr || !target->IsDerivedFrom(Texture2D::kClassID))
        return kSceneValueRefused;
    env.m_Texture = target->GetInstanceID();
    return kSceneValueSet;
}
} // namespace

bool ParseSceneNumbers(const std::string& text, size_t count, std::vector<float>& values)
{
    return ParseNumbers(text, count, values);
}

SceneValueResult SetSceneValue(Object& object, const std::string& key, const std::string& value,
                               const FindDeclaredObject& find)
{
    if (const SceneValueResult text = SetTextSceneValue(object, key, value, find); text != kSceneValueNotHandled)
        return text;
    const int classID = object.GetClassID();
    // "gameObject <local id>" attaches any of these components.
    if (key == "gameObject" && (classID == Camera::kClassID || classID == Light::kClassID ||
                                classID == MeshFilter::kClassID || classID == MeshRenderer::kClassID))
    {
        Object* target = find(value);
        if (target == nullptr || !target->IsDerivedFrom(GameObject::kClassID))
            return kSceneValueRefused;
        static_cast<GameObject*>(target)->AddComponentEntry(static_cast<Component*>(&object));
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
    case Material::kClassID:
        return SetMaterialTexture(static_cast<Material&>(object), key, value, find);
    case Mesh::kClassID:
        if (key != "shape")
            return kSceneValueNotHandled;
        return Result(SetMeshShape(static_cast<Mesh&>(object), value));
    case Texture2D::kClassID:
        if (key != "pattern")
            return kSceneValueNotHandled;
        return Result(SetTexturePattern(static_cast<Texture2D&>(object), value));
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
