/*
 * Decodes the first Vorbis stream of an Ogg file or memory block into interleaved floats, and
 * writes Ogg files holding a Theora stream and a Vorbis one. Both readers share one decoding
 * template, which pulls bytes through a callback and takes them from pages to packets to PCM;
 * three header packets must be accepted before audio is decoded. The writer has WriteMovieFile
 * encode the video into a temporary file, splits that into pages, puts the first ahead of the
 * sound's headers and the rest between those headers and the audio.
 */
#include "Platform/Media/MovieSound.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <ogg/ogg.h>
#include <vorbis/codec.h>
#include <vorbis/vorbisenc.h>

#include "Platform/Media/MovieFile.h"

namespace
{
constexpr size_t kSoundReadChunk = 16384;

// Closes its file when it goes out of scope, so the early returns need no cleanup. Code that
// closes the file itself must set the pointer back to null, or it would be closed twice.
struct SoundFile
{
    FILE* file = nullptr;
    ~SoundFile()
    {
        if (file != nullptr)
            fclose(file);
    }
};

// Owns the libogg and libvorbis state of one decode. The two flags record which parts were set up
// later than the constructor, so the destructor clears just those.
struct SoundDecoder
{
    ogg_sync_state sync{};
    ogg_stream_state stream{};
    // Set once a page has picked the stream; until then `stream` owns no storage to clear.
    bool haveStream = false;
    vorbis_info info{};
    vorbis_comment comment{};
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    // Set when both `dsp` and `block` are initialised, which happens after the third header.
    bool synthesis = false;
    SoundDecoder()
    {
        ogg_sync_init(&sync);
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }
    ~SoundDecoder()
    {
        // The block refers to the dsp state and the dsp state to the info, so they are cleared in
        // that order, users first.
        if (synthesis)
        {
            vorbis_block_clear(&block);
            vorbis_dsp_clear(&dsp);
        }
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
        if (haveStream)
            ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }
};

bool IsVorbisIdentification(const ogg_packet& packet)
{
    // The length test comes before the byte tests, so a packet shorter than the type byte and the
    // six letters is refused without being read.
    return packet.b_o_s && packet.bytes >= 7 && packet.packet[0] == 1 && memcmp(packet.packet + 1, "vorbis", 6) == 0;
}
} // namespace

namespace
{
// Decodes the first Vorbis stream of the bytes `read` hands out (0 at their end).
template <class Read>
bool DecodeMovieSound(Read read, MovieSound* sound, std::string* error)
{
    SoundDecoder d;
    // Counts accepted header packets: identification, comments, codebooks. At 3 the packets that
    // follow are audio.
    int headers = 0;
    bool atEnd = false;
    bool truncated = false;
    // Each failing return below happens before an audio packet is decoded, so a false result
    // leaves the samples empty.
    sound->samples.clear();
    for (;;)
    {
        ogg_page page;
        const int pageResult = ogg_sync_pageout(&d.sync, &page);
        if (pageResult != 1)
        {
            // The loop ends only when the input is used up and no whole page is left in the
            // buffer, so pages already read are still handled. A file of 40000 bytes is read as
            // 16384, 16384, 7232 and then 0 bytes.
            if (atEnd)
                break;
            char* buffer = ogg_sync_buffer(&d.sync, kSoundReadChunk);
            const size_t got = read(buffer, kSoundReadChunk);
            atEnd = got == 0;
            ogg_sync_wrote(&d.sync, (long)got);
            continue;
        }
        if (!d.haveStream)
        {
            // Only a stream's first page can start it: look at its first packet.
            if (!ogg_page_bos(&page))
                continue;
            // A throwaway stream state lets the first packet be examined before the stream is
            // chosen. Peeking does not consume it, so the packet loop below gets the same packet
            // again as the first header.
            ogg_stream_state probe;
            ogg_stream_init(&probe, ogg_page_serialno(&page));
            ogg_stream_pagein(&probe, &page);
            ogg_packet first;
            const bool vorbis = ogg_stream_packetpeek(&probe, &first) == 1 && IsVorbisIdentification(first);
            if (!vorbis)
            {
                // Another codec's stream, such as the Theora one: its storage is freed and the
                // search goes on with the next page.
                ogg_stream_clear(&probe);
                continue;
            }
            // A plain copy of the struct hands the probe's storage over to `d`; the probe must not
            // be cleared after this.
            d.stream = probe;
            d.haveStream = true;
        }
        else if (ogg_page_serialno(&page) != d.stream.serialno)
            continue;
        else
            ogg_stream_pagein(&d.stream, &page);
        ogg_packet packet;
        int result = 0;
        while ((result = ogg_stream_packetout(&d.stream, &packet)) != 0)
        {
            if (result < 0)
                continue; // a hole in the data: decoding goes on from the next whole packet
            if (headers < 3)
            {
                if (vorbis_synthesis_headerin(&d.info, &d.comment, &packet) != 0)
                {
                    *error = "The sound stream's headers are damaged.";
                    return false;
                }
                if (++headers == 3)
                {
                    // Limits what a file can declare before anything is sized by it: 1 to 8
                    // channels and 1 to 192000 Hz.
                    if (d.info.channels < 1 || d.info.channels > 8 || d.info.rate < 1 || d.info.rate > 192000 ||
                        vorbis_synthesis_init(&d.dsp, &d.info) != 0)
                    {
                        *error = "The sound stream's headers are damaged.";
                        return false;
                    }
                    vorbis_block_init(&d.dsp, &d.block);
                    d.synthesis = true;
                    sound->channels = d.info.channels;
                    sound->rate = (int)d.info.rate;
                }
                continue;
            }
            // Once the sample limit is reached, later audio packets are dropped without being
            // decoded.
            if (truncated)
                continue;
            // It is -1 for a packet that is not the last to finish on its page, and then nothing
            // is cut below.
            const int64_t granule = packet.granulepos;
            if (vorbis_synthesis(&d.block, &packet) == 0)
                vorbis_synthesis_blockin(&d.dsp, &d.block);
            float** pcm = nullptr;
            int frames = 0;
            while ((frames = vorbis_synthesis_pcmout(&d.dsp, &pcm)) > 0)
            {
                // Counted in whole frames, so the limit never splits one. With 2 channels and
                // nothing stored yet the room is 16777216 / 2 = 8388608 frames.
                const size_t room = (kMovieSoundMaxSamples - sound->samples.size()) / (size_t)sound->channels;
                const size_t take = std::min((size_t)frames, room);
                for (size_t f = 0; f < take; ++f)
                    for (int c = 0; c < sound->channels; ++c)
                    {
                        // The decoder gives one array per channel; they are interleaved here, and
                        // overshoot from lossy coding is clamped, so 1.3 is stored as 1.0.
                        const float sample = pcm[c][f];
                        sound->samples.push_back(sample < -1.0f ? -1.0f : sample > 1.0f ? 1.0f : sample);
                    }
                // All frames are consumed, even those that did not fit; otherwise
                // vorbis_synthesis_pcmout would return them again and the loop would not end.
                vorbis_synthesis_read(&d.dsp, frames);
                if (take < (size_t)frames)
                    truncated = true;
            }
            // A packet's granule position is the count of frames up to its end: the last packet's padding
            // past the stream's end is cut.
            if (granule >= 0 && (uint64_t)granule < sound->FrameCount())
                sound->samples.resize((size_t)granule * (size_t)sound->channels);
        }
    }
    if (!d.haveStream)
    {
        *error = "The file holds no Vorbis sound stream.";
        return false;
    }
    if (headers < 3)
    {
        *error = "The sound stream's headers are incomplete.";
        return false;
    }
    return true;
}
} // namespace

