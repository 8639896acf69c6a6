#include "MeshMaker.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace zant::mesh {

namespace {

struct Vec3 {
  float x, y, z;
};

struct ObjCorner {
  Vec3 position;
  float u, v;
};

// Triangles in the library's front-face order (clockwise as the camera sees them), each
// with its flat normal.
struct ObjTriangle {
  ObjCorner corners[3];
  Vec3 normal;
};

std::string ObjNumber(float value) {
  char text[32];
  std::snprintf(text, sizeof(text), "%.6f", static_cast<double>(value));
  // No "-0.000000": the same shape prints the same text whichever way a zero was reached.
  if (std::strcmp(text, "-0.000000") == 0) return "0.000000";
  return text;
}

Vec3 Normalized(Vec3 v) {
  const float length = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
  return length > 0.0f ? Vec3{v.x / length, v.y / length, v.z / length} : v;
}

// The library's OBJ reader mirrors x and turns the winding and v round, so all three are
// written the other way here.
std::string WriteObj(const std::vector<ObjTriangle>& triangles, const char* comment) {
  std::string out = "# ";
  out += comment;
  out += "\n";
  for (const ObjTriangle& triangle : triangles)
    for (const ObjCorner& corner : triangle.corners)
      out += "v " + ObjNumber(-corner.position.x) + " " + ObjNumber(corner.position.y) + " " +
             ObjNumber(corner.position.z) + "\n";
  for (const ObjTriangle& triangle : triangles)
    for (const ObjCorner& corner : triangle.corners)
      out += "vt " + ObjNumber(corner.u) + " " + ObjNumber(1.0f - corner.v) + "\n";
  for (const ObjTriangle& triangle : triangles)
    out += "vn " + ObjNumber(-triangle.normal.x) + " " + ObjNumber(triangle.normal.y) + " " +
           ObjNumber(triangle.normal.z) + "\n";
  for (size_t t = 0; t < triangles.size(); ++t) {
    const size_t first = 3 * t + 1;
    out += "f";
    for (size_t k = 3; k-- > 0;) {
      const std::string index = std::to_string(first + k);
      out += " " + index + "/" + index + "/" + std::to_string(t + 1);
    }
    out += "\n";
  }
  return out;
}

// A quad a-b-c-d clockwise as seen from its front, as two triangles.
void AddQuad(std::vector<ObjTriangle>& triangles, const ObjCorner& a, const ObjCorner& b, const ObjCorner& c,
             const ObjCorner& d, Vec3 normal) {
  triangles.push_back({{a, b, c}, normal});
  triangles.push_back({{a, c, d}, normal});
}

// --- B3D: little-endian chunks of a tag, a length and the contents.

class B3dWriter {
public:
  void Begin(const char* tag) {
    _out.append(tag, 4);
    _open.push_back(_out.size());
    Int(0);
  }
  void End() {
    const size_t at = _open.back();
    _open.pop_back();
    const uint32_t length = static_cast<uint32_t>(_out.size() - at - 4);
    for (int i = 0; i < 4; ++i) _out[at + i] = static_cast<char>((length >> (8 * i)) & 0xff);
  }
  void Int(int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i) _out.push_back(static_cast<char>((bits >> (8 * i)) & 0xff));
  }
  void Float(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    Int(static_cast<int32_t>(bits));
  }
  void Text(const char* text) { _out.append(text, std::strlen(text) + 1); }
  const std::string& Bytes() const { return _out; }

private:
  std::string _out;
  std::vector<size_t> _open;
};

// The roll's curve, walked in small steps: the radius shrinks by a little each turn so
// that the turns never lie on one another.
constexpr int kScrollSubsteps = 64;
constexpr float kScrollTurnShrink = 1.5f;
constexpr float kTwoPi = 6.28318530718f;

}  // namespace

