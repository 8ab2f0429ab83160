// obj_painterLink: the gallery header's way into the mask painter; onOpen
// asks for the screen m_sceneName (the painter screen "S_paint").
#pragma once

#include <string>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

class obj_painterLink : public pel::Component {
 public:
  std::string m_sceneName = "S_paint";
  void onOpen();
  static void describe(pel::TypeBuilder<obj_painterLink>& t);
};
