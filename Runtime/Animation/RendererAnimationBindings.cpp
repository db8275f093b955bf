// The renderer bindings of animation curves: blend-shape weights, material slots and material properties.
#include "Runtime/Animation/RendererAnimationBindings.h"

#include <cstdlib>
#include <cstring>

#include "Runtime/Interfaces/ModuleSlots.h"
#include "Runtime/Kinetra/NameHash.h"
#include "Runtime/Log/Log.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/Renderer.h"
#include "Runtime/Mesh/SkinnedMeshRenderer.h"
#include "Runtime/Shaders/ColorSpaceConversion.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Sprites/Sprite.h"
#include "Runtime/Sprites/SpriteRenderer.h"

namespace
{
// These stay arrays, not pointers, because the code below skips a prefix with sizeof minus 1, the
// length without the terminating null.
constexpr const char kBlendShapePrefix[] = "blendShape.";
constexpr const char kBlendShapeWeightsPath[] = "m_BlendShapeWeights.Array.data[";
constexpr const char kMaterialsPath[] = "m_Materials.Array.data[";
constexpr const char kMaterialPrefix[] = "material.";

// The four bindings are owned here and held by concrete type: the destructor of IAnimationBinding
// is protected, so they could not be deleted through the interface.
BlendshapePropertyBinding* gBlendShapes = nullptr;
RendererAnimationBinding* gMaterialSlots = nullptr;
SpriteRendererAnimationBinding* gSprites = nullptr;
RendererMaterialAnimationBinding* gMaterialProperties = nullptr;

// A text shorter than the prefix compares unequal, so short and empty attributes give false
// without a length check.
bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, std::strlen(prefix), prefix) == 0; }

// The address of a bound value is a number in disguise here: a channel index, a slot or a packed
// material attribute. It must never be dereferenced. The narrowing keeps the low 32 bits, so a
// packed attribute with its top bit set survives once cast back to uint32_t.
int32_t CustomIndex(const BoundGenericValue& bound) { return int32_t(reinterpret_cast<intptr_t>(bound.address)); }
void* AsAddress(int64_t value) { return reinterpret_cast<void*>(static_cast<intptr_t>(value)); }

// The decimal number at the start of the text (an optional minus sign, then digits); false without digits.
bool LeadingNumber(const char* text, long& out)
{
    // strtol leaves end at the start of the text when it converts nothing. Text after the digits
    // is ignored, so "3].x" gives 3, and a number too large for long is clamped to its limit.
    char* end = nullptr;
    out = std::strtol(text, &end, 10);
    return end != text;
}

// Overwrites the four fields of the bound value, so a resolver that can fail calls it only after
// its last check; that keeps the promise that a failed resolve leaves the value as it came.
void Fill(BoundGenericValue& out, Object& target, int index, IAnimationBinding* binding, int64_t customIndex)
{
    out.address = AsAddress(customIndex);
    out.kind = index;
    out.customBinding = binding;
    out.target = &target;
}

// Material property kinds (bits 30-31 of the attribute).
enum MaterialKind
{
    kVectorComponent = 0,
    kColorComponent = 1,
    kWholeFloat = 2,
    kNoKind = 3,
};
// The top four bits of a material attribute are the kind and then the component. For 0x60000000,
// the shift by 30 gives 1, a color component, and the shift by 28 gives 6, whose low two bits are
// 2, the third component (b).
int KindOf(uint32_t attribute) { return int(attribute >> 30); }
int ComponentOf(uint32_t attribute) { return int((attribute >> 28) & 3); }

// The block's entry for the property, or null.
CustomPropertyEntry* FindEntry(CustomPropertyBlock& block, int32_t name)
{
    // The result points into the block's own entries, so adding an entry may invalidate it.
    // SetFloatValue adds one only when this returned null.
    for (size_t i = 0; i < block.entries.size(); ++i)
        if (block.entries[i].name == name)
            return &block.entries[i];
    return nullptr;
}
} // namespace

// Blend-shape curves are bound by this hash alone, so it has to agree with the hash that
// GetChannelIndexByHash compares.
uint32_t AnimationAttributeHash(const std::string& text) { return kinetra::HashName(text.c_str(), text.size()); }

// ---- Blend-shape weights ----

