// Material: the saved properties and their stored form, the property sheet built from the shader's
// defaults, the setters and getters, state hashes and applying a pass of the shader.
//
// Rules kept: with no shader at all (neither the material's nor an error shader) there is no sheet: setters add
// their values to the saved properties and getters read them there, so materials made in code before any shader
// exists keep what code sets; once a shader exists, setters update saved entries only and names the shader lacks
// live in the sheet until it is rebuilt. A pass or subshader index outside the shader gives no pass;
// `SetColorIndexed` and `SetTextureScaleOffsetComponent` ignore components outside 0-3. The pass-cache records are
// kept and released, but nothing fills them yet.
#include "Runtime/Shaders/Material.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "Runtime/GfxDevice/VertexChannelBindings.h"
#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Managers/GameManager.h"
#include "Runtime/Serialize/SharedTransfers.h"
#include "Runtime/Materials/ShaderAssetServices.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/RuntimeShader.h"
#include "Runtime/Shaders/ShaderState.h"
#include "Runtime/Shaders/ShaderTags.h"
#include "Runtime/Textures/SheetTextures.h"
#include "Runtime/Textures/Texture.h"

// Keeps material values in two places: the saved properties, which are serialized and hold
// unconverted colours and texture instance ids, and a property sheet made by the shader, which the
// passes draw from. BuildPropertySheet fills the sheet from the saved values, EnsureSheet builds
// it on demand and ReleaseSheet drops it. Setters change the saved entry first, then the sheet,
// then the hashes that depend on the name. Drawing applies a pass with the sheet and the state key
// hash, while KeywordScope adds the material's keywords. Overrides are temporary values with an
// undo list that RestorePropertyOverrides plays back.
VORNA_REGISTER_CLASS(Material, NamedObject, kConcrete)
VORNA_IMPLEMENT_OBJECT_TRANSFERS(Material)

namespace
{
inline constexpr char kPPtrTextureType[] = "PPtr<Texture>";
constexpr int kFlowFlags = 0x200000; // the meta flag of "Vector2f" and "ColorRGBA" nodes

bool LinearColorSpace() { return GetActiveColorSpace() == 1; }

// The class check guards the cast: an id that resolves to an object of another class gives null,
// not a mistyped pointer.
Texture* ResolveTexture(int32_t instanceID)
{
    Object* object = PPtrBase::Dereference(instanceID);
    return object != nullptr && object->IsDerivedFrom(Texture::kClassID) ? static_cast<Texture*>(object) : nullptr;
}

// Gives the material's own shader only and never falls back on the default shader; GetShader adds
// that step. The state hashes, GetTag and the defaults added before writing rely on this
// difference.
Shader* ResolveShader(int32_t instanceID)
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    if (services == nullptr || instanceID == 0)
        return nullptr;
    return services->asShader(PPtrBase::Dereference(instanceID));
}

Shader* DefaultShader()
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    return services != nullptr ? services->getDefaultShader() : nullptr;
}

// Accepts null and passes it on, so RuntimeOf(ResolveShader(id)) needs a single check at the end.
// A result that is not null also proves that the services exist.
Velquin::RuntimeShader* RuntimeOf(const Shader* shader)
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    return services != nullptr && shader != nullptr ? services->getRuntimeShader(shader) : nullptr;
}

Object* ObjectOf(Shader* shader)
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    return services != nullptr && shader != nullptr ? services->asObject(shader) : nullptr;
}

// The keyword mask of the material ORed into the drawing set for one call, restored on every way out.
class KeywordScope
{
public:
    explicit KeywordScope(ShaderKeywordSet mask) : m_Saved(g_ShaderKeywords) { g_ShaderKeywords |= mask; }
    ~KeywordScope() { g_ShaderKeywords = m_Saved; }
    // A copy would run the destructor a second time and could put an outdated mask back into
    // g_ShaderKeywords.
    KeywordScope(const KeywordScope&) = delete;
    KeywordScope& operator=(const KeywordScope&) = delete;

private:
    ShaderKeywordSet m_Saved;
};

// --- stored form of the saved properties

struct Vector2Field
{
    // Points into the caller's pair, so reading writes straight into it and nothing has to be
    // copied back. The field must not outlive that pair.
    float* value;
    static std::string GetTypeString() { return "Vector2f"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value[0], "x");
        transfer.Transfer(value[1], "y");
    }
};

struct TexEnvField
{
    VornaTexEnv env;
    static std::string GetTypeString() { return "VornaTexEnv"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        NamedReference<kPPtrTextureType> texture{env.m_Texture};
        transfer.Transfer(texture, "m_Texture");
        // The reference wrapper holds its own copy of the id, so a value that was read or remapped
        // has to be copied back. Scale and offset need no such step, because their fields point
        // into env.
        env.m_Texture = texture.instanceID;
        Vector2Field scale{env.m_Scale};
        Vector2Field offset{env.m_Offset};
        transfer.Transfer(scale, "m_Scale", kFlowFlags);
        transfer.Transfer(offset, "m_Offset", kFlowFlags);
    }
};

struct ColorField
{
    ColorRGBAf color;
    static std::string GetTypeString() { return "ColorRGBA"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(color.r, "r");
        transfer.Transfer(color.g, "g");
        transfer.Transfer(color.b, "b");
        transfer.Transfer(color.a, "a");
    }
};

template <class Field>
struct PropertyPair
{
    FastPropertyName first;
    Field second{};
    static std::string GetTypeString() { return "pair"; }
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(first, "first");
        // Colours carry the flag on the pair's second node. A texture environment sets it on its
        // inner scale and offset nodes instead, and a float has none.
        if constexpr (std::is_same_v<Field, ColorField>)
            transfer.Transfer(second, "second", kFlowFlags);
        else
            transfer.Transfer(second, "second");
    }
};

// Wraps a map value in the type that knows its stored form; FromField is the inverse. Floats pass
// through both unchanged, so their pairs hold the bare number.
template <class Value>
auto ToField(const Value& value)
{
    if constexpr (std::is_same_v<Value, VornaTexEnv>)
        return TexEnvField{value};
    else if constexpr (std::is_same_v<Value, ColorRGBAf>)
        return ColorField{value};
    else
        return value;
}

template <class Value, class Field>
Value FromField(const Field& field)
{
    if constexpr (std::is_same_v<Value, VornaTexEnv>)
        return field.env;
    else if constexpr (std::is_same_v<Value, ColorRGBAf>)
        return field.color;
    else
        return field;
}

