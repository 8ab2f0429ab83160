/*
 * Calls the registration function of each subsystem in turn, then adds the shell's own
 * app_TestCard to the Registry directly.
 */
#include "app/register_types.h"

#include "ads/register_types.h"
#include "app/test_card.h"
#include "engine/register_types.h"
#include "panels/register_types.h"
#include "painter/register_types.h"
#include "platform/physics/register_types.h"
#include "platform/render/register_types.h"
#include "platform/runtime/registry.h"
#include "platform/ui/register_types.h"
#include "screens/gallery/register_types.h"
#include "screens/scratch/register_types.h"
#include "view/register_types.h"

namespace pel::app {

// A further subsystem needs its call added here, with its header above, before this function
// registers its types.
void registerAllTypes() {
  registerRenderTypes();
  registerUiTypes();
  registerPhysicsTypes();
  registerViewTypes();
  registerEngineTypes();
  registerPanelTypes();
  registerAdsTypes();
  registerGalleryTypes();
  registerScratchScreenTypes();
  registerPainterTypes();
  Registry::add<app_TestCard>("app_TestCard");
}

}  // namespace pel::app
