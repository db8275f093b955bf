// Tables of the built-in shader property names and the lookup structure over them.
#include "Runtime/GfxDevice/BuiltinShaderParams.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <vector>

namespace
{
// A name's position is its parameter index and must agree with BuiltinShaderVectorParam: entry 8
// is kShaderVecLight0Position and entry 32 is kShaderVecLightModelAmbient. Inserting a name in the
// middle shifts all later indices. The explicit array size rejects surplus names, but a missing
// one would leave a null pointer at the end, from which AddRange cannot build a string.
const char* const kVectorNames[kShaderVecCount] = {
    "vorna_LightColor0",
    "vorna_LightColor1",
    "vorna_LightColor2",
    "vorna_LightColor3",
    "vorna_LightColor4",
    "vorna_LightColor5",
    "vorna_LightColor6",
    "vorna_LightColor7",
    "vorna_LightPosition0",
    "vorna_LightPosition1",
    "vorna_LightPosition2",
    "vorna_LightPosition3",
    "vorna_LightPosition4",
    "vorna_LightPosition5",
    "vorna_LightPosition6",
    "vorna_LightPosition7",
    "vorna_SpotDirection0",
    "vorna_SpotDirection1",
    "vorna_SpotDirection2",
    "vorna_SpotDirection3",
    "vorna_SpotDirection4",
    "vorna_SpotDirection5",
    "vorna_SpotDirection6",
    "vorna_SpotDirection7",
    "vorna_LightAtten0",
    "vorna_LightAtten1",
    "vorna_LightAtten2",
    "vorna_LightAtten3",
    "vorna_LightAtten4",
    "vorna_LightAtten5",
    "vorna_LightAtten6",
    "vorna_LightAtten7",
    "glstate_lightmodel_ambient",
    "_WorldSpaceLightPos0",
    "_LightColor0",
    "_WorldSpaceCameraPos",
    "_ProjectionParams",
    "_ScreenParams",
    "_ZBufferParams",
    "_LightPositionRange",
    "vorna_Ambient",
    "vorna_LightmapFade",
    "_ShadowOffsets0",
    "_ShadowOffsets1",
    "_ShadowOffsets2",
    "_ShadowOffsets3",
    "_LightShadowData",
    "vorna_LightShadowBias",
    "_LightSplitsNear",
    "_LightSplitsFar",
    "vorna_ShadowSplitSpheres0",
    "vorna_ShadowSplitSpheres1",
    "vorna_ShadowSplitSpheres2",
    "vorna_ShadowSplitSpheres3",
    "vorna_ShadowSplitSqRadii",
    "vorna_ShadowFadeCenterAndType",
    "vorna_SHAr",
    "vorna_SHAg",
    "vorna_SHAb",
    "vorna_SHBr",
    "vorna_SHBg",
    "vorna_SHBb",
    "vorna_SHC",
    "_Time",
    "_SinTime",
    "_CosTime",
    "_PiTime",
    "vorna_DeltaTime",
    "vorna_4LightPosX0",
    "vorna_4LightPosY0",
    "vorna_4LightPosZ0",
    "vorna_4LightAtten0",
    "vorna_LightmapST",
    "vorna_FogStart",
    "vorna_FogEnd",
    "vorna_FogDensity",
    "vorna_FogColor",
    "vorna_ColorSpaceGrey",
    "vorna_NPOTScale",
    "vorna_CameraWorldClipPlanes0",
    "vorna_CameraWorldClipPlanes1",
    "vorna_CameraWorldClipPlanes2",
    "vorna_CameraWorldClipPlanes3",
    "vorna_CameraWorldClipPlanes4",
    "vorna_CameraWorldClipPlanes5",
    "white_TexelSize",
    "black_TexelSize",
    "red_TexelSize",
    "gray_TexelSize",
    "grey_TexelSize",
    "grayscaleRamp_TexelSize",
    "greyscaleRamp_TexelSize",
    "bump_TexelSize",
    "lightmap_TexelSize",
    "vorna_Lightmap_TexelSize",
    "vorna_LightmapInd_TexelSize",
    "vorna_LightmapThird_TexelSize",
    "_LightTextureB0_TexelSize",
    "_GUIClipTexture_TexelSize",
    "_DitherMaskLOD_TexelSize",
    "vorna_RandomRotation16_TexelSize",
    "_glesFFColor",
    "_glesTextureEnvColor0",
    "_glesTextureEnvColor1",
    "_glesTextureEnvColor2",
    "_glesTextureEnvColor3",
    "_glesTextureEnvColor4",
    "_glesTextureEnvColor5",
    "_glesTextureEnvColor6",
    "_glesTextureEnvColor7",
    "_glesFrontMaterial.emission",
    "_glesFrontMaterial.ambient",
    "_glesFrontMaterial.diffuse",
    "_glesFrontMaterial.specular",
    "_glesFrontMaterial.shininess",
    "_glesAlphaTestReference",
    "_glesFogColor",
    "_glesFogParams",
};

// The first three positions match BuiltinShaderMatrixParam. Positions 5 to 8, the _World2Shadow
// group, are repeated as plain numbers in BuildNames, so moving them means changing the aliases
// there too.
const char* const kMatrixNames[kShaderMatCount] = {
    "vorna_MatrixV",  "glstate_matrix_projection",
    "vorna_MatrixVP", "_WorldToCamera",
    "_CameraToWorld", "_World2Shadow",
    "_World2Shadow1", "_World2Shadow2",
    "_World2Shadow3", "vorna_LightmapMatrix",
    "_Projector",     "_ProjectorDistance",
    "_ProjectorClip", "_GUIClipTextureMatrix",
    "_LightMatrix0",
};

// These indices cannot be turned into those of the matching _TexelSize vectors by a fixed offset:
// "white" is 0 here and 85 there, but "_DitherMaskLOD" is 12 here and 99 there, because the vector
// table has two extra names before it.
const char* const kTextureNames[kShaderTexEnvCount] = {
    "white",
    "black",
    "red",
    "gray",
    "grey",
    "grayscaleRamp",
    "greyscaleRamp",
    "bump",
    "lightmap",
    "vorna_Lightmap",
    "vorna_LightmapInd",
    "vorna_LightmapThird",
    "_DitherMaskLOD",
    "vorna_RandomRotation16",
};

// Positions follow BuiltinPerDrawMatrix, with the eight texture matrices at 6 to 13 and the normal
// matrix at 14. They also match the slots of BuiltinParamIndices::mat, which has the same size.
const char* const kPerDrawMatrixNames[kShaderPerDrawMatCount] = {
    "glstate_matrix_mvp",
    "glstate_matrix_modelview0",
    "_Object2World",
    "_World2Object",
    "glstate_matrix_transpose_modelview0",
    "glstate_matrix_invtrans_modelview0",
    "glstate_matrix_texture0",
    "glstate_matrix_texture1",
    "glstate_matrix_texture2",
    "glstate_matrix_texture3",
    "glstate_matrix_texture4",
    "glstate_matrix_texture5",
    "glstate_matrix_texture6",
    "glstate_matrix_texture7",
    "_glesNormalMatrix",
};

const char* const kPerDrawVectorNames[kShaderPerDrawVecCount] = {"vorna_Scale"};

struct NameEntry
{
    // Held as a std::string because some of the aliases are put together at run time and have no
    // literal to point to.
    std::string name;
    // The parameter index, not the place in the list, so it survives the sorting and several names
    // can share it.
    int index;
};
typedef std::vector<NameEntry> NameList;

struct BuiltinNameLists
{
    // Subscripted by BuiltinNameKind, values 0 to 4; kBuiltinNameNone is -1 and must not be used
    // as a subscript.
    NameList lists[5];
};

// Guards the gNames pointer, both when the lists are built and when they are freed.
std::mutex gNamesMutex;
BuiltinNameLists* gNames = nullptr;

void AddRange(NameList& list, const char* const* names, int count)
{
    for (int i = 0; i < count; ++i)
        list.push_back(NameEntry{names[i], i});
}

// Fills each list from its table first and then adds the aliases, which carry the index of the
// table entry they stand for. The caller holds gNamesMutex and takes ownership of the result.
BuiltinNameLists* BuildNames()
{
    BuiltinNameLists* lists = new BuiltinNameLists();
    AddRange(lists->lists[kBuiltinNamePerDrawMatrix], kPerDrawMatrixNames, kShaderPerDrawMatCount);
    AddRange(lists->lists[kBuiltinNamePerDrawVector], kPerDrawVectorNames, kShaderPerDrawVecCount);
    NameList& vectors = lists->lists[kBuiltinNameVector];
    AddRange(vectors, kVectorNames, kShaderVecCount);
    // Only lights 0 to 3 get these aliases, though the table has eight of each. For i = 2,
    // "glstate_light2_diffuse" gets index 2, the same as vorna_LightColor2, and
    // "glstate_light2_attenuation" gets 26, the same as vorna_LightAtten2.
    for (int i = 0; i < 4; ++i)
    {
        const std::string n = std::to_string(i);
        vectors.push_back(NameEntry{"glstate_light" + n + "_diffuse", kShaderVecLight0Diffuse + i});
        vectors.push_back(NameEntry{"glstate_light" + n + "_position", kShaderVecLight0Position + i});
        vectors.push_back(NameEntry{"glstate_light" + n + "_spotDirection", kShaderVecLight0SpotDirection + i});
        vectors.push_back(NameEntry{"glstate_light" + n + "_attenuation", kShaderVecLight0Atten + i});
    }
    NameList& matrices = lists->lists[kBuiltinNameMatrix];
    AddRange(matrices, kMatrixNames, kShaderMatCount);
    // Both the name without a number and the one ending in 0 lead to entry 5, _World2Shadow.
    matrices.push_back(NameEntry{"vorna_World2Shadow", 5});
    matrices.push_back(NameEntry{"vorna_World2Shadow0", 5});
    matrices.push_back(NameEntry{"vorna_World2Shadow1", 6});
    matrices.push_back(NameEntry{"vorna_World2Shadow2", 7});
    matrices.push_back(NameEntry{"vorna_World2Shadow3", 8});
    AddRange(lists->lists[kBuiltinNameTexture], kTextureNames, kShaderTexEnvCount);
    // Orders each list by the bytes of the names. Being stable, the sort keeps equal names in the
    // order they were added, so a table entry would stay ahead of an alias spelled the same.
    for (NameList& list : lists->lists)
        std::stable_sort(list.begin(), list.end(),
                         [](const NameEntry& a, const NameEntry& b)
                         { return std::strcmp(a.name.c_str(), b.name.c_str()) < 0; });
    return lists;
}

// Turns an index outside the table, negative ones included, into null. Aliases are not in the
// tables, so a name found through one maps back to the table's spelling: "vorna_World2Shadow2" is
// found as matrix 7, which gives "_World2Shadow2".
const char* TableEntry(const char* const* table, int count, int index)
{
    return index >= 0 && index < count ? table[index] : nullptr;
}
} // namespace

