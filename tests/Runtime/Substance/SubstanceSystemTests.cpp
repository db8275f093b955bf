// The procedural system end to end: materials linked and computed by the worker and uploaded by Update, with
// pixels compared with values worked out by hand; changed inputs, "$time", the upload budget per update,
// damaged packages, and input values accepted into a material.
#include "tests/Runtime/Substance/SubstanceTestWorld.h"

#include <atomic>
#include <chrono>
#include <thread>

#include "Runtime/Persistence/SubstanceServices.h"
#include "tests/support/LogCapture.h"

using namespace substance_test;

namespace
{
// Drives materials through loading, linking, computing and uploading, then checks pixels, upload
// records and the number of recorded upload calls. A typical test builds a package, an archive,
// textures and a material in that order, since each step refers to the one before, and
// LoadAndGenerate returns once the queues are empty. Later changes are requested with
// RequestRebuild and finished by WaitForIdle. Tests about linking alone call ResolveReferences and
// then PackSubstances directly, and tests about timing step Update by hand. UploadsOf relies on
// the recording device keeping its calls, which the fixture switches on.
int UploadsOf(const RecordingGfxDevice& device, const ProceduralTexture* texture)
{
    // The comma closes the number, so texture 1 does not also count calls for "tex:12,". Searching
    // backwards from position 0 can match at the start of the arguments and nowhere else.
    const std::string prefix = "tex:" + std::to_string(texture->GetTextureID().m_ID) + ",";
    int count = 0;
    for (const RecordedCall& call : device.GetCalls())
        if (call.name == "UploadTexture2D" && call.arguments.rfind(prefix, 0) == 0)
            ++count;
    return count;
}

class SubstanceSystemTest : public SubstanceWorld
{
protected:
    void SetUp() override
    {
        SubstanceWorld::SetUp();
        // Kept calls are what UploadsOf counts, so keeping starts before a test body can create a
        // texture.
        m_Device.SetKeepCalls(true);
    }
};
} // namespace

TEST_F(SubstanceSystemTest, GeneratedPixelsMatchTheGraphWorkedOutByHand)
{
    const Package package = GradientAndBlendPackage();
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralTexture* gradient = MakeTexture(10);
    ProceduralTexture* blend = MakeTexture(11);
    // With the default grayscale source the alpha would be the red channel, 191, instead of the
    // constant 1 in channel 3. The blend gives red 0.75 × 255 = 191.25, stored as 191, and blue
    // 0.25 × 255 = 63.75, stored as 64.
    blend->SetAlphaSourceIsGrayscale(false);
    ProceduralMaterial* material = MakeMaterial(archive, package, {gradient, blend});
    LoadAndGenerate(material);

    ASSERT_TRUE(material->IsValid());
    ASSERT_TRUE(material->IsLinked());
    EXPECT_EQ(ProceduralTexture::kUploadGenerated, gradient->GetUploadState());
    EXPECT_EQ(4, gradient->GetUploadRecord().width);
    EXPECT_EQ(1, gradient->GetUploadRecord().height);
    // Grey (x + 0.5) / 4 × 255; alpha from channel 0, since a grayscale alpha source is the default.
    const std::vector<uint8_t> expectedGradient = {32, 32, 32, 32, 96, 96, 96, 96, 159, 159, 159, 159, 223, 223, 223, 223};
    // Worked for the four columns: 31.875, 95.625, 159.375 and 223.125, rounded to 32, 96, 159 and
    // 223.
    EXPECT_EQ(expectedGradient, gradient->GetBakedData());
    // red + (blue − red) × 0.25, alpha from channel 3.
    EXPECT_EQ(Repeat({191, 0, 64, 255}, 4), blend->GetBakedData());
    // The texture did not go through its own AwakeAfterLoad here, so no placeholder upload adds to
    // the count.
    EXPECT_EQ(1, UploadsOf(m_Device, gradient));
}

