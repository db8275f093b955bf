// Managed stack traces: the methods of the calling thread's native frames.
#pragma once

#include <cstdint>
#include <vector>

namespace zentu::vm {

struct ZentuMethod;

// The managed methods on the current native stack, innermost first.
std::vector<const ZentuMethod*> ZentuStackTraceCapture();

} // namespace zentu::vm

namespace zentu::vm {

struct ZentuImage;

// The image of the innermost managed caller, skipping System.Type and System.Reflection.Assembly; the
// core library's image when there is none.
const ZentuImage* ZentuGetCallingImage();

} // namespace zentu::vm
