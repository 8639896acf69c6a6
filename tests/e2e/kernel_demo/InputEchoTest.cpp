/*
 * Checks the text lines made from one frame of input, with hand-filled fakes in place of real
 * devices. A table of cases sets edges, characters and wheel, and compares the returned lines as a
 * whole, so order counts as much as content. A separate test covers a keyboard that reports
 * characters it cannot deliver.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

#include "InputEcho.h"

namespace {

using zant::demo::EchoFrameInput;

// Key edges are looked up in two sets the test fills, so they stay set however often they are
// read, while a character leaves the queue once popped.
class FakeKeyboard : public zant::IKeyboard {
public:
  std::set<int> pressed;
  std::set<int> released;
  std::deque<uint32_t> chars;
  bool has_chars_stuck = false;  // HasChars true with nothing to pop

  bool IsKeyPressed(int key) const override { return pressed.count(key) != 0; }
  bool IsAnyKeyPressed() const override { return !pressed.empty(); }
  bool IsKeyReleased(int key) const override { return released.count(key) != 0; }
  bool IsAnyKeyReleased() const override { return !released.empty(); }
  bool IsKeyDown(int) const override { return false; }
  bool IsAnyKeyDown() const override { return false; }
  bool HasChars() const override { return has_chars_stuck || !chars.empty(); }
  uint32_t PopChar() override {
    // Zero marks the empty queue, the same value that ends the echo's character loop.
    if (chars.empty()) return 0;
    const uint32_t c = chars.front();
    chars.pop_front();
    return c;
  }
};

// Button edges and wheel come from the fields; position, speed and held state are fixed, since the
// echo does not read them.
class FakeMouse : public zant::IMouse {
public:
  std::set<int> pressed;
  std::set<int> released;
  int wheel = 0;

  void SetSpeed(int) override {}
  int GetSpeed() const override { return 0; }
  bool IsInWindow() const override { return true; }
  void SetButtonsSwapped(bool) override {}
  void SetPosition(int, int) override {}
  zant::core::vec2 GetPosition() const override { return {}; }
  void GetPosition(int* x, int* y) const override { *x = *y = 0; }
  int GetX() const override { return 0; }
  int GetY() const override { return 0; }
  void GetMovement(int* dx, int* dy) const override { *dx = *dy = 0; }
  int GetDeltaX() const override { return 0; }
  int GetDeltaY() const override { return 0; }
  int GetWheel() const override { return wheel; }
  bool IsButtonPressed(int button) const override { return pressed.count(button) != 0; }
  bool IsAnyButtonPressed() const override { return !pressed.empty(); }
  bool IsButtonReleased(int button) const override { return released.count(button) != 0; }
  bool IsAnyButtonReleased() const override { return !released.empty(); }
  bool IsButtonDown(int) const override { return false; }
  bool IsAnyButtonDown() const override { return false; }
};

struct EchoCase {
  const char* name;
  FakeKeyboard keyboard;
  FakeMouse mouse;
  std::vector<std::string> lines;
};

// The fakes have virtual functions and so cannot be brace-filled like the struct around them; they
// start empty and are set field by field.
EchoCase Case(const char* name, std::set<int> keys_down, std::set<int> keys_up, std::deque<uint32_t> chars,
              std::set<int> buttons_down, std::set<int> buttons_up, int wheel, std::vector<std::string> lines) {
  EchoCase c{name, {}, {}, std::move(lines)};
  c.keyboard.pressed = std::move(keys_down);
  c.keyboard.released = std::move(keys_up);
  c.keyboard.chars = std::move(chars);
  c.mouse.pressed = std::move(buttons_down);
  c.mouse.released = std::move(buttons_up);
  c.mouse.wheel = wheel;
  return c;
}

TEST(InputEchoTest, EchoesEachEventOnceInOrder) {
  // Keys are scanned upward with both edges tested per key, so 157 and 1 pressed with 28 released
  // give 1, 28, 157. Key 256 lies past the scanned range and gives no line. Characters print in
  // decimal: 0x20AC becomes 8364.
  std::vector<EchoCase> cases = {
      Case("a quiet frame", {}, {}, {}, {}, {}, 0, {}),
      Case("a key goes down with its character", {30}, {}, {97}, {}, {}, 0, {"key 30 down", "char 97"}),
      Case("keys in code order, extended ones too", {157, 1}, {28}, {}, {}, {}, 0,
           {"key 1 down", "key 28 up", "key 157 down"}),
      Case("pseudo keys are not echoed twice", {42, 256}, {}, {}, {}, {}, 0, {"key 42 down"}),
      Case("characters in the order typed", {}, {}, {97, 98, 8, 0x20AC}, {}, {}, 0,
           {"char 97", "char 98", "char 8", "char 8364"}),
      Case("button edges", {}, {}, {}, {0}, {2}, 0, {"button 0 down", "button 2 up"}),
      Case("wheel steps either way", {}, {}, {}, {}, {}, -2, {"wheel -2"}),
      Case("all kinds in one frame", {1}, {}, {27}, {1}, {}, 1, {"key 1 down", "char 27", "button 1 down", "wheel 1"}),
  };
  for (EchoCase& c : cases) {
    EXPECT_EQ(EchoFrameInput(c.keyboard, c.mouse), c.lines) << c.name;
    EXPECT_FALSE(c.keyboard.HasChars()) << c.name << ": characters left in the queue";
  }
}

TEST(InputEchoTest, KeyboardClaimingCharsItCannotPopDoesNotHang) {
  FakeKeyboard keyboard;
  // Once 97 is popped, HasChars still answers true and PopChar gives 0; without the echo's break
  // on 0 the loop would not end.
  keyboard.has_chars_stuck = true;
  keyboard.chars = {97};
  FakeMouse mouse;
  EXPECT_EQ(EchoFrameInput(keyboard, mouse), (std::vector<std::string>{"char 97"}));
}

}  // namespace
