// The glue between images and the PNG and JPEG libraries. Each function that arms a library's error jump
// keeps only plain values in its own frame (the jump skips no destructor); C++ objects live in the caller.
//
// Rules kept: PNG and JPEG sizes are checked against the largest side (10000) from the header before the libraries
// allocate; ancillary PNG chunks may allocate at most 8 MiB; a JPEG with more than 1000 progressive scans is
// refused; the decompressor's memory is limited to 512 MiB. Every library error jumps back to the glue, which
// returns false (no JPEG error ends the process); library messages go to the log as warnings. PNG structures use the
// linked libpng's own version string; JPEG pixels are taken in R, G, B order. Encoding a view without pixels fails.
#include "Runtime/Textures/ImageCodecs.h"

#include <csetjmp>
#include <array>
#include <cstddef>
#include <cstring>

#include <jerror.h>
#include <jpeglib.h>
#include <png.h>

#include "Runtime/Log/Log.h"
#include "Runtime/Textures/JpegMemorySource.h"

namespace
{
// ---- JPEG ------------------------------------------------------------------------------------------------

// Progressive files may carry any number of scans, each a pass over the whole picture: more than this many is
// refused as hostile.
constexpr int kMaxJpegScans = 1000;
// The decompressor's working memory (coefficient buffers of progressive files) is limited to this.
constexpr long kMaxJpegWorkingMemory = 512L * 1024 * 1024;

// pub must stay the first member: the library only knows a pointer to it, and JpegErrorExit casts
// that pointer back to the whole record to reach the jump.
struct JpegErrorRecord
{
    jpeg_error_mgr pub;
    jmp_buf jump;
};

// Library messages go to the engine log as warnings.
void JpegOutputMessage(j_common_ptr info)
{
    char text[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, text);
    // The string built here is destroyed when this function returns, before JpegErrorExit jumps.
    WarningString(std::string("JPEG: ") + text);
}

// Every library error emits its message and jumps back to the call that armed the jump.
[[noreturn]] void JpegErrorExit(j_common_ptr info)
{
    (*info->err->output_message)(info);
    longjmp(reinterpret_cast<JpegErrorRecord*>(info->err)->jump, 1);
}

// The library calls this repeatedly while it works. Scan 1001 raises a library error, which jumps
// back to RunJpegDecode and ends the decode. Only decompressors have a scan number, so the kind is
// tested before the cast.
void JpegProgress(j_common_ptr info)
{
    if (info->is_decompressor &&
        reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans)
        ERREXIT1(info, JERR_NOTIMPL, kMaxJpegScans);
}

void SetUpJpegErrors(JpegErrorRecord& errors)
{
    // The defaults go in first, since they would overwrite the two handlers set below. The default
    // error_exit ends the process.
    jpeg_std_error(&errors.pub);
    errors.pub.error_exit = JpegErrorExit;
    errors.pub.output_message = JpegOutputMessage;
}

// Lives in DecodeJPEGImage's frame and is passed by reference, so its contents are still defined
// after a jump back into RunJpegDecode.
struct JpegDecodeState
{
    jpeg_decompress_struct info;
    JpegErrorRecord errors;
    jpeg_progress_mgr progress;
    const ImageDecodeTarget* target;
    TextureFormat format;
    ImageView destination;
};

// Asks the caller for a place to put the picture and checks what it got. The view may be larger
// than the picture but not smaller, and its format must match exactly, since the copy loop picks 3
// or 4 bytes per pixel from state.format. Needs jpeg_start_decompress to have run, which settles
// the output size.
bool PrepareJpegDestination(JpegDecodeState& state)
{
    const int32_t width = int32_t(state.info.output_width);
    const int32_t height = int32_t(state.info.output_height);
    if (!(*state.target)(width, height, state.destination))
        return false;
    const ImageView& view = state.destination;
    return view.GetImageData() != nullptr && view.GetFormat() == state.format && view.GetWidth() >= width &&
           view.GetHeight() >= height;
}

// Plain values only from here on: a library error jumps back into this frame.
bool RunJpegDecode(JpegDecodeState& state, const uint8_t* data, size_t size)
{
    // Armed before the decompressor is created, because creation can already fail. Destroying is
    // still fine then, as the state starts zeroed and the library skips a structure that has no
    // memory manager.
    if (setjmp(state.errors.jump) != 0)
    {
        jpeg_destroy_decompress(&state.info);
        return false;
    }
    jpeg_create_decompress(&state.info);
    // Creating the decompressor clears the structure apart from a few fields such as err, so the
    // memory limit, progress hook and data source have to be set after it, and before the header
    // is read.
    state.info.mem->max_memory_to_use = kMaxJpegWorkingMemory;
    state.progress.progress_monitor = JpegProgress;
    state.info.progress = &state.progress;
    SetJpegMemorySource(&state.info, data, size);
    jpeg_read_header(&state.info, TRUE);
    // Sizes are checked before the library allocates anything for the picture.
    if (state.info.image_width == 0 || state.info.image_height == 0 ||
        state.info.image_width > uint32_t(kMaxDecodedImageSize) ||
        state.info.image_height > uint32_t(kMaxDecodedImageSize))
    {
        jpeg_destroy_decompress(&state.info);
        return false;
    }
    jpeg_start_decompress(&state.info);
    const int components = state.info.output_components;
    // Grey and three-component output are handled; four-component pictures such as CMYK are
    // refused.
    if ((components != 1 && components != 3) || !PrepareJpegDestination(state))
    {
        jpeg_destroy_decompress(&state.info);
        return false;
    }
    const uint32_t width = state.info.output_width;
    const uint32_t height = state.info.output_height;
    // The row buffer belongs to the library's image pool, which is released with the decompressor,
    // so a jump does not leak it.
    JSAMPARRAY row = (*state.info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&state.info), JPOOL_IMAGE,
                                                     width * uint32_t(components), 1);
    const bool rgba = state.format == kTexFormatRGBA32;
    while (state.info.output_scanline < height)
    {
        // Read before jpeg_read_scanlines, which advances the counter.
        const uint32_t line = state.info.output_scanline;
        if (jpeg_read_scanlines(&state.info, row, 1) != 1)
            break;
        uint8_t* out = state.destination.GetImageData() +
                       size_t(height - 1 - line) * size_t(state.destination.GetRowBytes());
        const JSAMPLE* in = row[0];
        for (uint32_t x = 0; x < width; ++x)
        {
            const JSAMPLE* pixel = in + x * uint32_t(components);
            const uint8_t r = pixel[0];
            // A grey picture has one sample per pixel, which is repeated for all three colours.
            const uint8_t g = components == 3 ? pixel[1] : pixel[0];
            const uint8_t b = components == 3 ? pixel[2] : pixel[0];
            *out++ = r;
            *out++ = g;
            *out++ = b;
            if (rgba)
                *out++ = 255;
        }
    }
    // Raises a library error if the loop stopped before the last line, so an incomplete picture
    // ends in the jump and returns false.
    jpeg_finish_decompress(&state.info);
    jpeg_destroy_decompress(&state.info);
    return true;
}

