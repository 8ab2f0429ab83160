// The runtime's log codes: objects, the type registry, resources and tasks
// (see platform/log/log.h). The detail names the object, type, operation or
// resource. Layout reading has its own codes (layout_log.h).
#pragma once

#include "platform/log/log.h"

#define PEL_RUNTIME_LOG(X)                                                             \
  X(kRootWithoutScreen, "an object that belongs to no screen cannot become a root")    \
  X(kCloneWithoutLayout, "an object not built from a layout cannot be cloned")         \
  X(kCloneWithoutParent, "a clone needs a parent or a screen")                         \
  X(kNoSuchOperation, "a component has no such operation")                             \
  X(kArgumentDoesNotFit, "an operation's argument does not fit")                       \
  X(kNoSuchField, "a component has no such field")                                     \
  X(kNoLoader, "no resource loader for the type asked for")                            \
  X(kResourceNotFound, "resource not found")                                           \
  X(kResourceNotLoaded, "resource could not be loaded")                                \
  X(kTaskFailed, "a task failed")

namespace pel::runtime_log {
PEL_LOG_CODES("runtime", PEL_RUNTIME_LOG)
}  // namespace pel::runtime_log
