// Wildcard compilation and matching.
#include "libzentu/utils/Wildcard.h"

namespace zentu::utils
{

// Matches whole names against patterns by recursive backtracking. Patterns are compiled first:
// with runs of '*' collapsed, the matcher does not branch again for each repeated star.
std::string ZentuWildcardCompile(const std::string& pattern)
{
    std::string out;
    for (char c : pattern)
        if (!(c == '*' && !out.empty() && out.back() == '*'))
            out.push_back(c);
    return out;
}

namespace
{

bool MatchFrom(const std::string& name, size_t i, const std::string& pattern, size_t j)
{
    for (; j < pattern.size(); ++j)
    {
        char p = pattern[j];
        if (p == '*')
        {
            if (j + 1 == pattern.size())
                return true;
            // The star tries every length, the empty one first: "ab" against "*b" fails at k = 0
            // and succeeds at k = 1.
            for (size_t k = i; k <= name.size(); ++k)
                if (MatchFrom(name, k, pattern, j + 1))
                    return true;
            return false;
        }
        if (i >= name.size())
            return false;
        if (p != '?' && p != name[i])
            return false;
        ++i;
    }
    return i == name.size();
}

} // namespace

bool ZentuWildcardMatch(const std::string& name, const std::string& compiledPattern)
{
    return MatchFrom(name, 0, compiledPattern, 0);
}

} // namespace zentu::utils
