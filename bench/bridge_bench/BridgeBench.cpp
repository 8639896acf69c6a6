// The 3D bridge on the null device (the real graphics device over the recording back end
// with recording off): the driver's expansion of a 1,333-triangle indexed buffer against a
// plain gather of the same vertices into the same engine buffer with one DrawBuffers, and
// a bridge texture from a 512×512 image against CreateTexture plus a row copy; a 3D
// object's Render of a 2,000-triangle mesh against the driver drawing the same buffers with
// the same material; and the growth of the heap over a long run of an object's frames,
// printed beside the same figure for a node registered with the scene manager each frame.
#include <benchmark/benchmark.h>
#include <irrlicht.h>

#include <malloc.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <vector>

#include "MeshMaker.h"
#include "RatioReporter.h"
#include "kernel/IGraphics3d.h"
#include "kernel/Kernel.h"
#include "kernel/graphics3d/impl/CZantDriver.h"
#include "kernel/graphics3d/impl/CZantTexture.h"
#include "kernel/kernel.h"
#include "objects/CGfxObject3d.h"
#include "support/MemoryFileSystem.h"
#include "support/ScopedHeadlessGraphics.h"

namespace {

constexpr irr::u32 kBenchTriangles = 1333;
constexpr irr::u32 kBenchVertices = 700;

struct BridgeBenchMesh {
  std::vector<irr::video::S3DVertex> vertices;
  std::vector<irr::u16> indices;
  BridgeBenchMesh() {
    for (irr::u32 i = 0; i < kBenchVertices; ++i) {
      const float f = static_cast<float>(i);
      vertices.emplace_back(f, f * 0.5f, 1.0f, 0.0f, 0.0f, -1.0f, irr::video::SColor(255, 255, 255, 255), 0.1f, 0.2f);
    }
    for (irr::u32 i = 0; i < 3 * kBenchTriangles; ++i)
      indices.push_back(static_cast<irr::u16>((i * 7) % kBenchVertices));
  }
};

// The null device with the bridge, and its driver.
struct BridgeBenchSetup {
  BridgeBenchSetup() {
    zant::UseGraphics3dBridge(true);
    headless = std::make_unique<zant::test::ScopedHeadlessGraphics>();
    headless->device().SetRecording(false);
    driver = static_cast<irr::video::CZantDriver*>(headless->graphics().GetGraphics3d()->GetDevice()->getVideoDriver());
  }
  ~BridgeBenchSetup() {
    headless.reset();
    zant::UseGraphics3dBridge(false);
  }
  std::unique_ptr<zant::test::ScopedHeadlessGraphics> headless;
  irr::video::CZantDriver* driver = nullptr;
};

void BM_BridgeExpansion(benchmark::State& state) {
  BridgeBenchSetup setup;
  BridgeBenchMesh mesh;
  zant::IGraphics& graphics = setup.headless->graphics();
  graphics.BeginScene();
  setup.driver->beginScene();
  for (auto _ : state)
    setup.driver->drawVertexPrimitiveList(mesh.vertices.data(), kBenchVertices, mesh.indices.data(), kBenchTriangles);
  graphics.EndScene();
}

void BM_PlainGather(benchmark::State& state) {
  BridgeBenchSetup setup;
  BridgeBenchMesh mesh;
  zant::IGraphics& graphics = setup.headless->graphics();
  const zant::vertex_buffer_ptr& buffer = setup.driver->GetVertexBuffer();
  zant::BufferBatch batch;
  batch.vertices = buffer;
  batch.kind = 1;
  batch.count = static_cast<int>(kBenchTriangles);
  graphics.BeginScene();
  for (auto _ : state) {
    auto* out = static_cast<irr::video::ZantBridgeVertex*>(buffer->Lock(0, 0, 0));
    if (!out) {
      state.SkipWithError("the engine buffer did not lock");
      break;
    }
    for (irr::u16 index : mesh.indices) {
      const irr::video::S3DVertex& v = mesh.vertices[index];
      *out++ = {v.Pos.X, v.Pos.Y, v.Pos.Z, v.Normal.X, v.Normal.Y, v.Normal.Z, v.TCoords.X, v.TCoords.Y};
    }
    buffer->Unlock();
    graphics.DrawBuffers(batch);
  }
  graphics.EndScene();
}

irr::video::IImage* BridgeBenchImage(irr::video::IVideoDriver* driver) {
  irr::video::IImage* image = driver->createImage(irr::video::ECF_A8R8G8B8, {512, 512});
  auto* pixels = static_cast<irr::u32*>(image->lock());
  for (irr::u32 i = 0; i < 512 * 512; ++i) pixels[i] = 0xFF000000u | (i * 2654435761u >> 8);
  image->unlock();
  return image;
}

void BM_BridgeTexture(benchmark::State& state) {
  BridgeBenchSetup setup;
  irr::video::IImage* image = BridgeBenchImage(setup.driver);
  for (auto _ : state) {
    auto* texture = new irr::video::CZantTexture(image, "bench", setup.driver, &setup.headless->graphics());
    benchmark::DoNotOptimize(texture->getPitch());
    texture->drop();
  }
  image->drop();
}

void BM_PlainTexture(benchmark::State& state) {
  BridgeBenchSetup setup;
  irr::video::IImage* image = BridgeBenchImage(setup.driver);
  const auto* source = static_cast<const irr::u8*>(image->lock());
  for (auto _ : state) {
    zant::texture_ptr texture = setup.headless->graphics().CreateTexture(512, 512);
    auto* out = static_cast<irr::u8*>(texture ? texture->Lock(false) : nullptr);
    if (!out) {
      state.SkipWithError("the engine texture did not lock");
      break;
    }
    for (int row = 0; row < 512; ++row) std::memcpy(out + row * 2048, source + row * image->getPitch(), 2048);
    texture->Unlock();
  }
  image->unlock();
  image->drop();
}

// A 3D object over the null device: the bridge published as the engine's 3D part, and a
// 2,000-triangle plane of our mesh tool in the file system.
struct Object3dBenchSetup {
  Object3dBenchSetup() {
    fs->files["Meshes/bench_grid.obj"] = zant::mesh::MakePlaneObj(256, 128, 40, 25);
    zant::kernel::graphics3d.Set(bridge.headless->graphics().GetGraphics3d());
    object = std::make_unique<zant::CGfxObject3d>("Meshes/bench_grid.obj", "", 100, 100, 0, 0, 0);
  }
  ~Object3dBenchSetup() {
    object.reset();
    zant::kernel::graphics3d.Reset();
  }
  zant::test::ScopedMemoryFileSystem fs;
  BridgeBenchSetup bridge;
  std::unique_ptr<zant::CGfxObject3d> object;
};

void BM_Object3dRender(benchmark::State& state) {
  Object3dBenchSetup setup;
  zant::IGraphics& graphics = setup.bridge.headless->graphics();
  graphics.BeginScene();
  setup.object->Update(0.0f);
  for (auto _ : state) setup.object->Render();
  graphics.EndScene();
}

void BM_Object3dDriverDraw(benchmark::State& state) {
  Object3dBenchSetup setup;
  zant::IGraphics& graphics = setup.bridge.headless->graphics();
  irr::scene::IAnimatedMeshSceneNode* node = setup.object->GetSceneNode();
  irr::scene::IMesh* mesh = node->getMesh()->getMesh(0);
  irr::video::CZantDriver* driver = setup.bridge.driver;
  graphics.BeginScene();
  for (auto _ : state) {
    driver->beginScene(false, false);
    driver->setTransform(irr::video::ETS_WORLD, node->getAbsoluteTransformation());
    for (irr::u32 i = 0; i < mesh->getMeshBufferCount(); ++i) {
      driver->setMaterial(node->getMaterial(i));
      driver->drawMeshBuffer(mesh->getMeshBuffer(i));
    }
    driver->endScene();
  }
  graphics.EndScene();
}

// What the process holds on the heap, mapped blocks included: a growing render list soon
// passes the mmap threshold and then leaves uordblks alone.
long long HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<long long>(info.uordblks) + static_cast<long long>(info.hblkhd);
}

