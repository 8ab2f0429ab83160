/*
 * Keeps a texture's pixels in memory beside the GPU copy. Writers such as setPixel, setRgba8 and
 * readPixels change only the memory side, and apply() uploads it whole, so a change shows only
 * after that call. apply() can also drop the memory copy; reading and writing are then refused
 * until reinitialize() allocates a new one. Pixels are stored as 8-bit or half-float RGBA, and
 * 8-bit data going in or out of the latter is converted through tables.
 */
#include "platform/render/readable_texture.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include <glm/gtc/packing.hpp>

#include "platform/render/render_log.h"
#include "platform/render/detail/gles.h"
#include "platform/render/detail/read_back.h"
#include "platform/render/graphics_context.h"
#include "platform/render/render_target.h"

namespace pel {
namespace {
// Rounds to the nearest step: 0.5 becomes 127.5 and then 128. Clamping first keeps the result
// within a byte.
std::uint8_t toByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }

std::string sizeText(int w, int h) { return std::to_string(w) + " x " + std::to_string(h); }

// The half float of each 8-bit step, and the 8-bit step of every half float
// (rounded and clamped; NaN as 0): 8-bit pixels convert by table lookups.
const std::array<std::uint16_t, 256>& halfOfByte() {
  // A static local is filled once, on first use, and C++ makes that initialization thread-safe.
  static const std::array<std::uint16_t, 256> table = [] {
    std::array<std::uint16_t, 256> t{};
    for (int i = 0; i < 256; ++i) t[static_cast<std::size_t>(i)] = glm::packHalf1x16(static_cast<float>(i) / 255.0f);
    return t;
  }();
  return table;
}

const std::vector<std::uint8_t>& byteOfHalf() {
  static const std::vector<std::uint8_t> table = [] {
    // One entry for each 16-bit pattern, so a lookup needs no range check.
    std::vector<std::uint8_t> t(65536);
    for (std::size_t h = 0; h < t.size(); ++h) {
      const float v = glm::unpackHalf1x16(static_cast<std::uint16_t>(h));
      // NaN passes through clamp unchanged and has no defined rounding, so it is caught before
      // toByte.
      t[h] = std::isnan(v) ? 0 : toByte(v);
    }
    return t;
  }();
  return table;
}

int maxTextureSize() {
  // Stays 0 if the query sets nothing, and sizeFits then refuses any size.
  GLint size = 0;
  glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
  return size;
}

// Whether a texture of this size can be made now; false after an error line.
bool sizeFits(int width, int height) {
  // Tested first, because the size limit can only be asked of a current context.
  if (!GraphicsContext::current()) {
    log::error(render_log::kNoContext, "texture " + sizeText(width, height));
    return false;
  }
  const int limit = maxTextureSize();
  if (width <= 0 || height <= 0 || width > limit || height > limit) {
    log::error(render_log::kTextureSizeInvalid, sizeText(width, height) + " is outside 1 .. " + std::to_string(limit));
    return false;
  }
  return true;
}
}  // namespace

std::shared_ptr<ReadableTexture> ReadableTexture::create(int width, int height, TextureFormat format) {
  std::shared_ptr<ReadableTexture> texture(new ReadableTexture());
  texture->format_ = format;
  // On failure the texture is still returned, without storage, so callers must look at its size
  // and not for null.
  if (texture->allocate(width, height)) texture->apply();
  return texture;
}

std::shared_ptr<ReadableTexture> ReadableTexture::fromRgba8(int width, int height, std::vector<std::uint8_t> rgba8,
                                                            FilterMode filter, WrapMode wrap, bool keepReadable) {
  std::shared_ptr<ReadableTexture> texture(new ReadableTexture());
  if (!sizeFits(width, height)) return texture;
  const std::size_t expected = static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4;
  if (rgba8.size() != expected) {
    log::error(render_log::kPixelCountMismatch,
               std::to_string(rgba8.size()) + " bytes for a texture of " + sizeText(width, height));
    return texture;
  }
  // Size, pixels and sampling are all set before apply(), which uploads with them.
  texture->setSize(width, height);
  texture->pixels_ = std::move(rgba8);
  texture->setFilterMode(filter);
  texture->setWrapMode(wrap);
  // Unless the caller wants to keep it readable, the memory copy is released once uploaded.
  texture->apply(!keepReadable);
  return texture;
}

