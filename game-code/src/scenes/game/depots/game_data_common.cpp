/*
 * Answers questions that depend on the game mode by choosing a mode depot and forwarding the call
 * to it. Level questions take a mode and go through LevelListOf, with GAME_MODE_ANY first turned
 * into the current mode. Scoring questions take the current mode and go through ScoringOf, except
 * that blitz long match prizes are looked up directly. Depots are asked for on each call and no
 * pointer to them is kept, so a missing depot is handled per question.
 */
#include "scenes/game/depots/game_data_common.h"

#include "scenes/game/depots/depot_providers.h"
#include "scenes/game/depots/game_data_adventure.h"
#include "scenes/game/depots/game_data_blitz.h"
#include "scenes/game/depots/game_data_extras.h"
#include "scenes/game/depots/game_data_tourney.h"
#include "user/IPlayerRecord.h"
#include "xml/CXmlNode.h"

namespace {

GameMode ResolveCommonMode(GameMode mode) { return mode == GAME_MODE_ANY ? CurrentGameMode() : mode; }

}  // namespace

CGameCommonDepot::CGameCommonDepot(const zant::CXmlNode& node) { Load(node); }

void CGameCommonDepot::Load(const zant::CXmlNode& node) {
  // The 36 by 36 fallback also stands in the member defaults and in CLevelDepot::Load, so a change
  // here has to be made in all three places.
  cell_w = node.GetAttributeFloat("cell_w", 36.0f);
  cell_h = node.GetAttributeFloat("cell_h", 36.0f);
  start_lives = node.GetAttributeInt("start_lives", 3);
  min_line_for_match = node.GetAttributeInt("min_line_for_match", 3);
}

const CGameModeDepot* CGameCommonDepot::LevelListOf(GameMode mode) {
  switch (mode) {
    case GAME_MODE_ADVENTURE:
    case GAME_MODE_TOURNEY:
      return GetAdventureDepot();
    case GAME_MODE_BLITZ:
      return GetBlitzDepot();
    case GAME_MODE_EXTRAS:
      return GetExtrasDepot();
    default:
      return nullptr;
  }
}

const CGameModeDepot* CGameCommonDepot::ScoringOf(GameMode mode) {
  switch (mode) {
    case GAME_MODE_ADVENTURE:
      return GetAdventureDepot();
    case GAME_MODE_TOURNEY:
      return GetTourneyDepot();
    case GAME_MODE_BLITZ:
      return GetBlitzDepot();
    case GAME_MODE_EXTRAS:
      return GetExtrasDepot();
    default:
      return nullptr;
  }
}

unsigned CGameCommonDepot::GetLevelCount(GameMode mode) const {
  const CGameModeDepot* depot = LevelListOf(ResolveCommonMode(mode));
  return depot ? depot->GetLevelCount() : 0;
}

std::string CGameCommonDepot::GetLevelFile(int level, GameMode mode) const {
  const CGameModeDepot* depot = LevelListOf(ResolveCommonMode(mode));
  return depot ? depot->GetLevelFile(static_cast<unsigned>(level)) : std::string(kEmptyLevelFile);
}

int CGameCommonDepot::GetMatchMultiplier(int line_size) const {
  const CGameModeDepot* depot = ScoringOf(CurrentGameMode());
  // Without a depot the multiplier is 0, not the 1 that a depot's own lookup falls back to.
  return depot ? depot->GetMatchMultiplier(line_size) : 0;
}

int CGameCommonDepot::GetComboMultiplier(int count) const {
  const CGameModeDepot* depot = ScoringOf(CurrentGameMode());
  return depot ? depot->GetComboMultiplier(count) : 0;
}

int CGameCommonDepot::GetLongMatchPrize(int line_size) const {
  const GameMode mode = CurrentGameMode();
  // Blitz is split off because the super mode prizes are reachable only through the
  // CGameBlitzDepot type, not through the shared base that ScoringOf returns. Without a player
  // record the ordinary blitz prizes apply.
  if (mode == GAME_MODE_BLITZ) {
    const CGameBlitzDepot* blitz = GetBlitzDepot();
    if (!blitz) return 0;
    const IPlayerRecord* player = GetPlayerRecord();
    if (player && player->IsBlitzSuperMode()) return blitz->GetSuperModeLongMatchPrize(line_size);
    return blitz->GetLongMatchPrize(line_size);
  }
  const CGameModeDepot* depot = ScoringOf(mode);
  // The two fallbacks differ: 0 means that there is no depot, while a depot whose table has no
  // fitting prize answers -1.
  return depot ? depot->GetLongMatchPrize(line_size) : 0;
}

int CGameCommonDepot::GetMatchSeriesPrize(int match_count, int resource_type) const {
  const CGameModeDepot* depot = ScoringOf(CurrentGameMode());
  return depot ? depot->GetMatchSeriesPrize(match_count, resource_type) : 0;
}

bool CGameCommonDepot::IsMatchSeriesPrizeBall(int chip_type) const {
  const CGameModeDepot* depot = ScoringOf(CurrentGameMode());
  return depot ? depot->IsMatchSeriesPrizeBall(chip_type) : false;
}
