// ServiceTable: the installed table is what callers reach; removing it leaves Find null, and a call
// through Get without a table stops the process with the service's name.
#include <gtest/gtest.h>

#include "Runtime/Core/ServiceTable.h"

namespace
{
struct DoublingService
{
    static constexpr const char* kServiceName = "doubling service";
    int (*twice)(int value);
};

int Twice(int value) { return value * 2; }
int Thrice(int value) { return value * 3; }

TEST(ServiceTable, CallersReachTheInstalledTableUntilItIsRemoved)
{
    EXPECT_EQ(ServiceTable<DoublingService>::Find(), nullptr);
    EXPECT_FALSE(ServiceTable<DoublingService>::IsInstalled());

    const DoublingService first{Twice};
    ServiceTable<DoublingService>::Install(&first);
    EXPECT_EQ(ServiceTable<DoublingService>::Get().twice(21), 42);

    // A later install replaces the table: the provider takes over from a stand-in.
    const DoublingService second{Thrice};
    ServiceTable<DoublingService>::Install(&second);
    EXPECT_EQ(ServiceTable<DoublingService>::Get().twice(21), 63);

    ServiceTable<DoublingService>::Install(nullptr);
    EXPECT_EQ(ServiceTable<DoublingService>::Find(), nullptr);
}

TEST(ServiceTableDeathTest, ACallBeforeTheProviderInstalledItStopsWithTheServiceName)
{
    ServiceTable<DoublingService>::Install(nullptr);
    EXPECT_DEATH(ServiceTable<DoublingService>::Get(), "doubling service: called before its provider installed it");
}
} // namespace
