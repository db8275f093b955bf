// Sounds decoded from files the tests write: WAV, AIFF, FLAC, Ogg Vorbis and MP3 through libsndfile's
// encoders, a four-channel tracker module written by hand, raw PCM, and damaged input.
#include <gtest/gtest.h>
#include <sndfile.h>

#include <cmath>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include <cstdio>
#include <algorithm>
#include <iterator>

#include "Platform/Audio/fmod.h"

namespace
{
constexpr double kPi = 3.14159265358979323846;

// A file a test writes, removed when the test leaves its scope.
struct RemovedFile
{
    std::string path;
    // Runs on every way out of the scope, including the early return of a failed ASSERT and a
    // continue inside a loop.
    ~RemovedFile() { std::remove(path.c_str()); }
};

class Decode : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(FMOD::System_Create(&system), FMOD_OK);
        // Selected before init so that the tests need no audio device.
        ASSERT_EQ(system->setOutput(FMOD_OUTPUTTYPE_NOSOUND), FMOD_OK);
        ASSERT_EQ(system->init(4, 0, nullptr), FMOD_OK);
    }
    void TearDown() override { system->release(); }
    FMOD::System* system = nullptr;
};

// Writes `frames` frames of a stereo 440 Hz sine (amplitude 0.5 left, 0.25 right) at 22050 Hz; false when
// this libsndfile cannot write the format.
bool WriteSine(const std::string& path, int format, unsigned frames)
{
    SF_INFO info{};
    info.samplerate = 22050;
    info.channels = 2;
    info.format = format;
    // The check needs rate, channel count and format together, so all three are filled in first.
    if (!sf_format_check(&info))
        return false;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f)
        return false;
    // Samples are interleaved left, right, so two floats are needed for each frame.
    std::vector<float> pcm(size_t(frames) * 2);
    for (unsigned i = 0; i < frames; ++i)
    {
        // The value depends on the frame index alone, so tests can recompute any sample without
        // keeping the written buffer. Frame 12 gives sin(1.505), about 0.998, hence about 0.499 on
        // the left and 0.249 on the right.
        const double s = std::sin(2 * kPi * 440 * i / 22050.0);
        pcm[i * 2] = float(0.5 * s);
        pcm[i * 2 + 1] = float(0.25 * s);
    }
    // This call counts frames, not single samples; passing frames * 2 would read past the buffer.
    sf_writef_float(f, pcm.data(), frames);
    // Closing completes the file, so it must happen before a test opens the path for reading.
    sf_close(f);
    return true;
}

double Rms(const float* pcm, unsigned frames, int channels, int channel, unsigned from)
{
    // Root mean square of one channel of interleaved samples over the frames from `from` up to
    // `frames`. `from` must be smaller than `frames`: the difference is unsigned and is the
    // divisor.
    double sum = 0;
    for (unsigned i = from; i < frames; ++i)
        sum += double(pcm[size_t(i) * channels + channel]) * pcm[size_t(i) * channels + channel];
    return std::sqrt(sum / (frames - from));
}

