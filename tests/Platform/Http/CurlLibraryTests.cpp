// libcurl is not linked: it loads at the first call of the URL layer, whose answers are libcurl's.
#include <gtest/gtest.h>

#include <string>

#include "Platform/Http/HttpURL.h"
#include "tests/support/LoadedLibraries.h"

TEST(HttpCurlLibrary, CurlIsNotLinkedAndLoadsAtTheFirstCall)
{
    EXPECT_FALSE(AnyContains(ExecutableNeededLibraries(), "curl")) << "the executable links libcurl itself";
    const HostURLParts parts = HostParseURL("https://user@example.com:8443/a/b?q=1#top");
    EXPECT_TRUE(AnyContains(MappedSharedObjects(), "libcurl")) << "the call did not reach libcurl";
    ASSERT_TRUE(parts.valid);
    EXPECT_EQ(parts.scheme, "https");
    EXPECT_EQ(parts.host, "example.com");
    EXPECT_EQ(parts.user, "user");
    EXPECT_EQ(parts.port, "8443");
    EXPECT_EQ(parts.path, "/a/b");
    EXPECT_EQ(parts.query, "q=1");
    EXPECT_EQ(parts.fragment, "top");
}
