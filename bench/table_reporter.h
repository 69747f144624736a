// A console reporter that also keeps each result's items per second (in
// millions) by name, for the table of ratios a bench prints at the end.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

class TableReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& r : runs) {
      // With repetitions only the median goes into the table.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      auto it = r.counters.find("items_per_second");
      if (it == r.counters.end()) continue;
      const std::string name = r.benchmark_name();
      rate[name.substr(0, name.find("/min_time"))] = it->second.value / 1e6;
    }
  }
  std::map<std::string, double> rate;
};
