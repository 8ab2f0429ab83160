// Fuzzes the preference store's loader with arbitrary files. Whatever the file
// holds, loading must not crash; a store that loaded must persist and load
// again to the same file text, and a damaged file must be moved aside.
#include <cstdlib>
#include <string>

#include "fuzz_support.h"
#include "platform/storage/preferences.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  fuzz::setUp();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
  const std::string file = fuzz::tempFolder() + "/preferences.json";
  for (const char* extra : {"", ".last", ".damaged"}) pel::files::deleteFile(file + extra);
  pel::files::writeText(file, std::string_view(reinterpret_cast<const char*>(bytes), size));

  pel::Preferences store(file);
  if (!store.load()) {
    if (pel::files::fileExists(file)) std::abort();  // a damaged file never stays in place
    return 0;
  }
  if (!store.save()) std::abort();
  std::string saved;
  if (!pel::files::readText(file, saved)) std::abort();
  pel::Preferences reloaded(file);
  if (!reloaded.load() || !reloaded.save()) std::abort();
  std::string again;
  if (!pel::files::readText(file, again) || again != saved) std::abort();
  return 0;
}
