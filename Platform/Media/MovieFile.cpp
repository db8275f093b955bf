/*
 * Reads Ogg files and decodes their Theora video into BGRA frames through libogg and libtheora,
 * and encodes BGRA frames into such a file. Opening a movie fixes the order: the headers are read
 * first, which finds the video stream and creates the decoder, and the frame count follows because
 * it needs that decoder. Frames are then pulled one by one through the same packet reader that
 * served the headers. That reader and the frame count share one file handle, so its position has
 * to match what the page buffer has already taken in. The writer at the end stands apart and uses
 * no movie object.
 */
#include "Platform/Media/MovieFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <ogg/ogg.h>
#include <theora/theoradec.h>
#include <theora/theoraenc.h>

namespace
{

constexpr size_t kReadChunk = 16384;

// Both colour conversions can land outside a byte, so the clamp has to come before the narrowing
// cast, which would wrap 256 to 0.
uint8_t Clamp255(int value) { return (uint8_t)std::clamp(value, 0, 255); }

// Studio-range BT.601 in fixed point (16 fractional bits), the colour space Theora streams default to.
void YCbCrToBgra(const th_ycbcr_buffer planes, const th_info& info, std::vector<uint8_t>* bgra)
{
    // The planes hold the whole coded frame; the picture is a window in it at pic_x, pic_y, and
    // just that window is converted.
    const int width = (int)info.pic_width, height = (int)info.pic_height;
    // The chroma planes may be half as wide or half as high as luma, depending on the pixel
    // format. The picture's offset is added before the shift, so an odd offset still picks the
    // right chroma sample: column 5 with a shift of 1 uses chroma column 2.
    const int xShift = planes[1].width < planes[0].width ? 1 : 0;
    const int yShift = planes[1].height < planes[0].height ? 1 : 0;
    bgra->resize((size_t)width * height * 4);
    for (int y = 0; y < height; ++y)
    {
        const int py = (int)info.pic_y + y;
        const uint8_t* yRow = planes[0].data + (ptrdiff_t)py * planes[0].stride;
        const uint8_t* cbRow = planes[1].data + (ptrdiff_t)(py >> yShift) * planes[1].stride;
        const uint8_t* crRow = planes[2].data + (ptrdiff_t)(py >> yShift) * planes[2].stride;
        uint8_t* out = bgra->data() + (size_t)y * width * 4;
        for (int x = 0; x < width; ++x)
        {
            const int px = (int)info.pic_x + x;
            // 76309 is 255/219 in 16 fractional bits, stretching luma 16..235 to 0..255. With
            // neutral chroma, 235 gives 219 * 76309 + 32768 = 16744439, and >> 16 makes that 255.
            // The 32768 is one half, for rounding.
            const int luma = (yRow[px] - 16) * 76309;
            const int cb = cbRow[px >> xShift] - 128, cr = crRow[px >> xShift] - 128;
            out[0] = Clamp255((luma + 132201 * cb + 32768) >> 16);
            out[1] = Clamp255((luma - 25624 * cb - 53279 * cr + 32768) >> 16);
            out[2] = Clamp255((luma + 104597 * cr + 32768) >> 16);
            out[3] = 255;
            out += 4;
        }
    }
}

} // namespace

// Bytes go into the sync state, which cuts them into pages; each page goes to the stream state of
// its serial number, which joins pages into packets; the video's packets go to the decoder.
struct MovieFile::State
{
    ogg_sync_state sync{};
    std::map<int, ogg_stream_state> streams;
    th_info info{};
    th_comment comment{};
    // Filled in while the headers are decoded and needed to allocate the decoder.
    th_setup_info* setup = nullptr;
    th_dec_ctx* decoder = nullptr;
    bool atEnd = false;

