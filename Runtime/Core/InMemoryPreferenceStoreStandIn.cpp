// Stand-in for the shell's user defaults: preference texts kept in memory for the process's life.
// Replaced by installing the real store with SetPreferenceStore; listed in docs/stand-ins.md.
#include <map>
#include <mutex>

#include "Runtime/Core/PreferenceStore.h"

namespace
{
class InMemoryPreferenceStore final : public PreferenceStore
{
public:
    bool GetString(const std::string& key, std::string& value) const override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto found = m_Values.find(key);
        if (found == m_Values.end())
            return false;
        value = found->second;
        return true;
    }

    void SetString(const std::string& key, const std::string& value) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Values[key] = value;
    }

private:
    mutable std::mutex m_Mutex;
    std::map<std::string, std::string> m_Values;
};
}  // namespace

PreferenceStore& GetInMemoryPreferenceStore()
{
    static InMemoryPreferenceStore store;
    return store;
}
