// The bonuses file over its bytes, as a plain function so a fuzzer can drive it as well as
// the sanitized mutation cases: the depot reads it, every prototype is cloned, and each
// kind is selected and applied on a fixture board of a game field on its test host, with
// every bonus given its share of the frames.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

class FieldDriver;

namespace zant::test {

// The frames one input plays, shared out between the kinds.
constexpr int kBonusesFrames = 600;

// A bonuses document whose kinds all run and end on the fixture board.
extern const char* const kBonusesHarnessDocument;

// Everything one bonuses file is played on, published for its lifetime: a recording log, an
// in-memory file system holding the file, the play depots, a player's record, fake media,
// emitters that run a quarter second ("missing" is unknown, "looped" loops), the bonus
// depot read from the file and a game field on its test host with the fixture board. The
// failure reporter is silent meanwhile.
class BonusesPlay {
public:
  explicit BonusesPlay(const std::string& text);
  ~BonusesPlay();
  BonusesPlay(const BonusesPlay&) = delete;
  BonusesPlay& operator=(const BonusesPlay&) = delete;

  // False when the file does not parse (fatal by design, as for every settings file) or
  // the board was refused; why says which, empty for the first.
  bool Ready() const { return _ready; }
  const std::string& Why() const { return _why; }
  ::FieldDriver& Driver();
  // The fixture board again, as loaded at the start (a board the bonuses emptied).
  bool Reload();

  // The bonuses' frames.
  static constexpr float kFrame = 1.0f / 60.0f;

private:
  struct Parts;
  std::unique_ptr<Parts> _parts;
  bool _ready = false;
  std::string _why;
};

// Empty when every kind that the file makes could be selected, applied and run; else what
// broke a promise (a hammer or a bomb still running after its update, a bonus left
// running after the field's reset). applied, when given, counts the bonuses applied.
std::string PlayBonuses(BonusesPlay& play, int* applied = nullptr);

// A BonusesPlay of the bytes, played; empty for a file that does not parse.
std::string CheckBonusesInput(const uint8_t* data, size_t size, int* applied = nullptr);

}  // namespace zant::test
