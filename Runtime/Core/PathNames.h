// Pure functions on '/'-separated path names held in strings.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

// a and b with exactly one '/' between them; an empty side gives the other.
std::string JoinPath(const std::string& a, const std::string& b);
// path + "." + extension; an empty extension gives path unchanged.
std::string AppendPathNameExtension(const std::string& path, const std::string& extension);
// The text after the last '.' that follows the last '/'; "" when there is none.
std::string GetPathNameExtension(const std::string& path);
// path without its last extension (the '.' must follow the last '/').
std::string StripPathExtension(const std::string& path);
// The text before the last '/'; "" when there is none.
std::string DeleteLastPathNameComponent(const std::string& path);
// The text after the last '/'; the whole path when there is none.
std::string LastPathComponent(const std::string& path);
// The non-empty parts between separators, in order.
std::vector<std::string> Split(const char* text, size_t length, char separator);
// In place: every '\' becomes '/'.
void ConvertBackslashesToSlashes(std::string& path);
// Backslashes converted, then any device, share or drive prefix removed.
std::string StripPathRootPrefix(const std::string& path);
// Canonical form without "." and ".." steps or doubled separators; `relative` drops a leading '/'
// and leading ".." steps.
std::string NormalizePath(const std::string& path, bool relative);
// True when path is folder itself or lies inside it, ASCII case-insensitively.
bool PathIsInFolder(const std::string& path, const std::string& folder);
