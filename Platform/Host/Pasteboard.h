// The general pasteboard (clipboard): holds a string or nothing.
#pragma once

#include <optional>
#include <string>

// Main thread only.
class HostPasteboard
{
public:
    static HostPasteboard& General();
    // Empty optional when the pasteboard holds no string.
    std::optional<std::string> String() const { return m_String; }
    void SetString(const std::string& text) { m_String = text; }
    void Clear() { m_String.reset(); }

private:
    std::optional<std::string> m_String;
};