// A map as "map" of "pair": written sorted by name; read cleared, the first of two equal names kept.
template <class TransferFunction, class Value>
void TransferPropertyMap(TransferFunction& transfer, std::map<FastPropertyName, Value>& map, const char* name)
{
    using Field = decltype(ToField(std::declval<Value>()));
    // The transfer works on a vector of pairs because the keys of a map are const and cannot be
    // read into.
    std::vector<PropertyPair<Field>> entries;
    if (!transfer.IsReading())
    {
        for (const auto& [key, value] : map)
            entries.push_back(PropertyPair<Field>{key, ToField(value)});
        // The map is ordered by FastPropertyName's comparison, while the written order follows the
        // text of the names: "_Color" comes before "_MainTex". Other transfers that do not read
        // see the map's own order.
        if (transfer.IsWriting())
            std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b)
                             { return std::strcmp(a.first.GetName(), b.first.GetName()) < 0; });
    }
    TransferArrayAs(transfer, entries, name, "map", 0, 8);
    if (transfer.IsReading())
    {
        map.clear();
        for (const auto& entry : entries)
            map.emplace(entry.first, FromField<Value>(entry.second));
    }
    else if constexpr (requires { transfer.IsRemapping(); })
    {
        // Remapping changes the ids inside the copied pairs. Without this step the map would keep
        // the old texture ids. The compile-time test around it lets transfer classes without
        // IsRemapping use the function too.
        if (transfer.IsRemapping())
            for (const auto& entry : entries)
                map[entry.first] = FromField<Value>(entry.second);
    }
}

// "m_ShaderKeywords": a "vector" of strings, each aligned to 4 bytes after it.
template <class TransferFunction>
void TransferKeywords(TransferFunction& transfer, std::vector<std::string>& keywords)
{
    // A transfer with BeginArrayNode is shown the layout through one sample element, not the
    // contents of the list.
    if constexpr (requires { transfer.BeginArrayNode("Array", std::string(), nullptr, 0); })
    {
        transfer.BeginNode("m_ShaderKeywords", "vector", &keywords, 0);
        transfer.BeginArrayNode("Array", "Array", nullptr, 0);
        std::string element;
        transfer.Transfer(element, "data", kAlignBytesFlag);
        transfer.EndArrayNode();
        transfer.EndNode();
    }
    else
    {
        // A transfer that is neither writing nor reading skips the count and still visits the
        // keywords already in the list.
        if (transfer.IsWriting())
        {
            int32_t count = int32_t(keywords.size());
            transfer.Transfer(count, "size");
        }
        else if (transfer.IsReading())
        {
            int32_t count = 0;
            transfer.Transfer(count, "size");
            // The count is checked before the list is sized: 1000 strings need at least 4000
            // bytes, so with 200 bytes left the count is refused and no keyword is read. The
            // product is taken in 64 bits, since a count of 0x40000000 times 4 would wrap to 0 in
            // 32 bits. Transfers without such a cursor skip the check.
            if constexpr (requires { transfer.GetCursor().GetRemaining(); })
            {
                // Each string takes at least its 4-byte length.
                if (count < 0 || uint64_t(count) * 4 > transfer.GetCursor().GetRemaining())
                {
                    transfer.GetCursor().CheckRange(transfer.GetCursor().GetPosition(), UINT64_MAX);
                    count = 0;
                }
            }
            keywords.assign(size_t(count), std::string());
        }
        for (std::string& keyword : keywords)
            transfer.Transfer(keyword, "data", kAlignBytesFlag);
    }
}
} // namespace

// ---- VornaPropertySheet

template <class TransferFunction>
void VornaPropertySheet::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(2);
    // Binary transfers run through the maps in call order, so changing the order would break the
    // match with data already stored.
    TransferPropertyMap(transfer, m_TexEnvs, "m_TexEnvs");
    TransferPropertyMap(transfer, m_Floats, "m_Floats");
    TransferPropertyMap(transfer, m_Colors, "m_Colors");
}

void VornaPropertySheet::Clear()
{
    m_TexEnvs.clear();
    m_Floats.clear();
    m_Colors.clear();
}

// Adds an entry for each property the shader declares and the material lacks. emplace leaves
// existing entries alone, so a saved value beats the shader's default and calling this again
// changes nothing that is already there.
void VornaPropertySheet::AddShaderDefaults(const Velquin::PropertySheet& defaults)
{
    // The defaults also list the scale-offset and texel-size vectors that belong to texture
    // environments. They are recognised by the address of their storage and left out below;
    // otherwise they would be saved as colours.
    std::set<const float*> companions;
    for (const auto& [name, entry] : defaults.GetTexEnvs())
    {
        companions.insert(entry.scaleOffset);
        companions.insert(entry.texelSize);
    }
    for (const auto& [name, value] : defaults.GetFloats())
        m_Floats.emplace(FastPropertyName{name}, value);
    for (const auto& [name, value] : defaults.GetVectors())
    {
        if (companions.count(value.data()) == 0)
            m_Colors.emplace(FastPropertyName{name}, ColorRGBAf(value[0], value[1], value[2], value[3]));
    }
    for (const auto& [name, entry] : defaults.GetTexEnvs())
    {
        VornaTexEnv env;
        if (entry.texEnv != nullptr)
        {
            // Scale sits on the diagonal of the 4x4 matrix and offset in its last column, stored
            // column by column. A scale of (2, 3) with offset (0.5, 0.25) has m[0] = 2, m[5] = 3,
            // m[12] = 0.5 and m[13] = 0.25.
            const float* m = entry.texEnv->m_Matrix;
            env.m_Scale[0] = m[0];
            env.m_Scale[1] = m[5];
            env.m_Offset[0] = m[12];
            env.m_Offset[1] = m[13];
        }
        m_TexEnvs.emplace(FastPropertyName{name}, env);
    }
}

// Copies the saved values into a sheet, skipping names the sheet does not hold. Skipped entries
// stay in the saved properties, so values from an earlier shader come back when that shader is set
// again.
void VornaPropertySheet::ApplyTo(Velquin::PropertySheet& sheet) const
{
    for (const auto& [name, value] : m_Floats)
        if (sheet.GetFloats().count(name.index) != 0)
            sheet.SetFloat(name.index, value);
    const bool linear = LinearColorSpace();
    for (const auto& [name, color] : m_Colors)
    {
        if (sheet.GetVectors().count(name.index) == 0)
            continue;
        float v[4] = {color.r, color.g, color.b, color.a};
        // Only properties the sheet marks as colours are converted, and only red, green and blue;
        // alpha and plain vectors go in as saved. The saved colour itself stays unconverted, so a
        // rebuild never converts it twice.
        if (linear && sheet.IsColorProperty(name.index))
            for (int c = 0; c < 3; ++c)
                v[c] = GammaToLinearSpace(v[c]);
        sheet.SetVector(name.index, v);
    }
    for (const auto& [name, env] : m_TexEnvs)
    {
        if (sheet.GetTexEnvs().count(name.index) == 0)
            continue;
        SetSheetTextureWithScaleOffset(sheet, name.index, ResolveTexture(env.m_Texture), env.m_Scale[0],
                                       env.m_Scale[1], env.m_Offset[0], env.m_Offset[1]);
    }
}

