// Registers the UI toolkit's components under their type names, so layouts
// can describe them: RectTransform, Canvas, CanvasScaler, Image, Text,
// Button, Slider, PointerRelay. Safe to call more than once.
#pragma once

namespace pel {

void registerUiTypes();

}  // namespace pel
