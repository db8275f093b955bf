// Property sheets, texture environments, the global sheet and the device's table of property services.
//
// Rules kept: a texture environment that is destroyed, copied or given a raw id leaves (or joins) its texture's user
// list itself; a removal whose index does not hold that environment is refused. `FindMatrix` is asked for exactly
// the floats of a uniform (9 for a 3x3); found nowhere, the identity is written. The sheet sees textures only by raw
// id (`SetSheetTexture` in Runtime/Textures assigns texture objects).
#include "Runtime/Shaders/PropertySheet.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/Shaders/FastPropertyName.h"
#include "Runtime/Shaders/ShaderState.h"
#include "Runtime/Shaders/SubProgram.h"

namespace Velquin
{
// The fallback sheet of the whole process: value lookups try the given sheet, then this one, then
// a constant default, and report which source answered. Textures sit in environments that mirror
// their scale and offset into companion vectors, and PrepareData flattens an environment into the
// binding the device takes. The sheet is null until InitializeShaderPropertyServices and again
// after CleanupShaderPropertyServices, so each use tests it.
PropertySheet* g_GlobalProperties = nullptr;

namespace
{
// The lookups return pointers and references, so a miss needs storage that outlives the call.
const float kZeroFloat = 0.0f;
const Vector4 kZeroVector = {0.0f, 0.0f, 0.0f, 0.0f};
const uint64_t kZeroBuffer = 0;
const float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

TexEnv gDefaultTexEnvs[kTexDimCount];
TexEnv gBuiltinTexEnvs[kShaderTexEnvCount];
TextureID gDefaultTextureIDs[kTexDimCount];

// The unset handle -1 has its two top bits set, which is also the built-in texture kind, so it
// counts as built-in here. Callers test for -1 first.
bool IsBuiltinName(int32_t name) { return GetPropertyIdKind(name) != kShaderPropKindUser; }

// The device's built-in values; a process-wide zeroed block stands for them while no device exists.
BuiltinShaderParamValues& DeviceBuiltins()
{
    // Sheets can keep pointers into this block from a time without a device;
    // RebindBuiltinCompanions moves them to the device's values later.
    static BuiltinShaderParamValues noDevice;
    return IsGfxDevice() ? GetGfxDevice().GetBuiltinParamValues() : noDevice;
}

// Tests the assigned id, not the one to be bound: an environment that merely shows its default
// texture does not match, and the lookup goes on to its next source.
bool Matches(const TexEnv& env, int wanted)
{
    return env.m_AssignedTextureID.m_ID != 0 && (wanted == kTexDimAny || env.m_Dimension == wanted);
}

bool NearlyEqual(float a, float b) { return std::fabs(a - b) <= 1e-6f; }

void SetOwnerChanged(const PropertySheet* owner)
{
    if (owner != nullptr && owner->GetOwnerChangedFlag() != nullptr)
        *owner->GetOwnerChangedFlag() = true;
}
} // namespace

const char* GetTextureDimensionName(int dimension)
{
    static const char* const kNames[kTexDimCount] = {"NONE", "1D", "2D", "3D", "cubemap", "any"};
    return dimension >= 0 && dimension < kTexDimCount ? kNames[dimension] : "?";
}

// ---- Texture environments ------------------------------------------------------------------------------

void TexEnvUserList::Add(TexEnv* env)
{
    if (env->m_UserList == this)
        return;
    // Leaving the old list must come first, because Remove clears the texture, list and index that
    // are set below.
    if (env->m_UserList != nullptr)
        env->m_UserList->Remove(env, size_t(env->m_TextureUserIndex));
    env->m_Texture = m_Owner;
    env->m_UserList = this;
    env->m_TextureUserIndex = m_Users.size();
    m_Users.push_back(env);
}

void TexEnvUserList::Remove(TexEnv* env, size_t index)
{
    // An index that does not hold this environment is refused rather than detaching another user.
    if (index >= m_Users.size() || m_Users[index] != env)
        return;
    // The last user fills the gap, so removal costs the same at any length but does not keep the
    // order. Removing A from [A, B, C] gives [C, B], and C's stored index becomes 0. When the
    // environment is itself the last, it is copied onto itself and popped.
    m_Users[index] = m_Users.back();
    m_Users[index]->m_TextureUserIndex = index;
    m_Users.pop_back();
    env->m_Texture = nullptr;
    env->m_UserList = nullptr;
    env->m_TextureUserIndex = 0;
}

// Breaks the links from the users' side as well, so that an environment destroyed or reassigned
// later does not call into this list. The environments keep their texture ids.
void TexEnvUserList::Clear()
{
    for (TexEnv* env : m_Users)
    {
        env->m_Texture = nullptr;
        env->m_UserList = nullptr;
        env->m_TextureUserIndex = 0;
    }
    std::vector<TexEnv*>().swap(m_Users);
}

// The setter called here must not add or remove users, as that would change the list under the
// loop.
void TexEnvUserList::NotifyMipBiasChanged(float bias) const
{
    for (TexEnv* env : m_Users)
        env->SetMipBias(bias);
}

void TexEnvUserList::NotifyTexelScaleChanged(float x, float y) const
{
    for (TexEnv* env : m_Users)
        env->SetTexelScale(x, y);
}

TexEnv::TexEnv(const TexEnv& other) { CopyFrom(other); }

TexEnv& TexEnv::operator=(const TexEnv& other)
{
    // Copying onto itself would leave the texture's user list and then find no list to join again.
    if (this != &other)
        CopyFrom(other);
    return *this;
}

TexEnv::~TexEnv()
{
    if (m_UserList != nullptr)
        m_UserList->Remove(this, size_t(m_TextureUserIndex));
}

// Leaves its current list while its index is still the old one, and joins the source's list last,
// so both environments get the texture's later notifications. Owner and scale-offset target are
// copied as they stand; a sheet that copies an environment has to replace them.
void TexEnv::CopyFrom(const TexEnv& other)
{
    if (m_UserList != nullptr)
        m_UserList->Remove(this, size_t(m_TextureUserIndex));
    m_Dimension = other.m_Dimension;
    m_WantedDimension = other.m_WantedDimension;
    m_AssignedTextureID = other.m_AssignedTextureID;
    m_TextureID = other.m_TextureID;
    m_Owner = other.m_Owner;
    m_ScaleOffsetTarget = other.m_ScaleOffsetTarget;
    std::memcpy(m_TexelScale, other.m_TexelScale, sizeof(m_TexelScale));
    m_MipBias = other.m_MipBias;
    std::memcpy(m_Matrix, other.m_Matrix, sizeof(m_Matrix));
    m_MatrixName = other.m_MatrixName;
    std::memcpy(m_Scale, other.m_Scale, sizeof(m_Scale));
    std::memcpy(m_Offset, other.m_Offset, sizeof(m_Offset));
    m_IdentityMatrix = other.m_IdentityMatrix;
    m_TexGen = other.m_TexGen;
    m_DefaultTextureName = other.m_DefaultTextureName;
    m_Texture = nullptr;
    m_UserList = nullptr;
    m_TextureUserIndex = 0;
    if (other.m_UserList != nullptr)
        other.m_UserList->Add(this);
}

// Keeps two ids: the assigned one, which lookups match on, and the one to bind. For id 0 the
// latter is taken from the environment named as default, built-in or global, and is 0 when there
// is none. The default is resolved at this moment, so a later change to that environment shows
// only after the texture is set again.
void TexEnv::SetTexture(TextureID id, int dimension, float* scaleOffsetTarget)
{
    // Registered again by the caller when a texture object is given (Runtime/Textures).
    if (m_UserList != nullptr)
        m_UserList->Remove(this, size_t(m_TextureUserIndex));
    m_ScaleOffsetTarget = scaleOffsetTarget;
    m_AssignedTextureID = id;
    if (id.m_ID != 0)
        m_TextureID = id;
    else if (m_DefaultTextureName == -1)
        m_TextureID = TextureID();
    else if (GetPropertyIdKind(m_DefaultTextureName) == kShaderPropKindTexture)
        m_TextureID = GetBuiltinTexEnv(GetPropertyIdIndex(m_DefaultTextureName)).m_TextureID;
    else
    {
        const TexEnv* global = g_GlobalProperties ? g_GlobalProperties->GetTexEnv(m_DefaultTextureName) : nullptr;
        m_TextureID = global ? global->m_TextureID : TextureID();
    }
    m_Dimension = dimension;
    // These belonged to the previous texture. The companion vector is not refreshed here;
    // SetTextureWithSize rewrites it after this call.
    m_TexelScale[0] = m_TexelScale[1] = 1.0f;
    m_MipBias = 0.0f;
}

// Replaces only the id to bind; the assigned id and the dimension keep their values, and Matches
// goes on judging by them. With the target cleared, a later SetTexelScale writes no companion
// vector.
void TexEnv::SetRawTexture(TextureID id, float texelScaleX, float texelScaleY)
{
    if (m_UserList != nullptr)
        m_UserList->Remove(this, size_t(m_TextureUserIndex));
    m_TextureID = id;
    m_TexelScale[0] = texelScaleX;
    m_TexelScale[1] = texelScaleY;
    m_MipBias = 0.0f;
    m_ScaleOffsetTarget = nullptr;
}

// Values within 1e-6 of the neutral one are snapped so that rounding noise does not cost the
// identity flag: a scale of (1.0000005, 1) is stored as (1, 1). Both components must be close, or
// neither is snapped. The flag is only cleared here, so going back to a neutral pair does not set
// it again.
void TexEnv::StorePair(float x, float y, float snap, float* pair, int element0, int element1)
{
    if (NearlyEqual(x, snap) && NearlyEqual(y, snap))
        x = y = snap;
    else
        m_IdentityMatrix = false;
    pair[0] = x;
    pair[1] = y;
    m_Matrix[element0] = x;
    m_Matrix[element1] = y;
}

void TexEnv::SetTextureScale(float x, float y) { StorePair(x, y, 1.0f, m_Scale, 0, 5); }

void TexEnv::SetTextureOffset(float x, float y) { StorePair(x, y, 0.0f, m_Offset, 12, 13); }

// Components 0 and 1 are the scale, 2 and 3 the offset; component 3 ends up in matrix element 13.
// The identity flag is cleared whatever the value, without the snapping StorePair does.
void TexEnv::SetScaleOffsetComponent(int component, float value)
{
    m_IdentityMatrix = false;
    if (component >= 0 && component < 2)
        m_Scale[component] = value;
    else if (component >= 2 && component < 4)
        m_Offset[component - 2] = value;
    m_Matrix[0] = m_Scale[0];
    m_Matrix[5] = m_Scale[1];
    m_Matrix[12] = m_Offset[0];
    m_Matrix[13] = m_Offset[1];
}

// Dropping the matrix name makes PrepareData use these floats instead of looking up a property.
void TexEnv::SetMatrix(const float m[16])
{
    std::memcpy(m_Matrix, m, sizeof(m_Matrix));
    m_MatrixName = -1;
    m_IdentityMatrix = false;
}

void TexEnv::RefreshScaleOffsetTarget()
{
    if (m_ScaleOffsetTarget == nullptr)
        return;
    // The companion holds the product of the user's scale and the texture's texel scale, while the
    // two factors stay separate in the environment: scale 2 with texel scale 0.5 gives 1. The
    // offset is passed on unscaled.
    m_ScaleOffsetTarget[0] = m_Scale[0] * m_TexelScale[0];
    m_ScaleOffsetTarget[1] = m_Scale[1] * m_TexelScale[1];
    m_ScaleOffsetTarget[2] = m_Offset[0];
    m_ScaleOffsetTarget[3] = m_Offset[1];
}

void TexEnv::SetTexelScale(float x, float y)
{
    m_TexelScale[0] = x;
    m_TexelScale[1] = y;
    RefreshScaleOffsetTarget();
    // The owner's flag, where it has one, is raised because a texture can change these values
    // without any call on the sheet.
    SetOwnerChanged(m_Owner);
}

void TexEnv::SetMipBias(float bias)
{
    m_MipBias = bias;
    SetOwnerChanged(m_Owner);
}

void TexEnv::PrepareData(int32_t name, int32_t matrixName, const PropertySheet* sheet, TextureBinding* out) const
{
    *out = TextureBinding();
    std::memset(out->matrix, 0, sizeof(out->matrix));
    TextureID id = m_TextureID;
    int dimension = m_Dimension;
    // Nothing to bind, so the default texture of the wanted dimension stands in. "None" and "any"
    // are not dimensions a binding can state, so they are reported as 2D.
    if (id.m_ID == 0)
    {
        id = GetDefaultTextureIDForDimension(m_WantedDimension);
        dimension = m_WantedDimension;
        if (dimension == kTexDimNone || dimension == kTexDimAny)
            dimension = kTexDim2D;
    }
    out->texture = id;
    out->nameId = name;
    out->mipBias = m_MipBias;
    bool identity = false;
    // The caller's matrix name outranks the environment's own. Only when both are unset is the
    // matrix built from scale and offset used, and only then can the identity flag be passed on.
    const int32_t fromProperty = matrixName != -1 ? matrixName : m_MatrixName;
    if (fromProperty == -1)
    {
        std::memcpy(out->matrix, m_Matrix, sizeof(out->matrix));
        identity = m_IdentityMatrix;
    }
    else
    {
        int count = 0, source = 0;
        const float* m = PropertySheet::FindMatrix(sheet, fromProperty, 16, &count, &source);
        std::memcpy(out->matrix, m, sizeof(float) * size_t(std::clamp(count, 0, 16)));
    }
    // Elements 0, 4, 8 and 12 are multiplied by the x scale and 1, 5, 9 and 13 by the y scale, so
    // the translation is scaled too. With x scale 0.5, element 0 goes from 2 to 1 and element 12
    // from 0.5 to 0.25.
    if (m_TexelScale[0] != 1.0f || m_TexelScale[1] != 1.0f)
    {
        for (int i = 0; i < 4; ++i)
        {
            out->matrix[i * 4 + 0] *= m_TexelScale[0];
            out->matrix[i * 4 + 1] *= m_TexelScale[1];
        }
        identity = false;
    }
    // The dimension takes the low four bits and the texture generation mode four more; masking
    // keeps a value such as -1 from spilling into the neighbouring bits.
    out->bits = uint16_t((dimension & 0xF) | ((m_TexGen & 0xF) << kTexBindingTexGenShift) |
                         (identity ? kTexBindingIdentityMatrix : 0));
}

// ---- Property sheets -----------------------------------------------------------------------------------

PropertySheet::PropertySheet(const PropertySheet& other)
    : ThreadSharedObject(), m_Floats(other.m_Floats), m_Vectors(other.m_Vectors), m_FloatArrays(other.m_FloatArrays),
      m_FloatPool(other.m_FloatPool), m_ColorProperties(other.m_ColorProperties), m_Buffers(other.m_Buffers)
{
    for (const auto& [name, source] : other.m_TexEnvs)
    {
        TexEnvEntry entry;
        // Each sheet owns its environments, so they are cloned, not shared. The cloned target
        // still points at the other sheet's companion and is cleared; the companions are then
        // found among this sheet's own vectors, which the initializer list has already copied.
        entry.texEnv = new TexEnv(*source.texEnv);
        entry.texEnv->m_Owner = this;
        entry.texEnv->m_ScaleOffsetTarget = nullptr;
        EnsureTexEnvCompanions(name, entry);
        if (source.scaleOffset && entry.scaleOffset)
            std::memcpy(entry.scaleOffset, source.scaleOffset, sizeof(float) * 4);
        if (source.texelSize && entry.texelSize)
            std::memcpy(entry.texelSize, source.texelSize, sizeof(float) * 4);
        m_TexEnvs.emplace(name, entry);
    }
}

bool PropertySheet::HoldsSameValues(const PropertySheet& other) const
{
    if (this == &other)
        return true;
    if (m_Floats != other.m_Floats || m_Vectors != other.m_Vectors || m_Buffers != other.m_Buffers ||
        m_ColorProperties != other.m_ColorProperties || m_FloatArrays.size() != other.m_FloatArrays.size() ||
        m_TexEnvs.size() != other.m_TexEnvs.size())
        return false;
    // Walking both side by side relies on equal names coming up in the same order in both sheets;
    // the size test above keeps the second iterator within its range.
    for (auto a = m_FloatArrays.begin(), b = other.m_FloatArrays.begin(); a != m_FloatArrays.end(); ++a, ++b)
    {
        if (a->first != b->first || a->second.count != b->second.count)
            return false;
        // Offsets are not compared, since sheets with equal values can have them at different
        // places in their pools. The comparison is by bytes, so 0.0 and -0.0 count as different.
        if (a->second.count > 0 &&
            std::memcmp(m_FloatPool.data() + a->second.offset, other.m_FloatPool.data() + b->second.offset,
                        sizeof(float) * size_t(a->second.count)) != 0)
            return false;
    }
    for (auto a = m_TexEnvs.begin(), b = other.m_TexEnvs.begin(); a != m_TexEnvs.end(); ++a, ++b)
    {
        if (a->first != b->first || a->second.scaleOffsetBuiltin != b->second.scaleOffsetBuiltin ||
            a->second.texelSizeBuiltin != b->second.texelSizeBuiltin)
            return false;
        const TexEnv* x = a->second.texEnv;
        const TexEnv* y = b->second.texEnv;
        if (x == nullptr || y == nullptr)
        {
            if (x != y)
                return false;
            continue;
        }
        // Owner, user list and scale-offset target are left out: they link an environment to its
        // own sheet and texture and would differ between equal copies.
        if (x->m_Dimension != y->m_Dimension || x->m_WantedDimension != y->m_WantedDimension ||
            x->m_AssignedTextureID != y->m_AssignedTextureID || x->m_TextureID != y->m_TextureID ||
            x->m_MatrixName != y->m_MatrixName || x->m_IdentityMatrix != y->m_IdentityMatrix ||
            x->m_TexGen != y->m_TexGen || x->m_DefaultTextureName != y->m_DefaultTextureName ||
            x->m_MipBias != y->m_MipBias ||
            std::memcmp(x->m_TexelScale, y->m_TexelScale, sizeof x->m_TexelScale) != 0 ||
            std::memcmp(x->m_Scale, y->m_Scale, sizeof x->m_Scale) != 0 ||
            std::memcmp(x->m_Offset, y->m_Offset, sizeof x->m_Offset) != 0 ||
            std::memcmp(x->m_Matrix, y->m_Matrix, sizeof x->m_Matrix) != 0)
            return false;
    }
    return true;
}

PropertySheet::~PropertySheet()
{
    // Deleting an environment also takes it off its texture's user list.
    for (auto& [name, entry] : m_TexEnvs)
        delete entry.texEnv;
}

void PropertySheet::SetVector(int32_t name, const float value[4])
{
    m_Vectors[name] = Vector4{value[0], value[1], value[2], value[3]};
}

void PropertySheet::SetVectorXYZW(int32_t name, float x, float y, float z, float w)
{
    m_Vectors[name] = Vector4{x, y, z, w};
}

void PropertySheet::SetVectorComponent(int32_t name, int component, float value)
{
    Vector4& v = m_Vectors[name]; // a new vector starts at (0, 0, 0, 0)
    if (component >= 0 && component < 4)
        v[component] = value;
}

void PropertySheet::SetFloatArray(int32_t name, int count, const float* values)
{
    count = std::max(count, 0);
    auto it = m_FloatArrays.find(name);
    // The stored count is also the room an array has. Setting 9 floats over 16 keeps the place and
    // lowers the count to 9; setting 16 again then takes a new place at the end. Growing can move
    // the whole pool, so pointers from earlier lookups must not be kept across this call.
    if (it == m_FloatArrays.end() || it->second.count < count)
    {
        // A new array, or one that outgrew its place: it goes to the end; the old place is abandoned.
        FloatArray& entry = m_FloatArrays[name];
        entry.offset = uint32_t(m_FloatPool.size());
        m_FloatPool.resize(m_FloatPool.size() + size_t(count));
        it = m_FloatArrays.find(name);
    }
    std::copy(values, values + count, m_FloatPool.begin() + it->second.offset);
    it->second.count = count;
}

float* PropertySheet::CompanionVector(int32_t propertyName, const char* suffix, const Vector4& defaultValue,
                                      int* outBuiltin)
{
    // The companion is named after the property: "_MainTex" with "_ST" gives "_MainTex_ST", which
    // is interned if it is new.
    const std::string companion = std::string(GetShaderPropertyNameText(propertyName)) + suffix;
    const int32_t handle = InternShaderPropertyName(companion.c_str());
    *outBuiltin = -1;
    // A companion that is a built-in vector lives in the device's values, shared by all sheets;
    // any other is a vector of this sheet. The pointer stays in the texture entry, so the vectors
    // must keep their addresses when more are added.
    if (GetPropertyIdKind(handle) == kShaderPropKindVector && GetPropertyIdIndex(handle) < kShaderVecCount)
    {
        *outBuiltin = GetPropertyIdIndex(handle);
        return DeviceBuiltins().GetWritableVector(*outBuiltin);
    }
    auto [it, inserted] = m_Vectors.emplace(handle, defaultValue); // an existing value is kept
    return it->second.data();
}

void PropertySheet::RebindBuiltinCompanions(TexEnvEntry& entry)
{
    // The storage of built-in values changes when a device appears or goes, so the pointers are
    // fetched again. The target is compared with the old pointer before that one is overwritten; a
    // target that was cleared or points elsewhere is left alone.
    if (entry.scaleOffsetBuiltin >= 0)
    {
        float* current = DeviceBuiltins().GetWritableVector(entry.scaleOffsetBuiltin);
        if (entry.texEnv != nullptr && entry.texEnv->m_ScaleOffsetTarget == entry.scaleOffset)
            entry.texEnv->m_ScaleOffsetTarget = current;
        entry.scaleOffset = current;
    }
    if (entry.texelSizeBuiltin >= 0)
        entry.texelSize = DeviceBuiltins().GetWritableVector(entry.texelSizeBuiltin);
}

void PropertySheet::EnsureTexEnvCompanions(int32_t name, TexEnvEntry& entry)
{
    if (entry.scaleOffset == nullptr)
        entry.scaleOffset = CompanionVector(name, "_ST", Vector4{1.0f, 1.0f, 0.0f, 0.0f}, &entry.scaleOffsetBuiltin);
    if (entry.texelSize == nullptr)
        entry.texelSize =
            CompanionVector(name, "_TexelSize", Vector4{1.0f, 1.0f, 1.0f, 1.0f}, &entry.texelSizeBuiltin);
    RebindBuiltinCompanions(entry);
}

PropertySheet::TexEnvEntry& PropertySheet::GetOrCreateTexEnv(int32_t name)
{
    auto it = m_TexEnvs.find(name);
    if (it != m_TexEnvs.end())
    {
        // An existing entry may have been made under another device, or under none.
        RebindBuiltinCompanions(it->second);
        return it->second;
    }
    TexEnvEntry entry;
    entry.texEnv = new TexEnv();
    entry.texEnv->m_Owner = this;
    // The companions are set before the entry is copied into the map, so the stored copy has them.
    // That copy then owns the environment, which the sheet's destructor deletes.
    EnsureTexEnvCompanions(name, entry);
    return m_TexEnvs.emplace(name, entry).first->second;
}

void PropertySheet::ClearTexture(TexEnvEntry& entry)
{
    // Setting id 0 still lets the environment take up its default texture. The dimension becomes
    // "none", so typed lookups pass it over.
    entry.texEnv->SetTexture(TextureID(), kTexDimNone, entry.scaleOffset);
    std::fill(entry.texelSize, entry.texelSize + 4, 1.0f);
}

// The order matters: SetTexture resets the texel scale to 1, so the new one has to follow it.
// SetTexelScale also raises the owner's changed flag, which the branch without a texture does not
// do.
TexEnv& PropertySheet::SetTextureWithSize(int32_t name, TextureID id, int width, int height, float texelWidth,
                                          float texelHeight, float uvScaleX, float uvScaleY)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(name);
    EnsureTexEnvCompanions(name, entry);
    TexEnv& env = *entry.texEnv;
    if (id.m_ID == 0)
        ClearTexture(entry);
    else
    {
        env.SetTexture(id, kTexDim2D, entry.scaleOffset);
        env.SetTexelScale(uvScaleX, uvScaleY);
        entry.texelSize[0] = texelWidth;
        entry.texelSize[1] = texelHeight;
        entry.texelSize[2] = float(width);
        entry.texelSize[3] = float(height);
    }
    // Needed for both branches, because clearing a texture resets the texel scale without touching
    // the companion. With scale (2, 2), texel scale (0.5, 1) and offset (0.25, 0) the vector
    // becomes (1, 2, 0.25, 0).
    entry.scaleOffset[0] = env.m_Scale[0] * env.m_TexelScale[0];
    entry.scaleOffset[1] = env.m_Scale[1] * env.m_TexelScale[1];
    entry.scaleOffset[2] = env.m_Offset[0];
    entry.scaleOffset[3] = env.m_Offset[1];
    return env;
}

