// A benchmark main that times the project against its reference in one run and prints their ratio.
// Cases are named "<row>:engine" and "<row>:reference"; by default each runs 5 repetitions with the
// repetitions of all cases interleaved in random order, so both sides see the same machine load. After the
// usual output, one line per row gives the ratio of the medians (engine CPU time / reference CPU time: the
// machine is shared, and wall time counts the time the process waited) and the spread of the
// per-repetition ratios.
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace vorna_bench
{
class RatioReporter : public benchmark::ConsoleReporter
{
public:
    void ReportRuns(const std::vector<Run>& runs) override
    {
        for (const Run& run : runs)
        {
            if (run.run_type != Run::RT_Iteration || run.error_occurred)
                continue;
            const std::string name = run.run_name.function_name;
            const size_t colon = name.rfind(':');
            if (colon == std::string::npos)
                continue;
            Row& row = m_Rows[name.substr(0, colon)];
            const std::string side = name.substr(colon + 1);
            (side == "engine" ? row.engine : row.reference).push_back(run.GetAdjustedCPUTime());
        }
        ConsoleReporter::ReportRuns(runs);
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::printf("\n%-40s %10s %10s %8s  %s\n", "row", "engine", "reference", "ratio", "range of repetitions");
        for (auto& [name, row] : m_Rows)
        {
            if (row.engine.empty() || row.reference.empty())
                continue;
            const double e = Median(row.engine), r = Median(row.reference);
            // Repetitions pair up in the order they ran, which the interleaving mixed.
            double lo = 1e300, hi = 0;
            for (size_t i = 0; i < std::min(row.engine.size(), row.reference.size()); ++i)
            {
                const double q = row.engine[i] / row.reference[i];
                lo = std::min(lo, q);
                hi = std::max(hi, q);
            }
            std::printf("%-40s %10.4g %10.4g %7.3fx  %.3f-%.3f\n", name.c_str(), e, r, e / r, lo, hi);
        }
        std::fflush(stdout);
    }

private:
    struct Row
    {
        std::vector<double> engine, reference;
    };
    static double Median(std::vector<double> v)
    {
        std::sort(v.begin(), v.end());
        const size_t n = v.size();
        return n % 2 ? v[n / 2] : 0.5 * (v[n / 2 - 1] + v[n / 2]);
    }
    std::map<std::string, Row> m_Rows;
};

inline int RunWithRatios(int argc, char** argv)
{
    std::vector<char*> args(argv, argv + argc);
    auto given = [&](const char* flag)
    {
        for (int i = 1; i < argc; ++i)
            if (std::strncmp(argv[i], flag, std::strlen(flag)) == 0)
                return true;
        return false;
    };
    static char repetitions[] = "--benchmark_repetitions=5";
    static char interleave[] = "--benchmark_enable_random_interleaving=true";
    if (!given("--benchmark_repetitions"))
        args.push_back(repetitions);
    if (!given("--benchmark_enable_random_interleaving"))
        args.push_back(interleave);
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    if (benchmark::ReportUnrecognizedArguments(count, args.data()))
        return 1;
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
} // namespace vorna_bench

#define VORNA_BENCHMARK_RATIO_MAIN()                                                                             \
    int main(int argc, char** argv) { return vorna_bench::RunWithRatios(argc, argv); }
