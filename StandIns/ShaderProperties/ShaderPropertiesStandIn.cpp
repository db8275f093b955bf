// Stand-in for the shaders subsystem's property services: interned names, property sheets with their
// lookups, texture environments and material property blocks, enough for the device and its tests.
#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Shaders/ShaderPropertyServices.h"

namespace
{
// Turns shader property names into integer ids and finds the values set under those ids. Built-in
// names get ids that carry a kind, while other names get their index in a table guarded by this
// mutex. Lookups try the device's built-in values where the id's kind calls for it, then the given
// sheet, then the global sheet, and report which one answered. TexEnv::PrepareData uses such a
// lookup to fill a texture binding. Property blocks stand apart and pack their values into one
// flat array. Sheets and blocks take no lock here.
std::mutex gNameMutex;
// Null until the first name that is not built in; the two tables are created and deleted together.
// An id is the index of its name in gUserNames.
std::unordered_map<std::string, Int32>* gUserIds = nullptr;
std::vector<std::string>* gUserNames = nullptr;

// What the float lookups return on a miss, so callers get zeros to read instead of a null pointer.
alignas(16) const float kZeroDefault[64] = {};
const UInt64 kZeroBuffer = 0;

void SetIdentity(float m[16])
{
    // The diagonal of a 4x4 matrix sits at 0, 5, 10 and 15, the multiples of 5.
    for (int i = 0; i < 16; ++i)
        m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
}

// Null without a device; lookups of built-in ids then go on to the sheets.
const BuiltinShaderParamValues* DeviceValues()
{
    return IsGfxDevice() ? &GetRealGfxDevice().GetBuiltinParamValues() : nullptr;
}
} // namespace

// ---- Names -------------------------------------------------------------------------------------------

Int32 ShaderPropertyName::Init(const char* name)
{
    // -1 is the id of an unset name; the lookups below test for it before they look at the id's
    // kind.
    if (!name)
        return -1;
    int index = 0;
    // Built-in names are settled first and never enter the user table, so each has a single id.
    switch (FindBuiltinShaderName(name, &index))
    {
    case kBuiltinNameVector:
        return MakeBuiltinPropertyId(kShaderPropKindVector, index);
    case kBuiltinNameMatrix:
        return MakeBuiltinPropertyId(kShaderPropKindMatrix, index);
    case kBuiltinNameTexture:
        return MakeBuiltinPropertyId(kShaderPropKindTexture, index);
    default:
        break;
    }
    // Held over both the search and the insertion, so two threads asking for the same new name get
    // the same id.
    std::lock_guard<std::mutex> lock(gNameMutex);
    if (!gUserIds)
    {
        gUserIds = new std::unordered_map<std::string, Int32>();
        gUserNames = new std::vector<std::string>();
    }
    auto it = gUserIds->find(name);
    if (it != gUserIds->end())
        return it->second;
    // The size before the push is the index of the new entry: the first user name gets 0, the
    // second 1.
    const Int32 id = Int32(gUserNames->size());
    gUserNames->push_back(name);
    gUserIds->emplace(name, id);
    return id;
}

const char* ShaderPropertyName::GetName(ShaderPropertyName handle)
{
    const Int32 id = handle.index;
    // Tested before the kind is taken from the id, since -1 is a marker and not an encoded id.
    if (id == -1)
        return nullptr;
    switch (GetPropertyIdKind(id))
    {
    case kShaderPropKindVector:
        return GetBuiltinShaderVectorName(GetPropertyIdIndex(id));
    case kShaderPropKindMatrix:
        return GetBuiltinShaderMatrixName(GetPropertyIdIndex(id));
    case kShaderPropKindTexture:
        return GetBuiltinShaderTextureName(GetPropertyIdIndex(id));
    default:
        break;
    }
    std::lock_guard<std::mutex> lock(gNameMutex);
    // A user id that is past the end of the table, or asked for when there is no table, has no
    // name.
    if (!gUserNames || id >= Int32(gUserNames->size()))
        return nullptr;
    return (*gUserNames)[id].c_str();
}

// Ids of user names do not survive this: numbering starts again at 0, so an id kept from before
// may later stand for another name.
void ShaderPropertyName::Cleanup()
{
    {
        // The inner scope releases the lock before the built-in names are cleaned up.
        std::lock_guard<std::mutex> lock(gNameMutex);
        delete gUserIds;
        delete gUserNames;
        gUserIds = nullptr;
        gUserNames = nullptr;
    }
    CleanupBuiltinShaderNames();
}

