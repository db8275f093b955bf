// The process's notification centre: named notifications posted to observers on the main thread.
#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

struct HostNotification
{
    std::string name;
    // The posting object; may be null. Observers registered for a specific object see only its posts.
    const void* object = nullptr;
    // Payload; its type is agreed between poster and observer.
    std::any userInfo;
};

using HostNotificationHandler = std::function<void(const HostNotification&)>;

// Main thread only.
class HostNotificationCenter
{
public:
    static HostNotificationCenter& Default();

    // `observer` identifies the registration for removal. A null `object` observes every poster.
    void AddObserver(const void* observer, const std::string& name, HostNotificationHandler handler,
                     const void* object = nullptr);
    void RemoveObserver(const void* observer);
    void RemoveObserver(const void* observer, const std::string& name);
    int ObserverCount(const std::string& name) const;

    // Calls the observers in registration order. Observers added during the post are not called for it;
    // observers removed during it are not called after their removal.
    void Post(const std::string& name, const void* object = nullptr, std::any userInfo = {});
    void Post(const HostNotification& notification);

    void RemoveAllObservers();

private:
    struct Entry
    {
        const void* observer;
        std::string name;
        const void* object;
        HostNotificationHandler handler;
        unsigned long serial;
        bool removed;
    };
    std::vector<Entry> m_Entries;
    unsigned long m_NextSerial = 1;
    int m_PostDepth = 0;
};