TEST_F(SubstanceSystemTest, PackedChannelsFollowTheLightmapFormat)
{
    const Package package = GradientAndBlendPackage();
    SubstanceArchive* archive = MakeArchive(package);
    // Format 4 packs a normal map: R = 1, G = green, B = 1, A = 1.
    ProceduralTexture* normal = MakeTexture(10);
    // Output 10 is the grey gradient, so its green channel carries the ramp 32, 96, 159, 223 that
    // appears in the second byte of each expected pixel.
    normal->SetLightmapFormat(4);
    // Format 3: R, G and B all from green, A = 1.
    ProceduralTexture* grey = MakeTexture(11);
    // Output 11 mixes red and blue and has no green, so black is the right result; 191 in a colour
    // byte would mean that red had been taken instead.
    grey->SetLightmapFormat(3);
    ProceduralMaterial* material = MakeMaterial(archive, package, {normal, grey});
    LoadAndGenerate(material);
    const std::vector<uint8_t> expectedNormal = {255, 32, 255, 255, 255, 96, 255, 255, 255, 159, 255, 255, 255, 223, 255, 255};
    EXPECT_EQ(expectedNormal, normal->GetBakedData());
    EXPECT_EQ(Repeat({0, 0, 0, 255}, 4), grey->GetBakedData());
}

TEST_F(SubstanceSystemTest, AlphaTakenFromAnotherOutput)
{
    const Package package = GradientAndBlendPackage();
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralTexture* gradient = MakeTexture(10);
    // The type given here is what the other texture's alpha source names: both are 2, and that
    // pairs them within the material.
    gradient->SetType(2);
    ProceduralTexture* colour = MakeTexture(11);
    colour->SetAlphaSource(2);
    ProceduralMaterial* material = MakeMaterial(archive, package, {gradient, colour});
    LoadAndGenerate(material);
    // The blend's colour with the gradient (grayscale: its channel 0) as alpha.
    const std::vector<uint8_t> expected = {191, 0, 64, 32, 191, 0, 64, 96, 191, 0, 64, 159, 191, 0, 64, 223};
    EXPECT_EQ(expected, colour->GetBakedData());
    // The upper half of a texture's UID is its package output, as MakeTexture builds it, so 10
    // shows that the alpha source resolved to the gradient.
    EXPECT_EQ(10u, uint32_t(colour->GetAlphaSourceUID() >> 32));
}

TEST_F(SubstanceSystemTest, ChangedInputRecomputesOnlyItsMaterial)
{
    // One constant node whose red parameter is bound to input 1, "tint"; the binding counts
    // positions in the package's input list, where "$outputsize" is 0. The size input holds powers
    // of two, so 1, 1 gives 2 x 2, which is four pixels.
    Package package;
    package.inputs.push_back(PackageInput(100, "$outputsize", kSubstanceInputInt2, 1, 1));
    package.inputs.push_back(PackageInput(200, "tint", kSubstanceInputFloat1, FloatBits(1.0f)));
    package.nodes = {BindParam(MakeNode(kOpConstant, {0, 0, 0, 1}), 0, 1)};
    package.outputs = {PackageOutput(1, 0)};
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralTexture* first = MakeTexture(1);
    first->SetAlphaSourceIsGrayscale(false);
    ProceduralTexture* second = MakeTexture(1);
    second->SetAlphaSourceIsGrayscale(false);
    ProceduralMaterial* a = MakeMaterial(archive, package, {first});
    ProceduralMaterial* b = MakeMaterial(archive, package, {second});
    LoadAndGenerate(a);
    LoadAndGenerate(b);
    EXPECT_EQ(Repeat({255, 0, 0, 255}, 4), first->GetBakedData());
    // Taken after both materials have finished, so the checks below measure just the rebuild that
    // follows.
    const int firstUploads = UploadsOf(m_Device, first), secondUploads = UploadsOf(m_Device, second);

    const float half[4] = {0.5f, 0, 0, 0};
    // A linked material gets a new value through the queue, followed by a rebuild request. Both
    // come before the wait, so the value is still pending when the rebuild is picked up.
    QueueInputValue(a, "tint", half);
    a->RequestRebuild();
    System().WaitForIdle(nullptr);
    // 0.5 × 255 = 127.5, which rounds up to 128.
    EXPECT_EQ(Repeat({128, 0, 0, 255}, 4), first->GetBakedData());
    EXPECT_EQ(firstUploads + 1, UploadsOf(m_Device, first));
    EXPECT_EQ(secondUploads, UploadsOf(m_Device, second));
    // The second material uses the same archive and the same package output, yet keeps its own
    // "tint" of 1 and its pixels.
    EXPECT_EQ(Repeat({255, 0, 0, 255}, 4), second->GetBakedData());
}

