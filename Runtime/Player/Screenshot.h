// Screenshots of the main display: a request (file name and super-size factor) is served at the next present
// of the main display, inside the present step with the frame's colour buffer bound. The pixels are read back
// on the main thread; a store thread converts them to RGB, encodes the PNG and writes the file, one job at a
// time. Main thread, except the store thread's body.
#pragma once

#include <string>

// Asks for a screenshot into `fileName`; a factor of 2 or more renders the frame factor × factor times with
// sub-pixel shifts into an image that many times larger. A later request replaces a pending one.
void RequestScreenshot(const std::string& fileName, int superSize);
bool IsScreenshotRequested();
// Serves the request (nothing without one): "Failed to capture screen shot" when the read-back fails.
void CaptureScreenshot();
// Waits until the store thread has written its file (the player's shut-down calls it).
void WaitForScreenshotStore();

// A super-size capture's passes: before read-back (i, j) of n × n the frame is rendered again shifted by
// (i / n − 0.5, j / n − 0.5) pixels. Without a renderer every pass reads the frame as drawn.
// `finished`, when given, runs once after the passes of a capture that began them, however they ended.
using ScreenshotPassRenderer = void (*)(int i, int j, int n);
using ScreenshotPassesFinished = void (*)();
void SetScreenshotPassRenderer(ScreenshotPassRenderer renderer, ScreenshotPassesFinished finished = nullptr);
