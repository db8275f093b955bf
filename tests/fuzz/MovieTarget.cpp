// Movie files as the movie player reads them: the bytes (their pages' checksums made right) are written to a
// file of their own, opened by the movie reader (headers, frame count) and their first frames decoded into BGRA. A damaged file must give
// an error, never a crash, a hang or an allocation its bytes cannot justify.
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "Platform/Media/MovieFile.h"
#include "tests/fuzz/FuzzTargets.h"
#include "tests/fuzz/OggPages.h"

namespace
{
// The file the inputs are written to: one per process, in the temporary folder.
const std::string& MoviePath()
{
    // Never destroyed: the exit handler below is registered before a static string's destructor would be, so it
    // would run after that destructor and read a freed string.
    static const std::string& path = *new std::string([]
    {
        const char* folder = std::getenv("TMPDIR");
        std::string made = std::string(folder != nullptr && *folder != '\0' ? folder : "/tmp") +
                           "/vorna-fuzz-movie-XXXXXX";
        const int descriptor = mkstemp(made.data());
        if (descriptor < 0)
            abort();
        close(descriptor);
        std::atexit([] { std::remove(MoviePath().c_str()); });
        return made;
    }());
    return path;
}
} // namespace

std::string FuzzMovie(const uint8_t* data, size_t size)
{
    const std::vector<uint8_t> bytes = ResealedOggPages(data, size);
    FILE* file = std::fopen(MoviePath().c_str(), "wb");
    if (file == nullptr || (size != 0 && std::fwrite(bytes.data(), 1, size, file) != size))
        abort();
    std::fclose(file);
    std::string error;
    std::unique_ptr<MovieFile> movie = MovieFile::Open(MoviePath(), &error);
    if (movie == nullptr)
    {
        if (error.empty())
            abort(); // a refusal always says why
        return kFuzzRefused;
    }
    // The first frames, each checked against the picture size the headers gave.
    constexpr int kFramesRead = 8;
    int frames = 0;
    MovieFrame frame;
    while (frames < kFramesRead && movie->ReadFrame(&frame))
    {
        if (frame.width != movie->Width() || frame.height != movie->Height() ||
            frame.bgra.size() != size_t(frame.width) * size_t(frame.height) * 4)
            abort();
        ++frames;
    }
    return FuzzAccepted(std::to_string(movie->Width()) + "x" + std::to_string(movie->Height()) + " at " +
                        std::to_string(movie->FrameRateNumerator()) + "/" +
                        std::to_string(movie->FrameRateDenominator()) + ", " + std::to_string(movie->FrameCount()) +
                        " frames, " + std::to_string(frames) + " read, " +
                        std::to_string(movie->AudioStreams().size()) + " audio streams");
}

// ---- Seeds ----

namespace
{
// The bytes of a movie written by the movie writer: `count` frames of one colour each.
std::vector<uint8_t> WrittenMovie(int width, int height, int count)
{
    std::vector<std::vector<uint8_t>> frames;
    for (int i = 0; i < count; ++i)
    {
        std::vector<uint8_t> bgra(size_t(width) * height * 4);
        for (size_t p = 0; p < bgra.size(); p += 4)
        {
            bgra[p] = uint8_t(40 * i);
            bgra[p + 1] = 128;
            bgra[p + 2] = uint8_t(200 - 40 * i);
            bgra[p + 3] = 255;
        }
        frames.push_back(std::move(bgra));
    }
    std::string error;
    const std::string path = MoviePath() + "-seed";
    if (!WriteMovieFile(path, width, height, 10, 1, frames, &error))
        abort();
    std::vector<uint8_t> bytes;
    FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        abort();
    for (int c; (c = std::fgetc(file)) != EOF;)
        bytes.push_back(uint8_t(c));
    std::fclose(file);
    std::remove(path.c_str());
    return bytes;
}

// The movie with its identification header (the first page's only packet) declaring frames and a picture
// of `side` x `side` pixels, `side` a multiple of 16.
std::vector<uint8_t> MovieDeclaring(uint32_t side)
{
    std::vector<uint8_t> bytes = WrittenMovie(16, 16, 2);
    const size_t packet = 27 + bytes[26];
    if (bytes.size() < packet + 20 || bytes[packet] != 0x80)
        abort();
    const uint32_t blocks = side / 16;
    for (size_t field : {packet + 10, packet + 12}) // the frame's width and height in 16-pixel blocks
    {
        bytes[field] = uint8_t(blocks >> 8);
        bytes[field + 1] = uint8_t(blocks);
    }
    for (size_t field : {packet + 14, packet + 17}) // the picture's width and height
    {
        bytes[field] = uint8_t(side >> 16);
        bytes[field + 1] = uint8_t(side >> 8);
        bytes[field + 2] = uint8_t(side);
    }
    ResealOggPage(bytes, 0);
    return bytes;
}
} // namespace

std::vector<FuzzInput> FuzzMovieSeeds()
{
    const std::vector<uint8_t> movie = WrittenMovie(16, 16, 3);
    return {
        {"movie", movie, "accepted: 16x16 at 10/1, 3 frames, 3 read, 0 audio streams"},
        // Most of a small movie's bytes are its set-up header: half of them end inside the headers.
        {"movie-cut-in-half", std::vector<uint8_t>(movie.begin(), movie.begin() + movie.size() / 2), "refused"},
        // The header the fuzzer found: 65520 x 65520 pixels, whose decoder allocated 1.6 GB at once.
        {"crafted-movie-of-65520-square-pixels", MovieDeclaring(65520), "refused"},
        // Just past the largest side a movie may have.
        {"crafted-movie-of-4112-square-pixels", MovieDeclaring(4112), "refused"},
    };
}
