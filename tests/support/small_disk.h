// A real, small file system for the tests of a full disk: a tmpfs of a few
// hundred KB mounted over a folder for the guard's lifetime (the folder's
// own content is hidden meanwhile and back afterwards).
//
// Mounting needs the right to mount (root, as in the project's test
// machines); without it mounted() is false and the test says why it skips.
// leaveFree(bytes) fills the disk with one filler file until only `bytes`
// (rounded down to whole blocks) are free; clear() removes every file.
#pragma once

#include <sys/mount.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace pel::test {

class SmallDisk {
 public:
  SmallDisk(std::string folder, std::uint64_t kilobytes) : folder_(std::move(folder)) {
    const std::string options = "size=" + std::to_string(kilobytes) + "k,mode=0700";
    mounted_ = ::mount("tmpfs", folder_.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, options.c_str()) == 0;
    if (!mounted_) why_ = std::strerror(errno);
  }
  ~SmallDisk() {
    if (mounted_) {
      clear();
      ::umount2(folder_.c_str(), MNT_DETACH);
    }
  }
  SmallDisk(const SmallDisk&) = delete;
  SmallDisk& operator=(const SmallDisk&) = delete;

  bool mounted() const { return mounted_; }
  // Why the mount failed.
  const std::string& why() const { return why_; }

  // Free bytes on the disk now.
  std::uint64_t freeBytes() const {
    struct statvfs info {};
    if (::statvfs(folder_.c_str(), &info) != 0) return 0;
    return std::uint64_t{info.f_bavail} * info.f_frsize;
  }

  // Grows the filler file until at most `bytes` are free.
  void leaveFree(std::uint64_t bytes) {
    const std::uint64_t available = freeBytes();
    if (available <= bytes) return;
    std::ofstream filler(folder_ + "/filler", std::ios::binary | std::ios::app);
    const std::vector<char> block(4096, 'f');
    for (std::uint64_t left = available - bytes; left > 0;) {
      const std::uint64_t n = left < block.size() ? left : block.size();
      filler.write(block.data(), static_cast<std::streamsize>(n));
      left -= n;
    }
  }

  // Removes everything on the disk.
  void clear() {
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(folder_, ec))
      std::filesystem::remove_all(entry.path(), ec);
  }

 private:
  std::string folder_;
  bool mounted_ = false;
  std::string why_;
};

}  // namespace pel::test
