// The procedural-texture kit through its calls: packages read and refused, linking with selection, shuffles,
// constants and id collisions, and computed pixels compared with values worked out by hand.
#include "Platform/Substance/SubstanceKit.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <utility>

using namespace SubstanceKit;

namespace
{
// Builds small texture packages in memory, links and renders them through the C-style calls, and
// compares pixels, callbacks and error codes with expected values. SizedPackage serialises inputs,
// nodes and outputs; Kit::Link turns packages into linked bytes and opens a handle on them;
// Kit::Compute pushes one output, starts the handle and copies the pixels out. The callbacks
// capture nothing, so they reach the fixture through a static pointer, which means one Kit may be
// alive at a time. The count of live blocks is static as well and carries over from one Kit to the
// next.
uint32_t FloatBits(float f)
{
    uint32_t b;
    std::memcpy(&b, &f, 4);
    return b;
}

// Both values are stored as plain integers, and the cast keeps a negative number as its
// two's-complement bits: -1 becomes 0xFFFFFFFF. An Int1 input leaves b at 0.
Input IntInput(uint32_t id, const char* name, uint8_t type, int32_t a, int32_t b = 0)
{
    Input input;
    input.id = id;
    input.name = name;
    input.type = type;
    input.defaults[0] = uint32_t(a);
    input.defaults[1] = uint32_t(b);
    return input;
}

// The default slots are integers, so the float goes in as its bit pattern, 0.5f as 0x3F000000. A
// plain cast would store 0 instead.
Input FloatInput(uint32_t id, const char* name, float value)
{
    Input input;
    input.id = id;
    input.name = name;
    input.type = kSubstanceInputFloat1;
    input.defaults[0] = FloatBits(value);
    return input;
}

// Fills params and args from the front and leaves the remaining slots as Node sets them up.
// Neither list may be longer than the array it fills. The args are positions in the package's node
// list, so they depend on the order in which the nodes are passed.
Node MakeNode(uint8_t op, std::initializer_list<float> params, std::initializer_list<uint32_t> args = {})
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

// The node is a position in the node list, while id is the number used to select and compute the
// output. One mip level is the default; 0 asks for the whole chain down to 1 × 1.
Output PlainOutput(uint32_t id, uint32_t node, uint8_t mips = 1)
{
    Output output;
    output.id = id;
    output.node = node;
    output.mipmaps = mips;
    return output;
}

// Everything one computation needs: a context with recording callbacks, a linker and a handle.
struct Kit
{
    SubstanceContext* context = nullptr;
    // Stays null until a link succeeds. A test may also fill it directly, as the shuffle test
    // does, and the destructor then releases it.
    SubstanceHandle* handle = nullptr;
    // Each entry is the kind of id, then the old and the new id. Kind 1 stands for an input.
    std::vector<std::pair<unsigned, std::pair<uint32_t, uint32_t>>> collisions;
    // Holds output positions as the callback reports them, not output ids.
    std::vector<unsigned> completed;
    int overBudgetCalls = 0;
    // Copied into the engine's record at each lock. It starts zeroed, so a test that wants a
    // picture has to set size and format itself.
    SubstanceTextureInput imageInput{};
    // Owns the bytes that the locked record points to, so it must not be resized while a
    // computation runs.
    std::vector<uint8_t> imagePixels;

    // Returns a reference so that the constructor and destructor can assign through it. The
    // malloc, free and over-budget callbacks receive no user pointer, which is why the fixture is
    // found this way.
    static Kit*& Current()
    {
        static Kit* current = nullptr;
        return current;
    }
    // Goes up with each malloc callback and down with each free callback. It is not reset per Kit,
    // so a test has to compare it with a value taken beforehand.
    static int& LiveBlocks()
    {
        static int live = 0;
        return live;
    }

