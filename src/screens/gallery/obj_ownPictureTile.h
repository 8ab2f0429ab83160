// obj_ownPictureTile: the tile of one of the player's own pictures in the
// gallery, made by obj_ownPicturesPage from its template. onBtnPush() (the
// tile's button) opens the picture, onDelete() (its delete button) asks
// whether to delete it. m_savedMark (optional) shows whether it has a saved
// scratch state.
#pragma once

#include <cstdint>

#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"

namespace pel {
class Object;
}  // namespace pel
class obj_ownPicturesPage;

class obj_ownPictureTile : public pel::Component {
 public:
  std::int32_t m_itemID = 0;
  obj_ownPicturesPage* m_page = nullptr;
  pel::Object* m_savedMark = nullptr;

  static void describe(pel::TypeBuilder<obj_ownPictureTile>& t);

  void onBtnPush();
  void onDelete();
};
