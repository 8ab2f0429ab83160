/*
 * Stores each finished run's per-iteration times and counters under its benchmark name, then
 * divides them into goal ratios. Both steps share times_, so printGoals belongs after the
 * benchmarks have run through this reporter. Goals match names exactly, suffixes such as
 * /real_time included.
 */
#include "goal_report.h"

#include <cstdio>

namespace bench {

void GoalReporter::ReportRuns(const std::vector<Run>& runs) {
  for (const Run& run : runs) {
    if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
    const double iterations = static_cast<double>(run.iterations);
    Times& t = times_[run.benchmark_name()];
    // Accumulated times are in seconds, so budgets compare directly whatever unit a case displays;
    // a repeated name overwrites.
    t.wall = run.real_accumulated_time / iterations;
    t.cpu = run.cpu_accumulated_time / iterations;
    for (const auto& [name, counter] : run.counters) t.counters[name] = counter.value;
  }
  ConsoleReporter::ReportRuns(runs);
}

bool GoalReporter::printGoals() const {
  bool complete = true;
  std::printf("\nGoals (ratio, at most the target):\n");
  for (const Goal& g : goals_) {
    auto pick = [&](const std::string& name, const std::string& counter, double& value) {
      auto it = times_.find(name);
      if (it == times_.end()) return false;
      if (!counter.empty()) {
        auto c = it->second.counters.find(counter);
        if (c == it->second.counters.end()) return false;
        value = c->second;
      } else {
        value = g.clock == Clock::Wall ? it->second.wall : it->second.cpu;
      }
      return true;
    };
    // Without a denominator the budget stays in bottom: 0.09 s against 0.120 prints 0.750.
    double top = 0.0, bottom = g.budget;
    const std::string& bottomCounter = g.denominatorCounter.empty() ? g.counter : g.denominatorCounter;
    if (!pick(g.numerator, g.counter, top) || (!g.denominator.empty() && !pick(g.denominator, bottomCounter, bottom)) ||
        bottom <= 0.0) {
      std::printf("  %-58s not run\n", g.name.c_str());
      // Only a goal without a usable ratio clears this; a missed target does not.
      complete = false;
      continue;
    }
    const double ratio = top / bottom;
    std::printf("  %-58s %7.3f  (target %.2f)  %s\n", g.name.c_str(), ratio, g.target,
                ratio <= g.target ? "met" : "NOT met");
  }
  return complete;
}

}  // namespace bench
