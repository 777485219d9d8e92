/*
 * Turns a frame's list of UI items into batched textured quads and draws them with premultiplied
 * alpha. Each frame FindCovers runs first: it advances the frame counter, finds the dim to fold
 * and records which opaque images hide what lies under them. Draw then walks the same list in
 * order, cutting away hidden or clear parts, and AddQuad gathers vertices that Flush uploads and
 * draws. Covers and the dim refer to items by list index, so the list must not change between the
 * two calls. Sprite textures are uploaded on first use and freed by CollectGarbage.
 */
#include "engine/render/GlUiPass.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/render/MipChain.h"
#include "engine/render/TextLayers.h"
#include "engine/render/UiGeometry.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiTypes.h"

namespace engine {
namespace {

// Four vertices a quad make 65532, so the highest index is 65531. One more quad would need index
// 65535, the value that GLES 3.0's fixed-index primitive restart reserves.
constexpr std::size_t kMaxQuads = 16383;  // 16-bit indices

// Positions run from 0 to u_canvasSize with y upwards, whatever unit the caller picks: Draw passes
// canvas units, Paint passes pixels. Colour is multiplied by alpha here, which the blend function
// GL_ONE, GL_ONE_MINUS_SRC_ALPHA relies on. With GL's default depth range the stored depth equals
// a_depth.
const char* kVertexShader = R"(
layout(location = 0) in vec2 a_position;
layout(location = 1) in vec2 a_uv;
layout(location = 2) in vec4 a_color;
layout(location = 3) in float a_depth;
uniform vec2 u_canvasSize;
out vec2 v_uv;
out vec4 v_color;
void main() {
  v_uv = a_uv;
  v_color = vec4(a_color.rgb * a_color.a, a_color.a);
  gl_Position = vec4(a_position / u_canvasSize * 2.0 - 1.0, a_depth * 2.0 - 1.0, 1.0);
}
)";

// In mode 1 the texture's red channel is coverage, spread over all four channels so that its
// product with the premultiplied vertex colour is premultiplied as well. Fold is not defined here:
// Init puts DimFold's shader code in front.
const char* kFragmentShader = R"(
in vec2 v_uv;
in vec4 v_color;
uniform sampler2D u_texture;
uniform int u_mode;
out vec4 o_color;
void main() {
  vec4 texel = texture(u_texture, v_uv);
  if (u_mode == 1) texel = vec4(texel.r);
  o_color = Fold(texel * v_color);
}
)";

}  // namespace

GlUiPass::GlUiPass(std::uint32_t rendererId) : rendererId_(rendererId) {}

// Needs the context that made these objects to be current. Handles still at 0 are skipped, so a
// pass whose Init failed early can be destroyed too.
GlUiPass::~GlUiPass() {
  for (const SpriteTexture& texture : textures_) glDeleteTextures(1, &texture.handle);
  if (ibo_) glDeleteBuffers(1, &ibo_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

// Builds the program first, so a shader error returns before any buffer or vertex array exists.
bool GlUiPass::Init(std::string* error) {
  const std::string fragment = std::string(DimFold::kShaderCode) + kFragmentShader;
  if (!program_.Build(kVertexShader, fragment.c_str(), error)) return false;
  uCanvasSize_ = program_.Uniform("u_canvasSize");
  uMode_ = program_.Uniform("u_mode");
  uTexture_ = program_.Uniform("u_texture");
  uFold_ = program_.Uniform("u_fold");
  uFoldWindow_ = program_.Uniform("u_foldWindow");

  glGenVertexArrays(1, &vao_);
  // The vertex array records the attribute layout together with vbo_, and later the index buffer
  // bound while it is current. That is why it is unbound only after the indices are uploaded, and
  // why drawing needs no more than binding it again.
  glBindVertexArray(vao_);
  glGenBuffers(1, &vbo_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, x)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, u)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, r)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 1, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, depth)));
  std::vector<std::uint16_t> indices;
  indices.reserve(kMaxQuads * 6);
  // The indices are the same for every draw, so they are built once: quad 1 gets 4, 5, 6, 4, 6, 7,
  // two triangles sharing the diagonal from lower-left to upper-right.
  for (std::size_t q = 0; q < kMaxQuads; ++q) {
    const auto base = static_cast<std::uint16_t>(q * 4);
    for (int i : {0, 1, 2, 0, 2, 3}) indices.push_back(static_cast<std::uint16_t>(base + i));
  }
  glGenBuffers(1, &ibo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(std::uint16_t)), indices.data(),
               GL_STATIC_DRAW);
  glBindVertexArray(0);

  atlas_ = std::make_unique<GlyphAtlas>();
  vertices_.reserve(4096);
  return true;
}