constexpr size_t kJpegOutputChunk = 65535;

struct JpegEncodeState
{
    jpeg_compress_struct info;
    JpegErrorRecord errors;
    jpeg_destination_mgr destination;
    std::vector<uint8_t>* out;
    uint8_t* buffer;
    size_t pending;
    const ImageView* image;
    int32_t quality;
};

// Gets from the library's pointer to the state around it. Valid only for a compressor that is the
// info member of a JpegEncodeState.
JpegEncodeState* EncodeStateOf(j_compress_ptr info)
{
    return reinterpret_cast<JpegEncodeState*>(reinterpret_cast<uint8_t*>(info) - offsetof(JpegEncodeState, info));
}

void JpegStartOutput(j_compress_ptr info)
{
    JpegEncodeState* state = EncodeStateOf(info);
    info->dest->next_output_byte = state->buffer;
    info->dest->free_in_buffer = kJpegOutputChunk;
}

// A full buffer is appended whole and reused.
boolean JpegEmptyOutput(j_compress_ptr info)
{
    JpegEncodeState* state = EncodeStateOf(info);
    // The library calls this when the buffer is full and expects all of it to be taken, whatever
    // free_in_buffer says at that moment. Returning TRUE lets it carry on at once.
    state->out->insert(state->out->end(), state->buffer, state->buffer + kJpegOutputChunk);
    info->dest->next_output_byte = state->buffer;
    info->dest->free_in_buffer = kJpegOutputChunk;
    return TRUE;
}

