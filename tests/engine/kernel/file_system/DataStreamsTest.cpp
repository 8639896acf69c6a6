// The six data streams: the edge cases of each kind as tables, the 32-bit end trap and
// file caching.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <numeric>

#include "PakTestWriter.h"
#include "core/crush_exception.h"
#include "kernel/file_system/impl/CReadBuffer.h"
#include "kernel/file_system/impl/CReadFile.h"
#include "kernel/file_system/impl/CReadMemory.h"
#include "kernel/file_system/impl/CWriteBuffer.h"
#include "kernel/file_system/impl/CWriteFile.h"
#include "kernel/file_system/impl/CWriteMemory.h"
#include "support/DebugCapture.h"
#include "support/FakeOsServices.h"
#include "support/TempFolder.h"

namespace zant {
namespace {

using kernel_impl::CReadBuffer;
using kernel_impl::CReadFile;
using kernel_impl::CReadMemory;
using kernel_impl::CWriteBuffer;
using kernel_impl::CWriteFile;
using kernel_impl::CWriteMemory;

// Drives the stream classes directly, without a mounted archive. ReadStreams::Make hides four
// kinds of read stream behind one pointer type, so a single table can run over them; the write
// tests build their streams themselves and then look at the target block or file. The data from
// Counting runs 1, 2, 3 and so on, which makes a read from a wrong offset show up as a wrong
// value; it wraps to 0 after 255 and so repeats every 256 bytes. File streams open through the
// replaceable OS services, so a ScopedOsServices must be alive while they are used.
std::vector<uint8_t> Counting(size_t size) {
  std::vector<uint8_t> bytes(size);
  std::iota(bytes.begin(), bytes.end(), uint8_t{1});
  return bytes;
}

// Makes a read stream of one kind over the given bytes; the fixture keeps them alive.
class ReadStreams : public ::testing::Test {
protected:
  // Each call overwrites _bytes, which a memory stream reads from, so a test may hold only one
  // memory stream at a time. Buffer and file streams get their own block or file and can be used
  // side by side.
  read_data_ptr Make(const std::string& kind, const std::vector<uint8_t>& bytes) {
    _bytes = bytes;
    if (kind == "memory") return read_data_ptr(new CReadMemory(_bytes.data(), _bytes.size(), nullptr));
    if (kind == "buffer") {
      core::ref_ptr<core::buffer> block(new core::buffer(bytes.size()));
      std::copy(bytes.begin(), bytes.end(), block->GetData());
      return read_data_ptr(new CReadBuffer(block));
    }
    // The running number gives each stream its own file, which lets a test compare two file
    // streams.
    const std::string path = _folder / ("stream" + std::to_string(_files++));
    test::WriteBytes(path, bytes);
    auto* file = new CReadFile(path.c_str());
    if (kind == "cached file") file->Cache(true);
    return read_data_ptr(file);
  }

