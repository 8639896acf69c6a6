// The sample record and its random range sets, read from "Sample" elements: what each
// attribute becomes, reversed ranges, and times that are not numbers or too large.
#include <gtest/gtest.h>

#include <climits>
#include <set>
#include <string>
#include <vector>

#include "core/random.h"
#include "sound/CSoundSample.h"
#include "sound/RandomRangeSet.h"
#include "support/RecordingLog.h"
// The depots suite's own XmlRoot: its files share one unity batch.
#include "support/GameDepotFixture.h"

namespace {

using Ranges = std::vector<std::pair<int, int>>;

// Copies the ranges into plain pairs in stored order, so that a case compares the whole set in one
// EXPECT_EQ. A set without ranges gives an empty vector.
Ranges RangesOf(const RandomRangeSet& set) {
  Ranges out;
  for (int i = 0; i < set.GetCount(); ++i) out.emplace_back(set.GetRange(i).min, set.GetRange(i).max);
  return out;
}

// Uses EXPECT_TRUE because the ASSERT macros need a void function: after a failed load the case
// still goes on, with the sample as Load left it.
CSoundSample Loaded(const std::string& xml) {
  CSoundSample sample;
  EXPECT_TRUE(sample.Load(zant::test::XmlRoot(xml)));
  return sample;
}

TEST(SoundSampleTest, ParsesEveryAttribute) {
  zant::test::ScopedRecordingLog log;
  const CSoundSample sample =
      Loaded(R"(<Sample alias="birds" volume="40/60 80" pan="-100/100" freq="90/110,100" loop="1" play_time="1.5/2.25")"
             R"( fade_time="0.75" start_delay="0.001" repeat_delay="5/10 20" music_fade="true"/>)");
  EXPECT_EQ("birds", sample.alias);
  EXPECT_EQ((Ranges{{40, 60}, {80, 80}}), RangesOf(sample.volume));
  EXPECT_EQ((Ranges{{-100, 100}}), RangesOf(sample.pan));
  // "freq" lands in the field speed, as the written percentages; a comma parts two ranges just as
  // a space does.
  EXPECT_EQ((Ranges{{90, 110}, {100, 100}}), RangesOf(sample.speed));
  EXPECT_TRUE(sample.loop);
  // Times are written in seconds and kept in milliseconds: 1.5/2.25 becomes 1500 to 2250.
  EXPECT_EQ((Ranges{{1500, 2250}}), RangesOf(sample.play_time));
  EXPECT_TRUE(sample.HasPlayTime());
  EXPECT_EQ(750, sample.fade_time);
  EXPECT_EQ((Ranges{{1, 1}}), RangesOf(sample.start_delay));
  EXPECT_EQ((Ranges{{5000, 10000}, {20000, 20000}}), RangesOf(sample.repeat_delay));
  EXPECT_TRUE(sample.music_fade);
  EXPECT_TRUE(sample.first_play_pending);
  EXPECT_FALSE(sample.disabled);
  EXPECT_TRUE(log->Lines("Warning").empty());
}

TEST(SoundSampleTest, RangeSetTable) {
  struct Row {
    const char* text;
    RandomRangeSet::unit kind;
    Ranges ranges;
  };
  using unit = RandomRangeSet::unit;
  // The sixth number is dropped. A missing upper end repeats the lower one, and a lone slash reads
  // as 0 to 0. Seconds are cut to whole milliseconds, not rounded: 0.0019 is 1.9 ms and gives 1.
  // Negative times survive parsing, so -1 stays -1000.
  const std::vector<Row> rows = {
      {"", unit::integers, {}},
      {"1 2 3 4 5 6", unit::integers, {{1, 1}, {2, 2}, {3, 3}, {4, 4}, {5, 5}}},
      {"40/60 80", unit::integers, {{40, 60}, {80, 80}}},
      {"40/", unit::integers, {{40, 40}}},
      {"/", unit::integers, {{0, 0}}},
      {"60/40", unit::integers, {{40, 60}}},
      {"0.5/0.25", unit::seconds, {{250, 500}}},
      {"0.0019,-1", unit::seconds, {{1, 1}, {-1000, -1000}}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.text);
    RandomRangeSet set;
    set.ParseText(row.text, row.kind, "test");
    EXPECT_EQ(row.ranges, RangesOf(set));
  }
}

TEST(SoundSampleTest, AbsentAttributesKeepTheDefaults) {
  const CSoundSample sample = Loaded(R"(<Sample alias="a"/>)");
  // No range at all, which is not the same as a range of 0.
  EXPECT_EQ(0, sample.volume.GetCount());
  EXPECT_FALSE(sample.HasPlayTime());
  EXPECT_EQ(0, sample.fade_time);
  EXPECT_FALSE(sample.loop);
  // Picking from a set without ranges is allowed and gives 0.
  EXPECT_EQ(0, sample.play_time.Pick());

  CSoundSample invalid;
  // An empty node makes Load fail, and the failed sample is left disabled.
  EXPECT_FALSE(invalid.Load(zant::CXmlNode()));
  EXPECT_TRUE(invalid.disabled);
}

// Reversed ends are swapped when read: every pick stays inside the range.
TEST(SoundSampleTest, ReversedRangesPickOnlyBetweenTheirEnds) {
  struct Row {
    const char* text;
    int lo;
    int hi;
  };
  for (const Row& row : {Row{"60/40", 40, 60}, Row{"5/4", 4, 5}, Row{"60/59", 59, 60}}) {
    SCOPED_TRACE(row.text);
    // Seeding inside the loop keeps the picks of one row independent of the rows before it.
    zant::core::SeedRandom(1234);
    const CSoundSample sample = Loaded(std::string(R"(<Sample alias="a" volume=")") + row.text + R"("/>)");
    std::set<int> seen;
    // The widest row has 21 values, so 400 even picks miss a given one with a chance of
    // (20/21)^400, about 3 in a billion.
    for (int i = 0; i < 400; ++i) {
      const int v = sample.volume.Pick();
      ASSERT_GE(v, row.lo);
      ASSERT_LE(v, row.hi);
      seen.insert(v);
    }
    // Both ends must turn up: a pick that excluded the upper end, or stuck to one value, would
    // still pass the bounds checks above.
    EXPECT_TRUE(seen.count(row.lo) && seen.count(row.hi));
  }
}

// A time that is not a number counts as 0 and one beyond the milliseconds of an int as
// that bound, each with one warning.
TEST(SoundSampleTest, TimesThatAreNotNumbersOrTooLargeWarnOnce) {
  struct Row {
    const char* attribute;
    const char* text;
    int ms;
  };
  const std::vector<Row> rows = {
      {"play_time", "nan", 0}, {"play_time", "1e30", INT_MAX}, {"repeat_delay", "-1e30", INT_MIN},
      {"fade_time", "nan", 0}, {"fade_time", "1e30", INT_MAX},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.attribute) + "=" + row.text);
    zant::test::ScopedRecordingLog log;
    const CSoundSample sample =
        Loaded(std::string(R"(<Sample alias="rain" )") + row.attribute + "=\"" + row.text + "\"/>");
    // fade_time is a single number while the other two are range sets, where the only range has
    // equal ends. An attribute added to the rows needs its own branch here, or repeat_delay is
    // read for it.
    const int ms = std::string(row.attribute) == "fade_time"   ? sample.fade_time
                   : std::string(row.attribute) == "play_time" ? sample.play_time.GetRange(0).min
                                                               : sample.repeat_delay.GetRange(0).min;
    EXPECT_EQ(row.ms, ms);
    const std::vector<std::string> warnings = log->Lines("Warning");
    // ASSERT, because the next lines index warnings[0]. One number fills both ends of a range and
    // still may warn just once.
    ASSERT_EQ(1u, warnings.size());
    EXPECT_NE(std::string::npos, warnings[0].find("rain")) << warnings[0];
    EXPECT_NE(std::string::npos, warnings[0].find(row.attribute)) << warnings[0];
  }
}

}  // namespace
