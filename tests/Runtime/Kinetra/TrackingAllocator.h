// A test allocator that counts what is allocated and given back, so a release that forgets an array shows,
// and that can be told to fail from a given allocation on.
#pragma once

#include <cstddef>
#include <new>
#include <set>

#include <gtest/gtest.h>

#include "Runtime/Kinetra/Allocator.h"

class TrackingAllocator final : public kinetra::memory::Allocator
{
public:
    ~TrackingAllocator()
    {
        for (void* p : m_Live)
            ::operator delete(p, std::align_val_t(16));
    }
    void* Allocate(size_t size, size_t alignment) override
    {
        if (m_Made == m_FailFrom)
            return nullptr;
        ++m_Made;
        void* p = ::operator new(size, std::align_val_t(16));
        m_Live.insert(p);
        EXPECT_LE(alignment, 16u);
        return p;
    }
    void Deallocate(void* p) override
    {
        ASSERT_EQ(m_Live.erase(p), 1u) << "freed twice or not ours";
        ::operator delete(p, std::align_val_t(16));
    }
    size_t Live() const { return m_Live.size(); }
    size_t Made() const { return m_Made; }
    // Allocation number n (from 0) and every later one fail.
    void FailFrom(size_t n)
    {
        m_FailFrom = n;
        m_Made = 0;
    }

private:
    std::set<void*> m_Live;
    size_t m_Made = 0;
    size_t m_FailFrom = SIZE_MAX;
};