  test::ScopedOsServices _os;
  test::TempFolder _folder;
  std::vector<uint8_t> _bytes;
  int _files = 0;
};

// One row is a seek followed by a read on a fresh stream. The position is checked after the seek
// even when the seek is expected to fail.
struct ReadCase {
  const char* what;
  size_t size;
  long offset;
  int origin;
  bool seek_result;
  unsigned position_after_seek;
  unsigned read_count;
  unsigned expect_read;
  unsigned position_after_read;
  bool file_too;  // file seeks are the C library's (no clamp at 0)
};

// Origins 0, 1 and 2 count from the start, the current position and the end. With 10 bytes, -4
// from the end lands on 6, so a read of 10 gets 4 bytes and stops at 10. With 4 bytes, 10 past the
// end lands on 14, where a read gets nothing and leaves the position alone.
const ReadCase kReadCases[] = {
    {"seek before the start fails and stays at 0", 10, -5, 0, false, 0, 3, 3, 3, false},
    {"seek past the end succeeds, then reads nothing", 4, 10, 2, true, 14, 5, 0, 14, true},
    {"read runs short at the end", 10, 2, 0, true, 2, 100, 8, 10, true},
    {"seek from the current position", 10, 3, 1, true, 3, 4, 4, 7, true},
    {"seek back from the end", 10, -4, 2, true, 6, 10, 4, 10, true},
    {"read of nothing", 10, 0, 0, true, 0, 0, 0, 0, true},
    {"empty stream", 0, 0, 0, true, 0, 10, 0, 0, true},
};

TEST_F(ReadStreams, EdgeCasesOfEveryKind) {
  for (const char* kind : {"memory", "buffer", "file", "cached file"}) {
    for (const ReadCase& c : kReadCases) {
      const bool is_file = std::string(kind).find("file") != std::string::npos;
      if (is_file && !c.file_too) continue;
      SCOPED_TRACE(std::string(kind) + ": " + c.what);
      const std::vector<uint8_t> bytes = Counting(c.size);
      read_data_ptr stream = Make(kind, bytes);
      EXPECT_EQ(stream->GetSize(), c.size);
      if (c.size == 0 && std::string(kind) == "memory") continue;  // no data: every seek fails
      EXPECT_EQ(stream->Seek(c.offset, c.origin), c.seek_result);
      EXPECT_EQ(stream->GetPosition(), c.position_after_seek);
      // One byte longer than the request and filled with 0xEE, so the byte just after the expected
      // data shows whether the read went too far. It also keeps the vector from being empty when
      // the count is 0.
      std::vector<uint8_t> out(c.read_count + 1, 0xEE);
      EXPECT_EQ(stream->Read(out.data(), c.read_count), c.expect_read);
      EXPECT_EQ(stream->GetPosition(), c.position_after_read);
      for (unsigned i = 0; i < c.expect_read; ++i) EXPECT_EQ(out[i], bytes[c.position_after_seek + i]);
      EXPECT_EQ(out[c.expect_read], 0xEE) << "wrote past the bytes read";
    }
  }
}

TEST_F(ReadStreams, StreamsWithoutDataAnswerNothing) {
  // Claims 10 bytes but has no pointer: the missing data must decide the outcome, not the stated
  // size.
  CReadMemory memory(nullptr, 10, nullptr);
  CReadBuffer buffer(nullptr);
  CReadFile file((_folder / "missing").c_str());
  char out[4];
  for (IReadData* stream : std::initializer_list<IReadData*>{&memory, &buffer, &file}) {
    EXPECT_FALSE(stream->Seek(0, 0));
    EXPECT_EQ(stream->Read(out, 4), 0u);
    EXPECT_EQ(stream->GetData(), nullptr);
  }
  EXPECT_FALSE(file.IsOpen());
  EXPECT_EQ(file.GetSize(), 0u);
}

// A count near 4 GiB must not wrap the end of the read around to before the position.
TEST_F(ReadStreams, HugeCountsStopAtTheEnd) {
  for (const char* kind : {"memory", "buffer", "cached file"}) {
    SCOPED_TRACE(kind);
    const std::vector<uint8_t> bytes = Counting(200);
    read_data_ptr stream = Make(kind, bytes);
    ASSERT_TRUE(stream->Seek(100, 0));
    std::vector<uint8_t> out(200);
    // In 32 bits, 100 + (UINT_MAX - 10) wraps to 89, which is before the position and would pass a
    // simple check against the size. The read must instead give the 100 bytes that are left.
    EXPECT_EQ(stream->Read(out.data(), UINT_MAX - 10), 100u);
    EXPECT_EQ(stream->GetPosition(), 200u);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 100, bytes.begin() + 100));
  }
}

TEST_F(ReadStreams, SeekFarBeyondThirtyTwoBitsReadsNothing) {
  for (const char* kind : {"memory", "buffer"}) {
    SCOPED_TRACE(kind);
    read_data_ptr stream = Make(kind, Counting(16));
    // Where long has 64 bits, this position does not fit in 32. Cut to its low half and increased
    // by the count of 4, it would wrap to 3, inside the 16 bytes, and the read would wrongly
    // return data.
    EXPECT_TRUE(stream->Seek(LONG_MAX, 0));
    char out[4];
    EXPECT_EQ(stream->Read(out, 4), 0u);
  }
}

TEST_F(ReadStreams, CachedFileReadsTheSameBytesAsUncached) {
  const std::vector<uint8_t> bytes = test::RandomBytes(10000, 7);
  read_data_ptr plain = Make("file", bytes);
  read_data_ptr cached = Make("cached file", bytes);
  ASSERT_TRUE(static_cast<CReadFile*>(cached.get())->IsCached());
  ASSERT_FALSE(static_cast<CReadFile*>(plain.get())->IsCached());
  // 777 does not divide 10000: twelve full reads take 9324 bytes, the next gets 676, and the one
  // after gets 0 and ends the loop. So the short read at the end is compared as well.
  std::vector<uint8_t> a(777), b(777);
  for (;;) {
    const unsigned got_a = plain->Read(a.data(), 777);
    const unsigned got_b = cached->Read(b.data(), 777);
    ASSERT_EQ(got_a, got_b);
    ASSERT_EQ(plain->GetPosition(), cached->GetPosition());
    // Compares only the bytes just read, because after a short read the rest of each buffer is
    // left over from the round before.
    ASSERT_TRUE(std::equal(a.begin(), a.begin() + got_a, b.begin()));
    if (got_a == 0) break;
  }
  ASSERT_TRUE(plain->Seek(-1234, 2));
  ASSERT_TRUE(cached->Seek(-1234, 2));
  EXPECT_EQ(plain->Read(a.data(), 777), cached->Read(b.data(), 777));
  // Whole buffers can be compared here: the seek leaves 1234 bytes, more than the 777 asked for,
  // so both are filled completely.
  EXPECT_EQ(a, b);
}