TEST_F(Decode, EachFileFormatDecodesToItsSamples)
{
    struct Case
    {
        const char* file;
        int format;
        FMOD_SOUND_TYPE type;
        bool exact;           // lossless: sample by sample within one 16-bit step
        unsigned lengthSlack; // decoded length may exceed the written one by encoder padding
    };
    const Case cases[] = {
        {"sine.wav", SF_FORMAT_WAV | SF_FORMAT_PCM_16, FMOD_SOUND_TYPE_WAV, true, 0},
        {"sine.aiff", SF_FORMAT_AIFF | SF_FORMAT_PCM_16, FMOD_SOUND_TYPE_AIFF, true, 0},
        {"sine.flac", SF_FORMAT_FLAC | SF_FORMAT_PCM_16, FMOD_SOUND_TYPE_FLAC, true, 0},
        {"sine.ogg", SF_FORMAT_OGG | SF_FORMAT_VORBIS, FMOD_SOUND_TYPE_OGGVORBIS, false, 0},
        {"sine.mp3", SF_FORMAT_MPEG | SF_FORMAT_MPEG_LAYER_III, FMOD_SOUND_TYPE_MPEG, false, 4000},
    };
    // Exactly one second at 22050 Hz, which is where the expected 1000 ms comes from.
    const unsigned frames = 22050;
    for (const Case& c : cases)
    {
        const RemovedFile written{::testing::TempDir() + "vorna_audio_" + c.file};
        const std::string& path = written.path;
        if (!WriteSine(path, c.format, frames))
        {
            // libsndfile built without this encoder: nothing to decode.
            ADD_FAILURE() << "libsndfile cannot write " << c.file;
            // The recorded failure is not fatal, so the remaining formats are still checked.
            continue;
        }
        FMOD::Sound* sound = nullptr;
        // Created as a sample, the sound is decoded up front, which lets the test read the PCM
        // directly through samples().
        ASSERT_EQ(system->createSound(path.c_str(), FMOD_SOFTWARE | FMOD_CREATESAMPLE, nullptr, &sound), FMOD_OK)
            << c.file;
        FMOD_SOUND_TYPE type{};
        int channels = 0;
        sound->getFormat(&type, nullptr, &channels, nullptr);
        EXPECT_EQ(type, c.type) << c.file;
        EXPECT_EQ(channels, 2) << c.file;
        float frequency = 0;
        sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
        EXPECT_FLOAT_EQ(frequency, 22050.0f) << c.file;
        unsigned length = 0, ms = 0;
        sound->getLength(&length, FMOD_TIMEUNIT_PCM);
        sound->getLength(&ms, FMOD_TIMEUNIT_MS);
        EXPECT_GE(length, frames) << c.file;
        EXPECT_LE(length, frames + c.lengthSlack) << c.file;
        // The slack in frames becomes milliseconds at about 22 frames each, plus one for rounding:
        // MP3 gets 4000 / 22 + 1 = 182 ms, the other formats 1 ms.
        EXPECT_NEAR(ms, 1000u, c.lengthSlack / 22u + 1u) << c.file;
        const float* pcm = sound->samples();
        if (c.exact)
        {
            for (unsigned i = 0; i < frames; ++i)
            {
                const double s = std::sin(2 * kPi * 440 * i / 22050.0);
                ASSERT_NEAR(pcm[i * 2], 0.5 * s, 1.0 / 32768) << c.file << " " << i;
                ASSERT_NEAR(pcm[i * 2 + 1], 0.25 * s, 1.0 / 32768) << c.file << " " << i;
            }
        }
        else
        {
            // Lossy: the level of each side, 0.5 / sqrt 2 and 0.25 / sqrt 2, within 5 %.
            EXPECT_NEAR(Rms(pcm, length - c.lengthSlack, 2, 0, 2000), 0.5 / std::sqrt(2.0), 0.018) << c.file;
            // 0.25 / sqrt 2 is about 0.1768, and 5 % of it is 0.0088, rounded up to 0.009. The
            // first 2000 frames and the last lengthSlack frames are left out, since encoder
            // padding there would pull the level down.
            EXPECT_NEAR(Rms(pcm, length - c.lengthSlack, 2, 1, 2000), 0.25 / std::sqrt(2.0), 0.009) << c.file;
        }
        sound->release();
    }
}

