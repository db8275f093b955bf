// The in-memory preference store: preference texts kept for the process's life. It answers in processes
// without the application shell (tests, tools); the shell installs its user-defaults store with SetPreferenceStore.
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
} // namespace

PreferenceStore& GetInMemoryPreferenceStore()
{
    static InMemoryPreferenceStore store;
    return store;
}
