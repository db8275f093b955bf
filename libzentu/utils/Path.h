// Path splitting and joining with '/' as the only separator.
#pragma once

#include <string>

namespace zentu::utils
{

// "." for an empty path; the text after the last '/', or the whole path without one.
std::string ZentuPathGetFileName(const std::string& path);
// Empty for an empty path; "/" when the last '/' is the first character; "." without a '/'.
std::string ZentuPathGetDirectoryName(const std::string& path);
// a + "/" + b, always inserting one '/'.
std::string ZentuPathCombine(const std::string& a, const std::string& b);

} // namespace zentu::utils
