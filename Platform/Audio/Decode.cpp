// Decoding whole files into float PCM: libsndfile (WAV, AIFF, FLAC, Ogg Vorbis), libmpg123 (MP3), libxmp
// (tracker modules), raw PCM and user-filled sounds.
//
// Rules kept: decoding is whole at creation (streams too): WAV, AIFF, FLAC, Ogg Vorbis through libsndfile's virtual
// I/O; MP3 through libmpg123; else a tracker module through libxmp up to its first loop. A sound read through file
// callbacks stops at the end or when data is not ready (nothing at all is `FMOD_ERR_NOTREADY`), at most 512 MB;
// decoded length is bounded (half an hour at 48 kHz); a RIFF/RIFX file is walked chunk by chunk first, and a chunk
// declaring more bytes than the file holds is `FMOD_ERR_FORMAT` before libsndfile sees it (its open can loop forever
// on such a LIST chunk). Not done: true streaming.
#include <mpg123.h>
#include <sndfile.h>
#include <xmp.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "Platform/Audio/KitImpl.h"

namespace FMOD
{
namespace
{
constexpr size_t kMaxDecodedFrames = size_t(48000) * 60 * 30; // half an hour: a bound against damaged headers

struct MemoryFile
{
    const unsigned char* data;
    sf_count_t size;
    sf_count_t at;
};
sf_count_t MemLength(void* user) { return static_cast<MemoryFile*>(user)->size; }
sf_count_t MemSeek(sf_count_t offset, int whence, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    sf_count_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? f->at + offset : f->size + offset;
    if (to < 0 || to > f->size)
        return -1;
    f->at = to;
    return to;
}
sf_count_t MemRead(void* ptr, sf_count_t count, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::max<sf_count_t>(0, std::min(count, f->size - f->at));
    std::memcpy(ptr, f->data + f->at, size_t(n));
    f->at += n;
    return n;
}
sf_count_t MemWrite(const void*, sf_count_t, void*) { return 0; }
sf_count_t MemTell(void* user) { return static_cast<MemoryFile*>(user)->at; }

FMOD_RESULT DecodeSndfile(const unsigned char* bytes, size_t size, Sound::Data& out)
{
    MemoryFile file{bytes, sf_count_t(size), 0};
    SF_VIRTUAL_IO io{MemLength, MemSeek, MemRead, MemWrite, MemTell};
    SF_INFO info{};
    SNDFILE* sf = sf_open_virtual(&io, SFM_READ, &info, &file);
    if (!sf)
        return FMOD_ERR_FORMAT;
    if (info.channels <= 0 || info.channels > 16 || info.samplerate <= 0 || info.frames < 0 ||
        size_t(info.frames) > kMaxDecodedFrames)
    {
        sf_close(sf);
        return FMOD_ERR_FORMAT;
    }
    out.channels = info.channels;
    out.frequency = float(info.samplerate);
    switch (info.format & SF_FORMAT_TYPEMASK)
    {
    case SF_FORMAT_WAV:
        out.type = FMOD_SOUND_TYPE_WAV;
        break;
    case SF_FORMAT_AIFF:
        out.type = FMOD_SOUND_TYPE_AIFF;
        break;
    case SF_FORMAT_FLAC:
        out.type = FMOD_SOUND_TYPE_FLAC;
        break;
    case SF_FORMAT_OGG:
        out.type = FMOD_SOUND_TYPE_OGGVORBIS;
        break;
    default:
        out.type = FMOD_SOUND_TYPE_UNKNOWN;
        break;
    }
    switch (info.format & SF_FORMAT_SUBMASK)
    {
    case SF_FORMAT_PCM_S8:
    case SF_FORMAT_PCM_U8:
        out.format = FMOD_SOUND_FORMAT_PCM8, out.bits = 8;
        break;
    case SF_FORMAT_PCM_16:
        out.format = FMOD_SOUND_FORMAT_PCM16, out.bits = 16;
        break;
    case SF_FORMAT_PCM_24:
        out.format = FMOD_SOUND_FORMAT_PCM24, out.bits = 24;
        break;
    case SF_FORMAT_PCM_32:
        out.format = FMOD_SOUND_FORMAT_PCM32, out.bits = 32;
        break;
    case SF_FORMAT_VORBIS:
        out.format = FMOD_SOUND_FORMAT_PCM16, out.bits = 16;
        break;
    default:
        out.format = FMOD_SOUND_FORMAT_PCMFLOAT, out.bits = 32;
        break;
    }
    out.pcm.resize(size_t(info.frames) * size_t(info.channels));
    const sf_count_t got = sf_readf_float(sf, out.pcm.data(), info.frames);
    sf_close(sf);
    if (got < 0)
        return FMOD_ERR_FILE_BAD;
    out.pcm.resize(size_t(got) * size_t(info.channels));
    return FMOD_OK;
}

// RIFF (and big-endian RIFX) files are walked chunk by chunk before the decoder sees them: a chunk that
// declares more bytes than the file holds is refused (libsndfile's open can loop forever over such a LIST
// chunk), and so is a sub-chunk of a LIST chunk (its INFO texts, its labels) that declares more bytes than
// its list holds. A list is walked to its padded end, as the decoder reads it (an odd length is followed by
// its pad byte), and 1 to 7 bytes left in a list after its last sub-chunk, too few for a sub-chunk's header,
// are refused: the decoder reads a header there from the bytes that follow. The sample data alone may run
// past the end, as in a file cut short; the walk stops there.
bool RiffChunksFitTheFile(const unsigned char* b, size_t size)
{
    if (size < 12 || (std::memcmp(b, "RIFF", 4) != 0 && std::memcmp(b, "RIFX", 4) != 0))
        return true;
    const bool bigEndian = b[3] == 'X';
    const auto word = [&](size_t at)
    {
        return bigEndian ? uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3]
                         : uint32_t(b[at + 3]) << 24 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 1]) << 8 | b[at];
    };
    // The chunks between at and end; the top level lets its data chunk run past the end.
    const auto walk = [&](auto& self, size_t at, size_t end, int depth) -> bool
    {
        while (at < end)
        {
            if (end - at < 8)
                return depth == 0;
            const uint64_t length = word(at + 4);
            const bool fits = length <= end - at - 8;
            if (depth == 0 && std::memcmp(b + at, "data", 4) == 0 && !fits)
                return true;
            if (!fits)
                return false;
            // A list holds a form type and chunks of its own; lists inside lists are walked a few deep.
            const size_t padded = std::min(at + 8 + size_t(length) + size_t(length & 1), end);
            if (std::memcmp(b + at, "LIST", 4) == 0 && length >= 4 &&
                (depth >= 4 || !self(self, at + 12, padded, depth + 1)))
                return false;
            // Chunks start on even offsets: an odd length is followed by a pad byte.
            at += 8 + size_t(length) + size_t(length & 1);
            if (at >= end)
                break;
        }
        return true;
    };
    return walk(walk, 12, size, 0);
}

