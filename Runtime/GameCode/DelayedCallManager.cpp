// Delayed calls: records sorted by due time, walked from the earliest while due; the walk's position
// survives removals made by the callbacks it runs.
#include "Runtime/GameCode/DelayedCallManager.h"

#include <iterator>

#include "Runtime/BaseClasses/ClassRegistration.h"
#include "Runtime/GameObjects/GameObjectServices.h"
#include "Runtime/Managers/ManagerContext.h"
#include "Runtime/Time/TimeManager.h"

// Schedule turns a request into a record keyed by its due time, and Update, called with a mask of
// phases, runs the due records that fit. Records name their object by instance ID, so one
// destroyed meanwhile is noticed when the call comes due. Callbacks may change the records during
// the walk: m_Next holds the next position, Erase moves it on when its record goes, and a pass
// stamp holds back what was scheduled in the same pass.
DelayedCallManager::DelayedCallManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_Next(m_Records.end())
{
}

DelayedCallManager::~DelayedCallManager() { ClearAll(); }

void DelayedCallManager::Schedule(DelayedCallFunction callback, int32_t objectInstanceID, void* userData,
                                  DelayedCallCleanupFunction cleanup, int mode, float delay, float repeatRate)
{
    TimeManager& time = GetTimeManager();
    DelayedCallRecord record;
    // A zero delay is put one second in the past, so the record is already due at the next pass:
    // at time 10 the key is 9, while a delay of 0.5 gives 10.5.
    record.dueTime = static_cast<float>(time.GetCurTime() + static_cast<double>(delay == 0.0f ? -1.0f : delay));
    record.earliestFrame = (mode & kWaitForNextFrame) ? time.GetFrameCount() + 1 : -1;
    record.repeatRate = repeatRate;
    record.repeat = repeatRate != 0.0f;
    record.userData = userData;
    record.callback = callback;
    record.cleanup = cleanup;
    record.object = objectInstanceID;
    record.mode = mode;
    // Update raises the counter before it walks, so a record made between passes has an older
    // stamp and may run, while one scheduled by a callback has the current stamp and waits.
    record.stamp = m_PassCounter;
    // A multimap inserts after the records of equal time: scheduling order is kept among them.
    m_Records.insert(std::make_pair(record.dueTime, record));
}

DelayedCallManager::Records::iterator DelayedCallManager::Erase(Records::iterator it)
{
    // Outside a pass m_Next is the end, which no erased record equals, so this matters just while
    // Update is walking.
    if (it == m_Next)
        ++m_Next;
    return m_Records.erase(it);
}

void DelayedCallManager::Cancel(int32_t objectInstanceID, DelayedCallFunction callback, DelayedCallPredicate predicate,
                                void* argument)
{
    for (Records::iterator it = m_Records.begin(); it != m_Records.end();)
    {
        const DelayedCallRecord& record = it->second;
        if (record.object == objectInstanceID && record.callback == callback &&
            (predicate == nullptr || predicate(record.userData, argument)))
        {
            // Copied out first, because record refers into the map entry that Erase destroys.
            void* userData = record.userData;
            DelayedCallCleanupFunction cleanup = record.cleanup;
            it = Erase(it);
            if (cleanup != nullptr && userData != nullptr)
                cleanup(userData);
        }
        else
            ++it;
    }
}

void DelayedCallManager::CancelForObject(int32_t objectInstanceID, DelayedCallFunction callbackA,
                                         DelayedCallFunction callbackB)
{
    for (Records::iterator it = m_Records.begin(); it != m_Records.end();)
    {
        const DelayedCallRecord& record = it->second;
        if (record.object == objectInstanceID && (record.callback == callbackA || record.callback == callbackB))
        {
            void* userData = record.userData;
            DelayedCallCleanupFunction cleanup = record.cleanup;
            it = Erase(it);
            if (cleanup != nullptr && userData != nullptr)
                cleanup(userData);
        }
        else
            ++it;
    }
}

