// The file streams that write contained files into the download cache, as the web archive stream makes them.
#pragma once

#include <memory>
#include <string>

class FileStream;

// A cache kind for the archive (compressed or stored), or null when the download cache cannot take it:
// the web archive stream then goes on in memory without the cache name.
std::unique_ptr<FileStream> CreateDiskCacheFileStream(bool compressed, const std::string& cacheName, int version);
