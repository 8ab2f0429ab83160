// Graphic: the base of UI elements that draw (Image, Text) and that the hit
// test looks at.
//
// A graphic needs a RectTransform on its object (without one it is an error
// line when created, and it neither draws nor takes hits). It draws in the
// UI pass in hierarchy order, tinted by `color`; with raycastTarget on it
// takes hits over its rectangle, narrowed by the hit filters on its object.
// With a `material` (layouts: a resource path) it draws through that
// material's shader instead of the UI one, with the same quads and
// projection; the picture is the graphic's own texture unless the material
// has a "_MainTex" of its own, which then wins.
#pragma once

#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/material.h"
#include "platform/render/resource_fields.h"
#include "platform/runtime/component.h"
#include "platform/runtime/registry.h"
#include "platform/ui/ui_vertex.h"

namespace pel {

class Camera;
class RectTransform;
class Texture;

class Graphic : public Component {
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;
  std::shared_ptr<Material> material;  // null: the UI's own material

  // Adds the fields every graphic has.
  template <class T>
  static void describeGraphic(TypeBuilder<T>& t) {
    t.field("color", &Graphic::color)
        .field("raycastTarget", &Graphic::raycastTarget)
        .field("material", &Graphic::material);
  }

  void onCreated() override;

  RectTransform* rectTransform() const;
  // Whether the screen point, seen through `camera`, is a hit on this
  // graphic: inside its rectangle and accepted by every hit filter.
  bool hitBy(const glm::vec2& screenPoint, const Camera* camera);

  // The quads to draw, in local rectangle space, and the texture they
  // sample (null: plain colour). Called in the UI pass.
  virtual void buildMesh(std::vector<UiVertex>& out) = 0;
  virtual std::shared_ptr<Texture> mainTexture() = 0;
};

}  // namespace pel