void JpegTerminateOutput(j_compress_ptr info)
{
    // The last, partly filled buffer is only measured here; RunJpegEncode appends it. With 65000
    // bytes free, pending is 535.
    EncodeStateOf(info)->pending = kJpegOutputChunk - info->dest->free_in_buffer;
}

bool RunJpegEncode(JpegEncodeState& state)
{
    if (setjmp(state.errors.jump) != 0)
    {
        jpeg_destroy_compress(&state.info);
        return false;
    }
    jpeg_create_compress(&state.info);
    state.destination.init_destination = JpegStartOutput;
    state.destination.empty_output_buffer = JpegEmptyOutput;
    state.destination.term_destination = JpegTerminateOutput;
    // Set after jpeg_create_compress, which clears the structure.
    state.info.dest = &state.destination;
    state.info.image_width = JDIMENSION(state.image->GetWidth());
    state.info.image_height = JDIMENSION(state.image->GetHeight());
    state.info.input_components = 3;
    state.info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so it is set before them. They also install quality
    // tables of their own, so the quality is set after them.
    jpeg_set_defaults(&state.info);
    jpeg_set_quality(&state.info, state.quality, FALSE);
    jpeg_start_compress(&state.info, TRUE);
    const int32_t height = state.image->GetHeight();
    while (state.info.next_scanline < state.info.image_height)
    {
        // Feeds the rows last to first, undoing the bottom-up order so that the file starts with
        // the top line. The image must be RGB24, three bytes per pixel.
        JSAMPROW row = state.image->GetImageData() +
                       size_t(height - 1 - int32_t(state.info.next_scanline)) * size_t(state.image->GetRowBytes());
        jpeg_write_scanlines(&state.info, &row, 1);
    }
    jpeg_finish_compress(&state.info);
    // Must follow jpeg_finish_compress, which flushes the remaining data and, through
    // JpegTerminateOutput, sets pending.
    state.out->insert(state.out->end(), state.buffer, state.buffer + state.pending);
    jpeg_destroy_compress(&state.info);
    return true;
}

// ---- PNG -------------------------------------------------------------------------------------------------

// Ancillary chunks (text, profiles) may not make the library allocate more than this.
constexpr png_alloc_size_t kMaxPngChunkMemory = 8 * 1024 * 1024;

struct PngReadSource
{
    const uint8_t* data;
    size_t size;
    size_t position;
};

void PngRead(png_structp png, png_bytep out, size_t count)
{
    PngReadSource* source = static_cast<PngReadSource*>(png_get_io_ptr(png));
    // position never passes size, so this cannot wrap. A longer request fails before any byte is
    // copied, and png_error does not return.
    const size_t left = source->size - source->position;
    if (count > left)
        png_error(png, "Read past the end of the data");
    std::memcpy(out, source->data + source->position, count);
    source->position += count;
}

// PNG warnings are dropped, and decoding goes on after them.
void PngIgnoreWarning(png_structp, png_const_charp) {}

// Errors jump back to the armed call without printing.
[[noreturn]] void PngQuietError(png_structp png, png_const_charp) { png_longjmp(png, 1); }

// Kept in DecodePNGImage's frame: rows and the view are destroyed there normally, even when an
// error jumps out of the library.
struct PngDecodeState
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    PngReadSource source{};
    const ImageDecodeTarget* target = nullptr;
    ImageView destination;
    std::vector<png_bytep> rows;
};

bool PreparePngDestination(PngDecodeState& state, int32_t width, int32_t height)
{
    if (!(*state.target)(width, height, state.destination))
        return false;
    const ImageView& view = state.destination;
    if (view.GetImageData() == nullptr || view.GetFormat() != kTexFormatARGB32 || view.GetWidth() < width ||
        view.GetHeight() < height)
        return false;
    state.rows.resize(size_t(height));
    // Each pointer leads to the row for one PNG line, in reverse, so the file's top line lands in
    // the last row and libpng turns the picture over while it reads.
    for (int32_t i = 0; i < height; ++i)
        state.rows[size_t(i)] = view.GetImageData() + size_t(height - 1 - i) * size_t(view.GetRowBytes());
    return true;
}

