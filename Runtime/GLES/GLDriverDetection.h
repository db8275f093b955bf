// Driver detection for the OpenGL ES devices: the driver's strings, version, limits, vendor classes and
// extension flags written into the capabilities record, and the driver identity printed to the console.
// Runs once per device creation, on the thread that creates the device, with its context current.
#pragma once

#include <string>

#include "Runtime/GfxDevice/GraphicsCaps.h"

struct GLFunctionTable;

// Reads the current context's extension string and hands it to the extension query (IsGLExtensionSupported).
void ReadGLExtensionString();

// Fills the driver fields of `caps` from the current context (reads the current entry-point table gGL).
void DetectGLDriver(GraphicsCaps& caps);

// The driver's texts (null: GL gave none).
struct GLDriverStrings
{
    const char* renderer = nullptr;
    const char* vendor = nullptr;
    const char* version = nullptr;
    const char* extensions = nullptr;
};
// The part of DetectGLDriver that works from the texts alone: strings, versions, video memory, vendor
// classes, extension flags (against `table`) and the console output. No GL call.
void DetectGLDriverFromStrings(GraphicsCaps& caps, const GLDriverStrings& strings, const GLFunctionTable& table,
                               int systemMemoryMB);

// The driver version in a GL_VERSION text: what follows "OpenGL" ES <digit...> and a space, else "n/a".
std::string DriverVersionFromVersionString(const char* version);
// The smallest power of two not below the system memory, divided by 4; the default 16 when unknown (0).
float VideoMemoryFromSystemMemory(int systemMemoryMB);
// Plain substring search in the renderer string.
bool RendererStringContains(const GraphicsCaps& caps, const char* text);

// The limits block of the record (maxVertexAttribs, maxVaryings, maxSamples, maxVertexTextureUnits, in
// order), for code that reads the limits without the whole record; set by DetectGLDriver.
extern const int32_t* gGLESLimits;