void PropertySheet::SetTextureScale(int32_t name, float x, float y)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(name);
    TexEnv& env = *entry.texEnv;
    env.SetTextureScale(x, y);
    if (entry.scaleOffset)
    {
        // Read back from the environment instead of from x and y, since SetTextureScale may have
        // snapped them.
        entry.scaleOffset[0] = env.m_TexelScale[0] * env.m_Scale[0];
        entry.scaleOffset[1] = env.m_TexelScale[1] * env.m_Scale[1];
    }
}

void PropertySheet::SetTextureOffset(int32_t name, float x, float y)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(name);
    entry.texEnv->SetTextureOffset(x, y);
    if (entry.scaleOffset)
    {
        entry.scaleOffset[2] = entry.texEnv->m_Offset[0];
        entry.scaleOffset[3] = entry.texEnv->m_Offset[1];
    }
}

void PropertySheet::SetTextureScaleOffsetComponent(int32_t name, int component, float value)
{
    TexEnvEntry& entry = GetOrCreateTexEnv(name);
    TexEnv& env = *entry.texEnv;
    env.SetScaleOffsetComponent(component, value);
    if (entry.scaleOffset == nullptr || component < 0 || component > 3)
        return;
    // Only the scale components carry the texel scale: 3 for component 0 with texel scale 0.5 is
    // stored as 1.5, while 3 for component 2 stays 3.
    entry.scaleOffset[component] = component < 2 ? value * env.m_TexelScale[component] : value;
}