// Returns the sprite's texture for this renderer, uploading it on first use. The handle is cached
// in a slot on the sprite itself, which has room for one owner: a slot held by another renderer id
// is taken over and the sprite uploaded again. Marking lastUsed before the early return is what
// keeps a texture in use from being collected.
GLuint GlUiPass::TextureFor(const std::shared_ptr<const Sprite>& sprite) {
  Sprite::TextureSlot& slot = sprite->texture();
  slot.lastUsed = frame_;
  if (slot.owner == rendererId_) return slot.handle;
  // Premultiplied, with every level made on the CPU (not by glGenerateMipmap:
  // see MipChain); the first frame's were made while the window opened.
  SpriteTexels texels = SpriteTexels::Of(*sprite);
  GLuint handle = 0;
  glGenTextures(1, &handle);
  glBindTexture(GL_TEXTURE_2D, handle);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  GLint index = 0;
  for (const MipChain::Level& level : texels.levels()) {
    glTexImage2D(GL_TEXTURE_2D, index++, GL_RGBA8, level.width, level.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                 level.rgba.data());
  }
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  slot.owner = rendererId_;
  slot.handle = handle;
  // The opaque rectangle and the ink map are kept beside the handle because FindCover and
  // AddSprite need them long after the texels are gone. The sprite is held weakly, so this list
  // does not keep it alive.
  textures_.push_back({sprite, handle, texels.opaque(), texels.TakeInk()});
  return handle;
}

// Frees a texture when its sprite is gone, when the sprite's slot now names another texture, or
// when it has gone unused for idleFrames frames. With idleFrames 600 and a last use in frame 100,
// it stays through frame 699 and goes in frame 700. With 0 even a texture used this frame goes.
// Call it outside Draw, as queued batches hold bare handles.
void GlUiPass::CollectGarbage(std::uint64_t idleFrames) {
  std::erase_if(textures_, [this, idleFrames](const SpriteTexture& texture) {
    if (const std::shared_ptr<const Sprite> sprite = texture.sprite.lock()) {
      Sprite::TextureSlot& slot = sprite->texture();
      if (slot.owner == rendererId_ && slot.handle == texture.handle) {
        if (frame_ - slot.lastUsed < idleFrames) return false;
        // The slot must be cleared along with the texture, or TextureFor would go on returning a
        // deleted handle.
        slot = Sprite::TextureSlot{};  // uploaded again if it is drawn again
      }
    }
    glDeleteTextures(1, &texture.handle);
    return true;
  });
}

// Needs FindCovers to have run on this list, and the viewport set to the canvas's area. The stats
// pointer is held just for the length of the call.
void GlUiPass::Draw(const UiDrawList& list, FrameStats& stats, const DimFold::Uniforms& folded) {
  stats_ = &stats;
  folded_ = folded;
  program_.Use();
  const glm::vec2 canvas = RectTransform::CanvasSize();
  glUniform2f(uCanvasSize_, canvas.x, canvas.y);
  glUniform1i(uTexture_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Each item lies deeper than the next: where a later cover's depth is
  // (the caller's CoverDepth), the items before it fail the test unshaded.
  // From the last cover on nothing can fail, so those items skip the test.
  glDisable(GL_DEPTH_TEST);
  // A fragment passes where its depth value is greater than the stored one. Depth writes are off,
  // so the items are compared with what the caller stored and not with each other.
  glDepthFunc(GL_GREATER);
  glDepthMask(GL_FALSE);
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  vertices_.clear();
  batches_.clear();
  for (std::size_t index = 0; index < list.items().size(); ++index) {
    const UiDrawList::Item& item = list.items()[index];
    // A skipped item is the dim itself, whose effect reaches the items that Folds names through
    // the shader instead of through blending.
    if (dim_ && dim_->Skips(index)) continue;
    folding_ = dim_ && dim_->Folds(index);
    depth_ = layered_ ? ItemDepth(index) : 0.5f;
    // Covers are stored in list order, so the last one has the highest index. layered_ is true
    // only when there is at least one, which makes back() valid here.
    testing_ = layered_ && index < covers_.back().item;
    const std::uint8_t kind = UiTypes::Of(*item.graphic);
    if (kind & UiTypes::kImage) {
      AddImage(static_cast<const Image&>(*item.graphic), item, index);
    } else if (kind & UiTypes::kText) {
      AddText(static_cast<const Text&>(*item.graphic), item);
    }
  }
  // Draws what is still queued while the program, vertex array and blend state set above are in
  // force.
  Flush();
  glBindVertexArray(0);
  glDisable(GL_DEPTH_TEST);
  // Puts back GL's default depth function and depth writes for whatever draws next. Blending stays
  // on and culling off.
  glDepthFunc(GL_LESS);
  glDepthMask(GL_TRUE);
  stats_ = nullptr;
}

// Fills rectangles given in window pixels with one colour, or writes just their depths when
// depthOnly is set. The GL viewport must already equal view: subtracting its origin and using its
// size as the canvas size makes one unit one pixel. It fills painted_ and not the queue that
// AddQuad uses.
void GlUiPass::Paint(const std::vector<PaintRect>& rects, const glm::ivec4& view, const glm::vec4& color,
                     bool depthOnly) {
  if (rects.empty()) return;
  program_.Use();
  glUniform2f(uCanvasSize_, static_cast<float>(view.z), static_cast<float>(view.w));
  glUniform1i(uTexture_, 0);
  glUniform1i(uMode_, static_cast<int>(Mode::Coverage));
  // Uniforms keep their values between draws, so the fold left by an earlier Flush has to be
  // replaced here.
  const DimFold::Uniforms unchanged;
  glUniform4fv(uFold_, 1, &unchanged.fold[0]);
  glUniform4fv(uFoldWindow_, 1, &unchanged.window[0]);
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, atlas_->texture());
  glDisable(GL_CULL_FACE);
  glEnable(GL_BLEND);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  if (depthOnly) {
    // Every fragment at its rectangle's depth, written whatever was there.
    glEnable(GL_DEPTH_TEST);
    // GL writes depth only while the depth test is enabled, so the test is on with a function that
    // lets everything pass.
    glDepthFunc(GL_ALWAYS);
    glDepthMask(GL_TRUE);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  std::vector<Vertex>& vertices = painted_;
  vertices.clear();
  const std::uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
  const glm::vec2 solid = atlas_->solidUv();
  const glm::vec2 origin(static_cast<float>(view.x), static_cast<float>(view.y));
  for (const PaintRect& rect : rects) {
    const glm::vec2 low = glm::vec2(rect.pixels.x, rect.pixels.y) - origin;
    const glm::vec2 high = glm::vec2(rect.pixels.z, rect.pixels.w) - origin;
    // Lower-left, upper-left, upper-right, lower-right, as AddQuad's.
    for (const glm::vec2 corner : {low, glm::vec2(low.x, high.y), high, glm::vec2(high.x, low.y)}) {
      vertices.push_back({corner.x, corner.y, solid.x, solid.y, rect.depth, r, g, b, a});
    }
  }
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  // Each chunk is uploaded from its own first vertex, so its indices start again at 0. For
  // example, 20000 rectangles are drawn as 16383 and then 3617.
  for (std::size_t first = 0; first < rects.size(); first += kMaxQuads) {
    const std::size_t quads = std::min(kMaxQuads, rects.size() - first);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(quads * 4 * sizeof(Vertex)), vertices.data() + first * 4,
                 GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(quads * 6), GL_UNSIGNED_SHORT, nullptr);
  }
  glBindVertexArray(0);
  // The colour mask matters most here: left off, it would also block later draws and colour
  // clears.
  if (depthOnly) {
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glDepthFunc(GL_LESS);
    glDisable(GL_DEPTH_TEST);
  }
}