std::string MakeBoxObj(float width, float height, float depth) {
  const float x = width / 2, y = height / 2, z = depth / 2;
  std::vector<ObjTriangle> t;
  auto corner = [](float px, float py, float pz, float u, float v) { return ObjCorner{{px, py, pz}, u, v}; };
  // Each face clockwise as seen from outside.
  AddQuad(t, corner(-x, y, -z, 0, 0), corner(x, y, -z, 1, 0), corner(x, -y, -z, 1, 1), corner(-x, -y, -z, 0, 1),
          {0, 0, -1});
  AddQuad(t, corner(x, y, z, 0, 0), corner(-x, y, z, 1, 0), corner(-x, -y, z, 1, 1), corner(x, -y, z, 0, 1), {0, 0, 1});
  AddQuad(t, corner(-x, y, z, 0, 0), corner(-x, y, -z, 1, 0), corner(-x, -y, -z, 1, 1), corner(-x, -y, z, 0, 1),
          {-1, 0, 0});
  AddQuad(t, corner(x, y, -z, 0, 0), corner(x, y, z, 1, 0), corner(x, -y, z, 1, 1), corner(x, -y, -z, 0, 1), {1, 0, 0});
  AddQuad(t, corner(-x, y, z, 0, 0), corner(x, y, z, 1, 0), corner(x, y, -z, 1, 1), corner(-x, y, -z, 0, 1), {0, 1, 0});
  AddQuad(t, corner(-x, -y, -z, 0, 0), corner(x, -y, -z, 1, 0), corner(x, -y, z, 1, 1), corner(-x, -y, z, 0, 1),
          {0, -1, 0});
  return WriteObj(t, "box");
}

std::string MakePyramidObj(float width, float height) {
  const float s = width / 2;
  const ObjCorner apex{{0, 0, -height}, 0.5f, 0.5f};
  const ObjCorner top_left{{-s, s, 0}, 0, 0}, top_right{{s, s, 0}, 1, 0};
  const ObjCorner bottom_right{{s, -s, 0}, 1, 1}, bottom_left{{-s, -s, 0}, 0, 1};
  std::vector<ObjTriangle> t;
  // Sides clockwise as the camera sees them; each normal leans out by atan(s / height).
  t.push_back({{apex, top_right, bottom_right}, Normalized({height, 0, -s})});
  t.push_back({{apex, bottom_left, top_left}, Normalized({-height, 0, -s})});
  t.push_back({{apex, top_left, top_right}, Normalized({0, height, -s})});
  t.push_back({{apex, bottom_right, bottom_left}, Normalized({0, -height, -s})});
  // The base, clockwise as seen from behind.
  AddQuad(t, top_left, bottom_left, bottom_right, top_right, {0, 0, 1});
  return WriteObj(t, "pyramid");
}

std::string MakePlaneObj(float width, float height, int columns, int rows) {
  if (columns < 1) columns = 1;
  if (rows < 1) rows = 1;
  std::vector<ObjTriangle> t;
  auto at = [&](int column, int row) {
    const float u = static_cast<float>(column) / static_cast<float>(columns);
    const float v = static_cast<float>(row) / static_cast<float>(rows);
    return ObjCorner{{-width / 2 + u * width, height / 2 - v * height, 0}, u, v};
  };
  for (int row = 0; row < rows; ++row)
    for (int column = 0; column < columns; ++column)
      AddQuad(t, at(column, row), at(column + 1, row), at(column + 1, row + 1), at(column, row + 1), {0, 0, -1});
  return WriteObj(t, "plane");
}

ScrollColumnPose ScrollPose(const ScrollShape& shape, int column, int frame) {
  const float column_width = shape.width / static_cast<float>(shape.columns);
  const float s = static_cast<float>(column) * column_width;
  const float unrolled =
      shape.frames > 1 ? shape.width * static_cast<float>(frame) / static_cast<float>(shape.frames - 1) : shape.width;
  ScrollColumnPose pose{-shape.width / 2 + s, 0.0f, 0.0f};
  if (s <= unrolled) return pose;
  // Walk the roll from where the flat part ends. It curls away from the camera, so it never
  // looks larger than the flat sheet and shows its printed side outside.
  pose.x = -shape.width / 2 + unrolled;
  const float step = column_width / static_cast<float>(kScrollSubsteps);
  for (float walked = unrolled; walked + step * 0.5f < s; walked += step) {
    const float radius = std::fmax(shape.radius - kScrollTurnShrink * pose.angle / kTwoPi, 1.0f);
    const float middle = pose.angle + 0.5f * step / radius;
    pose.x += step * std::cos(middle);
    pose.z += step * std::sin(middle);
    pose.angle += step / radius;
  }
  return pose;
}