    Kit()
    {
        // Set before the context exists, so that a callback finds the fixture from the first call
        // on.
        Current() = this;
        EXPECT_EQ(0u, substanceContextInit(&context, this, 0x10003, 0));
        // The unary plus turns the captureless lambda into an ordinary function pointer, which can
        // then be cast to the void* the call takes.
        substanceContextSetCallback(context, kSubstanceCallbackOutputCompleted,
                                    reinterpret_cast<void*>(+[](SubstanceHandle*, unsigned index, void*) {
                                        Current()->completed.push_back(index);
                                    }));
        substanceContextSetCallback(context, kSubstanceCallbackOverBudget,
                                    reinterpret_cast<void*>(+[](SubstanceHandle*) { ++Current()->overBudgetCalls; }));
        // Allocates with std::malloc, which is what allows Compute to release a texture it has
        // taken with std::free.
        substanceContextSetCallback(context, kSubstanceCallbackMalloc, reinterpret_cast<void*>(+[](size_t size, unsigned) {
                                        ++LiveBlocks();
                                        return std::malloc(size);
                                    }));
        substanceContextSetCallback(context, kSubstanceCallbackFree, reinterpret_cast<void*>(+[](void* p) {
                                        --LiveBlocks();
                                        std::free(p);
                                    }));
        // The image is looked up when the lock happens, so a test can change the pixels between
        // two computations. An empty vector is handed over as a null buffer.
        substanceContextSetCallback(
            context, kSubstanceCallbackInputImageLock,
            reinterpret_cast<void*>(+[](SubstanceHandle*, void*, unsigned, void*, SubstanceTextureInput* record) {
                *record = Current()->imageInput;
                // Has to follow the copy of the whole record, which would otherwise overwrite this
                // pointer.
                record->mTexture.buffer = Current()->imagePixels.empty() ? nullptr : Current()->imagePixels.data();
            }));
    }
    ~Kit()
    {
        // The handle was opened on the context, so it goes first. It is null when linking was
        // refused or not attempted.
        if (handle != nullptr)
            substanceHandleRelease(handle);
        substanceContextRelease(context);
        Current() = nullptr;
    }

    // Links the packages with every plain output selected (or the given ones) and opens a handle.
    unsigned Link(const std::vector<std::vector<uint8_t>>& packages, const std::vector<uint32_t>& select = {},
                  const std::map<uint32_t, std::array<int32_t, 4>>& constants = {})
    {
        SubstanceLinkerContext* linkerContext = nullptr;
        SubstanceLinkerHandle* linker = nullptr;
        // EXPECT is used here because the ASSERT macros return without a value and so cannot stand
        // in a function that returns one.
        EXPECT_EQ(0u, substanceLinkerContextInit(&linkerContext, 0x10001, 19));
        substanceLinkerContextSetCallback(linkerContext, kSubstanceLinkerCallbackUIDCollision,
                                          reinterpret_cast<void*>(+[](unsigned kind, uint32_t oldId, uint32_t newId) {
                                              Current()->collisions.push_back({kind, {oldId, newId}});
                                          }));
        EXPECT_EQ(0u, substanceLinkerHandleInit(&linker, linkerContext));
        // Keeps the first error. Each later step runs only while this is 0, so the caller sees the
        // code of the call that failed and the releases at the end still happen.
        unsigned result = 0;
        for (const auto& bytes : packages)
            if ((result = substanceLinkerHandlePushAssemblyMemory(linker, bytes.data(), bytes.size())) != 0)
                break;
        // Clears the selection so that only the ids in select are kept. With an empty list nothing
        // stays selected, and the link is then expected to fail with kSubstanceNotFound.
        if (result == 0)
            result = substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_UnselectAll, 0);
        for (uint32_t id : select)
            if (result == 0)
                result = substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_Select, id);
        // The values are passed as four integers, so this suits integer inputs; a float input is
        // expected to answer kSubstanceTypeMismatch.
        for (const auto& constant : constants)
            if (result == 0)
                result = substanceLinkerHandleSetInputConstant(linker, constant.first, constant.second.data());
        // Filled in by the linker and neither copied nor freed here, so the handle is opened while
        // the linker is still alive.
        const uint8_t* linked = nullptr;
        size_t size = 0;
        if (result == 0)
            result = substanceLinkerHandleLink(linker, &linked, &size);
        if (result == 0)
            result = substanceHandleInit(&handle, context, linked, size, nullptr);
        // Reached on success and on failure alike, and in reverse order of creation, because the
        // linker was made from its context.
        substanceLinkerHandleRelease(linker);
        substanceLinkerContextRelease(linkerContext);
        return result;
    }

    // Computes one output and returns its bytes (all mip levels).
    std::vector<uint8_t> Compute(uint32_t outputId, SubstanceTexture* record = nullptr)
    {
        // The push names what to compute, the start renders it, and the fetch by id hands the
        // texture over to this method.
        EXPECT_EQ(0u, substanceHandlePushOutputs(handle, kSubstanceOutputsCompute, &outputId, 1, nullptr));
        EXPECT_EQ(0u, substanceHandleStart(handle, 0));
        SubstanceTexture texture{};
        EXPECT_EQ(0u, substanceHandleGetOutputs(handle, kSubstanceOutputsById, outputId, 1, &texture));
        // Closes the round and frees outputs nobody took. This texture has been taken, so its
        // buffer can still be read below.
        substanceHandleFlush(handle);
        size_t bytes = 0;
        // Adds up the levels at four bytes per pixel, halving each side but not below 1. A 4 × 1
        // texture with three levels gives 16 + 8 + 4 = 28 bytes.
        for (unsigned level = 0; level < texture.mipmapCount; ++level)
            bytes += size_t(std::max(1, texture.level0Width >> level)) * std::max(1, texture.level0Height >> level) * 4;
        std::vector<uint8_t> pixels(static_cast<uint8_t*>(texture.buffer), static_cast<uint8_t*>(texture.buffer) + bytes);
        // The taken buffer is released directly and not through the free callback, so the count
        // has to be lowered by hand.
        std::free(texture.buffer);
        --LiveBlocks();
        // The copied record still carries the address of the freed buffer; use its sizes and
        // format only.
        if (record != nullptr)
            *record = texture;
        return pixels;
    }
};