// A ProTracker module: one 64-row pattern, sample 1 a square wave looped, note C-2 on channel 1 row 0.
std::vector<unsigned char> TinyModule()
{
    // The header is 20 bytes of title, 31 sample records of 30 bytes, song length and one more
    // byte, 128 order entries and a 4-byte tag: 20 + 930 + 2 + 128 + 4 = 1084. Whatever is not set
    // below stays zero, which leaves the other 30 samples empty.
    std::vector<unsigned char> m(1084, 0);
    std::memcpy(m.data(), "vorna test", 10);
    const unsigned sampleWords = 32;
    // The first sample record follows directly after the 20-byte title.
    unsigned char* s1 = m.data() + 20;
    std::memcpy(s1, "square", 6);
    s1[22] = 0;
    // 32 words are 64 bytes. The value fits in the low byte, so the high byte before it stays 0.
    s1[23] = sampleWords;   // length in words, big-endian
    s1[24] = 0;             // finetune
    s1[25] = 64;            // volume
    s1[26] = 0, s1[27] = 0; // loop start
    // The loop length equals the whole sample, so the note keeps sounding instead of ending after
    // 64 bytes.
    s1[28] = 0, s1[29] = sampleWords;
    m[950] = 1; // song length
    m[951] = 127;
    m[952] = 0; // order 0: pattern 0
    // This tag marks the layout with 31 samples and four channels, so the decoder reads the
    // records at the offsets used here.
    std::memcpy(m.data() + 1080, "M.K.", 4);
    // 64 rows of 4 channels with 4 bytes per note, 1024 bytes in all; a zero note is empty.
    std::vector<unsigned char> pattern(64 * 4 * 4, 0);
    const unsigned period = 428;
    // A note splits its sample number over two bytes around a 12-bit period. Sample 1 with period
    // 428 (0x1AC) gives 0x01, 0xAC, 0x10: the upper half of the sample number is 0, and its lower
    // half sits in the top of the third byte.
    pattern[0] = (1 & 0xF0) | (period >> 8);
    pattern[1] = period & 0xFF;
    pattern[2] = (1 & 0x0F) << 4;
    // Pattern data must come before the sample data, because the format stores no offsets and the
    // reader finds each part by its position.
    m.insert(m.end(), pattern.begin(), pattern.end());
    // Samples are signed 8-bit: 32 bytes of +96 followed by 32 bytes of -96 make one period of the
    // square wave.
    for (unsigned i = 0; i < sampleWords * 2; ++i)
        m.push_back(i < sampleWords ? 0x60 : 0xA0);
    return m;
}

TEST_F(Decode, TrackerModuleRendersToStereo)
{
    const std::vector<unsigned char> module = TinyModule();
    FMOD_CREATESOUNDEXINFO ex{};
    ex.cbsize = sizeof(ex);
    // The memory pointer carries no size, so the length has to be supplied here.
    ex.length = unsigned(module.size());
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(module.data()), FMOD_OPENMEMORY, &ex, &sound), FMOD_OK);
    FMOD_SOUND_TYPE type{};
    int channels = 0;
    sound->getFormat(&type, nullptr, &channels, nullptr);
    EXPECT_EQ(type, FMOD_SOUND_TYPE_MOD);
    // The four module channels are mixed down to two.
    EXPECT_EQ(channels, 2);
    unsigned ms = 0;
    sound->getLength(&ms, FMOD_TIMEUNIT_MS);
    // 64 rows at speed 6, 125 BPM: 64 x 6 x 20 ms.
    EXPECT_NEAR(ms, 7680u, 40u);
    float peak = 0;
    // Two interleaved values per frame, so the loop covers both sides.
    for (unsigned i = 0; i < sound->frames() * 2; ++i)
        peak = std::max(peak, std::fabs(sound->samples()[i]));
    // A module that loads but renders silence would have a peak of 0 and fail here.
    EXPECT_GT(peak, 0.05f);
    sound->release();
}

