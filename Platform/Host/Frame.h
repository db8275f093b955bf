// Presented frames: the back end keeps the last one, counts them and can write it as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct HostFrame
{
    int width = 0;
    int height = 0;
    // RGBA8, top row first.
    std::vector<uint8_t> pixels;
};

// Hands a frame to the running back end and keeps it as the last frame. Main thread only.
void HostPresentFrame(HostFrame frame);
const HostFrame& HostLastPresentedFrame();
long HostPresentedFrameCount();
void HostResetPresentedFrames();

// Writes the frame as an 8-bit RGBA PNG. Answers false (with a reason in `error`) on failure.
bool HostWriteFramePNG(const HostFrame& frame, const std::string& path, std::string* error = nullptr);