    State()
    {
        ogg_sync_init(&sync);
        th_info_init(&info);
        th_comment_init(&comment);
    }
    ~State()
    {
        // Opening can stop before the setup or the decoder exists, so both may still be null here.
        if (decoder != nullptr)
            th_decode_free(decoder);
        if (setup != nullptr)
            th_setup_free(setup);
        th_comment_clear(&comment);
        th_info_clear(&info);
        for (auto& [serial, stream] : streams)
            ogg_stream_clear(&stream);
        ogg_sync_clear(&sync);
    }
};

// On failure returns null and sets `error`, which must not be null; the half-built movie closes
// its file as it goes out of scope.
std::unique_ptr<MovieFile> MovieFile::Open(const std::string& path, std::string* error)
{
    std::unique_ptr<MovieFile> movie(new MovieFile());
    movie->m_File = fopen(path.c_str(), "rb");
    if (movie->m_File == nullptr)
    {
        *error = "The file \"" + path + "\" cannot be opened.";
        return nullptr;
    }
    movie->m_State = std::make_unique<State>();
    if (!movie->ReadHeaders(error))
        return nullptr;
    movie->FindFrameCount();
    return movie;
}

MovieFile::~MovieFile()
{
    m_State.reset();
    if (m_File != nullptr)
        fclose(m_File);
}

double MovieFile::DurationSeconds() const
{
    // The cast makes the whole product floating point, so nothing is truncated: 300 frames at
    // 30000/1001 give 300 * 1001 / 30000 = 10.01 seconds.
    return m_FpsNumerator == 0 ? 0.0 : (double)m_FrameCount * m_FpsDenominator / m_FpsNumerator;
}

// The next packet of the video stream; pages of other streams are read past (their first packets tell
// Vorbis streams apart while the headers are read).
bool MovieFile::NextPacket(void* packetOut)
{
    // The packet's bytes stay in the stream state's buffer, so the caller has to use them before
    // asking for the next packet.
    ogg_packet* packet = static_cast<ogg_packet*>(packetOut);
    for (;;)
    {
        if (m_VideoSerial >= 0)
        {
            auto found = m_State->streams.find(m_VideoSerial);
            const int result = ogg_stream_packetout(&found->second, packet);
            if (result == 1)
                return true;
            // A hole in the data (-1) is skipped: the decoder goes on from the next whole packet.
        }
        ogg_page page;
        int pageResult = 0;
        while ((pageResult = ogg_sync_pageout(&m_State->sync, &page)) != 1)
        {
            if (m_State->atEnd)
                return false;
            char* buffer = ogg_sync_buffer(&m_State->sync, kReadChunk);
            const size_t read = fread(buffer, 1, kReadChunk, m_File);
            // An empty read, at the end or on a read error, marks the end for good; the sync state
            // is asked for a page once more before the search gives up.
            if (read == 0)
                m_State->atEnd = true;
            ogg_sync_wrote(&m_State->sync, (long)read);
        }
        const int serial = ogg_page_serialno(&page);
        auto found = m_State->streams.find(serial);
        if (found == m_State->streams.end())
        {
            // A stream is taken up at its beginning-of-stream page; pages of a stream whose start
            // was not seen are dropped.
            if (!ogg_page_bos(&page))
                continue;
            // The map receives a plain copy of the struct, buffer pointers included. That copy is
            // the one State clears, so the local must not be cleared too.
            ogg_stream_state stream;
            ogg_stream_init(&stream, serial);
            found = m_State->streams.emplace(serial, stream).first;
        }
        ogg_stream_pagein(&found->second, &page);
        if (serial != m_VideoSerial)
        {
            ogg_packet other;
            // Other streams are drained so their packets do not pile up. The serial is tested
            // again on each turn because the body may make this stream the video: the loop then
            // stops and leaves the following packets for the top of the outer loop.
            while (serial != m_VideoSerial && ogg_stream_packetout(&found->second, &other) == 1)
            {
                // Both codecs open with a type byte and a six-letter name, hence the minimum of 7
                // bytes. Only a stream's first packet is tested, and the first Theora stream found
                // stays the video.
                if (other.b_o_s && other.bytes >= 7 && other.packet[0] == 1 && memcmp(other.packet + 1, "vorbis", 6) == 0)
                    m_AudioStreams.push_back(serial);
                else if (other.b_o_s && m_VideoSerial < 0 && other.bytes >= 7 && other.packet[0] == 0x80 &&
                         memcmp(other.packet + 1, "theora", 6) == 0)
                {
                    // The identification header: the rest of this stream's packets are the video's.
                    if (th_decode_headerin(&m_State->info, &m_State->comment, &m_State->setup, &other) < 0)
                        return false;
                    m_VideoSerial = serial;
                }
            }
        }
    }
}

