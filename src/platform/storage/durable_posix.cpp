#include "platform/storage/durable.h"

namespace pel::files::detail {

// The folder flush before this call made the changes durable.
void persistChanges() {}

}  // namespace pel::files::detail
