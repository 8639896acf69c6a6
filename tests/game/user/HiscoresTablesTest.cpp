// The hiscores tables: their orderings, ties, caps and the tourney records, as a player
// sees them through the add operations.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "user/HiscoresFixture.h"
#include "user/hiscores.h"

namespace zant::test {
namespace {

const char* const kHiscoresUuidA = "aaaaaaaa-0000-0000-0000-000000000001";
const char* const kHiscoresUuidB = "bbbbbbbb-0000-0000-0000-000000000002";
const char* const kHiscoresUuidC = "cccccccc-0000-0000-0000-000000000003";

std::string HiscoresTimeText(float time) {
  std::string text = std::to_string(time);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

std::string HiscoresEntryText(const CHiscores::TimeRecord& entry) {
  return entry.name.empty() ? "(empty)" : entry.name + " " + HiscoresTimeText(entry.time);
}

std::string HiscoresListText(const CHiscores::TimeList& list) {
  std::string text;
  for (const CHiscores::TimeRecord& entry : list) text += (text.empty() ? "" : ", ") + HiscoresEntryText(entry);
  return text;
}

// Prints a window of the list as "name wins/score", so a case can look at the end of a 500-entry
// list: first 498 with count 2 gives the last two. The loop also stops at the list's end, so a
// short list gives a shorter or empty text.
std::string HiscoresListText(const CHiscores::BlitzList& list, std::size_t first = 0, std::size_t count = 8) {
  std::string text;
  for (std::size_t i = first; i < list.size() && i < first + count; ++i) {
    text += (text.empty() ? "" : ", ") + list[i].name + " " + std::to_string(list[i].n_wins) + "/" +
            std::to_string(list[i].score);
  }
  return text;
}

// A user file whose blitz list of difficulty 2 is full: "Filler" with 10 wins and scores
// 1000 down to 501, nothing else.
std::string HiscoresFullBlitzFile() {
  std::string xml = "<?xml version=\"1.0\"?><Hiscores><Adventure/><Tourney/><Blitz><Difficulty id=\"2\">";
  // Index i holds score 1000 - i, so index 200 has 800 and index 499 has 501. The cases on the
  // full list rely on these positions.
  for (int i = 0; i < 500; ++i) {
    xml += "<User name=\"Filler\" score=\"" + std::to_string(1000 - i) +
           "\" n_wins=\"10\" uuid=\"ffffffff-0000-0000-0000-000000000000\"/>";
  }
  return xml + "</Difficulty></Blitz><Extras/></Hiscores>";
}

class HiscoresTablesTest : public ::testing::Test, public HiscoresEnvironment {};

// One scenario: run gets freshly opened hiscores, plays its steps and returns what it saw as text,
// which must equal expected. The lambdas capture nothing, so they switch players through the
// static HiscoresEnvironment::SetPlayer.
struct HiscoresTableCase {
  const char* what;
  bool full_blitz_file;  // start from HiscoresFullBlitzFile instead of the default file
  std::function<std::string(CHiscores&)> run;
  const char* expected;
};

TEST_F(HiscoresTablesTest, OrderingsTiesAndCaps) {
  const HiscoresTableCase cases[] = {
      {"adventure: an equal time keeps the holder, a better one replaces it, the holder improves their own", false,
       [](CHiscores& h) {
         // The add operations take no player. A result belongs to whoever SetPlayer named last, so
         // the order of these calls decides the owner.
         HiscoresEnvironment::SetPlayer(kHiscoresUuidA, "Ann");
         h.AddAdventureResult(3, 95.0f);
         std::string seen = HiscoresEntryText(h.GetAdventureResult(3));
         HiscoresEnvironment::SetPlayer(kHiscoresUuidB, "Ben");
         h.AddAdventureResult(3, 95.0f);
         seen += "; " + HiscoresEntryText(h.GetAdventureResult(3));
         h.AddAdventureResult(3, 94.5f);
         seen += "; " + HiscoresEntryText(h.GetAdventureResult(3));
         h.AddAdventureResult(3, 94.0f);
         return seen + "; " + HiscoresEntryText(h.GetAdventureResult(3));
       },
       "Ann 95; Ann 95; Ben 94.5; Ben 94"},
      {"adventure and extras outside their tables change nothing", false,
       [](CHiscores& h) {
         // The values sit just outside the ends of the tables, 1..60 for adventure and 1..30 for
         // extras; the accepted extras level 30 below shows that the upper end itself belongs to
         // the table.
         for (int level : {0, -1, 61}) h.AddAdventureResult(level, 1.0f);
         for (int level : {0, 31}) h.AddExtrasResult(level, 1.0f);
         h.AddExtrasResult(30, 40.0f);
         return HiscoresEntryText(h.GetAdventureResult(61)) + "; " + HiscoresEntryText(h.GetAdventureResult(0)) + "; " +
                HiscoresEntryText(h.GetExtrasResult(30)) + "; " + std::to_string(h.GetAdventureTable().size()) + "/" +
                std::to_string(h.GetExtrasTable().size());
       },
       "(empty); (empty); Player 40; 60/30"},
      {"tourney: a slower time changes nothing, a faster one moves the player before every equal time", false,
       [](CHiscores& h) {
         HiscoresEnvironment::SetPlayer(kHiscoresUuidA, "Ann");
         h.AddTourneyResult(3, 100.0f);
         HiscoresEnvironment::SetPlayer(kHiscoresUuidB, "Ben");
         h.AddTourneyResult(3, 110.0f);
         HiscoresEnvironment::SetPlayer(kHiscoresUuidC, "Cid");
         h.AddTourneyResult(3, 125.0f);
         HiscoresEnvironment::SetPlayer(kHiscoresUuidB, "Ben");
         h.AddTourneyResult(3, 120.0f);  // not better than 110: nothing
         HiscoresEnvironment::SetPlayer(kHiscoresUuidC, "Cid");
         h.AddTourneyResult(3, 120.0f);
         std::string seen = HiscoresListText(h.GetTourneyResults(3));
         h.AddTourneyResult(3, 130.0f);
         seen += " | " + HiscoresListText(h.GetTourneyResults(3));
         // Cid's 120 improves to 110, which equals Ben's time, and the newer result goes first.
         // Places count from 0, so Cid, still the current player, is at 1 behind Ann.
         h.AddTourneyResult(3, 110.0f);
         return seen + " | " + HiscoresListText(h.GetTourneyResults(3)) + " | place " +
                std::to_string(h.FindCurUserTourneyPlace(h.GetTourneyResults(3)));
       },
       "Ann 100, Ben 110, Cid 120 | Ann 100, Ben 110, Cid 120 | Ann 100, Cid 110, Ben 110 | place 1"},
      {"tourney: a level the depot does not have is ignored and creates no list", false,
       [](CHiscores& h) {
         h.AddTourneyResult(kHiscoresTourneyLevels + 1, 10.0f);
         h.AddTourneyResult(0, 10.0f);
         return std::to_string(h.GetTourneyTable().size());
       },
       "0"},
      {"blitz: the newer of equal results ranks first, more wins beat any score, a negative count beats all", false,
       [](CHiscores& h) {
         HiscoresEnvironment::SetPlayer(kHiscoresUuidA, "Ann");
         h.AddBlitzResult(3, 10, 5000);
         HiscoresEnvironment::SetPlayer(kHiscoresUuidB, "Ben");
         h.AddBlitzResult(3, 10, 5000);
         // Unlike the tourney lists, a blitz list keeps several results of one player: Ben ends up
         // with three entries, and his place is that of the best one.
         h.AddBlitzResult(3, 11, 0);
         h.AddBlitzResult(3, 10, 99999);
         HiscoresEnvironment::SetPlayer(kHiscoresUuidC, "Cid");
         h.AddBlitzResult(3, -1, -5);
         // The place is looked up for the current player, who is Cid at this point, so the inner
         // lambda switches to Ben before asking. The printed list does not depend on the current
         // player, so it does not matter which operand is evaluated first.
         return HiscoresListText(h.GetBlitzResults(3)) + " | Ben at " + std::to_string([&] {
                  HiscoresEnvironment::SetPlayer(kHiscoresUuidB, "Ben");
                  return h.FindCurUserBlitzPlace(h.GetBlitzResults(3));
                }());
       },
       "Cid -1/-5, Ben 11/0, Ben 10/99999, Ben 10/5000, Ann 10/5000 | Ben at 1"},
      {"blitz: difficulties outside 1..3 are ignored", false,
       [](CHiscores& h) {
         h.AddBlitzResult(0, 5, 5);
         h.AddBlitzResult(4, 5, 5);
         // The one list counted here comes from the default file. Difficulty 4 has no entries to
         // print, which leaves the blank at the end of the expected "1 ".
         return std::to_string(h.GetBlitzTable().size()) + " " + HiscoresListText(h.GetBlitzResults(4));
       },
       "1 "},
      {"blitz: GetBlitzPlace answers the place and creates the missing list empty", false,
       [](CHiscores& h) {
         // Must be read before GetBlitzPlace, because that call creates the list for difficulty 2
         // and the count would then be 1. The final size of 0 shows that asking for a place does
         // not store the result.
         const bool had = h.GetBlitzTable().count(2) != 0;
         const int place = h.GetBlitzPlace(2, 3, 3);
         const int easy = h.GetBlitzPlace(1, 2, 900);  // before the equal result of the default file
         return std::to_string(had) + " " + std::to_string(place) + " " + std::to_string(easy) + " " +
                std::to_string(h.GetBlitzTable().count(2)) + " " + std::to_string(h.GetBlitzResults(2).size());
       },
       "0 0 0 1 0"},
      {"blitz: the 501st result is dropped when it ranks last", true,
       [](CHiscores& h) {
         h.AddBlitzResult(2, 10, 501);  // equal to the last: goes before it, pushing it out
         // A reference to the live list, so the second print shows the state after the next add.
         // That add, with score 0, ranks below 10/501 and leaves the list as it was.
         const CHiscores::BlitzList& list = h.GetBlitzResults(2);
         std::string seen = std::to_string(list.size()) + " " + HiscoresListText(list, 498, 2);
         h.AddBlitzResult(2, 10, 0);
         return seen + " | " + std::to_string(list.size()) + " " + HiscoresListText(list, 498, 2) + " | " +
                std::to_string(h.FindCurUserBlitzPlace(list));
       },
       "500 Filler 10/502, Player 10/501 | 500 Filler 10/502, Player 10/501 | 499"},
      {"blitz: a better result pushes the last one out", true,
       [](CHiscores& h) {
         h.AddBlitzResult(2, 11, 0);
         const CHiscores::BlitzList& list = h.GetBlitzResults(2);
         // The new first entry shifts the others down by one, so index 499 now holds 502 and the
         // old last score, 501, is gone.
         return std::to_string(list.size()) + " " + HiscoresListText(list, 0, 1) + " | " +
                HiscoresListText(list, 499, 1);
       },
       "500 Player 11/0 | Filler 10/502"},
      {"InsertCurUserBlitzResult on a full copy: -1 for a last-ranking result, the place otherwise; tables untouched",
       true,
       [](CHiscores& h) {
         CHiscores::BlitzList copy = h.GetBlitzResults(2);
         const int last = h.InsertCurUserBlitzResult(copy, 10, 500);
         std::string seen = std::to_string(last) + " " + std::to_string(copy.size());
         // Scores 1000 down to 801 fill places 0 to 199, and the new 800 goes before the equal
         // one, so the answer is 200. The last print reads the live table, where Filler still
         // holds that place.
         const int middle = h.InsertCurUserBlitzResult(copy, 10, 800);
         return seen + " | " + std::to_string(middle) + " " + std::to_string(copy.size()) + " " +
                HiscoresListText(copy, 200, 1) + " | " + HiscoresListText(h.GetBlitzResults(2), 200, 1);
       },
       "-1 500 | 200 500 Player 10/800 | Filler 10/800"},
      {"tourney records: 20 depot levels, levels {1, 2}: 65100 s and 68500 s; level 3 does not count", false,
       [](CHiscores& h) {
         HiscoresEnvironment::SetPlayer(kHiscoresUuidA, "Ann");
         h.AddTourneyResult(1, 100.0f);
         h.AddTourneyResult(2, 200.0f);
         HiscoresEnvironment::SetPlayer(kHiscoresUuidB, "Ben");
         h.AddTourneyResult(1, 100.0f);
         h.AddTourneyResult(3, 10.0f);
         // Starts with three blank records to show that the call replaces what the vector held:
         // only Ann and Ben may come out.
         std::vector<CHiscores::TourneyRecord> records(3);
         // A depot level without a counted time adds 3600 s. Ann has 100 + 200 + 18 * 3600 =
         // 65100, and Ben has 100 + 19 * 3600 = 68500 because his level 3 is not in the list.
         // Their medals are equal, so the smaller total ranks first.
         h.BuildTourneyRecords({2, 1}, records);
         std::string seen;
         for (const CHiscores::TourneyRecord& r : records) {
           seen += r.name + " " + std::to_string(r.n_gold) + std::to_string(r.n_silver) + std::to_string(r.n_bronze) +
                   " " + HiscoresTimeText(r.total_time) + (r.IsCurrentUser() ? " (me)" : "") + "; ";
         }
         return seen;
       },
       "Ann 010 65100; Ben 010 68500 (me); "},
      {"two profiles of one name with different uuids stay apart", false,
       [](CHiscores& h) {
         HiscoresEnvironment::SetPlayer(kHiscoresUuidA, "Sam");
         h.AddTourneyResult(5, 90.0f);
         h.AddAdventureResult(5, 90.0f);
         HiscoresEnvironment::SetPlayer(kHiscoresUuidB, "Sam");
         h.AddTourneyResult(5, 95.0f);
         h.AddAdventureResult(5, 91.0f);  // not better: the other Sam keeps the level
         std::vector<CHiscores::TourneyRecord> records;
         h.BuildTourneyRecords({5}, records);
         return HiscoresListText(h.GetTourneyResults(5)) + " | place " +
                std::to_string(h.FindCurUserTourneyPlace(h.GetTourneyResults(5))) + " | records " +
                std::to_string(records.size()) + " | holder is B: " +
                std::to_string(h.GetAdventureResult(5).uuid == HiscoresEnvironment::Uuid(kHiscoresUuidB));
       },
       "Sam 90, Sam 95 | place 1 | records 2 | holder is B: 0"},
  };
  for (const HiscoresTableCase& c : cases) {
    SCOPED_TRACE(c.what);
    // Cases share one save folder, so the file of the previous case is removed first; without it
    // Open starts from the default file.
    std::remove(SavePath().c_str());
    if (c.full_blitz_file) save.WriteFile(CHiscores::kFileName, HiscoresFullBlitzFile());
    // The player set by the previous case would otherwise stay current, and the expected texts
    // count on "Player".
    SetPlayer("11111111-2222-3333-4444-555555555555", "Player");
    std::unique_ptr<CHiscores> hiscores = Open();
    EXPECT_EQ(c.expected, c.run(*hiscores));
  }
  // The message is evaluated only when the check fails, so front() is not called on an empty list.
  EXPECT_TRUE(Warnings().empty()) << Warnings().front();
}

TEST_F(HiscoresTablesTest, RecordsRankByMedalsThenTime) {
  struct Row {
    CHiscores::TourneyRecord a, b;
    bool a_better, b_better;
  };
  // Fills only the four values that the ranking cases vary; the other members keep their defaults.
  auto rec = [](int gold, int silver, int bronze, float total) {
    CHiscores::TourneyRecord r;
    r.n_gold = gold;
    r.n_silver = silver;
    r.n_bronze = bronze;
    r.total_time = total;
    return r;
  };
  // In the rows decided by medals, the better record has the far worse time, 9000 against 10, so a
  // ranking that looked at time too early would fail.
  const Row rows[] = {
      {rec(2, 0, 0, 9000), rec(1, 9, 9, 10), true, false}, {rec(1, 2, 0, 9000), rec(1, 1, 9, 10), true, false},
      {rec(1, 1, 2, 9000), rec(1, 1, 1, 10), true, false}, {rec(1, 1, 1, 10), rec(1, 1, 1, 11), true, false},
      {rec(1, 1, 1, 10), rec(1, 1, 1, 10), false, false},  // equals: neither ranks above
      {rec(-1, 0, 0, 10), rec(5, 0, 0, 10), true, false},  // counts compare unsigned
  };
  for (const Row& row : rows) {
    // Both directions are checked, since a comparison that called each of two equal records better
    // than the other would break sorting.
    EXPECT_EQ(row.a_better, row.a.IsBetter(row.b));
    EXPECT_EQ(row.b_better, row.b.IsBetter(row.a));
  }
}

}  // namespace
}  // namespace zant::test