TEST_F(SubstanceSystemTest, RebuildWithNothingChangedComputesOnlyWhenReadable)
{
    Package package;
    package.inputs.push_back(PackageInput(100, "$outputsize", kSubstanceInputInt2, 1, 1));
    package.nodes = {MakeNode(kOpConstant, {1, 0, 0, 1})};
    package.outputs = {PackageOutput(1, 0)};
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralTexture* plain = MakeTexture(1);
    ProceduralTexture* readable = MakeTexture(1);
    // Flags of 0 leave out kReadable, while the second material takes it by default; that is the
    // one difference between the two.
    ProceduralMaterial* a = MakeMaterial(archive, package, {plain}, 1, 0);
    ProceduralMaterial* b = MakeMaterial(archive, package, {readable});
    LoadAndGenerate(a);
    LoadAndGenerate(b);
    ASSERT_EQ(1, UploadsOf(m_Device, plain));
    ASSERT_EQ(1, UploadsOf(m_Device, readable));
    a->RequestRebuild();
    b->RequestRebuild();
    System().WaitForIdle(nullptr);
    // No input changed, so the plain material's rebuild computes nothing and its count stays at 1.
    // The readable one computes and uploads again even so.
    EXPECT_EQ(1, UploadsOf(m_Device, plain));
    EXPECT_EQ(2, UploadsOf(m_Device, readable));
}

TEST_F(SubstanceSystemTest, AValueSetOnALinkedMaterialNotQueuedIsLostAtTheNextUpdate)
{
    Package package;
    package.inputs.push_back(PackageInput(100, "$outputsize", kSubstanceInputInt2, 0, 0));
    package.inputs.push_back(PackageInput(200, "tint", kSubstanceInputFloat1, FloatBits(1.0f)));
    package.nodes = {BindParam(MakeNode(kOpConstant, {0, 0, 0, 1}), 0, 1)};
    package.outputs = {PackageOutput(1, 0)};
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralTexture* texture = MakeTexture(1);
    ProceduralMaterial* material = MakeMaterial(archive, package, {texture});
    LoadAndGenerate(material);
    const float half[4] = {0.5f, 0, 0, 0};
    // No RequestRebuild goes with this value, unlike in the test of changed inputs. The value
    // waits in the pending list for a material that is not in the queue.
    QueueInputValue(material, "tint", half);
    EXPECT_EQ(1u, System().GetPendingInputCount());
    // The update empties the pending list whether or not an entry's material was queued, so the
    // value is gone before the rebuild below asks for it.
    System().Update(false);
    EXPECT_EQ(0u, System().GetPendingInputCount());
    material->RequestRebuild();
    System().WaitForIdle(nullptr);
    // Still the package default of 1, not the 0.5 that was queued.
    EXPECT_EQ(1.0f, material->FindInput("tint")->value.scalar[0]);
}

TEST_F(SubstanceSystemTest, TimeAnimatesAtTheUpdateRate)
{
    Package package;
    package.inputs.push_back(PackageInput(100, "$outputsize", kSubstanceInputInt2, 0, 0));
    package.inputs.push_back(PackageInput(201, "$time", kSubstanceInputFloat1));
    package.nodes = {BindParam(MakeNode(kOpConstant, {0, 0, 0, 1}), 0, 1)};
    package.outputs = {PackageOutput(1, 0)};
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralTexture* texture = MakeTexture(1);
    ProceduralMaterial* material =
        MakeMaterial(archive, package, {texture}, 1, ProceduralMaterial::kReadable | ProceduralMaterial::kAnimated);
    LoadAndGenerate(material);
    EXPECT_TRUE(System().IsAnimated(material));
    // "$time" has no default given, so it starts at 0 and the red channel it drives is 0.
    EXPECT_EQ(0, texture->GetBakedData()[0]);

    struct Step
    {
        float time;
        uint8_t red; // round(min(t, 1) × 255) of the last accepted time
    };
    // 42 ms between updates; a time going back updates at once.
    const Step steps[] = {{0.25f, 64}, {0.26f, 64}, {0.5f, 128}, {0.125f, 32}};
    // The steps build on each other. 0.25 is accepted and gives 63.75, stored as 64. 0.26 comes 10
    // ms later, under the 42 ms limit, so the pixel stays at 64. 0.5 is 250 ms past the last
    // accepted time and gives 128. 0.125 lies before it, so it is accepted without waiting and
    // gives 32.
    for (const Step& step : steps)
    {
        UpdateAnimatedTime(material, step.time);
        // The wait finishes a step before the next time is offered, so the pixel read below
        // belongs to this step.
        System().WaitForIdle(nullptr);
        EXPECT_EQ(step.red, texture->GetBakedData()[0]) << step.time;
    }
}

