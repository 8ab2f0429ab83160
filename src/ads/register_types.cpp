/*
 * Enters the ad component types in the registry under their class names.
 */
#include "ads/register_types.h"

#include "ads/obj_Ad.h"
#include "ads/obj_adIS.h"

namespace pel {

void registerAdsTypes() {
  pel::Registry::add<obj_Ad>("obj_Ad");
  pel::Registry::add<obj_adIS>("obj_adIS");
}

}  // namespace pel
