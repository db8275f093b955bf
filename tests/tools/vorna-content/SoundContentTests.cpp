// Generated sounds of the content builder: the WAV bytes a clip stores for tone, noise, silence and
// envelope lines (hand-worked sample values), the lines it refuses, and the sample data's effect clips.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/BaseClasses/Object.h"
#include "Runtime/Core/PathNames.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "tests/support/TestFolders.h"
#include "tools/vorna-content/ContentBuilder.h"
#include "tools/vorna-content/ContentDeclaration.h"
#include "tools/vorna-content/SoundContent.h"

namespace
{

class SoundContentTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        InitializeContentEnvironment();
        std::string patternText = ::testing::TempDir() + "vorna-sound-content-XXXXXX";
        char* pattern = patternText.data();
        ASSERT_NE(mkdtemp(pattern), nullptr);
        m_Folder = pattern;
        m_Clip = static_cast<AudioClip*>(
            CreateObjectOfClass(AudioClip::kClassID, 0, VORNA_MEMLABEL(BaseObject), kCreateObjectDefault));
    }
    void TearDown() override
    {
        DeleteObject(m_Clip);
        CleanupContentEnvironment();
        std::error_code error;
        std::filesystem::remove_all(m_Folder, error);
    }
    // The stored file's sample at that index (after the 44-byte header).
    int16_t Sample(size_t index) const
    {
        const std::vector<uint8_t>& bytes = m_Clip->GetAudioData();
        return int16_t(uint16_t(bytes[44 + 2 * index]) | uint16_t(bytes[45 + 2 * index]) << 8);
    }
    size_t SampleCount() const { return (m_Clip->GetAudioData().size() - 44) / 2; }
    uint32_t Word(size_t offset) const
    {
        const std::vector<uint8_t>& b = m_Clip->GetAudioData();
        return uint32_t(b[offset]) | uint32_t(b[offset + 1]) << 8 | uint32_t(b[offset + 2]) << 16 | uint32_t(b[offset + 3]) << 24;
    }

    std::string m_Folder;
    AudioClip* m_Clip = nullptr;
    std::vector<float> m_Samples;
};

} // namespace

// 1000 Hz at 48 kHz: 48 samples a cycle, so sample 12 is the crest (0.5 x 32767 = 16383.5, rounded to
// 16384), 24 the zero crossing and 36 the trough; an attack of 24 samples halves the crest.
TEST_F(SoundContentTest, TonesSilencesAndEnvelopesBecomeWavSamples)
{
    ASSERT_TRUE(SetGeneratedSoundValue(*m_Clip, m_Samples, "tone", "1000 0.001 0.5"));
    ASSERT_EQ(m_Clip->GetAudioData().size(), 44u + 96u);
    EXPECT_EQ(Word(0), 0x46464952u); // "RIFF"
    EXPECT_EQ(Word(4), 36u + 96u);
    EXPECT_EQ(Word(24), 48000u);
    EXPECT_EQ(Word(40), 96u);
    EXPECT_EQ(Sample(0), 0);
    EXPECT_EQ(Sample(12), 16384);
    EXPECT_EQ(Sample(24), 0);
    EXPECT_EQ(Sample(36), -16384);

    ASSERT_TRUE(SetGeneratedSoundValue(*m_Clip, m_Samples, "silence", "0.0005"));
    EXPECT_EQ(SampleCount(), 72u);
    EXPECT_EQ(Sample(60), 0);
    ASSERT_TRUE(SetGeneratedSoundValue(*m_Clip, m_Samples, "envelope", "0.0005 0"));
    EXPECT_EQ(Sample(12), 8192);  // 16383.5 x 12 / 24
    EXPECT_EQ(Sample(36), -16384); // past the attack

    // Noise stays within its amplitude and is the same on every build.
    std::vector<float> again;
    ASSERT_TRUE(SetGeneratedSoundValue(*m_Clip, m_Samples, "noise", "0.01 0.25"));
    const std::vector<uint8_t> first = m_Clip->GetAudioData();
    std::vector<float> replay(m_Samples.begin(), m_Samples.begin() + 72);
    ASSERT_TRUE(SetGeneratedSoundValue(*m_Clip, replay, "noise", "0.01 0.25"));
    EXPECT_EQ(m_Clip->GetAudioData(), first);
    for (size_t i = 72; i < SampleCount(); ++i)
        EXPECT_LE(std::abs(int(Sample(i))), 8192) << i;
}

TEST_F(SoundContentTest, RefusesKeysAndValuesOutOfRange)
{
    const std::pair<const char*, const char*> cases[] = {
        {"tone", "0 0.1 0.5"},   {"tone", "30000 0.1 0.5"}, {"tone", "440 11 0.5"}, {"tone", "440 0.1 1.5"},
        {"tone", "440 0.1"},     {"noise", "0.1"},          {"noise", "-1 0.5"},    {"silence", "x"},
        {"envelope", "-0.1 0"},  {"pitch", "2"},            {"tone", "440 nan 0.5"},
    };
    for (const auto& [key, value] : cases)
    {
        EXPECT_FALSE(SetGeneratedSoundValue(*m_Clip, m_Samples, key, value)) << key << " " << value;
        EXPECT_TRUE(m_Samples.empty()) << key << " " << value;
    }
    ContentDeclaration declaration;
    std::string error;
    ASSERT_TRUE(ParseContentDeclaration("file a\nobject 1 AudioClip beep\n  tone 440 0.1 2\n", declaration, error)) << error;
    EXPECT_FALSE(BuildContent(declaration, m_Folder, error));
    EXPECT_EQ(error, "line 2: cannot set tone to '440 0.1 2' on AudioClip");
}

// The sample data's effect clips are audio clips in "resources.assets" under the local ids the resource
// manager lists them by.
TEST_F(SoundContentTest, SampleDataHoldsTheEffectClips)
{
    std::string text;
    ASSERT_TRUE(ReadTextFile(text, VORNA_TEST_CONTENT_DECLARATION));
    for (const char* name : {"button_click", "hit", "coin", "explosion", "whoosh", "error"})
        EXPECT_NE(text.find(std::string("resources.assets sounds/") + name + "\n"), std::string::npos) << name;
    SerializedFile file;
    ResourceImageGroup images;
    ASSERT_TRUE(file.InitializeRead(JoinPath(VORNA_TEST_DATA_FOLDER, "resources.assets"), images, 4096, 2, 0, 0));
    for (int localID = 900; localID <= 905; ++localID)
        EXPECT_EQ(file.GetClassID(localID), AudioClip::kClassID) << localID;
}