// Uploads the queued vertices once and draws each batch from its range of them, in the order
// added. It expects the program, vertex array and vertex buffer bound by Draw. It can run in the
// middle of an item, when the queue is full or the glyph atlas asks for it, so it leaves the
// item's depth and flags alone.
void GlUiPass::Flush() {
  if (vertices_.empty()) return;
  const auto bytes = static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex));
  glBufferData(GL_ARRAY_BUFFER, bytes, vertices_.data(), GL_STREAM_DRAW);  // fresh storage: no stall
  const DimFold::Uniforms unchanged;
  for (const Batch& batch : batches_) {
    if (batch.tested) {
      glEnable(GL_DEPTH_TEST);
    } else {
      glDisable(GL_DEPTH_TEST);
    }
    glBindTexture(GL_TEXTURE_2D, batch.texture);
    glUniform1i(uMode_, static_cast<int>(batch.mode));
    const DimFold::Uniforms& fold = batch.folded ? folded_ : unchanged;
    glUniform4fv(uFold_, 1, &fold.fold[0]);
    glUniform4fv(uFoldWindow_, 1, &fold.window[0]);
    // Quad q uses vertices 4q…4q+3 and indices 6q…6q+5.
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(batch.quads * 6), GL_UNSIGNED_SHORT,
                   reinterpret_cast<const void*>(batch.firstQuad * 6 * sizeof(std::uint16_t)));
    if (stats_) ++stats_->uiBatches;
  }
  vertices_.clear();
  batches_.clear();
}

// Queues one quad with the depth, fold and test flags that Draw set for the current item. A quad
// joins only the latest batch, because reaching back to an earlier one would change the painting
// order: textures A, B, A make three batches.
void GlUiPass::AddQuad(const glm::vec2 (&corners)[4], glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
                       GLuint texture, Mode mode, bool flipV) {
  // The check comes before the quad number is taken, so after a flush the quad is number 0 and
  // opens a new batch.
  if (vertices_.size() >= kMaxQuads * 4) Flush();
  const std::size_t quad = vertices_.size() / 4;
  if (batches_.empty() || batches_.back().texture != texture || batches_.back().mode != mode ||
      batches_.back().folded != folding_ || batches_.back().tested != testing_) {
    batches_.push_back({texture, mode, folding_, testing_, quad, 0});
  }
  ++batches_.back().quads;
  const std::uint8_t r = ToByte(color.r), g = ToByte(color.g), b = ToByte(color.b), a = ToByte(color.a);
  // Corners run lower-left, upper-left, upper-right, lower-right; texture
  // rows run top-down, so v grows downwards unless told otherwise.
  const float vLow = flipV ? uvMin.y : uvMax.y;
  const float vHigh = flipV ? uvMax.y : uvMin.y;
  vertices_.push_back({corners[0].x, corners[0].y, uvMin.x, vLow, depth_, r, g, b, a});
  vertices_.push_back({corners[1].x, corners[1].y, uvMin.x, vHigh, depth_, r, g, b, a});
  vertices_.push_back({corners[2].x, corners[2].y, uvMax.x, vHigh, depth_, r, g, b, a});
  vertices_.push_back({corners[3].x, corners[3].y, uvMax.x, vLow, depth_, r, g, b, a});
  if (stats_) ++stats_->uiQuads;
}