bool BlendshapePropertyBinding::BindsProperty(const std::string& attribute, bool isObjectReferenceCurve) const
{
    uint32_t unused = 0;
    return MakeBindingFromAttribute(attribute, isObjectReferenceCurve, unused);
}

bool BlendshapePropertyBinding::MakeBindingFromAttribute(const std::string& attribute, bool isObjectReferenceCurve,
                                                         uint32_t& out) const
{
    if (isObjectReferenceCurve || !StartsWith(attribute, kBlendShapePrefix))
        return false;
    // Only the channel name is hashed: "blendShape.Smile" gives the hash of "Smile".
    out = AnimationAttributeHash(attribute.substr(sizeof(kBlendShapePrefix) - 1));
    return true;
}

// Turns the name hash into a channel index once, so that sampling needs no lookup. The index
// belongs to the mesh the renderer has at this moment; after a change of mesh the value has to be
// resolved again to follow the name.
int BlendshapePropertyBinding::ResolveBinding(Object& target, uint32_t attribute, BoundGenericValue& out) const
{
    auto* renderer = dynamic_cast<SkinnedMeshRenderer*>(&target);
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return -1;
    const int index = mesh->GetBlendShapeData().GetChannelIndexByHash(attribute);
    if (index < 0)
        return -1;
    // The const_cast is needed because the bound value stores a non-const pointer, while the
    // resolver is const.
    Fill(out, target, kBlendShapeBindingIndex, const_cast<BlendshapePropertyBinding*>(this), index);
    return kBindingValueFloat;
}

float BlendshapePropertyBinding::GetFloatValue(const BoundGenericValue& bound) const
{
    // The unchecked cast relies on ResolveBinding, which binds only targets that passed its
    // dynamic_cast.
    return static_cast<SkinnedMeshRenderer*>(bound.target)->GetBlendShapeWeight(uint32_t(CustomIndex(bound)));
}

void BlendshapePropertyBinding::SetFloatValue(const BoundGenericValue& bound, float value) const
{
    static_cast<SkinnedMeshRenderer*>(bound.target)->SetBlendShapeWeight(uint32_t(CustomIndex(bound)), value);
}

// Translates an index into a name through the target's current mesh. If channel 2 is called
// "Smile", "m_BlendShapeWeights.Array.data[2]" becomes "blendShape.Smile". A null target, another
// type of component, a missing mesh or an index past the last channel gives an empty string.
std::string BlendshapePropertyBinding::PropertyPathToAttribute(Object* target, const std::string& propertyPath) const
{
    if (!StartsWith(propertyPath, kBlendShapeWeightsPath))
        return std::string();
    long n = 0;
    if (!LeadingNumber(propertyPath.c_str() + sizeof(kBlendShapeWeightsPath) - 1, n))
        return std::string();
    auto* renderer = dynamic_cast<SkinnedMeshRenderer*>(target);
    Mesh* mesh = renderer != nullptr ? renderer->GetMesh() : nullptr;
    if (mesh == nullptr)
        return std::string();
    const BlendShapeData& shapes = mesh->GetBlendShapeData();
    if (n >= long(shapes.channels.size()))
        return std::string();
    return std::string(kBlendShapePrefix) + shapes.GetChannelName(int(n));
}

// The reverse direction needs no mesh, because the bound value already holds the index: 2 gives
// "m_BlendShapeWeights.Array.data[2]".
std::string BlendshapePropertyBinding::BoundCurveToPropertyPath(const BoundGenericValue& bound) const
{
    return std::string(kBlendShapeWeightsPath) + std::to_string(CustomIndex(bound)) + "]";
}

// ---- Material slots ----

bool RendererAnimationBinding::BindsProperty(const std::string& attribute, bool isObjectReferenceCurve) const
{
    uint32_t unused = 0;
    return MakeBindingFromAttribute(attribute, isObjectReferenceCurve, unused);
}

// The attribute is the slot number itself, not a hash: "m_Materials.Array.data[2]" on an
// object-reference curve gives 2. The upper limit keeps the slot within the int32_t that
// CustomIndex later reads back.
bool RendererAnimationBinding::MakeBindingFromAttribute(const std::string& attribute, bool isObjectReferenceCurve,
                                                        uint32_t& out) const
{
    if (attribute.empty() || attribute.find(']') == std::string::npos || attribute.find('[') == std::string::npos ||
        !StartsWith(attribute, kMaterialsPath))
        return false;
    long n = 0;
    // A slot that is not a number, or is negative, binds nothing.
    if (!LeadingNumber(attribute.c_str() + sizeof(kMaterialsPath) - 1, n) || n < 0 || n > 0x7FFFFFFF ||
        !isObjectReferenceCurve)
        return false;
    out = uint32_t(n);
    return true;
}