// A package with "$outputsize" (log2 sizes) and "$randomseed" and the given nodes and outputs.
std::vector<uint8_t> SizedPackage(int widthLog2, int heightLog2, std::vector<Node> nodes, std::vector<Output> outputs,
                                  std::vector<Input> extraInputs = {})
{
    // The two fixed inputs come first, so "$outputsize" has index 0, "$randomseed" index 1 and the
    // first extra input index 2. Sizes are powers of two: (2, 0) means 4 × 1 pixels.
    Package package;
    package.inputs.push_back(IntInput(100, "$outputsize", kSubstanceInputInt2, widthLog2, heightLog2));
    package.inputs.push_back(IntInput(101, "$randomseed", kSubstanceInputInt1, 0));
    for (Input& input : extraInputs)
        package.inputs.push_back(input);
    package.nodes = std::move(nodes);
    package.outputs = std::move(outputs);
    // Bad nodes and outputs are written out like good ones, which DamagedPackagesAreRefused uses
    // to get packages for the reader to refuse.
    return WritePackage(package);
}

// Gives the bytes of a one-colour image; four bytes repeated four times make a 2 × 2 texture.
std::vector<uint8_t> Repeat(std::initializer_list<uint8_t> pixel, size_t count)
{
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i < count; ++i)
        bytes.insert(bytes.end(), pixel);
    return bytes;
}
} // namespace

TEST(SubstanceKit, HorizontalGradientIsPixelCentresScaledTo255)
{
    Kit kit;
    ASSERT_EQ(0u, kit.Link({SizedPackage(2, 0, {MakeNode(kOpGradient, {0})}, {PlainOutput(7, 0)})}, {7}));
    // (x + 0.5) / 4 × 255, rounded: 31.875, 95.625, 159.375, 223.125.
    const std::vector<uint8_t> expected = {32, 32, 32, 255, 96, 96, 96, 255, 159, 159, 159, 255, 223, 223, 223, 255};
    EXPECT_EQ(expected, kit.Compute(7));
    // The callback reports position 0 in the handle, although the output's id is 7.
    EXPECT_EQ(std::vector<unsigned>{0}, kit.completed);
}

TEST(SubstanceKit, ConstantBlendMixesByOpacity)
{
    Kit kit;
    // The blend takes node 0 as the base and node 1 as the layer on top, with 0.25 as the opacity.
    // It has to come after both in the list.
    ASSERT_EQ(0u, kit.Link({SizedPackage(1, 1,
                                         {MakeNode(kOpConstant, {1, 0, 0, 1}), MakeNode(kOpConstant, {0, 0, 1, 1}),
                                          MakeNode(kOpBlend, {0, 0.25f, 0}, {0, 1, 0})},
                                         {PlainOutput(3, 2)})},
                           {3}));
    // red + (blue - red) × 0.25 = (0.75, 0, 0.25, 1) → 191.25 and 63.75, rounded.
    EXPECT_EQ(Repeat({191, 0, 64, 255}, 4), kit.Compute(3));
}

