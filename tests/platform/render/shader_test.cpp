// Shader files: compile faults are one error line naming the file with the
// driver's message, properties are what the passes declare, and every pass
// of a material is drawn.
#include <gtest/gtest.h>

#include "draw_helpers.h"
#include "platform/render/readable_texture.h"
#include "platform/render/render_log.h"
#include "platform/storage/files.h"
#include "support/gl_fixture.h"
#include "support/temp_folder.h"

namespace {
using namespace render_test;

// Builds shaders from short texts and checks them from three sides: the error lines they log, the
// properties they report and the pixels they draw. A faulty text still yields a shader object, one
// whose valid() is false, so the tests can question it without a null check. Drawing tests wrap
// the shader in a material, draw a quad into a tiny target and compare one pixel, with the
// expected bytes worked out from the blend or texel arithmetic.
class ShaderTest : public pel::test::GlTest {};

TEST_F(ShaderTest, CompileErrorIsOneErrorLineNamingTheFileAndTheDriversMessage) {
  pel::test::TempFolder folder;
  const std::string file = folder.file("broken.glsl");
  ASSERT_TRUE(pel::files::writeText(file, R"(uniform sampler2D _MainTex;
#pragma vertex
void main() { gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0); }
#pragma fragment
void main() {
  pel_FragColor = undeclaredThing;
}
)"));
  pel::LogCapture log;
  auto shader = pel::Shader::fromFile(file);
  // Compares the whole list of codes, so a second error of whatever kind fails the test too.
  ASSERT_EQ(log.errorCodes(), std::vector<pel::LogCode>{pel::render_log::kShaderCompileFailed});
  const std::string& line = log.lines().front().text;
  EXPECT_NE(line.find(file), std::string::npos) << line;
  EXPECT_NE(line.find("fragment"), std::string::npos) << line;
  EXPECT_NE(line.find("undeclaredThing"), std::string::npos) << line;  // the driver's own words
  EXPECT_NE(line.find(":6("), std::string::npos) << line;              // the file's line number
  // Driver messages may span several lines; here they have to arrive as one log line.
  EXPECT_EQ(line.find('\n'), std::string::npos);
  EXPECT_FALSE(shader->valid());
  EXPECT_FALSE(shader->hasProperty("_MainTex"));
}

TEST_F(ShaderTest, MarkerFaultsAreOneErrorLineEach) {
  // Pairs a faulty text with words its error line must contain. The first text lacks both stage
  // markers, yet just the missing vertex stage is reported: reading stops at the first fault.
  const struct {
    const char* text;
    const char* says;
  } cases[] = {
      {"void main() {}\n", "lacks a \"#pragma vertex\""},
      {"#pragma vertex\nvoid main() {}\n", "lacks a \"#pragma fragment\""},
      {"#pragma blend One Sometimes\n#pragma vertex\n#pragma fragment\n", "unknown blend factor \"Sometimes\""},
      {"#pragma blendop Sideways\n#pragma vertex\n#pragma fragment\n", "line 1: unknown blend operation"},
      {"#pragma vertex\n#pragma fragment\n#pragma vertex\n", "line 3: a second vertex stage"},
  };
  for (const auto& c : cases) {
    // A fresh capture per case, so that the count of 1 does not include lines from the cases
    // before.
    pel::LogCapture log;
    auto shader = pel::Shader::fromSource("case.glsl", c.text);
    EXPECT_FALSE(shader->valid()) << c.text;
    EXPECT_EQ(log.errorCount(pel::render_log::kShaderMalformed, "case.glsl"), 1) << c.text;
    EXPECT_TRUE(log.hasError(pel::render_log::kShaderMalformed, c.says)) << c.text << " / " << (log.lines().empty() ? "" : log.lines()[0].text);
  }
}

TEST_F(ShaderTest, PropertiesAreTheUsedUniformsAndTheBlendSource) {
  auto shader = pel::Shader::fromSource("props", R"(
#pragma blend One One
#pragma blendop [_BlendOpValue]
uniform sampler2D _MainTex;
uniform sampler2D _SourceTex;
uniform vec4 _MainTex_TexelSize;
uniform float _Strength;
#pragma vertex
out vec2 uv;
void main() { uv = pel_TexCoord; gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0); }
#pragma fragment
in vec2 uv;
void main() {
  pel_FragColor = texture(_MainTex, uv + _MainTex_TexelSize.xy) * texture(_SourceTex, uv) * _Strength;
}
)");
  ASSERT_TRUE(shader->valid());
  // _BlendOpValue is no uniform; it is listed because the blendop line names it in brackets.
  // _MainTex_TexelSize is used by the shader but left out, as it is filled in from the texture.
  // The comparison also fixes the order.
  EXPECT_EQ(shader->properties(),
            (std::vector<std::string>{"_BlendOpValue", "_MainTex", "_SourceTex", "_Strength"}));
  EXPECT_TRUE(pel::Material(shader).hasProperty("_SourceTex"));
  EXPECT_FALSE(shader->hasProperty("_MaskTex"));
  // The shader uses this matrix, but it is supplied by the renderer and so is no property of a
  // material.
  EXPECT_FALSE(shader->hasProperty("pel_MatrixMVP"));
}

