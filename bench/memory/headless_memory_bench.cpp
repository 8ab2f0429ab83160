// The headless app's peak resident memory (the kernel's high-water mark of
// the process, from wait4), one run a case:
//  - BM_IdleFrames/<screen>/<frames>: a screen left alone for that many
//    frames (every headless frame is drawn);
//  - BM_LongStep/<screen>: a recorded session of a few frames, one of them a
//    3,600 s step (the longest a session may hold).
// Counters: peak_mb, and the machine's load average while it ran. The goal:
// every case under 400 MB, and a long step no dearer than idle frames.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

extern char** environ;

namespace {

const char* const kScreens[] = {"S_Main", "S_fingerEdit", "S_Start"};

std::string scratchFolder(const std::string& name) {
  const std::string path = std::filesystem::temp_directory_path().string() + "/" + name + "-" +
                           std::to_string(::getpid());
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  return path;
}

// Runs the app with `args`; its peak resident memory in MB, or -1 when it
// did not run through.
double peakMegabytes(std::vector<std::string> args) {
  args.insert(args.begin(), PELLORIA_BINARY);
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  pid_t pid = 0;
  const int spawned = posix_spawn(&pid, PELLORIA_BINARY, &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return -1;
  int status = 0;
  rusage usage{};
  if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
  return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

void report(benchmark::State& state, double peak, double seconds) {
  if (peak < 0) {
    state.SkipWithError("the app did not run through");
    return;
  }
  state.SetIterationTime(seconds);
  double load[1] = {0.0};
  getloadavg(load, 1);
  state.counters["peak_mb"] = peak;
  state.counters["load_average"] = load[0];
}

void BM_IdleFrames(benchmark::State& state) {
  const std::string screen = kScreens[state.range(0)];
  const std::string frames = std::to_string(state.range(1));
  state.SetLabel(screen);
  for (auto _ : state) {
    const std::string data = scratchFolder("pelloria-memory-data");
    const auto start = std::chrono::steady_clock::now();
    const double peak = peakMegabytes({"--headless", "--frames", frames, "--scene", screen, "--data-dir", data});
    report(state, peak, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::filesystem::remove_all(data);
  }
}
BENCHMARK(BM_IdleFrames)
    ->ArgsProduct({{0, 1, 2}, {20000}})
    ->Unit(benchmark::kSecond)
    ->UseManualTime()
    ->Iterations(1);

void BM_LongStep(benchmark::State& state) {
  const std::string screen = kScreens[state.range(0)];
  state.SetLabel(screen);
  for (auto _ : state) {
    const std::string data = scratchFolder("pelloria-memory-data");
    const std::string session = data + "-session.txt";
    {
      std::ofstream out(session);
      out << "pelloria-session 2\n";
      for (int i = 0; i < 10; ++i) out << "dt 0.0166667\n";
      out << "dt 3600\n";
      for (int i = 0; i < 10; ++i) out << "dt 0.0166667\n";
    }
    const auto start = std::chrono::steady_clock::now();
    const double peak = peakMegabytes({"--headless", "--replay", session, "--scene", screen, "--data-dir", data});
    report(state, peak, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    std::filesystem::remove_all(data);
    std::filesystem::remove(session);
  }
}
BENCHMARK(BM_LongStep)->DenseRange(0, 2)->Unit(benchmark::kSecond)->UseManualTime()->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
