// Fixture: a fresh home folder for each test, so the cache root is its own; the cache manager is
// initialised over it and the clock is the test's.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "Platform/Host/Folders.h"
#include "Runtime/DownloadCache/DownloadCache.h"
#include "Runtime/Files/FileSystem.h"
#include "tests/support/TemporaryPath.h"

inline int64_t gCacheTestNow = 1700000000;
inline int64_t CacheTestClock() { return gCacheTestNow; }

class CacheTestFolder : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Home = CreateTemporaryTestFolder("vorna-cache");
        ASSERT_FALSE(m_Home.empty());
        HostSetHomeFolder(m_Home);
        gCacheTestNow = 1700000000;
        SetCacheClock(&CacheTestClock);
        ReinitCache();
    }
    void TearDown() override
    {
        ASSERT_TRUE(Cache().WaitForScan(20));
        SetCacheClock(nullptr);
        HostSetHomeFolder("");
        RemovePathRecursively(m_Home);
    }
    void ReinitCache()
    {
        DownloadCacheManager::Get().Init();
        ASSERT_TRUE(Cache().WaitForScan(20));
    }
    static DownloadCache& Cache() { return *DownloadCacheManager::Get().GetCurrentCache(); }
    std::string Root() const { return m_Home + "/Library/VornaCache"; }
    std::string Shared(const std::string& name = "") const
    {
        return name.empty() ? Root() + "/Shared" : Root() + "/Shared/" + name;
    }

    std::string m_Home;
};
