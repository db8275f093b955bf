// The one reader of untrusted bytes: a position inside [begin, end), a byte order and a sticky failure
// flag. Every read past the end fails, yields zeros and leaves the flag set; nothing reads out of range.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

class BoundedReader
{
public:
    BoundedReader(const uint8_t* data, size_t size, bool bigEndian) : m_Data(data), m_Size(size), m_BigEndian(bigEndian)
    {
    }

    bool Failed() const { return m_Failed; }
    void Fail() { m_Failed = true; }
    size_t GetPosition() const { return m_Position; }
    size_t GetRemaining() const { return m_Failed ? 0 : m_Size - m_Position; }
    bool IsBigEndian() const { return m_BigEndian; }

    // Copies n bytes; on failure the buffer is zero-filled.
    bool ReadBytes(void* buffer, size_t n)
    {
        if (m_Failed || n > m_Size - m_Position)
        {
            m_Failed = true;
            if (n != 0)
                std::memset(buffer, 0, n);
            return false;
        }
        if (n != 0)
            std::memcpy(buffer, m_Data + m_Position, n);
        m_Position += n;
        return true;
    }

    bool Skip(size_t n)
    {
        if (m_Failed || n > m_Size - m_Position)
            return m_Failed = true, false;
        m_Position += n;
        return true;
    }

    // A value of 1, 2, 4 or 8 bytes in the reader's byte order.
    template <class T>
    T Read()
    {
        uint8_t bytes[sizeof(T)];
        ReadBytes(bytes, sizeof(T));
        if (m_BigEndian)
            for (size_t i = 0; i < sizeof(T) / 2; ++i)
            {
                uint8_t t = bytes[i];
                bytes[i] = bytes[sizeof(T) - 1 - i];
                bytes[sizeof(T) - 1 - i] = t;
            }
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    // A NUL-ended text: runs to its NUL or to the end, and reading goes on one byte behind that.
    std::string ReadCString()
    {
        if (m_Failed || m_Position >= m_Size)
            return std::string();
        const uint8_t* start = m_Data + m_Position;
        const void* nul = std::memchr(start, 0, m_Size - m_Position);
        size_t length = nul ? static_cast<const uint8_t*>(nul) - start : m_Size - m_Position;
        std::string text(reinterpret_cast<const char*>(start), length);
        m_Position += length;
        if (m_Position < m_Size)
            ++m_Position;
        return text;
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
    bool m_BigEndian;
    bool m_Failed = false;
};
