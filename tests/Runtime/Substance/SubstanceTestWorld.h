// The procedural tests' world: the three procedural classes registered (so the system exists with its
// worker), a recording device, and builders of packages, archives, materials and textures.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Platform/Substance/SubstanceKit.h"
#include "Runtime/GfxDevice/GraphicsCaps.h"
#include "Runtime/GfxDevice/Recording/RecordingGfxDevice.h"
#include "Runtime/Substance/ProceduralMaterial.h"
#include "Runtime/Substance/ProceduralTexture.h"
#include "Runtime/Substance/SubstanceArchive.h"
#include "Runtime/Substance/SubstanceSystem.h"
#include "tests/support/ClassRegistryBuilder.h"
#include "tests/support/DestroyAllObjects.h"

namespace substance_test
{
using namespace SubstanceKit;

// Sets up a procedural system on a recording device for each test and takes it down again, with
// builders for what the tests feed it. The free functions make inputs, nodes and outputs as plain
// values that are put together into a Package. MakeArchive stores the written package in an
// object, and MakeMaterial ties that archive and existing textures together by instance ID.
// LoadAndGenerate then runs the whole load. Capabilities, devices and the class registry are
// global, so SetUp and TearDown must stay in step.
inline uint32_t FloatBits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// Defaults are raw 32-bit patterns. Integers go in as they are and floats through FloatBits, so
// 1.0f is passed as 0x3F800000. Just the first two components can be given.
inline Input PackageInput(uint32_t id, const char* name, uint8_t type, uint32_t a = 0, uint32_t b = 0)
{
    Input input;
    input.id = id;
    input.name = name;
    input.type = type;
    input.defaults[0] = a;
    input.defaults[1] = b;
    return input;
}

inline std::vector<uint8_t> Repeat(std::initializer_list<uint8_t> pixel, size_t count)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i)
        bytes.insert(bytes.end(), pixel);
    return bytes;
}

// Fills parameters and arguments from slot 0 upwards and leaves the others as Node initialises
// them. The lists must fit the node's arrays, since the length is not checked. Arguments are
// indices into the package's node list.
inline Node MakeNode(uint8_t op, std::initializer_list<float> params, std::initializer_list<uint32_t> args = {})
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

// Makes a parameter take its value from a package input in place of its literal. The input is a
// position in the package's list, not its id. The node is taken and returned by value, so calls
// can be nested.
inline Node BindParam(Node node, int param, uint16_t input, uint8_t component = 0)
{
    node.params[param].fromInput = true;
    node.params[param].input = input;
    node.params[param].component = component;
    return node;
}

inline Output PackageOutput(uint32_t id, uint32_t node)
{
    Output output;
    output.id = id;
    output.node = node;
    return output;
}

