// The runtime's one reader of bytes from a file: a position inside [begin, end), a byte order and a sticky
// failure flag. A read past the end fails, yields zeros and leaves the flag set; nothing reads out of range.
// (The engine's parsers use the same pattern, Runtime/Core/BoundedReader.h; the runtime never includes the
// engine.)
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace zentu::utils
{

class BoundedReader
{
public:
    BoundedReader(const uint8_t* data, size_t size, bool bigEndian = false)
        : m_Data(data), m_Size(data ? size : 0), m_BigEndian(bigEndian)
    {
    }

    bool Failed() const { return m_Failed; }
    size_t GetPosition() const { return m_Position; }
    size_t GetRemaining() const { return m_Failed ? 0 : m_Size - m_Position; }

    // Moves to an absolute position; one past the end fails.
    bool Seek(size_t position)
    {
        if (m_Failed || position > m_Size)
            return m_Failed = true, false;
        m_Position = position;
        return true;
    }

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

    // The value at an absolute position (Seek, then Read).
    template <class T>
    T ReadAt(size_t position)
    {
        Seek(position);
        return Read<T>();
    }

private:
    const uint8_t* m_Data;
    size_t m_Size;
    size_t m_Position = 0;
    bool m_BigEndian;
    bool m_Failed = false;
};

} // namespace zentu::utils
