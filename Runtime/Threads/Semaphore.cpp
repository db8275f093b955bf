// Semaphores over POSIX unnamed semaphores (process-private, initial count 0).
#include "Runtime/Threads/Semaphore.h"

#include <cerrno>
#include <cstdio>

#include "Runtime/Log/Log.h"

void ReportSemaphoreFailure(const char* verb, int code)
{
    char message[96];
    snprintf(message, sizeof(message), "Failed to %s a semaphore (errno:%d)\n", verb, code);
    ErrorString(message);
}

Semaphore::Semaphore() : m_Created(false)
{
    if (sem_init(&m_Semaphore, 0, 0) != 0)
        ReportSemaphoreFailure("open", errno);
    else
        m_Created = true;
}

Semaphore::~Semaphore()
{
    if (m_Created && sem_destroy(&m_Semaphore) != 0)
        ReportSemaphoreFailure("close", errno);
}

// A semaphore whose creation failed is never handed to the system: its wait and signal report
// EINVAL instead of touching uninitialised state.
void Semaphore::WaitForSignal()
{
    if (!m_Created)
    {
        ReportSemaphoreFailure("wait on", EINVAL);
        return;
    }
    int result;
    do
        result = sem_wait(&m_Semaphore);
    while (result != 0 && errno == EINTR);
    if (result != 0)
        ReportSemaphoreFailure("wait on", errno);
}

void Semaphore::Signal()
{
    if (!m_Created)
    {
        ReportSemaphoreFailure("post to", EINVAL);
        return;
    }
    if (sem_post(&m_Semaphore) != 0)
        ReportSemaphoreFailure("post to", errno);
}

void Semaphore::Drain()
{
    if (!m_Created)
        return;
    while (sem_trywait(&m_Semaphore) == 0 || errno == EINTR)
    {
    }
}