// ---- Texture environments ----------------------------------------------------------------------------

TexEnv::TexEnv()
{
    m_TexelSize[0] = 1.0f;
    m_TexelSize[1] = 1.0f;
    m_TexelSize[2] = 1.0f;
    m_TexelSize[3] = 1.0f;
    SetIdentity(m_Matrix);
}

// Fills `out` from a texture environment, with the matrix taken from the property `matrixNameId`
// when a full one is found and from the environment otherwise.
void TexEnv::PrepareData(const TexEnv* env, Int32 textureNameId, Int32 matrixNameId, const PropertySheet* sheet,
                         TextureBinding* out)
{
    *out = TextureBinding();
    out->nameId = textureNameId;
    if (!env)
    {
        SetIdentity(out->matrix);
        // Without an environment, 2 goes into the low four bits, where the dimension is stored
        // below.
        out->bits = UInt16(2 | kTexBindingIdentityMatrix);
        return;
    }
    out->texture = env->m_Texture;
    out->mipBias = env->m_MipBias;
    bool identity = env->m_IdentityMatrix;
    std::memcpy(out->matrix, env->m_Matrix, sizeof(out->matrix));
    if (matrixNameId != -1)
    {
        int source = kPropertySourceNowhere, count = 0;
        const float* m = PropertySheet::FindValueArray(sheet, matrixNameId, 16, &count, &source);
        // The count is capped at the 16 asked for, so a longer array passes with its first 16
        // floats, while one set with 4 floats reports 4 and is ignored.
        if (source != kPropertySourceNowhere && source != kPropertySourceUnsetName && count == 16)
        {
            std::memcpy(out->matrix, m, sizeof(out->matrix));
            // An override drops the identity mark without looking at its values, even if they form
            // an identity matrix.
            identity = false;
        }
    }
    // The masks keep dimension and texgen to four bits each, so a larger value cannot spill into
    // the neighbouring bits.
    out->bits = UInt16((env->m_Dimension & 0xF) | ((env->m_TexGen & 0xF) << kTexBindingTexGenShift) |
                       (identity ? kTexBindingIdentityMatrix : 0));
}

// Either output pointer may be null. A missing environment reports dimension -1.
void TexEnv::GetTextureDimension(const TexEnv* env, Int32* outDimension, UInt32* outFlags, const PropertySheet*)
{
    if (outDimension)
        *outDimension = env ? env->m_Dimension : -1;
    if (outFlags)
        *outFlags = 0;
}

// ---- Property sheets ---------------------------------------------------------------------------------

void PropertySheet::SetFloat(Int32 nameId, float value) { m_Floats[nameId] = value; }

void PropertySheet::SetVector(Int32 nameId, const float value[4])
{
    m_Vectors[nameId] = std::vector<float>(value, value + 4);
}

void PropertySheet::SetValueArray(Int32 nameId, const float* values, int count)
{
    // Kept padded with zeros to at least 16 floats so that a lookup of a matrix can always read 16.
    count = std::max(count, 0);
    ValueArray& array = m_Arrays[nameId];
    // Keeps the real count beside the padded storage: 4 floats are stored as 16 but still reported
    // as 4, and 20 are stored as 20.
    array.count = count;
    // Overwrites the whole array with zeros first, so a shorter array leaves none of the earlier
    // values behind.
    array.values.assign(size_t(std::max(count, 16)), 0.0f);
    std::copy(values, values + count, array.values.begin());
}

// There is one environment per name, so setting another dimension replaces the first. Other fields
// of an existing entry keep their values, and the caller can change them through the returned
// reference.
TexEnv& PropertySheet::SetTexEnv(Int32 nameId, TextureID texture, int dimension)
{
    TexEnv& env = m_TexEnvs[nameId];
    env.m_Texture = texture;
    env.m_Dimension = dimension;
    return env;
}

void PropertySheet::SetBuffer(Int32 nameId, UInt64 value) { m_Buffers[nameId] = value; }

// Pointers obtained from the Find functions point into these containers and must not be used after
// this.
void PropertySheet::Clear()
{
    m_Floats.clear();
    m_Vectors.clear();
    m_Arrays.clear();
    m_TexEnvs.clear();
    m_Buffers.clear();
}

