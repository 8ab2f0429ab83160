// A fresh temporary folder per test, removed when the test ends, and a guard
// that points the app's data folder at it for the test's duration.
#pragma once

#include <string>

namespace pel::test {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;
  const std::string& path() const { return path_; }
  // path() + "/" + name.
  std::string file(const std::string& name) const { return path_ + "/" + name; }

 private:
  std::string path_;
};

// Makes a TempFolder the app's data folder and rebinds the preference store to
// it; the previous data folder comes back afterwards.
class TempDataFolder : public TempFolder {
 public:
  TempDataFolder();
  ~TempDataFolder();

 private:
  std::string previous_;
};

}  // namespace pel::test
