// obj_hntImgAnmn: a hint picture that the user taps away.
//
// onBtnPush() (a tap on the picture) hides the component's own screen
// object. Its screen-open hook and frame ticks do nothing.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class obj_hntImgAnmn : public pel::Component {
 public:
  static void describe(pel::TypeBuilder<obj_hntImgAnmn>& t);

  void onBtnPush();
};
