// ShownWith: shows its Followers exactly while Leader is shown (in the
// hierarchy), so controls that sit elsewhere on the screen hide with the
// panel they belong to.
//
// It sits on an object that stays shown (hidden objects get no frame ticks)
// and copies the leader's state at screen open and on every frame tick.
// Without a Leader it is an error line at screen open and does nothing.
#pragma once

#include <vector>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {

class ShownWith : public Component {
 public:
  Object* Leader = nullptr;
  std::vector<Object*> Followers;

  static void describe(TypeBuilder<ShownWith>& t);

  void onScreenOpen() override;
  void onFrame() override;
};

}  // namespace pel
