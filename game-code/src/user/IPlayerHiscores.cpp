/*
 * Holds one global pointer; setting it replaces the previous one without deleting it.
 */
#include "user/IPlayerHiscores.h"

namespace {
IPlayerHiscores* g_player_hiscores = nullptr;
}

IPlayerHiscores* GetPlayerHiscores() { return g_player_hiscores; }

void SetPlayerHiscores(IPlayerHiscores* hiscores) { g_player_hiscores = hiscores; }
