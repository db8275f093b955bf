// The host's accelerometer, operation queues and game controllers.
#include "Platform/Host/Motion.h"

#include <algorithm>

#include "Platform/Host/SystemInfo.h"

// Runs queued operations on a worker thread, passes accelerometer samples through such queues to
// registered managers, and keeps the list of game controllers. A sample goes to each manager in
// turn, which queues its handler and blocks until that queue is idle, so a handler must not wait
// on its own queue. The worker starts in the queue's constructor; m_Thread is declared last so
// that the lock and flags exist before Work() uses them.
HostOperationQueue::HostOperationQueue() : m_Thread([this] { Work(); }) {}

HostOperationQueue::~HostOperationQueue()
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        // Stopping does not drop work: Work() returns only once m_Pending is empty, so the join
        // waits for operations still queued.
        m_Stopping = true;
    }
    m_Changed.notify_all();
    m_Thread.join();
}

void HostOperationQueue::AddOperation(std::function<void()> operation)
{
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        m_Pending.push_back(std::move(operation));
    }
    // The worker and the waiting callers share m_Changed, so waking just one thread could pick a
    // caller and leave the worker asleep.
    m_Changed.notify_all();
}

void HostOperationQueue::WaitUntilAllOperationsAreFinished()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    // An empty deque is not enough, because the running operation has already been popped from it.
    m_Changed.wait(lock, [this] { return m_Pending.empty() && !m_Running; });
}

void HostOperationQueue::Work()
{
    std::unique_lock<std::mutex> lock(m_Lock);
    for (;;)
    {
        m_Changed.wait(lock, [this] { return m_Stopping || !m_Pending.empty(); });
        if (m_Pending.empty())
            return;
        std::function<void()> operation = std::move(m_Pending.front());
        m_Pending.pop_front();
        m_Running = true;
        // Unlocked while the operation runs, so it can add further operations itself without
        // deadlocking.
        lock.unlock();
        operation();
        lock.lock();
        m_Running = false;
        m_Changed.notify_all();
    }
}

namespace
{
std::mutex gManagersLock;
std::vector<HostMotionManager*> gManagers;
std::vector<std::unique_ptr<HostGameController>> gControllerStore;
std::vector<HostGameController*> gControllers;
}

HostMotionManager::HostMotionManager()
{
    std::lock_guard<std::mutex> lock(gManagersLock);
    gManagers.push_back(this);
}

HostMotionManager::~HostMotionManager()
{
    // Stopping first means no queued handler is still running when the members go away.
    StopAccelerometerUpdates();
    std::lock_guard<std::mutex> lock(gManagersLock);
    gManagers.erase(std::remove(gManagers.begin(), gManagers.end(), this), gManagers.end());
}

bool HostMotionManager::accelerometerActive() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Queue != nullptr;
}

void HostMotionManager::StartAccelerometerUpdates(HostOperationQueue* queue, AccelerometerHandler handler)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    m_Queue = queue;
    m_Handler = std::move(handler);
}

void HostMotionManager::StopAccelerometerUpdates()
{
    HostOperationQueue* queue = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        queue = m_Queue;
        m_Queue = nullptr;
        m_Handler = nullptr;
    }
    // A sample already queued has run when updates are reported stopped.
    if (queue != nullptr)
        queue->WaitUntilAllOperationsAreFinished();
}

void HostMotionManager::Deliver(const HostAccelerometerData& data)
{
    HostOperationQueue* queue = nullptr;
    {
        std::lock_guard<std::mutex> lock(m_Lock);
        if (m_Queue == nullptr || !m_Handler)
            return;
        queue = m_Queue;
        AccelerometerHandler handler = m_Handler;
        // Queued while m_Lock is held, so a concurrent stop either clears m_Queue first and
        // nothing is added, or finds this operation queued and waits for it.
        queue->AddOperation([handler, data] { handler(data); });
    }
    // Waits without m_Lock, so the handler may call accelerometerActive().
    queue->WaitUntilAllOperationsAreFinished();
}

void HostDeliverAccelerometerSample(double x, double y, double z)
{
    HostAccelerometerData data;
    data.x = x;
    data.y = y;
    data.z = z;
    data.timestamp = GetMonotonicSeconds();
    std::vector<HostMotionManager*> managers;
    {
        std::lock_guard<std::mutex> lock(gManagersLock);
        // Copied so that gManagersLock is free while handlers run; a handler may then create a
        // manager.
        managers = gManagers;
    }
    for (HostMotionManager* manager : managers)
        manager->Deliver(data);
}

const std::vector<HostGameController*>& HostGameControllers() { return gControllers; }

HostGameController* HostConnectGameController(bool extended)
{
    gControllerStore.push_back(std::make_unique<HostGameController>(extended));
    // gControllerStore owns the object and this list only points to it; the address stays valid
    // when either vector grows.
    gControllers.push_back(gControllerStore.back().get());
    return gControllers.back();
}

void HostDisconnectGameController(HostGameController* controller)
{
    // The plain pointer goes before its owner frees the controller. An unknown pointer matches
    // nothing in either list.
    gControllers.erase(std::remove(gControllers.begin(), gControllers.end(), controller), gControllers.end());
    gControllerStore.erase(std::remove_if(gControllerStore.begin(), gControllerStore.end(),
                                          [controller](const auto& owned) { return owned.get() == controller; }),
                           gControllerStore.end());
}

void HostDisconnectAllGameControllers()
{
    gControllers.clear();
    gControllerStore.clear();
}

const HostGamepadControlInfo* HostGamepadControl(const std::string& name)
{
    using S = HostGamepadState;
    // Each entry sets exactly one of axis and button, which Set() relies on. The triggers l2 and
    // r2 are buttons here: 0.7 presses them, 0.5 does not.
    static const HostGamepadControlInfo kControls[] = {
        {"lx", &S::leftX, nullptr},        {"ly", &S::leftY, nullptr},          {"rx", &S::rightX, nullptr},
        {"ry", &S::rightY, nullptr},       {"dx", &S::padX, nullptr},           {"dy", &S::padY, nullptr},
        {"up", nullptr, &S::up},           {"right", nullptr, &S::right},       {"down", nullptr, &S::down},
        {"left", nullptr, &S::left},       {"l1", nullptr, &S::leftShoulder},   {"r1", nullptr, &S::rightShoulder},
        {"l2", nullptr, &S::leftTrigger},  {"r2", nullptr, &S::rightTrigger},   {"y", nullptr, &S::buttonY},
        {"b", nullptr, &S::buttonB},       {"a", nullptr, &S::buttonA},         {"x", nullptr, &S::buttonX},
    };
    for (const HostGamepadControlInfo& control : kControls)
        if (name == control.name)
            return &control;
    return nullptr;
}
