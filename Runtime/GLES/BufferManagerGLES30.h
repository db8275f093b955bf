// The OpenGL ES 3.0 buffer pool: GL buffer objects of vertex, index and uniform data handed out by size
// and kind, kept out of reuse for two frames after their last draw, and deleted when idle (larger ones
// sooner).
//
// Ownership rule: the pool and every DataBufferGLES30 belong to the thread on which the device's GL
// context is current (the main thread for a direct device, the render thread when one drives the device).
// Nothing here is locked; control passes to another thread only with the context itself (release on one
// thread, acquire on the other, which the device's thread-ownership calls order).
#pragma once

#include <GLES3/gl3.h>

#include <cstddef>
#include <cstdint>
#include <map>
#include <vector>

class BufferManagerGLES30;

// Usage kinds of pooled buffers.
enum DataBufferKindGLES30 : int32_t
{
    kDataBufferStaticVertex = 0,
    kDataBufferDynamicVertex = 1,
    kDataBufferTransformFeedback = 2,
    kDataBufferStaticIndex = 3,
    kDataBufferDynamicIndex = 4,
    kDataBufferStaticUniform = 5,
    kDataBufferDynamicUniform = 6,
    kDataBufferKindCount = 7,
};

// Frames a buffer stays out of reuse after its last draw.
constexpr uint32_t kDataBufferInFlightFrames = 2;

class DataBufferGLES30
{
public:
    // A kind outside 0-6 prints "ERROR: Invalid DataBufferGLES30 binding: %d" and "... usage: %d" and takes
    // GL_COPY_WRITE_BUFFER with GL_DYNAMIC_DRAW. No storage yet.
    DataBufferGLES30(BufferManagerGLES30& manager, int32_t size, int32_t kind);
    // Deletes the GL buffer (when it has a name) and its memory record.
    ~DataBufferGLES30();
    DataBufferGLES30(const DataBufferGLES30&) = delete;
    DataBufferGLES30& operator=(const DataBufferGLES30&) = delete;

    // glBufferData with the kind's usage (data may be null); records size, storage and allocation frame.
    void Allocate(int32_t size, const void* data = nullptr);
    // Allocates only without storage or with storage smaller than size.
    void EnsureStorage(int32_t size);
    // Partial update; without storage a whole-buffer upload allocates with the data directly.
    void Upload(int32_t offset, int32_t length, const void* data);
    // Maps a range (allocating storage first when needed); null when GL refuses.
    void* Map(int32_t offset, int32_t length, GLbitfield access);
    void FlushMappedRange(int32_t offset, int32_t length);
    void Unmap();
    // The buffer is read by a draw of this frame.
    void RecordUse();
    // The buffer's contents were written this frame (by the GPU, as transform feedback does).
    void MarkUpdated();
    // Drawn within the last two frames: the GPU may still read it.
    bool IsInFlight() const;

    GLuint GetBuffer() const { return m_Buffer; }
    int32_t GetSize() const { return m_Size; }
    int32_t GetKind() const { return m_Kind; }
    GLenum GetTarget() const { return m_Target; }
    GLenum GetUsage() const { return m_Usage; }
    bool HasStorage() const { return m_HasStorage; }
    uint32_t GetAllocatedFrame() const { return m_AllocatedFrame; }
    uint32_t GetLastUpdateFrame() const { return m_LastUpdateFrame; }
    uint32_t GetLastUseFrame() const { return m_LastUseFrame; }

    // The GL name is dropped without a delete (the context that owned it is gone).
    void ForgetBuffer();

private:
    BufferManagerGLES30* m_Manager;
    GLuint m_Buffer = 0;
    int32_t m_Size;
    int32_t m_Kind;
    GLenum m_Target;
    GLenum m_Usage;
    bool m_HasStorage = false;
    uint32_t m_AllocatedFrame = 0;
    uint32_t m_LastUpdateFrame = 0;
    // A buffer never drawn counts from its construction, so a fresh buffer also waits its two frames.
    uint32_t m_LastUseFrame = 0;
};

class BufferManagerGLES30
{
public:
    BufferManagerGLES30() = default;
    ~BufferManagerGLES30();
    BufferManagerGLES30(const BufferManagerGLES30&) = delete;
    BufferManagerGLES30& operator=(const BufferManagerGLES30&) = delete;

    // The smallest free buffer of the kind holding at least size bytes, when below twice size; else a new one.
    DataBufferGLES30* AcquireDataBuffer(int32_t size, int32_t kind);
    // Back to the pool: pending while in flight, else free under its size. Null is ignored.
    void ReleaseDataBuffer(DataBufferGLES30* buffer);
    // One frame on (the device's EndFrame): pending buffers out of flight become free; every 10th frame
    // the idle free buffers are deleted.
    void OnBufferManagerFrame();
    // Deletes every pending and free buffer (device resources reloaded).
    void ReleaseAllDataBuffers();

    uint32_t GetFrameNumber() const { return m_Frame; }
    size_t GetPendingCount() const { return m_Pending.size(); }
    size_t GetFreeCount(int32_t kind) const;
    // Sizes of the free buffers of a kind, smallest first (tests, diagnostics).
    std::vector<int32_t> GetFreeSizes(int32_t kind) const;

private:
    void AddFree(DataBufferGLES30* buffer);
    void PurgeIdleBuffers();

    uint32_t m_Frame = 0;
    std::vector<DataBufferGLES30*> m_Pending;
    std::multimap<int32_t, DataBufferGLES30*> m_Free[kDataBufferKindCount];
};

// The process-wide pool, created on first use.
BufferManagerGLES30& GetBufferManagerGLES30();