TEST(SubstanceKit, BricksLeaveMortarBetweenOffsetRows)
{
    Kit kit;
    ASSERT_EQ(0u, kit.Link({SizedPackage(3, 3, {MakeNode(kOpBricks, {2, 2, 0.5f})}, {PlainOutput(1, 0)})}, {1}));
    const std::vector<uint8_t> pixels = kit.Compute(1);
    // Two rows of two bricks, each cell an 4 × 4 square with a one-pixel mortar ring; the second row is
    // shifted by half a brick.
    const char* rows[8] = {"00000000", "01100110", "01100110", "00000000",
                           "00000000", "10011001", "10011001", "00000000"};
    // Compares the red byte of each pixel. In the lower rows a brick at columns 1 and 2 moves by 2
    // to columns 3 and 4, and the one at 5 and 6 wraps round to 7 and 0.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 8; ++x)
            EXPECT_EQ(rows[y][x] == '1' ? 255 : 0, pixels[size_t(y * 8 + x) * 4]) << x << "," << y;
}

TEST(SubstanceKit, FullMipChainAveragesTwoByTwo)
{
    Kit kit;
    // A mip count of 0 asks for the full chain: 4 × 1, 2 × 1 and 1 × 1.
    ASSERT_EQ(0u, kit.Link({SizedPackage(2, 0, {MakeNode(kOpGradient, {0})}, {PlainOutput(7, 0, 0)})}, {7}));
    SubstanceTexture record{};
    const std::vector<uint8_t> pixels = kit.Compute(7, &record);
    EXPECT_EQ(3, record.mipmapCount);
    ASSERT_EQ(28u, pixels.size());
    // Level 1: (32 + 96) × 2 / 4 = 64, (159 + 223) × 2 / 4 = 191 (rounded); level 2: (64 + 191) / 2 = 127.5 → 128.
    EXPECT_EQ(64, pixels[16]);
    // Level 1 starts at byte 16 and level 2 at byte 24, so 20 is the second pixel of level 1 and
    // 27 is the alpha of the last level.
    EXPECT_EQ(191, pixels[20]);
    EXPECT_EQ(128, pixels[24]);
    EXPECT_EQ(255, pixels[27]);
}

TEST(SubstanceKit, FlatHeightGivesUpNormal)
{
    Kit kit;
    // A constant height has no slope, so the strength of 4 changes nothing. The normal (0, 0, 1)
    // is stored as n × 0.5 + 0.5, which gives 127.5, rounded to 128, twice and then 255.
    ASSERT_EQ(0u, kit.Link({SizedPackage(1, 1, {MakeNode(kOpConstant, {0.3f, 0, 0, 1}), MakeNode(kOpHeightToNormal, {4}, {0})},
                                         {PlainOutput(2, 1)})},
                           {2}));
    EXPECT_EQ(Repeat({128, 128, 255, 255}, 4), kit.Compute(2));
}

TEST(SubstanceKit, SeededNoiseDependsOnlyOnTheSeed)
{
    // Each call uses a new Kit, so equal bytes cannot come from state kept by an earlier run.
    auto noise = [](int32_t seed) {
        Kit kit;
        EXPECT_EQ(0u, kit.Link({SizedPackage(4, 4, {MakeNode(kOpNoise, {4}), MakeNode(kOpCells, {3})},
                                             {PlainOutput(1, 0), PlainOutput(2, 1)})},
                               {1, 2}));
        const int32_t value[4] = {seed, 0, 0, 0};
        // "$randomseed" is the handle's second input.
        EXPECT_EQ(0u, substanceHandlePushSetInput(kit.handle, 0, 1, kSubstanceInputInt1, value, nullptr));
        // The seed is pushed once and holds for both computations. The noise fills the first 16 ×
        // 16 × 4 = 1024 bytes and the cells follow.
        std::vector<uint8_t> bytes = kit.Compute(1);
        const std::vector<uint8_t> cells = kit.Compute(2);
        bytes.insert(bytes.end(), cells.begin(), cells.end());
        return bytes;
    };
    const std::vector<uint8_t> first = noise(5);
    EXPECT_EQ(first, noise(5));
    EXPECT_NE(first, noise(6));
    bool varies = false;
    // Looks at the noise part only and compares each red byte with the first. A flat image would
    // pass the equality check above without showing anything.
    for (size_t i = 4; i < 256 * 4; i += 4)
        varies = varies || first[i] != first[0];
    EXPECT_TRUE(varies);
}

