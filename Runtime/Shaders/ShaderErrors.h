// The ordered diagnostics list of one shader parse: errors before warnings, then by line, then by text;
// equal entries collapse. Main thread.
#pragma once

#include <set>
#include <string>

namespace Velquin
{
class ShaderErrors
{
public:
    struct ShaderError
    {
        std::string message;
        int line = -1; // -1 no line (conversion messages), 0 channel bindings and the fallback warning
        bool warning = false;
        bool kept = false; // survives Clear; takes no part in the order

        bool operator<(const ShaderError& other) const;
    };
    typedef std::set<ShaderError> ErrorSet;

    void AddShaderError(const std::string& message, int line, bool warning, bool kept = false);
    // Removes every entry that is not kept.
    void Clear();
    // True when an entry is not a warning.
    bool HasErrors() const;
    const ErrorSet& GetErrors() const { return m_Errors; }

private:
    ErrorSet m_Errors;
};
} // namespace Velquin
