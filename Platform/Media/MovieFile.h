// Ogg movie files: the Theora video stream decoded into BGRA frames, the Vorbis streams listed as audio
// tracks. Opening reads the headers and finds the duration from the last page; frames are then read in
// order. Damaged or truncated files give errors, never reads past their data.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct MovieFrame
{
    // The frame's place in the stream and its presentation time: index * frameRateDenominator / numerator.
    int64_t index = 0;
    int width = 0;
    int height = 0;
    // BGRA rows, top first.
    std::vector<uint8_t> bgra;
};

class MovieFile
{
public:
    // The largest coded frame side a file may declare (the largest texture side a movie plays into).
    static constexpr uint32_t kMaxFrameSide = 4096;
    // Null with `error` set when the file cannot be read or holds no Theora stream.
    static std::unique_ptr<MovieFile> Open(const std::string& path, std::string* error);
    ~MovieFile();
    MovieFile(const MovieFile&) = delete;
    MovieFile& operator=(const MovieFile&) = delete;

    // The picture size in pixels.
    int Width() const { return m_Width; }
    int Height() const { return m_Height; }
    uint32_t FrameRateNumerator() const { return m_FpsNumerator; }
    uint32_t FrameRateDenominator() const { return m_FpsDenominator; }
    // Frames in the file (from the last page's granule position).
    int64_t FrameCount() const { return m_FrameCount; }
    double DurationSeconds() const;
    // The serial numbers of the file's Vorbis streams, in the order they start.
    const std::vector<int>& AudioStreams() const { return m_AudioStreams; }
    int VideoStream() const { return m_VideoSerial; }

    // The next frame; false at the end of the stream or on a damaged packet (`Error` says which).
    bool ReadFrame(MovieFrame* frame);
    const std::string& Error() const { return m_Error; }

private:
    MovieFile() = default;
    struct State;
    bool ReadHeaders(std::string* error);
    bool NextPacket(void* packet);
    void FindFrameCount();

    std::unique_ptr<State> m_State;
    FILE* m_File = nullptr;
    int m_Width = 0;
    int m_Height = 0;
    uint32_t m_FpsNumerator = 0;
    uint32_t m_FpsDenominator = 1;
    int64_t m_FrameCount = 0;
    int64_t m_NextIndex = 0;
    int m_VideoSerial = -1;
    std::vector<int> m_AudioStreams;
    std::vector<uint8_t> m_LastBgra;
    bool m_HaveFrame = false;
    std::string m_Error;
};

// Writes a Theora movie of the given frames (BGRA rows, top first, all one size) at the frame rate:
// what tools and tests make their movies with. False with `error` set on failure.
bool WriteMovieFile(const std::string& path, int width, int height, uint32_t fpsNumerator, uint32_t fpsDenominator,
                    const std::vector<std::vector<uint8_t>>& frames, std::string* error);
