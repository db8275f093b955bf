// Temporary folders and files for the serialization tests.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A fresh folder under /tmp, removed with its files when the object goes.
class TempFolder
{
public:
    TempFolder();
    ~TempFolder();
    const std::string& Path() const { return m_Path; }
    std::string Write(const std::string& name, const std::vector<uint8_t>& bytes) const;

private:
    std::string m_Path;
};

// Bytes 0, 1, 2, ... 255, 0, 1, ...
std::vector<uint8_t> CountingBytes(size_t n);