// One sheet for the whole process, searched by the lookups after the caller's own.
PropertySheet& GetGlobalProperties()
{
    static PropertySheet sheet;
    return sheet;
}

const float* PropertySheet::FindFloat(const PropertySheet* sheet, Int32 nameId, int* outSource)
{
    // Unset names and built-in vectors are handled by FindVector; the caller reads the first
    // component as the float.
    if (nameId == -1 || GetPropertyIdKind(nameId) == kShaderPropKindVector)
        return FindVector(sheet, nameId, outSource);
    const PropertySheet* sheets[2] = {sheet, &GetGlobalProperties()};
    for (int i = 0; i < 2; ++i)
    {
        // Skips a missing sheet, and avoids a second search when the caller passed the global
        // sheet itself; a hit there is reported as coming from the sheet.
        if (!sheets[i] || (i == 1 && sheets[1] == sheet))
            continue;
        *outSource = i == 0 ? kPropertySourceSheet : kPropertySourceGlobal;
        auto f = sheets[i]->m_Floats.find(nameId);
        if (f != sheets[i]->m_Floats.end())
            return &f->second;
        // Vectors are tried before moving to the next sheet, so the nearer sheet wins over the
        // better type: a vector (3, 0, 0, 1) in the sheet beats a float 5 in the global sheet, and
        // the result reads 3.
        auto v = sheets[i]->m_Vectors.find(nameId);
        if (v != sheets[i]->m_Vectors.end())
            return v->second.data();
    }
    *outSource = kPropertySourceNowhere;
    return kZeroDefault;
}

const float* PropertySheet::FindVector(const PropertySheet* sheet, Int32 nameId, int* outSource)
{
    if (nameId == -1)
    {
        *outSource = kPropertySourceUnsetName;
        return kZeroDefault;
    }
    // Built-in values come before anything set in a sheet. Without a device, or with an index out
    // of range, the same id is looked up in the sheets.
    if (GetPropertyIdKind(nameId) == kShaderPropKindVector)
    {
        const BuiltinShaderParamValues* values = DeviceValues();
        const int index = GetPropertyIdIndex(nameId);
        if (values && index < kShaderVecCount)
        {
            *outSource = kPropertySourceBuiltin;
            return values->vectors[index];
        }
    }
    const PropertySheet* sheets[2] = {sheet, &GetGlobalProperties()};
    for (int i = 0; i < 2; ++i)
    {
        if (!sheets[i] || (i == 1 && sheets[1] == sheet))
            continue;
        // Looks at vectors only: a name set just with SetFloat is not found here, though FindFloat
        // does accept vectors.
        auto it = sheets[i]->m_Vectors.find(nameId);
        if (it != sheets[i]->m_Vectors.end())
        {
            *outSource = i == 0 ? kPropertySourceSheet : kPropertySourceGlobal;
            return it->second.data();
        }
    }
    *outSource = kPropertySourceNowhere;
    return kZeroDefault;
}

// `outCount` receives the number of valid floats, at most `wanted`: asking for 16 from an array of
// 4 gives 4. It is 0 on a miss.
const float* PropertySheet::FindValueArray(const PropertySheet* sheet, Int32 nameId, int wanted, int* outCount,
                                           int* outSource)
{
    *outCount = 0;
    if (nameId == -1)
    {
        *outSource = kPropertySourceUnsetName;
        return kZeroDefault;
    }
    if (GetPropertyIdKind(nameId) == kShaderPropKindMatrix)
    {
        const BuiltinShaderParamValues* values = DeviceValues();
        const int index = GetPropertyIdIndex(nameId);
        if (values && index < kShaderMatCount)
        {
            *outSource = kPropertySourceBuiltin;
            *outCount = std::min(wanted, 16);
            return values->matrices[index];
        }
    }
    const PropertySheet* sheets[2] = {sheet, &GetGlobalProperties()};
    for (int i = 0; i < 2; ++i)
    {
        if (!sheets[i] || (i == 1 && sheets[1] == sheet))
            continue;
        auto it = sheets[i]->m_Arrays.find(nameId);
        // An array set with no values still counts as found: the source says where, and the count
        // is 0.
        if (it != sheets[i]->m_Arrays.end())
        {
            *outSource = i == 0 ? kPropertySourceSheet : kPropertySourceGlobal;
            *outCount = std::min(wanted, it->second.count);
            return it->second.values.data();
        }
    }
    *outSource = kPropertySourceNowhere;
    return kZeroDefault;
}

