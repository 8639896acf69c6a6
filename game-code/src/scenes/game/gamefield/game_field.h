// The match-three field. For now only its class-wide settings, which every field shares.
#pragma once

#include "scenes/game/gamefield/field_settings.h"

namespace zant {
class CXmlNode;
}

class CGameField {
public:
  // The Common element of game_settings.xml; missing parts give the defaults.
  static void LoadSettings(const zant::CXmlNode& common);
  static void ReadAppearBlock(const zant::CXmlNode& node, FieldAppearDesc& out);
  // Also the time panel's reader of its own number.
  static void ReadFlyingNumberBlock(const zant::CXmlNode& node, ScoreFlyingCompoundDesc& out);

  static const FieldSettings& Settings() { return s_settings; }
  // Tests only: back to the defaults, so each test reads its own Common.
  static void ResetSettingsForTest() { s_settings = FieldSettings(); }

private:
  static FieldSettings s_settings;
};