TEST_F(Decode, RawPcmOfEachWidth)
{
    struct Case
    {
        FMOD_SOUND_FORMAT format;
        std::vector<unsigned char> bytes;
        float first, second;
    };
    // Wider samples are little-endian, and all of them are signed. For PCM8, 0x40 is 64 / 128 =
    // 0.5 and 0xC0 is -64 / 128 = -0.5; for PCM24 the first three bytes give 0x200000 / 0x800000 =
    // 0.25.
    const Case cases[] = {
        {FMOD_SOUND_FORMAT_PCM8, {0x40, 0xC0}, 0.5f, -0.5f},
        {FMOD_SOUND_FORMAT_PCM16, {0x00, 0x40, 0x00, 0xC0}, 0.5f, -0.5f},
        {FMOD_SOUND_FORMAT_PCM24, {0x00, 0x00, 0x20, 0x00, 0x00, 0xE0}, 0.25f, -0.25f},
        {FMOD_SOUND_FORMAT_PCM32, {0, 0, 0, 0x40, 0, 0, 0, 0xC0}, 0.5f, -0.5f},
    };
    for (const Case& c : cases)
    {
        FMOD_CREATESOUNDEXINFO ex{};
        ex.cbsize = sizeof(ex);
        ex.length = unsigned(c.bytes.size());
        // Raw data has no header, so channel count, rate and sample format all have to come from
        // this structure.
        ex.numchannels = 1;
        ex.defaultfrequency = 8000;
        ex.format = c.format;
        FMOD::Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(reinterpret_cast<const char*>(c.bytes.data()), FMOD_OPENMEMORY | FMOD_OPENRAW,
                                      &ex, &sound),
                  FMOD_OK);
        // Each case holds two mono samples whatever their width: 2, 4, 6 or 8 bytes. The check is
        // fatal because the next lines index both.
        ASSERT_EQ(sound->frames(), 2u);
        EXPECT_FLOAT_EQ(sound->samples()[0], c.first) << c.format;
        EXPECT_FLOAT_EQ(sound->samples()[1], c.second) << c.format;
        sound->release();
    }
}

TEST_F(Decode, DamagedOrMissingInputIsAnErrorNotACrash)
{
    // A non-null starting value makes the null check below meaningful: createSound has to clear
    // the pointer on failure.
    FMOD::Sound* sound = reinterpret_cast<FMOD::Sound*>(1);
    EXPECT_EQ(system->createSound("/nonexistent/vorna.wav", 0, nullptr, &sound), FMOD_ERR_FILE_NOTFOUND);
    EXPECT_EQ(sound, nullptr);

    // A WAV header promising far more data than follows, then garbage.
    const RemovedFile written{::testing::TempDir() + "vorna_audio_cut.wav"};
    const std::string& path = written.path;
    ASSERT_TRUE(WriteSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 1000));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration.
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The header still declares 1000 frames, or 4000 bytes of samples, but only the first 100
    // bytes of the file remain.
    const std::vector<char> cut(bytes.begin(), bytes.begin() + 100);
    FMOD_CREATESOUNDEXINFO ex{};
    ex.cbsize = sizeof(ex);
    ex.length = unsigned(cut.size());
    // A download cut short still plays what arrived: accepted with the whole frames present after the
    // data chunk's header (4 bytes a stereo 16-bit frame), nothing read past the end.
    const std::string chunks(cut.begin(), cut.end());
    const size_t dataAt = chunks.find("data");
    ASSERT_NE(dataAt, std::string::npos);
    // The 8 bytes skipped are the chunk's id and size field. With a 44-byte header, (100 - 44) / 4
    // gives 14 frames; the division drops an incomplete last frame.
    const unsigned presentFrames = unsigned((cut.size() - (dataAt + 8)) / 4);
    ASSERT_GT(presentFrames, 0u);
    ASSERT_EQ(system->createSound(cut.data(), FMOD_OPENMEMORY, &ex, &sound), FMOD_OK);
    unsigned cutLength = 0;
    sound->getLength(&cutLength, FMOD_TIMEUNIT_PCM);
    EXPECT_EQ(cutLength, presentFrames);
    ASSERT_EQ(sound->frames(), presentFrames);
    // The surviving frames must have their proper values, not just the right count.
    for (unsigned i = 0; i < presentFrames; ++i)
    {
        const double s = std::sin(2 * kPi * 440 * i / 22050.0);
        EXPECT_NEAR(sound->samples()[i * 2], 0.5 * s, 1.0 / 32768) << i;
        EXPECT_NEAR(sound->samples()[i * 2 + 1], 0.25 * s, 1.0 / 32768) << i;
    }
    sound->release();
    const char garbage[] = "this is not a sound file at all, neither wave nor module";
    ex.length = sizeof(garbage);
    EXPECT_EQ(system->createSound(garbage, FMOD_OPENMEMORY, &ex, &sound), FMOD_ERR_FORMAT);
    // The opening bytes resemble an MPEG frame, but no decodable audio follows, so a matching
    // start alone must not get the data accepted.
    const unsigned char fakeMpeg[] = {0xFF, 0xFB, 0x00, 0x00, 1, 2, 3, 4};
    ex.length = sizeof(fakeMpeg);
    EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(fakeMpeg), FMOD_OPENMEMORY, &ex, &sound),
              FMOD_ERR_FORMAT);
    // The same garbage that gave a format error above now gives a parameter error, so an empty
    // length takes precedence over the content.
    ex.length = 0;
    EXPECT_EQ(system->createSound(garbage, FMOD_OPENMEMORY, &ex, &sound), FMOD_ERR_INVALID_PARAM);
}
// RIFF chunks as a WAV file lays them out: id, little-endian length, bytes, a pad byte after an odd length.
void AppendChunk(std::vector<char>& out, const char* id, uint32_t declared, const std::string& bytes)
{
    // `id` must have at least four characters. `declared` goes into the size field independently
    // of the real byte count, which lets a test build a chunk that claims more than it holds.
    out.insert(out.end(), id, id + 4);
    // Lowest byte first: 1500000 is 0x16E360 and is written as 60 E3 16 00.
    for (int i = 0; i < 4; ++i)
        out.push_back(char(declared >> (8 * i)));
    out.insert(out.end(), bytes.begin(), bytes.end());
    // The pad byte follows from the real length and is not included in the size field: "abc"
    // declares 3 and occupies 4 bytes.
    if (bytes.size() % 2 != 0)
        out.push_back(0);
}