// Gives the part of the item's rectangle that the image fills, in the item's own units, and the
// matching texture range. AddImage and FindCover both use it, so a cover is worked out from the
// same rectangle that is drawn.
void GlUiPass::ImageRect(const Image& image, const UiDrawList::Item& item, glm::vec2& low, glm::vec2& high,
                         glm::vec2& uvMin, glm::vec2& uvMax) const {
  low = glm::vec2(0.0f);
  high = item.size;
  uvMin = glm::vec2(0.0f);
  uvMax = glm::vec2(1.0f);
  const std::shared_ptr<const Sprite>& sprite = image.sprite();
  if (sprite && image.preserveAspect() && item.size.x > 0.0f && item.size.y > 0.0f) {
    const RectTransform* rect = image.rectTransform();
    const glm::vec2 pivot = rect ? rect->pivot : glm::vec2(0.5f);
    const float spriteRatio = static_cast<float>(sprite->width()) / static_cast<float>(sprite->height());
    const float rectRatio = item.size.x / item.size.y;
    // The sprite is fitted inside the rectangle and the pivot shares out the spare room. A square
    // sprite in a 200 by 100 item becomes 100 wide, and with pivot 0.5 runs from x 50 to 150.
    if (rectRatio > spriteRatio) {
      const float width = item.size.y * spriteRatio;
      low.x += (item.size.x - width) * pivot.x;
      high.x = low.x + width;
    } else {
      const float height = item.size.x / spriteRatio;
      low.y += (item.size.y - height) * pivot.y;
      high.y = low.y + height;
    }
  }
  const float fill = image.fillAmount();
  // Rectangle and texture range shrink by the same fraction, so the picture is cut and not
  // squeezed. A horizontal fill of 0.25 from the end keeps the right quarter, with u from 0.75 to
  // 1.
  if (fill < 1.0f) {
    const glm::vec2 span = high - low;
    if (image.fillMethod() == Image::FillMethod::Horizontal) {
      if (image.fillFromEnd()) {
        low.x = high.x - span.x * fill;
        uvMin.x = 1.0f - fill;
      } else {
        high.x = low.x + span.x * fill;
        uvMax.x = fill;
      }
    } else {
      // v runs top-down: the bottom of the picture is v = 1.
      if (image.fillFromEnd()) {
        low.y = high.y - span.y * fill;
        uvMax.y = fill;
      } else {
        high.y = low.y + span.y * fill;
        uvMin.y = 1.0f - fill;
      }
    }
  }
}

// Drops an image that is clear, empty or wholly under a later cover, before its texture is looked
// up. The rest goes to AddSprite, to AddSolid when a plain colour is axis-aligned, or out as one
// quad when it is turned, since AddSolid can cut only upright rectangles.
void GlUiPass::AddImage(const Image& image, const UiDrawList::Item& item, std::size_t index) {
  const glm::vec4 color = image.color();
  if (color.a <= 0.0f || image.fillAmount() <= 0.0f) return;
  glm::vec2 low, high, uvMin, uvMax;
  ImageRect(image, item, low, high, uvMin, uvMax);
  const glm::vec2 corners[4] = {Apply(item.toCanvas, low), Apply(item.toCanvas, {low.x, high.y}),
                                Apply(item.toCanvas, high), Apply(item.toCanvas, {high.x, low.y})};
  const glm::vec2 boxLow = glm::min(glm::min(corners[0], corners[1]), glm::min(corners[2], corners[3]));
  const glm::vec2 boxHigh = glm::max(glm::max(corners[0], corners[1]), glm::max(corners[2], corners[3]));
  if (Hidden(index, boxLow, boxHigh)) return;
  const std::shared_ptr<const Sprite>& sprite = image.sprite();
  if (sprite) {
    AddSprite(*sprite, TextureFor(sprite), item, index, corners, low, high, uvMin, uvMax, color);
  } else if (AxisAligned(item.toCanvas)) {
    AddSolid(corners[0], corners[2], color, index);
  } else {
    const glm::vec2 solid = atlas_->solidUv();
    AddQuad(corners, solid, solid, color, atlas_->texture(), Mode::Coverage, false);
  }
}

// A linear search, returning nullptr when the handle is not in the list. The pointer lasts until
// textures_ next changes, so call TextureFor before this and not while holding the result.
const GlUiPass::SpriteTexture* GlUiPass::Uploaded(GLuint handle) const {
  auto texture = std::find_if(textures_.begin(), textures_.end(),
                              [handle](const SpriteTexture& t) { return t.handle == handle; });
  return texture == textures_.end() ? nullptr : &*texture;
}

