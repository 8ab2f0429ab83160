#include "app/register_types.h"

#include "app/test_card.h"
#include "platform/runtime/registry.h"

namespace pel::app {

void registerAllTypes() {
  Registry::add<app_TestCard>("app_TestCard");
}

}  // namespace pel::app