// A missing name gives a reference to the shared zero, which looks like a stored 0; HasProperty
// tells them apart.
const float& PropertySheet::GetFloat(int32_t name) const
{
    auto it = m_Floats.find(name);
    return it != m_Floats.end() ? it->second : kZeroFloat;
}

const Vector4& PropertySheet::GetVector(int32_t name) const
{
    auto it = m_Vectors.find(name);
    return it != m_Vectors.end() ? it->second : kZeroVector;
}

const PropertySheet::FloatArray* PropertySheet::GetFloatArrayEntry(int32_t name) const
{
    auto it = m_FloatArrays.find(name);
    return it != m_FloatArrays.end() ? &it->second : nullptr;
}

const float* PropertySheet::GetFloatArray(int32_t name, int* outCount) const
{
    const FloatArray* entry = GetFloatArrayEntry(name);
    if (outCount)
        *outCount = entry ? entry->count : 0;
    // Null means there is no such array. An array of no floats gives the start of the pool, where
    // nothing belongs to it, so the count has to be read before the pointer is used.
    if (entry == nullptr || entry->count == 0)
        return entry ? m_FloatPool.data() : nullptr;
    return m_FloatPool.data() + entry->offset;
}

uint64_t PropertySheet::GetBuffer(int32_t name) const
{
    auto it = m_Buffers.find(name);
    return it != m_Buffers.end() ? it->second : 0;
}