bool ReadableTexture::allocate(int width, int height) {
  // Checked before anything changes, so a refused size leaves the old size and pixels in place.
  if (!sizeFits(width, height)) return false;
  setSize(width, height);
  // All pixels start at zero, transparent black; earlier contents are not carried over.
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * bytesPerPixel(), 0);
  // This makes a texture usable again after apply() dropped its pixels.
  readable_ = true;
  return true;
}

bool ReadableTexture::reinitialize(int width, int height) { return allocate(width, height); }

bool ReadableTexture::checkReadable(const char* what) const {
  if (readable_) return true;
  log::error(render_log::kTextureNotReadable, what);
  return false;
}

glm::vec4 ReadableTexture::getPixel(int x, int y) const {
  if (!readable_ || width() == 0 || height() == 0) return glm::vec4(0.0f);
  // Coordinates outside are moved to the nearest edge, so x = -3 reads column 0; setPixel ignores
  // them instead.
  x = std::clamp(x, 0, width() - 1);
  y = std::clamp(y, 0, height() - 1);
  // Rows follow each other without padding: at width 10 in RGBA8, pixel (3, 2) starts at (2 * 10 +
  // 3) * 4 = 92.
  const std::size_t at = (static_cast<std::size_t>(y) * width() + x) * bytesPerPixel();
  if (format_ == TextureFormat::RGBA8) {
    const std::uint8_t* p = &pixels_[at];
    return glm::vec4(p[0], p[1], p[2], p[3]) / 255.0f;
  }
  std::uint64_t packed;
  // Copied because a byte buffer may not be read through a 64-bit pointer under the aliasing
  // rules.
  std::memcpy(&packed, &pixels_[at], sizeof packed);
  return glm::unpackHalf4x16(packed);
}

void ReadableTexture::setPixel(int x, int y, const glm::vec4& color) {
  if (!checkReadable("setPixel") || x < 0 || y < 0 || x >= width() || y >= height()) return;
  const std::size_t at = (static_cast<std::size_t>(y) * width() + x) * bytesPerPixel();
  if (format_ == TextureFormat::RGBA8) {
    for (int c = 0; c < 4; ++c) pixels_[at + c] = toByte(color[c]);
  } else {
    // Half floats are stored unclamped, so values above 1 survive here and are cut only by
    // rgba8().
    const std::uint64_t packed = glm::packHalf4x16(color);
    std::memcpy(&pixels_[at], &packed, sizeof packed);
  }
}

std::vector<std::uint8_t> ReadableTexture::rgba8() const {
  if (!readable_) return {};
  if (format_ == TextureFormat::RGBA8) return pixels_;
  // Each half float takes two bytes and becomes one: an 8-byte pixel yields 4.
  const std::size_t values = pixels_.size() / 2;
  const std::vector<std::uint8_t>& toEight = byteOfHalf();
  std::vector<std::uint8_t> out(values);
  for (std::size_t i = 0; i < values; ++i) {
    std::uint16_t half;
    std::memcpy(&half, &pixels_[i * 2], sizeof half);
    out[i] = toEight[half];
  }
  return out;
}

// Writes `count` pixels from `pixelIndex` on, counted in pixels and not bytes. It checks no
// bounds; callers do that first.
void ReadableTexture::storeRgba8Row(const std::uint8_t* source, int count, std::size_t pixelIndex) {
  if (format_ == TextureFormat::RGBA8) {
    std::memcpy(&pixels_[pixelIndex * 4], source, static_cast<std::size_t>(count) * 4);
    return;
  }
  const std::array<std::uint16_t, 256>& toHalf = halfOfByte();
  std::uint8_t* out = &pixels_[pixelIndex * 8];
  for (std::size_t i = 0; i < static_cast<std::size_t>(count) * 4; ++i) {
    const std::uint16_t half = toHalf[source[i]];
    std::memcpy(out + i * 2, &half, sizeof half);
  }
}