bool MovieFile::ReadHeaders(std::string* error)
{
    ogg_packet packet;
    // Theora has three headers. NextPacket consumes the first itself, so the first packet seen
    // here is the second header: the count goes from 0 to 1 by the max, to 2 after decoding, and
    // to 3 after the next packet.
    int headers = 0;
    while (headers < 3)
    {
        if (!NextPacket(&packet))
        {
            *error = m_VideoSerial < 0 ? "The file holds no Theora video stream." : "The video stream's headers are damaged.";
            return false;
        }
        // The identification header was read while the stream was found.
        headers = std::max(headers, 1);
        const int result = th_decode_headerin(&m_State->info, &m_State->comment, &m_State->setup, &packet);
        // Zero means the packet was already video data, so a header is lacking; a negative result
        // means it could not be parsed.
        if (result <= 0)
        {
            *error = result < 0 ? "The video stream's headers are damaged." : "The video stream's headers are incomplete.";
            return false;
        }
        ++headers;
    }
    // The decoder allocates its frame buffers from the coded size at once: a picture larger than any
    // texture a movie can play into is refused before that.
    if (m_State->info.frame_width > kMaxFrameSide || m_State->info.frame_height > kMaxFrameSide)
    {
        *error = "The video's frames of " + std::to_string(m_State->info.frame_width) + "x" +
                 std::to_string(m_State->info.frame_height) + " pixels are larger than " +
                 std::to_string(kMaxFrameSide) + "x" + std::to_string(kMaxFrameSide) + ".";
        return false;
    }
    m_State->decoder = th_decode_alloc(&m_State->info, m_State->setup);
    if (m_State->decoder == nullptr || m_State->info.pic_width == 0 || m_State->info.pic_height == 0 ||
        m_State->info.fps_numerator == 0 || m_State->info.fps_denominator == 0)
    {
        *error = "The video stream's headers are damaged.";
        return false;
    }
    // The size reported is the picture's, not the coded one: a 1080-line movie is coded with 1088
    // lines. Past this point neither the size nor the frame rate is zero.
    m_Width = (int)m_State->info.pic_width;
    m_Height = (int)m_State->info.pic_height;
    m_FpsNumerator = m_State->info.fps_numerator;
    m_FpsDenominator = m_State->info.fps_denominator;
    return true;
}

void MovieFile::FindFrameCount()
{
    // The last page of the video stream gives the last frame's granule position.
    const long resume = ftell(m_File);
    fseek(m_File, 0, SEEK_END);
    const long size = ftell(m_File);
    // A separate sync state keeps this scan from disturbing the pages NextPacket has buffered.
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    int64_t lastGranule = -1;
    // The window at the file's end grows fourfold until it holds a usable page or reaches the
    // start. For 200000 bytes the first pass starts at 134464; the second would reach back 262144,
    // so it starts at 0 and is the last.
    for (long back = 65536; lastGranule < 0; back *= 4)
    {
        const long start = std::max(0L, size - back);
        fseek(m_File, start, SEEK_SET);
        // Bytes left from the previous, shorter window would otherwise run into this one's.
        ogg_sync_reset(&sync);
        for (;;)
        {
            char* buffer = ogg_sync_buffer(&sync, kReadChunk);
            const size_t read = fread(buffer, 1, kReadChunk, m_File);
            ogg_sync_wrote(&sync, (long)read);
            ogg_page page;
            while (ogg_sync_pageout(&sync, &page) == 1)
                if (ogg_page_serialno(&page) == m_VideoSerial && ogg_page_granulepos(&page) >= 0)
                    lastGranule = ogg_page_granulepos(&page);
            if (read == 0)
                break;
        }
        if (start == 0)
            break;
    }
    ogg_sync_clear(&sync);
    // NextPacket goes on reading from here; any other position would skip or repeat bytes after
    // those it has buffered.
    fseek(m_File, resume, SEEK_SET);
    // Frame indexes start at 0, so a last index of 299 means 300 frames. Without a granule
    // position the count, and with it the duration, is 0.
    m_FrameCount = lastGranule >= 0 ? th_granule_frame(m_State->decoder, lastGranule) + 1 : 0;
}