TexEnv* PropertySheet::GetTexEnv(int32_t name) const
{
    auto it = m_TexEnvs.find(name);
    return it != m_TexEnvs.end() ? it->second.texEnv : nullptr;
}

const PropertySheet::TexEnvEntry* PropertySheet::GetTexEnvEntry(int32_t name) const
{
    auto it = m_TexEnvs.find(name);
    return it != m_TexEnvs.end() ? &it->second : nullptr;
}

bool PropertySheet::HasProperty(int32_t name) const
{
    return m_Floats.count(name) || m_Vectors.count(name) || m_FloatArrays.count(name) || m_TexEnvs.count(name) ||
           m_Buffers.count(name);
}

// An estimate from fixed sizes per entry, not a measurement of the containers. The pool term
// includes places abandoned by arrays that outgrew them.
size_t PropertySheet::GetMemoryUsage() const
{
    return sizeof(*this) + 8 * m_Floats.size() + 20 * m_Vectors.size() + 12 * m_FloatArrays.size() +
           4 * m_FloatPool.size() + 28 * m_TexEnvs.size() + 8 * m_ColorProperties.size() + 12 * m_Buffers.size();
}

// ---- Lookups with fallback -----------------------------------------------------------------------------

const float* PropertySheet::FindVector(const PropertySheet* sheet, int32_t name, int* outSource)
{
    if (name == -1)
    {
        *outSource = kPropertySourceUnsetName;
        return kZeroVector.data();
    }
    if (IsBuiltinName(name))
    {
        // Built-in names are not looked up in the sheets: an index beyond the table goes straight
        // to the zero vector.
        if (GetPropertyIdIndex(name) < kShaderVecCount)
        {
            *outSource = kPropertySourceBuiltin;
            return DeviceBuiltins().GetVector(GetPropertyIdIndex(name));
        }
    }
    else
    {
        // The position in this array is what gets reported as the source, so the sheet must stay
        // first and the global sheet second.
        const PropertySheet* sheets[2] = {sheet, g_GlobalProperties};
        for (int i = 0; i < 2; ++i)
        {
            if (sheets[i] == nullptr)
                continue;
            auto it = sheets[i]->m_Vectors.find(name);
            if (it != sheets[i]->m_Vectors.end())
            {
                *outSource = i;
                return it->second.data();
            }
        }
    }
    *outSource = kPropertySourceNowhere;
    return kZeroVector.data();
}

