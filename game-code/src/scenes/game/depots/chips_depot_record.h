// How the chips depot's player state stands in a player's file: per loaded ball, then per
// loaded bonus ball, the player's part of the chip's description, and the last used bonus.
// No count is stored, so the lists must keep their length between a write and a read.
#pragma once

#include "scenes/game/depots/game_data_chips.h"
#include "user/archive/saved_class.h"

namespace save {
class Archive;
}

SAVE_RECORD_CLASS(CChipsDepot, ChipsDepot)
SAVE_RECORD_CLASS(ChipDescEx, ChipDescEx)
SAVE_RECORD_CLASS(ChipStateData, ChipStateData)

void Serialize(save::Archive& ar, CChipsDepot& depot);
void Serialize(save::Archive& ar, ChipDescEx& desc);
void Serialize(save::Archive& ar, ChipStateData& state);
