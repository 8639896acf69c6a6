// Vertex and index buffers: creation, locks, and their return after a reset.
#include <gmock/gmock.h>

#include "ResourcesFixture.h"
#include "core/crush_exception.h"
#include "support/DebugCapture.h"

namespace zant::test {
namespace {

using kernel_impl::CDx9Resources;

// Tests use `resources` for normal behaviour and `failing_resources` for a device whose creation
// calls fail while the matching flag in `failing` is set.
class BufferTest : public ResourcesTest {
protected:
  // The crash text of call, or "" when it returns.
  template <class Call>
  static std::string CrashOf(Call call) {
    // Declared outside the try block, so it is still in place while the exception unwinds and is
    // caught.
    DebugCapture quiet;
    try {
      call();
    } catch (const core::crush_exception& crash) {
      // Only crush_exception is turned into text; another exception type would leave the helper
      // and fail the test.
      return crash.what();
    }
    return "";
  }
};

TEST_F(BufferTest, VertexBufferTakesCountStrideFormatUsageAndPool) {
  const vertex_buffer_ptr buffer =
      resources.CreateVertexBuffer(100, 24, platform::kUsageWriteOnly, 0x142, platform::kPoolDefault);
  ASSERT_TRUE(buffer);
  EXPECT_EQ(buffer->GetCount(), 100);
  EXPECT_EQ(buffer->GetStride(), 24);
  EXPECT_EQ(buffer->GetFormat(), 0x142);
  platform::IDeviceVertexBuffer* device_buffer = CDx9Resources::DeviceBuffer(buffer.get());
  ASSERT_NE(device_buffer, nullptr);
  // 100 vertices of 24 bytes.
  EXPECT_EQ(device_buffer->GetSize(), 2400u);
  EXPECT_EQ(device_buffer->GetUsage(), platform::kUsageWriteOnly);
  EXPECT_EQ(device_buffer->GetPool(), platform::kPoolDefault);

  // A stride of 0 counts as 1 byte a vertex.
  const vertex_buffer_ptr bytes = resources.CreateVertexBuffer(7, 0, 0, 0, platform::kPoolManaged);
  EXPECT_EQ(bytes->GetStride(), 1);
  EXPECT_EQ(bytes->GetCount(), 7);
}

TEST_F(BufferTest, LocksCoverStrideTimesCountFromStrideTimesFirst) {
  const vertex_buffer_ptr vertices = resources.CreateVertexBuffer(100, 24, 0, 0x142, platform::kPoolManaged);
  // Locking the whole buffer first gives the base address against which the later partial lock is
  // measured.
  auto* base = static_cast<uint8_t*>(vertices->Lock(0, 100, 0));
  ASSERT_NE(base, nullptr);
  vertices->Unlock();
  // Vertex 10 starts at 10 × 24 = 240 bytes.
  EXPECT_EQ(vertices->Lock(10, 5, 0), base + 240);
  EXPECT_EQ(vertices->GetLastResult(), 0);
  vertices->Unlock();
  // Vertices 99 and 100 are asked for, but the last one is 99, so the range runs one vertex past
  // the end. The lock returns null and leaves the reason in GetLastResult.
  EXPECT_EQ(vertices->Lock(99, 2, 0), nullptr);
  // The result is kept as a signed int, and device error codes have the top bit set, so it is cast
  // before the comparison with the unsigned code.
  EXPECT_EQ(static_cast<uint32_t>(vertices->GetLastResult()),
            platform::DeviceResultCode(platform::DeviceResult::InvalidCall));
  EXPECT_EQ(vertices->Lock(-1, 2, 0), nullptr);
  EXPECT_NE(vertices->GetLastResult(), 0);

  const index_buffer_ptr indices = resources.CreateIndexBuffer(60, platform::kUsageWriteOnly, platform::kPoolDefault);
  EXPECT_EQ(indices->GetCount(), 60);
  auto* first = static_cast<uint8_t*>(indices->Lock(0, 60, 0));
  ASSERT_NE(first, nullptr);
  indices->Unlock();
  // Indices take 2 bytes each, so index 6 starts at byte 12.
  EXPECT_EQ(indices->Lock(6, 3, 0), first + 12);
  EXPECT_EQ(indices->GetLastResult(), 0);
  indices->Unlock();
  // 59 + 2 = 61 passes the end of the 60 indices.
  EXPECT_EQ(indices->Lock(59, 2, 0), nullptr);
  EXPECT_NE(indices->GetLastResult(), 0);
}

TEST_F(BufferTest, CreationFailureIsTheCrash) {
  // Unlike a failed render target, which gives a null pointer and a warning, a failed buffer
  // throws. The text carries the device's own result in hexadecimal, so callers get no null buffer
  // to check for.
  failing.fail_vertex_buffers = true;
  EXPECT_EQ(CrashOf([&] { failing_resources.CreateVertexBuffer(4, 24, 0, 0x142, platform::kPoolDefault); }),
            "Can't create D3D vertex buffer (error code 8007000E)");
  failing.fail_index_buffers = true;
  // A different device result must change the code in the text, which shows that the number isn't
  // fixed.
  failing.failure = platform::DeviceResult::InvalidCall;
  EXPECT_EQ(CrashOf([&] { failing_resources.CreateIndexBuffer(4, 0, platform::kPoolDefault); }),
            "Can't create D3D index buffer (error code 8876086C)");
}

TEST_F(BufferTest, BuffersOutsideTheManagedPoolComeBackAfterAReset) {
  // Direct3D refuses a reset while default-pool objects live, so these two buffers have to be
  // dropped and made again, while the managed two must be left alone.
  const vertex_buffer_ptr dynamic_vertices = resources.CreateVertexBuffer(
      50, 32, platform::kUsageDynamic | platform::kUsageWriteOnly, 0x112, platform::kPoolDefault);
  const vertex_buffer_ptr managed_vertices = resources.CreateVertexBuffer(10, 24, 0, 0x142, platform::kPoolManaged);
  const index_buffer_ptr dynamic_indices =
      resources.CreateIndexBuffer(30, platform::kUsageWriteOnly, platform::kPoolDefault);
  const index_buffer_ptr managed_indices = resources.CreateIndexBuffer(12, 0, platform::kPoolManaged);
  // The raw device pointers are kept so that the checks below can tell the same device object from
  // a new one with equal properties.
  platform::IDeviceVertexBuffer* kept_vertices = CDx9Resources::DeviceBuffer(managed_vertices.get());
  platform::IDeviceIndexBuffer* kept_indices = CDx9Resources::DeviceBuffer(managed_indices.get());

  resources.ReleaseForReset();
  EXPECT_EQ(CDx9Resources::DeviceBuffer(dynamic_vertices.get()), nullptr);
  EXPECT_EQ(CDx9Resources::DeviceBuffer(dynamic_indices.get()), nullptr);
  // Between release and restore the engine buffer is still a valid object, but it has no device
  // buffer behind it, so a lock gives null.
  EXPECT_EQ(dynamic_vertices->Lock(0, 1, 0), nullptr);
  EXPECT_EQ(CDx9Resources::DeviceBuffer(managed_vertices.get()), kept_vertices);
  EXPECT_EQ(CDx9Resources::DeviceBuffer(managed_indices.get()), kept_indices);

  resources.RestoreBuffers();
  // The engine object has to remember size, usage, format and pool itself, since the device buffer
  // that held them is gone. Callers keep their pointer across the reset; only the device buffer
  // behind it is replaced, so it must be looked up again.
  platform::IDeviceVertexBuffer* vertices = CDx9Resources::DeviceBuffer(dynamic_vertices.get());
  ASSERT_NE(vertices, nullptr);
  EXPECT_EQ(vertices->GetSize(), 50u * 32u);
  EXPECT_EQ(vertices->GetUsage(), platform::kUsageDynamic | platform::kUsageWriteOnly);
  EXPECT_EQ(vertices->GetFvf(), 0x112u);
  EXPECT_EQ(vertices->GetPool(), platform::kPoolDefault);
  EXPECT_EQ(dynamic_vertices->GetCount(), 50);
  EXPECT_EQ(dynamic_vertices->GetStride(), 32);
  platform::IDeviceIndexBuffer* indices = CDx9Resources::DeviceBuffer(dynamic_indices.get());
  ASSERT_NE(indices, nullptr);
  // 30 indices of 2 bytes.
  EXPECT_EQ(indices->GetSize(), 60u);
  EXPECT_EQ(indices->GetUsage(), platform::kUsageWriteOnly);
  EXPECT_EQ(indices->GetPool(), platform::kPoolDefault);
  EXPECT_EQ(CDx9Resources::DeviceBuffer(managed_vertices.get()), kept_vertices);
  EXPECT_EQ(CDx9Resources::DeviceBuffer(managed_indices.get()), kept_indices);
}

TEST_F(BufferTest, ARecreationFailureIsTheCrash) {
  const vertex_buffer_ptr vertices = failing_resources.CreateVertexBuffer(4, 24, 0, 0x142, platform::kPoolDefault);
  const index_buffer_ptr indices = failing_resources.CreateIndexBuffer(6, 0, platform::kPoolDefault);
  // Both buffers are emptied here, so RestoreBuffers has one of each kind to create.
  failing_resources.ReleaseForReset();
  failing.fail_index_buffers = true;
  EXPECT_EQ(CrashOf([&] { failing_resources.RestoreBuffers(); }),
            "Can't create D3D index buffer (error code 8007000E)");
  // The index flag is cleared first so that the second attempt can reach the vertex buffer. That
  // attempt still tries to create one, although the earlier call ended in a crash.
  failing.fail_index_buffers = false;
  failing.fail_vertex_buffers = true;
  EXPECT_EQ(CrashOf([&] { failing_resources.RestoreBuffers(); }),
            "Can't create D3D vertex buffer (error code 8007000E)");
}

TEST_F(BufferTest, ReleaseAllEmptiesEveryBuffer) {
  const vertex_buffer_ptr vertices = resources.CreateVertexBuffer(4, 24, 0, 0x142, platform::kPoolManaged);
  const index_buffer_ptr indices = resources.CreateIndexBuffer(6, 0, platform::kPoolManaged);
  // ReleaseAll takes the managed pool too, which ReleaseForReset leaves in place.
  resources.ReleaseAll();
  EXPECT_EQ(CDx9Resources::DeviceBuffer(vertices.get()), nullptr);
  EXPECT_EQ(CDx9Resources::DeviceBuffer(indices.get()), nullptr);
  EXPECT_EQ(vertices->Lock(0, 1, 0), nullptr);
  EXPECT_EQ(indices->Lock(0, 1, 0), nullptr);
  // Unlock on an emptied buffer must return quietly, because a caller may pair it with a lock that
  // gave null.
  vertices->Unlock();
  indices->Unlock();
  // The count comes from the engine object and outlives the device buffer.
  EXPECT_EQ(vertices->GetCount(), 4);
}

TEST_F(BufferTest, LookupsRefuseForeignBuffers) {
  // Implements the public interface without being the engine's own class. The lookups take any
  // IVertexBuffer, so they must recognise their own type before reaching for a device buffer. The
  // object lives on the stack and is passed by plain address, so no counted pointer owns it.
  struct ForeignVertices final : IVertexBuffer, core::referrable {
    int AddRef() override { return referrable::AddRef(); }
    int Release() override { return referrable::Release(); }
    void* Lock(int, int, uint32_t) override { return nullptr; }
    void Unlock() override {}
    int GetCount() const override { return 0; }
    int GetStride() const override { return 0; }
    int GetFormat() const override { return 0; }
    int GetLastResult() const override { return 0; }
  } foreign_vertices;
  struct ForeignIndices final : IIndexBuffer, core::referrable {
    int AddRef() override { return referrable::AddRef(); }
    int Release() override { return referrable::Release(); }
    void* Lock(int, int, uint32_t) override { return nullptr; }
    void Unlock() override {}
    int GetCount() const override { return 0; }
    int GetLastResult() const override { return 0; }
  } foreign_indices;
  EXPECT_EQ(CDx9Resources::DeviceBuffer(&foreign_vertices), nullptr);
  EXPECT_EQ(CDx9Resources::DeviceBuffer(&foreign_indices), nullptr);
  EXPECT_FALSE(CDx9Resources::IsEngineBuffer(&foreign_vertices));
  EXPECT_FALSE(CDx9Resources::IsEngineBuffer(&foreign_indices));
  // The cast picks the vertex overload; a bare nullptr would fit the index overload just as well.
  EXPECT_FALSE(CDx9Resources::IsEngineBuffer(static_cast<IVertexBuffer*>(nullptr)));
  const vertex_buffer_ptr vertices = resources.CreateVertexBuffer(4, 24, 0, 0x142, platform::kPoolManaged);
  const index_buffer_ptr indices = resources.CreateIndexBuffer(6, 0, platform::kPoolManaged);
  // The positive case, so that a lookup refusing everything would not pass.
  EXPECT_TRUE(CDx9Resources::IsEngineBuffer(vertices.get()));
  EXPECT_TRUE(CDx9Resources::IsEngineBuffer(indices.get()));
}

}  // namespace
}  // namespace zant::test
