// Notification centre: registration-ordered observers, safe against changes made while posting.
#include "Platform/Host/NotificationCenter.h"

#include <algorithm>

HostNotificationCenter& HostNotificationCenter::Default()
{
    // Never destroyed: observers held by other statics (the keyboard's delegate) remove themselves while the
    // process exits, in whatever order their destructors run, and a destroyed centre would be written then.
    static HostNotificationCenter* const center = new HostNotificationCenter;
    return *center;
}

void HostNotificationCenter::AddObserver(const void* observer, const std::string& name, HostNotificationHandler handler,
                                         const void* object)
{
    m_Entries.push_back(Entry{observer, name, object, std::move(handler), m_NextSerial++, false});
}

void HostNotificationCenter::RemoveObserver(const void* observer)
{
    for (Entry& entry : m_Entries)
        if (entry.observer == observer)
            entry.removed = true;
    if (m_PostDepth == 0)
        std::erase_if(m_Entries, [](const Entry& e) { return e.removed; });
}

void HostNotificationCenter::RemoveObserver(const void* observer, const std::string& name)
{
    for (Entry& entry : m_Entries)
        if (entry.observer == observer && entry.name == name)
            entry.removed = true;
    if (m_PostDepth == 0)
        std::erase_if(m_Entries, [](const Entry& e) { return e.removed; });
}

int HostNotificationCenter::ObserverCount(const std::string& name) const
{
    return (int)std::count_if(m_Entries.begin(), m_Entries.end(),
                              [&](const Entry& e) { return !e.removed && e.name == name; });
}

void HostNotificationCenter::Post(const std::string& name, const void* object, std::any userInfo)
{
    HostNotification notification{name, object, std::move(userInfo)};
    Post(notification);
}

void HostNotificationCenter::Post(const HostNotification& notification)
{
    const unsigned long lastSerial = m_NextSerial;
    ++m_PostDepth;
    // Index loop: handlers may append entries, which reallocates the vector.
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        if (m_Entries[i].serial >= lastSerial || m_Entries[i].removed || m_Entries[i].name != notification.name)
            continue;
        if (m_Entries[i].object != nullptr && m_Entries[i].object != notification.object)
            continue;
        HostNotificationHandler handler = m_Entries[i].handler;
        handler(notification);
    }
    if (--m_PostDepth == 0)
        std::erase_if(m_Entries, [](const Entry& e) { return e.removed; });
}

void HostNotificationCenter::RemoveAllObservers()
{
    for (Entry& entry : m_Entries)
        entry.removed = true;
    if (m_PostDepth == 0)
        m_Entries.clear();
}
