// Wildcard patterns: '*' any run, '?' one character, anything else literal and case-sensitive.
#pragma once

#include <string>

namespace zentu::utils
{

// Collapses every run of '*' to one '*'.
std::string ZentuWildcardCompile(const std::string& pattern);
bool ZentuWildcardMatch(const std::string& name, const std::string& compiledPattern);

} // namespace zentu::utils
