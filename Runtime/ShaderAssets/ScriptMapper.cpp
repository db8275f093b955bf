// ScriptMapper: registration, the name lookup with its hide-flag preference and the old-name table.
#include "Runtime/ShaderAssets/ScriptMapper.h"

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/ShaderAssets/Shader.h"

// Finds shaders by name, including names that older content uses. The id-to-name map is the one
// that is stored; the name-to-id map is derived from it and rebuilt in full after each change, so
// the two agree. FindShader asks the map for the given name first, and only on failure translates
// it through the old-name table and asks once more.
VORNA_REGISTER_CLASS(ScriptMapper, GlobalGameManager, kConcrete)
VORNA_MANAGER_CHECKED_GETTER(ScriptMapper, kScriptMapper)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(ScriptMapper)

namespace
{
// Each pair is an old name and its current one. Leading spaces belong to the key: " Diffuse"
// matches, "Diffuse" does not. Since a lookup translates once, the right side must be the final
// name: "Lightmapped/Glossy" leads straight to the Legacy Shaders name, not to
// "Lightmapped/Specular", which is itself an old name.
const char* const kOldShaderNames[][2] = {
    {" VertexLit", "VertexLit"},
    {" Diffuse", "Diffuse"},
    {" Glossy", "Specular"},
    {" Bumped", "Bumped Diffuse"},
    {" BumpedSpecular", "Bumped Specular"},
    {"ParallaxBump/Diffuse", "Parallax Diffuse"},
    {"ParallaxBump/Specular", "Parallax Specular"},
    {"Alpha/VertexLit", "Transparent/VertexLit"},
    {"Alpha/Diffuse", "Transparent/Diffuse"},
    {"Alpha/Glossy", "Transparent/Specular"},
    {"Alpha/Bumped", "Transparent/Bumped Diffuse"},
    {"Alpha/BumpedSpecular", "Transparent/Bumped Specular"},
    {"ParallaxBump/AlphaDiffuse", "Transparent/Parallax Diffuse"},
    {"ParallaxBump/AlphaSpecular", "Transparent/Parallax Specular"},
    {"Reflective/Glossy", "Reflective/Specular"},
    {"Reflective/Bumped", "Reflective/Bumped Diffuse"},
    {"Reflective/BumpedSpecular", "Reflective/Bumped Specular"},
    {"ParallaxBump/ReflectDiffuse", "Reflective/Parallax Diffuse"},
    {"ParallaxBump/ReflectSpecular", "Reflective/Parallax Specular"},
    {"Lightmapped/Glossy", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/BumpedSpecular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Lightmapped/VertexLit", "Legacy Shaders/Lightmapped/VertexLit"},
    {"Lightmapped/Diffuse", "Legacy Shaders/Lightmapped/Diffuse"},
    {"Lightmapped/Specular", "Legacy Shaders/Lightmapped/Specular"},
    {"Lightmapped/Bumped Diffuse", "Legacy Shaders/Lightmapped/Bumped Diffuse"},
    {"Lightmapped/Bumped Specular", "Legacy Shaders/Lightmapped/Bumped Specular"},
    {"Diffuse Fast", "Legacy Shaders/Diffuse Fast"},
    {"Self-Illumin/Glossy", "Self-Illumin/Specular"},
    {"Self-Illumin/Bumped", "Self-Illumin/Bumped Diffuse"},
    {"Self-Illumin/BumpedSpecular", "Self-Illumin/Bumped Specular"},
    {"ParallaxBump/IlluminDiffuse", "Self-Illumin/Parallax Diffuse"},
    {"ParallaxBump/IlluminSpecular", "Self-Illumin/Parallax Specular"},
    {" DiffuseDetail", "Diffuse Detail"},
    {" Diffuse (fast)", "Legacy Shaders/Diffuse Fast"},
    {" Decal", "Decal"},
    {"Hidden/TerrainEngine/Splatmap/Lightmap-FirstPass", "Nature/Terrain/Diffuse"},
};

// Hide flags 1, 4 and 8 all set: an object the engine made for itself.
bool HasInternalHideFlags(const Object& object) { return (object.GetHideFlags() & 13) == 13; }
} // namespace

// The result points to a string literal, so it stays valid and is not to be freed.
const char* GetOldShaderNameReplacement(const std::string& name)
{
    for (const auto& pair : kOldShaderNames)
    {
        if (name == pair[0])
            return pair[1];
    }
    return nullptr;
}

void NameToObjectMap::Add(int32_t shaderInstanceID, const std::string& name)
{
    // Overwrites an existing name, unlike Assign; the rebuild then removes the shader's former
    // name from the lookup.
    m_ObjectToName[shaderInstanceID] = name;
    RebuildNameMap();
}

void NameToObjectMap::Assign(const std::vector<ShaderNameEntry>& entries)
{
    m_ObjectToName.clear();
    // emplace does nothing for an id already present: entries (7, "A") and (7, "B") leave 7 named
    // "A".
    for (const ShaderNameEntry& entry : entries)
        m_ObjectToName.emplace(entry.first.instanceID, entry.second);
    RebuildNameMap();
}

void NameToObjectMap::RebuildNameMap()
{
    m_NameToObject.clear();
    for (const auto& [id, name] : m_ObjectToName)
        m_NameToObject.emplace(name, id); // equal names stay in instance-id order
}

Shader* NameToObjectMap::Find(const std::string& name) const
{
    Shader* result = nullptr;
    auto [begin, end] = m_NameToObject.equal_range(name);
    for (auto it = begin; it != end; ++it)
    {
        // A stored id may lead to no object or to one of another class. Both are skipped, and the
        // class check is what makes the cast below valid.
        Object* object = PPtrBase::Dereference(it->second);
        if (object == nullptr || object->VirtualGetClassID() != Shader::kClassID)
            continue;
        // The first shader is taken whatever its flags; after that, each one without the internal
        // flags replaces it. Ids 10 (flags 13), 20 (flags 0) and 30 (flags 13) give 20. If all are
        // internal, the lowest id stays.
        if (result == nullptr || !HasInternalHideFlags(*object))
            result = static_cast<Shader*>(object);
    }
    return result;
}

Shader* ScriptMapper::FindShader(const std::string& name) const
{
    // A shader stored under an old name wins over the translation. Null also comes back when the
    // name is stored but none of its ids leads to a shader, and the old-name table is tried then
    // too.
    if (Shader* shader = m_Shaders.Find(name))
        return shader;
    const char* replacement = GetOldShaderNameReplacement(name);
    return replacement != nullptr ? m_Shaders.Find(replacement) : nullptr;
}
