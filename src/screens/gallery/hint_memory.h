// HintMemory: a hint that, once tapped away, stays away in later visits
// and runs.
//
// On the hint's own object. remember() (bound to the hint's tap beside
// obj_hntImgAnmn.onBtnPush) stores 1 under the preference Key and persists
// the store; when the component is created and the preference holds 1, it
// hides its object, so the screen opens without the hint. An empty Key
// remembers nothing.
#pragma once

#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class HintMemory : public pel::Component {
 public:
  std::string Key;

  static void describe(pel::TypeBuilder<HintMemory>& t);

  void onCreated() override;
  void remember();
};
