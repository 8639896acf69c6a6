// The game's control types reach the registry as the table lists them, and registering
// twice leaves the same lookups.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <utility>
#include <vector>

#include "controls/game_controls.h"

namespace {

class RecordingRegistry : public zant::IControls {
public:
  void RegisterControlType(const std::string& type, zant::control_factory factory) override {
    calls.emplace_back(type, factory);
  }
  zant::AWidget* CreateControl(const zant::CXmlNode&, zant::IGuiEventReceiver*) override { return nullptr; }

  std::vector<std::pair<std::string, zant::control_factory>> calls;
};

TEST(GameControlRegistration, EveryRowIsRegisteredInTableOrderUnderItsName) {
  const std::vector<std::string> known = {"TIMEWINDER",      "TROPHY", "BEAM",
                                          "PROGRESSEMITTER", "AREA",   "CIRCLEPROGRESSBAR"};
  RecordingRegistry registry;
  RegisterGameControls(registry);
  const std::vector<GameControlType>& rows = GameControlTypes();
  ASSERT_EQ(rows.size(), registry.calls.size());
  size_t next_known = 0;
  std::set<std::string> seen;
  for (size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i].type, registry.calls[i].first);
    EXPECT_EQ(rows[i].factory, registry.calls[i].second);
    EXPECT_NE(nullptr, rows[i].factory) << rows[i].type;
    EXPECT_TRUE(seen.insert(rows[i].type).second) << "twice: " << rows[i].type;
    // The rows keep the order of the known names (some may not be built yet).
    while (next_known < known.size() && known[next_known] != rows[i].type) ++next_known;
    EXPECT_LT(next_known, known.size()) << "unknown or out of order: " << rows[i].type;
  }
  RegisterGameControls(registry);
  EXPECT_EQ(2 * rows.size(), registry.calls.size());
}

}  // namespace
