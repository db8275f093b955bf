// The OpenGL ES 3.0 buffer pool on a real context: reuse by size, two frames in flight, the purge rule,
// storage and uploads, and the fall-back of an invalid kind.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/GfxDevice/GpuMemory.h"
#include "tests/Runtime/GLES/GLESTestSupport.h"
#include "tests/support/LogCapture.h"

namespace
{
// Drives the pool of GL data buffers by hand on a real context, with OnBufferManagerFrame standing
// for the passing of a frame. A buffer is acquired, given storage, perhaps marked as used, and
// released; it then stays pending until enough frames have passed, after which it is free for
// reuse or for purging. The frame number and the lists of free and pending buffers live in the
// pool, so tests steer the frame number and empty the pool where leftovers would disturb a count.
class BufferPool : public GLESFixture
{
protected:
    BufferManagerGLES30& pool = GetBufferManagerGLES30();

    // A free buffer of that size and kind, out of flight.
    DataBufferGLES30* MakeFree(int32_t size, int32_t kind)
    {
        // A new buffer knows its size but has no storage yet, hence the EnsureStorage call before
        // it is released.
        DataBufferGLES30* buffer = pool.AcquireDataBuffer(size, kind);
        buffer->EnsureStorage(size);
        pool.ReleaseDataBuffer(buffer);
        Advance(kDataBufferInFlightFrames);
        return buffer;
    }
    void Advance(uint32_t frames)
    {
        for (uint32_t i = 0; i < frames; ++i)
            pool.OnBufferManagerFrame();
    }
    // Stops on the frame before a multiple of 10, so the next frame call is the one that purges.
    // From frame 23 it makes six calls and stops at 29; at 29 it makes none.
    void AdvanceToPurgeFrame()
    {
        while ((pool.GetFrameNumber() + 1) % 10 != 0)
            pool.OnBufferManagerFrame();
    }
};
} // namespace

TEST_F(BufferPool, ReusesAFreeBufferBelowTwiceTheRequest)
{
    DataBufferGLES30* free1999 = MakeFree(1999, kDataBufferDynamicVertex);
    // 1999 is below 2 * 1000, so the buffer is reused. The limit itself is excluded: the free
    // buffer of 2000 further down is refused for the same request.
    EXPECT_EQ(pool.AcquireDataBuffer(1000, kDataBufferDynamicVertex), free1999);
    pool.ReleaseDataBuffer(free1999);
    Advance(2);

    // Empties the pool so that the 1999 buffer cannot answer the requests that follow.
    pool.ReleaseAllDataBuffers();
    DataBufferGLES30* free2000 = MakeFree(2000, kDataBufferDynamicVertex);
    DataBufferGLES30* made = pool.AcquireDataBuffer(1000, kDataBufferDynamicVertex);
    EXPECT_NE(made, free2000);
    EXPECT_FALSE(made->HasStorage());
    EXPECT_EQ(made->GetSize(), 1000);
    // Another kind's free buffer is never taken, nor a smaller one.
    DataBufferGLES30* otherKind = pool.AcquireDataBuffer(2000, kDataBufferStaticVertex);
    DataBufferGLES30* larger = pool.AcquireDataBuffer(2001, kDataBufferDynamicVertex);
    EXPECT_NE(otherKind, free2000);
    EXPECT_NE(larger, free2000);
    EXPECT_EQ(pool.GetFreeSizes(kDataBufferDynamicVertex), std::vector<int32_t>({2000}));
    for (DataBufferGLES30* acquired : {made, otherKind, larger})
        pool.ReleaseDataBuffer(acquired);
}

TEST_F(BufferPool, ABufferDrawnThisFrameWaitsTwoFramesBeforeReuse)
{
    DataBufferGLES30* buffer = pool.AcquireDataBuffer(256, kDataBufferDynamicIndex);
    // Lets frames pass between acquiring and drawing, so the wait is measured from the RecordUse
    // below and not from the acquire.
    Advance(3);
    buffer->EnsureStorage(256);
    buffer->RecordUse();
    EXPECT_TRUE(buffer->IsInFlight());
    pool.ReleaseDataBuffer(buffer);
    EXPECT_EQ(pool.GetPendingCount(), 1u);
    DataBufferGLES30* other = pool.AcquireDataBuffer(256, kDataBufferDynamicIndex);
    EXPECT_NE(other, buffer);
    pool.ReleaseDataBuffer(other);
    Advance(1);
    // One frame after the release neither buffer is free, not even the second one, which was never
    // drawn.
    EXPECT_EQ(pool.GetFreeCount(kDataBufferDynamicIndex), 0u);
    Advance(1);
    EXPECT_EQ(pool.GetPendingCount(), 0u);
    EXPECT_EQ(pool.GetFreeCount(kDataBufferDynamicIndex), 2u);
}