void GlUiPass::AddSprite(const Sprite& sprite, GLuint texture, const UiDrawList::Item& item, std::size_t index,
                         const glm::vec2 (&corners)[4], glm::vec2 low, glm::vec2 high, glm::vec2 uvMin, glm::vec2 uvMax,
                         const glm::vec4& color) {
  const glm::mat3& m = item.toCanvas;
  const glm::vec2 texels(static_cast<float>(sprite.width()), static_cast<float>(sprite.height()));
  const glm::vec2 span = high - low;
  const glm::vec2 uvSpan = uvMax - uvMin;
  // Screen pixels the quad spans along each side, turned or not.
  const glm::vec2 onScreen = span * glm::vec2(glm::length(glm::vec2(m[0])), glm::length(glm::vec2(m[1]))) * fit_.scale;
  // Both sizes are taken after the fill cut, so dividing shown by onScreen gives texels per pixel
  // for the visible part.
  const glm::vec2 shown = uvSpan * texels;
  const glm::vec2 canvas = RectTransform::CanvasSize() * fit_.scale;
  constexpr float kSquare = static_cast<float>(InkCells::kSquare);
  // Cutting has to pay for its extra quads, so the sprite must fill a 64th of the canvas and span
  // two squares each way. On a canvas of 1080 by 1920 pixels that is 32400 pixels, such as 180 by
  // 180. The test also rules out a zero size before the divisions below.
  const bool large = onScreen.x * onScreen.y >= canvas.x * canvas.y / 64.0f && shown.x >= 2.0f * kSquare &&
                     shown.y >= 2.0f * kSquare && uvSpan.x > 0.0f && uvSpan.y > 0.0f;
  // Only a large sprite looks its texture up among the uploaded ones.
  const SpriteTexture* uploaded = trimSprites_ && large ? Uploaded(texture) : nullptr;
  if (!uploaded || !uploaded->ink.hasClearSquares()) {
    AddQuad(corners, uvMin, uvMax, color, texture, Mode::Rgba, false);
    return;
  }
  // How far, in texels of the sprite, a pixel's trilinear sample reaches:
  // a texel round it at the finer of the two levels it reads and two at the
  // coarser, plus a level's texel for the drift of odd sizes halved.
  const float perPixel = std::max(shown.x / onScreen.x, shown.y / onScreen.y);
  // At 3 texels per pixel, log2 is about 1.58, rounded up to 2, so the reach is 3 * 4 + 1 = 13
  // texels. Too small a reach would drop squares whose edge pixels still pick up ink from a
  // neighbour.
  const int reach = perPixel <= 1.0f ? 1 : 3 * static_cast<int>(std::exp2(std::ceil(std::log2(perPixel)))) + 1;
  // Cuts on the squares' edges inside the shown texels, and its own edges.
  const auto cuts = [](float from, float to, std::vector<float>& out) {
    out.clear();
    out.push_back(from);
    // Starts at the first square edge strictly after from and stops before to, so no piece has
    // zero width. If squares were 32 texels, a range from 10 to 100 would be cut at 10, 32, 64, 96
    // and 100.
    for (float at = (std::floor(from / kSquare) + 1.0f) * kSquare; at < to; at += kSquare) out.push_back(at);
    out.push_back(to);
  };
  cuts(uvMin.x * texels.x, uvMax.x * texels.x, columns_);
  cuts(uvMin.y * texels.y, uvMax.y * texels.y, rows_);
  // A cut's texture coordinate and point on the canvas; the quad's own
  // edges keep their exact values, so its outline is the whole quad's.
  const auto u = [&](std::size_t i) { return i == 0 ? uvMin.x : i + 1 == columns_.size() ? uvMax.x : columns_[i] / texels.x; };
  const auto v = [&](std::size_t j) { return j == 0 ? uvMin.y : j + 1 == rows_.size() ? uvMax.y : rows_[j] / texels.y; };
  // Neighbouring cells compute their common edge from the same cut index and so get identical
  // points, which leaves no gap and no pixel blended twice between them.
  const auto x = [&](std::size_t i) { return i == 0 ? low.x : i + 1 == columns_.size() ? high.x : low.x + (u(i) - uvMin.x) / uvSpan.x * span.x; };
  // v runs top-down, against y.
  const auto y = [&](std::size_t j) { return j == 0 ? high.y : j + 1 == rows_.size() ? low.y : low.y + (uvMax.y - v(j)) / uvSpan.y * span.y; };
  for (std::size_t j = 0; j + 1 < rows_.size(); ++j) {
    for (std::size_t i = 0; i + 1 < columns_.size(); ++i) {
      // The cell's texels widened by the reach on every side. At the sprite's border these bounds
      // can be negative or lie past its size.
      const int x0 = static_cast<int>(std::floor(columns_[i])) - reach, x1 = static_cast<int>(std::ceil(columns_[i + 1])) + reach;
      const int y0 = static_cast<int>(std::floor(rows_[j])) - reach, y1 = static_cast<int>(std::ceil(rows_[j + 1])) + reach;
      if (!uploaded->ink.AnyInk(x0, y0, x1, y1)) continue;
      // Rows j (top) and j + 1 (bottom): lower-left, upper-left, upper-right, lower-right.
      const glm::vec2 cell[4] = {Apply(m, {x(i), y(j + 1)}), Apply(m, {x(i), y(j)}), Apply(m, {x(i + 1), y(j)}),
                                 Apply(m, {x(i + 1), y(j + 1)})};
      const glm::vec2 boxLow = glm::min(glm::min(cell[0], cell[1]), glm::min(cell[2], cell[3]));
      const glm::vec2 boxHigh = glm::max(glm::max(cell[0], cell[1]), glm::max(cell[2], cell[3]));
      // The sprite as a whole was not hidden, but single cells of it may still lie fully under a
      // later cover.
      if (Hidden(index, boxLow, boxHigh)) continue;
      AddQuad(cell, {u(i), v(j)}, {u(i + 1), v(j + 1)}, color, texture, Mode::Rgba, false);
    }
  }
}

