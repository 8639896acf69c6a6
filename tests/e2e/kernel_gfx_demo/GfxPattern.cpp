/*
 * Loads three textures and makes one render target, draws them in a fixed layout, and lists the
 * pixels that layout must produce. DrawPatternFrame uses the picture and the target without a null
 * check, so LoadPatternResources must have returned true first. The probes repeat the layout as
 * literal numbers, so moving or recolouring a quad means changing its probes too.
 */
#include "GfxPattern.h"

namespace zant::demo {

namespace {

constexpr uint32_t kWhite = 0xFFFFFFFF;

// Vertices in the order the quad index pattern draws: two triangles 0-1-2 and 2-3-0.
SpriteQuad Quad(float x, float y, float width, float height, uint32_t colour, const texture_ptr& texture,
                float u1 = 1.0f, float v1 = 1.0f, int render_state = 0) {
  SpriteQuad quad;
  // Clockwise from the top left; u1 and v1 belong to the far edges, so values below 1 cut off the
  // texture's right and bottom.
  quad.vertices[0] = {x, y, 0.0f, colour, 0.0f, 0.0f};
  quad.vertices[1] = {x + width, y, 0.0f, colour, u1, 0.0f};
  quad.vertices[2] = {x + width, y + height, 0.0f, colour, u1, v1};
  quad.vertices[3] = {x, y + height, 0.0f, colour, 0.0f, v1};
  quad.texture = texture;
  quad.render_state = render_state;
  return quad;
}

texture_ptr Load(IGraphics& graphics, const char* file, std::string* missing) {
  texture_ptr texture = graphics.LoadTexture(file, 0, 0, file);
  // The first failure keeps its name; later ones do not overwrite it.
  if (!texture && missing && missing->empty()) *missing = file;
  return texture;
}

}  // namespace

bool LoadPatternResources(IGraphics& graphics, PatternResources& resources, std::string* missing) {
  resources.checker = Load(graphics, "Textures/Pattern/checker.png", missing);
  resources.picture = Load(graphics, "Textures/Pattern/picture.png", missing);
  resources.cutout = Load(graphics, "Textures/Pattern/cutout.png", missing);
  resources.target = graphics.CreateTarget(64, 64, false, false);
  RenderState opaque;
  opaque.alpha_test = false;
  opaque.alpha_blend = false;
  resources.opaque_state = graphics.RegisterRenderState(opaque);
  // When only the target failed, nothing was written to missing; RunFrames reads an empty name as
  // a render target failure.
  return resources.checker && resources.picture && resources.cutout && resources.target;
}

void DrawPatternFrame(IGraphics& graphics, const PatternResources& resources, const std::function<void()>& more) {
  // Filled first because the quad at (700, 100) samples it in the next scene.
  graphics.BeginScene(resources.target.get());
  graphics.Clear(0xFFFF0000, 1);
  graphics.EndScene();

  graphics.BeginScene(nullptr);
  // Black first: with a letterbox the clear reaches the bars, the white screen does not.
  graphics.Clear(0xFF000000, 1);
  graphics.DrawQuad(Quad(0, 0, kPatternWidth, kPatternHeight, kWhite, nullptr));

  graphics.DrawQuad(Quad(100, 100, 64, 64, kWhite, resources.checker));
  const texture_ptr& picture = resources.picture;
  // For a 300×200 image in a 512×256 texture, u1 is 300/512 ≈ 0.586 and v1 is 200/256 ≈ 0.781: one
  // texel per pixel, and none of the padding.
  graphics.DrawQuad(Quad(200, 100, 300, 200, kWhite, picture,
                         float(picture->GetImageWidth()) / float(picture->GetWidth()),
                         float(picture->GetImageHeight()) / float(picture->GetHeight())));
  graphics.DrawQuad(Quad(550, 100, 32, 32, kWhite, resources.cutout));
  // With alpha test and blending off, the half with alpha 0 shows its red instead of the white
  // behind.
  graphics.DrawQuad(Quad(600, 100, 32, 32, kWhite, resources.cutout, 1.0f, 1.0f, resources.opaque_state));
  graphics.DrawQuad(Quad(700, 100, 64, 64, kWhite, resources.target->GetTexture(), 1.0f, 1.0f, 1));

  // Alpha 0x80 over white leaves 255 · (1 − 128/255) = 127 in green and blue.
  graphics.DrawQuad(Quad(100, 400, 50, 50, 0x80FF0000, nullptr));
  graphics.SetGlobalAlpha(0.5f);
  graphics.DrawQuad(Quad(200, 400, 50, 50, 0xFFFF0000, nullptr));
  graphics.SetGlobalAlpha(1.0f);

  // The centre lies on the triangles' shared edge 0-2, so only red and blue mix there, about half
  // each.
  SpriteQuad gradient = Quad(300, 400, 100, 100, kWhite, nullptr, 1.0f, 1.0f, resources.gradient_state);
  gradient.vertices[0].colour = 0xFFFF0000;
  gradient.vertices[1].colour = 0xFF00FF00;
  gradient.vertices[2].colour = 0xFF0000FF;
  gradient.vertices[3].colour = 0xFFFFFFFF;
  graphics.DrawQuad(gradient);

  // Logical half-integers fall on pixel centres.
  graphics.DrawLine({10.5f, 300.5f, 200.5f, 300.5f, 0.0f, 0xFF00FF00});

  // Limits the blue clear to x 700–799 and y 400–449; probes just outside expect white.
  graphics.SetViewport(700, 400, 100, 50);
  graphics.Clear(0xFF0000FF, 1);
  graphics.SetViewport(0, 0, 0, 0);
  if (more) more();
  graphics.EndScene();
}

// Example: x 160 is 60 pixels into the checker, and 60 / 8 gives cell 7, so red is 32·7 + 16 = 240
// and blue 255 − 16·7 = 143. Only blended and interpolated colours get a tolerance.
const std::vector<PatternProbe>& PatternProbes() {
  // Checker cell (cx, cy) is (32·cx + 16, 32·cy + 16, 255 − 16·(cx + cy)); picture texel
  // (x, y) is (x·255/299, y·255/199, 96) inside a white frame.
  static const std::vector<PatternProbe> probes = {
      {"checker first texel", 100, 100, 16, 16, 255, 0},
      {"checker cell 7,0", 160, 104, 240, 16, 143, 0},
      {"checker cell 0,7", 104, 160, 16, 240, 143, 0},
      {"checker last texel", 163, 163, 240, 240, 31, 0},
      {"left of the checker", 99, 130, 255, 255, 255, 0},
      {"right of the checker", 164, 130, 255, 255, 255, 0},
      {"picture texel 1,1", 201, 101, 0, 1, 96, 0},
      {"picture texel 150,100", 350, 200, 127, 128, 96, 0},
      {"picture texel 298,198", 498, 298, 254, 253, 96, 0},
      {"below the picture: no padding", 350, 301, 255, 255, 255, 0},
      {"cutout opaque half", 555, 110, 0, 0, 255, 0},
      {"cutout alpha-0 half, alpha test on", 575, 110, 255, 255, 255, 0},
      {"cutout alpha-0 half, alpha test off", 625, 110, 255, 0, 0, 0},
      {"target drawn", 730, 130, 255, 0, 0, 0},
      {"half-transparent red", 125, 425, 255, 127, 127, 1},
      {"red at global alpha 0.5", 225, 425, 255, 127, 127, 1},
      {"gradient centre", 350, 450, 128, 0, 128, 3},
      {"green line", 100, 300, 0, 255, 0, 0},
      {"above the line", 100, 299, 255, 255, 255, 0},
      {"below the line", 100, 301, 255, 255, 255, 0},
      {"viewport cleared", 750, 425, 0, 0, 255, 0},
      {"left of the viewport", 695, 425, 255, 255, 255, 0},
      {"below the viewport", 750, 455, 255, 255, 255, 0},
  };
  return probes;
}

}  // namespace zant::demo