const float* PropertySheet::FindFloat(const PropertySheet* sheet, int32_t name, int* outSource)
{
    if (name == -1 || IsBuiltinName(name))
        return FindVector(sheet, name, outSource); // a float reads the built-in vector's first component
    // Floats and vectors are stored apart, so a name set only as a vector is not found here.
    const PropertySheet* sheets[2] = {sheet, g_GlobalProperties};
    for (int i = 0; i < 2; ++i)
    {
        if (sheets[i] == nullptr)
            continue;
        auto it = sheets[i]->m_Floats.find(name);
        if (it != sheets[i]->m_Floats.end())
        {
            *outSource = i;
            return &it->second;
        }
    }
    *outSource = kPropertySourceNowhere;
    return &kZeroFloat;
}

const float* PropertySheet::FindMatrix(const PropertySheet* sheet, int32_t name, int wanted, int* outCount,
                                       int* outSource)
{
    // The identity and a built-in matrix supply at most 16 floats, so a request for 48 that ends
    // at either reports 16.
    const int fixedCount = std::min(wanted, 16);
    if (name == -1)
    {
        *outSource = kPropertySourceUnsetName;
        *outCount = fixedCount;
        return kIdentity;
    }
    if (IsBuiltinName(name))
    {
        if (GetPropertyIdKind(name) == kShaderPropKindMatrix && GetPropertyIdIndex(name) < kShaderMatCount)
        {
            *outSource = kPropertySourceBuiltin;
            *outCount = fixedCount;
            return DeviceBuiltins().GetMatrix(GetPropertyIdIndex(name));
        }
    }
    else
    {
        const PropertySheet* sheets[2] = {sheet, g_GlobalProperties};
        for (int i = 0; i < 2; ++i)
        {
            const FloatArray* entry = sheets[i] ? sheets[i]->GetFloatArrayEntry(name) : nullptr;
            // Up to 16 floats, an array that is too short is passed over in favour of the next
            // source; 9 wanted from an array of 16 reports 9. Above 16, a shorter array is
            // accepted: 64 wanted from 32 reports 32, and the caller must go by that count.
            if (entry != nullptr && (wanted > 16 || entry->count >= wanted))
            {
                *outSource = i;
                *outCount = std::min(entry->count, wanted);
                return sheets[i]->m_FloatPool.data() + entry->offset;
            }
        }
    }
    *outSource = kPropertySourceNowhere;
    *outCount = fixedCount;
    return kIdentity;
}

