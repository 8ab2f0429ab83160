/*
 * Stamps a soft brush onto a mask with cairo: the constructor paints the brush once and fixes the
 * context's operator, stamp() draws it at a position, and flush() completes pending drawing.
 */
#include "cairo_stamps.h"

#include <cairo.h>

#include "scratch_screen.h"

namespace bench {

struct CairoStamps::Cairo {
  cairo_surface_t* mask;
  cairo_surface_t* brush;
  cairo_t* context;
};

CairoStamps::CairoStamps() : cairo_(new Cairo{}) {
  cairo_->mask = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kCardSize, kCardSize);
  cairo_->brush = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, kBrushSize, kBrushSize);
  // Premultiplied white with the brush's alpha.
  cairo_surface_flush(cairo_->brush);
  unsigned char* data = cairo_image_surface_get_data(cairo_->brush);
  const int stride = cairo_image_surface_get_stride(cairo_->brush);
  for (int y = 0; y < kBrushSize; ++y)
    for (int x = 0; x < kBrushSize; ++x) {
      // ARGB32 pixels are native-endian 32-bit words, so white at alpha 128 is 0x80808080.
      const std::uint32_t a = brushAlpha(x, y);
      *reinterpret_cast<std::uint32_t*>(data + y * stride + x * 4) = (a << 24) | (a << 16) | (a << 8) | a;
    }
  // Required after writing pixels directly, or cairo may go on using what it had cached.
  cairo_surface_mark_dirty(cairo_->brush);
  cairo_->context = cairo_create(cairo_->mask);
  // Added values saturate at full white, so overlapping stamps build up and never wrap.
  cairo_set_operator(cairo_->context, CAIRO_OPERATOR_ADD);
}

CairoStamps::~CairoStamps() {
  cairo_destroy(cairo_->context);
  cairo_surface_destroy(cairo_->brush);
  cairo_surface_destroy(cairo_->mask);
  delete cairo_;
}

void CairoStamps::stamp(glm::vec2 centre) {
  const double x = centre.x - kBrushSize * 0.5, y = centre.y - kBrushSize * 0.5;
  cairo_t* cr = cairo_->context;
  cairo_set_source_surface(cr, cairo_->brush, x, y);
  // Setting a source makes a new pattern with the default filter, so this is repeated for each
  // stamp.
  cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_BILINEAR);
  cairo_rectangle(cr, x, y, kBrushSize, kBrushSize);
  cairo_fill(cr);
}

void CairoStamps::flush() { cairo_surface_flush(cairo_->mask); }

}  // namespace bench