// A mono 16-bit 8000 Hz WAV of `frames` frames of 0x1000, with `extra` inserted before the data chunk
// and `after` following it.
std::vector<char> WavWithChunks(const std::vector<char>& extra, const std::vector<char>& after, uint32_t frames,
                                uint32_t declaredData)
{
    // The form type is part of what the RIFF size counts, so it goes into the body.
    std::vector<char> body = {'W', 'A', 'V', 'E'};
    // Written as a list because a string literal would end at its first zero. The fields are
    // format 1 (PCM), 1 channel, 8000 Hz (0x1F40), 16000 bytes per second (0x3E80), 2 bytes per
    // frame and 16 bits.
    const std::string fmt = {1, 0, 1, 0, char(0x40), char(0x1F), 0, 0, char(0x80), char(0x3E), 0, 0, 2, 0, 16, 0};
    AppendChunk(body, "fmt ", 16, fmt);
    body.insert(body.end(), extra.begin(), extra.end());
    std::string samples;
    // The bytes 00 10 are 0x1000 in little-endian order.
    for (uint32_t i = 0; i < frames; ++i)
        samples += std::string{0, 0x10};
    // An honest size is frames * 2, so 50 frames declare 100 bytes; a larger value imitates a file
    // that was cut short.
    AppendChunk(body, "data", declaredData, samples);
    body.insert(body.end(), after.begin(), after.end());
    std::vector<char> file = {'R', 'I', 'F', 'F'};
    // The outer size is taken from the finished body, so it stays correct even when a chunk inside
    // declares too much.
    for (int i = 0; i < 4; ++i)
        file.push_back(char(uint32_t(body.size()) >> (8 * i)));
    file.insert(file.end(), body.begin(), body.end());
    return file;
}