TEST_F(SubstanceSystemTest, AnIdleUpdateDoesNotWakeTheWorker)
{
    ASSERT_TRUE(System().IsIdle());
    const uint32_t before = System().GetWakeCount();
    System().Update(false);
    System().Update(false);
    // Leaves the worker time to run, so that a wake caused by the two updates would show in the
    // count.
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_EQ(before, System().GetWakeCount());
}

TEST_F(SubstanceSystemTest, ADamagedPackageMakesItsMaterialInvalid)
{
    Package package = GradientAndBlendPackage();
    SubstanceArchive* archive = MakeArchive(package);
    std::vector<uint8_t> bytes = WritePackage(package);
    // Cuts the end off the written package, so the archive has bytes to link but not a complete
    // package.
    bytes.resize(bytes.size() - 6);
    archive->SetPackageData(bytes);
    ProceduralTexture* texture = MakeTexture(10);
    ProceduralMaterial* material = MakeMaterial(archive, package, {texture});
    LogCapture log;
    // The texture has no stored pixels, so its awake shows the placeholder. Since linking fails
    // and nothing is generated, that is also the state expected at the end.
    texture->AwakeAfterLoad(kDidLoadFromDisk);
    LoadAndGenerate(material);
    EXPECT_FALSE(material->IsValid());
    EXPECT_FALSE(material->IsLinked());
    EXPECT_TRUE(log.Contains("Failed to pack substance (substanceLinkerHandlePushAssemblyMemory)"));
    EXPECT_EQ(ProceduralTexture::kUploadPlaceholder, texture->GetUploadState());
    // Never queued again.
    material->RequestRebuild();
    // Checked without a wait: a request from an invalid material must leave nothing in the queues.
    EXPECT_TRUE(System().IsIdle());
}

TEST_F(SubstanceSystemTest, MaterialWithoutPackageOrTexturesIsInvalid)
{
    Package package = GradientAndBlendPackage();
    ProceduralTexture* texture = MakeTexture(10);
    // The package is still passed so that the inputs are copied as usual; the null archive sets
    // the package ID to 0, and that alone makes this material differ from a working one.
    ProceduralMaterial* noPackage = MakeMaterial(nullptr, package, {texture});
    noPackage->ResolveReferences(false);
    EXPECT_FALSE(noPackage->IsValid());
    // Behaviour 3 may lack its package: its textures resolve and it stays valid until linked.
    ProceduralMaterial* baked = MakeMaterial(nullptr, package, {MakeTexture(10)}, 3);
    baked->ResolveReferences(false);
    EXPECT_TRUE(baked->IsValid());
    EXPECT_EQ(1u, baked->GetTextures().size());
    // Linking is where the missing package counts, so the same material turns invalid here
    // although its references resolved.
    PackSubstances({baked});
    EXPECT_FALSE(baked->IsValid());
    // The opposite case: the package is present and the texture list is empty.
    ProceduralMaterial* noTextures = MakeMaterial(MakeArchive(package), package, {});
    noTextures->ResolveReferences(false);
    EXPECT_FALSE(noTextures->IsValid());
}

