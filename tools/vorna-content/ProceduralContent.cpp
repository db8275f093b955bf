// The procedural classes' values: an archive's package drawn by code from a named graph, a procedural
// material's package, textures, loading behaviour, flags, hash, size and inputs (taken from its package by
// name), and a procedural texture's output, packing and format.
#include <cstring>
#include <string>
#include <vector>

#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/Substance/ProceduralMaterial.h"
#include "Runtime/Substance/ProceduralTexture.h"
#include "Runtime/Serialize/PPtr.h"
#include "Runtime/Substance/SubstanceArchive.h"
#include "tools/vorna-content/SceneContent.h"

namespace
{
using namespace SubstanceKit;

bool ParseInt(const std::string& text, long long& value)
{
    std::vector<float> numbers;
    if (!ParseSceneNumbers(text, 1, numbers) || numbers[0] != float(int64_t(numbers[0])))
        return false;
    value = int64_t(numbers[0]);
    return true;
}

// a and b are raw 32-bit words, not numbers to convert. SetMaterialValue later reads them as
// integers or as float bits depending on type, so a float default other than 0 would have to be
// given as its bit pattern.
Input PackageInput(uint32_t id, const char* name, uint8_t type, uint32_t a = 0, uint32_t b = 0)
{
    Input input;
    input.id = id;
    input.name = name;
    input.type = type;
    input.defaults[0] = a;
    input.defaults[1] = b;
    return input;
}

// Fills the params and args from the front and leaves the rest as Node sets them. The lists must
// fit the node's arrays, as their length is not checked here.
Node Op(uint8_t op, std::initializer_list<float> params, std::initializer_list<uint32_t> args = {})
{
    Node node;
    node.op = op;
    int i = 0;
    for (float p : params)
        node.params[i++].value = p;
    i = 0;
    for (uint32_t a : args)
        node.args[i++] = a;
    return node;
}

// Takes its own copy of the node and returns it, so calls can be nested. input is a position in
// the package's input list, not an id: 3 means "rows", whose id is 103.
Node Bind(Node node, int param, uint16_t input)
{
    node.params[param].fromInput = true;
    node.params[param].input = input;
    return node;
}

// "bricks": rows and bricks per row as inputs, seeded noise over the bricks, a terracotta tint whose hue
// turns with "$time", and the height turned into a normal map. Outputs 1 diffuse, 2 normal.
Package BrickGraph()
{
    // Positions carry meaning in both lists below: Bind refers to inputs by position, while args
    // and the outputs' node refer to nodes by position. Inserting or moving an entry means
    // renumbering these references. Each node here takes its args from nodes earlier in the list.
    Package package;
    package.inputs = {PackageInput(100, "$outputsize", kSubstanceInputInt2, 8, 8),
                      PackageInput(101, "$randomseed", kSubstanceInputInt1, 7),
                      PackageInput(102, "$time", kSubstanceInputFloat1),
                      PackageInput(103, "rows", kSubstanceInputInt1, 8),
                      PackageInput(104, "columns", kSubstanceInputInt1, 4)};
    // Parameter 0 (rows) follows input 3 and parameter 1 (columns) follows input 4; the third,
    // 0.12, stays fixed.
    Node bricks = Bind(Bind(Op(kOpBricks, {8, 4, 0.12f}), 0, 3), 1, 4);
    package.nodes = {
        bricks,                                                     // 0 brick mask
        Op(kOpNoise, {16}),                                         // 1 grain
        Op(kOpBlend, {1, 0, 0}, {0, 1, 0}),                         // 2 mask × grain
        Op(kOpLevels, {0, 1, 0.35f, 1}, {2}),                       // 3 lifted
        Op(kOpConstant, {0.72f, 0.32f, 0.2f, 1}),                   // 4 terracotta
        Op(kOpBlend, {1, 0, 0}, {3, 4, 3}),                         // 5 tinted bricks
        Bind(Op(kOpHueShift, {0}), 0, 2),                           // 6 hue by time
        Op(kOpHeightToNormal, {3}, {2}),                            // 7 normal
    };
    package.nodes[6].args[0] = 5;
    package.outputs.resize(2);
    package.outputs[0].id = 1;
    package.outputs[0].node = 6;
    package.outputs[0].mipmaps = 0;
    package.outputs[1].id = 2;
    package.outputs[1].node = 7;
    package.outputs[1].mipmaps = 0;
    return package;
}

SceneValueResult SetArchiveValue(SubstanceArchive& archive, const std::string& key, const std::string& value)
{
    if (key != "graph")
        return kSceneValueNotHandled;
    if (value != "bricks")
        return kSceneValueRefused;
    // The graph is stored in its written package form, which the material's "input" key reads
    // back. The archive therefore needs its "graph" before a material can take inputs from it.
    archive.SetPackageData(WritePackage(BrickGraph()));
    return kSceneValueSet;
}

SceneValueResult SetMaterialValue(ProceduralMaterial& material, const std::string& key, const std::string& value,
                                  const FindDeclaredObject& find)
{
    long long number = 0;
    if (key == "package")
    {
        Object* target = find(value);
        if (target == nullptr || target->GetClassID() != SubstanceArchive::kClassID)
            return kSceneValueRefused;
        // Must be set before any "input" line, which looks its input up in this package.
        material.SetSubstancePackageID(target->GetInstanceID());
        return kSceneValueSet;
    }
    // "texture <local id>" lists a generated texture; "texture <property> <local id>" is the material's own.
    if (key == "texture" && value.find(' ') != std::string::npos)
        return kSceneValueNotHandled;
    if (key == "texture")
    {
        Object* target = find(value);
        if (target == nullptr || target->GetClassID() != ProceduralTexture::kClassID)
            return kSceneValueRefused;
        // The link is made on both sides: the material lists the texture, and the texture gets the
        // material's ID. Each line appends, so the list follows the order of the lines.
        material.GetTextureIDs().push_back(target->GetInstanceID());
        static_cast<ProceduralTexture*>(target)->SetSubstanceMaterialID(material.GetInstanceID());
        return kSceneValueSet;
    }
    if (key == "behaviour")
    {
        if (!ParseInt(value, number) || number < 0 || number > 5)
            return kSceneValueRefused;
        material.SetLoadingBehavior(int32_t(number));
        return kSceneValueSet;
    }
    if (key == "flags")
    {
        if (!ParseInt(value, number) || number < 0 || number > 0xffff)
            return kSceneValueRefused;
        material.SetFlags(uint32_t(number));
        return kSceneValueSet;
    }
    if (key == "prototype")
    {
        material.SetPrototypeName(value);
        return kSceneValueSet;
    }
    if (key == "hash")
    {
        std::vector<float> bytes;
        if (!ParseSceneNumbers(value, 16, bytes))
            return kSceneValueRefused;
        // Collected in a local array first, so a bad byte late in the list leaves the material's
        // hash unchanged.
        uint8_t hash[16];
        for (int i = 0; i < 16; ++i)
        {
            // The range is tested before the cast to int; the last test refuses fractions such as
            // 12.5.
            if (bytes[size_t(i)] < 0 || bytes[size_t(i)] > 255 || bytes[size_t(i)] != float(int(bytes[size_t(i)])))
                return kSceneValueRefused;
            hash[i] = uint8_t(bytes[size_t(i)]);
        }
        material.SetHash(hash);
        return kSceneValueSet;
    }
    if (key == "input")
    {
        // "input <name>": its type, index and id from the package, its value the package's default.
        auto* package = static_cast<SubstanceArchive*>(PPtr<SubstanceArchive>(material.GetSubstancePackageID()).Get());
        Package parsed;
        // Refused when no package has been set or when its data cannot be read. The package is
        // parsed anew for each "input" line.
        if (package == nullptr || !ReadPackage(package->GetPackageData(), package->GetPackageSize(), parsed))
            return kSceneValueRefused;
        // Counts only the inputs that are not constant, so it can differ from the position in the
        // package: if the second of three inputs is constant, the third gets index 1.
        uint32_t index = 0;
        for (const Input& candidate : parsed.inputs)
        {
            if (candidate.constant)
                continue;
            if (candidate.name == value)
            {
                SubstanceInput input;
                input.name = candidate.name;
                input.internalType = candidate.type;
                input.internalIndex = index;
                input.internalIdentifier = candidate.id;
                for (int c = 0; c < 4; ++c)
                {
                    // Integer defaults are converted by value, through int32_t so that the word
                    // 0xFFFFFFFF becomes -1 and not about 4.29 billion. Other defaults already
                    // hold float bits and are copied unchanged.
                    if (IsSubstanceIntegerType(candidate.type))
                        input.value.scalar[c] = float(int32_t(candidate.defaults[c]));
                    else
                        std::memcpy(&input.value.scalar[c], &candidate.defaults[c], 4);
                }
                // Every input changes every output of the graph.
                for (const Output& output : parsed.outputs)
                    input.alteredTexturesUID.insert(output.id);
                material.GetInputs().push_back(input);
                return kSceneValueSet;
            }
            ++index;
        }
        // Reached when the name is not in the package or belongs to a constant input, which cannot
        // be set.
        return kSceneValueRefused;
    }
    return kSceneValueNotHandled;
}

SceneValueResult SetTextureValue(ProceduralTexture& texture, const std::string& key, const std::string& value)
{
    long long number = 0;
    if (key == "output")
    {
        // The upper bound keeps the id within 32 bits, so the two halves joined below cannot
        // overlap.
        if (!ParseInt(value, number) || number <= 0 || number > 0xffffffffll)
            return kSceneValueRefused;
        // The id goes into both the high and the low half: output 1 gives 0x100000001, output 2
        // gives 0x200000002.
        texture.SetSubstanceTextureUID(uint64_t(number) << 32 | uint64_t(number));
        return kSceneValueSet;
    }
    if (key == "packing")
    {
        if (!ParseInt(value, number) || number < 0 || number > 4)
            return kSceneValueRefused;
        // The "packing" value is kept in the texture's lightmap format field.
        texture.SetStoredLightmapFormat(int(number));
        return kSceneValueSet;
    }
    if (key == "format")
    {
        if (!ParseInt(value, number) || number < 0 || number > 3)
            return kSceneValueRefused;
        texture.SetFormat(int32_t(number));
        return kSceneValueSet;
    }
    if (key == "alphaGrayscale")
    {
        if (value != "0" && value != "1")
            return kSceneValueRefused;
        texture.SetAlphaSourceIsGrayscale(value == "1");
        return kSceneValueSet;
    }
    return kSceneValueNotHandled;
}
} // namespace

// Only the material's setter receives find, because the archive's and the texture's keys do not
// refer to other objects. The switch compares exact class IDs, so each cast matches its case.
SceneValueResult SetProceduralSceneValue(Object& object, const std::string& key, const std::string& value,
                                         const FindDeclaredObject& find)
{
    switch (object.GetClassID())
    {
    case SubstanceArchive::kClassID:
        return SetArchiveValue(static_cast<SubstanceArchive&>(object), key, value);
    case ProceduralMaterial::kClassID:
        return SetMaterialValue(static_cast<ProceduralMaterial&>(object), key, value, find);
    case ProceduralTexture::kClassID:
        return SetTextureValue(static_cast<ProceduralTexture&>(object), key, value);
    default:
        return kSceneValueNotHandled;
    }
}