// Inserting a range into a map does not overwrite: for a name present in both, this sheet's value
// stays.
void VornaPropertySheet::AddMissingFrom(const VornaPropertySheet& other)
{
    m_TexEnvs.insert(other.m_TexEnvs.begin(), other.m_TexEnvs.end());
    m_Floats.insert(other.m_Floats.begin(), other.m_Floats.end());
    m_Colors.insert(other.m_Colors.begin(), other.m_Colors.end());
}

// ---- Material: life cycle and stored form

Material::Material(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

Material::~Material()
{
    ReleaseSheet();
    ClearPassCache();
}

template <class TransferFunction>
void Material::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(3);
    NamedObject::Transfer(transfer);
    // The wrapper gives the id its stored reference type; the copy back below makes a read or
    // remapped id take effect.
    NamedReference<kPPtrShaderType> shader{m_Shader};
    transfer.Transfer(shader, "m_Shader");
    m_Shader = shader.instanceID;
    TransferKeywords(transfer, m_ShaderKeywords);
    transfer.Transfer(m_CustomRenderQueue, "m_CustomRenderQueue");
    // Must come before the saved properties are transferred, so that the defaults reach the
    // written data.
    if (transfer.IsWriting())
        AddShaderDefaultsBeforeWrite();
    transfer.Transfer(m_SavedProperties, "m_SavedProperties");
}

void Material::AddShaderDefaultsBeforeWrite()
{
    // A material with a sheet got its defaults merged when BuildPropertySheet ran. Without a
    // sheet, only the material's own shader is asked, so the default shader's properties are not
    // added here.
    if (m_Sheet != nullptr)
        return;
    Velquin::RuntimeShader* runtime = RuntimeOf(ResolveShader(m_Shader));
    if (runtime != nullptr && runtime->GetDefaultProperties() != nullptr)
        m_SavedProperties.AddShaderDefaults(*runtime->GetDefaultProperties());
}

void Material::Reset()
{
    NamedObject::Reset();
    m_CustomRenderQueue = -1;
    ReleaseSheet();
    m_PropertiesChanged = true;
    m_SavedProperties.Clear();
    // With neither shader there is nothing to build a sheet from, and the saved properties stay
    // empty. m_Shader itself survives a reset.
    if (ResolveShader(m_Shader) == nullptr && DefaultShader() == nullptr)
        return;
    // The mask comes first: building the sheet ends in UpdateStateHashes, which hashes with
    // m_ShaderKeywordSet.
    UpdateKeywordMask();
    BuildPropertySheet();
}

// Reading fills only the shader id, the keyword names, the queue and the saved properties. The
// mask, the sheet and the hashes are derived from those, so they are rebuilt here, the mask first
// because the hashes use it.
void Material::AwakeAfterLoad(int awakeMode)
{
    NamedObject::AwakeAfterLoad(awakeMode);
    UpdateKeywordMask();
    ReleaseSheet();
    m_PropertiesChanged = true;
    BuildPropertySheet();
}

int Material::GetMemoryUsage() const
{
    return NamedObject::GetMemoryUsage() + (m_Sheet != nullptr ? int(m_Sheet->GetMemoryUsage()) : 0);
}

// ---- creation

Material* Material::CreateBlank(int awakeMode, MemoryLabel label)
{
    auto* material = static_cast<Material*>(CreateObjectOfClass(kClassID, 0, label, kCreateObjectDefault));
    if (material == nullptr)
        return nullptr;
    // Reset gives the queue and saved properties their starting values before AwakeAfterLoad
    // derives the mask and the sheet from them.
    material->Reset();
    material->AwakeAfterLoad(awakeMode);
    return material;
}

Material* Material::CreateMaterial(Shader* shader, int hideFlags)
{
    Material* material = CreateBlank(kInstantiateOrCreateFromCodeAwakeFromLoad, VORNA_MEMLABEL(BaseObject));
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    if (Object* object = ObjectOf(shader))
    {
        material->SetName(object->GetName());
        material->m_Shader = object->GetInstanceID();
    }
    // CreateBlank built its sheet while m_Shader was still unset, thus from the default shader if
    // there was one. The rebuild switches to the given shader; with a null shader the material
    // stays on the default.
    material->BuildPropertySheet();
    return material;
}

Material* Material::CreateMaterialCopy(const Material& source, int hideFlags)
{
    Material* material = CreateBlank(kInstantiateOrCreateFromCodeAwakeFromLoad, VORNA_MEMLABEL(BaseObject));
    if (material == nullptr)
        return nullptr;
    material->SetHideFlags(hideFlags);
    material->SetName(source.GetName());
    material->m_Shader = source.m_Shader;
    material->m_SavedProperties.AddMissingFrom(source.m_SavedProperties);
    // The sheet from CreateBlank predates the source's shader id and values, so it has to be built
    // again.
    material->BuildPropertySheet();
    return material;
}

