/*
 * Works with direct POSIX calls, which gives control over open flags, flushes and the order of
 * steps. Plain reads and writes go through openRegular(). replaceAtomically() instead fills a
 * temporary sibling with createDurably(), renames it with moveFile() and ends with syncFolderOf();
 * in that order the target name never points at bytes that were not flushed. Writes, flushes,
 * renames and unlinks announce themselves through before(), so a test can stop the process at a
 * chosen step.
 */
#include "platform/storage/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <random>

#include "platform/storage/durable.h"
#include "platform/storage/storage_log.h"

namespace pel::files {
namespace {

// These two must match the format string in temporarySibling(). If only one side changed,
// isTemporaryName() would no longer recognise the files a crash leaves.
constexpr std::string_view kTemporaryMark = ".tmp";
constexpr std::size_t kTemporaryDigits = 16;

StepHook& stepHook() {
  static StepHook hook = nullptr;
  return hook;
}

void before(Step step, const std::string& path) {
  if (StepHook hook = stepHook()) hook(step, path);
}

const char* kindOf(mode_t mode) {
  if (S_ISDIR(mode)) return "a folder";
  if (S_ISFIFO(mode)) return "a FIFO";
  if (S_ISCHR(mode) || S_ISBLK(mode)) return "a device";
  if (S_ISSOCK(mode)) return "a socket";
  return "of another kind";
}

// The result is always false, so a caller can log and fail in one return statement.
bool refuse(const std::string& path, mode_t mode) {
  log::error(storage_log::kNotARegularFile, path + " is " + kindOf(mode));
  return false;
}

// Opens `path` without ever waiting on it (a FIFO with no writer would block a
// plain open) and accepts it only when it is a regular file.
int openRegular(const std::string& path, int flags) {
  // The mode counts only when `flags` contains O_CREAT, as in writeWhole(); for reads it has no
  // effect.
  int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0600);
  if (fd < 0) return -1;
  struct stat st {};
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    if (S_ISREG(st.st_mode) == 0) refuse(path, st.st_mode);
    ::close(fd);
    return -1;
  }
  // Regular files never block; the flag only mattered for the open itself.
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  return fd;
}

bool readWhole(const std::string& path, std::string& out) {
  int fd = openRegular(path, O_RDONLY);
  if (fd < 0) return false;
  struct stat st {};
  ::fstat(fd, &st);
  std::string data;
  // The size is only a hint for the allocation. The loop runs until read() returns 0, so a file
  // that grows meanwhile is still read to its end.
  data.reserve(static_cast<size_t>(st.st_size));
  char buffer[65536];
  for (;;) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n < 0) {
      // A signal interrupted the call before it moved any bytes, so it can simply be repeated.
      if (errno == EINTR) continue;
      ::close(fd);
      return false;
    }
    if (n == 0) break;
    data.append(buffer, static_cast<size_t>(n));
  }
  ::close(fd);
  // `out` is assigned only after a complete read, which keeps the caller's value intact on
  // failure.
  out = std::move(data);
  return true;
}

// write() may take fewer bytes than asked, so the pointer and the remaining size advance by what
// it took: 10 bytes taken as 6 and then 4 need two rounds. The hook runs once before the loop,
// even when there is nothing to write.
bool writeAll(int fd, const std::string& path, const std::uint8_t* data, size_t size) {
  before(Step::Write, path);
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data += n;
    size -= static_cast<size_t>(n);
  }
  return true;
}

bool writeWhole(const std::string& path, const std::uint8_t* data, size_t size) {
  // Something that is not a regular file is refused before the open can
  // truncate or wait on it.
  struct stat st {};
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return refuse(path, st.st_mode);
  int fd = openRegular(path, O_WRONLY | O_CREAT | O_TRUNC);
  if (fd < 0) return false;
  bool ok = writeAll(fd, path, data, size);
  // close() stands first in the condition so that it runs even after a failed write; an error it
  // reports also counts as a failure.
  ok = (::close(fd) == 0) && ok;
  return ok;
}

std::string temporarySibling(const std::string& path) {
  static std::mt19937_64 rng{std::random_device{}()};
  char suffix[32];
  // Zero padding keeps the length fixed: 255 gives ".tmp00000000000000ff". The suffix is appended
  // to the full path, so the file lies in the target's folder and the rename stays within one
  // folder.
  std::snprintf(suffix, sizeof suffix, ".tmp%016llx", static_cast<unsigned long long>(rng()));
  return path + suffix;
}

bool unlinkFile(const std::string& path) {
  before(Step::Unlink, path);
  return ::unlink(path.c_str()) == 0;
}