TEST_F(Decode, RiffChunksLongerThanTheFileAreRefusedBeforeDecoding)
{
    std::vector<char> list;
    // The explicit length keeps the zero bytes inside the text: 4 for INFO, 4 for ISFT, 4 for the
    // size and 4 for the value make 16.
    AppendChunk(list, "LIST", 16, std::string("INFOISFT\x04\0\0\0abc\0", 16));
    std::vector<char> hugeList;
    // Declares 1500000 bytes but holds 208.
    AppendChunk(hugeList, "LIST", 1500000, std::string("INFOISFT") + std::string(200, 'a'));
    std::vector<char> oddChunk;
    AppendChunk(oddChunk, "junk", 3, "abc");
    // An overlong LIST chunk refuses the file whether it stands before or after the samples, while
    // an overlong data chunk is cut to what is there. `frames` is not looked at in the refused
    // cases.
    struct Case
    {
        const char* name;
        std::vector<char> file;
        FMOD_RESULT result;
        unsigned frames;
    } cases[] = {
        {"well-formed, with a LIST chunk", WavWithChunks(list, {}, 50, 100), FMOD_OK, 50},
        {"an odd chunk and its pad byte", WavWithChunks(oddChunk, list, 50, 100), FMOD_OK, 50},
        {"LIST declaring 1.5 MB before the data", WavWithChunks(hugeList, {}, 50, 100), FMOD_ERR_FORMAT, 0},
        {"LIST declaring 1.5 MB after the data", WavWithChunks({}, hugeList, 50, 100), FMOD_ERR_FORMAT, 0},
        // Sample data cut short is still read up to the end of the file.
        {"data declaring more than follows", WavWithChunks(list, {}, 50, 4000), FMOD_OK, 50},
    };
    for (const Case& c : cases)
    {
        // The trace names the failing case, since the assertions below carry no text of their own.
        SCOPED_TRACE(c.name);
        FMOD_CREATESOUNDEXINFO ex{};
        ex.cbsize = sizeof(ex);
        ex.length = unsigned(c.file.size());
        FMOD::Sound* sound = nullptr;
        ASSERT_EQ(system->createSound(c.file.data(), FMOD_OPENMEMORY, &ex, &sound), c.result);
        if (c.result != FMOD_OK)
        {
            EXPECT_EQ(sound, nullptr);
            continue;
        }
        EXPECT_EQ(sound->frames(), c.frames);
        sound->release();
    }
}

// A file the caller serves through file callbacks: whole, in pieces, not ready yet, damaged, or refused.
struct ServedFile
{
    // The complete file. `available` marks how much of it may be read so far and must not exceed
    // its size.
    std::vector<unsigned char> bytes;
    size_t available = 0; // what has "arrived"
    // Kept apart from the real size so that a test can report one that is too large or zero.
    unsigned reportedSize = 0;
    FMOD_RESULT openResult = FMOD_OK;
    size_t at = 0;
    int closes = 0;
};
FMOD_RESULT ServedOpen(const char* name, int, unsigned* size, void** handle, void** user)
{
    // The name is not text here: createSound was given the address of a ServedFile, which must
    // stay alive while the sound is being read.
    auto* file = reinterpret_cast<ServedFile*>(const_cast<char*>(name));
    if (file->openResult != FMOD_OK)
        return file->openResult;
    *size = file->reportedSize;
    *handle = file;
    *user = file;
    // Rewinding on open lets the same object serve several createSound calls in turn.
    file->at = 0;
    return FMOD_OK;
}
FMOD_RESULT ServedClose(void*, void* user)
{
    // Counted so that a test can check that opens and closes match.
    ++static_cast<ServedFile*>(user)->closes;
    return FMOD_OK;
}
FMOD_RESULT ServedRead(void*, void* buffer, unsigned size, unsigned* got, void* user)
{
    auto* file = static_cast<ServedFile*>(user);
    if (file->at >= file->available)
    {
        *got = 0;
        // The end of the arrived bytes means "not ready" while more are due, and end of file once
        // everything is there.
        return file->available < file->bytes.size() ? FMOD_ERR_NOTREADY : FMOD_ERR_FILE_EOF;
    }
    // Cut to what has arrived. The check above ensures that `at` lies below `available`, so the
    // subtraction cannot wrap.
    const size_t n = std::min<size_t>(size, file->available - file->at);
    std::memcpy(buffer, file->bytes.data() + file->at, n);
    file->at += n;
    *got = unsigned(n);
    // A short read hands over its bytes together with a result other than OK, so the caller has to
    // use the count. With 8044 of 16044 bytes available and position 8000, a request for 1000
    // yields 44 bytes and NOTREADY.
    return n < size ? (file->available < file->bytes.size() ? FMOD_ERR_NOTREADY : FMOD_ERR_FILE_EOF) : FMOD_OK;
}