// Run once a frame before Draw and before anything that asks for a texture's age, as it advances
// the frame counter that TextureFor and CollectGarbage compare.
void GlUiPass::FindCovers(const UiDrawList& list, const Canvas::ScreenFit& fit) {
  ++frame_;
  fit_ = fit;
  dim_.reset();
  if (foldDims_) dim_ = DimFold::Find(list, RectTransform::CanvasSize(), fit.scale);
  covers_.clear();
  for (std::size_t index = 0; index < list.items().size(); ++index) {
    const UiDrawList::Item& item = list.items()[index];
    if (!(UiTypes::Of(*item.graphic) & UiTypes::kImage)) continue;
    Cover cover{index, {}, {}};
    if (FindCover(static_cast<const Image&>(*item.graphic), item, cover)) covers_.push_back(cover);
  }
  // Depth layering needs a distinct step for each item with some to spare. Without it the covers
  // still serve Hidden and AddSolid, which compare rectangles and need no depth buffer.
  layered_ = !covers_.empty() && list.items().size() + 2 < kDepthSteps;
}

// Finds the canvas rectangle that the image is sure to paint over completely, and returns false
// when there is none worth using. Alpha is judged as the byte the vertices will carry, so the test
// agrees with what is drawn.
bool GlUiPass::FindCover(const Image& image, const UiDrawList::Item& item, Cover& cover) {
  const glm::mat3& m = item.toCanvas;
  if (ToByte(image.color().a) != 255 || !AxisAligned(m)) return false;
  glm::vec2 low, high, uvMin, uvMax;
  ImageRect(image, item, low, high, uvMin, uvMax);
  const glm::vec2 span = high - low;
  const glm::vec2 canvas = RectTransform::CanvasSize();
  // Tiny images hide too little to be worth the test; a head of 84 pixels
  // over the result panel's band is not one of them.
  if (span.x * m[0][0] * span.y * m[1][1] < canvas.x * canvas.y / 256.0f) return false;
  const std::shared_ptr<const Sprite>& sprite = image.sprite();
  if (sprite) {
    // Only where the sampled texels are whole: the opaque rectangle less
    // the reach of the filter at the level of detail it is drawn at.
    // Uploaded now if new, to know its opaque texels.
    const SpriteTexture* texture = Uploaded(TextureFor(sprite));
    if (!texture || texture->opaque.empty()) return false;
    const glm::vec2 texels(static_cast<float>(sprite->width()), static_cast<float>(sprite->height()));
    // Dividing by the shown texture range undoes the fill cut: 100 pixels showing a quarter of the
    // sprite's width stand for 400 pixels for all of it.
    const glm::vec2 onScreen = span * glm::vec2(m[0][0], m[1][1]) * fit_.scale / (uvMax - uvMin);
    const float perPixel = std::max(texels.x / onScreen.x, texels.y / onScreen.y);
    // At 3 texels per pixel the margin is 2^(2+1) + 1 = 9 texels, so an opaque span from 20 to 200
    // counts as whole from 29 to 191. Less margin would let translucent texels blend into the
    // cover's edge, over a background that was never drawn.
    const float margin = perPixel <= 1.0f ? 1.0f : std::exp2(std::ceil(std::log2(perPixel)) + 1.0f) + 1.0f;
    const TexelRect& opaque = texture->opaque;
    const glm::vec2 uvLow = glm::max(glm::vec2(static_cast<float>(opaque.x0), static_cast<float>(opaque.y0)) + margin,
                                     uvMin * texels) / texels;
    const glm::vec2 uvHigh = glm::min(glm::vec2(static_cast<float>(opaque.x1), static_cast<float>(opaque.y1)) - margin,
                                      uvMax * texels) / texels;
    if (uvHigh.x <= uvLow.x || uvHigh.y <= uvLow.y) return false;
    // u runs with x; v runs top-down, against y.
    const glm::vec2 uvSpan = uvMax - uvMin;
    const glm::vec2 localLow(low.x + (uvLow.x - uvMin.x) / uvSpan.x * span.x,
                             low.y + (uvMax.y - uvHigh.y) / uvSpan.y * span.y);
    const glm::vec2 localHigh(low.x + (uvHigh.x - uvMin.x) / uvSpan.x * span.x,
                              low.y + (uvMax.y - uvLow.y) / uvSpan.y * span.y);
    low = localLow;
    high = localHigh;
  }
  cover.low = Apply(m, low);
  cover.high = Apply(m, high);
  return cover.high.x > cover.low.x && cover.high.y > cover.low.y;
}