bool LooksLikeMpeg(const unsigned char* b, size_t size)
{
    if (size >= 3 && std::memcmp(b, "ID3", 3) == 0)
        return true;
    return size >= 2 && b[0] == 0xFF && (b[1] & 0xE0) == 0xE0;
}

FMOD_RESULT DecodeMpeg(const unsigned char* bytes, size_t size, Sound::Data& out)
{
    static std::once_flag once;
    std::call_once(once, [] { mpg123_init(); });
    int err = 0;
    mpg123_handle* mh = mpg123_new(nullptr, &err);
    if (!mh)
        return FMOD_ERR_MEMORY;
    mpg123_param(mh, MPG123_ADD_FLAGS, MPG123_FORCE_FLOAT | MPG123_QUIET, 0.0);
    FMOD_RESULT result = FMOD_OK;
    if (mpg123_open_feed(mh) != MPG123_OK || mpg123_feed(mh, bytes, size) != MPG123_OK)
        result = FMOD_ERR_FORMAT;
    long rate = 0;
    int channels = 0, encoding = 0;
    std::vector<unsigned char> block(65536);
    while (result == FMOD_OK)
    {
        size_t done = 0;
        const int r = mpg123_read(mh, block.data(), block.size(), &done);
        if (r == MPG123_NEW_FORMAT)
        {
            mpg123_getformat(mh, &rate, &channels, &encoding);
            if (channels < 1 || channels > 2 || rate <= 0 || encoding != MPG123_ENC_FLOAT_32)
                result = FMOD_ERR_FORMAT;
            continue;
        }
        if (done > 0 && channels > 0)
        {
            const size_t n = done / sizeof(float);
            const size_t old = out.pcm.size();
            out.pcm.resize(old + n);
            std::memcpy(out.pcm.data() + old, block.data(), n * sizeof(float));
            if (out.pcm.size() / size_t(channels) > kMaxDecodedFrames)
                result = FMOD_ERR_FORMAT;
        }
        if (r == MPG123_NEED_MORE || r == MPG123_DONE)
            break;
        if (r != MPG123_OK)
            result = FMOD_ERR_FORMAT;
    }
    mpg123_delete(mh);
    if (result != FMOD_OK)
        return result;
    if (channels == 0 || out.pcm.empty())
        return FMOD_ERR_FORMAT;
    out.channels = channels;
    out.frequency = float(rate);
    out.type = FMOD_SOUND_TYPE_MPEG;
    out.format = FMOD_SOUND_FORMAT_PCM16;
    out.bits = 16;
    return FMOD_OK;
}

