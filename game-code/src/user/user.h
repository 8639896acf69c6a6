// The current player's progress record: what the player has reached in every mode, the
// resources of each mode, the city, the media history and the trophies. The program
// holds one (GetUser()); loading another profile overwrites its saved fields in place,
// so callers may keep references to it and to its members.
//
// Most fields are public: the menu, the city, the shop and the save code read and write
// them by name. Slots are 0..19 and bonuses 0..9; an index outside is logged once per
// value and changes nothing.
#pragma once

#include <boost/uuid/uuid.hpp>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/timer.h"
#include "user/IPlayerRecord.h"
#include "user/game_modes.h"

namespace zant {
class CGameValue;
}

class LevelPlayStatistics;
struct ChipStateData;
struct UserEventStateData;

// What the user events introduce to the player; its values belong to the user events.
enum GameElement : int32_t;

// One trophy of the player.
struct TrophyData {
  int32_t coins = 0;
  int64_t time = 0;  // when it was won, seconds since 1970
};

class CUser final : public IPlayerRecord {
public:
  static constexpr int kResourceCount = 20;
  static constexpr int kBonusCount = 10;
  static constexpr int kBlitzDataCount = 4;  // by difficulty; entry 0 is never used

  // Resource slots with a meaning of their own.
  enum ResourceSlot : int {
    RESOURCE_SCORE = 4,
    RESOURCE_LIVES = 5,
    RESOURCE_LIVES_FOR_SCORE = 6,  // adventure: lives already granted for the score
    RESOURCE_FIRST_BONUS = 10,     // slot of bonus 0
    RESOURCE_LAST_CHANCE = 18,
  };

  // A mode's playing-level state.
  enum PlayingLevelState : int {
    PLAYING_LEVEL_NONE = 0,
    PLAYING_LEVEL_PLAYING = 1,
    PLAYING_LEVEL_COMPLETED = 2,  // its results applied; cleared when the level is left
  };

  // Where an adventure or extras game continues (_adv_cur_scene, _ext_cur_scene).
  enum ResumeScene : int {
    RESUME_SCENE_SHOP = 1,
    RESUME_SCENE_GAME = 2,
  };

  struct ResourceLimits {
    int32_t min = 0;
    int32_t max = 0;
  };

  struct BlitzData {
    bool was_help_shown = false;
    int32_t playing_level_state = PLAYING_LEVEL_NONE;
    int32_t start_level = -1;  // -1: no game runs
    int32_t level = -1;
    int32_t n_wins = 0;
    std::string shown_cup;
    float time_rate = 1.0f;
    bool is_super_mode = false;
    int32_t resources[kResourceCount] = {};
    bool resource_avails[kResourceCount] = {};
    int32_t restart_resources[kResourceCount] = {};
    int32_t restart_level = -1;
    int32_t save_point = -1;  // index of the best cup reached, -1 none
    int32_t save_score = 0;
  };

  struct ConstructionState {
    bool has_plan = false;
    bool bought = false;
    int32_t upgrade = 0;
  };

  struct CityState {
    std::map<std::string, ConstructionState> constructions;
  };

  struct MediaHistory {
    int32_t level = 0;
    int32_t background = -1;  // -1 in a new entry: keep the previous one
    std::string music;        // empty in a new entry: keep the previous one
  };

  CUser();
  ~CUser();
  CUser(const CUser&) = delete;
  CUser& operator=(const CUser&) = delete;

  // Run once by the constructor: identity, availability table, unlock levels, limits and
  // the game values.
  void Init();

  // ---- Resources, modes and the values (user.cpp) ----

  void SetGameMode(GameMode mode, int difficulty = 0);
  // 0 means 1.
  void SetBlitzDifficulty(int difficulty);

  int GetResource(int slot) const override;
  void AddResource(int slot, int amount) override;
  // Adventure in timed play only.
  void AddLives(int n);
  void TakeLives(int n);
  void ResetBonus(int bonus) override;
  bool IsBonusFull(int bonus) const;
  void GetResourceLimits(int slot, int& min, int& max) const override;
  void SetResourceLimits(int slot, int min, int max) override;
  // play_mode 0: the play mode of the current game mode.
  bool IsResourceAvailable(PlayMode play_mode, int slot) const override;
  void MakeResourceAvailable(int slot) override;
  // level ~0u: whether the slot unlocks at all.
  bool IsResourceUnlocked(PlayMode play_mode, int slot, unsigned level) const;
  int GetScarcestResource() const override;
  void AddPrizeResource(int slot, int amount);
  void SetResourceAux(int slot, int value);
  int GetResourceAux(int slot) const;
  // Null for a slot without a name, or without the values system.
  zant::CGameValue* GetResourceValue(int slot) const;
  // Empty from 20 on.
  static const std::string& GetResourceValueName(unsigned index);
  // Slot 4 of that mode's own array (difficulty 0: the stored one); 0 for other modes.
  int GetScore(GameMode mode, int difficulty = 0) const;
  PlayMode GetPlayMode() const { return _play_mode; }
  PlayMode GetPlayModeOf(GameMode mode) const override;
  bool IsTimelessPlay() const;