TEST(SubstanceKit, ShuffledOutputsTakeChannelsScaledAndOffset)
{
    Kit kit;
    // The linker is driven by hand because shuffles have to be created between pushing the package
    // and linking it, a step Kit::Link does not offer.
    SubstanceLinkerContext* linkerContext = nullptr;
    SubstanceLinkerHandle* linker = nullptr;
    ASSERT_EQ(0u, substanceLinkerContextInit(&linkerContext, 0x10001, 19));
    ASSERT_EQ(0u, substanceLinkerHandleInit(&linker, linkerContext));
    const std::vector<uint8_t> package =
        SizedPackage(2, 0, {MakeNode(kOpGradient, {0}), MakeNode(kOpConstant, {0.2f, 0.4f, 0.6f, 0.8f})},
                     {PlainOutput(10, 0), PlainOutput(11, 1)});
    ASSERT_EQ(0u, substanceLinkerHandlePushAssemblyMemory(linker, package.data(), package.size()));
    // R = 1, G = green of the gradient, B = 1, A = 1 (the normal-map packing).
    SubstanceShuffleBlock normal = {{{10, 0, 0.0f, 1.0f}, {10, 1, 1.0f, 0.0f}, {10, 2, 0.0f, 1.0f}, {10, 3, 0.0f, 1.0f}}, 1};
    // Colour of the constant, alpha from the gradient's channel 0 (a grayscale alpha source).
    SubstanceShuffleBlock withAlpha = {{{11, 0, 0, 0}, {11, 1, 0, 0}, {11, 2, 0, 0}, {10, 0, 0, 0}}, 0};
    uint32_t normalId = 0, alphaId = 0;
    ASSERT_EQ(0u, substanceLinkerHandleCreateOutputCompShuffle(linker, &normalId, 0, 1, 2, &normal));
    ASSERT_EQ(0u, substanceLinkerHandleCreateOutputCompShuffle(linker, &alphaId, 7, 1, 2, &withAlpha));
    EXPECT_NE(normalId, alphaId);
    // Clears the selection after the shuffles were made, and only the two source outputs are
    // selected again. The shuffled outputs can still be computed below by the ids the linker gave
    // them.
    substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_UnselectAll, 0);
    ASSERT_EQ(0u, substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_Select, 10));
    ASSERT_EQ(0u, substanceLinkerHandleSelectOutputs(linker, Substance_Linker_Select_Select, 11));
    const uint8_t* linked = nullptr;
    size_t size = 0;
    ASSERT_EQ(0u, substanceLinkerHandleLink(linker, &linked, &size));
    ASSERT_EQ(0u, substanceHandleInit(&kit.handle, kit.context, linked, size, nullptr));
    // The computing below happens after this release, so the handle must work without the linker.
    substanceLinkerHandleRelease(linker);
    substanceLinkerContextRelease(linkerContext);

    // The pair (0, 1) gives 0 × value + 1, hence 255, and green with (1, 0) keeps the gradient.
    const std::vector<uint8_t> expectedNormal = {255, 32, 255, 255, 255, 96, 255, 255, 255, 159, 255, 255, 255, 223, 255, 255};
    EXPECT_EQ(expectedNormal, kit.Compute(normalId));
    SubstanceTexture record{};
    // 0.2, 0.4, 0.6 × 255 = 51, 102, 153; alpha the gradient.
    const std::vector<uint8_t> expectedAlpha = {51, 102, 153, 32, 51, 102, 153, 96, 51, 102, 153, 159, 51, 102, 153, 223};
    // The second block ends in 0, and its channels arrive unchanged although their pairs are all
    // zero: the pairs count only when that last field is set.
    EXPECT_EQ(expectedAlpha, kit.Compute(alphaId, &record));
    EXPECT_EQ(7, record.pixelFormat);
}