TEST_F(BufferPool, IdleBuffersArePurgedSoonerTheLargerTheyAre)
{
    struct Case
    {
        int32_t size;
        // Frames between the last use and the purge frame under test.
        uint32_t idleFramesAtPurge;
        bool deleted;
    };
    // Deleted when idle frames + min(size / 6000, 50) reach 59.
    const Case cases[] = {{300000, 9, true}, {300000, 8, false}, {100, 59, true},
                          {100, 58, false},  {60006, 49, true},  {60006, 48, false}};
    // Worked cases, with integer division: 300000 / 6000 gives 50, so 9 idle frames reach 59 and 8
    // do not. 100 / 6000 gives 0, so all 59 must be idle frames. 60006 / 6000 gives 10, so 49 are
    // enough.
    for (const Case& c : cases)
    {
        pool.ReleaseAllDataBuffers();
        AdvanceToPurgeFrame();
        // The purge frame comes next; the buffer was last drawn idleFramesAtPurge frames before it.
        const uint32_t purgeFrame = pool.GetFrameNumber() + 1 + 10 * ((c.idleFramesAtPurge + 9) / 10);
        // Rounding the idle time up to whole tens keeps the frame of use ahead of the current one,
        // which this wait for equality needs. At frame 29 with 9 idle frames, the purge frame is
        // 30 + 10 = 40 and the use falls on 31; with 59 they are 90 and 31.
        while (pool.GetFrameNumber() != purgeFrame - c.idleFramesAtPurge)
            pool.OnBufferManagerFrame();
        DataBufferGLES30* buffer = pool.AcquireDataBuffer(c.size, kDataBufferStaticVertex);
        buffer->EnsureStorage(c.size);
        buffer->RecordUse();
        pool.ReleaseDataBuffer(buffer);
        while (pool.GetFrameNumber() != purgeFrame - 1)
            pool.OnBufferManagerFrame();
        // Long waits pass earlier purge frames, so this proves the buffer outlived them and that
        // the next call alone decides.
        ASSERT_EQ(pool.GetFreeCount(kDataBufferStaticVertex), 1u) << c.size;
        pool.OnBufferManagerFrame();
        EXPECT_EQ(pool.GetFreeCount(kDataBufferStaticVertex), c.deleted ? 0u : 1u)
            << c.size << " idle " << c.idleFramesAtPurge;
    }
}

TEST_F(BufferPool, KindsChooseTargetAndUsageAndAnInvalidKindFallsBack)
{
    // Indexed by the kind's number, so the rows must stay in the order of the kind constants.
    const std::pair<GLenum, GLenum> expected[kDataBufferKindCount] = {{GL_ARRAY_BUFFER, GL_STATIC_DRAW},
                                                                      {GL_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
                                                                      {GL_TRANSFORM_FEEDBACK_BUFFER, GL_STATIC_COPY},
                                                                      {GL_ELEMENT_ARRAY_BUFFER, GL_STATIC_DRAW},
                                                                      {GL_ELEMENT_ARRAY_BUFFER, GL_DYNAMIC_DRAW},
                                                                      {GL_UNIFORM_BUFFER, GL_STATIC_DRAW},
                                                                      {GL_UNIFORM_BUFFER, GL_DYNAMIC_DRAW}};
    for (int kind = 0; kind < kDataBufferKindCount; ++kind)
    {
        DataBufferGLES30 buffer(pool, 16, kind);
        EXPECT_EQ(buffer.GetTarget(), expected[kind].first) << kind;
        EXPECT_EQ(buffer.GetUsage(), expected[kind].second) << kind;
        EXPECT_NE(buffer.GetBuffer(), 0u);
    }
    LogCapture capture;
    DataBufferGLES30 invalid(pool, 16, 9);
    EXPECT_EQ(invalid.GetTarget(), GLenum(GL_COPY_WRITE_BUFFER));
    EXPECT_EQ(invalid.GetUsage(), GLenum(GL_DYNAMIC_DRAW));
    // Target and usage are chosen separately, so one bad kind logs two errors, and each falls back
    // to its own default.
    EXPECT_EQ(capture.Text(), "ERROR: Invalid DataBufferGLES30 binding: 9\nERROR: Invalid DataBufferGLES30 usage: 9\n");
}

TEST_F(BufferPool, UploadsAllocateWhatIsMissingAndRecordTheStorage)
{
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    DataBufferGLES30* whole = pool.AcquireDataBuffer(8, kDataBufferStaticVertex);
    whole->Upload(0, 8, bytes);
    EXPECT_TRUE(whole->HasStorage());
    EXPECT_EQ(GetRegisteredGpuMemory(whole->GetBuffer()), 8u);

    DataBufferGLES30* partial = pool.AcquireDataBuffer(16, kDataBufferStaticVertex);
    // Nothing is allocated yet, so the upload first creates all 16 bytes, not just the 4 + 8 = 12
    // it reaches, and then fills bytes 4 to 11.
    partial->Upload(4, 8, bytes);
    EXPECT_EQ(partial->GetSize(), 16);
    EXPECT_EQ(GetRegisteredGpuMemory(partial->GetBuffer()), 16u);
    const void* mapped = partial->Map(0, 16, GL_MAP_READ_BIT);
    ASSERT_NE(mapped, nullptr);
    // Only the uploaded 8 bytes are compared; the bytes around them were never written and have no
    // defined value.
    EXPECT_EQ(std::memcmp(static_cast<const uint8_t*>(mapped) + 4, bytes, 8), 0);
    partial->Unmap();

    // EnsureStorage grows but never shrinks.
    partial->EnsureStorage(8);
    EXPECT_EQ(partial->GetSize(), 16);
    partial->EnsureStorage(64);
    EXPECT_EQ(partial->GetSize(), 64);
    EXPECT_EQ(GetRegisteredGpuMemory(partial->GetBuffer()), 64u);
    // The GL name is kept because the buffer object must not be touched once ReleaseAllDataBuffers
    // has run.
    const GLuint name = partial->GetBuffer();
    pool.ReleaseDataBuffer(whole);
    pool.ReleaseDataBuffer(partial);
    pool.ReleaseAllDataBuffers();
    EXPECT_EQ(GetRegisteredGpuMemory(name), 0u);
    // No frame has passed since the release, so this shows that pending buffers are dropped at
    // once along with the free ones.
    EXPECT_EQ(pool.GetPendingCount(), 0u);
    EXPECT_FALSE(glIsBuffer(name));
}