FMOD_RESULT DecodeModule(const unsigned char* bytes, size_t size, Sound::Data& out)
{
    xmp_context ctx = xmp_create_context();
    if (!ctx)
        return FMOD_ERR_MEMORY;
    if (xmp_load_module_from_memory(ctx, bytes, long(size)) != 0)
    {
        xmp_free_context(ctx);
        return FMOD_ERR_FORMAT;
    }
    xmp_module_info mi{};
    xmp_get_module_info(ctx, &mi);
    FMOD_SOUND_TYPE type = FMOD_SOUND_TYPE_MOD;
    if (mi.mod && std::strstr(mi.mod->type, "Scream Tracker 3"))
        type = FMOD_SOUND_TYPE_S3M;
    else if (mi.mod && std::strstr(mi.mod->type, "Impulse"))
        type = FMOD_SOUND_TYPE_IT;
    else if (mi.mod && std::strstr(mi.mod->type, "Fast Tracker"))
        type = FMOD_SOUND_TYPE_XM;
    FMOD_RESULT result = FMOD_OK;
    if (xmp_start_player(ctx, kOutputRate, 0) != 0)
        result = FMOD_ERR_FORMAT;
    while (result == FMOD_OK)
    {
        if (xmp_play_frame(ctx) != 0)
            break;
        xmp_frame_info fi{};
        xmp_get_frame_info(ctx, &fi);
        if (fi.loop_count > 0)
            break;
        const auto* samples = static_cast<const int16_t*>(fi.buffer);
        const size_t n = size_t(fi.buffer_size) / sizeof(int16_t);
        for (size_t i = 0; i < n; ++i)
            out.pcm.push_back(samples[i] / 32768.0f);
        if (out.pcm.size() / 2 > kMaxDecodedFrames)
            break; // a module that never loops is cut at the bound
    }
    xmp_end_player(ctx);
    xmp_release_module(ctx);
    xmp_free_context(ctx);
    if (result != FMOD_OK)
        return result;
    out.channels = 2;
    out.frequency = float(kOutputRate);
    out.type = type;
    out.format = FMOD_SOUND_FORMAT_PCM16;
    out.bits = 16;
    return FMOD_OK;
}

int BytesOf(FMOD_SOUND_FORMAT format)
{
    switch (format)
    {
    case FMOD_SOUND_FORMAT_PCM8:
        return 1;
    case FMOD_SOUND_FORMAT_PCM16:
        return 2;
    case FMOD_SOUND_FORMAT_PCM24:
        return 3;
    case FMOD_SOUND_FORMAT_PCM32:
    case FMOD_SOUND_FORMAT_PCMFLOAT:
        return 4;
    default:
        return 0;
    }
}

