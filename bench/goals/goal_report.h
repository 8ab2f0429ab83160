// The goals a benchmark run is judged by: each a ratio of two cases of the
// same run (or of one case and a fixed budget), printed after the run with
// its target.
#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

namespace bench {

// Which time of a case a goal reads.
enum class Clock { Wall, Cpu };

struct Goal {
  std::string name;
  std::string numerator;    // benchmark name
  std::string denominator;  // benchmark name, or empty for a budget
  Clock clock = Clock::Wall;
  double budget = 0.0;      // seconds, when there is no denominator
  double target = 1.0;      // the ratio must be at most this
  std::string counter;      // a counter of both cases instead of their times
  std::string denominatorCounter = {};  // the denominator's counter, when it is another
};

// Collects every case's times and counters while passing them to the
// console, then prints the goals.
class GoalReporter : public benchmark::ConsoleReporter {
 public:
  explicit GoalReporter(std::vector<Goal> goals) : goals_(std::move(goals)) {}
  void ReportRuns(const std::vector<Run>& runs) override;
  // Prints one line per goal; false when a goal's cases did not run.
  bool printGoals() const;

 private:
  struct Times {
    double wall = 0.0;  // seconds per iteration
    double cpu = 0.0;
    std::map<std::string, double> counters;
  };
  std::vector<Goal> goals_;
  std::map<std::string, Times> times_;
};

}  // namespace bench
