// The acceleration buffer and the sampled motion values the shell stores for the engine. The buffer holds
// the current input frame's accelerometer samples (at most kMaxAccelerationEventsPerFrame) under one
// recursive mutex: the shell's sensor queue pushes from its own thread. The motion values are main thread.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

struct AccelerationEvent
{
    float x = 0, y = 0, z = 0;
    float deltaTime = 0;
};

constexpr int kMaxAccelerationEventsPerFrame = 120;

// A sample at `timestamp` seconds, pushed in input frame `inputFrame`: a sample of another frame than the
// last one's clears the queue first; a full queue drops the sample but the latest acceleration still moves.
void PushAccelerationEvent(float x, float y, float z, double timestamp, uint32_t inputFrame);
// Empties the queue; the latest acceleration becomes zero (the last timestamp stays).
void ClearAccelerationEvents();
std::vector<AccelerationEvent> GetAccelerationEvents();
Vector3f GetLatestAcceleration();
// Start-up state: no events, zero acceleration, no timestamp (-1), frame 0.
void ResetAccelerationBuffer();

struct MotionValues
{
    Vector3f gyroRotationRate = Vector3f(0, 0, 0);
    Vector3f rotationRate = Vector3f(0, 0, 0);
    Vector3f userAcceleration = Vector3f(0, 0, 0);
    Vector3f gravity = Vector3f(0, 0, 0);
    Quaternionf attitude = Quaternionf(0, 0, 0, 1);
};
void SetGyroRotationRate(const Vector3f& value);
void SetDeviceMotionRotationRate(const Vector3f& value);
void SetUserAcceleration(const Vector3f& value);
void SetGravity(const Vector3f& value);
void SetAttitude(const Quaternionf& value);
const MotionValues& GetMotionValues();