// Little-endian PCM of the given format into floats.
void ConvertPCM(const unsigned char* b, size_t samples, FMOD_SOUND_FORMAT format, float* out)
{
    for (size_t i = 0; i < samples; ++i)
    {
        switch (format)
        {
        case FMOD_SOUND_FORMAT_PCM8:
            out[i] = int8_t(b[i]) / 128.0f;
            break;
        case FMOD_SOUND_FORMAT_PCM16:
            out[i] = int16_t(b[i * 2] | (b[i * 2 + 1] << 8)) / 32768.0f;
            break;
        case FMOD_SOUND_FORMAT_PCM24:
            out[i] =
                float(int32_t(uint32_t(b[i * 3]) << 8 | uint32_t(b[i * 3 + 1]) << 16 | uint32_t(b[i * 3 + 2]) << 24) /
                      2147483648.0);
            break;
        case FMOD_SOUND_FORMAT_PCM32:
            out[i] = float(int32_t(uint32_t(b[i * 4]) | uint32_t(b[i * 4 + 1]) << 8 | uint32_t(b[i * 4 + 2]) << 16 |
                                   uint32_t(b[i * 4 + 3]) << 24) /
                           2147483648.0);
            break;
        default:
            std::memcpy(&out[i], b + i * 4, 4);
            break;
        }
    }
}
} // namespace

FMOD_RESULT DecodeSound(const unsigned char* bytes, size_t size, FMOD_MODE mode, const FMOD_CREATESOUNDEXINFO* ex,
                        Sound::Data& out)
{
    if (mode & (FMOD_OPENUSER | FMOD_OPENRAW))
    {
        if (!ex || ex->numchannels < 1 || ex->numchannels > 16 || ex->defaultfrequency <= 0)
            return FMOD_ERR_INVALID_PARAM;
        const int width = BytesOf(ex->format);
        if (width == 0)
            return FMOD_ERR_FORMAT;
        out.channels = ex->numchannels;
        out.frequency = float(ex->defaultfrequency);
        out.format = ex->format;
        out.bits = width * 8;
        out.type = (mode & FMOD_OPENUSER) ? FMOD_SOUND_TYPE_USER : FMOD_SOUND_TYPE_RAW;
        std::vector<unsigned char> raw;
        if (mode & FMOD_OPENUSER)
        {
            // A user sound is `length` PCM bytes, filled by the read callback when there is one.
            raw.assign(ex->length, 0);
            if (size_t(ex->length) / size_t(width * ex->numchannels) > kMaxDecodedFrames)
                return FMOD_ERR_INVALID_PARAM;
            if (ex->pcmreadcallback && !raw.empty())
            {
                if (ex->pcmreadcallback(nullptr, raw.data(), unsigned(raw.size())) != FMOD_OK)
                    return FMOD_ERR_FILE_BAD;
            }
        }
        else
            raw.assign(bytes, bytes + size);
        const size_t samples = raw.size() / size_t(width) / size_t(out.channels) * size_t(out.channels);
        out.pcm.resize(samples);
        ConvertPCM(raw.data(), samples, ex->format, out.pcm.data());
        return FMOD_OK;
    }
    if (!bytes || size == 0)
        return FMOD_ERR_FILE_EOF;
    if (LooksLikeMpeg(bytes, size) || (ex && (ex->suggestedsoundtype == FMOD_SOUND_TYPE_MPEG ||
                                              ex->suggestedsoundtype == FMOD_SOUND_TYPE_AUDIOQUEUE)))
        return DecodeMpeg(bytes, size, out);
    if (!RiffChunksFitTheFile(bytes, size))
        return FMOD_ERR_FORMAT;
    FMOD_RESULT r = DecodeSndfile(bytes, size, out);
    if (r == FMOD_OK)
        return r;
    out = Sound::Data{out.sys, {},       1,       44100.0f, FMOD_SOUND_TYPE_UNKNOWN, FMOD_SOUND_FORMAT_PCMFLOAT,
                      32,      out.mode, out.user};
    return DecodeModule(bytes, size, out);
}
} // namespace FMOD
