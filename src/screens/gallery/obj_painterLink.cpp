/*
 * Loads the scene named in the layout, so one button can lead to any screen.
 */
#include "screens/gallery/obj_painterLink.h"

#include "platform/runtime/engine.h"

void obj_painterLink::describe(pel::TypeBuilder<obj_painterLink>& t) {
  t.field("m_sceneName", &obj_painterLink::m_sceneName).op("onOpen", &obj_painterLink::onOpen);
}

void obj_painterLink::onOpen() { pel::Engine::current().loadScene(m_sceneName); }
