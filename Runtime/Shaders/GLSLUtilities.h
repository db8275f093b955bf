// Small GLSL source-text helpers used by the OpenGL ES back end's program handling.
#pragma once

#include <cstddef>
#include <string>

// The number of a leading "#version" directive (blanks may precede it and follow the '#'), else 0.
int GetGLSLVersion(const std::string& source);
// Index of the first character after the leading blanks and preprocessor lines.
size_t FindCodeStart(const std::string& source);
// True when the device's maximum number of varying vectors is at least the number of "varying "
// occurrences plus 2.
bool HasRoomForTwoVaryings(const std::string& vertexSource);
// Flag: the name ends with "[0]" (and is at least 4 long). Result: the flag, or true for an array size above 1.
bool IsArrayUniformName(const char* name, size_t nameLength, int arraySize, bool& endsWithIndexZero);

// The device's maximum number of varying vectors, recorded by the OpenGL ES back end when it creates the
// device; 8 (the ES 2.0 minimum) until then.
void SetMaxVaryingVectors(int count);
int GetMaxVaryingVectors();