TEST_F(Decode, SoundsReadThroughFileCallbacks)
{
    const std::string path = testing::TempDir() + "served.wav";
    ASSERT_TRUE(WriteSine(path, SF_FORMAT_WAV | SF_FORMAT_PCM_16, 4000));
    std::ifstream in(path, std::ios::binary);
    ServedFile file;
    file.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // The contents are in memory by now, and the sounds below read them through the callbacks
    // instead of the path.
    std::remove(path.c_str());
    FMOD_CREATESOUNDEXINFO ex{};
    ex.cbsize = sizeof(ex);
    ex.useropen = ServedOpen;
    ex.userclose = ServedClose;
    ex.userread = ServedRead;
    ex.decodebuffersize = 1000;
    const char* name = reinterpret_cast<const char*>(&file);
    struct Case
    {
        size_t available;
        unsigned reported;
        FMOD_RESULT open;
        FMOD_RESULT result;
        unsigned frames;
    };
    const size_t half = 44 + 2000 * 4; // header + 2000 stereo 16-bit frames
    // Running out of data part way is a success with the frames read so far; NOTREADY is returned
    // when nothing has arrived. In the last case the bytes are present, but the open call itself
    // is refused.
    const Case cases[] = {
        {file.bytes.size(), unsigned(file.bytes.size()), FMOD_OK, FMOD_OK, 4000}, // whole
        {file.bytes.size(), 0xFFFFFFFFu, FMOD_OK, FMOD_OK, 4000},                 // a size too large: read to the end
        {half, 0xFFFFFFFFu, FMOD_OK, FMOD_OK, 2000},                              // what has arrived
        {0, 0, FMOD_OK, FMOD_ERR_NOTREADY, 0},                                    // nothing yet
        {file.bytes.size(), 0, FMOD_ERR_FILE_NOTFOUND, FMOD_ERR_FILE_NOTFOUND, 0},
    };
    for (const Case& c : cases)
    {
        // One object serves every case, so its state and its close count are set afresh each time.
        file.available = c.available;
        file.reportedSize = c.reported;
        file.openResult = c.open;
        file.closes = 0;
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(system->createSound(name, FMOD_DEFAULT, &ex, &sound), c.result) << c.available;
        if (c.result == FMOD_OK)
        {
            ASSERT_NE(sound, nullptr);
            EXPECT_EQ(sound->frames(), c.frames);
            // Index 2 * 100 is the left sample of frame 100, which exists in the 2000-frame case
            // as well as in the full ones.
            EXPECT_NEAR(sound->samples()[2 * 100], 0.5 * std::sin(2 * kPi * 440 * 100 / 22050.0), 1e-3);
            sound->release();
        }
        else
            EXPECT_EQ(sound, nullptr);
        // A file that was opened must be closed exactly once, even when reading it fails with
        // NOTREADY, and one whose open failed must not be closed.
        EXPECT_EQ(file.closes, c.open == FMOD_OK ? 1 : 0);
    }
    // Damaged bytes through the callbacks are a format error.
    ServedFile junk;
    junk.bytes.assign(300, 0x5A);
    // With everything available, reading ends in end of file and not in NOTREADY, so the error
    // comes from the content. The reported size stays 0 and does not change the expected result.
    junk.available = junk.bytes.size();
    FMOD::Sound* sound = nullptr;
    EXPECT_EQ(system->createSound(reinterpret_cast<const char*>(&junk), FMOD_DEFAULT, &ex, &sound), FMOD_ERR_FORMAT);
}
} // namespace
