// What the field demo plays, shared by the program and by the driver test that plays the
// same level, seed, time step and actions: the level, the player, and the cells the e2e
// acts on.
#pragma once

class HostPlayerRecord;

namespace field_demo {

constexpr const char* kLevel = "Settings/Scenes/Game/Levels/field_demo.xml";
// Adventure level 2.
constexpr int kAdventureLevel = 2;
constexpr int kSignature = 1000 + kAdventureLevel;
// The move hint's wait in every mode unless --hint-delay says otherwise: no hint shows
// (and draws a number) while a script waits.
constexpr float kHintDelay = 600.0f;
// The light wave's pause that e2e scripts ask for (--wave-pause): a wave ends with a draw,
// so a script that waits must see none, as the driver test that computes its boards.
constexpr float kScriptWavePause = 600.0f;
// The statistics' and the move reports' score resource.
constexpr int kScoreResource = 4;

// Columns 6 and 7 of row 2: a 1 and a 2 whose swap makes no line.
constexpr int kPlainChip = 22;
constexpr int kPlainNeighbour = 23;
// Columns 4 and 3 of row 6: the 1 dragged onto the 2 completes a column of 1s; the 4
// above then falls beside the two 4s of row 6.
constexpr int kCascadeChip = 52;
constexpr int kCascadePartner = 51;
// Column 7, the last, of row 1.
constexpr int kLastColumnChip = 15;

// Adventure level 2 of a player who has completed the adventure once, so every chip kind
// available from level 1 can be a level's chip.
void PreparePlayer(HostPlayerRecord& record);

}  // namespace field_demo
