// The player's passes of a super-size screenshot: the frame drawn again for each tile with every camera's
// projection shifted by a fraction of a pixel. Main thread only.
#pragma once

// Pass (i, j) of n x n: each camera of the render manager back on its own projection, then shifted by
// (i / n - 0.5, j / n - 0.5) pixels of its viewport; then all cameras, the immediate-mode GUI and the overlay
// canvases drawn again.
void RenderScreenshotPass(int i, int j, int n);
// After the last pass: every camera on its own projection again.
void FinishScreenshotPasses();
