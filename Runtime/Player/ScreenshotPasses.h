// The player's passes of a super-size screenshot: the frame drawn again for each tile with every camera's
// projection shifted by a fraction of a pixel. Main thread only.
#pragma once

// Pass (i, j) of n x n. The first pass after the last finish begins the capture: it remembers the render
// manager's cameras (their order and normalized viewports), raises both anisotropic limits to 16 and lowers
// the mip bias of every loaded texture with mip maps by 1 + log2(n), each texture's settings applied again.
// Each pass puts every remembered camera that still exists back on its own projection, then shifts it by
// (i / n - 0.5, j / n - 0.5) pixels of its viewport; then all cameras, the immediate-mode GUI and the
// overlay canvases are drawn again.
void RenderScreenshotPass(int i, int j, int n);
// After the last pass: the anisotropic limits and the textures' mip biases as they were (settings applied
// again), and every camera on its own viewport and projection again.
void FinishScreenshotPasses();