const uint64_t* PropertySheet::FindBuffer(const PropertySheet* sheet, int32_t name, int* outSource)
{
    if (name == -1)
    {
        *outSource = kPropertySourceUnsetName;
        return &kZeroBuffer;
    }
    const PropertySheet* sheets[2] = {sheet, g_GlobalProperties};
    for (int i = 0; i < 2; ++i)
    {
        if (sheets[i] == nullptr)
            continue;
        auto it = sheets[i]->m_Buffers.find(name);
        // A stored 0 counts as no buffer, so the global sheet can still supply one.
        if (it != sheets[i]->m_Buffers.end() && it->second != 0)
        {
            *outSource = i;
            return &it->second;
        }
    }
    *outSource = kPropertySourceNowhere;
    return &kZeroBuffer;
}

const TexEnv* PropertySheet::FindTexEnv(const PropertySheet* sheet, int32_t name, int wanted, int* outSource)
{
    auto builtin = [](int32_t n) -> const TexEnv*
    { return GetPropertyIdIndex(n) < kShaderTexEnvCount ? &GetBuiltinTexEnv(GetPropertyIdIndex(n)) : nullptr; };
    if (name != -1)
    {
        // The order is the built-in environment, the sheet's own, the one its default name leads
        // to, the global one of the same name, and last the default for the dimension. Each must
        // have an assigned texture of the wanted dimension, or the search goes on.
        if (GetPropertyIdKind(name) == kShaderPropKindTexture)
        {
            const TexEnv* env = builtin(name);
            if (env && Matches(*env, wanted))
            {
                *outSource = kPropertySourceBuiltin;
                return env;
            }
        }
        if (const TexEnv* own = sheet ? sheet->GetTexEnv(name) : nullptr)
        {
            if (Matches(*own, wanted))
            {
                *outSource = kPropertySourceSheet;
                return own;
            }
            const int32_t fallback = own->m_DefaultTextureName;
            // -1 has the kind bits of a built-in texture, so an unset default name has to be
            // excluded explicitly.
            const bool fallbackBuiltin = GetPropertyIdKind(fallback) == kShaderPropKindTexture && fallback != -1;
            const TexEnv* env = fallbackBuiltin      ? builtin(fallback)
                                : g_GlobalProperties ? g_GlobalProperties->GetTexEnv(fallback)
                                                     : nullptr;
            if (env && Matches(*env, wanted))
            {
                *outSource = fallbackBuiltin ? kPropertySourceBuiltin : kPropertySourceGlobal;
                return env;
            }
        }
        if (const TexEnv* global = g_GlobalProperties ? g_GlobalProperties->GetTexEnv(name) : nullptr)
        {
            if (Matches(*global, wanted))
            {
                *outSource = kPropertySourceGlobal;
                return global;
            }
        }
    }
    *outSource = name == -1 ? kPropertySourceUnsetName : kPropertySourceNowhere;
    // This environment holds no texture of its own, so PrepareData goes on to bind the default
    // texture of the wanted dimension.
    return &GetDefaultTexEnv(wanted);
}

