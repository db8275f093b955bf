// The optional GL entry points: lookup by name and the two loaders.
#include "Runtime/GLES/GLExtensionFunctions.h"

#include <string>

#include "Platform/GLES/GlesContext.h"

// Both tables start with every slot null through the struct's member initialisers, so testing a
// slot works even before a loader has run. The loaders write into the table they are handed and do
// not look at gGL, which points at the ES 3.0 table until something moves it.
GLFunctionTable gGLES20Functions;
GLFunctionTable gGLES30Functions;
GLFunctionTable* gGL = &gGLES30Functions;

void* GetGLProcAddress(const char* name) { return GlesGetProcAddress(name); }

namespace
{
// Slot is deduced from the table member, so the address takes that member's signature and the name
// passed must be the entry point it describes. The slot is overwritten even with null, which is
// why a second name is tried only after a null test.
template <typename Slot>
void Resolve(Slot& slot, GLProcLookup lookup, const char* name)
{
    slot = reinterpret_cast<Slot>(lookup(name));
}

// The plain name first, then with each suffix; the first that resolves is kept.
template <typename Slot>
void ResolveBySuffix(Slot& slot, GLProcLookup lookup, const char* name)
{
    // The empty suffix comes first so the core name wins over an extension's. For glMapBufferRange
    // the lookups are glMapBufferRange, then glMapBufferRangeKHR, glMapBufferRangeOES and so on,
    // stopping at the first hit; without a hit the slot ends null.
    static const char* const kSuffixes[] = {"", "KHR", "OES", "EXT", "NV"};
    slot = nullptr;
    for (const char* suffix : kSuffixes)
    {
        const std::string full = std::string(name) + suffix;
        slot = reinterpret_cast<Slot>(lookup(full.c_str()));
        if (slot != nullptr)
            return;
    }
}
} // namespace

void LoadGLExtensionEntryPoints(GLFunctionTable& table, GLProcLookup lookup)
{
    Resolve(table.pushGroupMarker, lookup, "glPushGroupMarkerEXT");
    Resolve(table.popGroupMarker, lookup, "glPopGroupMarkerEXT");
    Resolve(table.alphaFuncQCOM, lookup, "glAlphaFuncQCOM");
    Resolve(table.queryCounter, lookup, "glQueryCounterEXT");
    if (table.queryCounter == nullptr)
        Resolve(table.queryCounter, lookup, "glQueryCounterNV");
    Resolve(table.getQueryObjectui64v, lookup, "glGetQueryObjectui64vEXT");
    if (table.getQueryObjectui64v == nullptr)
        Resolve(table.getQueryObjectui64v, lookup, "glGetQueryObjectui64vNV");
    Resolve(table.debugMessageControl, lookup, "glDebugMessageControlKHR");
    Resolve(table.debugMessageCallback, lookup, "glDebugMessageCallbackKHR");
    // The unsuffixed names only when neither suffixed one exists.
    if (table.debugMessageControl == nullptr && table.debugMessageCallback == nullptr)
    {
        // Both slots are replaced together, so control and callback come from the same family of
        // names.
        Resolve(table.debugMessageControl, lookup, "glDebugMessageControl");
        Resolve(table.debugMessageCallback, lookup, "glDebugMessageCallback");
    }
}

void LoadGLESExtensionEntryPoints(GLFunctionTable& table, GLProcLookup lookup)
{
    ResolveBySuffix(table.genQueries, lookup, "glGenQueries");
    ResolveBySuffix(table.deleteQueries, lookup, "glDeleteQueries");
    ResolveBySuffix(table.beginQuery, lookup, "glBeginQuery");
    ResolveBySuffix(table.endQuery, lookup, "glEndQuery");
    ResolveBySuffix(table.getQueryObjectuiv, lookup, "glGetQueryObjectuiv");
    ResolveBySuffix(table.mapBufferRange, lookup, "glMapBufferRange");
    ResolveBySuffix(table.flushMappedBufferRange, lookup, "glFlushMappedBufferRange");
    ResolveBySuffix(table.unmapBuffer, lookup, "glUnmapBuffer");
    ResolveBySuffix(table.discardFramebuffer, lookup, "glDiscardFramebufferEXT");
    ResolveBySuffix(table.mapBufferOES, lookup, "glMapBufferOES");
    ResolveBySuffix(table.drawBuffersNV, lookup, "glDrawBuffersNV");
    Resolve(table.getProgramBinary, lookup, "glGetProgramBinaryOES");
    Resolve(table.programBinary, lookup, "glProgramBinaryOES");
    // These three are cleared, not looked up. Code that fills them has to run after this loader,
    // or its values are lost.
    table.renderbufferStorageMultisample = nullptr;
    table.framebufferTexture2DMultisample = nullptr;
    table.resolveMultisampleFramebufferAPPLE = nullptr;
}
