// Diagnostics of a shader parse.
#include "Runtime/Shaders/ShaderErrors.h"

#include <tuple>

namespace Velquin
{
// Diagnostics live in an ordered set, so insertion sorts them and drops duplicates, and the error
// test needs only the first entry.
bool ShaderErrors::ShaderError::operator<(const ShaderError& other) const
{
    return std::tie(warning, line, message) < std::tie(other.warning, other.line, other.message);
}

void ShaderErrors::AddShaderError(const std::string& message, int line, bool warning, bool kept)
{
    // An equal entry already present stays as it is, so the kept flag of the first report wins.
    m_Errors.insert(ShaderError{message, line, warning, kept});
}

void ShaderErrors::Clear()
{
    for (auto it = m_Errors.begin(); it != m_Errors.end();)
        it = it->kept ? std::next(it) : m_Errors.erase(it);
}

bool ShaderErrors::HasErrors() const
{
    // Non-warnings sort first.
    return !m_Errors.empty() && !m_Errors.begin()->warning;
}
} // namespace Velquin
