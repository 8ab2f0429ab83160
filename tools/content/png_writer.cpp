/*
 * Writes generated files to disk and reports failure through a bool and an error text. PNG rows
 * are streamed through libpng into a ".part" file beside the target, which takes the final name
 * only once the data is flushed and the file closed. The other two writers open the target
 * directly.
 */
#include "png_writer.h"

#include <png.h>

#include <cstdio>
#include <filesystem>
#include <memory>

namespace content {
namespace {

constexpr int kZlibLevel = 6;

struct FileCloser {
  void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

bool writePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba, std::string& error) {
  // The cast comes first so that the product is computed as size_t rather than int. A 720 × 1080
  // picture needs 3,110,400 bytes.
  if (rgba.size() != static_cast<size_t>(width) * height * 4) {
    error = path + ": pixel buffer does not match " + std::to_string(width) + "x" + std::to_string(height);
    return false;
  }
  std::error_code ec;
  const std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  const std::string temp = path + ".part";
  std::unique_ptr<std::FILE, FileCloser> file(std::fopen(temp.c_str(), "wb"));
  if (!file) {
    error = path + ": cannot open for writing";
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!png || !info) {
    png_destroy_write_struct(&png, nullptr);
    error = path + ": libpng set-up failed";
    return false;
  }
  // With no error handler passed above, libpng reports errors by jumping back here with a nonzero
  // value. The jump stays within this function, so the file handle is still closed by its owner on
  // return.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = path + ": libpng write failed";
    return false;
  }
  png_init_io(png, file.get());
  png_set_compression_level(png, kZlibLevel);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  for (int y = 0; y < height; ++y) png_write_row(png, rgba.data() + static_cast<size_t>(y) * width * 4);
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // The rows went through stdio's buffer, so a full disk may show up only at this flush.
  if (std::fflush(file.get()) != 0) {
    error = path + ": write failed";
    return false;
  }
  // Close before renaming, because Windows does not rename a file that is held open this way.
  file.reset();
  std::filesystem::rename(temp, target, ec);
  if (ec) {
    error = path + ": " + ec.message();
    return false;
  }
  return true;
}

bool writeSliceImport(const std::string& path, int border, std::string& error) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  const int written = std::fprintf(file, "{\"border\": [%d, %d, %d, %d]}\n", border, border, border, border);
  // fclose stands first so that the file is closed even when fprintf failed; it also flushes, so
  // its result counts.
  const bool ok = std::fclose(file) == 0 && written > 0;
  if (!ok) error = "cannot write " + path;
  return ok;
}

bool writeFile(const std::string& path, const std::vector<uint8_t>& bytes, std::string& error) {
  std::error_code ec;
  const std::filesystem::path target(path);
  if (target.has_parent_path()) std::filesystem::create_directories(target.parent_path(), ec);
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) {
    error = "cannot write " + path;
    return false;
  }
  // An empty `bytes` compares 0 with 0 and succeeds, leaving an empty file.
  const bool wrote = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
  const bool ok = std::fclose(file) == 0 && wrote;
  if (!ok) error = "cannot write " + path;
  return ok;
}

}  // namespace content
