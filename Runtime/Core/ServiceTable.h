// One installed table of functions per service. A module that must call a higher one calls through the
// table; the module that provides the service (or the stand-in target an executable links in its place)
// installs it at start-up, before the first call. Install and remove on the main thread while no other
// thread calls the service.
#pragma once

#include <cstdio>
#include <cstdlib>

template <class Table>
class ServiceTable
{
public:
    // Null removes the table.
    static void Install(const Table* table) { s_Installed = table; }
    static bool IsInstalled() { return s_Installed != nullptr; }
    // A call before the provider installed its table is a start-up order fault: it stops the process.
    static const Table& Get()
    {
        if (s_Installed == nullptr)
        {
            std::fprintf(stderr, "%s: called before its provider installed it\n", Table::kServiceName);
            std::abort();
        }
        return *s_Installed;
    }

private:
    static inline const Table* s_Installed = nullptr;
};
