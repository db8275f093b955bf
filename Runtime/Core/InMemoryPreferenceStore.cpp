// The in-memory preference store: preferences kept for the process's life. It answers in processes
// without the application shell (tests, tools); the shell installs its user-defaults store with SetPreferenceStore.
#include <map>
#include <mutex>
#include <variant>

#include "Runtime/Core/PreferenceStore.h"

namespace
{
class InMemoryPreferenceStore final : public PreferenceStore
{
public:
    bool GetString(const std::string& key, std::string& value) const override { return Find(key, value); }
    void SetString(const std::string& key, const std::string& value) override { Store(key, value); }
    bool GetInt(const std::string& key, int32_t& value) const override { return Find(key, value); }
    void SetInt(const std::string& key, int32_t value) override { Store(key, value); }
    bool GetFloat(const std::string& key, float& value) const override { return Find(key, value); }
    void SetFloat(const std::string& key, float value) override { Store(key, value); }

    bool HasKey(const std::string& key) const override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        return m_Values.count(key) != 0;
    }
    void DeleteKey(const std::string& key) override
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Values.erase(key);
    }
    // Nothing outlives the process: there is nothing to write.
    bool Save() override { return true; }

private:
    using Value = std::variant<int32_t, float, std::string>;

    template <class T>
    bool Find(const std::string& key, T& value) const
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        auto found = m_Values.find(key);
        if (found == m_Values.end())
            return false;
        const T* stored = std::get_if<T>(&found->second);
        if (stored == nullptr)
            return false;
        value = *stored;
        return true;
    }
    void Store(const std::string& key, Value value)
    {
        std::lock_guard<std::mutex> lock(m_Mutex);
        m_Values[key] = std::move(value);
    }

    mutable std::mutex m_Mutex;
    std::map<std::string, Value> m_Values;
};
} // namespace

PreferenceStore& GetInMemoryPreferenceStore()
{
    static InMemoryPreferenceStore store;
    return store;
}