TEST_F(SubstanceSystemTest, InputValuesAreRoundedClampedAndCheckedAgainstEnumerations)
{
    Package package;
    auto* material = Create<ProceduralMaterial>();
    SubstanceInput integer;
    integer.name = "count";
    integer.internalType = 4;
    // The variants are copies, so they share the integer type but not each other's limits: the
    // clamp flag is set on this copy alone, and "choice" below is taken from the unclamped
    // original.
    SubstanceInput clamped = integer;
    clamped.name = "clamped";
    clamped.flags |= SubstanceInput::kClamp;
    clamped.minimum = 0;
    clamped.maximum = 10;
    SubstanceInput clampedFloat;
    clampedFloat.name = "amount";
    clampedFloat.internalType = 1;
    clampedFloat.flags |= SubstanceInput::kClamp;
    clampedFloat.minimum = -1;
    clampedFloat.maximum = 1;
    SubstanceInput choice = integer;
    choice.name = "choice";
    choice.type = 7;
    // A value outside the list is replaced by a listed one. The case below gives 4, equally far
    // from 3 and 5, and expects 3; 5 is in the list and stays.
    choice.enumValues = {{3, "three"}, {5, "five"}};
    material->GetInputs() = {integer, clamped, clampedFloat, choice};

    struct Case
    {
        const char* name;
        float given[2];
        float stored[2];
    };
    // Halves round upwards, not away from zero: 2.5 becomes 3 and -2.5 becomes -2. With a clamp
    // the result stays in the limits, so 12.7 ends at 10 and -4 at 0.
    const Case cases[] = {
        {"count", {2.5f, 0}, {3.0f, 0}},      {"count", {-2.5f, 0}, {-2.0f, 0}}, {"clamped", {12.7f, 0}, {10.0f, 0}},
        {"clamped", {-4.0f, 0}, {0.0f, 0}},   {"amount", {2.0f, -3.0f}, {1.0f, -1.0f}},
        {"choice", {4.0f, 0}, {3.0f, 0}},     {"choice", {5.0f, 0}, {5.0f, 0}},
    };
    // The material was never linked, so SetInputValue is called on it directly and the result can
    // be read back at once, without a queue or an update.
    for (const Case& c : cases)
    {
        SubstanceValue value;
        value.scalar[0] = c.given[0];
        value.scalar[1] = c.given[1];
        SetInputValue(material, c.name, value);
        const SubstanceInput* input = material->FindInput(c.name);
        EXPECT_EQ(c.stored[0], input->value.scalar[0]) << c.name << " " << c.given[0];
        // The second component is compared for the float input alone, where -3 is clamped to -1:
        // the limits apply to components after the first as well.
        if (input->internalType == 1)
            EXPECT_EQ(c.stored[1], input->value.scalar[1]) << c.name;
        EXPECT_NE(0u, input->flags & SubstanceInput::kChanged);
    }
    // Behaviour 4 marks a script change, which keeps the cache out.
    material->SetLoadingBehavior(4);
    SubstanceValue value;
    value.scalar[0] = 7;
    SetInputValue(material, "count", value);
    EXPECT_NE(0u, material->GetFlags() & ProceduralMaterial::kInputChangedByScript);
}

TEST_F(SubstanceSystemTest, TwoMaterialsOfOnePackageShareOneHandle)
{
    const Package package = GradientAndBlendPackage();
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralTexture* first = MakeTexture(10);
    ProceduralTexture* second = MakeTexture(11);
    second->SetAlphaSourceIsGrayscale(false);
    ProceduralMaterial* a = MakeMaterial(archive, package, {first});
    ProceduralMaterial* b = MakeMaterial(archive, package, {second});
    // The prototype names differ on purpose; sharing a handle does not depend on them being equal.
    b->SetPrototypeName("other");
    // Both materials are awoken before the first wait, so they stand in the link queue together.
    // Calling LoadAndGenerate for one and then the other would link them one after the other.
    a->AwakeOnLoadingThread();
    b->AwakeOnLoadingThread();
    a->AwakeAfterLoad(kDidLoadFromDisk);
    b->AwakeAfterLoad(kDidLoadFromDisk);
    System().WaitForIdle(nullptr);
    ASSERT_TRUE(a->IsLinked());
    ASSERT_TRUE(b->IsLinked());
    EXPECT_EQ(a->GetHandleRecord(), b->GetHandleRecord());
    // The record counts the materials that use it, here two.
    EXPECT_EQ(2, a->GetHandleRecord()->users);
    // Sharing the handle does not mix the outputs: each material still computes the texture it was
    // given.
    EXPECT_EQ(Repeat({191, 0, 64, 255}, 4), second->GetBakedData());
    EXPECT_EQ(32, first->GetBakedData()[0]);
}

