/*
 * Dismisses a hint by deactivating the object it sits on.
 */
#include "screens/gallery/obj_hntImgAnmn.h"

#include "platform/runtime/object.h"

void obj_hntImgAnmn::describe(pel::TypeBuilder<obj_hntImgAnmn>& t) {
  t.op("onBtnPush", &obj_hntImgAnmn::onBtnPush);
}

void obj_hntImgAnmn::onBtnPush() { object().setActive(false); }
