// Stand-in for managed stack capture: no frames are found yet, so raised exceptions get an empty trace
// and the calling image is always the core library's.
#include "libzentu/vm/Image.h"
#include "libzentu/vm/StackTrace.h"

namespace zentu::vm {

std::vector<const ZentuMethod*> ZentuStackTraceCapture() { return {}; }

const ZentuImage* ZentuGetCallingImage() { return ZentuGetCorlibImage(); }

} // namespace zentu::vm