bool RunPngDecode(PngDecodeState& state)
{
    // These copies are made before setjmp and not changed afterwards, so they keep their values
    // after a jump. An error only returns false; the caller destroys the structures.
    png_structp png = state.png;
    png_infop info = state.info;
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    // The limits must be set before png_read_info, which is where the header's size is checked and
    // ancillary chunks are read.
    png_set_user_limits(png, kMaxDecodedImageSize, kMaxDecodedImageSize);
    png_set_chunk_malloc_max(png, kMaxPngChunkMemory);
    png_set_read_fn(png, &state.source, PngRead);
    png_read_info(png, info);
    png_uint_32 width = 0, height = 0;
    int bitDepth = 0, colorType = 0, interlace = 0;
    png_get_IHDR(png, info, &width, &height, &bitDepth, &colorType, &interlace, nullptr, nullptr);
    const bool hasTransparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    // The requests from here on bring each kind of PNG to four bytes per pixel in the order A, R,
    // G, B: 16-bit samples are cut to 8, small ones unpacked, palettes and greys widened to RGB.
    png_set_strip_16(png);
    png_set_packing(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && bitDepth < 8)
        png_set_expand_gray_1_2_4_to_8(png);
    if (hasTransparency)
        png_set_tRNS_to_alpha(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_swap_alpha(png);
    // Swapping moves an alpha the picture has to the front; a picture with none gets 0xFF in that
    // place instead. RGB thus becomes FF, R, G, B, and a 4-bit grey becomes FF and three equal
    // bytes.
    if ((colorType & PNG_COLOR_MASK_ALPHA) == 0 && !hasTransparency)
        png_set_filler(png, 0xFF, PNG_FILLER_BEFORE);
    double fileGamma = 0.0;
    // Applies only when libpng reports a gamma for the file. For 0.45455 the product with 2.0 is
    // about 0.909, so samples are raised to about 1.1 and middle tones get slightly darker; other
    // files keep their values.
    if (png_get_gAMA(png, info, &fileGamma) != 0)
        png_set_gamma(png, 2.0, fileGamma);
    png_set_interlace_handling(png);
    // Brings info up to date with the transformations, so it must come after all of them and
    // before the row size is asked for.
    png_read_update_info(png, info);
    // The rows lie in an ARGB32 image, so any other row size would not fit its pixels.
    if (png_get_rowbytes(png, info) != size_t(width) * 4)
        return false;
    if (!PreparePngDestination(state, int32_t(width), int32_t(height)))
        return false;
    png_read_image(png, state.rows.data());
    // Reads to the end of the file, so one cut off after the pixels also returns false, although
    // the destination has been filled by then.
    png_read_end(png, nullptr);
    return true;
}

struct PngEncodeState
{
    png_structp png = nullptr;
    png_infop info = nullptr;
    const ImageView* image = nullptr;
    std::vector<uint8_t>* out = nullptr;
    std::vector<png_bytep> rows;
};

void PngWrite(png_structp png, png_bytep data, size_t count)
{
    std::vector<uint8_t>* out = static_cast<std::vector<uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + count);
}

// There is nothing to flush in memory, but a function must be given: with a null one libpng would
// treat the io pointer as a stdio file.
void PngFlush(png_structp) {}

bool RunPngEncode(PngEncodeState& state)
{
    png_structp png = state.png;
    if (setjmp(png_jmpbuf(png)) != 0)
        return false;
    png_set_write_fn(png, state.out, PngWrite, PngFlush);
    // The fastest level of real compression; it affects the size of the file, not its pixels.
    png_set_compression_level(png, 1);
    // The caller converts to RGB24 or RGBA32 beforehand, so these two colour types cover each
    // case.
    const bool rgb = state.image->GetFormat() == kTexFormatRGB24;
    png_set_IHDR(png, state.info, png_uint_32(state.image->GetWidth()), png_uint_32(state.image->GetHeight()), 8,
                 rgb ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_RGB_ALPHA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, state.info);
    png_write_image(png, state.rows.data());
    png_write_end(png, state.info);
    return true;
}

const uint8_t kPlaceholderRows[8][9] = {"WWWRRWWW", "WWWRRWWW", "WWWWWWWW", "WWWRRWWW",
                                        "WWWWRRWW", "WRRWWRRW", "WRRWWRRW", "WWRRRRWW"};
} // namespace

bool DecodeJPEGImage(const uint8_t* data, size_t size, TextureFormat format, const ImageDecodeTarget& target)
{
    if (data == nullptr || (format != kTexFormatRGB24 && format != kTexFormatRGBA32))
        return false;
    // The braces zero the library structures. err has to be in place before RunJpegDecode, because
    // even creating the decompressor reports errors through it.
    JpegDecodeState state{};
    SetUpJpegErrors(state.errors);
    state.info.err = &state.errors.pub;
    state.target = &target;
    state.format = format;
    return RunJpegDecode(state, data, size);
}