TEST(SubstanceKit, SamePackageTwiceGetsNewIdsThroughTheCollisionCallback)
{
    Kit kit;
    const std::vector<uint8_t> package =
        SizedPackage(0, 0, {MakeNode(kOpConstant, {1, 1, 1, 1})}, {PlainOutput(5, 0)}, {FloatInput(200, "tint", 0.5f)});
    ASSERT_EQ(0u, kit.Link({package, package}, {5}));
    // Second copy: inputs 100, 101, 200 and output 5 collide.
    ASSERT_EQ(4u, kit.collisions.size());
    // Sorts the collisions by kind and maps each old id to its new one.
    std::map<uint32_t, uint32_t> inputMoves, outputMoves;
    for (const auto& c : kit.collisions)
        (c.first == 1 ? inputMoves : outputMoves)[c.second.first] = c.second.second;
    ASSERT_EQ(3u, inputMoves.size());
    ASSERT_EQ(1u, outputMoves.count(5));
    // The moved input is found in the handle by its new id.
    bool foundMovedTint = false;
    SubstanceInputDesc desc{};
    // The call answers non-zero past the last input, which ends the loop without a separate count.
    for (unsigned i = 0; substanceHandleGetInputDesc(kit.handle, i, &desc) == 0; ++i)
        foundMovedTint = foundMovedTint || (desc.inputId == inputMoves[200] && std::string(desc.identifier) == "tint");
    EXPECT_TRUE(foundMovedTint);
    // Only the selected output was kept: the moved one is not in the linked data.
    SubstanceOutputDesc outputDesc{};
    EXPECT_EQ(0u, substanceHandleGetOutputDesc(kit.handle, 0, &outputDesc));
    EXPECT_EQ(5u, outputDesc.outputId);
    EXPECT_NE(0u, substanceHandleGetOutputDesc(kit.handle, 1, &outputDesc));
}

TEST(SubstanceKit, ConstantInputsFixTheSizeAndLeaveTheInputList)
{
    Kit kit;
    // The constant replaces the default (4, 4) by (1, 2), so the texture is 2 pixels wide and 4
    // high.
    ASSERT_EQ(0u, kit.Link({SizedPackage(4, 4, {MakeNode(kOpGradient, {1})}, {PlainOutput(7, 0)})}, {7},
                           {{100, {1, 2, 0, 0}}}));
    SubstanceInputDesc desc{};
    ASSERT_EQ(0u, substanceHandleGetInputDesc(kit.handle, 0, &desc));
    // With input 100 turned into a constant, the seed moves up to index 0 and is the only input
    // left.
    EXPECT_EQ(101u, desc.inputId);
    EXPECT_NE(0u, substanceHandleGetInputDesc(kit.handle, 1, &desc));
    SubstanceTexture record{};
    const std::vector<uint8_t> pixels = kit.Compute(7, &record);
    EXPECT_EQ(2, record.level0Width);
    EXPECT_EQ(4, record.level0Height);
    // Vertical gradient: rows at 0.125, 0.375, 0.625, 0.875.
    EXPECT_EQ(32, pixels[0]);
    // A row is 2 pixels of 4 bytes, so byte 8 begins row 1 (0.375 × 255 = 95.6) and byte 24 begins
    // row 3 (0.875 × 255 = 223.1).
    EXPECT_EQ(96, pixels[8]);
    EXPECT_EQ(223, pixels[24]);
}

TEST(SubstanceKit, ImageInputIsReadThroughTheLockCallback)
{
    Kit kit;
    Input image;
    image.id = 300;
    image.name = "picture";
    image.type = kSubstanceInputImage;
    // The parameter names the input by index; the picture comes after the two fixed inputs, so it
    // is 2.
    Node node = MakeNode(kOpImage, {2});
    ASSERT_EQ(0u, kit.Link({SizedPackage(1, 1, {node}, {PlainOutput(1, 0)}, {image})}, {1}));
    // No pixels have been set, so the lock gives a null buffer and the result is zero in all four
    // channels, alpha included.
    EXPECT_EQ(Repeat({0, 0, 0, 0}, 4), kit.Compute(1));
    kit.imagePixels = {10, 20, 30, 40, 50, 60, 70, 80, 90, 100, 110, 120, 130, 140, 150, 160};
    kit.imageInput.level0Width = 2;
    kit.imageInput.level0Height = 2;
    kit.imageInput.pixelFormat = kSubstancePixelRGBA8;
    // Picture and output are both 2 × 2, so the bytes come back unchanged. No input is pushed in
    // between; the new pixels are seen through the lock.
    EXPECT_EQ(kit.imagePixels, kit.Compute(1));
}

