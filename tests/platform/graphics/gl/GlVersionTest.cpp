/*
 * Runs a table of version strings through ParseGlVersion and IsAtLeast21, checking the numbers
 * read, the refusals and the verdict on 2.1.
 */
#include <gtest/gtest.h>

#include "platform/graphics/gl/GlVersion.h"

namespace {

using zant::platform::gl::GlVersion;
using zant::platform::gl::IsAtLeast21;
using zant::platform::gl::ParseGlVersion;

struct VersionCase {
  const char* text;
  bool parsed;
  GlVersion version;
  bool enough;
};

// gtest would otherwise dump a failing case as raw bytes. PrintToString also accepts the null text
// of one case.
void PrintTo(const VersionCase& c, std::ostream* out) { *out << ::testing::PrintToString(c.text); }

class GlVersionTest : public ::testing::TestWithParam<VersionCase> {};

TEST_P(GlVersionTest, ReadsTheLeadingVersion) {
  // Starts from values no case expects, so a parse that writes nothing cannot pass for a success.
  GlVersion version{-1, -1};
  EXPECT_EQ(ParseGlVersion(GetParam().text, version), GetParam().parsed);
  if (GetParam().parsed) {
    EXPECT_EQ(version.major, GetParam().version.major);
    EXPECT_EQ(version.minor, GetParam().version.minor);
  } else {
    EXPECT_EQ(version.major, -1) << "a failed parse leaves the version alone";
  }
  // The flag is tested first, so the -1 left by a failed parse is not compared. 2.0 parses but is
  // too low, while 10.12 passes because its major number is read whole.
  EXPECT_EQ(GetParam().parsed && IsAtLeast21(version), GetParam().enough);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, GlVersionTest,
    ::testing::Values(VersionCase{"2.1 Mesa 22.3.6", true, {2, 1}, true},
                      VersionCase{"4.5 (Compatibility Profile) Mesa 22.3.6", true, {4, 5}, true},
                      VersionCase{"3.0", true, {3, 0}, true}, VersionCase{"2.0.1 Vendor", true, {2, 0}, false},
                      VersionCase{"1.4", true, {1, 4}, false}, VersionCase{"10.12", true, {10, 12}, true},
                      VersionCase{nullptr, false, {}, false}, VersionCase{"", false, {}, false},
                      VersionCase{"OpenGL ES 3.2", false, {}, false}, VersionCase{"4.", false, {}, false},
                      VersionCase{"99999.1", false, {}, false}));

}  // namespace
