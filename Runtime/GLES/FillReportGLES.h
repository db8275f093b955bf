// The fill report: a developer's account of the pixels each draw and clear of a frame covers, to find layers
// a picture does not need. Off unless VORNA_FILL_REPORT is set in the environment (read once); then every
// frame's totals go to stderr as one "fill:" line, and every N-th frame (VORNA_FILL_REPORT=N) each draw's own
// line: its program, blending, colour writes, texture, screen rectangle and the pixels its triangles cover.
//
// Rules kept: the covered pixels are the summed areas of the draw's triangles in window space, clipped to the
// viewport and the scissor (overlapping triangles of one draw count twice, as the rasteriser fills them
// twice); the positions are read back from the draw's buffers, so the report costs a stall a draw and is a
// tool, never a cost of ordinary frames (one branch on a cached flag). Only float positions of 2 to 4
// components and triangle lists and strips are measured; other draws are listed as unmeasured.
#pragma once

#include <GLES2/gl2.h>

#include <cstdint>

struct GLESVertexSource;

// True when the report is on (VORNA_FILL_REPORT set).
bool FillReportEnabledGLES();

// Records the draw just issued. `indices` is an offset into `indexBuffer`, or client memory when it is 0; a
// draw without indices passes indexCount 0 and its vertexCount.
void RecordFillDrawGLES(const GLESVertexSource& source, uint32_t topology, GLuint indexBuffer, const void* indices,
                        uint32_t indexCount, uint32_t vertexCount);

// Records a clear of the colour buffer (GL_COLOR_BUFFER_BIT in `bits`), issued with the current scissor.
void RecordFillClearGLES(GLbitfield bits);

// Ends the frame's account: prints it and starts the next.
void EndFillFrameGLES();

// The pixels a draw's triangles cover: `window` holds each vertex's window position (x, y pairs), `indices`
// (or, when null, the vertices in order) `count` corners of a triangle list or, with `strip`, a strip; each
// triangle is clipped to the rectangle {x0, y0, x1, y1} and its area summed. `bounds` (optional) gets the
// corners' bounding rectangle, unclipped.
double CoveredPixelsGLES(const float* window, uint32_t vertexCount, const uint16_t* indices, uint32_t count,
                         bool strip, const double rectangle[4], double bounds[4] = nullptr);