bool ReadableTexture::setRgba8(std::span<const std::uint8_t> pixels) {
  if (!checkReadable("setRgba8")) return false;
  const std::size_t expected = static_cast<std::size_t>(width()) * height() * 4;
  if (pixels.size() != expected) {
    log::error(render_log::kPixelCountMismatch,
               "setRgba8 got " + std::to_string(pixels.size()) + " bytes for a texture of " + sizeText(width(), height()));
    return false;
  }
  // Rows are contiguous on both sides, so the whole picture passes as one long row.
  storeRgba8Row(pixels.data(), width() * height(), 0);
  return true;
}

bool ReadableTexture::readPixels(int x, int y, int w, int h, int destX, int destY) {
  if (!checkReadable("readPixels")) return false;
  GraphicsContext* context = GraphicsContext::current();
  if (!context) {
    log::error(render_log::kNoContext, "readPixels");
    return false;
  }
  // The screen is the default source; an active render target replaces its framebuffer and size
  // below.
  unsigned framebuffer = context->screenFramebuffer();
  int sourceWidth = context->drawableWidth(), sourceHeight = context->drawableHeight();
  if (std::shared_ptr<RenderTarget> target = RenderTarget::active()) {
    framebuffer = target->framebufferHandle();
    sourceWidth = target->width();
    sourceHeight = target->height();
    if (!target->valid()) {
      log::error(render_log::kReadFromReleasedTarget);
      return false;
    }
  } else if (RenderTarget::activeIsGone()) {
    // An active target that has been destroyed is an error; otherwise the read would quietly take
    // the screen instead.
    log::error(render_log::kReadFromDestroyedTarget);
    return false;
  }
  // A rectangle that sticks out of the source or the destination is refused whole, not clipped,
  // and nothing is written.
  if (w <= 0 || h <= 0 || x < 0 || y < 0 || x + w > sourceWidth || y + h > sourceHeight || destX < 0 ||
      destY < 0 || destX + w > width() || destY + h > height()) {
    log::error(render_log::kReadOutOfBounds, "(" + std::to_string(x) + ", " + std::to_string(y) + ", " +
               std::to_string(w) + ", " + std::to_string(h) + ") from " + sizeText(sourceWidth, sourceHeight) +
               " to (" + std::to_string(destX) + ", " + std::to_string(destY) + ") of " +
               sizeText(width(), height()));
    return false;
  }
  // The framebuffer is read as 8-bit RGBA for both formats; storeRgba8Row converts where needed.
  std::vector<std::uint8_t> rows(static_cast<std::size_t>(w) * h * 4);
  detail::readFramebuffer(framebuffer, x, y, w, h, rows.data());
  // Rows are placed one by one because the texture may be wider than the rectangle: at width 100,
  // destX 5 and destY 2 the first row starts at pixel 205.
  for (int row = 0; row < h; ++row)
    storeRgba8Row(&rows[static_cast<std::size_t>(row) * w * 4], w,
                  static_cast<std::size_t>(destY + row) * width() + destX);
  return true;
}

void ReadableTexture::apply(bool makeNoLongerReadable) {
  if (!checkReadable("apply") || width() == 0) return;
  if (!bindForSetup()) {
    log::error(render_log::kNoContext, "apply of a texture");
    return;
  }
  // Tells GL that rows are packed without padding.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  // glTexImage2D redefines the image on each call, so a size changed by reinitialize() takes
  // effect here.
  if (format_ == TextureFormat::RGBA8)
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width(), height(), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels_.data());
  else
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA16F, width(), height(), 0, GL_RGBA, GL_HALF_FLOAT, pixels_.data());
  if (makeNoLongerReadable) {
    // Must follow the upload, which reads these bytes; GL has its own copy once the call returns.
    // clear() alone would keep the memory allocated.
    pixels_.clear();
    pixels_.shrink_to_fit();
    readable_ = false;
  }
}

}  // namespace pel