TEST(SubstanceKit, OverBudgetCallbackRunsOnlyWhenTheBudgetIsExceeded)
{
    Kit kit;
    ASSERT_EQ(0u, kit.Link({SizedPackage(2, 2, {MakeNode(kOpGradient, {0})}, {PlainOutput(7, 0)})}, {7}));
    SubstanceHardResources resources{};
    const uint64_t small = 1;
    // The budget is a 64-bit value at byte 72 of the resources, and a budget of 1 is too small for
    // a 4 × 4 texture.
    std::memcpy(resources.bytes + 72, &small, 8);
    ASSERT_EQ(0u, substanceHandleSpecifyDesc(kit.handle, 0, &resources, nullptr, 0));
    kit.Compute(7);
    EXPECT_EQ(1, kit.overBudgetCalls);
    // Zero lifts the limit instead of allowing nothing, so the count below stays at 1.
    const uint64_t none = 0;
    std::memcpy(resources.bytes + 72, &none, 8);
    substanceHandleSpecifyDesc(kit.handle, 0, &resources, nullptr, 0);
    kit.Compute(7);
    EXPECT_EQ(1, kit.overBudgetCalls);
}

TEST(SubstanceKit, UntakenOutputsAreFreedByTheClosingCall)
{
    // Taken before the Kit exists, since the static count may carry over from earlier tests.
    const int before = Kit::LiveBlocks();
    {
        Kit kit;
        ASSERT_EQ(0u, kit.Link({SizedPackage(1, 1, {MakeNode(kOpGradient, {0})}, {PlainOutput(7, 0)})}, {7}));
        const uint32_t id = 7;
        ASSERT_EQ(0u, substanceHandlePushOutputs(kit.handle, kSubstanceOutputsCompute, &id, 1, nullptr));
        ASSERT_EQ(0u, substanceHandleStart(kit.handle, 0));
        // Once the start returns, the finished texture is the one block still held.
        EXPECT_EQ(before + 1, Kit::LiveBlocks());
        EXPECT_EQ(0u, substanceHandleFlush(kit.handle));
        EXPECT_EQ(before, Kit::LiveBlocks());
        // Nothing pushed: a start computes nothing and calls back nothing.
        kit.completed.clear();
        EXPECT_EQ(0u, substanceHandleStart(kit.handle, 0));
        EXPECT_TRUE(kit.completed.empty());
    }
}

TEST(SubstanceKit, PushesAreCheckedAgainstTheHandle)
{
    Kit kit;
    ASSERT_EQ(0u, kit.Link({SizedPackage(1, 1, {MakeNode(kOpGradient, {0})}, {PlainOutput(7, 0)}, {FloatInput(200, "tint", 0)})}, {7}));
    const float value[4] = {1, 0, 0, 0};
    EXPECT_EQ(0u, substanceHandlePushSetInput(kit.handle, 0, 2, kSubstanceInputFloat1, value, nullptr));
    EXPECT_EQ(unsigned(kSubstanceTypeMismatch), substanceHandlePushSetInput(kit.handle, 0, 2, kSubstanceInputInt1, value, nullptr));
    // The inputs are 100, 101 and 200, so index 3 is the first one out of range.
    EXPECT_EQ(unsigned(kSubstanceIndexOutOfRange), substanceHandlePushSetInput(kit.handle, 0, 3, kSubstanceInputFloat1, value, nullptr));
    // A hint carries no value, so a null pointer is accepted with this flag.
    EXPECT_EQ(0u, substanceHandlePushSetInput(kit.handle, kSubstanceInputHint, 2, kSubstanceInputFloat1, nullptr, nullptr));
    const float nan[4] = {std::numeric_limits<float>::quiet_NaN(), 0, 0, 0};
    EXPECT_NE(0u, substanceHandlePushSetInput(kit.handle, 0, 2, kSubstanceInputFloat1, nan, nullptr));
    const uint32_t missing = 99;
    EXPECT_EQ(unsigned(kSubstanceNotFound), substanceHandlePushOutputs(kit.handle, kSubstanceOutputsCompute, &missing, 1, nullptr));
    SubstanceContext* other = nullptr;
    EXPECT_EQ(unsigned(kSubstanceInvalidArgument), substanceContextInit(&other, nullptr, 0x10002, 0));
    EXPECT_EQ(nullptr, other);
}

