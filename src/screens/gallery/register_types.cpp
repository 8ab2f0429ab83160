/*
 * Ties the component classes of the start and gallery screens to the names by which layouts find
 * them. The work is one flat list, run through registerGalleryTypes, with no state of its own
 * here. Each name is a string written beside its class, and the compiler does not check that the
 * two agree.
 */
#include "screens/gallery/register_types.h"

#include "platform/runtime/registry.h"
#include "screens/gallery/go_Main.h"
#include "screens/gallery/go_Start.h"
#include "screens/gallery/obj_adPanel.h"
#include "screens/gallery/hint_memory.h"
#include "screens/gallery/sibling_apps.h"
#include "screens/gallery/obj_hntImgAnmn.h"
#include "screens/gallery/obj_ownPictureEditor.h"
#include "screens/gallery/obj_ownPictureTile.h"
#include "screens/gallery/obj_ownPicturesPage.h"
#include "screens/gallery/obj_pageSwipe.h"
#include "screens/gallery/obj_painterLink.h"
#include "screens/gallery/obj_reviewPanel.h"
#include "screens/gallery/obj_selectItemPanel.h"
#include "screens/gallery/obj_showGetBonusPanel.h"
#include "screens/gallery/obj_tilePager.h"
#include "screens/gallery/obj_useKeyKakuninnPanel.h"
#include "screens/gallery/util_anmnCallBack.h"

namespace pel {

// Renaming a class does not change its string, and changing a string cuts off layouts that still
// use the old one. A new component for these screens needs both its header above and a line here.
void registerGalleryTypes() {
  pel::Registry::add<go_Start>("go_Start");
  pel::Registry::add<go_Main>("go_Main");
  pel::Registry::add<obj_selectItemPanel>("obj_selectItemPanel");
  pel::Registry::add<obj_tilePager>("obj_tilePager");
  pel::Registry::add<obj_pageSwipe>("obj_pageSwipe");
  pel::Registry::add<obj_useKeyKakuninnPanel>("obj_useKeyKakuninnPanel");
  pel::Registry::add<obj_showGetBonusPanel>("obj_showGetBonusPanel");
  pel::Registry::add<obj_reviewPanel>("obj_reviewPanel");
  pel::Registry::add<obj_adPanel>("obj_adPanel");
  pel::Registry::add<obj_hntImgAnmn>("obj_hntImgAnmn");
  pel::Registry::add<HintMemory>("HintMemory");
  pel::Registry::add<SiblingApps>("SiblingApps");
  pel::Registry::add<util_anmnCallBack>("util_anmnCallBack");
  pel::Registry::add<obj_painterLink>("obj_painterLink");
  pel::Registry::add<obj_ownPicturesPage>("obj_ownPicturesPage");
  pel::Registry::add<obj_ownPictureTile>("obj_ownPictureTile");
  pel::Registry::add<obj_ownPictureEditor>("obj_ownPictureEditor");
}

}  // namespace pel