// Buffers have no built-in values, so only the sheets are searched. A miss returns a pointer to a
// zero, not null.
const UInt64* PropertySheet::FindBuffer(const PropertySheet* sheet, Int32 nameId, int* outSource)
{
    if (nameId == -1)
    {
        *outSource = kPropertySourceUnsetName;
        return &kZeroBuffer;
    }
    const PropertySheet* sheets[2] = {sheet, &GetGlobalProperties()};
    for (int i = 0; i < 2; ++i)
    {
        if (!sheets[i] || (i == 1 && sheets[1] == sheet))
            continue;
        auto it = sheets[i]->m_Buffers.find(nameId);
        if (it != sheets[i]->m_Buffers.end())
        {
            *outSource = i == 0 ? kPropertySourceSheet : kPropertySourceGlobal;
            return &it->second;
        }
    }
    *outSource = kPropertySourceNowhere;
    return &kZeroBuffer;
}

// Unlike the other lookups, a miss returns null, which PrepareData accepts as its `env`.
const TexEnv* PropertySheet::FindTexEnv(const PropertySheet* sheet, Int32 nameId, int dimension, int* outSource)
{
    if (nameId == -1)
    {
        *outSource = kPropertySourceUnsetName;
        return nullptr;
    }
    // Built-in environments are returned whatever their dimension; `dimension` is compared only in
    // the sheets.
    if (GetPropertyIdKind(nameId) == kShaderPropKindTexture)
    {
        const BuiltinShaderParamValues* values = DeviceValues();
        const int index = GetPropertyIdIndex(nameId);
        if (values && index < kShaderTexEnvCount)
        {
            *outSource = kPropertySourceBuiltin;
            return &values->texEnvs[index];
        }
    }
    const PropertySheet* sheets[2] = {sheet, &GetGlobalProperties()};
    for (int i = 0; i < 2; ++i)
    {
        if (!sheets[i] || (i == 1 && sheets[1] == sheet))
            continue;
        auto it = sheets[i]->m_TexEnvs.find(nameId);
        // An entry of the wrong dimension is passed over: if the sheet holds dimension 3 and the
        // global sheet 2, asking for 2 finds the global one.
        if (it != sheets[i]->m_TexEnvs.end() && it->second.m_Dimension == dimension)
        {
            *outSource = i == 0 ? kPropertySourceSheet : kPropertySourceGlobal;
            return &it->second;
        }
    }
    *outSource = kPropertySourceNowhere;
    return nullptr;
}

// ---- Material property blocks ------------------------------------------------------------------------

void MaterialPropertyBlock::AddFloat(Int32 nameId, float value)
{
    // Records name, type tag, float count and start offset. The offset is the size before the
    // values are added, so this line must come first: a float, a vector and a matrix added in turn
    // start at 0, 1 and 5.
    m_Properties.push_back(Property{nameId, 0, 1, Int32(m_Values.size())});
    m_Values.push_back(value);
}

void MaterialPropertyBlock::AddVector(Int32 nameId, const float v[4])
{
    // Adding a name again appends another entry; the earlier one stays.
    m_Properties.push_back(Property{nameId, 1, 4, Int32(m_Values.size())});
    m_Values.insert(m_Values.end(), v, v + 4);
}

void MaterialPropertyBlock::AddMatrix(Int32 nameId, const float m[16])
{
    m_Properties.push_back(Property{nameId, 2, 16, Int32(m_Values.size())});
    m_Values.insert(m_Values.end(), m, m + 16);
}

void MaterialPropertyBlock::Clear()
{
    // Both go together, since the offsets in the properties index into the values.
    m_Properties.clear();
    m_Values.clear();
}

// Replaces the contents with copies of both arrays. The offsets are taken over as they are, so
// they must already index into `values`.
void MaterialPropertyBlock::BuildFromArrays(const Property* properties, size_t propertyCount, const float* values,
                                            size_t valueCount)
{
    m_Properties.assign(properties, properties + propertyCount);
    m_Values.assign(values, values + valueCount);
}
