#pragma once
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <utility>
#include <vector>

// Prints, after the usual table, each measured pass's time as a multiple of its baseline:
// the pass of the `baseline` benchmark with the same argument ("/50000").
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
        for (const Run& r : runs)
            if (!r.error_occurred && r.run_type == Run::RT_Iteration)
                m_times.push_back({r.benchmark_name(), r.GetAdjustedRealTime()});
    }

    void Finalize() override
    {
        ConsoleReporter::Finalize();
        std::map<std::string, double> baselines;
        for (const auto& [name, time] : m_times)
            if (name.rfind(m_baseline, 0) == 0)
                baselines[name.substr(name.find('/'))] = time;
        std::printf("\n%s\n", m_title.c_str());
        for (const auto& [name, time] : m_times) {
            const auto slash = name.find('/');
            if (slash == std::string::npos || name.rfind(m_baseline, 0) == 0
                || (!m_measured.empty() && name.rfind(m_measured, 0) != 0))
                continue;
            const auto it = baselines.find(name.substr(slash));
            if (it != baselines.end() && it->second > 0)
                std::printf("  %-32s %5.2f\n", name.c_str(), time / it->second);
        }
    }

private:
    std::string m_baseline;
    std::string m_title;
    std::string m_measured;
    std::vector<std::pair<std::string, double>> m_times;
};
