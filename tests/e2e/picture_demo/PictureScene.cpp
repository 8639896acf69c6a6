#include "PictureScene.h"

#include <algorithm>
#include <cmath>

#include "core/referrable.h"
#include "gui/CPicture.h"
#include "kernel/ITexture.h"
#include "objects/CGfxObjectContainer.h"
#include "objects/CLabel.h"
#include "resources/ISpriteCache.h"
#include "resources/resources.h"
#include "xml/CXmlFile.h"

namespace zant::demo {

namespace {

constexpr const char* kPictures = "PictureDemo/pictures.xml";
// Where pictures.xml puts things; the probes below look there.
constexpr float kFade = 0.5f;  // layer 1 of A and the layer of B
constexpr int kDiscLeft = 330, kDiscTop = 120;
constexpr int kRingX = 94, kRingY = 64;  // a texel of the disc's mid ring
constexpr float kCloudLeft = 0.0f, kCloudTop = 400.0f, kCloudWidth = 128.0f;
constexpr float kCloudStart = 100.0f, kCloudSpeed = 60.0f;
constexpr float kEmitterX = 900.0f, kEmitterY = 450.0f;

struct Colour {
  float r = 0, g = 0, b = 0;
};

Colour FromRgb(uint32_t rgb) {
  return {static_cast<float>(rgb >> 16 & 0xFF), static_cast<float>(rgb >> 8 & 0xFF), static_cast<float>(rgb & 0xFF)};
}

uint32_t ToRgb(Colour c) {
  const auto byte = [](float v) { return static_cast<uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
  return byte(c.r) << 16 | byte(c.g) << 8 | byte(c.b);
}

// `top` over `under` at opacity a: Direct3D's alpha blending.
Colour Over(Colour top, float a, Colour under) {
  return {top.r * a + under.r * (1 - a), top.g * a + under.g * (1 - a), top.b * a + under.b * (1 - a)};
}

// One texel of a texture as ARGB, read from its copy in memory.
uint32_t TexelOf(const texture_ptr& texture, int x, int y) {
  if (!texture || x < 0 || y < 0 || x >= texture->GetWidth() || y >= texture->GetHeight()) return 0;
  const auto* pixels = static_cast<const uint32_t*>(texture->Lock(true));
  if (!pixels) return 0;
  const uint32_t argb = pixels[y * texture->GetWidth() + x];
  texture->Unlock();
  return argb;
}

uint32_t SpriteTexel(const char* alias, int x, int y) {
  if (!resources::sprites.IsAlive()) return 0;
  return TexelOf(resources::sprites->GetSprite(alias).quad.texture, x, y);
}

// The gradient spans the screen's height texel for texel.
Colour Background(int y) { return FromRgb(SpriteTexel("pd_gradient", 0, y) & 0xFFFFFF); }

// A screen pixel inside the first glyph of the label whose texel and its neighbours are all
// opaque, so filtering cannot blur it; false when there is none.
bool GlyphPixel(CLabel& label, int& px, int& py) {
  const QuadBatch& quads = label.GetQuads();
  if (quads.count < 1 || quads.vertices.size() < 4 || !quads.texture) return false;
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f, u0 = 1e9f, v0 = 1e9f, u1 = -1e9f, v1 = -1e9f;
  for (int i = 0; i < 4; ++i) {
    const BatchVertex& v = quads.vertices[static_cast<size_t>(i)];
    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
    u0 = std::min(u0, v.u), u1 = std::max(u1, v.u), v0 = std::min(v0, v.v), v1 = std::max(v1, v.v);
  }
  const texture_ptr& texture = quads.texture;
  const float tw = static_cast<float>(texture->GetWidth());
  const float th = static_cast<float>(texture->GetHeight());
  const auto opaque = [&](int tx, int ty) { return (TexelOf(texture, tx, ty) >> 24) == 0xFF; };
  for (int y = static_cast<int>(y0) + 1; y < static_cast<int>(y1) - 1; ++y) {
    for (int x = static_cast<int>(x0) + 1; x < static_cast<int>(x1) - 1; ++x) {
      const float u = u0 + (static_cast<float>(x) + 0.5f - x0) / (x1 - x0) * (u1 - u0);
      const float v = v0 + (static_cast<float>(y) + 0.5f - y0) / (y1 - y0) * (v1 - v0);
      const int tx = static_cast<int>(u * tw), ty = static_cast<int>(v * th);
      bool all = true;
      for (int dy = -1; dy <= 1 && all; ++dy)
        for (int dx = -1; dx <= 1 && all; ++dx) all = opaque(tx + dx, ty + dy);
      if (all) {
        px = x;
        py = y;
        return true;
      }
    }
  }
  return false;
}

}  // namespace

PictureScene::PictureScene() = default;
PictureScene::~PictureScene() = default;

bool PictureScene::Build(std::string& why) {
  const core::ref_ptr<CXmlFile> file(new CXmlFile(kPictures, false));
  const CXmlNode a = file->GetNode("Pictures/Picture[@id='a']");
  const CXmlNode b = file->GetNode("Pictures/Picture[@id='b']");
  if (!a.IsValid() || !b.IsValid()) {
    why = std::string("no pictures a and b in ") + kPictures;
    return false;
  }
  _a = std::make_shared<CPicture>(a, nullptr);
  _a->SetRenderToTarget(true);
  _b = std::make_shared<CPicture>(b, nullptr);
  return true;
}

void PictureScene::Update(float dt) {
  ++_frames;
  _a->Update(dt);
  _b->Update(dt);
}

void PictureScene::Render() {
  _a->Render();
  _b->Render();
}

std::vector<PicturePixel> PictureScene::Pixels() const {
  const Colour red = FromRgb(SpriteTexel("pd_red", 0, 0) & 0xFFFFFF);
  const Colour blue = FromRgb(SpriteTexel("pd_blue", 0, 0) & 0xFFFFFF);
  std::vector<PicturePixel> pixels;
  pixels.push_back({80, 200, ToRgb(Background(200)), 3, "a-beside"});
  pixels.push_back({132, 150, ToRgb(Over(red, kFade, Background(150))), 3, "a-red"});
  // Drawn as one picture the blue covers the red; drawn one by one the red shows through.
  pixels.push_back({196, 216, ToRgb(Over(blue, kFade, Background(216))), 3, "a-overlap"});
  pixels.push_back({646, 216, ToRgb(Over(blue, kFade, Over(red, kFade, Background(216)))), 3, "b-overlap"});
  const uint32_t ring = SpriteTexel("pd_disc", kRingX, kRingY);
  const float ring_alpha = static_cast<float>(ring >> 24) / 255.0f;
  pixels.push_back({kDiscLeft + kRingX, kDiscTop + kRingY,
                    ToRgb(Over(FromRgb(ring & 0xFFFFFF), ring_alpha * kFade, Background(kDiscTop + kRingY))), 4,
                    "a-disc-ring"});
  // The cloud has moved from its start position at its speed; its middle rows are opaque.
  const float cloud_x = kCloudLeft + kCloudStart + kCloudSpeed * static_cast<float>(_frames) * kStep;
  const int cloud_row = static_cast<int>(kCloudTop) + 16;
  pixels.push_back(
      {static_cast<int>(cloud_x + kCloudWidth / 2), cloud_row, SpriteTexel("pd_cloud", 64, 16) & 0xFFFFFF, 3, "cloud"});
  pixels.push_back({static_cast<int>(cloud_x) - 20, cloud_row, ToRgb(Background(cloud_row)), 3, "cloud-behind"});
  if (_a && _a->GetLayers().size() > 2) {
    auto label = std::dynamic_pointer_cast<CLabel>(_a->GetLayers()[2]->GetChild(1));
    int x = 0, y = 0;
    if (label && GlyphPixel(*label, x, y)) pixels.push_back({x, y, label->GetStyle().color & 0xFFFFFF, 3, "label"});
  }
  return pixels;
}

PictureBrighter PictureScene::Emitter() const {
  return {core::rect(kEmitterX - 20, kEmitterY - 20, kEmitterX + 20, kEmitterY + 20),
          ToRgb(Background(static_cast<int>(kEmitterY))), "emitter"};
}

}  // namespace zant::demo
