// DelayedCallManager (ClassID 98, manager slot 8): native callbacks run for an object later, in chosen
// phases of the frame, once or repeatedly.
#pragma once

#include <cstdint>
#include <map>

#include "Runtime/Managers/GameManager.h"

// The phases in which the player loop calls DelayedCallManager::Update, and the next-frame hold.
enum DelayedCallMode
{
    kRunFixedFrameRate = 1,   // after each fixed step
    kRunDynamicFrameRate = 2, // after the Update pass and again after the LateUpdate pass
    kRunStartupFrame = 4,     // once per frame before the fixed-step loop
    kWaitForNextFrame = 8,    // not a phase: not before the frame after scheduling (and each repeat)
    kEndOfFrame = 32,         // after rendering
};

using DelayedCallFunction = void (*)(Object* object, void* userData);
using DelayedCallCleanupFunction = void (*)(void* userData);
// True when the record with this user data is to be cancelled.
using DelayedCallPredicate = bool (*)(void* userData, void* argument);

class DelayedCallManager : public GlobalGameManager
{
public:
    static constexpr int kClassID = 98;

    DelayedCallManager(MemoryLabel label, ObjectCreationMode mode);
    ~DelayedCallManager() override;
    int VirtualGetClassID() const override { return kClassID; }
    VORNA_DECLARE_OBJECT_TRANSFERS
    // Nothing of its own is serialized.
    template <class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        GlobalGameManager::Transfer(transfer);
    }

    void Schedule(DelayedCallFunction callback, int32_t objectInstanceID, void* userData,
                  DelayedCallCleanupFunction cleanup, int mode, float delay, float repeatRate);
    // Every record of the object with the callback for which the predicate holds (all without one).
    void Cancel(int32_t objectInstanceID, DelayedCallFunction callback, DelayedCallPredicate predicate, void* argument);
    void CancelForObject(int32_t objectInstanceID, DelayedCallFunction callbackA, DelayedCallFunction callbackB);
    void ClearAll();
    // Runs the due records whose mode matches the mask. Callbacks may schedule and cancel.
    virtual void Update(int modeMask);

    size_t GetRecordCount() const { return m_Records.size(); }
    bool HasRecord(int32_t objectInstanceID, DelayedCallFunction callback) const;
    // A record of the object with the callback for which the predicate holds.
    bool HasRecord(int32_t objectInstanceID, DelayedCallFunction callback, DelayedCallPredicate predicate,
                   void* argument) const;

    static void RegisterClass();

private:
    struct DelayedCallRecord
    {
        float dueTime;
        int32_t earliestFrame; // -1, or the frame from which it may run
        float repeatRate;
        bool repeat;
        void* userData;
        DelayedCallFunction callback;
        DelayedCallCleanupFunction cleanup; // may be null
        int32_t object;
        int32_t mode;
        int32_t stamp; // the pass counter when scheduled
    };
    // Ordered by due time; equal times keep their insertion order.
    using Records = std::multimap<float, DelayedCallRecord>;

    // Erases one record, keeping the walk's position valid.
    Records::iterator Erase(Records::iterator it);

    Records m_Records;
    Records::iterator m_Next;
    int32_t m_PassCounter = 0;
};

DelayedCallManager& GetDelayedCallManager();

// Destroys the object after the delay (mode 3, no repeat); a null object schedules id 0.
void DestroyObjectDelayed(Object* object, float delay);

void RegisterClass_DelayedCallManager();