// GetData points to the start of the file's bytes, not to the current position, and loading them
// must not move that position.
TEST_F(ReadStreams, GetDataCachesTheFileAndKeepsThePosition) {
  const std::vector<uint8_t> bytes = Counting(300);
  read_data_ptr stream = Make("file", bytes);
  ASSERT_TRUE(stream->Seek(120, 0));
  const auto* data = static_cast<const uint8_t*>(stream->GetData());
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(std::equal(bytes.begin(), bytes.end(), data));
  EXPECT_EQ(stream->GetPosition(), 120u);
  stream->Cache(false);
  EXPECT_FALSE(static_cast<CReadFile*>(stream.get())->IsCached());
  uint8_t next = 0;
  // With the cache dropped, this read has to come from the file again and still continue at 120,
  // where Counting put the value 121.
  EXPECT_EQ(stream->Read(&next, 1), 1u);
  EXPECT_EQ(next, bytes[120]);
}

TEST(ReadMemoryStream, ReleaseGetsTheDataOnDestruction) {
  // Static, so that the release callback can reach it without capturing anything.
  static const void* released = nullptr;
  static const char block[4] = {1, 2, 3, 4};
  {
    // The stream lives only in this inner block; leaving it destroys the stream and runs the
    // callback, which must receive the very pointer that was passed in.
    read_data_ptr stream(new CReadMemory(block, 4, [](const void* data) { released = data; }));
  }
  EXPECT_EQ(released, block);
}

TEST(WriteStreams, MemoryStopsAtCapacity) {
  char block[4] = {};
  // The arguments after the block are the bytes already in use and the capacity.
  CWriteMemory stream(block, 0, 4);
  EXPECT_EQ(stream.Write("abcdef", 6), 4u);
  EXPECT_EQ(std::string(block, 4), "abcd");
  EXPECT_EQ(stream.GetSize(), 4u);
  EXPECT_EQ(stream.Write("x", 1), 0u);
}

// A seek beyond the size succeeds, but the write falls back to the size so that no gap is left:
// "de" lands at 3, not 6, and the position ends at 5, not 8.
TEST(WriteStreams, MemoryWritePastTheSizeStartsAtTheSize) {
  char block[8] = {'a', 'b', 'c', 0, 0, 0, 0, 0};
  CWriteMemory stream(block, 3, 8);
  EXPECT_TRUE(stream.Seek(6, 0));
  EXPECT_EQ(stream.Write("de", 2), 2u);
  EXPECT_EQ(std::string(block, 5), "abcde");
  EXPECT_EQ(stream.GetPosition(), 5u);
  EXPECT_EQ(stream.GetSize(), 5u);
}

TEST(WriteStreams, MemoryHugeCountStopsAtCapacity) {
  char block[8] = {};
  const char source[8] = {'1', '2', '3', '4', '5', '6', '7', '8'};
  CWriteMemory stream(block, 2, 8);
  ASSERT_TRUE(stream.Seek(2, 0));
  // 2 + UINT_MAX wraps to 1 in 32 bits, which would look as if it fitted. Cutting the count to the
  // room left, 8 - 2 = 6, also keeps the copy inside the 8 source bytes.
  EXPECT_EQ(stream.Write(source, UINT_MAX), 6u);
  EXPECT_EQ(std::string(block + 2, 6), "123456");
}

TEST(WriteStreams, BufferGrowsAndKeepsEveryWriteInOrder) {
  core::ref_ptr<core::buffer> block(new core::buffer());
  CWriteBuffer stream(block);
  EXPECT_EQ(stream.Write("abc", 3), 3u);
  EXPECT_EQ(stream.Write("def", 3), 3u);
  ASSERT_EQ(block->GetSize(), 6u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->GetData()), 6), "abcdef");
  // Two back from the end of 6 is 4, so "XYZ" overwrites "ef" and adds one byte, growing the block
  // to 7.
  EXPECT_TRUE(stream.Seek(-2, 2));
  EXPECT_EQ(stream.Write("XYZ", 3), 3u);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(block->GetData()), block->GetSize()), "abcdXYZ");
}