// Succeeds for any slot, even one the renderer lacks. The accessors compare the slot with the
// material count on each use, so the count may change after binding.
int RendererAnimationBinding::ResolveBinding(Object& target, uint32_t attribute, BoundGenericValue& out) const
{
    Fill(out, target, kRendererMaterialSlotBindingIndex, const_cast<RendererAnimationBinding*>(this), attribute);
    return Material::kClassID;
}

void RendererAnimationBinding::SetObjectReferenceValue(const BoundGenericValue& bound, int32_t instanceID) const
{
    auto* renderer = static_cast<Renderer*>(bound.target);
    const int32_t slot = CustomIndex(bound);
    // A slot past the end is ignored; the curve does not enlarge the material list.
    if (slot < renderer->GetMaterialCount())
        renderer->SetMaterial(PPtr<Material>(instanceID), slot);
}

int32_t RendererAnimationBinding::GetObjectReferenceValue(const BoundGenericValue& bound) const
{
    auto* renderer = static_cast<Renderer*>(bound.target);
    const int32_t slot = CustomIndex(bound);
    return slot < renderer->GetMaterialCount() ? renderer->GetMaterial(slot).GetInstanceID() : 0;
}

// ---- Sprites ----

bool SpriteRendererAnimationBinding::BindsProperty(const std::string& attribute, bool isObjectReferenceCurve) const
{
    uint32_t unused = 0;
    return MakeBindingFromAttribute(attribute, isObjectReferenceCurve, unused);
}

bool SpriteRendererAnimationBinding::MakeBindingFromAttribute(const std::string& attribute,
                                                              bool isObjectReferenceCurve, uint32_t& out) const
{
    if (!isObjectReferenceCurve || attribute != "m_Sprite")
        return false;
    // There is a single sprite property, so the attribute carries no information and the accessors
    // never read it.
    out = 0;
    return true;
}

int SpriteRendererAnimationBinding::ResolveBinding(Object& target, uint32_t attribute, BoundGenericValue& out) const
{
    Fill(out, target, kSpriteRendererSpriteBindingIndex, const_cast<SpriteRendererAnimationBinding*>(this), attribute);
    return Sprite::kClassID;
}

void SpriteRendererAnimationBinding::SetObjectReferenceValue(const BoundGenericValue& bound, int32_t instanceID) const
{
    static_cast<SpriteRenderer*>(bound.target)->SetSprite(PPtr<Sprite>(instanceID));
}

int32_t SpriteRendererAnimationBinding::GetObjectReferenceValue(const BoundGenericValue& bound) const
{
    return static_cast<SpriteRenderer*>(bound.target)->GetSprite().GetInstanceID();
}

// ---- Material properties ----

bool RendererMaterialAnimationBinding::BindsProperty(const std::string& attribute, bool isObjectReferenceCurve) const
{
    if (isObjectReferenceCurve || !StartsWith(attribute, kMaterialPrefix))
        return false;
    // What follows the prefix is either a bare property name, for a whole float, or a name, a dot
    // and one component letter.
    const std::string rest = attribute.substr(sizeof(kMaterialPrefix) - 1);
    const size_t dot = rest.find('.');
    if (dot == std::string::npos)
        return true;
    // For "_Color.r" the first dot is at 6 and the size is 8, so the test 6 + 2 == 8 holds; a
    // longer suffix or a second dot fails it. The length is tested first so that the letter exists
    // when it is read. The last test is needed because strchr also finds the terminating null,
    // which a std::string can contain as a character.
    return dot + 2 == rest.size() && std::strchr("rgbaxyzw", rest[dot + 1]) != nullptr && rest[dot + 1] != '\0';
}

