// The first frame's compile look-ahead: a software rasteriser compiles each program's machine code for the
// render state it is drawn with at the first draw that uses the pair, one after the other on the drawing
// thread (most of a cold start's first frame). Before that frame draws, the device walks it once with its
// draws taken down instead of drawn; two compile threads, each with a context of its own, draw every pair
// once into dummy targets of the same formats, so the driver's shader cache holds the code when the frame
// is then drawn for real.
//
// Rules kept: nothing the frame shows depends on the look-ahead (the real walk draws every draw itself and
// the driver answers only identical states from its cache; a pair taken down wrongly only costs its compile
// again); every binding the take-down reads through is put back, so the device's state cache stays true;
// the look-ahead runs only where the driver keeps a shader cache (it has program binary formats), as
// without one the compile threads' work could reach nothing. Main thread only, except the compile threads,
// which own their contexts and touch nothing of the main one.
#pragma once

#include <GLES3/gl3.h>

#include <cstdint>

// Starts the look-ahead on the current context: false, and nothing starts, when the driver keeps no shader
// cache or no compile context can be made. Draws are then left out, and taken down from
// TakeDownLookAheadDrawsGLES on: a state left over from the frame before (a disabled blend's factors) is part of
// what the driver keys on, so the frame is walked once to leave the state the real walk will start from, and
// taken down in a second walk from there.
bool BeginCompileLookAheadGLES();
void TakeDownLookAheadDrawsGLES();
// Whether draws are left out instead of drawn.
bool IsCompileLookAheadOnGLES();
// Takes the draw the current state would make down for the compile threads (`indexType` 0 for arrays).
void TakeDownDrawGLES(GLenum mode, GLsizei count, GLenum indexType);
// Ends the look-ahead and waits until the compile threads have drawn every state taken down.
void EndCompileLookAheadGLES();

// What the last look-ahead did (for tests and the start-up figures).
struct CompileLookAheadStats
{
    int32_t drawsTakenDown = 0;
    int32_t statesDrawn = 0;
    int32_t statesSkipped = 0;
};
CompileLookAheadStats GetCompileLookAheadStatsGLES();