bool ReadMovieSound(const std::string& path, MovieSound* sound, std::string* error)
{
    SoundFile in;
    in.file = fopen(path.c_str(), "rb");
    if (in.file == nullptr)
    {
        *error = "The file \"" + path + "\" cannot be opened.";
        return false;
    }
    // The lambda uses `in` by reference, which stays open until the decode has returned.
    return DecodeMovieSound([&](char* into, size_t room) { return fread(into, 1, room, in.file); }, sound, error);
}

bool ReadMovieSoundFromMemory(const uint8_t* data, size_t size, MovieSound* sound, std::string* error)
{
    size_t at = 0;
    return DecodeMovieSound(
        [&](char* into, size_t room)
        {
            // `take` never exceeds what is left, so `at` stops at `size` and the subtraction
            // cannot wrap. At the end it is 0, which tells the decoder that the input is over.
            const size_t take = std::min(room, size - at);
            if (take > 0)
                memcpy(into, data + at, take);
            at += take;
            return take;
        },
        sound, error);
}

bool WriteMovieFileWithSound(const std::string& path, int width, int height, uint32_t fpsNumerator,
                             uint32_t fpsDenominator, const std::vector<std::vector<uint8_t>>& frames,
                             const MovieSound& sound, std::string* error)
{
    // Five samples in 2 channels are refused, as they leave half a frame. No samples at all pass,
    // and give a sound stream without frames.
    if (sound.channels < 1 || sound.channels > 2 || sound.rate < 8000 || sound.rate > 192000 ||
        sound.samples.size() % (size_t)sound.channels != 0)
    {
        *error = "A movie's sound needs 1 or 2 channels, a rate and whole frames.";
        return false;
    }
    // The video stream first, then the sound's pages after it: readers take each stream's pages in order.
    const std::string video = path + ".video";
    if (!WriteMovieFile(video, width, height, fpsNumerator, fpsDenominator, frames, error))
        return false;
    SoundFile videoIn;
    videoIn.file = fopen(video.c_str(), "rb");
    std::vector<uint8_t> videoBytes;
    // If the temporary file cannot be opened, the byte list stays empty and the page check further
    // down reports the error.
    if (videoIn.file != nullptr)
    {
        uint8_t chunk[kSoundReadChunk];
        size_t read = 0;
        while ((read = fread(chunk, 1, sizeof(chunk), videoIn.file)) > 0)
            videoBytes.insert(videoBytes.end(), chunk, chunk + read);
        fclose(videoIn.file);
        videoIn.file = nullptr;
    }
    std::remove(video.c_str());
    // The video's first page (its identification header) stands alone at the start.
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    // One buffer takes the whole video, so the page loop below needs no refill and stops at the
    // first result other than 1.
    char* into = ogg_sync_buffer(&sync, (long)videoBytes.size());
    memcpy(into, videoBytes.data(), videoBytes.size());
    ogg_sync_wrote(&sync, (long)videoBytes.size());
    std::vector<std::pair<std::vector<uint8_t>, bool>> videoPages;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1)
    {
        // The page points into the sync state's memory, so its bytes are copied before the next
        // call or the clear can invalidate them.
        std::vector<uint8_t> bytes(page.header, page.header + page.header_len);
        bytes.insert(bytes.end(), page.body, page.body + page.body_len);
        videoPages.emplace_back(std::move(bytes), ogg_page_bos(&page) != 0);
    }
    ogg_sync_clear(&sync);
    if (videoPages.empty() || !videoPages.front().second)
    {
        *error = "The movie \"" + path + "\" cannot be encoded.";
        return false;
    }

    SoundFile out;
    out.file = fopen(path.c_str(), "wb");
    if (out.file == nullptr)
    {
        *error = "The file \"" + path + "\" cannot be written.";
        return false;
    }
    vorbis_info info;
    vorbis_info_init(&info);
    // Should this fail, the dsp and block are never initialised, which is why they are cleared
    // only inside the branch below.
    bool ok = vorbis_encode_init_vbr(&info, sound.channels, sound.rate, 0.5f) == 0;
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp{};
    vorbis_block block{};
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x534e4421);
    // Writes the pages that are ready. With `flush` a partly filled page is forced out too;
    // without it libogg holds packets back until a page is full enough.
    auto writePages = [&](bool flush)
    {
        ogg_page out_page;
        while (flush ? ogg_stream_flush(&stream, &out_page) : ogg_stream_pageout(&stream, &out_page))
        {
            fwrite(out_page.header, 1, (size_t)out_page.header_len, out.file);
            fwrite(out_page.body, 1, (size_t)out_page.body_len, out.file);
        }
    };
    if (ok)
    {
        vorbis_analysis_init(&dsp, &info);
        vorbis_block_init(&dsp, &block);
        ogg_packet identification, commentPacket, codebooks;
        vorbis_analysis_headerout(&dsp, &comment, &identification, &commentPacket, &codebooks);
        // Both streams' first pages, then their other headers, then the data.
        fwrite(videoPages.front().first.data(), 1, videoPages.front().first.size(), out.file);
        // Flushing straight after this packet gives the identification header a page of its own;
        // the second flush makes the audio start on a fresh page.
        ogg_stream_packetin(&stream, &identification);
        writePages(true);
        ogg_stream_packetin(&stream, &commentPacket);
        ogg_stream_packetin(&stream, &codebooks);
        writePages(true);
        for (size_t i = 1; i < videoPages.size(); ++i)
            fwrite(videoPages[i].first.data(), 1, videoPages[i].first.size(), out.file);
        const size_t frameCount = sound.FrameCount();
        constexpr size_t kBlock = 1024;
        // With 2500 frames the counts are 1024, 1024, 452 and 0.
        for (size_t at = 0;; at += kBlock)
        {
            // A last write of no frames ends the stream.
            const size_t count = at < frameCount ? std::min(kBlock, frameCount - at) : 0;
            if (count > 0)
            {
                float** buffer = vorbis_analysis_buffer(&dsp, (int)count);
                for (size_t f = 0; f < count; ++f)
                    for (int c = 0; c < sound.channels; ++c)
                        buffer[c][f] = sound.samples[(at + f) * (size_t)sound.channels + (size_t)c];
            }
            // A count of 0 marks the end of the stream, after which the encoder hands out its
            // remaining blocks.
            vorbis_analysis_wrote(&dsp, (int)count);
            while (vorbis_analysis_blockout(&dsp, &block) == 1)
            {
                // No packet is taken here: the block goes through the bitrate manager, which gives
                // out the finished packets.
                vorbis_analysis(&block, nullptr);
                vorbis_bitrate_addblock(&block);
                ogg_packet packet;
                while (vorbis_bitrate_flushpacket(&dsp, &packet) == 1)
                {
                    ogg_stream_packetin(&stream, &packet);
                    writePages(false);
                }
            }
            if (count == 0)
                break;
        }
        writePages(true);
        vorbis_block_clear(&block);
        vorbis_dsp_clear(&dsp);
    }
    ogg_stream_clear(&stream);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    // fclose stands first so that the file is closed even after an encoder failure; its own result
    // counts because buffered bytes may only be written then.
    ok = fclose(out.file) == 0 && ok;
    out.file = nullptr;
    if (!ok)
        *error = "The movie \"" + path + "\" cannot be encoded.";
    return ok;
}
