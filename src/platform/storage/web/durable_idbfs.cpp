// In the browser the data folder is an IDBFS mount: files live in memory and
// reach IndexedDB only when the file system is synced. Every durable change
// (the folder flush that ends it) asks the page for a sync
// (Module.pelloriaPersist, defined in the page's start-up script, which runs
// one sync at a time and one more when asked again meanwhile), so a reload
// or a closed tab finds the preferences, save pairs and scratch states as
// last written.
#include "platform/storage/durable.h"

#include <emscripten.h>

namespace pel::files::detail {

void persistChanges() {
  EM_ASM({
    if (Module.pelloriaPersist) Module.pelloriaPersist();
  });
}

}  // namespace pel::files::detail
