// Registers the advertising components (obj_Ad, obj_adIS) by name, so
// screen layouts can hold them. Safe to call more than once.
#pragma once

namespace pel {

void registerAdsTypes();

}  // namespace pel
