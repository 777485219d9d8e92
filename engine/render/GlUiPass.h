#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/GlApi.h"
#include <glm/glm.hpp>

#include "engine/render/DimFold.h"
#include "engine/render/GlProgram.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/InkCells.h"
#include "engine/render/Renderer.h"
#include "engine/render/SpriteTexels.h"
#include "engine/render/UiGeometry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/TextLayout.h"
#include "engine/ui/UiDrawList.h"

namespace engine {

class Font;
class Image;
class Sprite;
class Text;

// The UI half of GlRenderer: every graphic of a UiDrawList as textured
// quads in one vertex stream uploaded once, drawn in batches that share a
// texture. Plain rectangles use a solid texel of the glyph atlas, so they
// batch with text. A text's shadow, outline and fill (TextLayers) are
// passes over its glyphs, the outline drawn with grown glyphs of the atlas.
// Colours are premultiplied (sprites on upload), so blending is (1, 1 − αs).
class GlUiPass {
 public:
  explicit GlUiPass(std::uint32_t rendererId);
  ~GlUiPass();
  GlUiPass(const GlUiPass&) = delete;
  GlUiPass& operator=(const GlUiPass&) = delete;

  // Canvas pixels [low, high] that the image at `item` in the list paints
  // over whole: everything under them, drawn before it, cannot show there.
  struct Cover {
    std::size_t item;
    glm::vec2 low;
    glm::vec2 high;
  };

  bool Init(std::string* error);
  // Depths in the UI pass when the frame is layered (it has covers): item i
  // of the list is drawn at ItemDepth(i) and passes where the depth buffer
  // holds less, so a cover's pixels cleared to CoverDepth(cover.item) hide
  // what comes before the cover there, and nothing of the cover itself or
  // after it. Steps of 64 units of a 24-bit buffer, so the rounding of
  // either never crosses the other; a list too long to get them all, or
  // one without covers, is drawn without the test.
  static constexpr std::size_t kDepthSteps = 262144;  // 2^18
  static float ItemDepth(std::size_t index) { return static_cast<float>(index + 1) / static_cast<float>(kDepthSteps); }
  static float CoverDepth(std::size_t item) { return (static_cast<float>(item) + 0.5f) / static_cast<float>(kDepthSteps); }
  bool layered() const { return layered_; }
  // Finds the covers of a frame's list (FindCover for each large image) and
  // its last dim (DimFold::Find); called before Draw, and before the 3D
  // scene, which they also hide or dim.
  void FindCovers(const UiDrawList& list, const Canvas::ScreenFit& fit);
  const std::vector<Cover>& covers() const { return covers_; }
  const std::optional<DimFold>& dim() const { return dim_; }
  // Draws this frame's dim as a layer after all (what lies under it is then
  // drawn as it is).
  void KeepDim() { dim_.reset(); }
  // Whether FindCovers looks for a dim to fold (on by default); off, a dim
  // is drawn as the layer it is.
  void FoldDims(bool on) { foldDims_ = on; }
  // Whether large sprites are drawn as their inked squares (AddSprite; on
  // by default); off, each as its whole quad.
  void TrimSprites(bool on) { trimSprites_ = on; }
  // Draws the list FindCovers last saw into the viewport the canvas
  // occupies (set by the caller): the dim's rectangles not at all, what lies
  // under them folded with `folded` (the dim's DimFold::ShaderValues).
  void Draw(const UiDrawList& list, FrameStats& stats, const DimFold::Uniforms& folded);
  // Frees the textures of sprites that no longer exist, and those of sprites
  // not drawn for `idleFrames` frames (a hidden screen's): a sprite drawn
  // again is uploaded anew, the same texels.
  void CollectGarbage(std::uint64_t idleFrames);
  // Paints rectangles in the viewport `view` (x, y, width, height) now,
  // outside the frame's batches, in `color` or, `depthOnly`, with their
  // depths and no colour, in order, so a later one's stays where they
  // overlap. It goes through the UI's own program and state: a software GL
  // builds a pipeline (LLVM code) for each program, and draws a clear of part
  // of the window with a program of its own, so painting this way where a
  // frame would clear or probe saves it those.
  void Paint(const std::vector<PaintRect>& rects, const glm::ivec4& view, const glm::vec4& color,
             bool depthOnly = false);
  std::size_t textureCount() const { return textures_.size(); }
  const GlyphAtlas& atlas() const { return *atlas_; }