// Packs kind, component and name hash into one number. "material._Color.g" gets the color bit and
// component 1, "material._Offset.z" gets no kind bit and component 2, and a name without a suffix
// gets the float bit.
bool RendererMaterialAnimationBinding::MakeBindingFromAttribute(const std::string& attribute,
                                                                bool isObjectReferenceCurve, uint32_t& out) const
{
    if (!BindsProperty(attribute, isObjectReferenceCurve))
        return false;
    const std::string rest = attribute.substr(sizeof(kMaterialPrefix) - 1);
    const size_t dot = rest.find('.');
    const std::string name = rest.substr(0, dot);
    // ResolveBinding receives only the hash and must find the name by it, so the name is interned
    // before the hash is handed out.
    InternShaderPropertyName(name.c_str());
    if (dot == std::string::npos)
    {
        out = kMaterialFloatBit | PropertyNameHash(name.c_str());
        return true;
    }
    const char c = rest[dot + 1];
    out = PropertyNameHash(name.c_str());
    // The letter set alone separates colors from vectors: r and x both mean component 0, but only
    // rgba curves take part in color space conversion.
    if (c == 'r' || c == 'g' || c == 'b' || c == 'a')
        out |= kMaterialColorBit;
    const uint32_t component = (c == 'a' || c == 'w') ? 3 : (c == 'b' || c == 'z') ? 2 : (c == 'g' || c == 'y') ? 1 : 0;
    out |= component << 28;
    return true;
}

// Swaps the hash in the low bits for the property's handle and keeps the kind and component bits
// above it, so the accessors compare handles directly. It does not ask whether a material has the
// property, and reports a float in every case.
int RendererMaterialAnimationBinding::ResolveBinding(Object& target, uint32_t attribute, BoundGenericValue& out) const
{
    const int32_t handle = FindFastPropertyNameByHash(attribute & kMaterialPropertyMask);
    const uint32_t resolved = (uint32_t(handle) & kMaterialPropertyMask) | (attribute & ~kMaterialPropertyMask);
    Fill(out, target, kRendererMaterialPropertyBindingIndex, const_cast<RendererMaterialAnimationBinding*>(this),
         int64_t(resolved));
    return kBindingValueFloat;
}

// Writes to the renderer's own property block and not to a material, so other renderers that share
// the material are unaffected.
void RendererMaterialAnimationBinding::SetFloatValue(const BoundGenericValue& bound, float value) const
{
    auto* renderer = static_cast<Renderer*>(bound.target);
    const uint32_t attribute = uint32_t(CustomIndex(bound));
    const int kind = KindOf(attribute);
    // Tested before the block is requested, so that an attribute of no known kind does not create
    // an empty one.
    if (kind == kNoKind)
        return;
    CustomPropertyBlock& block = renderer->GetOrCreateCustomProperties();
    const int32_t name = int32_t(attribute & kMaterialPropertyMask);
    CustomPropertyEntry* entry = FindEntry(block, name);
    if (kind == kWholeFloat)
    {
        if (entry == nullptr)
            block.AddFloat(name, value);
        else if (entry->kind == kCustomPropertyFloats && entry->columns == 1 && entry->elementCount == 1)
            block.values[size_t(entry->offset)] = value;
        else
        {
            ErrorString("The material property is different from already stored property.");
            return;
        }
    }
    else
    {
        // Converted before the value is stored, since the block holds linear colors when the
        // active color space is 1. Vector components are stored as given.
        if (kind == kColorComponent && GetActiveColorSpace() == 1)
            value = GammaToLinearSpace(value);
        const int component = ComponentOf(attribute);
        if (entry == nullptr)
        {
            // The first component curve creates the whole vector, with the other three components
            // at 0 and not at the material's values. Curves for those components then find this
            // entry and fill in their own places.
            float vector[4] = {0, 0, 0, 0};
            vector[component] = value;
            block.AddVector(name, vector);
        }
        else if (entry->kind == kCustomPropertyFloats && entry->columns == 4 && entry->elementCount == 1)
            block.values[size_t(entry->offset + component)] = value;
        else
        {
            ErrorString("The material property is different from already stored property.");
            return;
        }
    }
    // The values were changed directly in the block, so the hash is recomputed last to cover them.
    // The error paths return earlier because they changed nothing.
    renderer->ComputeCustomPropertiesHash();
}

