// The names under which the player's resource slots are published as game values, by
// slot. An empty name: the slot has no value. Layouts bind to these names as written.
// No dependencies: the content check reads the table too.
#pragma once

constexpr unsigned kResourceValueNameCount = 20;

constexpr const char* const kResourceValueNames[kResourceValueNameCount] = {
    "",                  // 0
    "GV_RESOURCE_1",     // 1
    "GV_RESOURCE_2",     // 2
    "GV_RESOURCE_3",     // 3
    "GV_RESOURCE_4",     // 4: the score
    "GV_LIVES",          // 5
    "",                  // 6: lives granted for score
    "",                  // 7
    "",                  // 8
    "",                  // 9
    "GV_BNS_HAMMER",     // 10
    "GV_BNS_BOMB",       // 11
    "GV_BNS_FIREBALL",   // 12: the Chariot
    "GV_BNS_TIME",       // 13
    "GV_BNS_LIGHTNING",  // 14
    "GV_BNS_SUPERBOMB",  // 15: the Phoenix
    "GV_BNS_MIXER",      // 16: the Twist
    "GV_BNS_STAR",       // 17
    "",                  // 18: the last chance
    "GV_BNS_MAGNIFIER",  // 19
};

// The record's two other values.
constexpr const char* const kLevelValueName = "GV_LEVEL";
constexpr const char* const kTourneyPageLevelValueName = "GV_TRN_PAGE_LEVEL";
