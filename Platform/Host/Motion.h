// The host's motion hardware, game controllers and location: an accelerometer whose samples come from the
// back end (a headless script's "accel:" entries, or HostDeliverAccelerometerSample), an operation queue with
// its own thread, and the connected game controllers (SDL game controllers in a window, scripted or
// injected ones headless). The host has no gyroscope, device-motion service or location fixes.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// A queue of operations run in order on one thread of its own.
class HostOperationQueue
{
public:
    HostOperationQueue();
    ~HostOperationQueue();
    HostOperationQueue(const HostOperationQueue&) = delete;
    HostOperationQueue& operator=(const HostOperationQueue&) = delete;

    void AddOperation(std::function<void()> operation);
    // Returns once every operation added so far has run.
    void WaitUntilAllOperationsAreFinished();

private:
    void Work();

    std::mutex m_Lock;
    std::condition_variable m_Changed;
    std::deque<std::function<void()>> m_Pending;
    bool m_Running = false;
    bool m_Stopping = false;
    std::thread m_Thread;
};

struct HostAccelerometerData
{
    double x = 0, y = 0, z = 0;
    // Seconds of the monotonic clock.
    double timestamp = 0;
};

// The motion manager: accelerometer updates delivered on a queue. Any thread may deliver a sample.
class HostMotionManager
{
public:
    using AccelerometerHandler = std::function<void(const HostAccelerometerData&)>;

    HostMotionManager();
    ~HostMotionManager();

    bool accelerometerAvailable() const { return true; }
    bool gyroAvailable() const { return false; }
    bool deviceMotionAvailable() const { return false; }
    bool accelerometerActive() const;
    double accelerometerUpdateInterval = 0.01;

    // The queue must outlive the updates (stop them first).
    void StartAccelerometerUpdates(HostOperationQueue* queue, AccelerometerHandler handler);
    void StopAccelerometerUpdates();
    void StartGyroUpdates() {}
    void StopGyroUpdates() {}
    void StartDeviceMotionUpdates() {}
    void StopDeviceMotionUpdates() {}

private:
    friend void HostDeliverAccelerometerSample(double, double, double);
    void Deliver(const HostAccelerometerData& data);

    mutable std::mutex m_Lock;
    HostOperationQueue* m_Queue = nullptr;
    AccelerometerHandler m_Handler;
};

// A sample of the device's accelerometer (in g): each manager with running updates gets it on its queue.
// The call waits until those queues have run it, so a scripted sample is seen in the frame it precedes.
void HostDeliverAccelerometerSample(double x, double y, double z);

// A connected game controller. Values: sticks and pad -1..1 (y up positive), buttons pressed or not.
struct HostGamepadState
{
    float leftX = 0, leftY = 0, rightX = 0, rightY = 0;
    float padX = 0, padY = 0;
    bool up = false, right = false, down = false, left = false;
    bool leftShoulder = false, rightShoulder = false;
    bool leftTrigger = false, rightTrigger = false;
    bool buttonY = false, buttonB = false, buttonA = false, buttonX = false;
};

class HostGameController
{
public:
    // An extended gamepad has thumbsticks and triggers; a basic one only the pad, the shoulders and 4 buttons.
    explicit HostGameController(bool extended) : m_Extended(extended) {}
    bool extendedGamepad() const { return m_Extended; }
    HostGamepadState state;
    // Called when the controller's pause (menu) button is pressed.
    std::function<void(HostGameController*)> controllerPausedHandler;
    void PressPause()
    {
        if (controllerPausedHandler)
            controllerPausedHandler(this);
    }
    // The back end's device id (SDL's instance id; -1 for scripted and injected controllers).
    int deviceId = -1;

private:
    bool m_Extended;
};

// The controllers in connection order (main thread).
const std::vector<HostGameController*>& HostGameControllers();
HostGameController* HostConnectGameController(bool extended);
void HostDisconnectGameController(HostGameController* controller);
void HostDisconnectAllGameControllers();

// A control of the gamepad by its script name (lx ly rx ry dx dy up right down left l1 r1 l2 r2 y b a x);
// null for another name. Buttons are pressed by values above 0.5.
struct HostGamepadControlInfo
{
    const char* name;
    float HostGamepadState::*axis;
    bool HostGamepadState::*button;
    void Set(HostGamepadState& state, float value) const
    {
        if (axis != nullptr)
            state.*axis = value;
        else
            state.*button = value > 0.5f;
    }
};
const HostGamepadControlInfo* HostGamepadControl(const std::string& name);