// True when one single cover holds the whole box. An item hidden only by several covers together
// is not caught. The index comparison keeps an item from hiding itself or being hidden by what
// lies under it.
bool GlUiPass::Hidden(std::size_t index, glm::vec2 low, glm::vec2 high) const {
  return std::any_of(covers_.begin(), covers_.end(), [&](const Cover& cover) {
    return cover.item > index && cover.low.x <= low.x && cover.low.y <= low.y && high.x <= cover.high.x &&
           high.y <= cover.high.y;
  });
}

void GlUiPass::AddSolid(glm::vec2 low, glm::vec2 high, const glm::vec4& color, std::size_t index) {
  // The pieces share their edges, so every pixel the rectangle covers and
  // no cover hides is drawn once, as by the whole rectangle; a plain colour
  // is the same wherever its quad is cut.
  pieces_.assign(1, glm::vec4(low, high));
  // Each later cover is cut out of all the pieces left by those before it. If the covers take
  // everything, no piece remains and nothing is queued.
  for (const Cover& cover : covers_) {
    if (cover.item <= index) continue;
    cut_.clear();
    for (const glm::vec4& p : pieces_) {
      const glm::vec2 overlapLow = glm::max(glm::vec2(p.x, p.y), cover.low);
      const glm::vec2 overlapHigh = glm::min(glm::vec2(p.z, p.w), cover.high);
      // A cover that merely touches the piece's edge has no overlap and leaves it whole.
      if (overlapLow.x >= overlapHigh.x || overlapLow.y >= overlapHigh.y) {
        cut_.push_back(p);
        continue;
      }
      // Strips below and above take the full width, and left and right only the height of the
      // overlap, so no two pieces overlap. Cutting (20,30)-(60,70) out of (0,0)-(100,100) leaves
      // (0,0)-(100,30), (0,70)-(100,100), (0,30)-(20,70) and (60,30)-(100,70).
      if (p.y < overlapLow.y) cut_.push_back({p.x, p.y, p.z, overlapLow.y});        // below
      if (overlapHigh.y < p.w) cut_.push_back({p.x, overlapHigh.y, p.z, p.w});      // above
      if (p.x < overlapLow.x) cut_.push_back({p.x, overlapLow.y, overlapLow.x, overlapHigh.y});   // left
      if (overlapHigh.x < p.z) cut_.push_back({overlapHigh.x, overlapLow.y, p.z, overlapHigh.y});  // right
    }
    pieces_.swap(cut_);
  }
  const glm::vec2 solid = atlas_->solidUv();
  for (const glm::vec4& p : pieces_) {
    const glm::vec2 corners[4] = {{p.x, p.y}, {p.x, p.w}, {p.z, p.w}, {p.z, p.y}};
    AddQuad(corners, solid, solid, color, atlas_->texture(), Mode::Coverage, false);
  }
}