BuiltinNameKind FindBuiltinShaderName(const char* name, int* outIndex)
{
    // Here, as when no list has the name, *outIndex is left untouched, so callers must go by the
    // returned kind.
    if (!name)
        return kBuiltinNameNone;
    BuiltinNameLists* lists;
    {
        std::lock_guard<std::mutex> lock(gNamesMutex);
        if (!gNames)
            gNames = BuildNames();
        // The lists do not change once built, so the search below runs without the lock.
        // CleanupBuiltinShaderNames must therefore not be called while a lookup is still running.
        lists = gNames;
    }
    // The loop order decides which kind wins if a name stands in more than one list.
    for (int kind = 0; kind < 5; ++kind)
    {
        for (const NameEntry& entry : lists->lists[kind])
        {
            if (std::strcmp(entry.name.c_str(), name) == 0)
            {
                if (outIndex)
                    *outIndex = entry.index;
                return BuiltinNameKind(kind);
            }
        }
    }
    return kBuiltinNameNone;
}

void CleanupBuiltinShaderNames()
{
    std::lock_guard<std::mutex> lock(gNamesMutex);
    delete gNames;
    // The null pointer is what makes the next lookup rebuild the lists. Calling this before any
    // lookup, or twice, does nothing, since deleting null has no effect.
    gNames = nullptr;
}

const char* GetBuiltinShaderVectorName(int index) { return TableEntry(kVectorNames, kShaderVecCount, index); }
const char* GetBuiltinShaderMatrixName(int index) { return TableEntry(kMatrixNames, kShaderMatCount, index); }
const char* GetBuiltinShaderTextureName(int index) { return TableEntry(kTextureNames, kShaderTexEnvCount, index); }
const char* GetBuiltinPerDrawMatrixName(int index)
{
    return TableEntry(kPerDrawMatrixNames, kShaderPerDrawMatCount, index);
}
const char* GetBuiltinPerDrawVectorName(int index)
{
    return TableEntry(kPerDrawVectorNames, kShaderPerDrawVecCount, index);
}

// Only gpuIndex counts, and location 0 is a used one; sizes and constant buffer ids are not looked
// at.
bool BuiltinParamIndices::AllParamsUnused() const
{
    for (const BuiltinMatrixParamIndex& m : mat)
        if (m.IsValid())
            return false;
    for (const BuiltinVectorParamIndex& v : vec)
        if (v.IsValid())
            return false;
    return true;
}