TEST_F(ShaderTest, EveryPassOfTheMaterialIsDrawnInOrder) {
  // The uniform stands before the first stage marker. The first pass adds _Color to the target;
  // the second multiplies what is there by 0.5, because DstColor Zero scales the source by the
  // target and drops the old value.
  auto shader = pel::Shader::fromSource("two-pass", R"(
uniform vec4 _Color;
#pragma blend One One
#pragma vertex
void main() { gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0); }
#pragma fragment
void main() { pel_FragColor = _Color; }
#pragma pass
#pragma blend DstColor Zero
#pragma vertex
void main() { gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0); }
#pragma fragment
void main() { pel_FragColor = vec4(0.5); }
)");
  ASSERT_EQ(shader->passCount(), 2);
  auto material = pel::Material::create(shader);
  material->setVector("_Color", glm::vec4(0.4f));
  auto target = pel::RenderTarget::create(2, 2);
  clear(target, glm::vec4(0.2f));
  // One draw call runs both passes. In bytes: 51 + 102 = 153, and half of that is 76.5, which
  // rounds to 77. Alpha goes through the same sums, so all four channels match.
  draw(target, quad(0, 0, 1, 1), material);
  // (0.2 + 0.4) * 0.5; the other order would give 0.2 * 0.5 + 0.4.
  EXPECT_EQ(pixel(target, 0, 0), glm::u8vec4(77));
}

TEST_F(ShaderTest, TexelSizeFollowsTheBoundTexture) {
  auto material = pel::Material::create(pel::Shader::fromSource("texel", R"(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_TexelSize;
#pragma vertex
void main() { gl_Position = pel_MatrixMVP * vec4(pel_Position, 1.0); }
#pragma fragment
void main() { pel_FragColor = vec4(_MainTex_TexelSize.x, _MainTex_TexelSize.y, _MainTex_TexelSize.z / 255.0, 1.0); }
)"));
  // Nothing sets _MainTex_TexelSize by hand; its values have to come from this 4 x 2 texture when
  // the material is drawn.
  material->setMainTexture(pel::ReadableTexture::create(4, 2));
  auto target = pel::RenderTarget::create(1, 1);
  draw(target, quad(0, 0, 1, 1), material);
  // x is 1 / 4, or 63.75 of 255, stored as 64; y is 1 / 2, or 127.5, stored as 128; z is the width
  // 4, divided by 255 in the shader so that it comes back as the byte 4.
  EXPECT_EQ(pixel(target, 0, 0), glm::u8vec4(64, 128, 4, 255));
}

// The copy is changed after it is made and the original is read afterwards, so shared property
// storage would show as 0.5 and 0 in the original. The shader is compared by pointer: copying a
// material does not compile it again.
TEST_F(ShaderTest, CopiedMaterialIsIndependentButSharesTheShader) {
  auto original = solidMaterial(kSolidShader, glm::vec4(1));
  original->setFloat("_BlendOpValue", 2);
  auto copy = original->copy();
  copy->setVector("_Color", glm::vec4(0.5f));
  copy->setFloat("_BlendOpValue", 0);
  EXPECT_EQ(original->getVector("_Color"), glm::vec4(1));
  EXPECT_EQ(original->getFloat("_BlendOpValue"), 2);
  EXPECT_EQ(copy->shader(), original->shader());
}

}  // namespace
