// The acceleration buffer (any thread, under its mutex) and the motion values (main thread).
#include "Runtime/Input/AccelerationBuffer.h"

#include "Runtime/Threads/Mutex.h"

namespace
{
struct AccelerationBuffer
{
    Mutex lock;
    Vector3f latest = Vector3f(0, 0, 0);
    std::vector<AccelerationEvent> events;
    uint32_t lastFrame = 0;
    double lastTimestamp = -1.0;
};

// The local static is built on first use by whichever thread asks first; the language guarantees a
// single construction even when two threads arrive together.
AccelerationBuffer& Buffer()
{
    static AccelerationBuffer buffer;
    return buffer;
}

MotionValues gMotion;
}

void PushAccelerationEvent(float x, float y, float z, double timestamp, uint32_t inputFrame)
{
    AccelerationBuffer& buffer = Buffer();
    Mutex::AutoLock hold(buffer.lock);
    // ClearAccelerationEvents locks the same mutex again, which works only because that mutex is
    // recursive.
    if (buffer.lastFrame != inputFrame)
        ClearAccelerationEvents();
    // Measured from the previous sample even across a frame change, because clearing keeps the
    // timestamp: 10.00 then 10.02 gives 0.02. With no earlier sample (-1) the delta is 0.
    const float deltaTime = buffer.lastTimestamp > 0 ? (float)(timestamp - buffer.lastTimestamp) : 0.0f;
    if ((int)buffer.events.size() < kMaxAccelerationEventsPerFrame)
        buffer.events.push_back(AccelerationEvent{x, y, z, deltaTime});
    buffer.latest = Vector3f(x, y, z);
    // Moves on for dropped samples too, so the next frame's first delta counts from the last
    // sample received, not the last one queued.
    buffer.lastTimestamp = timestamp;
    buffer.lastFrame = inputFrame;
}

void ClearAccelerationEvents()
{
    AccelerationBuffer& buffer = Buffer();
    Mutex::AutoLock hold(buffer.lock);
    buffer.events.clear();
    buffer.latest = Vector3f(0, 0, 0);
}

// The copy is finished before the lock is released, so the caller can walk it while the sensor
// thread keeps pushing.
std::vector<AccelerationEvent> GetAccelerationEvents()
{
    AccelerationBuffer& buffer = Buffer();
    Mutex::AutoLock hold(buffer.lock);
    return buffer.events;
}

Vector3f GetLatestAcceleration()
{
    AccelerationBuffer& buffer = Buffer();
    Mutex::AutoLock hold(buffer.lock);
    return buffer.latest;
}

// Also resets the motion values, whose setters take no lock, so this belongs on the main thread.
void ResetAccelerationBuffer()
{
    AccelerationBuffer& buffer = Buffer();
    Mutex::AutoLock hold(buffer.lock);
    buffer.events.clear();
    buffer.latest = Vector3f(0, 0, 0);
    buffer.lastFrame = 0;
    buffer.lastTimestamp = -1.0;
    gMotion = MotionValues();
}

void SetGyroRotationRate(const Vector3f& value) { gMotion.gyroRotationRate = value; }
void SetDeviceMotionRotationRate(const Vector3f& value) { gMotion.rotationRate = value; }
void SetUserAcceleration(const Vector3f& value) { gMotion.userAcceleration = value; }
void SetGravity(const Vector3f& value) { gMotion.gravity = value; }
void SetAttitude(const Quaternionf& value) { gMotion.attitude = value; }
const MotionValues& GetMotionValues() { return gMotion; }
