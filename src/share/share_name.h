// The name a shared picture or film takes where the platform keeps it under
// a name of its own (the browser's download, platform/share/share_sheet.h):
// "pelloria-<subject>-<YYYYMMDD>-<HHMMSS>" on the device's local clock
// (state/wall_clock.h), so shares of different pictures or times do not
// take each other's names. pictureShareName(what) names a share of the
// picture now selected (util_SaveData's g_selectItemID): the subject is its
// item id, followed by "-" and `what` when given ("100003-artwork").
#pragma once

#include <string>
#include <string_view>

namespace pel {

std::string shareName(std::string_view subject);
std::string pictureShareName(std::string_view what = {});

}  // namespace pel
