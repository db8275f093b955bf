// Optional GL entry points, looked up at run time: one table for the OpenGL ES 2.0 device and one for the
// OpenGL ES 3.0 device; gGL names the table of the device being set up. A null slot means "not
// available". Written while a device is created, on the thread that creates it; read-only afterwards.
#pragma once

#include <GLES3/gl3.h>

struct GLFunctionTable
{
    void(GL_APIENTRY* pushGroupMarker)(GLsizei length, const GLchar* marker) = nullptr;
    void(GL_APIENTRY* popGroupMarker)() = nullptr;
    void(GL_APIENTRY* genQueries)(GLsizei n, GLuint* ids) = nullptr;
    void(GL_APIENTRY* deleteQueries)(GLsizei n, const GLuint* ids) = nullptr;
    void(GL_APIENTRY* beginQuery)(GLenum target, GLuint id) = nullptr;
    void(GL_APIENTRY* endQuery)(GLenum target) = nullptr;
    void(GL_APIENTRY* getQueryObjectuiv)(GLuint id, GLenum name, GLuint* value) = nullptr;
    void(GL_APIENTRY* getProgramBinary)(GLuint program, GLsizei size, GLsizei* length, GLenum* format,
                                        void* binary) = nullptr;
    void(GL_APIENTRY* programBinary)(GLuint program, GLenum format, const void* binary, GLsizei length) = nullptr;
    void(GL_APIENTRY* getActiveUniformBlockiv)(GLuint program, GLuint index, GLenum name, GLint* value) = nullptr;
    void(GL_APIENTRY* getActiveUniformBlockName)(GLuint program, GLuint index, GLsizei size, GLsizei* length,
                                                 GLchar* name) = nullptr;
    void(GL_APIENTRY* uniformBlockBinding)(GLuint program, GLuint index, GLuint binding) = nullptr;
    void(GL_APIENTRY* getActiveUniformsiv)(GLuint program, GLsizei count, const GLuint* indices, GLenum name,
                                           GLint* values) = nullptr;
    void(GL_APIENTRY* bindBufferBase)(GLenum target, GLuint index, GLuint buffer) = nullptr;
    void*(GL_APIENTRY* mapBufferRange)(GLenum target, GLintptr offset, GLsizeiptr length, GLbitfield access) = nullptr;
    void(GL_APIENTRY* flushMappedBufferRange)(GLenum target, GLintptr offset, GLsizeiptr length) = nullptr;
    GLboolean(GL_APIENTRY* unmapBuffer)(GLenum target) = nullptr;
    void(GL_APIENTRY* renderbufferStorageMultisample)(GLenum target, GLsizei samples, GLenum format, GLsizei width,
                                                      GLsizei height) = nullptr;
    void(GL_APIENTRY* alphaFuncQCOM)(GLenum func, GLclampf ref) = nullptr;
    void(GL_APIENTRY* debugMessageControl)(GLenum source, GLenum type, GLenum severity, GLsizei count,
                                           const GLuint* ids, GLboolean enabled) = nullptr;
    void(GL_APIENTRY* debugMessageCallback)(void* callback, const void* user) = nullptr;
    void(GL_APIENTRY* queryCounter)(GLuint id, GLenum target) = nullptr;
    void(GL_APIENTRY* getQueryObjectui64v)(GLuint id, GLenum name, GLuint64* value) = nullptr;
    void(GL_APIENTRY* framebufferTexture2DMultisample)(GLenum target, GLenum attachment, GLenum textarget,
                                                       GLuint texture, GLint level, GLsizei samples) = nullptr;
    // The entry points of the OpenGL ES 2.0 extensions that have no slot above.
    void*(GL_APIENTRY* mapBufferOES)(GLenum target, GLenum access) = nullptr;
    void(GL_APIENTRY* discardFramebuffer)(GLenum target, GLsizei count, const GLenum* attachments) = nullptr;
    void(GL_APIENTRY* drawBuffersNV)(GLsizei n, const GLenum* buffers) = nullptr;
    void(GL_APIENTRY* resolveMultisampleFramebufferAPPLE)() = nullptr;
};

extern GLFunctionTable gGLES20Functions;
extern GLFunctionTable gGLES30Functions;
// The table of the device being set up or running; set by the capability set-up's entry-point loader.
extern GLFunctionTable* gGL;

// Resolves an entry point by name; null when absent.
typedef void* (*GLProcLookup)(const char* name);
void* GetGLProcAddress(const char* name);

// Fills the marker, alpha-function, debug and timer-query slots. `lookup` is GetGLProcAddress unless a
// test supplies its own.
void LoadGLExtensionEntryPoints(GLFunctionTable& table, GLProcLookup lookup = GetGLProcAddress);
// Query, buffer-mapping, discard, NV draw-buffer and program-binary slots, each name tried plain and then
// with the suffixes KHR, OES, EXT and NV (appended to the suffixed names as given).
void LoadGLESExtensionEntryPoints(GLFunctionTable& table, GLProcLookup lookup = GetGLProcAddress);
