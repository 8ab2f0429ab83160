/*
 * Holds at most one import between the code that offers it and the screen that takes it.
 */
#include "pictures/pending_import.h"

namespace pel::own {

namespace {
std::optional<Import>& waiting() {
  static std::optional<Import> import;
  return import;
}
}  // namespace

void offerImport(Import picture) { waiting() = std::move(picture); }

bool importWaiting() { return waiting().has_value(); }

std::optional<Import> takeImport() {
  std::optional<Import> taken = std::move(waiting());
  // Moving from an optional leaves it holding a value, so without this importWaiting() would stay
  // true.
  waiting().reset();
  return taken;
}

}  // namespace pel::own