void PropertySheet::FindTexEnvDimensionAndTexGen(const PropertySheet* sheet, int32_t name, int* outDimension,
                                                 int* outTexGen)
{
    const TexEnv* env = nullptr;
    // Unlike FindTexEnv, this takes the first environment found, whether or not it has a texture
    // or a fitting dimension, and does not follow default names. Both results are -1 when there is
    // none.
    if (name != -1 && GetPropertyIdKind(name) == kShaderPropKindTexture)
        env = GetPropertyIdIndex(name) < kShaderTexEnvCount ? &GetBuiltinTexEnv(GetPropertyIdIndex(name)) : nullptr;
    else if (name != -1)
    {
        env = sheet ? sheet->GetTexEnv(name) : nullptr;
        if (env == nullptr && g_GlobalProperties)
            env = g_GlobalProperties->GetTexEnv(name);
    }
    *outDimension = env ? env->m_Dimension : -1;
    *outTexGen = env ? env->m_TexGen : -1;
}

// ---- Process-wide state --------------------------------------------------------------------------------

const TexEnv& GetDefaultTexEnv(int dimension)
{
    // Clamped so that a lookup always has an environment to return: -1 gives the first one, too
    // large a number the last.
    return gDefaultTexEnvs[std::clamp(dimension, 0, int(kTexDimCount) - 1)];
}