// The worker links what the link queue held when it looked; the main thread may queue a material again
// between its check that the material is unlinked and its push, after the worker linked it. Linking a
// linked material again must keep its record (a new one lost the old record, its handle and its data).
TEST_F(SubstanceSystemTest, LinkingALinkedMaterialAgainKeepsItsRecord)
{
    const Package package = GradientAndBlendPackage();
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralTexture* texture = MakeTexture(10);
    ProceduralMaterial* material = MakeMaterial(archive, package, {texture});
    // References are resolved and the batch is linked by direct calls, which puts the linked
    // material into a second batch without depending on thread timing.
    material->ResolveReferences(false);
    PackSubstances({material});
    ASSERT_TRUE(material->IsLinked());
    SubstanceHandleRecord* record = material->GetHandleRecord();
    ASSERT_EQ(1, record->users);
    // With a material not linked yet in the same batch: that one is linked, the linked one left as it was.
    ProceduralMaterial* other = MakeMaterial(archive, package, {MakeTexture(11)});
    other->ResolveReferences(false);
    PackSubstances({material, other});
    EXPECT_EQ(record, material->GetHandleRecord());
    // A count of 2 would mean that the material had been counted twice, or that the new one had
    // joined the old record.
    EXPECT_EQ(1, record->users);
    ASSERT_TRUE(other->IsLinked());
    EXPECT_NE(record, other->GetHandleRecord());
    EXPECT_EQ(1, other->GetHandleRecord()->users);
}

