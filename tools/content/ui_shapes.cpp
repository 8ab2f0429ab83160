/*
 * Draws the buttons, panel, slider parts and selection frame in greys. Each builder puts its
 * geometry into a Mask and paints an Image through it, usually with a grey that depends only on
 * the row. Paint order matters: shadows go down before discs, and edge lines after bodies.
 * uiShapes then pairs each image with its path and, for stretchable ones, its slice border.
 */
#include "ui_shapes.h"

#include <cmath>

#include "colour_ramp.h"
#include "ui_sprites.h"

namespace content {
namespace {

Colour grey(double v, double a = 1) {
  const float f = static_cast<float>(v);
  return {f, f, f, static_cast<float>(a)};
}

// A filled shape shaded top to bottom from `top` to `bottom` grey, with a thin
// lighter rim along the top edge and a darker one along the bottom.
Image shaded(int w, int h, const Polyline& shape, double top, double bottom) {
  Mask body(w, h);
  body.fill(shape);
  Image img(w, h);
  // The half samples the middle of the row, so a 32-row shape starts 1/64 of the way from `top` to
  // `bottom`.
  img.paintWith(body, [&](int, int y) { return grey(top + (bottom - top) * (y + 0.5) / h); });
  return img;
}

Image roundedButton(bool pressed) {
  const int s = kButtonSize;
  // The corner ends 28.5 px in, inside the 32 px slice border, so stretching does not distort it.
  const Polyline shape = roundedRect(0.5, 0.5, s - 0.5, s - 0.5, 28);
  // Pressed reverses the gradient, darker at the top, so the button looks sunk instead of raised.
  Image img = pressed ? shaded(s, s, shape, 0.74, 0.84) : shaded(s, s, shape, 1.0, 0.88);
  // Edge line: a light bevel for the normal state, an inner shadow when pressed.
  Mask edge(s, s);
  // Inset 2 px further than the body with a radius 2 px smaller, which keeps the corners
  // concentric.
  edge.stroke(roundedRect(2.5, 2.5, s - 2.5, s - 2.5, 26), 3.0);
  Mask body(s, s);
  body.fill(shape);
  // Keeps the edge line from painting outside the button's outline.
  edge.intersect(body);
  img.paintWith(edge, [&](int, int y) { return pressed ? grey(0.62) : grey(1.0 - 0.22 * y / s); }, 0.8f);
  return img;
}

Image roundButton(bool pressed) {
  const int s = kRoundButtonSize;
  const Vec2 c{s / 2.0, s / 2.0};
  Image img(s, s);
  // Soft shadow ring under the disc.
  Mask shadow(s, s);
  // Five discs shrink from radius 63 to 59 while their strength rises from 0.06 to 0.30, so the
  // shadow is faintest at its rim.
  for (int i = 0; i < 5; ++i) shadow.dot({c.x, c.y + 2}, s / 2.0 - 1 - i, static_cast<float>(0.06 * (i + 1)));
  img.paint(shadow, grey(0.0));
  Mask disc(s, s);
  // Radius 59 leaves a 5 px margin for the shadow, which sits 2 px lower and so shows more below
  // the disc.
  disc.dot(c, s / 2.0 - 5);
  if (pressed)
    img.paintWith(disc, [&](int, int y) { return grey(0.72 + 0.12 * y / s); });
  else
    img.paintWith(disc, [&](int, int y) { return grey(1.0 - 0.12 * y / s); });
  return img;
}

Image panel() {
  const int s = kPanelSize;
  // Equal greys make the panel flat white; the 36.5 px corner extent fits its 40 px slice border.
  return shaded(s, s, roundedRect(0.5, 0.5, s - 0.5, s - 0.5, 36), 1.0, 1.0);
}

Image sliderBar(double top, double bottom) {
  const int w = kSliderBarWidth, h = kSliderBarHeight;
  return shaded(w, h, roundedRect(0.5, 0.5, w - 0.5, h - 0.5, h / 2.0), top, bottom);
}

Image sliderHandle() {
  const int s = kSliderHandleSize;
  const Vec2 c{s / 2.0, s / 2.0};
  Image img(s, s);
  Mask shadow(s, s);
  // The same layered shadow as the round button, here with radii from 31 to 27 and strengths from
  // 0.07 to 0.35.
  for (int i = 0; i < 5; ++i) shadow.dot({c.x, c.y + 1.5}, s / 2.0 - 1 - i, static_cast<float>(0.07 * (i + 1)));
  img.paint(shadow, grey(0.0));
  Mask disc(s, s);
  disc.dot(c, s / 2.0 - 5);
  img.paintWith(disc, [&](int, int y) { return grey(1.0 - 0.1 * y / s); });
  return img;
}

Image frame() {
  const int s = kFrameSize;
  Mask ring(s, s);
  // The centre line has radius 25; half the 6 px stroke brings the outer corner to 28.
  ring.stroke(roundedRect(3.5, 3.5, s - 3.5, s - 3.5, 25), 6.0);
  Image img(s, s);
  img.paint(ring, grey(1.0));
  return img;
}

}  // namespace

std::vector<Picture> uiShapes() {
  std::vector<Picture> out;
  out.push_back({"ui/btn_rounded", roundedButton(false), kButtonBorder});
  out.push_back({"ui/btn_rounded_pressed", roundedButton(true), kButtonBorder});
  // With no third value, sliceBorder stays 0 and the sprite is not sliced.
  out.push_back({"ui/btn_round", roundButton(false)});
  out.push_back({"ui/btn_round_pressed", roundButton(true)});
  out.push_back({"ui/panel", panel(), kPanelBorder});
  // The track is darker at the top and looks hollow; the fill is lighter there and looks raised.
  out.push_back({"ui/slider_track", sliderBar(0.80, 1.0), kSliderBarBorder});
  out.push_back({"ui/slider_fill", sliderBar(1.0, 0.86), kSliderBarBorder});
  out.push_back({"ui/slider_handle", sliderHandle()});
  out.push_back({"ui/frame", frame(), kFrameBorder});
  return out;
}

}  // namespace content