// An index out of range gives the first or last environment without notice, so the lookups above
// check the upper limit themselves.
TexEnv& GetBuiltinTexEnv(int index) { return gBuiltinTexEnvs[std::clamp(index, 0, int(kShaderTexEnvCount) - 1)]; }

TextureID GetDefaultTextureIDForDimension(int dimension)
{
    return dimension >= 0 && dimension < kTexDimCount ? gDefaultTextureIDs[dimension] : TextureID();
}

void SetDefaultTextureIDForDimension(int dimension, TextureID id)
{
    if (dimension >= 0 && dimension < kTexDimCount)
        gDefaultTextureIDs[dimension] = id;
}

bool IsTextureDimensionSupported(int dimension) { return dimension != kTexDim3D || gGraphicsCaps.has3DTexture; }
} // namespace Velquin

namespace
{
const float* ServiceFindFloat(const PropertySheet* s, int32_t n, int* src)
{
    return PropertySheet::FindFloat(s, n, src);
}
const float* ServiceFindVector(const PropertySheet* s, int32_t n, int* src)
{
    return PropertySheet::FindVector(s, n, src);
}
const float* ServiceFindMatrix(const PropertySheet* s, int32_t n, int wanted, int* count, int* src)
{
    return PropertySheet::FindMatrix(s, n, wanted, count, src);
}
const uint64_t* ServiceFindBuffer(const PropertySheet* s, int32_t n, int* src)
{
    return PropertySheet::FindBuffer(s, n, src);
}
const TexEnv* ServiceFindTexEnv(const PropertySheet* s, int32_t n, int dim, int* src)
{
    return PropertySheet::FindTexEnv(s, n, dim, src);
}
// Without an environment the default for "any" is prepared, which PrepareData reports as a 2D
// binding.
void ServicePrepareTexEnvData(const TexEnv* env, int32_t name, int32_t matrixName, const PropertySheet* sheet,
                              TextureBinding* out)
{
    (env ? *env : Velquin::GetDefaultTexEnv(Velquin::kTexDimAny)).PrepareData(name, matrixName, sheet, out);
}

GpuProgram* ServiceSubProgramGpuProgram(const Velquin::SubProgram* program)
{
    return program != nullptr ? program->GetGpuProgram() : nullptr;
}
GpuProgramParameterSet* ServiceSubProgramParams(Velquin::SubProgram* program, int32_t fogMode)
{
    return program != nullptr ? &program->GetParams(fogMode) : nullptr;
}

int32_t ServiceTexEnvMatrixName(const TexEnv* env) { return env != nullptr ? env->m_MatrixName : -1; }

// The entries are matched by position, so their order has to follow the members of
// ShaderPropertyServices.
const ShaderPropertyServices kShaderPropertyServices = {
    InternShaderPropertyName,    GetShaderPropertyNameText, ServiceFindFloat,   ServiceFindVector,
    ServiceFindMatrix,           ServiceFindBuffer,         ServiceFindTexEnv,  ServicePrepareTexEnvData,
    ServiceSubProgramGpuProgram, ServiceSubProgramParams,   Velquin::SetShadersOnDevice, ServiceTexEnvMatrixName,
};
} // namespace

void InitializeShaderPropertyServices()
{
    using namespace Velquin;
    // A repeated call keeps the global sheet and its values, while the default environments below
    // are rebuilt. The table goes in last, when everything its functions read is ready.
    if (g_GlobalProperties == nullptr)
        g_GlobalProperties = new PropertySheet();
    for (int d = 0; d < kTexDimCount; ++d)
    {
        gDefaultTexEnvs[d] = TexEnv();
        gDefaultTexEnvs[d].m_Dimension = d;
        gDefaultTexEnvs[d].m_WantedDimension = d;
    }
    InstallShaderPropertyServices(&kShaderPropertyServices);
}

void CleanupShaderPropertyServices()
{
    using namespace Velquin;
    // The reverse of the set-up: the table is withdrawn before the data behind it goes. The sheet
    // is reference counted, so it is released instead of deleted, and the names go last, which
    // ends the life of the texts returned for handles.
    InstallShaderPropertyServices(nullptr);
    if (g_GlobalProperties != nullptr)
        g_GlobalProperties->Release();
    g_GlobalProperties = nullptr;
    CleanupFastPropertyNames();
}