TEST(WriteStreams, BufferRefusesAnEndBeyondThirtyTwoBits) {
  core::ref_ptr<core::buffer> block(new core::buffer(16));
  CWriteBuffer stream(block);
  ASSERT_TRUE(stream.Seek(8, 0));
  // The end would be 8 + (UINT_MAX - 4), which wraps to 3. A growing buffer has no capacity to cut
  // the count to, so the whole write is refused and the block keeps its 16 bytes.
  EXPECT_EQ(stream.Write("x", UINT_MAX - 4), 0u);
  EXPECT_EQ(block->GetSize(), 16u);
}

TEST(WriteStreams, WithoutDataNothingIsWritten) {
  CWriteMemory memory(nullptr, 0, 10);
  CWriteBuffer buffer(nullptr);
  EXPECT_EQ(memory.Write("a", 1), 0u);
  EXPECT_EQ(buffer.Write("a", 1), 0u);
  EXPECT_FALSE(memory.Seek(0, 0));
  EXPECT_FALSE(buffer.Seek(0, 0));
}

TEST(WriteStreams, FileSizeQueryDoesNotMoveTheNextWrite) {
  test::ScopedOsServices os;
  test::TempFolder folder;
  const std::string path = folder / "out.bin";
  {
    CWriteFile stream(path.c_str(), false);
    ASSERT_TRUE(stream.IsOpen());
    EXPECT_EQ(stream.Write("abcdef", 6), 6u);
    ASSERT_TRUE(stream.Seek(2, 0));
    // Asking for the size must leave the position at 2; otherwise "XY" would land at the end
    // instead of replacing "cd".
    EXPECT_EQ(stream.GetSize(), 6u);
    EXPECT_EQ(stream.GetPosition(), 2u);
    EXPECT_EQ(stream.Write("XY", 2), 2u);
    EXPECT_TRUE(stream.Flush());
  }
  const std::vector<uint8_t> bytes = test::ReadBytes(path);
  EXPECT_EQ(std::string(bytes.begin(), bytes.end()), "abXYef");
  {
    // The first stream is closed by the end of its scope, so its bytes are on disk by now. Passing
    // true keeps them and writes after them, where false started the file afresh.
    CWriteFile stream(path.c_str(), true);
    EXPECT_EQ(stream.Write("gh", 2), 2u);
  }
  const std::vector<uint8_t> appended = test::ReadBytes(path);
  EXPECT_EQ(std::string(appended.begin(), appended.end()), "abXYefgh");
}

TEST(WriteStreams, FileThatDoesNotOpenAnswersNothing) {
  test::ScopedOsServices os;
  // Makes opening for writing fail, so the path below is just a name and no file is created there.
  os->fail_open_mode = 'w';
  CWriteFile stream("/tmp/never-written", false);
  EXPECT_FALSE(stream.IsOpen());
  EXPECT_EQ(stream.Write("a", 1), 0u);
  EXPECT_EQ(stream.GetSize(), 0u);
  EXPECT_FALSE(stream.Flush());
}

TEST(StreamSeek, AnOriginOutsideTheThreeIsFatal) {
  test::DebugCapture quiet;
  char block[4] = {};
  core::ref_ptr<core::buffer> buffer(new core::buffer(4));
  CReadMemory read_memory(block, 4, nullptr);
  CReadBuffer read_buffer(buffer);
  CWriteMemory write_memory(block, 4, 4);
  CWriteBuffer write_buffer(buffer);
  // The lambdas hold the streams by reference, so the streams must be declared before this table
  // and outlive it. Each expected text names its own class, which would expose a message copied
  // from another stream.
  const std::vector<std::pair<std::function<bool()>, std::string>> cases = {
      {[&] { return read_memory.Seek(0, 3); }, "CReadMemory::Seek(): invalid value sys::seek_at encountered."},
      {[&] { return read_buffer.Seek(0, -1); }, "CReadBuffer::Seek(): invalid value sys::seek_at encountered."},
      {[&] { return write_memory.Seek(0, 7); }, "CWriteMemory::Seek(): invalid value sys::seek_at encountered."},
      {[&] { return write_buffer.Seek(0, 3); }, "CWriteBuffer::Seek(): invalid value sys::seek_at encountered."},
  };
  for (const auto& [seek, text] : cases) {
    try {
      seek();
      // Reached only when Seek returns normally; an unknown origin has to throw, not merely return
      // false.
      ADD_FAILURE() << "no crash for " << text;
    } catch (const core::crush_exception& failure) {
      EXPECT_EQ(std::string(failure.what()), text);
    }
  }
}

}  // namespace
}  // namespace zant
