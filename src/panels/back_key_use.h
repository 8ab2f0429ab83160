// BackKeyUse: tells the app shell that its screen has a use for the back
// key for as long as the screen is open (a screen whose own code answers
// the key: the scratch screen starts its picture again, a painter goes back
// to the gallery). See Input::addBackKeyUser.
#pragma once

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {

class BackKeyUse : public Component {
 public:
  static void describe(TypeBuilder<BackKeyUse>& t);

  void onCreated() override;
  void onDestroyed() override;
};

}  // namespace pel