long long HeapGrowth(const std::function<void()>& frame, int frames) {
  for (int i = 0; i < 100; ++i) frame();
  const long long before = HeapInUse();
  for (int i = 0; i < frames; ++i) frame();
  return HeapInUse() - before;
}

void PrintObject3dHeapGrowth() {
  constexpr int kFrames = 20000;
  Object3dBenchSetup setup;
  zant::IGraphics& graphics = setup.bridge.headless->graphics();
  irr::scene::IAnimatedMeshSceneNode* node = setup.object->GetSceneNode();
  irr::video::CZantDriver* driver = setup.bridge.driver;
  graphics.BeginScene();
  const long long object = HeapGrowth(
      [&] {
        setup.object->Update(1.0f / 60.0f);
        setup.object->Render();
      },
      kFrames);
  setup.object->GetCamera()->render();  // its view, so that the node is not culled
  const long long registered = HeapGrowth(
      [&] {
        driver->beginScene(false, false);
        node->OnRegisterSceneNode();
        node->render();
        driver->endScene();
      },
      kFrames);
  graphics.EndScene();
  std::printf("heap growth over %d frames: 3D object %lld bytes; node registered each frame %lld bytes\n", kFrames,
              object, registered);
}

BENCHMARK(BM_BridgeExpansion);
BENCHMARK(BM_PlainGather);
BENCHMARK(BM_BridgeTexture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PlainTexture)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Object3dRender)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Object3dDriverDraw)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  const int status = zant::bench::RunRatioBenchmarks(
      argc, argv,
      {{"bridge expansion / plain gather and one DrawBuffers", "BM_BridgeExpansion", "BM_PlainGather", 0.7},
       {"bridge texture / CreateTexture and a row copy", "BM_BridgeTexture", "BM_PlainTexture", 0.5},
       {"3D object render / the driver drawing its buffers", "BM_Object3dRender", "BM_Object3dDriverDraw", 0.8}});
  PrintObject3dHeapGrowth();
  return status;
}