// False means either the end of the stream or a failure; only a failure sets m_Error.
bool MovieFile::ReadFrame(MovieFrame* frame)
{
    ogg_packet packet;
    while (NextPacket(&packet))
    {
        // A set high bit marks a header packet. The size is tested first because an empty packet
        // is legal: it repeats the previous frame.
        if (packet.bytes > 0 && (packet.packet[0] & 0x80) != 0)
            continue; // a header packet repeated in the stream
        ogg_int64_t granule = 0;
        const int result = th_decode_packetin(m_State->decoder, &packet, &granule);
        // A repeated frame reuses the pixels already converted. Before any frame there is nothing
        // to repeat, and the packet counts as damaged.
        if (result == TH_DUPFRAME && m_HaveFrame)
        {
            frame->bgra = m_LastBgra;
        }
        else if (result == 0)
        {
            // The planes point into the decoder's own buffers, which the next packet changes, so
            // they are converted at once.
            th_ycbcr_buffer planes;
            if (th_decode_ycbcr_out(m_State->decoder, planes) != 0)
            {
                m_Error = "A video frame cannot be decoded.";
                return false;
            }
            YCbCrToBgra(planes, m_State->info, &m_LastBgra);
            m_HaveFrame = true;
            frame->bgra = m_LastBgra;
        }
        else
        {
            m_Error = "A video packet is damaged.";
            return false;
        }
        // The index comes from the decoder's granule position, with a running count as the
        // fallback: after frame 41 that count is 42.
        frame->index = granule >= 0 ? th_granule_frame(m_State->decoder, granule) : m_NextIndex;
        m_NextIndex = frame->index + 1;
        frame->width = m_Width;
        frame->height = m_Height;
        return true;
    }
    return false;
}

