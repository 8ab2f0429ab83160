// pelloria-layout-format [--check] FILE...
// Writes each screen layout in its written form (layout_form.h), or with
// --check only lists the files that are not in it. Exit codes: 0 all done (or
// all in form), 1 some file not in form (--check), 2 a file could not be read,
// parsed or written.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "layout_form.h"

namespace {

bool readFile(const std::string& path, std::string& text) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return static_cast<bool>(in) || in.eof();
}

// Replaces `path` through a file beside it, so a failed write leaves the old one.
bool writeFile(const std::string& path, const std::string& text) {
  const std::string temporary = path + ".tmp";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) || !out.flush()) {
      std::filesystem::remove(temporary);
      return false;
    }
  }
  std::error_code error;
  std::filesystem::rename(temporary, path, error);
  if (error) std::filesystem::remove(temporary);
  return !error;
}

}  // namespace

int main(int argc, char** argv) {
  bool check = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      check = true;
    } else {
      files.push_back(arg);
    }
  }
  if (files.empty()) {
    std::cerr << "usage: pelloria-layout-format [--check] FILE...\n";
    return 2;
  }
  int status = 0;
  for (const std::string& file : files) {
    std::string text;
    if (!readFile(file, text)) {
      std::cerr << file << ": cannot be read\n";
      status = 2;
      continue;
    }
    const auto written = pel::layout_form::format(text);
    if (!written) {
      std::cerr << file << ": not valid JSON\n";
      status = 2;
      continue;
    }
    if (*written == text) continue;
    if (check) {
      std::cerr << file << ": not in the layouts' written form; run pelloria-layout-format " << file << "\n";
      if (status == 0) status = 1;
    } else if (!writeFile(file, *written)) {
      std::cerr << file << ": cannot be written\n";
      status = 2;
    }
  }
  return status;
}