bool DecodePNGImage(const uint8_t* data, size_t size, const ImageDecodeTarget& target)
{
    // The length is tested first, since the signature check reads 8 bytes.
    if (data == nullptr || size < 8 || png_sig_cmp(data, 0, 8) != 0)
        return false;
    PngDecodeState state;
    state.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngQuietError, PngIgnoreWarning);
    if (state.png == nullptr)
        return false;
    state.info = png_create_info_struct(state.png);
    if (state.info == nullptr)
    {
        png_destroy_read_struct(&state.png, nullptr, nullptr);
        return false;
    }
    // Starts at 0 although the signature was just checked: libpng has not been told to skip it and
    // reads it again.
    state.source = PngReadSource{data, size, 0};
    state.target = &target;
    const bool decoded = RunPngDecode(state);
    png_destroy_read_struct(&state.png, &state.info, nullptr);
    return decoded;
}

bool ConvertImageToPNGFile(const ImageView& view, std::vector<uint8_t>& out)
{
    if (view.GetImageData() == nullptr)
        return false;
    const TextureFormat source = view.GetFormat();
    // Formats listed here are written without alpha; the rest become RGBA32.
    const bool rgb = source == kTexFormatRGB24 || source == kTexFormatRGB565 || source == kTexFormatBGR24;
    Image image(view.GetWidth(), view.GetHeight(), rgb ? kTexFormatRGB24 : kTexFormatRGBA32);
    image.BlitImage(view);
    PngEncodeState state;
    state.image = &image;
    state.out = &out;
    state.rows.resize(size_t(image.GetHeight()));
    for (int32_t i = 0; i < image.GetHeight(); ++i)
        state.rows[size_t(i)] = image.GetImageData() + size_t(image.GetHeight() - 1 - i) * size_t(image.GetRowBytes());
    state.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngQuietError, PngIgnoreWarning);
    if (state.png == nullptr)
        return false;
    state.info = png_create_info_struct(state.png);
    if (state.info == nullptr)
    {
        png_destroy_write_struct(&state.png, nullptr);
        return false;
    }
    out.reserve(out.size() + 4096);
    const size_t before = out.size();
    const bool written = RunPngEncode(state);
    png_destroy_write_struct(&state.png, &state.info);
    // New bytes are added after whatever out already held, so success also requires that it grew.
    return written && out.size() > before;
}

bool ConvertImageToPNGString(const ImageView& view, std::string& out)
{
    // Encoding into a local vector leaves out unchanged on failure.
    std::vector<uint8_t> bytes;
    if (!ConvertImageToPNGFile(view, bytes))
        return false;
    out.assign(bytes.begin(), bytes.end());
    return true;
}

bool ConvertImageToJPGFile(const ImageView& view, std::vector<uint8_t>& out, int32_t quality)
{
    if (view.GetImageData() == nullptr)
        return false;
    Image image(view.GetWidth(), view.GetHeight(), kTexFormatRGB24);
    image.BlitImage(view);
    // The vector belongs to this frame and not to RunJpegEncode, so a library error cannot skip
    // its destructor.
    std::vector<uint8_t> buffer(kJpegOutputChunk);
    JpegEncodeState state{};
    SetUpJpegErrors(state.errors);
    state.info.err = &state.errors.pub;
    state.out = &out;
    state.buffer = buffer.data();
    state.image = &image;
    // Clamped to 0 to 100: -5 becomes 0 and 250 becomes 100.
    state.quality = quality < 0 ? 0 : (quality > 100 ? 100 : quality);
    return RunJpegEncode(state);
}

const uint8_t* GetImageLoadPlaceholder()
{
    // Built on the first call and kept until the program ends, so the pointer stays valid and
    // callers must not free it. The pixels are 8 by 8 RGB without row padding, 192 bytes.
    static const auto pixels = []
    {
        std::array<uint8_t, 8 * 8 * 3> bytes{};
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
            {
                uint8_t* p = &bytes[size_t(y * 8 + x) * 3];
                const bool red = kPlaceholderRows[y][x] == 'R';
                p[0] = 255;
                p[1] = red ? 0 : 255;
                p[2] = red ? 0 : 255;
            }
        return bytes;
    }();
    return pixels.data();
}
