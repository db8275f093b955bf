// One installed table of functions per service. A module that must call a higher one calls through the
// table; the module that provides the service (or a temporary target an executable links in its place, docs/stand-ins.md)
// installs it at start-up, before the first call. Install and remove on the main thread before other
// threads call the service; the table is read from any thread.
#pragma once

#include <atomic>
#include <cstdio>
#include <cstdlib>

template <class Table>
class ServiceTable
{
public:
    // Null removes the table. The table stays the installer's.
    static void Install(const Table* table) { s_Installed.store(table, std::memory_order_release); }
    static bool IsInstalled() { return Find() != nullptr; }
    // The installed table, or null: for services whose callers have an answer without a provider.
    static const Table* Find() { return s_Installed.load(std::memory_order_acquire); }
    // A call before the provider installed its table is a start-up order fault: it stops the process.
    static const Table& Get()
    {
        const Table* table = Find();
        if (table == nullptr)
        {
            std::fprintf(stderr, "%s: called before its provider installed it\n", Table::kServiceName);
            std::abort();
        }
        return *table;
    }

private:
    static inline std::atomic<const Table*> s_Installed{nullptr};
};