// The input is checked before the file is opened, so a bad size, rate or frame does not truncate
// an existing file. An empty frame list is accepted and gives a file of headers alone.
bool WriteMovieFile(const std::string& path, int width, int height, uint32_t fpsNumerator, uint32_t fpsDenominator,
                    const std::vector<std::vector<uint8_t>>& frames, std::string* error)
{
    if (width <= 0 || height <= 0 || fpsNumerator == 0 || fpsDenominator == 0)
    {
        *error = "A movie needs a size and a frame rate.";
        return false;
    }
    for (const std::vector<uint8_t>& bgra : frames)
        if (bgra.size() != (size_t)width * height * 4)
        {
            *error = "Every frame must be width x height BGRA pixels.";
            return false;
        }
    FILE* file = fopen(path.c_str(), "wb");
    if (file == nullptr)
    {
        *error = "The file \"" + path + "\" cannot be written.";
        return false;
    }
    th_info info;
    th_info_init(&info);
    // Theora codes whole 16-pixel blocks, so the sides are rounded up: 1080 becomes (1080 + 15) &
    // ~15 = 1088. The picture size keeps the real one.
    const int frameWidth = (width + 15) & ~15, frameHeight = (height + 15) & ~15;
    info.frame_width = (ogg_uint32_t)frameWidth;
    info.frame_height = (ogg_uint32_t)frameHeight;
    info.pic_width = (ogg_uint32_t)width;
    info.pic_height = (ogg_uint32_t)height;
    info.fps_numerator = fpsNumerator;
    info.fps_denominator = fpsDenominator;
    info.aspect_numerator = info.aspect_denominator = 1;
    info.colorspace = TH_CS_UNSPECIFIED;
    // Chroma at full resolution lets all three planes share one size and stride; 63 is the top of
    // the quality range.
    info.pixel_fmt = TH_PF_444;
    info.quality = 63;
    th_enc_ctx* encoder = th_encode_alloc(&info);
    th_info_clear(&info);
    bool ok = encoder != nullptr;
    ogg_stream_state stream;
    ogg_stream_init(&stream, 0x56524e41);
    // Without `flush` only pages that have filled up are written; with it the waiting packets are
    // forced out as a short page.
    auto writePages = [&](bool flush) {
        ogg_page page;
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
        {
            fwrite(page.header, 1, (size_t)page.header_len, file);
            fwrite(page.body, 1, (size_t)page.body_len, file);
        }
    };
    if (ok)
    {
        th_comment comment;
        th_comment_init(&comment);
        ogg_packet packet;
        bool first = true;
        while (th_encode_flushheader(encoder, &comment, &packet) > 0)
        {
            ogg_stream_packetin(&stream, &packet);
            // The Ogg mapping of Theora wants the identification header alone on the first page.
            if (first)
                writePages(true);
            first = false;
        }
        // Flushing here makes the first frame begin on a fresh page, which the mapping also asks
        // for.
        writePages(true);
        th_comment_clear(&comment);
        std::vector<uint8_t> planes[3];
        // The padding right of and below the picture keeps these zeros; it is coded but lies
        // outside the picture.
        for (std::vector<uint8_t>& plane : planes)
            plane.assign((size_t)frameWidth * frameHeight, 0);
        for (size_t f = 0; f < frames.size() && ok; ++f)
        {
            const std::vector<uint8_t>& bgra = frames[f];
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x)
                {
                    const uint8_t* p = &bgra[((size_t)y * width + x) * 4];
                    const double b = p[0], g = p[1], r = p[2];
                    const size_t at = (size_t)y * frameWidth + x;
                    // The reverse of YCbCrToBgra: white gives 16 + 219 = 235 with both chroma
                    // values at 128, and pure blue gives a Cb of 128 + 112 = 240.
                    planes[0][at] = Clamp255((int)std::lround(16.0 + (65.481 * r + 128.553 * g + 24.966 * b) / 255.0));
                    planes[1][at] = Clamp255((int)std::lround(128.0 + (-37.797 * r - 74.203 * g + 112.0 * b) / 255.0));
                    planes[2][at] = Clamp255((int)std::lround(128.0 + (112.0 * r - 93.786 * g - 18.214 * b) / 255.0));
                }
            th_ycbcr_buffer buffer;
            for (int i = 0; i < 3; ++i)
            {
                buffer[i].width = frameWidth;
                buffer[i].height = frameHeight;
                buffer[i].stride = frameWidth;
                buffer[i].data = planes[i].data();
            }
            ok = th_encode_ycbcr_in(encoder, buffer) == 0;
            // The encoder marks the end of the stream on the last frame's packet, so it must be
            // told with that frame.
            const int last = f + 1 == frames.size() ? 1 : 0;
            // The encoder has to be emptied before it takes another frame.
            while (ok && th_encode_packetout(encoder, last, &packet) > 0)
            {
                ogg_stream_packetin(&stream, &packet);
                writePages(false);
            }
        }
        writePages(true);
    }
    if (encoder != nullptr)
        th_encode_free(encoder);
    ogg_stream_clear(&stream);
    // fclose stands first so that it runs even after an encoding failure; its own result reports
    // buffered data that could not be written.
    ok = fclose(file) == 0 && ok;
    if (!ok)
        *error = "The movie \"" + path + "\" cannot be encoded.";
    return ok;
}
