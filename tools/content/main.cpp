// pelloria_content <output-folder>
//
// Writes every generated picture of the app as <output-folder>/<path>.png
// and every generated sound as <output-folder>/<path>.wav.
// The files depend only on this program: running it twice gives the same
// bytes. Jobs run on a few threads; each writes its own files.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "app_icons.h"
#include "brushes.h"
#include "covers.h"
#include "patterns.h"
#include "png_writer.h"
#include "sounds.h"
#include "ui_sprites.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <output-folder>\n", argv[0]);
    return 2;
  }
  const std::string root = argv[1];
  std::vector<content::PictureJob> jobs;
  // The list deduces one function-pointer type, so a new job maker must also take no arguments and
  // return a vector of PictureJob.
  for (auto* make : {content::coverJobs, content::patternJobs, content::brushJobs, content::uiJobs,
                     content::appIconJobs}) {
    std::vector<content::PictureJob> more = make();
    jobs.insert(jobs.end(), more.begin(), more.end());
  }

  std::atomic<size_t> nextJob{0};
  std::atomic<int> written{0};
  std::mutex errorsLock;
  std::vector<std::string> errors;
  auto worker = [&] {
    // The atomic post-increment hands each index to one worker. With 3 jobs and 2 threads, 0, 1
    // and 2 are each taken once, and a worker stops when it draws 3 or more.
    for (size_t i = nextJob++; i < jobs.size(); i = nextJob++) {
      for (const content::Picture& pic : jobs[i]()) {
        std::string error;
        const std::string base = root + "/" + pic.path;
        bool ok = content::writePng(base + ".png", pic.image.width(), pic.image.height(), pic.image.rgba8(), error);
        // Runs only after the PNG is written. Both files count as one picture, and a failure of
        // either is reported as one error.
        if (ok && pic.sliceBorder > 0) ok = content::writeSliceImport(base + ".import.json", pic.sliceBorder, error);
        if (ok) {
          ++written;
        } else {
          std::lock_guard<std::mutex> lock(errorsLock);
          errors.push_back(error);
        }
      }
    }
  };
  // hardware_concurrency() may return 0 when the count is unknown; the clamp then still gives one
  // worker.
  const unsigned threads = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  std::vector<std::thread> pool;
  // Starts at 1 because the main thread works too: 8 threads means 7 in the pool.
  for (unsigned t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  // Joining first lets the code below use `errors` without the lock.
  for (std::thread& t : pool) t.join();

  for (const content::Sound& sound : content::sounds()) {
    std::string error;
    if (content::writeFile(root + "/" + sound.path + ".wav", sound.wav, error))
      ++written;
    else
      errors.push_back(error);
  }

  // Threads finish in varying order; sorting keeps the report the same between runs.
  std::sort(errors.begin(), errors.end());
  for (const std::string& e : errors) std::fprintf(stderr, "pelloria_content: %s\n", e.c_str());
  std::printf("pelloria_content: wrote %d pictures and sounds to %s\n", written.load(), root.c_str());
  return errors.empty() ? 0 : 1;
}
