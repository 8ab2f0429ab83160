// The renderer's log codes: every line the renderer writes, by code (see
// platform/log/log.h). The detail names the object and the values involved.
#pragma once

#include "platform/log/log.h"

// One entry pairs a code's name with its fixed text, and whoever expands the list supplies the
// macro X that turns the pair into code. Entries have no separators, so X must bring its own. The
// backslashes join the list into one logical line: an entry without one cuts off those below it,
// the last entry must not have one, and a // comment inside would swallow the rest. Quotes within
// a text need escaping, as in kMaterialWithoutShader. Values that vary belong in the detail passed
// at the call, such as "0 x 5 is outside 1 .. 4096" with kTargetSizeInvalid.
#define PEL_RENDER_LOG(X)                                                                       \
  X(kNoContext, "no current graphics context")                                                 \
  X(kContextSetupFailed, "the graphics context cannot be set up")                              \
  X(kScreenSizeInvalid, "the headless screen size must be positive")                           \
  X(kScreenTooLarge, "the headless screen exceeds the driver's limit")                         \
  X(kScreenIncomplete, "the headless screen framebuffer is incomplete")                        \
  X(kShaderUnreadable, "shader file cannot be read")                                           \
  X(kShaderMalformed, "shader source is malformed")                                            \
  X(kShaderCompileFailed, "shader stage failed to compile")                                    \
  X(kShaderLinkFailed, "shader failed to link")                                                \
  X(kMaterialWithoutShader, "material needs an object with a \"shader\" path")                \
  X(kMaterialPropertiesDropped, "material has properties that do not fit; they are left out") \
  X(kImportNotObject, "import file is not a JSON object")                                      \
  X(kImportKeyRefused, "import setting is unknown or does not fit")                            \
  X(kMeshAttributeCount, "mesh attribute count does not match its vertices; it is not used")  \
  X(kMeshIndexCount, "mesh index count is not a multiple of 3")                                \
  X(kMeshIndexPastEnd, "mesh index points past its vertices")                                  \
  X(kTextureSizeInvalid, "texture size is outside the driver's range")                         \
  X(kTextureNotReadable, "texture is not readable")                                            \
  X(kTextureReadBackFailed, "texture cannot be read back")                                     \
  X(kPixelCountMismatch, "pixel data does not match the size")                                 \
  X(kReadFromReleasedTarget, "readPixels from a render target that was released")              \
  X(kReadFromDestroyedTarget, "readPixels from a render target that no longer exists")         \
  X(kReadOutOfBounds, "readPixels is out of bounds")                                           \
  X(kTargetSizeInvalid, "render target size is outside the driver's range")                    \
  X(kTargetIncomplete, "render target is incomplete")                                          \
  X(kTargetInvalid, "render target is not valid")                                              \
  X(kStencilRefused, "render target cannot take a stencil")                                    \
  X(kSpriteWithoutTexture, "a sprite needs a texture")                                         \
  X(kSpriteRectOutside, "sprite rectangle reaches outside its texture")                        \
  X(kSpritePixelsPerUnit, "sprite pixels per unit must be positive")                           \
  X(kScreenshotWithoutEngine, "screenshot asked for without a running engine")                 \
  X(kScreenshotNotWritten, "screenshot cannot be written")                                    \
  X(kCaptureRegionOffScreen, "screen capture region lies off the screen")

namespace pel::render_log {
// The list is passed by name: without parentheses after it, PEL_RENDER_LOG is not expanded here
// but left for PEL_LOG_CODES to apply. The codes land in this namespace, which is why callers
// write render_log::kNoContext. A new code therefore needs just its entry in the list above, and
// renaming one means changing its callers as well.
PEL_LOG_CODES("render", PEL_RENDER_LOG)
}  // namespace pel::render_log