TEST(SubstanceKit, DamagedPackagesAreRefused)
{
    const std::vector<uint8_t> good =
        SizedPackage(1, 1, {MakeNode(kOpConstant, {1, 0, 0, 1}), MakeNode(kOpLevels, {0, 1, 0, 1}, {0})}, {PlainOutput(7, 1)});
    Package package;
    // Shows that the unchanged package is readable, so a refusal below comes from the damage.
    ASSERT_TRUE(ReadPackage(good.data(), good.size(), package));

    std::vector<std::pair<const char*, std::vector<uint8_t>>> cases;
    cases.push_back({"cut short", std::vector<uint8_t>(good.begin(), good.end() - 3)});
    std::vector<uint8_t> magic = good;
    magic[0] = 'X';
    cases.push_back({"wrong magic", magic});
    std::vector<uint8_t> hugeCount = good;
    // Writes 0x7fffffff, low byte first, over the input count at offset 12.
    hugeCount[12] = 0xff;
    hugeCount[13] = 0xff;
    hugeCount[14] = 0xff;
    hugeCount[15] = 0x7f;
    cases.push_back({"input count beyond the bytes", hugeCount});
    // An argument must name an earlier node. Node 0 pointing at node 1 breaks that order, which
    // also rules out cycles.
    cases.push_back({"argument names a later node",
                     SizedPackage(1, 1, {MakeNode(kOpLevels, {0, 1, 0, 1}, {1}), MakeNode(kOpConstant, {1})}, {PlainOutput(7, 0)})});
    cases.push_back({"output names no node", SizedPackage(1, 1, {MakeNode(kOpConstant, {1})}, {PlainOutput(7, 4)})});
    cases.push_back({"duplicate output id",
                     SizedPackage(1, 1, {MakeNode(kOpConstant, {1})}, {PlainOutput(7, 0), PlainOutput(7, 0)})});
    // Parameter 0 names "$outputsize", which holds numbers and not a picture.
    Node image = MakeNode(kOpImage, {0});
    cases.push_back({"image node on a value input", SizedPackage(1, 1, {image}, {PlainOutput(7, 0)})});
    Node badOp = MakeNode(kOpConstant, {1});
    badOp.op = 200;
    cases.push_back({"unknown op", SizedPackage(1, 1, {badOp}, {PlainOutput(7, 0)})});
    Node nanParam = MakeNode(kOpConstant, {std::numeric_limits<float>::infinity()});
    cases.push_back({"non-finite parameter", SizedPackage(1, 1, {nanParam}, {PlainOutput(7, 0)})});
    std::vector<uint8_t> extra = good;
    extra.push_back(0);
    // The stored size is raised along with the data, so the extra byte itself is the reason for
    // the refusal. Writing the low byte is enough as long as adding one does not carry.
    extra[8] = uint8_t(extra.size());
    cases.push_back({"bytes left over", extra});

    for (const auto& c : cases)
    {
        std::string error;
        EXPECT_FALSE(ReadPackage(c.second.data(), c.second.size(), package, &error)) << c.first;
        EXPECT_FALSE(error.empty()) << c.first;
        Kit kit;
        // The same bytes must also be refused on the way through the linker, with no handle
        // opened.
        EXPECT_EQ(unsigned(kSubstanceInvalidData), kit.Link({c.second}, {7})) << c.first;
        EXPECT_EQ(nullptr, kit.handle) << c.first;
    }
}

TEST(SubstanceKit, LinkingWithoutSelectionOrWithUnknownIdsFails)
{
    Kit kit;
    EXPECT_EQ(unsigned(kSubstanceNotFound), kit.Link({SizedPackage(1, 1, {MakeNode(kOpConstant, {1})}, {PlainOutput(7, 0)})}, {}));
    // Output 8 does not exist in the package, so selecting it fails. The Kit can be reused because
    // a failed link leaves its handle null.
    EXPECT_EQ(unsigned(kSubstanceNotFound), kit.Link({SizedPackage(1, 1, {MakeNode(kOpConstant, {1})}, {PlainOutput(7, 0)})}, {8}));
    EXPECT_EQ(unsigned(kSubstanceTypeMismatch),
              kit.Link({SizedPackage(1, 1, {MakeNode(kOpConstant, {1})}, {PlainOutput(7, 0)}, {FloatInput(200, "tint", 0)})}, {7},
                       {{200, {1, 0, 0, 0}}}));
}