// Looks first in the renderer's property block, where SetFloatValue writes, then in the materials
// in slot order. An entry whose shape does not fit the kind is passed over, so the search goes on
// to the materials. With no match the result is 0.
float RendererMaterialAnimationBinding::GetFloatValue(const BoundGenericValue& bound) const
{
    auto* renderer = static_cast<Renderer*>(bound.target);
    const uint32_t attribute = uint32_t(CustomIndex(bound));
    const int kind = KindOf(attribute);
    const int32_t name = int32_t(attribute & kMaterialPropertyMask);
    const int component = ComponentOf(attribute);
    // Reading uses the getter that may return null, so sampling a value does not create a block.
    if (const CustomPropertyBlock* props = renderer->GetCustomProperties())
    {
        for (size_t i = 0; i < props->entries.size(); ++i)
        {
            const CustomPropertyEntry& entry = props->entries[i];
            if (entry.name != name || entry.kind != kCustomPropertyFloats || entry.elementCount != 1)
                continue;
            if (kind == kWholeFloat && entry.columns == 1)
                return props->values[size_t(entry.offset)];
            if ((kind == kVectorComponent || kind == kColorComponent) && entry.columns == 4)
            {
                const float v = props->values[size_t(entry.offset + component)];
                return kind == kColorComponent && component != 3 && GetActiveColorSpace() == 1 ? LinearToGammaSpace(v) : v;
            }
        }
    }
    for (int i = 0; i < renderer->GetMaterialCount(); ++i)
    {
        Material* material = renderer->GetMaterial(i).Get();
        // Empty slots and materials without the property are skipped; the first material that has
        // it decides the value.
        if (material == nullptr || kind == kNoKind || !material->HasProperty(name))
            continue;
        if (kind == kWholeFloat)
            return material->GetFloat(name);
        // Vector properties are read through the color getter too, with x, y, z and w in the
        // places of r, g, b and a.
        const ColorRGBAf color = material->GetColor(name);
        const float values[4] = {color.r, color.g, color.b, color.a};
        return values[component];
    }
    return 0.0f;
}

// ---- Registration ----

void RegisterRendererAnimationBindings()
{
    // Clears the bindings of an earlier call first, so that calling this twice neither leaks them
    // nor leaves their registrations behind. On the first call the pointers are null and the
    // deletes do nothing.
    UnregisterRendererAnimationBindings();
    gBlendShapes = new BlendshapePropertyBinding();
    gMaterialSlots = new RendererAnimationBinding();
    gMaterialProperties = new RendererMaterialAnimationBinding();
    gSprites = new SpriteRendererAnimationBinding();
    GenericBindingRegistry& registry = GetGenericBindingRegistry();
    registry.Register(SkinnedMeshRenderer::kClassID, kBlendShapeBindingIndex, gBlendShapes);
    // Slots and material properties share the Renderer class id. FindCustomBinding tells them
    // apart by attribute, since no text starts with both "m_Materials.Array.data[" and
    // "material.". It compares class ids for equality, so a caller has to pass the id of Renderer
    // itself to find these two.
    registry.Register(Renderer::kClassID, kRendererMaterialSlotBindingIndex, gMaterialSlots);
    registry.Register(Renderer::kClassID, kRendererMaterialPropertyBindingIndex, gMaterialProperties);
    registry.Register(SpriteRenderer::kClassID, kSpriteRendererSpriteBindingIndex, gSprites);
}

// Values resolved earlier keep a pointer to their binding, so none of them may be used after this
// call.
void UnregisterRendererAnimationBindings()
{
    GenericBindingRegistry& registry = GetGenericBindingRegistry();
    // Withdrawn before the deletes, because the registry would otherwise hold pointers to freed
    // bindings.
    registry.Unregister(kBlendShapeBindingIndex, gBlendShapes);
    registry.Unregister(kRendererMaterialSlotBindingIndex, gMaterialSlots);
    registry.Unregister(kRendererMaterialPropertyBindingIndex, gMaterialProperties);
    registry.Unregister(kSpriteRendererSpriteBindingIndex, gSprites);
    delete gBlendShapes;
    delete gMaterialSlots;
    delete gMaterialProperties;
    // Reset to null so that a repeated call deletes nothing twice.
    gBlendShapes = nullptr;
    gMaterialSlots = nullptr;
    gMaterialProperties = nullptr;
    delete gSprites;
    gSprites = nullptr;
}