TEST_F(SubstanceSystemTest, TheLoadingThreadsWaitSleepsUntilTheMainThreadHasDrainedTheQueues)
{
    const Package package = GradientAndBlendPackage();
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralTexture* texture = MakeTexture(10);
    ProceduralMaterial* material = MakeMaterial(archive, package, {texture});
    material->AwakeOnLoadingThread();
    material->AwakeAfterLoad(kDidLoadFromDisk);
    // Nothing has called Update yet, so the material is still queued and the wait below has
    // something to wait for.
    ASSERT_FALSE(System().IsIdle());
    std::atomic<bool> done{false};
    // What the level-loading operation calls through the service table.
    std::thread loader([&] {
        WaitForSubstanceIdle();
        done.store(true);
    });
    // The waiting thread wakes nothing itself.
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    EXPECT_FALSE(done.load());
    // The queue is unchanged after the pause: the waiting thread does not link the material on its
    // own, and the main thread has not run an update.
    EXPECT_EQ(1u, System().GetLinkQueueLength());
    // The main thread plays the frame loop here. Its updates move the work along until the loader
    // sees the queues empty; the bound of 10000 rounds of at least 1 ms ends the loop after ten
    // seconds or more.
    for (int i = 0; i < 10000 && !done.load(); ++i)
    {
        System().Update(false);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    loader.join();
    EXPECT_TRUE(done.load());
    EXPECT_EQ(ProceduralTexture::kUploadGenerated, texture->GetUploadState());
}

TEST_F(SubstanceSystemTest, TheTextureReloadRegeneratesAfterEveryOtherTexture)
{
    const Package package = GradientAndBlendPackage();
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralTexture* texture = MakeTexture(10);
    // Not readable, so the texture keeps no generated pixels that a reload could simply upload
    // again.
    ProceduralMaterial* material = MakeMaterial(archive, package, {texture}, 1, 0);
    LoadAndGenerate(material);
    ASSERT_EQ(1, UploadsOf(m_Device, texture));
    // The counts are checked straight after this call with no WaitForIdle between, so the
    // regeneration must be complete when it returns.
    Texture::ReloadAll(true, true, false);
    EXPECT_EQ(2, UploadsOf(m_Device, texture));
    EXPECT_EQ(ProceduralTexture::kUploadGenerated, texture->GetUploadState());
    EXPECT_EQ(4, texture->GetUploadRecord().width);
}

TEST_F(SubstanceSystemTest, MaterialsAndTexturesAreDestroyedInEitherOrder)
{
    const Package package = GradientAndBlendPackage();
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralTexture* first = MakeTexture(10);
    ProceduralTexture* second = MakeTexture(11);
    ProceduralMaterial* material = MakeMaterial(archive, package, {first, second});
    LoadAndGenerate(material);
    ASSERT_EQ(material, first->GetSubstanceMaterial());
    // A texture first: the material keeps computing without it.
    LockObjectCreation();
    // Deletion runs with object creation locked, and the lock is released before the other objects
    // are inspected.
    DeleteObjectUnlocked(first);
    UnlockObjectCreation();
    // The deleted texture has left the material's list, so no stale pointer to it stays there.
    EXPECT_EQ(1u, material->GetTextures().size());
    // Then the material: the remaining texture forgets it.
    LockObjectCreation();
    DeleteObjectUnlocked(material);
    UnlockObjectCreation();
    EXPECT_EQ(nullptr, second->GetSubstanceMaterial());
    // Deleting the material must leave no work for it in the system's queues.
    EXPECT_TRUE(System().IsIdle());
}

TEST_F(SubstanceSystemTest, OutputSizesAreCappedAtTheDevicesTextureLimit)
{
    // Lowered before any size is computed; the fixture's TearDown puts the saved capabilities
    // back. The package asks for 2^4 = 16 pixels a side, so 4 can come from the cap alone.
    gGraphicsCaps.maxTextureSize = 4;
    const Package package = GradientAndBlendPackage(4, 4);
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralTexture* texture = MakeTexture(10);
    ProceduralMaterial* material = MakeMaterial(archive, package, {texture});
    LoadAndGenerate(material);
    EXPECT_EQ(4, texture->GetUploadRecord().width);
    EXPECT_EQ(4, texture->GetUploadRecord().height);
    // Also when the size is fixed at link time.
    ProceduralTexture* fixed = MakeTexture(10);
    // kConstSizeAndSeed is the added flag. The size passes through the linker instead of being
    // read as an input later, so the cap has to hold on that path too.
    ProceduralMaterial* constant =
        MakeMaterial(archive, package, {fixed}, 1, ProceduralMaterial::kReadable | ProceduralMaterial::kConstSizeAndSeed);
    LoadAndGenerate(constant);
    EXPECT_EQ(4, fixed->GetUploadRecord().width);
}

// The worker links and computes a readable material again and again while the main thread awakes its
// textures and uploads what the worker handed over: the worker reads the textures' upload format (linking)
// and whether they hold pixels yet (choosing outputs) while the main thread writes them, so these are
// published, not plain fields (the thread sanitizer reported the two threads' accesses). Each upload shows the
// constant graph's pixels.
TEST_F(SubstanceSystemTest, TexturesAwokenAndUploadedWhileTheWorkerLinksAndComputesEndGenerated)
{
    Package package;
    package.inputs.push_back(PackageInput(100, "$outputsize", kSubstanceInputInt2, 1, 1));
    package.nodes = {MakeNode(kOpConstant, {1, 0, 0, 1}), MakeNode(kOpConstant, {0, 0, 1, 1})};
    package.outputs = {PackageOutput(1, 0), PackageOutput(2, 1)};
    SubstanceArchive* archive = MakeArchive(package);
    ProceduralTexture* red = MakeTexture(1);
    red->SetAlphaSourceIsGrayscale(false);
    ProceduralTexture* blue = MakeTexture(2);
    blue->SetAlphaSourceIsGrayscale(false);
    ProceduralMaterial* material = MakeMaterial(archive, package, {red, blue});
    material->AwakeOnLoadingThread();
    material->AwakeAfterLoad(kDidLoadFromDisk);
    // Each round asks for a rebuild, lets Update hand over work, and then awakes both textures 50
    // times so that the writes overlap with the worker. The material is readable, so a rebuild
    // with unchanged inputs still computes.
    for (int frame = 0; frame < 400; ++frame)
    {
        material->RequestRebuild();
        System().Update(false);
        for (int i = 0; i < 50; ++i)
        {
            red->AwakeAfterLoad(kDidLoadFromDisk);
            blue->AwakeAfterLoad(kDidLoadFromDisk);
        }
    }
    // The last awakes may have changed the textures' state, so the final checks come after the
    // remaining work has been uploaded.
    System().WaitForIdle(nullptr);
    ASSERT_TRUE(material->IsValid());
    for (ProceduralTexture* texture : {red, blue})
    {
        EXPECT_EQ(ProceduralTexture::kUploadGenerated, texture->GetUploadState());
        EXPECT_EQ(2, texture->GetUploadRecord().width);
        EXPECT_EQ(2, texture->GetUploadRecord().height);
        // How many rebuilds finish depends on thread timing, so a lower bound is checked instead
        // of an exact count.
        EXPECT_GT(UploadsOf(m_Device, texture), 1);
    }
    EXPECT_EQ(Repeat({255, 0, 0, 255}, 4), red->GetBakedData());
    EXPECT_EQ(Repeat({0, 0, 255, 255}, 4), blue->GetBakedData());
}