Material* Material::GetDefaultMaterial()
{
    // The instance id is kept, not a pointer. If the material has been destroyed, or the id now
    // belongs to another class, the lookup fails the test below and a new material is made.
    static int32_t s_DefaultMaterial = 0;
    Object* object = FindObjectByInstanceID(s_DefaultMaterial);
    if (object != nullptr && object->VirtualGetClassID() == kClassID)
        return static_cast<Material*>(object);
    // Tries the shader named "Diffuse", then the default shader. If both are missing,
    // CreateMaterial still returns a material, just without a shader.
    const ShaderAssetServices* services = FindShaderAssetServices();
    Shader* shader = services != nullptr ? services->findShader("Diffuse") : nullptr;
    if (shader == nullptr)
        shader = DefaultShader();
    Material* material = CreateMaterial(shader, kHideAndDontSave);
    s_DefaultMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

Material* Material::GetSharedEmptyMaterial()
{
    // Held by instance id for the same reason as the default material, so a destroyed one is
    // replaced on the next call. It is given no shader of its own.
    static int32_t s_EmptyMaterial = 0;
    Object* object = FindObjectByInstanceID(s_EmptyMaterial);
    if (object != nullptr && object->VirtualGetClassID() == kClassID)
        return static_cast<Material*>(object);
    Material* material = CreateBlank(kInstantiateOrCreateFromCodeAwakeFromLoad, VORNA_MEMLABEL(BaseObject));
    if (material != nullptr)
        material->SetHideFlags(kHideAndDontSave);
    s_EmptyMaterial = material != nullptr ? material->GetInstanceID() : 0;
    return material;
}

Material* Material::GetInstantiatedMaterial(Material* material, const Object& renderer, int flags)
{
    if (material == nullptr)
        material = GetDefaultMaterial();
    if (material == nullptr)
        return nullptr;
    // A material already owned by this renderer is returned as it is, so repeated calls do not
    // pile up copies. For renderer 120, "Rock" becomes "Rock (Instance)" with owner 120, and
    // passing that copy again returns it. Passing it for renderer 121 makes "Rock (Instance)
    // (Instance)" with owner 121.
    if (material->m_InstanceOwner == renderer.GetInstanceID())
        return material;
    // Bit 0 of flags silences the message; the copy is made either way.
    if ((flags & 1) == 0 && !IsPlayMode())
        LogMessage("Instantiating material due to calling renderer.material during edit mode. This will leak materials "
                   "into the scene. You most likely want to use renderer.sharedMaterial instead.",
                   0, "", 0, 1, renderer.GetInstanceID());
    Material* copy = CreateBlank(kInstantiateOrCreateFromCodeAwakeFromLoad, VORNA_MEMLABEL(BaseObject));
    if (copy == nullptr)
        return nullptr;
    copy->SetName((std::string(material->GetName()) + " (Instance)").c_str());
    copy->m_Shader = material->m_Shader;
    copy->m_InstanceOwner = renderer.GetInstanceID();
    if (material->m_Sheet != nullptr)
    {
        // CreateBlank may have built a sheet from the default shader, which must be released
        // before it is replaced. Copying the source's sheet, not rebuilding it, also keeps values
        // that live only there, such as matrices.
        copy->ReleaseSheet();
        copy->m_Sheet = new Velquin::PropertySheet(*material->m_Sheet);
        // The copied sheet has to report to the copy's own flag, not to that of the source
        // material.
        copy->m_Sheet->SetOwnerChangedFlag(&copy->m_PropertiesChanged);
    }
    copy->m_CustomRenderQueue = material->m_CustomRenderQueue;
    copy->m_SavedProperties = material->m_SavedProperties;
    copy->m_ShaderKeywords = material->m_ShaderKeywords;
    // The mask and hashes are copied, not computed again, since the shader, keywords and sheet
    // values they come from are the same.
    copy->m_ShaderKeywordSet = material->m_ShaderKeywordSet;
    copy->m_ShadowCasterHash = material->m_ShadowCasterHash;
    copy->m_ShadowCollectorHash = material->m_ShadowCollectorHash;
    copy->m_StateKeyHash = material->m_StateKeyHash;
    copy->m_PropertiesChanged = true;
    return copy;
}

// ---- shader, queue and sheet

Shader* Material::GetShader() const
{
    // When the own shader does not resolve, the default shader stands in, but m_Shader is left
    // alone. The material therefore uses its own shader once the id resolves.
    Shader* shader = ResolveShader(m_Shader);
    return shader != nullptr ? shader : DefaultShader();
}

Velquin::RuntimeShader* Material::GetRuntimeShader() const { return RuntimeOf(GetShader()); }

void Material::SetShader(Shader* shader)
{
    Object* object = ObjectOf(shader);
    if (object == nullptr)
    {
        m_Shader = 0;
        return;
    }
    // The id must be set before the rebuild, which looks the shader up through it. Saved values
    // whose names the new shader also has carry over into the new sheet. The pass cache goes last,
    // since its records were made for the old shader.
    m_Shader = object->GetInstanceID();
    BuildPropertySheet();
    ClearPassCache();
}

// Gives up this material's reference and clears the pointer, which is what makes EnsureSheet build
// a new sheet. Values held only in the sheet are lost: matrices, and names without a saved entry.
void Material::ReleaseSheet()
{
    if (m_Sheet != nullptr)
        m_Sheet->Release();
    m_Sheet = nullptr;
}

// Replaces the sheet with a new one from the shader in use. The defaults enter the saved
// properties before ApplyTo, so the sheet receives saved values where they exist and defaults
// elsewhere. The hashes come last because they read the finished sheet. Without a runtime shader
// m_Sheet stays null, which callers must expect.
void Material::BuildPropertySheet()
{
    ReleaseSheet();
    Velquin::RuntimeShader* runtime = GetRuntimeShader();
    if (runtime == nullptr)
        return;
    m_Sheet = runtime->MakeProperties();
    m_Sheet->SetOwnerChangedFlag(&m_PropertiesChanged);
    if (runtime->GetDefaultProperties() != nullptr)
        m_SavedProperties.AddShaderDefaults(*runtime->GetDefaultProperties());
    m_SavedProperties.ApplyTo(*m_Sheet);
    UpdateStateHashes();
}

// Const so that getters can build the sheet on first use; this may also add shader defaults to the
// saved properties. m_Sheet can still be null afterwards, so callers test it.
void Material::EnsureSheet() const
{
    if (m_Sheet == nullptr)
        const_cast<Material*>(this)->BuildPropertySheet();
}

// Unlike BuildPropertySheet this makes no new sheet; the next EnsureSheet builds one from the
// saved properties.
void Material::DiscardPropertySheet()
{
    ReleaseSheet();
    m_PropertiesChanged = true;
}

int Material::GetRenderQueue() const
{
    // A negative value, such as the -1 set by Reset, leaves the choice to the shader. Zero is a
    // valid custom queue.
    if (m_CustomRenderQueue >= 0)
        return m_CustomRenderQueue;
    Velquin::RuntimeShader* runtime = GetRuntimeShader();
    return runtime != nullptr ? runtime->GetQueue() : 2000;
}

int Material::GetPassCount() const
{
    Velquin::RuntimeShader* runtime = GetRuntimeShader();
    // A shader without subshaders has no active one to ask, so this test has to come before
    // GetActiveSubShader.
    if (runtime == nullptr || runtime->GetSubShaders().empty())
        return 0;
    return runtime->GetActiveSubShader().GetPassCount();
}

std::string Material::GetTag(const std::string& tag, bool searchFallbacks, const std::string& defaultValue) const
{
    // Asks the material's own shader only: when it does not resolve, the answer is defaultValue
    // even if GetShader would supply the default shader.
    Velquin::RuntimeShader* runtime = RuntimeOf(ResolveShader(m_Shader));
    if (runtime == nullptr)
        return defaultValue;
    const int value = runtime->GetTag(Velquin::GetShaderTagID(tag.c_str()), searchFallbacks);
    const char* text = value >= 0 ? Velquin::GetShaderTagName(value) : nullptr;
    return text != nullptr ? std::string(text) : defaultValue;
}

bool Material::HasProperty(int32_t name) const
{
    // Once there is a sheet, it alone decides: a name left in the saved properties by another
    // shader answers false. The three saved maps are searched only while no shader exists.
    EnsureSheet();
    if (m_Sheet != nullptr)
        return m_Sheet->HasProperty(name);
    const FastPropertyName key{name};
    return m_SavedProperties.m_Floats.count(key) != 0 || m_SavedProperties.m_Colors.count(key) != 0 ||
           m_SavedProperties.m_TexEnvs.count(key) != 0;
}

// ---- setters

void Material::SetFloat(int32_t name, float value)
{
    const FastPropertyName key{name};
    // The saved entry is updated before EnsureSheet, because building a sheet copies the saved
    // values into it. A name without a saved entry gets its value in the sheet only and loses it
    // on the next rebuild.
    auto saved = m_SavedProperties.m_Floats.find(key);
    if (saved != m_SavedProperties.m_Floats.end())
        saved->second = value;
    EnsureSheet();
    if (m_Sheet != nullptr)
        m_Sheet->SetFloat(name, value);
    else
        // Without any shader nothing declares the names: the saved properties keep what code sets.
        m_SavedProperties.m_Floats[key] = value;
    m_PropertiesChanged = true;
    // Has to follow the write to the sheet, since the hashes are computed from the sheet's values.
    UpdateStateHashesForProperty(name);
}

void Material::SetColor(int32_t name, const ColorRGBAf& color)
{
    const FastPropertyName key{name};
    auto saved = m_SavedProperties.m_Colors.find(key);
    if (saved != m_SavedProperties.m_Colors.end())
        saved->second = color;
    EnsureSheet();
    if (m_Sheet != nullptr)
    {
        // The sheet receives the linear value while the saved entry keeps the colour as given;
        // GetColor converts back when it reads the sheet.
        float v[4] = {color.r, color.g, color.b, color.a};
        if (m_Sheet->IsColorProperty(name) && LinearColorSpace())
            for (int c = 0; c < 3; ++c)
                v[c] = GammaToLinearSpace(v[c]);
        m_Sheet->SetVector(name, v);
    }
    else
        m_SavedProperties.m_Colors[key] = color;
    m_PropertiesChanged = true;
    UpdateStateHashesForProperty(name);
}

void Material::SetColorIndexed(int32_t name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    const FastPropertyName key{name};
    auto saved = m_SavedProperties.m_Colors.find(key);
    // Indexes from r through the four floats, so ColorRGBAf must keep r, g, b and a next to each
    // other: component 2 writes b.
    if (saved != m_SavedProperties.m_Colors.end())
        (&saved->second.r)[component] = value;
    EnsureSheet();
    if (m_Sheet != nullptr)
    {
        const float stored = m_Sheet->IsColorProperty(name) && LinearColorSpace() ? GammaToLinearSpace(value) : value;
        m_Sheet->SetVectorComponent(name, component, stored);
    }
    m_PropertiesChanged = true;
    UpdateStateHashesForProperty(name);
}

// The saved properties hold no matrices. A matrix therefore lives in the sheet alone, is not
// serialized and is gone after ReleaseSheet; without a sheet nothing is stored.
void Material::SetMatrix(int32_t name, const float matrix[16])
{
    EnsureSheet();
    if (m_Sheet != nullptr)
        m_Sheet->SetMatrix(name, matrix);
    m_PropertiesChanged = true;
    UpdateStateHashesForProperty(name);
}

// Records what the sheet holds under a name so that it can be put back: kind 0 is a float, 1 a
// vector and any other a float array of up to 16 values. It needs a sheet and must run before the
// new value is written. Vectors are captured as the sheet stores them, so colours may already be
// linear and must not be converted again on the way back.
void Material::RememberOverride(int32_t name, uint8_t kind)
{
    PropertyOverride undo{};
    undo.name = name;
    undo.kind = kind;
    if (kind == 0)
    {
        auto it = m_Sheet->GetFloats().find(name);
        undo.existed = it != m_Sheet->GetFloats().end();
        undo.count = 1;
        undo.values[0] = undo.existed ? it->second : 0.0f;
    }
    else if (kind == 1)
    {
        auto it = m_Sheet->GetVectors().find(name);
        undo.existed = it != m_Sheet->GetVectors().end();
        undo.count = 4;
        if (undo.existed)
            std::memcpy(undo.values, &it->second[0], sizeof(float) * 4);
    }
    else
    {
        int count = 0;
        const float* values = m_Sheet->GetFloatArray(name, &count);
        // When the name was absent, existed is false and restoring erases it, so the override
        // leaves no trace in the sheet.
        undo.existed = values != nullptr;
        undo.count = std::min(count, 16);
        if (undo.existed && undo.count > 0)
            std::memcpy(undo.values, values, sizeof(float) * size_t(undo.count));
    }
    m_Overrides.push_back(undo);
}

// The counterpart of RememberOverride for a material without a sheet: it records the old saved
// value and writes the new one in a single call. The saved flag tells RestorePropertyOverrides to
// undo it in the saved properties, not in a sheet. Colours are kept unconverted, as everywhere in
// those maps.
void Material::OverrideSavedProperty(int32_t name, uint8_t kind, const float* values)
{
    PropertyOverride undo{};
    undo.name = name;
    undo.kind = kind;
    undo.saved = true;
    const FastPropertyName key{name};
    if (kind == 0)
    {
        auto it = m_SavedProperties.m_Floats.find(key);
        undo.existed = it != m_SavedProperties.m_Floats.end();
        undo.count = 1;
        undo.values[0] = undo.existed ? it->second : 0.0f;
        m_SavedProperties.m_Floats[key] = values[0];
    }
    else if (kind == 1)
    {
        auto it = m_SavedProperties.m_Colors.find(key);
        undo.existed = it != m_SavedProperties.m_Colors.end();
        undo.count = 4;
        if (undo.existed)
            std::memcpy(undo.values, &it->second.r, sizeof(float) * 4);
        m_SavedProperties.m_Colors[key] = ColorRGBAf(values[0], values[1], values[2], values[3]);
    }
    else
        return; // the saved properties hold no matrices
    m_Overrides.push_back(undo);
    m_PropertiesChanged = true;
}

void Material::OverrideFloat(int32_t name, float value)
{
    EnsureSheet();
    if (m_Sheet == nullptr)
        return OverrideSavedProperty(name, 0, &value);
    // Recorded before the write, or the undo entry would hold the new value. Unlike SetFloat, the
    // saved entry is left alone, so with a sheet present the override does not reach the stored
    // form.
    RememberOverride(name, 0);
    m_Sheet->SetFloat(name, value);
    m_PropertiesChanged = true;
    UpdateStateHashesForProperty(name);
}

void Material::OverrideColor(int32_t name, const ColorRGBAf& color)
{
    EnsureSheet();
    if (m_Sheet == nullptr)
    {
        // The saved properties take the colour unconverted; the conversion further down applies to
        // the sheet alone.
        const float given[4] = {color.r, color.g, color.b, color.a};
        return OverrideSavedProperty(name, 1, given);
    }
    RememberOverride(name, 1);
    float v[4] = {color.r, color.g, color.b, color.a};
    if (m_Sheet->IsColorProperty(name) && LinearColorSpace())
        for (int c = 0; c < 3; ++c)
            v[c] = GammaToLinearSpace(v[c]);
    m_Sheet->SetVector(name, v);
    m_PropertiesChanged = true;
    UpdateStateHashesForProperty(name);
}

void Material::OverrideMatrix(int32_t name, const float matrix[16])
{
    EnsureSheet();
    if (m_Sheet == nullptr)
        return;
    RememberOverride(name, 2);
    m_Sheet->SetMatrix(name, matrix);
    m_PropertiesChanged = true;
    UpdateStateHashesForProperty(name);
}

void Material::RestorePropertyOverrides()
{
    if (m_Overrides.empty())
        return;
    // Newest first, so a name overridden twice ends with the value it had before the first override.
    for (auto it = m_Overrides.rbegin(); it != m_Overrides.rend(); ++it)
    {
        // A float of 1 overridden with 5 and then 7 leaves two records holding 1 and 5. Going
        // backwards writes 5, then 1.
        const PropertyOverride& undo = *it;
        if (undo.saved)
        {
            const FastPropertyName key{undo.name};
            if (undo.kind == 0 && undo.existed)
                m_SavedProperties.m_Floats[key] = undo.values[0];
            else if (undo.kind == 0)
                m_SavedProperties.m_Floats.erase(key);
            else if (undo.existed)
                m_SavedProperties.m_Colors[key] =
                    ColorRGBAf(undo.values[0], undo.values[1], undo.values[2], undo.values[3]);
            else
                m_SavedProperties.m_Colors.erase(key);
            continue;
        }
        if (m_Sheet == nullptr)
            continue; // the sheet the value went into is gone
        if (undo.kind == 0)
        {
            if (undo.existed)
                m_Sheet->SetFloat(undo.name, undo.values[0]);
            else
                m_Sheet->EraseFloat(undo.name);
        }
        else if (undo.kind == 1)
        {
            // The recorded vector is already in the sheet's colour space, so it goes back without
            // conversion.
            if (undo.existed)
                m_Sheet->SetVector(undo.name, undo.values);
            else
                m_Sheet->EraseVector(undo.name);
        }
        else if (undo.existed)
            m_Sheet->SetFloatArray(undo.name, undo.count, undo.values);
        else
            m_Sheet->EraseFloatArray(undo.name);
    }
    // Runs after all values are back, so no hash is computed from a half-restored sheet, and
    // before the list of names is cleared.
    for (const PropertyOverride& undo : m_Overrides)
        UpdateStateHashesForProperty(undo.name);
    m_Overrides.clear();
    m_PropertiesChanged = true;
}

void Material::SetTexture(int32_t name, Texture* texture)
{
    const FastPropertyName key{name};
    auto saved = m_SavedProperties.m_TexEnvs.find(key);
    // The saved entry holds an instance id, 0 for no texture. GetTexture reads this entry, so it
    // decides what a later call returns.
    if (saved != m_SavedProperties.m_TexEnvs.end())
        saved->second.m_Texture = texture != nullptr ? texture->GetInstanceID() : 0;
    else if (m_Sheet == nullptr && GetRuntimeShader() == nullptr)
        m_SavedProperties.m_TexEnvs[key].m_Texture = texture != nullptr ? texture->GetInstanceID() : 0;
    if (RuntimeOf(ResolveShader(m_Shader)) == nullptr)
        return;
    EnsureSheet();
    if (m_Sheet == nullptr)
        return;
    SetSheetTexture(*m_Sheet, name, texture);
    m_PropertiesChanged = true;
    UpdateStateHashesForProperty(name);
}

// Shared by the offset and scale setters. The saved pair changes before EnsureSheet, so a sheet
// built at that moment already contains the new values.
void Material::SetTexEnvPair(int32_t name, bool offset, float x, float y)
{
    auto saved = m_SavedProperties.m_TexEnvs.find(FastPropertyName{name});
    if (saved != m_SavedProperties.m_TexEnvs.end())
    {
        float* pair = offset ? saved->second.m_Offset : saved->second.m_Scale;
        pair[0] = x;
        pair[1] = y;
    }
    EnsureSheet();
    if (m_Sheet != nullptr)
    {
        if (offset)
            m_Sheet->SetTextureOffset(name, x, y);
        else
            m_Sheet->SetTextureScale(name, x, y);
    }
    m_PropertiesChanged = true;
    UpdateStateHashesForProperty(name);
}

void Material::SetTextureOffset(int32_t name, float x, float y) { SetTexEnvPair(name, true, x, y); }

void Material::SetTextureScale(int32_t name, float x, float y) { SetTexEnvPair(name, false, x, y); }

void Material::SetTextureScaleOffsetComponent(int32_t name, int component, float value)
{
    if (component < 0 || component > 3)
        return;
    auto saved = m_SavedProperties.m_TexEnvs.find(FastPropertyName{name});
    if (saved != m_SavedProperties.m_TexEnvs.end())
    {
        // Components 0 and 1 are the scale's x and y, 2 and 3 the offset's: component 3 writes
        // m_Offset[1].
        float* target = component < 2 ? &saved->second.m_Scale[component] : &saved->second.m_Offset[component - 2];
        *target = value;
    }
    EnsureSheet();
    if (m_Sheet != nullptr)
        m_Sheet->SetTextureScaleOffsetComponent(name, component, value);
    m_PropertiesChanged = true;
    UpdateStateHashesForProperty(name);
}

void Material::SetShaderKeywords(const std::vector<std::string>& keywords)
{
    // The names are the stored form, the mask is derived from them and the hashes take the mask
    // in, so the three steps must stay in this order.
    m_ShaderKeywords = keywords;
    UpdateKeywordMask();
    UpdateStateHashes();
}

void Material::CopyPropertiesFromMaterial(Material& other)
{
    // Copying onto itself would release the sheet about to be copied and lose the values held only
    // there.
    if (&other == this)
        return;
    m_SavedProperties = other.m_SavedProperties;
    ReleaseSheet();
    // The source may not have built its sheet yet. Doing so here lets the copy start from complete
    // values; m_Shader, the keywords and the custom queue of this material do not change.
    other.EnsureSheet();
    if (other.m_Sheet != nullptr)
    {
        m_Sheet = new Velquin::PropertySheet(*other.m_Sheet);
        m_Sheet->SetOwnerChangedFlag(&m_PropertiesChanged);
    }
    m_PropertiesChanged = true;
    UpdateStateHashes();
}

void Material::CopyPropertiesFrom(const Material& other) { CopyPropertiesFromMaterial(const_cast<Material&>(other)); }

// ---- getters

float Material::GetFloat(int32_t name) const
{
    EnsureSheet();
    if (m_Sheet == nullptr)
    {
        auto saved = m_SavedProperties.m_Floats.find(FastPropertyName{name});
        return saved != m_SavedProperties.m_Floats.end() ? saved->second : 0.0f;
    }
    auto it = m_Sheet->GetFloats().find(name);
    return it != m_Sheet->GetFloats().end() ? it->second : 0.0f;
}

ColorRGBAf Material::GetColor(int32_t name) const
{
    EnsureSheet();
    if (m_Sheet == nullptr)
    {
        auto saved = m_SavedProperties.m_Colors.find(FastPropertyName{name});
        return saved != m_SavedProperties.m_Colors.end() ? saved->second : ColorRGBAf(0, 0, 0, 0);
    }
    auto it = m_Sheet->GetVectors().find(name);
    if (it == m_Sheet->GetVectors().end())
        return ColorRGBAf(0, 0, 0, 0);
    // Reverses the conversion done by SetColor, so in linear space the caller gets back the colour
    // as it was set, apart from rounding. Alpha was not converted there and is not here.
    ColorRGBAf color(it->second[0], it->second[1], it->second[2], it->second[3]);
    if (m_Sheet->IsColorProperty(name) && LinearColorSpace())
    {
        color.r = LinearToGammaSpace(color.r);
        color.g = LinearToGammaSpace(color.g);
        color.b = LinearToGammaSpace(color.b);
    }
    return color;
}

Texture* Material::GetTexture(int32_t name) const
{
    // Building the sheet adds the shader's texture names to the saved properties, which is where
    // the texture is looked up even when a sheet exists.
    EnsureSheet();
    auto saved = m_SavedProperties.m_TexEnvs.find(FastPropertyName{name});
    return saved != m_SavedProperties.m_TexEnvs.end() ? ResolveTexture(saved->second.m_Texture) : nullptr;
}

namespace
{
// A texture environment's scale or offset: the sheet's environment, else the saved entry, else the default.
void ReadTexEnvPair(const Velquin::PropertySheet* sheet, const VornaPropertySheet& saved, int32_t name, bool offset,
                    float out[2])
{
    // Scale 1 and offset 0 leave texture coordinates unchanged, so an unknown name has no effect.
    out[0] = out[1] = offset ? 0.0f : 1.0f;
    if (const Velquin::TexEnv* env = sheet != nullptr ? sheet->GetTexEnv(name) : nullptr)
    {
        out[0] = offset ? env->m_Offset[0] : env->m_Scale[0];
        out[1] = offset ? env->m_Offset[1] : env->m_Scale[1];
        return;
    }
    auto entry = saved.m_TexEnvs.find(FastPropertyName{name});
    if (entry != saved.m_TexEnvs.end())
    {
        out[0] = offset ? entry->second.m_Offset[0] : entry->second.m_Scale[0];
        out[1] = offset ? entry->second.m_Offset[1] : entry->second.m_Scale[1];
    }
}
} // namespace

void Material::GetTextureOffset(int32_t name, float out[2]) const
{
    EnsureSheet();
    ReadTexEnvPair(m_Sheet, m_SavedProperties, name, true, out);
}

void Material::GetTextureScale(int32_t name, float out[2]) const
{
    EnsureSheet();
    ReadTexEnvPair(m_Sheet, m_SavedProperties, name, false, out);
}

const Velquin::PropertySheet& Material::GetProperties() const
{
    EnsureSheet();
    // Made once and never deleted, so the returned reference stays valid for the rest of the run.
    // A reference to the material's own sheet lasts only until that sheet is released.
    static const Velquin::PropertySheet* const s_Empty = new Velquin::PropertySheet();
    return m_Sheet != nullptr ? *m_Sheet : *s_Empty;
}

// ---- hashes and keywords

void Material::UpdateKeywordMask()
{
    // Starts from zero so that keywords removed from the list drop out. The mask feeds the hashes,
    // so callers refresh those afterwards.
    m_ShaderKeywordSet = 0;
    for (const std::string& keyword : m_ShaderKeywords)
        EnableShaderKeyword(m_ShaderKeywordSet, GetShaderKeywordIndex(keyword.c_str()));
}

// The ids, mask and hash are compared first because that is cheap; the sheets are compared value
// by value only when these agree. Pending overrides on either side answer false, except when a
// material is compared with itself.
bool Material::DrawsAlike(const Material& other) const
{
    if (this == &other)
        return true;
    if (m_Shader != other.m_Shader || m_ShaderKeywordSet != other.m_ShaderKeywordSet ||
        m_StateKeyHash != other.m_StateKeyHash || !m_Overrides.empty() || !other.m_Overrides.empty())
        return false;
    EnsureSheet();
    other.EnsureSheet();
    // Two materials without sheets count as alike; one with and one without do not.
    if (m_Sheet == nullptr || other.m_Sheet == nullptr)
        return m_Sheet == other.m_Sheet;
    return m_Sheet->HoldsSameValues(*other.m_Sheet);
}

void Material::UpdateStateHashes()
{
    // Cleared first, so a material without a runtime shader or sheet ends with hashes of 0, not
    // with those of its previous shader.
    m_ShadowCasterHash = m_ShadowCollectorHash = m_StateKeyHash = 0;
    const ShaderAssetServices* services = FindShaderAssetServices();
    Shader* shader = ResolveShader(m_Shader);
    Velquin::RuntimeShader* runtime = RuntimeOf(shader);
    if (runtime == nullptr || m_Sheet == nullptr)
        return;
    // services needs no test of its own: RuntimeOf returns null without services, and that case
    // has already returned.
    if (Velquin::Pass* caster = services->getShadowCasterPass(shader))
        m_ShadowCasterHash = caster->ComputeParametersHash(m_ShaderKeywordSet, m_Sheet);
    if (Velquin::Pass* collector = services->getShadowCollectorPass(shader))
        m_ShadowCollectorHash = collector->ComputeParametersHash(m_ShaderKeywordSet, m_Sheet);
    m_StateKeyHash = Velquin::HashFloatProperties(runtime->m_StatePropertyNames, m_Sheet);
    // The device states are made under the same key that ApplyPassOf later hands to the pass, so
    // the two must be updated together.
    runtime->CreateDeviceStates(int32_t(m_StateKeyHash), m_Sheet);
}

// The cheap form of UpdateStateHashes for one changed property: each hash is computed again only
// if its pass or the shader's state list depends on that name. It does not notice a changed
// keyword mask, which needs the full update.
void Material::UpdateStateHashesForProperty(int32_t name)
{
    const ShaderAssetServices* services = FindShaderAssetServices();
    Shader* shader = ResolveShader(m_Shader);
    Velquin::RuntimeShader* runtime = RuntimeOf(shader);
    if (runtime == nullptr || m_Sheet == nullptr)
        return;
    if (Velquin::Pass* caster = services->getShadowCasterPass(shader))
        if (caster->m_DependentProperties.ids.count(name) != 0)
            m_ShadowCasterHash = caster->ComputeParametersHash(m_ShaderKeywordSet, m_Sheet);
    if (Velquin::Pass* collector = services->getShadowCollectorPass(shader))
        if (collector->m_DependentProperties.ids.count(name) != 0)
            m_ShadowCollectorHash = collector->ComputeParametersHash(m_ShaderKeywordSet, m_Sheet);
    const std::vector<int32_t>& names = runtime->m_StatePropertyNames;
    if (std::find(names.begin(), names.end(), name) != names.end())
    {
        m_StateKeyHash = Velquin::HashFloatProperties(names, m_Sheet);
        runtime->CreateDeviceStates(int32_t(m_StateKeyHash), m_Sheet);
    }
}

// Releases the references held by the records but keeps the records. The loops take the pointers
// by reference and null them, so a second call, such as the one from the destructor, releases
// nothing twice.
void Material::ClearPassCache()
{
    for (PassCacheRecord& record : m_PassCache)
    {
        for (ThreadSharedObject*& entry : record.entries)
        {
            if (entry != nullptr)
                entry->Release();
            entry = nullptr;
        }
        for (ThreadSharedObject*& list : record.lists)
        {
            if (list != nullptr)
                list->Release();
            list = nullptr;
        }
    }
    // With the cache empty nothing outdated is left in it, so the flag starts over; SetPass clears
    // again only after the next change.
    m_PropertiesChanged = false;
}

namespace
{
template <class Action>
void ForEachMaterial(Action action)
{
    // The list is gathered before any action runs. An action must not destroy materials, since
    // later pointers in the list would then dangle.
    std::vector<Object*> objects;
    FindObjectsOfType(Material::kClassID, &objects, false);
    for (Object* object : objects)
        action(*static_cast<Material*>(object));
}
} // namespace

void Material::ClearAllPassCaches()
{
    ForEachMaterial([](Material& material) { material.ClearPassCache(); });
}

void Material::UpdateAllStateHashes()
{
    ForEachMaterial([](Material& material) { material.UpdateStateHashes(); });
}

// ---- drawing

const VertexChannelBindings* Material::ApplyPassOf(Velquin::Pass* pass, Velquin::RuntimeShader* runtime)
{
    if (pass == nullptr || runtime == nullptr)
        return nullptr;
    // Must come before m_StateKeyHash is read, because building the sheet computes that hash
    // again.
    EnsureSheet();
    return pass->ApplyPass(int32_t(m_StateKeyHash), m_Sheet, runtime);
}

namespace
{
// The pass of that index in the subshader of that index; null outside them.
Velquin::Pass* FindPass(const Velquin::RuntimeShader* runtime, int subShaderIndex, int passIndex)
{
    // An index equal to the number of subshaders is already outside: with two of them, 0 and 1 are
    // valid.
    if (runtime == nullptr || subShaderIndex < 0 || size_t(subShaderIndex) >= runtime->GetSubShaders().size())
        return nullptr;
    const Velquin::SubShader& subShader = *runtime->GetSubShaders()[size_t(subShaderIndex)];
    return passIndex >= 0 && passIndex < subShader.GetPassCount() ? subShader.GetPass(passIndex) : nullptr;
}
} // namespace

const VertexChannelBindings* Material::SetPass(int passIndex, int subShaderIndex)
{
    // Open until the function returns, so the pass is applied with the material's keywords added
    // to the global ones.
    KeywordScope keywords(m_ShaderKeywordSet);
    Velquin::RuntimeShader* runtime = GetRuntimeShader();
    EnsureSheet();
    // Changes since the last call make the cached records outdated; ClearPassCache releases them
    // and resets the flag.
    if (m_PropertiesChanged)
        ClearPassCache();
    EnsureSheet();
    return ApplyPassOf(FindPass(runtime, subShaderIndex, passIndex), runtime);
}

const VertexChannelBindings* Material::SetPassWithShader(int passIndex, Shader* shader, int subShaderIndex)
{
    // The shader in use goes through SetPass, which also looks after the pass cache. Another
    // shader is applied with this material's sheet and keywords and leaves the cache alone.
    if (shader == GetShader())
        return SetPass(passIndex, subShaderIndex);
    KeywordScope keywords(m_ShaderKeywordSet);
    Velquin::RuntimeShader* runtime = RuntimeOf(shader);
    return ApplyPassOf(FindPass(runtime, subShaderIndex, passIndex), runtime);
}

const VertexChannelBindings* Material::SetShadowCasterPassWithShader(Shader* shader, int subShaderIndex)
{
    KeywordScope keywords(m_ShaderKeywordSet);
    const ShaderAssetServices* services = FindShaderAssetServices();
    if (services == nullptr || shader == nullptr)
        return nullptr;
    // The services choose the pass to use for this shader; if they find none, ApplyPassOf returns
    // null and nothing is applied.
    return ApplyPassOf(services->getShadowCasterPassToUse(shader, subShaderIndex), RuntimeOf(shader));
}

const VertexChannelBindings* Material::SetShadowCollectorPassWithShader(Shader* shader, int subShaderIndex)
{
    KeywordScope keywords(m_ShaderKeywordSet);
    const ShaderAssetServices* services = FindShaderAssetServices();
    if (services == nullptr || shader == nullptr)
        return nullptr;
    return ApplyPassOf(services->getShadowCollectorPassToUse(shader, subShaderIndex), RuntimeOf(shader));
}

const VertexChannelBindings* Material::SetShadowCasterPass(int subShaderIndex)
{
    // GetShader falls back on the default shader, so a material whose own shader does not resolve
    // can still cast shadows.
    return SetShadowCasterPassWithShader(GetShader(), subShaderIndex);
}

const VertexChannelBindings* Material::SetShadowCollectorPass(int subShaderIndex)
{
    return SetShadowCollectorPassWithShader(GetShader(), subShaderIndex);
}

// Derived materials (the procedural material) transfer the material part through these.
template void Material::Transfer(BinaryReadTransfer& transfer);
// The template's body is in this source file, so other source files can link only against the
// transfer types instantiated here. A new transfer class used by a derived material needs its own
// line.
template void Material::Transfer(BinaryWriteTransfer& transfer);
template void Material::Transfer(PPtrRemapTransfer& transfer);
template void Material::Transfer(TypeTreeTransfer& transfer);