  // ---- The rest of the seam, and the small reads other screens need (user.cpp) ----

  GameMode GetGameMode() const override { return _game_mode; }
  int GetBlitzDifficulty() const override { return _blz_difficulty; }
  bool IsBlitzSuperMode() const override;
  // mode 0: the current mode; difficulty 0: the stored one. -1 for none and puzzle.
  int GetLevel(GameMode mode = GAME_MODE_ANY, int difficulty = 0) const override;
  int GetCompletedAdventureLevels() const override { return _adv_n_completed_levels; }
  bool WasAdventureCompleted() const override { return _adv_was_completed; }
  int GetTourneyResourceType() const override { return _trn_resource_type; }
  float GetBlitzTimeRate() const override;
  int GetEpochIndex() const override { return _i_epoch; }

  bool IsPuzzleSolved(const std::string& name) const;
  // The construction chosen in the puzzle mode; not saved.
  const std::string& GetPuzzleConstruction() const { return _pzl_construction; }
  void SetPuzzleConstruction(const std::string& name) { _pzl_construction = name; }
  int GetTrophyCount() const { return static_cast<int>(_trophies.size()); }
  bool HasMetGameElement(GameElement element) const;

  // ---- Progress per mode (user_progress.cpp) ----
  // Owned by the progress sources; mode 0 means the current mode, difficulty 0 the
  // stored blitz difficulty.

  void SetLevel(int level, GameMode mode = GAME_MODE_ANY, int difficulty = 0);
  bool IsPlayingLevel(GameMode mode = GAME_MODE_ANY, int difficulty = 0) const;
  void StartPlayingLevel(GameMode mode = GAME_MODE_ANY, int difficulty = 0);
  void CompleteLevel(LevelPlayStatistics& stats, GameMode mode = GAME_MODE_ANY, int difficulty = 0);
  void FinishPlayingLevel(GameMode mode = GAME_MODE_ANY, int difficulty = 0);
  void AdvanceLevel(GameMode mode = GAME_MODE_ANY, int difficulty = 0);
  void StartAdventure(bool keep_progress, PlayMode play_mode);
  void FinishAdventure();
  void CompleteAdventure();
  bool AreAllEpochsPassed() const;
  void SaveEpochStart();
  void OpenNextEpoch();
  void RestartEpoch();
  void StartTourneyLevel(int level = -1);
  void SetTourneyBonus(int slot);
  void SetTourneyChoice(int page, int page_level, int level, float time_before);
  void StartBlitz(bool from_save_point, int difficulty = 0);
  void RestartBlitz();
  void FinishBlitz(int difficulty = 0);
  // Empty for difficulties 4 and above.
  const std::string& GetBlitzShownCup(int difficulty = 0) const;
  void SetBlitzShownCup(const std::string& cup, int difficulty = 0);
  void StartExtras();
  void FinishExtras();
  void CompleteExtras();
  // The data of a blitz difficulty (0: the stored one); null, logged, outside 0..3.
  BlitzData* GetBlitzData(int difficulty = 0);
  const BlitzData* GetBlitzData(int difficulty = 0) const;

  // ---- City, media history and trophies (user_city.cpp) ----
  // Owned by the city sources. Reads never create a construction's entry.

  bool HasConstructionPlan(const std::string& name) const;
  bool IsConstructionBought(const std::string& name) const;
  int GetConstructionUpgrade(const std::string& name) const;
  ConstructionState& GivePlan(const std::string& name);
  void SetConstructionUpgrade(const std::string& name, int upgrade);
  void BuyConstruction(const std::string& name);
  int GetBoughtConstructionCount() const;
  bool AreAllConstructionsBought() const;
  bool AreAllConstructionsUpgraded() const;
  void AddMediaHistory(const MediaHistory& entry);
  std::string GetLevelMusic(GameMode mode = GAME_MODE_ANY) const;
  int GetLevelBackground(GameMode mode = GAME_MODE_ANY) const;
  void VaryLevelMedia();
  void AddTrophy(const std::string& name, TrophyData data);
  bool HasTrophy(const std::string& name) const;
  int GetTrophiesCoins() const;

  // ---- End of the blocks owned elsewhere ----

  // The program's shared arrays: the current ones while the mode is none or puzzle.
  static int32_t s_scratch_resources[kResourceCount];
  static bool s_scratch_resource_avails[kResourceCount];
  // Which slots each play mode (none, timed, timeless) may use; rebuilt by Init.
  static bool s_resource_avail_table[3][kResourceCount];