// Draws a text with glyphs rasterized at their size on screen, while their quads are placed in the
// text's own units. Line breaks come from the layout at the item's width. Text is not checked
// against Hidden: parts under a cover are left to the depth test.
void GlUiPass::AddText(const Text& text, const UiDrawList::Item& item) {
  const glm::vec4 base = text.color();
  if (base.a <= 0.0f || text.text().empty()) return;
  const TextLayout& layout = text.LayoutForRect(item.size.x);
  if (layout.lines().empty()) return;
  const glm::mat3& m = item.toCanvas;
  // Pixels on screen per unit of the text's own space.
  const float nodeScale = glm::length(glm::vec2(m[1]));
  const float pixelScale = fit_.scale.y * nodeScale;
  // A font size of 40 on a node scaled by 1.2, with 0.5 pixels per canvas unit, gives 24 pixels.
  // Sizes under 2 are dropped, which also keeps a zero scale from reaching the division by
  // pixelScale.
  const int pixelSize = static_cast<int>(std::lround(static_cast<float>(text.fontSize()) * pixelScale));
  if (pixelSize < 2) return;
  std::shared_ptr<const Font> font = Font::Get(pixelSize, text.bold());
  if (!font) return;
  const bool axisAligned = AxisAligned(m);
  PlaceGlyphs(text, layout, item, *font, pixelScale, axisAligned);

  const float toLocal = 1.0f / pixelScale;
  // Passed to the atlas so that it can have queued quads drawn: they hold texture coordinates into
  // the atlas as it stood when they were added.
  const auto flushForAtlas = [this] { Flush(); };
  // Every glyph's shadow, then every outline, then the fills, so no rim
  // covers a neighbouring letter.
  for (const TextLayer& layer : TextLayers::For(text, pixelScale, axisAligned)) {
    const bool fill = layer.kind == TextLayer::Kind::Fill;
    for (const PlacedGlyph& glyph : placed_) {
      const GlyphAtlas::Entry& entry = atlas_->Find(*font, text.bold(), glyph.codepoint, layer.dilation, flushForAtlas);
      if (!entry.ink) continue;
      const glm::vec2 pen = glyph.pen + layer.offset;
      // The pen is at the top of the line. The entry's left and top are pixels to the right of it
      // and down from it, turned into the text's units by toLocal, so top is subtracted from y.
      const float x0 = pen.x + static_cast<float>(entry.left) * toLocal;
      const float y1 = pen.y - static_cast<float>(entry.top) * toLocal;
      const float x1 = x0 + static_cast<float>(entry.width) * toLocal;
      const float y0 = y1 - static_cast<float>(entry.height) * toLocal;
      const glm::vec2 corners[4] = {Apply(m, {x0, y0}), Apply(m, {x0, y1}), Apply(m, {x1, y1}), Apply(m, {x1, y0})};
      AddQuad(corners, entry.uvMin, entry.uvMax, fill ? glyph.color : layer.color, atlas_->texture(), Mode::Coverage,
              false);
      // Counted for the fill alone, so a letter with a shadow and an outline is still one glyph.
      if (stats_ && fill) ++stats_->glyphs;
    }
  }
}

// Fills placed_ with every glyph's pen and colour, which AddText then reuses for each layer. The
// lines are those of the layout, but their widths are measured again with the font at its screen
// size.
void GlUiPass::PlaceGlyphs(const Text& text, const TextLayout& layout, const UiDrawList::Item& item, const Font& font,
                           float pixelScale, bool axisAligned) {
  placed_.clear();
  const glm::mat3& m = item.toCanvas;
  const glm::vec4 base = text.color();
  const float toLocal = 1.0f / pixelScale;
  const float lineHeight = layout.lineHeight();
  const float total = lineHeight * static_cast<float>(layout.lines().size());
  const int anchor = static_cast<int>(text.alignment());
  // The alignment counts row by row, so 5 gives column 2 and row 1: right, middle.
  const int column = anchor % 3;  // left, center, right
  const int row = anchor / 3;     // upper, middle, lower
  float top = item.size.y;
  // The top edge of the whole block, with y upwards. Three lines of 40 in a height of 200 total
  // 120, so the top is 100 + 60 = 160, leaving 40 free above and below.
  if (row == 1) top = item.size.y * 0.5f + total * 0.5f;
  if (row == 2) top = total;

  for (std::size_t l = 0; l < layout.lines().size(); ++l) {
    const TextLayout::Line& line = layout.lines()[l];
    // An empty line places nothing but keeps its height, because each line's position comes from
    // its index.
    if (line.glyphs.empty()) continue;
    // The layout's pens are in the text's own units; at screen pixels each
    // glyph advances by its own width at the size it is drawn.
    TextLayout::Remeasure(line, font, onScreen_);
    const std::size_t first = placed_.size();
    for (const TextLayout::Glyph& glyph : onScreen_.glyphs) {
      glm::vec4 color = base;
      if (glyph.colorIndex >= 0) {
        const glm::vec4& tagged = layout.colors()[static_cast<std::size_t>(glyph.colorIndex)];
        // A tagged colour replaces the base colour but is still faded by its alpha: 0.5 in a text
        // at 0.8 comes out as 0.4.
        color = glm::vec4(glm::vec3(tagged), tagged.a * base.a);
      }
      placed_.push_back({glyph.codepoint, glm::vec2(glyph.x * toLocal, 0.0f), color});
    }
    const float widthLocal = onScreen_.width * toLocal;
    glm::vec2 origin(0.0f, top - lineHeight * static_cast<float>(l));
    if (column == 1) origin.x = (item.size.x - widthLocal) * 0.5f;
    if (column == 2) origin.x = item.size.x - widthLocal;
    if (axisAligned) {
      // Whole screen pixels: glyphs drawn at their raster size stay crisp.
      const glm::vec2 onCanvas = Apply(m, origin);
      const glm::vec2 onScreen = onCanvas * fit_.scale;
      const glm::vec2 snapped = glm::round(onScreen);
      // The shift found in pixels is taken back through the screen fit and the node's scale. A
      // line start at pixel 100.4 moves to 100, and at 0.5 pixels per unit with scale 1 that
      // shifts the origin by -0.8.
      origin += (snapped - onScreen) / fit_.scale / glm::vec2(m[0][0], m[1][1]);
    }
    // Pens were stored relative to the line's start, since its origin depends on the measured
    // width. Starting at first moves this line's glyphs and leaves earlier lines alone.
    for (std::size_t g = first; g < placed_.size(); ++g) placed_[g].pen += origin;
  }
}

}  // namespace engine
