// What the depot suites share: a player's record they can set, XML elements made from
// strings, and a recording log with an in-memory file system published for each test.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "support/MemoryFileSystem.h"
#include "support/RecordingLog.h"
#include "user/IPlayerRecord.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace zant::test {

class FakePlayerRecord : public IPlayerRecord {
public:
  GameMode GetGameMode() const override { return game_mode; }
  int GetBlitzDifficulty() const override { return blitz_difficulty; }
  bool IsBlitzSuperMode() const override { return super_mode; }
  int GetLevel(GameMode, int) const override { return level; }
  PlayMode GetPlayModeOf(GameMode) const override { return play_mode; }
  int GetCompletedAdventureLevels() const override { return completed_levels; }
  bool WasAdventureCompleted() const override { return adventure_completed; }
  int GetTourneyResourceType() const override { return tourney_resource; }
  bool IsResourceAvailable(PlayMode, int index) const override { return unavailable.count(index) == 0; }
  void MakeResourceAvailable(int index) override { made_available.push_back(index); }
  int GetScarcestResource() const override { return scarcest; }
  void SetResourceLimits(int index, int min, int max) override { limits[index] = {min, max}; }
  int GetResource(int index) const override {
    const auto found = resources.find(index);
    return found == resources.end() ? 0 : found->second;
  }
  void GetResourceLimits(int index, int& min, int& max) const override {
    const auto found = limits.find(index);
    min = found == limits.end() ? 0 : found->second.first;
    max = found == limits.end() ? kNoLimit : found->second.second;
  }
  // Clamped as the player's record clamps; every call is kept in `added`.
  void AddResource(int index, int amount) override {
    added.emplace_back(index, amount);
    int min = 0, max = 0;
    GetResourceLimits(index, min, max);
    const long sum = static_cast<long>(GetResource(index)) + amount;
    resources[index] = static_cast<int>(sum < min ? min : sum > max ? max : sum);
  }
  void ResetBonus(int bonus_index) override {
    reset_bonuses.push_back(bonus_index);
    int min = 0, max = 0;
    GetResourceLimits(10 + bonus_index, min, max);
    resources[10 + bonus_index] = min;
  }
  float GetBlitzTimeRate() const override { return blitz_time_rate; }
  int GetEpochIndex() const override { return epoch; }

  static constexpr int kNoLimit = 1000000;

  GameMode game_mode = GAME_MODE_ANY;
  int blitz_difficulty = 0;
  bool super_mode = false;
  int level = 1;
  PlayMode play_mode = PLAY_MODE_TIMED;
  int completed_levels = 0;
  bool adventure_completed = false;
  int tourney_resource = 0;
  int scarcest = 0;
  float blitz_time_rate = 1.0f;
  int epoch = 0;
  std::set<int> unavailable;  // resources the record refuses
  // What the depots told the record.
  std::vector<int> made_available;
  std::map<int, std::pair<int, int>> limits;
  std::map<int, int> resources;
  std::vector<std::pair<int, int>> added;  // (index, amount) of every AddResource
  std::vector<int> reset_bonuses;          // bonus index of every ResetBonus
};

// Publishes a fake record for its lifetime.
class ScopedPlayerRecord {
public:
  ScopedPlayerRecord() { SetPlayerRecord(&record); }
  ~ScopedPlayerRecord() { SetPlayerRecord(nullptr); }
  ScopedPlayerRecord(const ScopedPlayerRecord&) = delete;
  ScopedPlayerRecord& operator=(const ScopedPlayerRecord&) = delete;
  FakePlayerRecord* operator->() { return &record; }

  FakePlayerRecord record;
};

// The root element of an XML text (the node keeps its document alive).
inline CXmlNode XmlRoot(const std::string& text) {
  const xml_file_ptr document(new CXmlFile(text, true));
  return document->GetNode("*");
}

class GameDepotTest : public ::testing::Test {
protected:
  std::vector<std::string> Warnings() { return log->Lines("Warning"); }

  ScopedRecordingLog log;
  ScopedMemoryFileSystem fs;
};

}  // namespace zant::test
