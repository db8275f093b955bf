// A copy-on-write, reference-counted character string whose storage comes from label "TempAlloc".
// Blocks of "TempAlloc" must be released on the thread that made them.
#pragma once

#include <cstddef>

class TempAllocString
{
public:
    TempAllocString() = default;
    explicit TempAllocString(const char* text);
    TempAllocString(const TempAllocString& other);
    TempAllocString& operator=(const TempAllocString& other);
    ~TempAllocString() { Release(); }

    // False when the storage could not be had (the string stays empty).
    bool Reserve(size_t capacity);
    TempAllocString& Append(const char* text);
    TempAllocString& Append(const char* text, size_t length);
    TempAllocString& operator+=(const char* text) { return Append(text); }
    void Release();

    const char* c_str() const;
    size_t size() const;
    size_t capacity() const;
    bool empty() const { return size() == 0; }

private:
    struct Rep
    {
        int refCount;
        size_t length;
        size_t capacity;
        char* Text() { return reinterpret_cast<char*>(this + 1); }
    };
    static Rep* MakeRep(size_t capacity);
    // Gives this string its own storage of at least the capacity, keeping the text.
    bool MakeUnique(size_t capacity);

    Rep* m_Rep = nullptr;
};

// printf-style formatting into a 10,240-character buffer (longer output is cut), copied into a new string.
TempAllocString FormatTempString(const char* format, ...) __attribute__((format(printf, 1, 2)));
