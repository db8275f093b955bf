// Stand-in for the OS layer's fast mutex: a non-recursive lock over std::mutex.
#pragma once

#include <mutex>

namespace zentu::os {

class FastMutex {
public:
    void Lock() { m_Mutex.lock(); }
    void Unlock() { m_Mutex.unlock(); }
    void lock() { Lock(); }
    void unlock() { Unlock(); }

private:
    std::mutex m_Mutex;
};

} // namespace zentu::os