void DelayedCallManager::ClearAll()
{
    for (auto& entry : m_Records)
        if (entry.second.cleanup != nullptr && entry.second.userData != nullptr)
            entry.second.cleanup(entry.second.userData);
    m_Records.clear();
    // When a callback clears the records during a pass, Update goes on from this end position and
    // stops.
    m_Next = m_Records.end();
}

bool DelayedCallManager::HasRecord(int32_t objectInstanceID, DelayedCallFunction callback) const
{
    return HasRecord(objectInstanceID, callback, nullptr, nullptr);
}

bool DelayedCallManager::HasRecord(int32_t objectInstanceID, DelayedCallFunction callback,
                                   DelayedCallPredicate predicate, void* argument) const
{
    for (const auto& entry : m_Records)
        if (entry.second.object == objectInstanceID && entry.second.callback == callback &&
            (predicate == nullptr || predicate(entry.second.userData, argument)))
            return true;
    return false;
}

void DelayedCallManager::Update(int modeMask)
{
    TimeManager& time = GetTimeManager();
    const float now = static_cast<float>(time.GetCurTime());
    const int frame = time.GetFrameCount();
    ++m_PassCounter;

    Records::iterator it = m_Records.begin();
    while (it != m_Records.end() && now >= it->second.dueTime)
    {
        m_Next = std::next(it);
        const DelayedCallRecord record = it->second;
        // A due record that fails here stays in the map for a later pass. Mode 3 fits mask 2 but
        // not mask 32.
        const bool runs =
            (modeMask & record.mode) != 0 && record.stamp != m_PassCounter && frame >= record.earliestFrame;
        if (runs)
        {
            Object* object = record.object != 0 ? FindObjectByInstanceID(record.object) : nullptr;
            if (object == nullptr)
            {
                // With the object gone the callback is skipped and even a repeating record ends.
                Erase(it);
                if (record.cleanup != nullptr && record.userData != nullptr)
                    record.cleanup(record.userData);
            }
            else if (record.repeat)
            {
                // The next time counts from the old due time, not from now: due 2.0 with rate 0.5
                // gives 2.5 even when the pass comes at 2.1. The copy goes in before the callback,
                // so a Cancel made there can find it. It keeps the same user data, so no cleanup
                // runs here.
                DelayedCallRecord again = record;
                again.dueTime = record.dueTime + record.repeatRate;
                if (record.mode & kWaitForNextFrame)
                    again.earliestFrame = frame + 1;
                m_Records.insert(std::make_pair(again.dueTime, again));
                Erase(it);
                record.callback(object, record.userData);
            }
            else
            {
                // Erased before the callback, so a Cancel from inside it cannot find this record
                // and clean up the user data a second time.
                Erase(it);
                record.callback(object, record.userData);
                if (record.cleanup != nullptr && record.userData != nullptr)
                    record.cleanup(record.userData);
            }
        }
        it = m_Next;
    }
    m_Next = m_Records.end();
}

VORNA_REGISTER_CLASS(DelayedCallManager, GlobalGameManager, kConcrete)

DelayedCallManager& GetDelayedCallManager()
{
    return static_cast<DelayedCallManager&>(GetManagerFromContext(kDelayedCallManager));
}

VORNA_IMPLEMENT_OBJECT_TRANSFERS(DelayedCallManager)

namespace
{
void DestroyObjectCallback(Object* object, void*) { DestroyObjectImmediate(object, false); }
}

void DestroyObjectDelayed(Object* object, float delay)
{
    // With both phases set, whichever pass comes first after the delay destroys the object. For ID
    // 0 Update finds no object and just drops the record.
    GetDelayedCallManager().Schedule(DestroyObjectCallback, object != nullptr ? object->GetInstanceID() : 0, nullptr,
                                     nullptr, kRunFixedFrameRate | kRunDynamicFrameRate, delay, 0.0f);
}
