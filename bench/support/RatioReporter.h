#pragma once
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Prints, after the usual table, each measured benchmark's time as a multiple of its
// baseline: the median of its passes over the median of the passes of the `baseline`
// benchmark with the same argument ("/50000"). Run with --benchmark_repetitions=5 or more
// on a busy machine: a median shrugs off the pass that met a burst of load, where one
// pass set against another would not.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    // `title` heads the ratios; with `measured` set, only that benchmark's passes are shown.
    RatioReporter(std::string baseline, std::string title, std::string measured = {})
        : m_baseline(std::move(baseline) + '/'), m_title(std::move(title)),
          m_measured(measured.empty() ? std::string() : std::move(measured) + '/')
    {
    }

    void ReportRuns(const std::vector<Run>& runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& r : runs) {
            if (r.error_occurred)
                continue;
            // In seconds, so that benchmarks timed in different units compare.
            const double seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            if (r.run_type == Run::RT_Iteration)
                times(r.run_name.str()).passes.push_back(seconds);
            else if (r.aggregate_name == "median")
                times(r.run_name.str()).median = seconds;
        }
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::map<std::string, double> baselines;
        for (const auto& [name, t] : m_times)
            if (name.rfind(m_baseline, 0) == 0)
                baselines[name.substr(name.find('/'))] = t.value();
        std::printf("\n%s\n", m_title.c_str());
        for (const auto& [name, t] : m_times) {
            const auto slash = name.find('/');
            if (slash == std::string::npos || name.rfind(m_baseline, 0) == 0
                || (!m_measured.empty() && name.rfind(m_measured, 0) != 0))
                continue;
            const auto it = baselines.find(name.substr(slash));
            if (it == baselines.end() || !(it->second > 0) || !(t.value() >= 0))
                continue;
            std::printf("  %-40s %5.2f", name.c_str(), t.value() / it->second);
            if (t.count() > 1)
                std::printf("   (medians of %d passes)", t.count());
            std::printf("\n");
        }
    }

private:
    struct Times {
        std::vector<double> passes;
        double median = -1; // as reported by the library when it printed aggregates only

        int count() const { return int(passes.size()); }
        double value() const
        {
            if (passes.empty())
                return median;
            std::vector<double> sorted = passes;
            std::sort(sorted.begin(), sorted.end());
            const size_t n = sorted.size();
            return n % 2 ? sorted[n / 2] : (sorted[n / 2 - 1] + sorted[n / 2]) / 2;
        }
    };

    Times& times(const std::string& name)
    {
        for (auto& [n, t] : m_times)
            if (n == name)
                return t;
        return m_times.emplace_back(name, Times()).second;
    }

    std::string m_baseline;
    std::string m_title;
    std::string m_measured;
    std::vector<std::pair<std::string, Times>> m_times; // in the order the benchmarks ran
};