  // Saved fields.
  boost::uuids::uuid _uuid{};
  PlayMode _play_mode = PLAY_MODE_NONE;
  bool _was_intro_shown = false;
  bool _was_menu_trophy_button_shown = false;
  bool _was_menu_tourney_button_shown = false;
  bool _was_menu_blitz_button_shown = false;
  bool _was_adv_start_tutorial_shown = false;
  bool _was_trophy_room_info_shown = false;
  std::set<GameElement> _was_game_elements;

  bool _adv_is_enabled = true;
  bool _adv_is_started = false;
  bool _adv_is_finished = false;
  bool _adv_is_completed = false;
  bool _adv_was_finished = false;
  bool _adv_was_completed = false;
  int32_t _adv_playing_level_state = PLAYING_LEVEL_NONE;
  int32_t _adv_level = 1;
  int32_t _adv_resources[kResourceCount] = {};
  bool _adv_resource_avails[kResourceCount] = {};
  int32_t _adv_prize_resources[kResourceCount] = {};
  int32_t _adv_level_bonus_resources[kResourceCount] = {};
  int32_t _adv_n_completed_levels = 0;
  int32_t _adv_cur_scene = 0;
  int32_t _adv_n_lives_delta = 0;
  bool _was_adv_first_epoch_opened = false;

  bool _trn_is_enabled = false;
  int32_t _trn_max_avail_level = 0;

  bool _blz_is_enabled = false;
  int32_t _blz_difficulty = 0;
  BlitzData _blz_data[kBlitzDataCount];  // entries 1..3 saved

  bool _ext_is_enabled = false;
  bool _ext_is_started = false;
  bool _ext_is_finished = false;
  bool _ext_is_completed = false;
  bool _ext_was_finished = false;
  bool _ext_was_completed = false;
  int32_t _ext_playing_level_state = PLAYING_LEVEL_NONE;
  int32_t _ext_level = -1;
  int32_t _ext_resources[kResourceCount] = {};
  bool _ext_resource_avails[kResourceCount] = {};
  int32_t _ext_cur_scene = RESUME_SCENE_GAME;

  // Per slot, the adventure level from which it unlocks; -1 (compared unsigned): never.
  int32_t _was_resource_avail_levels[kResourceCount] = {};

  std::map<std::string, TrophyData> _trophies;
  bool _has_not_shown_trophies = false;
  std::string _trophies_send_login;
  // Opaque: kept and answered, never interpreted, logged or printed.
  std::string _trophies_send_password;

  CityState _city;
  int32_t _i_epoch = 0;
  bool _pzl_is_enabled = false;
  std::set<std::string> _solved_puzzles;
  std::vector<MediaHistory> _media_history;  // by level, ascending, one entry a level
  int32_t _media_level = 0;

  // The snapshot taken when the current epoch began.
  int32_t _adv_start_epoch_level = 1;
  int32_t _adv_start_epoch_finished_levels = 0;
  int32_t _adv_start_epoch_lives_delta = 0;
  int32_t _adv_start_epoch_resources[kResourceCount] = {};
  bool _adv_start_epoch_resource_avails[kResourceCount] = {};
  int32_t _adv_start_epoch_prize_resources[kResourceCount] = {};
  CityState _adv_start_epoch_city;
  std::vector<ChipStateData> _adv_start_epoch_chips;
  std::map<std::string, TrophyData> _adv_start_epoch_trophies;
  std::vector<UserEventStateData> _adv_start_epoch_user_events;
  int32_t _adv_start_epoch_media_level = 0;

  // Not saved.
  int32_t _trn_playing_level_state = PLAYING_LEVEL_NONE;
  int32_t _trn_level = -1;
  int32_t _trn_choice_a = -1;  // page of the chosen level
  int32_t _trn_choice_b = -1;  // level on that page
  float _trn_choice_time = -1.0f;
  int32_t _trn_resources[kResourceCount] = {};
  bool _trn_resource_avails[kResourceCount] = {};
  int32_t _trn_resource_type = 0;

  GameMode _game_mode = GAME_MODE_ANY;
  int32_t* _cur_resources = s_scratch_resources;
  bool* _cur_resource_avails = s_scratch_resource_avails;
  int32_t _resource_aux[kResourceCount] = {};
  ResourceLimits _resource_limits[kResourceCount] = {};
  zant::core::timer _session_timer;
  int32_t _adv_session_completed_levels = 0;
  int32_t _levels_to_skip = 0;
  std::string _pzl_construction;

private:
  // False, after one log line per distinct bad value, for an index outside 0..count-1.
  bool CheckSlot(int slot) const;
  bool CheckBonus(int bonus) const;
  bool CheckBlitzDifficulty(int difficulty) const;
  bool CheckPlayMode(PlayMode play_mode) const;
  void CreateValues();

  // The bad indices already logged, by kind.
  mutable std::set<int> _logged_bad_slots;
  mutable std::set<int> _logged_bad_bonuses;
  mutable std::set<int> _logged_bad_difficulties;
  mutable std::set<int> _logged_bad_play_modes;
};