class SubstanceWorld : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Saved before the first change, because tests may lower the limits further and TearDown
        // restores this copy.
        m_SavedCaps = gGraphicsCaps;
        gGraphicsCaps.npot = 2;
        gGraphicsCaps.maxTextureSize = 4096;
        // The device is set before the registry is built, since building brings up the system.
        SetGfxDevice(&m_Device);
        SetRealGfxDevice(&m_Device);
        ClassRegistryBuilder()
            .Engine({RegisterClass_SubstanceArchive, RegisterClass_ProceduralMaterial, RegisterClass_ProceduralTexture})
            .Build();
        ASSERT_NE(nullptr, GetSubstanceSystemInstance());
    }
    void TearDown() override
    {
        // The order matters: the queues are drained so that the worker is not using objects about
        // to be destroyed, the objects go while their classes are still registered, and the device
        // is removed last.
        GetSubstanceSystemInstance()->WaitForIdle(nullptr);
        DestroyAllObjects();
        ClassRegistryBuilder::Teardown();
        SetGfxDevice(nullptr);
        SetRealGfxDevice(nullptr);
        gGraphicsCaps = m_SavedCaps;
    }

    SubstanceSystem& System() { return *GetSubstanceSystemInstance(); }

    template <class T>
    T* Create()
    {
        // The object belongs to the object system, not to the caller; what a test leaves alive is
        // removed by DestroyAllObjects.
        auto* object = static_cast<T*>(CreateObjectOfClass(T::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
        object->Reset();
        return object;
    }

    SubstanceArchive* MakeArchive(const Package& package)
    {
        auto* archive = Create<SubstanceArchive>();
        archive->SetPackageData(WritePackage(package));
        return archive;
    }

    ProceduralTexture* MakeTexture(uint32_t packageOutput, int format = 1)
    {
        auto* texture = Create<ProceduralTexture>();
        // Puts the output number in both halves, so output 10 becomes 0x0000000A0000000A; the
        // upper half is the package output.
        texture->SetSubstanceTextureUID(uint64_t(packageOutput) << 32 | packageOutput);
        texture->SetFormat(format);
        texture->SetMipmaps(1);
        texture->AwakeOnLoadingThread();
        return texture;
    }

    // A material of the archive feeding the textures; inputs copied from the package with their ids and
    // the outputs each changes. Readable, so its textures keep their generated pixels.
    ProceduralMaterial* MakeMaterial(SubstanceArchive* archive, const Package& package,
                                     const std::vector<ProceduralTexture*>& textures, int behaviour = 1,
                                     uint32_t flags = ProceduralMaterial::kReadable)
    {
        auto* material = Create<ProceduralMaterial>();
        material->SetSubstancePackageID(archive != nullptr ? archive->GetInstanceID() : 0);
        material->SetLoadingBehavior(behaviour);
        material->SetFlags(flags);
        material->SetPrototypeName("graph");
        for (ProceduralTexture* texture : textures)
        {
            // The connection is stored on both sides by instance ID: the material lists the
            // texture and the texture names its material. The pointers are resolved later.
            material->GetTextureIDs().push_back(texture->GetInstanceID());
            texture->SetSubstanceMaterialID(material->GetInstanceID());
        }
        uint32_t index = 0;
        for (const Input& packageInput : package.inputs)
        {
            // Constant inputs are not exposed on the material. They are skipped before the index
            // is taken, so the remaining inputs are numbered without gaps.
            if (packageInput.constant)
                continue;
            SubstanceInput input;
            input.name = packageInput.name;
            input.internalType = packageInput.type;
            input.internalIndex = index++;
            input.internalIdentifier = packageInput.id;
            for (int c = 0; c < 4; ++c)
            {
                // Integer defaults are read as signed and converted, so 0xFFFFFFFF becomes -1.0.
                // Float defaults are already float bits and are copied unchanged.
                if (IsSubstanceIntegerType(packageInput.type))
                    input.value.scalar[c] = float(int32_t(packageInput.defaults[c]));
                else
                    std::memcpy(&input.value.scalar[c], &packageInput.defaults[c], 4);
            }
            // Marks the input as affecting all the given textures, whether or not the graph really
            // uses it for them.
            for (ProceduralTexture* texture : textures)
                input.alteredTexturesUID.insert(texture->GetPackageOutputID());
            material->GetInputs().push_back(input);
        }
        return material;
    }

    // The loading thread's awake, then the main thread's, then every queue drained.
    void LoadAndGenerate(ProceduralMaterial* material)
    {
        material->AwakeOnLoadingThread();
        material->AwakeAfterLoad(kDidLoadFromDisk);
        System().WaitForIdle(nullptr);
    }

    GraphicsCaps m_SavedCaps;
    RecordingGfxDevice m_Device;
};

// A 4 x 1 horizontal gradient and a constant blend (red and blue at a quarter), sized by "$outputsize".
inline Package GradientAndBlendPackage(int widthLog2 = 2, int heightLog2 = 0)
{
    // Sizes are powers of two, so the defaults 2 and 0 mean 4 x 1. Output 10 shows node 0, the
    // gradient; output 11 shows node 3, which blends nodes 1 and 2 at 0.25. Reordering the nodes
    // would change what these indices refer to.
    Package package;
    package.inputs.push_back(PackageInput(100, "$outputsize", kSubstanceInputInt2, uint32_t(widthLog2), uint32_t(heightLog2)));
    package.inputs.push_back(PackageInput(101, "$randomseed", kSubstanceInputInt1));
    package.nodes = {MakeNode(kOpGradient, {0}), MakeNode(kOpConstant, {1, 0, 0, 1}), MakeNode(kOpConstant, {0, 0, 1, 1}),
                     MakeNode(kOpBlend, {0, 0.25f, 0}, {1, 2, 1})};
    package.outputs = {PackageOutput(10, 0), PackageOutput(11, 3)};
    return package;
}
} // namespace substance_test
