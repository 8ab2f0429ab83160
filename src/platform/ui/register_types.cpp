/*
 * Ties each UI component class to the name that layouts use for it.
 */
#include "platform/ui/register_types.h"

#include "platform/runtime/registry.h"
#include "platform/ui/aspect_layout.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_scaler.h"
#include "platform/ui/closes_gap.h"
#include "platform/ui/even_row.h"
#include "platform/ui/image.h"
#include "platform/ui/pointer_relay.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"

namespace pel {

// The strings are separate from the C++ class names: renaming a class leaves layouts working,
// while changing a string breaks the layouts that use it. A new component needs its line here
// before layouts can name it.
void registerUiTypes() {
  Registry::add<RectTransform>("RectTransform");
  Registry::add<Canvas>("Canvas");
  Registry::add<CanvasScaler>("CanvasScaler");
  Registry::add<Image>("Image");
  Registry::add<Text>("Text");
  Registry::add<Button>("Button");
  Registry::add<Slider>("Slider");
  Registry::add<PointerRelay>("PointerRelay");
  Registry::add<AspectLayout>("AspectLayout");
  Registry::add<WideRect>("WideRect");
  Registry::add<EvenRow>("EvenRow");
  Registry::add<ClosesGap>("ClosesGap");
}

}  // namespace pel
