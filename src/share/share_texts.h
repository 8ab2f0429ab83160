// The texts handed to the share sheet with a screenshot and the store link:
// one per screen that shares, each exactly as the user's post shows it.
#pragma once

#include <string_view>

namespace pel {

// The gallery's.
inline constexpr std::string_view kGalleryShareText = "#Vantrel #Pelloria";
// The scratch screen's, which the painter screens, the artwork export and the film share too.
inline constexpr std::string_view kScratchShareText = "#Quorrix #Pelloria";

}  // namespace pel