std::string MakeScrollB3d(const ScrollShape& shape) {
  const int edges = shape.columns + 1;
  const float column_width = shape.width / static_cast<float>(shape.columns);
  B3dWriter w;
  w.Begin("BB3D");
  w.Int(1);
  // Two brushes without textures: white, opaque, lit.
  w.Begin("BRUS");
  w.Int(0);
  for (const char* name : {"sheet", "overlay"}) {
    w.Text(name);
    for (int i = 0; i < 4; ++i) w.Float(1.0f);
    w.Float(0.0f);  // shininess
    w.Int(1);       // blend: alpha
    w.Int(0);       // fx: none
  }
  w.End();

  w.Begin("NODE");
  w.Text("scroll");
  for (float v : {0.f, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 0.f}) w.Float(v);
  w.Begin("MESH");
  w.Int(-1);
  w.Begin("VRTS");
  w.Int(1);  // with normals
  w.Int(1);  // one uv set of two values
  w.Int(2);
  // Per layer (sheet, overlay) and column edge: the top vertex, then the bottom one.
  for (int layer = 0; layer < 2; ++layer) {
    const float z = layer == 0 ? 0.0f : -shape.overlay_gap;
    for (int edge = 0; edge < edges; ++edge) {
      const float x = -shape.width / 2 + static_cast<float>(edge) * column_width;
      const float u = static_cast<float>(edge) / static_cast<float>(shape.columns);
      for (int bottom = 0; bottom < 2; ++bottom) {
        for (float v :
             {x, bottom ? -shape.height / 2 : shape.height / 2, z, 0.0f, 0.0f, -1.0f, u, static_cast<float>(bottom)})
          w.Float(v);
      }
    }
  }
  w.End();
  for (int layer = 0; layer < 2; ++layer) {
    w.Begin("TRIS");
    w.Int(layer);
    const int base = layer * edges * 2;
    for (int column = 0; column < shape.columns; ++column) {
      const int top_left = base + 2 * column, bottom_left = top_left + 1;
      const int top_right = top_left + 2, bottom_right = top_left + 3;
      // Clockwise as the camera sees the flat sheet.
      for (int index : {top_left, top_right, bottom_right, top_left, bottom_right, bottom_left}) w.Int(index);
    }
    w.End();
  }
  w.End();  // MESH
  w.Begin("ANIM");
  w.Int(0);
  w.Int(shape.frames + 1);
  w.Float(30.0f);
  w.End();
  // One bone per column edge, at the edge's place on the flat sheet; the keys move and turn it.
  for (int edge = 0; edge < edges; ++edge) {
    const float x = -shape.width / 2 + static_cast<float>(edge) * column_width;
    char name[32];
    std::snprintf(name, sizeof(name), "edge%d", edge);
    w.Begin("NODE");
    w.Text(name);
    for (float v : {x, 0.f, 0.f, 1.f, 1.f, 1.f, 1.f, 0.f, 0.f, 0.f}) w.Float(v);
    w.Begin("BONE");
    for (int layer = 0; layer < 2; ++layer)
      for (int bottom = 0; bottom < 2; ++bottom) {
        w.Int(layer * edges * 2 + 2 * edge + bottom);
        w.Float(1.0f);
      }
    w.End();
    w.Begin("KEYS");
    w.Int(1 | 4);  // position and rotation
    // The library counts a file's frames from 1 and reports the last key's number less
    // one: the flat pose is keyed twice so that the count is the shape's and a fractional
    // frame just before the end is still flat.
    for (int key = 0; key <= shape.frames; ++key) {
      const ScrollColumnPose pose = ScrollPose(shape, edge, std::min(key, shape.frames - 1));
      w.Int(key + 1);
      w.Float(pose.x);
      w.Float(0.0f);
      w.Float(pose.z);
      // A turn by -angle about y as w, x, y, z; the library reads the file's rotations the
      // other way round.
      w.Float(std::cos(pose.angle / 2));
      w.Float(0.0f);
      w.Float(std::sin(pose.angle / 2));
      w.Float(0.0f);
    }
    w.End();
    w.End();
  }
  w.End();  // NODE
  w.End();  // BB3D
  return w.Bytes();
}

std::vector<MeshFile> MakeContentMeshes() {
  return {{"scroll.b3d", MakeScrollB3d(ScrollShape())},
          // Frames the scroll's camera: its extent in units is the scroll's viewport in pixels.
          {"scroll_frame.obj", MakeBoxObj(1024.0f, 768.0f, 256.0f)},
          {"scroll_plane.obj", MakePlaneObj(256.0f, 128.0f)},
          {"pyramid.obj", MakePyramidObj(256.0f, 128.0f)}};
}

}  // namespace zant::mesh
