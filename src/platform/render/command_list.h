// Command list: a recorded sequence of drawing commands, run at once by
// execute(), in the order recorded.
//
// Every execute() starts drawing into the screen with the unit-square
// projection (x 0..1 left to right, y 0..1 bottom to top over the whole
// target) and an identity view, until a command says otherwise. A draw with
// a material draws every pass of its shader. Recorded commands keep the
// meshes, materials and targets they name alive until the list is cleared;
// a material's properties are read when the list executes. Targets that are
// not valid, shaders that failed and empty meshes are skipped silently (their
// faults were reported when they were made). The list is kept after
// execute(), so one list can be cleared and refilled for every draw.
#pragma once

#include <memory>
#include <string>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

namespace pel {

class Material;
class Mesh;
class RenderTarget;
class Texture;

// How a draw uses the target's stencil (sprite masks): not at all; writing
// 1 where its fragments survive, with colour writes off; drawing only where
// the stencil is 1; drawing only where it is not.
enum class StencilUse { None, WriteMask, Inside, Outside };

// The projection that maps the unit square onto the whole target.
glm::mat4 unitSquareProjection();

class CommandList {
 public:
  explicit CommandList(std::string name = {}) : name_(std::move(name)) {}

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }

  // Draw into `target` (null: the screen), over its whole area.
  void setRenderTarget(std::shared_ptr<RenderTarget> target);
  // Sets every pixel of the current target to `color` (RGBA 0..1).
  void clearColor(const glm::vec4& color);
  // Sets the pixels of a rectangle of the current target to `color`: `x`, `y`
  // its lower-left corner in pixels from the target's bottom-left, `width`
  // and `height` its size (nothing when either is not positive).
  void clearRect(int x, int y, int width, int height, const glm::vec4& color);
  // Sets the current target's stencil to 0 (nothing when it has none).
  void clearStencil();
  // Replaces the view and projection matrices for the draws that follow.
  void setViewProjection(const glm::mat4& view, const glm::mat4& projection);
  // Draws `mesh` placed by `model` with `material` (every pass, or only
  // `pass` when >= 0). `mainTexture`, when given, is drawn in place of the
  // material's "_MainTex" without changing the material. `stencil` says how
  // the draw uses the target's stencil (a target without one ignores it).
  void drawMesh(std::shared_ptr<Mesh> mesh, const glm::mat4& model, std::shared_ptr<Material> material,
                int pass = -1, std::shared_ptr<Texture> mainTexture = nullptr, StencilUse stencil = StencilUse::None);
  // Full-target copy: draws `source` scaled over the whole of `target` with
  // `material` (the plain copy when null), blending as that material says.
  // The current target stays as it was for the commands that follow.
  void copy(std::shared_ptr<Texture> source, std::shared_ptr<RenderTarget> target,
            std::shared_ptr<Material> material = nullptr);

  // Runs the commands now.
  void execute();
  // Forgets every command.
  void clear() { commands_.clear(); }
  int commandCount() const { return static_cast<int>(commands_.size()); }

 private:
  struct SetTarget {
    std::shared_ptr<RenderTarget> target;
  };
  struct Clear {
    glm::vec4 color;
  };
  struct ClearRect {
    int x, y, width, height;
    glm::vec4 color;
  };
  struct ClearStencil {};
  struct SetViewProjection {
    glm::mat4 view, projection;
  };
  struct Draw {
    std::shared_ptr<Mesh> mesh;
    glm::mat4 model;
    std::shared_ptr<Material> material;
    int pass;
    std::shared_ptr<Texture> mainTexture;
    StencilUse stencil;
  };
  struct Copy {
    std::shared_ptr<Texture> source;
    std::shared_ptr<RenderTarget> target;
    std::shared_ptr<Material> material;
  };
  using Command = std::variant<SetTarget, Clear, ClearRect, ClearStencil, SetViewProjection, Draw, Copy>;

  std::string name_;
  std::vector<Command> commands_;
};

// Full-target copy run at once (a one-command list).
void copyToTarget(std::shared_ptr<Texture> source, std::shared_ptr<RenderTarget> target,
                  std::shared_ptr<Material> material = nullptr);

}  // namespace pel
