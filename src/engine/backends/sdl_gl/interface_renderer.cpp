/*
 * Turns the interface's draw list into batched triangles and text, in list order. An image becomes
 * a fan in the unit square, cut to its fill amount, which is then stretched over its local
 * rectangle and moved into the world; a label becomes a TextDraw handed to the text renderer. Both
 * go through the same batch, whose clip is set anew for each drawn item and removed at the end.
 */
#include "interface_renderer.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/engine/game_object.h"
#include "platform/engine/transform.h"
#include "platform/engine/ui.h"

namespace dh::sdl_gl {
namespace {

// A fan around `centre`: the filled part of an image in unit coordinates of
// its rectangle (0..1 both ways, origin bottom left).
struct Fan {
  glm::vec2 centre{0.5f};
  std::vector<glm::vec2> rim;  // in order; consecutive points and the centre make triangles
};

// Where the ray from `c` at `angle` leaves the unit square.
glm::vec2 ToSquareEdge(glm::vec2 c, float angle) {
  const glm::vec2 d{std::cos(angle), std::sin(angle)};
  float t = 1e9f;
  for (int axis = 0; axis < 2; ++axis) {
    // A ray parallel to this axis never meets its walls, and dividing by its tiny component would
    // blow up.
    if (std::abs(d[axis]) < 1e-6f) continue;
    // Distance to the wall the ray heads for. From the middle at 45 degrees both axes give 0.5 /
    // 0.707 = 0.707, which lands on corner (1, 1).
    const float s = ((d[axis] > 0 ? 1.0f : 0.0f) - c[axis]) / d[axis];
    // A centre lying on the wall it faces gives zero; that wall is skipped so the other axis
    // decides, and the clamp below removes any slight overshoot.
    if (s > 1e-6f) t = std::min(t, s);
  }
  return glm::clamp(c + d * (t < 1e9f ? t : 0.0f), glm::vec2(0.0f), glm::vec2(1.0f));
}

// The sweep of a radial fill: a centre, a start angle and the full range
// (radians, positive counter-clockwise).
struct Sweep {
  glm::vec2 centre;
  float start;
  float range;
};

// Half the range is added to the inward direction to find the start, so the sweep is symmetric
// about it. Radial90 from origin 0, clockwise, starts at 45 + 45 = 90 degrees and runs -90, from
// the left side down to the bottom; counter-clockwise it starts at 0 and runs +90. Masking the
// origin with 3 keeps the table index in range.
Sweep RadialSweep(UiImage::FillMethod method, int origin, bool clockwise) {
  const float sign = clockwise ? 1.0f : -1.0f;
  const float deg = std::numbers::pi_v<float> / 180.0f;
  switch (method) {
    case UiImage::FillMethod::Radial90: {
      // From a corner; "into" is the diagonal pointing into the rectangle.
      static constexpr glm::vec2 kCorners[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static constexpr float kInto[4] = {45, -45, -135, 135};
      const int o = origin & 3;
      return {kCorners[o], (kInto[o] + sign * 45) * deg, -sign * 90 * deg};
    }
    case UiImage::FillMethod::Radial180: {
      static constexpr glm::vec2 kEdges[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
      static constexpr float kInto[4] = {90, 0, -90, 180};
      const int o = origin & 3;
      return {kEdges[o], (kInto[o] + sign * 90) * deg, -sign * 180 * deg};
    }
    default: {
      static constexpr float kStart[4] = {-90, 0, 90, 180};
      return {{0.5f, 0.5f}, kStart[origin & 3] * deg, -sign * 360 * deg};
    }
  }
}

// Steps are distances travelled along the sweep, positive in either direction. A full-circle sweep
// from the bottom, clockwise, at amount 0.5 has length 180 degrees: the left corners lie at 45 and
// 135 and join the rim, the right ones at 225 and 315 do not.
Fan RadialFan(const Sweep& sweep, float amount) {
  Fan fan;
  fan.centre = sweep.centre;
  const float range = sweep.range * amount;
  const float length = std::abs(range);
  const float direction = range < 0 ? -1.0f : 1.0f;
  // The rim bends at the square's corners, so they are points of it too.
  std::vector<float> steps{0.0f, length};
  for (glm::vec2 corner : {glm::vec2(0, 0), glm::vec2(1, 0), glm::vec2(1, 1), glm::vec2(0, 1)}) {
    const glm::vec2 toCorner = corner - sweep.centre;
    // A corner that is itself the centre has no angle.
    if (glm::length(toCorner) < 1e-4f) continue;
    float along = (std::atan2(toCorner.y, toCorner.x) - sweep.start) * direction;
    along = std::fmod(along, 2 * std::numbers::pi_v<float>);
    if (along < 0) along += 2 * std::numbers::pi_v<float>;
    // Corners at either end are left out, since the end points are in the list already.
    if (along > 1e-4f && along < length - 1e-4f) steps.push_back(along);
  }
  // Corners were appended in a fixed order; the fan needs them in sweep order.
  std::sort(steps.begin(), steps.end());
  for (float along : steps)
    fan.rim.push_back(ToSquareEdge(sweep.centre, sweep.start + along * direction));
  return fan;
}

Fan FillFan(const UiImage& image) {
  const float amount = image.ImageType() == UiImage::Type::Filled ? image.FillAmount() : 1.0f;
  glm::vec2 min{0.0f}, max{1.0f};
  if (image.ImageType() == UiImage::Type::Filled) {
    // Origin 1 fills from the right or top: horizontal at 0.25 then covers x from 0.75 to 1,
    // otherwise 0 to 0.25.
    const bool fromEnd = image.FillOrigin() == 1;
    switch (image.Fill()) {
      case UiImage::FillMethod::Horizontal:
        (fromEnd ? min.x : max.x) = fromEnd ? 1.0f - amount : amount;
        break;
      case UiImage::FillMethod::Vertical:
        (fromEnd ? min.y : max.y) = fromEnd ? 1.0f - amount : amount;
        break;
      default:
        // A full radial fill is the plain rectangle built below.
        if (amount >= 1.0f) break;
        return RadialFan(RadialSweep(image.Fill(), image.FillOrigin(), image.FillClockwise()),
                         amount);
    }
  }
  Fan fan;
  fan.centre = (min + max) * 0.5f;
  // The first corner is repeated to close the loop, so five points give four triangles.
  fan.rim = {min, {max.x, min.y}, max, {min.x, max.y}, min};
  return fan;
}

// The drawable-pixel rectangle of a screen-pixel clip.
glm::ivec4 ClipInDrawable(const Rect& clip, const Letterbox& box) {
  // The minimum rounds down and the maximum up, so partly covered pixels stay inside. At scale
  // 1.5, 10.5 to 20.5 becomes 15 to 31, a width of 16, before the letterbox offset is added.
  const auto px = [&](float v) { return static_cast<int>(std::floor(v * box.scale)); };
  const int x0 = box.x + px(clip.Min.x), y0 = box.y + px(clip.Min.y);
  const int x1 = box.x + static_cast<int>(std::ceil(clip.Max.x * box.scale));
  const int y1 = box.y + static_cast<int>(std::ceil(clip.Max.y * box.scale));
  return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace

void InterfaceRenderer::Draw(QuadBatch& batch, TextRenderer& text, const Letterbox& box) {
  Ui::UpdateLayout();
  for (const UiDrawItem& item : Ui::DrawList()) {
    if (!item.Element || item.Color.a <= 0.0f) continue;
    // Set for unclipped items too, otherwise they would inherit the previous item's clip.
    batch.SetClip(item.Clipped ? std::optional(ClipInDrawable(item.Clip, box)) : std::nullopt);
    if (const auto* image = dynamic_cast<const UiImage*>(item.Element))
      DrawImage(batch, *image, item.Color);
    else if (const auto* label = dynamic_cast<const Text*>(item.Element))
      DrawText(batch, text, *label, item.Color, box.scale);
  }
  // Keeps the last item's clip from affecting what the batch draws next.
  batch.SetClip(std::nullopt);
}

void InterfaceRenderer::DrawImage(QuadBatch& batch, const UiImage& image, const glm::vec4& colour) {
  const RectTransform* rect = image.Rect();
  if (!rect) return;
  Rect local = rect->LocalRect();
  const GLuint texture = _sprites.Texture(image.Sprite());
  if (texture && image.PreserveAspect()) {
    // Shrinks the rectangle to the picture's aspect, centred.
    const glm::vec2 picture = _sprites.Size(image.Sprite());
    const float aspect = static_cast<float>(picture.x) / static_cast<float>(picture.y);
    glm::vec2 size = local.Size();
    if (size.x / std::max(size.y, 1e-6f) > aspect)
      size.x = size.y * aspect;
    else
      size.y = size.x / aspect;
    const glm::vec2 centre = local.Center();
    local = {centre - size * 0.5f, centre + size * 0.5f};
  }
  // Sliced and tiled images have no border data in the model: drawn whole.
  const Fan fan = FillFan(image);
  if (fan.rim.size() < 2) return;
  const glm::mat4& world = image.GetTransform()->LocalToWorld();
  const uint32_t packed = PackColour(colour);
  // The unit position serves as the texture coordinate too, so a partial fill crops the picture
  // instead of squeezing it.
  auto vertex = [&](glm::vec2 unit) {
    const glm::vec2 p = local.Min + unit * local.Size();
    return BatchVertex{glm::vec3(world * glm::vec4(p, 0.0f, 1.0f)), unit, packed};
  };
  std::vector<BatchVertex> vertices{vertex(fan.centre)};
  std::vector<uint16_t> indices;
  for (size_t i = 0; i < fan.rim.size(); ++i) {
    vertices.push_back(vertex(fan.rim[i]));
    if (i == 0) continue;
    // Vertex 0 is the centre, so rim point i is vertex i + 1 and each triangle joins the centre to
    // two neighbours. A whole rectangle gives 6 vertices and 12 indices.
    const auto v = static_cast<uint16_t>(i + 1);
    indices.insert(indices.end(), {0, static_cast<uint16_t>(v - 1), v});
  }
  batch.Triangles(texture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                  static_cast<int>(indices.size()));
}

void InterfaceRenderer::DrawText(QuadBatch& batch, TextRenderer& text, const Text& label,
                                 const glm::vec4& colour, float pixelScale) {
  const RectTransform* rect = label.Rect();
  if (!rect || label.GetText().empty()) return;
  const Rect local = rect->LocalRect();
  const glm::mat4& world = label.GetTransform()->LocalToWorld();
  TextDraw draw;
  draw.text = label.GetText();
  // This points at the label's own runs, so the draw must be used while the label lives.
  draw.runs = &label.Runs();
  draw.style = StyleOf(label, colour);
  draw.rectSize = local.Size();
  // The length of the matrix's first column is the world scale along x: a label scaled by 2 under
  // a letterbox scale of 1.5 gets 3.
  draw.pixelScale = pixelScale * glm::length(glm::vec3(world[0]));
  // Moves the text's origin to the rectangle's minimum corner, so layout can work from zero up to
  // rectSize.
  draw.transform = world * glm::translate(glm::mat4(1.0f), glm::vec3(local.Min, 0.0f));
  draw.drawSprite = InlineSpriteDrawer(batch, _sprites);
  text.Draw(batch, draw);
}

}  // namespace dh::sdl_gl
