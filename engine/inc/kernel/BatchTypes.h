// The vertex layout and argument records of the graphics device's drawing operations.
#pragma once

#include <cstdint>
#include <vector>

#include "kernel/IIndexBuffer.h"
#include "kernel/ITexture.h"
#include "kernel/IVertexBuffer.h"

namespace zant {

// 24 bytes, flexible vertex format 0x142 (XYZ, DIFFUSE, TEX1).
struct BatchVertex {
  float x = 0.0f;  // logical screen pixels
  float y = 0.0f;
  float z = 0.0f;                // 0..1
  uint32_t colour = 0xFFFFFFFF;  // ARGB
  float u = 0.0f;
  float v = 0.0f;
};
static_assert(sizeof(BatchVertex) == 24, "the batch vertex is 24 bytes");

inline constexpr uint32_t kBatchVertexFormat = 0x142;

struct BatchLine {
  float x0 = 0.0f, y0 = 0.0f, x1 = 0.0f, y1 = 0.0f, z = 0.0f;
  uint32_t colour = 0xFFFFFFFF;
};

struct BatchTriangle {
  BatchVertex vertices[3];
  texture_ptr texture;
  int render_state = 0;  // 0 keeps the current set
};

// Two triangles 0-1-2 and 2-3-0.
struct SpriteQuad {
  BatchVertex vertices[4];
  texture_ptr texture;
  int render_state = 0;
};

struct QuadBatch {
  std::vector<BatchVertex> vertices;  // four per quad
  int count = 0;                      // quads to draw
  texture_ptr texture;
  int render_state = 0;
  // What does not fit the current batch: dropped (false), or drawn on after a flush exactly as
  // one DrawQuad per quad would draw it (true).
  bool spill = false;
};

struct BufferBatch {
  vertex_buffer_ptr vertices;
  index_buffer_ptr indices;  // may be null
  int kind = 1;              // 0 lines, 1 triangles, 2 quads
  int first_quad = 0;
  int count = 0;  // primitives
  texture_ptr texture0;
  texture_ptr texture1;
  int render_state = 0;
};

}  // namespace zant