 private:
  struct Vertex {
    float x, y, u, v, depth;
    std::uint8_t r, g, b, a;
  };
  using TexelRect = SpriteTexels::Rect;
  struct SpriteTexture {
    std::weak_ptr<const Sprite> sprite;
    GLuint handle;
    TexelRect opaque;  // the largest rectangle of fully opaque texels
    InkCells ink;
  };
  enum class Mode { Rgba = 0, Coverage = 1 };
  struct PlacedGlyph {
    char32_t codepoint;
    glm::vec2 pen;
    glm::vec4 color;
  };

  void AddImage(const Image& image, const UiDrawList::Item& item, std::size_t index);
  // The drawn rectangle of an image in its own units, and the part of the
  // sprite it shows (preserveAspect and fillAmount applied).
  void ImageRect(const Image& image, const UiDrawList::Item& item, glm::vec2& low, glm::vec2& high, glm::vec2& uvMin,
                 glm::vec2& uvMax) const;
  // A sprite's quad, [low, high] of the item's own units showing [uvMin,
  // uvMax] of it; a large one as the squares of it (InkCells) that its
  // filter may read ink in and no later cover hides, each cut from the
  // quad with its texture coordinates, so every pixel samples as before.
  void AddSprite(const Sprite& sprite, GLuint texture, const UiDrawList::Item& item, std::size_t index,
                 const glm::vec2 (&corners)[4], glm::vec2 low, glm::vec2 high, glm::vec2 uvMin, glm::vec2 uvMax,
                 const glm::vec4& color);
  const SpriteTexture* Uploaded(GLuint handle) const;
  bool FindCover(const Image& image, const UiDrawList::Item& item, Cover& cover);
  // Whether a later cover hides the canvas rectangle [low, high] whole.
  bool Hidden(std::size_t index, glm::vec2 low, glm::vec2 high) const;
  // A plain rectangle of canvas pixels [low, high], less what later covers hide.
  void AddSolid(glm::vec2 low, glm::vec2 high, const glm::vec4& color, std::size_t index);
  void AddText(const Text& text, const UiDrawList::Item& item);
  // Fills placed_ with the text's glyphs: pens on the lines' top edges in
  // the text's own units, colours with rich text applied.
  void PlaceGlyphs(const Text& text, const TextLayout& layout, const UiDrawList::Item& item, const Font& font,
                   float pixelScale, bool axisAligned);
  void AddQuad(const glm::vec2 (&corners)[4], glm::vec2 uvMin, glm::vec2 uvMax, const glm::vec4& color,
               GLuint texture, Mode mode, bool flipV);
  void Flush();
  GLuint TextureFor(const std::shared_ptr<const Sprite>& sprite);

  std::uint32_t rendererId_;
  GlProgram program_;
  GLint uCanvasSize_ = -1;
  GLint uMode_ = -1;
  GLint uTexture_ = -1;
  GLint uFold_ = -1;
  GLint uFoldWindow_ = -1;
  GLuint vao_ = 0;
  GLuint vbo_ = 0;
  GLuint ibo_ = 0;
  std::unique_ptr<GlyphAtlas> atlas_;
  struct Batch {
    GLuint texture;
    Mode mode;
    bool folded;  // under the dim
    bool tested;  // against the depths of later covers
    std::size_t firstQuad;
    std::size_t quads;
  };
  // The frame's quads go up in one upload; batches are ranges of them.
  std::vector<Vertex> vertices_;
  std::vector<Vertex> painted_;  // Paint's quads, reused
  std::vector<Batch> batches_;
  std::vector<PlacedGlyph> placed_;  // the current text's glyphs, reused
  TextLayout::Line onScreen_;        // the current line measured at screen pixels, reused
  std::vector<SpriteTexture> textures_;
  std::uint64_t frame_ = 0;  // frames seen by FindCovers; sprites' slots note the last that used them
  std::vector<Cover> covers_;
  std::optional<DimFold> dim_;
  bool foldDims_ = true;
  bool trimSprites_ = true;
  bool folding_ = false;  // the items being added lie under the dim
  float depth_ = 0.5f;    // the depth of the item being added
  bool layered_ = false;  // items have depths this frame (see ItemDepth)
  bool testing_ = false;  // the item being added lies before the last cover
  DimFold::Uniforms folded_;
  std::vector<glm::vec4> pieces_;  // AddSolid's rectangles (low.xy, high.xy), reused
  std::vector<glm::vec4> cut_;
  std::vector<float> columns_, rows_;  // AddSprite's cuts in texels, reused
  Canvas::ScreenFit fit_;
  FrameStats* stats_ = nullptr;
};

}  // namespace engine