// Creates `path` exclusively (an existing file or link there is an error, so
// no link is followed), writes `bytes` and flushes them; the file is removed
// again on failure.
bool createDurably(const std::string& path, std::span<const std::uint8_t> bytes) {
  int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return false;
  bool ok = writeAll(fd, path, bytes.data(), bytes.size());
  if (ok) {
    before(Step::Flush, path);
    ok = ::fsync(fd) == 0;
  }
  ok = (::close(fd) == 0) && ok;
  // Reached only when this call created the file, since a failed open has already returned. A file
  // that was there before is therefore not removed here.
  if (!ok) unlinkFile(path);
  return ok;
}

}  // namespace

bool readText(const std::string& path, std::string& text) { return readWhole(path, text); }

bool readBytes(const std::string& path, std::vector<std::uint8_t>& bytes) {
  std::string data;
  if (!readWhole(path, data)) return false;
  bytes.assign(data.begin(), data.end());
  return true;
}

bool writeText(const std::string& path, std::string_view text) {
  return writeWhole(path, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool writeBytes(const std::string& path, std::span<const std::uint8_t> bytes) {
  return writeWhole(path, bytes.data(), bytes.size());
}

bool replaceAtomically(const std::string& path, std::span<const std::uint8_t> bytes) {
  struct stat st {};
  // stat() follows links, so a link to a regular file passes this test; the rename then replaces
  // the link itself and leaves its target alone.
  if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return refuse(path, st.st_mode);
  const std::string temp = temporarySibling(path);
  if (!createDurably(temp, bytes)) return false;
  if (!moveFile(temp, path)) {
    unlinkFile(temp);
    return false;
  }
  // The rename has already happened, so the outcome of the folder flush does not change the
  // result.
  syncFolderOf(path);
  return true;
}

bool replaceAtomically(const std::string& path, std::string_view text) {
  return replaceAtomically(
      path, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
}

bool writeNewDurably(const std::string& path, std::span<const std::uint8_t> bytes) {
  // pathTaken() also sees a dangling link, which the exclusive create would otherwise fail on.
  // Unlike in replaceAtomically(), the old content is gone before the new is written.
  if (pathTaken(path) && !unlinkFile(path)) return false;
  return createDurably(path, bytes);
}

void syncFolderOf(const std::string& path) {
  std::string folder = std::filesystem::path(path).parent_path().string();
  // A bare file name has no parent path, so its folder is the working directory.
  if (folder.empty()) folder = ".";
  before(Step::Flush, folder);
  int dirfd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dirfd >= 0) {
    ::fsync(dirfd);
    ::close(dirfd);
  }
  detail::persistChanges();
}

bool isTemporaryName(std::string_view fileName) {
  // Something must stand before the mark: "a.tmp" with 16 digits has 21 characters and passes,
  // ".tmp" with 16 digits has 20 and does not.
  if (fileName.size() <= kTemporaryMark.size() + kTemporaryDigits) return false;
  const std::string_view tail = fileName.substr(fileName.size() - kTemporaryMark.size() - kTemporaryDigits);
  if (!tail.starts_with(kTemporaryMark)) return false;
  for (char c : tail.substr(kTemporaryMark.size())) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

int removeTemporaries(const std::string& folder) {
  namespace fs = std::filesystem;
  std::error_code ec;
  // The paths are collected first and unlinked afterwards, so the walk does not run over folders
  // that are changing.
  std::vector<std::string> found;
  for (fs::recursive_directory_iterator it(folder, fs::directory_options::skip_permission_denied, ec), end;
       !ec && it != end; it.increment(ec)) {
    // is_regular_file() follows links, so the separate symlink test is what leaves links out.
    if (it->is_regular_file(ec) && !it->is_symlink(ec) && isTemporaryName(it->path().filename().string()))
      found.push_back(it->path().string());
  }
  int removed = 0;
  for (const std::string& path : found) {
    if (unlinkFile(path)) ++removed;
  }
  if (removed > 0) log::info(storage_log::kCrashLeftoversRemoved, std::to_string(removed));
  return removed;
}

bool createFolder(const std::string& path) {
  if (path.empty()) return false;
  // Each missing folder on the way is made private to the owner.
  for (std::size_t end = path.find('/', 1);; end = path.find('/', end + 1)) {
    // "/a/b" is made as "/a" and then "/a/b". The search starts at index 1 because a leading slash
    // would otherwise yield an empty part.
    const std::string part = path.substr(0, end);
    if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) return false;
    if (end == std::string::npos) break;
  }
  // mkdir() reports EEXIST for a file of that name as well, so this test decides whether it really
  // is a folder.
  return folderExists(path);
}

bool deleteFile(const std::string& path) { return unlinkFile(path); }

bool moveFile(const std::string& from, const std::string& to) {
  before(Step::Rename, to);
  return ::rename(from.c_str(), to.c_str()) == 0;
}

bool fileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool folderExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool pathTaken(const std::string& path) {
  struct stat st {};
  // lstat() looks at the link itself, so a dangling link counts here but not in fileExists().
  return ::lstat(path.c_str(), &st) == 0;
}

void setStepHook(StepHook hook) { stepHook() = hook; }

}  // namespace pel::files
