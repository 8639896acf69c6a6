// SDL events, made up without a window, through the pure translation into window
// messages and simple window events.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/window/sdl/SdlEventTranslation.h"
#include "platform/window/sdl/SyntheticSdlEvent.h"

namespace {

using namespace zant::platform;

// The id of the window under test. Events made with kOtherWindow must give no message.
constexpr uint32_t kWindow = 7;
constexpr uint32_t kOtherWindow = 8;

// The fields that matter for the message's type, in one line.
std::string Describe(const WindowMessage& m) {
  // Room for the longest line below, even with every number at full width; snprintf cuts the text
  // rather than run past the end.
  char text[96];
  // The marks ext, rep and ret appear only when their flag is set, so an expected string without
  // them also checks that the flags are off. A repeated Backspace reads "KeyDown sc=0x0E ch=8
  // rep".
  auto key = [&](const char* name) {
    std::snprintf(text, sizeof(text), "%s sc=0x%02X%s ch=%d%s%s", name, m.scan_code, m.extended ? " ext" : "",
                  m.character, m.repeated ? " rep" : "", m.is_return ? " ret" : "");
    return std::string(text);
  };
  // There is no default case, so a compiler that warns about unhandled enumerators points here
  // when a message type is added. The "?" after the switch is for a value that no case takes.
  switch (m.type) {
    case MessageType::None:
      return "None";
    case MessageType::Activate:
      std::snprintf(text, sizeof(text), "Activate active=%d min=%d", m.active, m.minimized);
      return text;
    case MessageType::ActivateApp:
      std::snprintf(text, sizeof(text), "ActivateApp active=%d", m.active);
      return text;
    case MessageType::Close:
      return "Close";
    case MessageType::Paint:
      return "Paint";
    case MessageType::SetCursor:
      std::snprintf(text, sizeof(text), "SetCursor in=%d (%d,%d)", m.in_client, m.x, m.y);
      return text;
    case MessageType::MouseMove:
      std::snprintf(text, sizeof(text), "MouseMove kind=%d (%d,%d)", m.mouse_kind, m.x, m.y);
      return text;
    case MessageType::MouseButton:
      std::snprintf(text, sizeof(text), "MouseButton kind=%d (%d,%d)", m.mouse_kind, m.x, m.y);
      return text;
    case MessageType::MouseWheel:
      std::snprintf(text, sizeof(text), "MouseWheel kind=%d delta=%d (%d,%d)", m.mouse_kind, m.wheel_delta, m.x, m.y);
      return text;
    case MessageType::KeyDown:
      return key("KeyDown");
    case MessageType::KeyUp:
      return key("KeyUp");
    case MessageType::SysKeyDown:
      return key("SysKeyDown");
    case MessageType::SysKeyUp:
      return key("SysKeyUp");
  }
  return "?";
}

// Builds the surroundings an event is translated in. The window size is in SDL's window points and
// the drawable in pixels, so their ratio is the display's density; the presentation is the back
// buffer fitted into that drawable. Focus keeps the default of SdlWindowView, and MinimizeRestore
// needs that default to be focused to get active=1.
SdlWindowView View(WindowSize window, WindowSize drawable, WindowSize back_buffer) {
  SdlWindowView view;
  view.window_id = kWindow;
  view.window_size = window;
  view.drawable = drawable;
  view.presentation = ComputePresentation(back_buffer, drawable);
  return view;
}

// With all three sizes equal, mouse positions come out as they went in, so the table's strings can
// repeat the event's own coordinates.
const SdlWindowView kPlainView = View({1024, 768}, {1024, 768}, {1024, 768});

// Each case runs its events in order through one translation state.
std::vector<std::string> Translate(const std::vector<SyntheticSdlEvent>& events,
                                   const SdlWindowView& view = kPlainView) {
  // The state has to last for the whole list because some results depend on earlier events: text
  // after an Alt key press is held back until Alt is released or the focus is lost. A new state
  // for each event would let the "x" of AltX through.
  SdlMessageState state;
  std::vector<WindowMessage> messages;
  // Messages are added to the end of the list, and their number varies by event: an emoji adds
  // none, a click one, and motion over the client area two, SetCursor before MouseMove.
  for (const SyntheticSdlEvent& event : events) TranslateSdlMessages(event.Get(), view, state, messages);
  std::vector<std::string> described;
  for (const WindowMessage& message : messages) described.push_back(Describe(message));
  return described;
}

// The modifiers belong to this one event and are not gathered from earlier key presses, so a case
// that holds Alt passes kModAlt with each key it covers, as AltX does.
SyntheticSdlEvent Down(const std::string& key, uint8_t mods = 0, bool repeat = false) {
  return MakeSdlKey(kWindow, true, key, mods, repeat);
}
SyntheticSdlEvent Up(const std::string& key, uint8_t mods = 0) { return MakeSdlKey(kWindow, false, key, mods); }
SyntheticSdlEvent Text(const std::string& utf8) { return MakeSdlText(kWindow, utf8); }
SyntheticSdlEvent Window(SdlWindowChange change) { return MakeSdlWindowEvent(kWindow, change); }
// The position is fixed at (30,40), which the expected strings of the button cases repeat.
SyntheticSdlEvent Button(bool down, MouseButton button, int clicks = 1) {
  return MakeSdlButton(kWindow, down, button, clicks, 30, 40);
}

// One row of the table: the events go in, and the Describe strings must come out in the same order
// and number. The name becomes part of the test's name, so it must be unique and made of letters,
// digits or underscores.
struct TranslationCase {
  const char* name;
  std::vector<SyntheticSdlEvent> events;
  std::vector<std::string> messages;
};

// GoogleTest finds this overload through the argument's namespace and prints the row's name;
// without it a failure would show the struct as raw bytes.
void PrintTo(const TranslationCase& c, std::ostream* out) { *out << c.name; }

class SdlMessageTranslation : public ::testing::TestWithParam<TranslationCase> {};

// Whole lists are compared, so an extra message fails a row just as a missing one does.
TEST_P(SdlMessageTranslation, GivesTheWindowsMessages) { EXPECT_EQ(Translate(GetParam().events), GetParam().messages); }

// Numbers behind the rows: U+00E9 is 233 and U+20AC is 8364, one UTF-16 unit each, while an emoji
// needs two and is dropped. Bad bytes are skipped without losing the valid character beside them.
// Button downs are kinds 1 to 3 (right, middle, left) and the ups are three higher. A wheel step
// counts 120, so -2 gives -240; the true flag turns the sign round, and 0 steps give nothing. The
// client area ends at x 1023, so motion at 1024 gives no SetCursor.
INSTANTIATE_TEST_SUITE_P(
    Table, SdlMessageTranslation,
    ::testing::Values(
        // Typed text: one key-down per UTF-16 unit, scan code 0.
        TranslationCase{"TextA", {Text("a")}, {"KeyDown sc=0x00 ch=97"}},
        TranslationCase{"TextEAcute", {Text("\xC3\xA9")}, {"KeyDown sc=0x00 ch=233"}},
        TranslationCase{"TextEmojiDropped", {Text("\xF0\x9F\x98\x80")}, {}},
        TranslationCase{
            "TextMixed", {Text("a\xF0\x9F\x98\x80\xE2\x82\xAC")}, {"KeyDown sc=0x00 ch=97", "KeyDown sc=0x00 ch=8364"}},
        TranslationCase{"TextMalformedSkipped", {Text("\xFFz\xC3")}, {"KeyDown sc=0x00 ch=122"}},
        TranslationCase{"TextOverlongSkipped", {Text("\xC0\xAFk")}, {"KeyDown sc=0x00 ch=107"}},
        // Characters a key gives by itself, repeats included.
        TranslationCase{
            "BackspaceHeld",
            {Down("Backspace"), Down("Backspace", 0, true), Down("Backspace", 0, true), Up("Backspace")},
            {"KeyDown sc=0x0E ch=8", "KeyDown sc=0x0E ch=8 rep", "KeyDown sc=0x0E ch=8 rep", "KeyUp sc=0x0E ch=0"}},
        TranslationCase{"Tab", {Down("Tab", kModShift)}, {"KeyDown sc=0x0F ch=9"}},
        TranslationCase{"Enter", {Down("Return")}, {"KeyDown sc=0x1C ch=13"}},
        TranslationCase{"KeypadEnter", {Down("Keypad Enter")}, {"KeyDown sc=0x1C ext ch=13"}},
        TranslationCase{"Escape", {Down("Escape"), Up("Escape")}, {"KeyDown sc=0x01 ch=27", "KeyUp sc=0x01 ch=0"}},
        // Ctrl with a letter types nothing; the scan code stays the position.
        TranslationCase{"CtrlC",
                        {Down("Left Ctrl", kModCtrl), Down("C", kModCtrl)},
                        {"KeyDown sc=0x1D ch=0", "KeyDown sc=0x2E ch=0"}},
        TranslationCase{"CtrlZ", {Down("Z", kModCtrl)}, {"KeyDown sc=0x2C ch=0"}},
        TranslationCase{
            "CtrlAOnAzerty", {MakeSdlKey(kWindow, true, "Q", kModCtrl, false, 'a')}, {"KeyDown sc=0x10 ch=0"}},
        TranslationCase{"PrintableKeyCarriesNoCharacter",
                        {Down("A"), Text("a")},
                        {"KeyDown sc=0x1E ch=0", "KeyDown sc=0x00 ch=97"}},
        // Alt makes system keys with no character, and its text is not delivered.
        TranslationCase{"AltX",
                        {Down("Left Alt", kModAlt), Down("X", kModAlt), Text("x"), Up("X", kModAlt), Up("Left Alt"),
                         Down("Y"), Text("y")},
                        {"SysKeyDown sc=0x38 ch=0", "SysKeyDown sc=0x2D ch=0", "SysKeyUp sc=0x2D ch=0",
                         "SysKeyUp sc=0x38 ch=0", "KeyDown sc=0x15 ch=0", "KeyDown sc=0x00 ch=121"}},
        TranslationCase{"AltBackspaceHasNoCharacter", {Down("Backspace", kModAlt)}, {"SysKeyDown sc=0x0E ch=0"}},
        TranslationCase{"AltEnterToggles", {Down("Return", kModAlt)}, {"SysKeyDown sc=0x1C ch=0 ret"}},
        TranslationCase{"AltKeypadEnterToggles", {Down("Keypad Enter", kModAlt)}, {"SysKeyDown sc=0x1C ext ch=0 ret"}},
        TranslationCase{"AltGrTypesNormally",
                        {Down("Right Alt", kModAltGr), Down("Q", kModAltGr), Text("@")},
                        {"KeyDown sc=0x38 ext ch=0", "KeyDown sc=0x10 ch=0", "KeyDown sc=0x00 ch=64"}},
        TranslationCase{"UnknownKeyGivesNothing", {Down("Help")}, {}},
        // Mouse: every press is a down; double clicks never become kinds 7..9.
        TranslationCase{"DoubleClick",
                        {Button(true, MouseButton::Left, 1), Button(false, MouseButton::Left, 1),
                         Button(true, MouseButton::Left, 2), Button(false, MouseButton::Left, 2)},
                        {"MouseButton kind=3 (30,40)", "MouseButton kind=6 (30,40)", "MouseButton kind=3 (30,40)",
                         "MouseButton kind=6 (30,40)"}},
        TranslationCase{"RightAndMiddle",
                        {Button(true, MouseButton::Right), Button(false, MouseButton::Right),
                         Button(true, MouseButton::Middle), Button(false, MouseButton::Middle)},
                        {"MouseButton kind=1 (30,40)", "MouseButton kind=4 (30,40)", "MouseButton kind=2 (30,40)",
                         "MouseButton kind=5 (30,40)"}},
        TranslationCase{"SideButtonsGiveNothing", {Button(true, MouseButton::X1), Button(false, MouseButton::X2)}, {}},
        TranslationCase{"Wheel",
                        {MakeSdlWheel(kWindow, 1, false, 5, 6), MakeSdlWheel(kWindow, -2, false, 5, 6),
                         MakeSdlWheel(kWindow, 1, true, 5, 6), MakeSdlWheel(kWindow, 0, false, 5, 6)},
                        {"MouseWheel kind=10 delta=120 (5,6)", "MouseWheel kind=10 delta=-240 (5,6)",
                         "MouseWheel kind=10 delta=-120 (5,6)"}},
        TranslationCase{"MotionOverTheClientArea",
                        {MakeSdlMotion(kWindow, 100, 200)},
                        {"SetCursor in=1 (100,200)", "MouseMove kind=0 (100,200)"}},
        TranslationCase{"MotionOutsideWhileDragging",
                        {MakeSdlMotion(kWindow, -5, 10), MakeSdlMotion(kWindow, 1024, 10)},
                        {"MouseMove kind=0 (-5,10)", "MouseMove kind=0 (1024,10)"}},
        // The window's own events.
        TranslationCase{
            "Focus",
            {Window(SdlWindowChange::FocusGained), Window(SdlWindowChange::FocusLost)},
            {"ActivateApp active=1", "Activate active=1 min=0", "Activate active=0 min=0", "ActivateApp active=0"}},
        TranslationCase{"MinimizeRestore",
                        {Window(SdlWindowChange::Minimized), Window(SdlWindowChange::Restored)},
                        {"Activate active=0 min=1", "Activate active=1 min=0"}},
        TranslationCase{"Exposed", {Window(SdlWindowChange::Exposed)}, {"Paint"}},
        TranslationCase{"CloseAndQuit", {Window(SdlWindowChange::Close), MakeSdlQuit()}, {"Close", "Close"}},
        TranslationCase{"MovedGivesNothing", {Window(SdlWindowChange::Moved)}, {}},
        TranslationCase{
            "OtherWindowsGiveNothing",
            {MakeSdlKey(kOtherWindow, true, "Return"), MakeSdlText(kOtherWindow, "a"),
             MakeSdlMotion(kOtherWindow, 1, 1), MakeSdlButton(kOtherWindow, true, MouseButton::Left, 1, 1, 1),
             MakeSdlWheel(kOtherWindow, 1, false, 1, 1), MakeSdlWindowEvent(kOtherWindow, SdlWindowChange::Close)},
            {}},
        // Leaving the window with Alt held (Alt+Tab) must not swallow the next text.
        TranslationCase{
            "FocusForgetsAlt",
            {Down("Tab", kModAlt), Window(SdlWindowChange::FocusLost), Text("q")},
            {"SysKeyDown sc=0x0F ch=0", "Activate active=0 min=0", "ActivateApp active=0", "KeyDown sc=0x00 ch=113"}}),
    [](const ::testing::TestParamInfo<TranslationCase>& info) { return std::string(info.param.name); });

// A plain TEST can share this name with the parameterized fixture, whose rows are registered as
// Table/SdlMessageTranslation and so form a separate suite.
TEST(SdlMessageTranslation, RestoreWithoutFocusStaysInactive) {
  SdlWindowView view = kPlainView;
  // Restoring a window does not by itself mean it is active: the flag in the message follows the
  // view's focus. The same event with focus gives active=1 in MinimizeRestore.
  view.has_focus = false;
  EXPECT_EQ(Translate({Window(SdlWindowChange::Restored)}, view), std::vector<std::string>{"Activate active=0 min=0"});
}

// Mouse positions arrive in back-buffer pixels whatever the drawable shows.
TEST(SdlMessageTranslation, MousePositionsGoThroughThePresentation) {
  // 1024×768 letterboxed in 1280×720: scale 0.9375, bars of 160 pixels.
  const SdlWindowView letterbox = View({1280, 720}, {1280, 720}, {1024, 768});
  // The first point is the centre: (640 - 160) / 0.9375 = 512 and 360 / 0.9375 = 384. The press at
  // x 160 is on the picture's left edge and gives 0. The release lies in the left bar: (10 - 160)
  // / 0.9375 = -160, which is passed on without clamping, and 719 / 0.9375 = 766.9 comes out as
  // 767.
  EXPECT_EQ(Translate({MakeSdlMotion(kWindow, 640, 360), MakeSdlButton(kWindow, true, MouseButton::Left, 1, 160, 0),
                       MakeSdlButton(kWindow, false, MouseButton::Left, 1, 10, 719)},
                      letterbox),
            (std::vector<std::string>{"SetCursor in=1 (512,384)", "MouseMove kind=0 (512,384)",
                                      "MouseButton kind=3 (0,0)", "MouseButton kind=6 (-160,767)"}));
  // A high-density screen: two drawable pixels per window point.
  const SdlWindowView dense = View({640, 360}, {1280, 720}, {1280, 720});
  // The drawable is twice the window's size, so (10,20) becomes (20,40). The back buffer equals
  // the drawable, so the presentation adds neither scale nor bars.
  EXPECT_EQ(Translate({MakeSdlWheel(kWindow, 1, false, 10, 20)}, dense),
            std::vector<std::string>{"MouseWheel kind=10 delta=120 (20,40)"});
}

TEST(SdlMessageTranslation, WindowAndBackBufferCoordinatesRoundTrip) {
  const SdlWindowView letterbox = View({1280, 720}, {1280, 720}, {1024, 768});
  // Window pixels are the coarser grid here, so window → back buffer → window is exact.
  for (int x = 150; x < 1130; x += 7) {
    int back_x = 0;
    int back_y = 0;
    // The picture covers x 160 to 1119. The loop starts at 150 and its last value is 1123, so both
    // bars are visited and positions below 0 or past 1023 have to survive the trip too. The
    // remainder keeps y inside the window's 720 rows.
    WindowToBackBuffer(letterbox, x, x % 720, &back_x, &back_y);
    int window_x = 0;
    int window_y = 0;
    // One window pixel spans 1 / 0.9375, about 1.07 back-buffer pixels, so neighbouring window
    // pixels need not share a back-buffer pixel and the way back can be exact. The opposite trip
    // has no such guarantee, since some back-buffer pixels must share a window pixel.
    BackBufferToWindow(letterbox, back_x, back_y, &window_x, &window_y);
    EXPECT_EQ(window_x, x);
    EXPECT_EQ(window_y, x % 720);
  }
}

// Key positions into set-1 codes, the extended bit apart.
struct KeyCase {
  const char* key;
  // The set-1 code without its E0 prefix; the next field says whether the key has that prefix.
  int scan_code;
  bool extended;
};

void PrintTo(const KeyCase& c, std::ostream* out) { *out << c.key; }

// A suite of its own, since a fixture takes one parameter type and these rows are KeyCase.
class SdlKeyTable : public ::testing::TestWithParam<KeyCase> {};

TEST_P(SdlKeyTable, GivesTheSet1Code) {
  // Each key starts from a fresh state and is pressed without modifiers, so no Alt left from
  // another row can change the result.
  SdlMessageState state;
  std::vector<WindowMessage> messages;
  TranslateSdlMessages(Down(GetParam().key).Get(), kPlainView, state, messages);
  // A key the translation does not know gives no message, so the test must stop here before it
  // reads messages[0].
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].scan_code, GetParam().scan_code);
  EXPECT_EQ(messages[0].extended, GetParam().extended);
}

// Several pairs share a code and differ only in the extended bit: Return and Keypad Enter are
// 0x1C, Home and Keypad 7 are 0x47, Insert and Keypad 0 are 0x52, Left Ctrl and Right Ctrl are
// 0x1D. Right Shift instead has a code of its own, 0x36, without the bit. F11 and F12 do not
// follow on from F10: 0x44, then 0x57 and 0x58.
INSTANTIATE_TEST_SUITE_P(
    Keys, SdlKeyTable,
    ::testing::Values(
        KeyCase{"Escape", 0x01, false}, KeyCase{"1", 0x02, false}, KeyCase{"9", 0x0A, false}, KeyCase{"0", 0x0B, false},
        KeyCase{"Q", 0x10, false}, KeyCase{"P", 0x19, false}, KeyCase{"A", 0x1E, false}, KeyCase{"L", 0x26, false},
        KeyCase{"Z", 0x2C, false}, KeyCase{"M", 0x32, false}, KeyCase{"Space", 0x39, false},
        KeyCase{"Return", 0x1C, false}, KeyCase{"Keypad Enter", 0x1C, true}, KeyCase{"Backspace", 0x0E, false},
        KeyCase{"Tab", 0x0F, false}, KeyCase{"F1", 0x3B, false}, KeyCase{"F10", 0x44, false},
        KeyCase{"F11", 0x57, false}, KeyCase{"F12", 0x58, false}, KeyCase{"Up", 0x48, true},
        KeyCase{"Down", 0x50, true}, KeyCase{"Left", 0x4B, true}, KeyCase{"Right", 0x4D, true},
        KeyCase{"Home", 0x47, true}, KeyCase{"End", 0x4F, true}, KeyCase{"PageUp", 0x49, true},
        KeyCase{"PageDown", 0x51, true}, KeyCase{"Insert", 0x52, true}, KeyCase{"Delete", 0x53, true},
        KeyCase{"Keypad 7", 0x47, false}, KeyCase{"Keypad 0", 0x52, false}, KeyCase{"Left Shift", 0x2A, false},
        KeyCase{"Right Shift", 0x36, false}, KeyCase{"Left Ctrl", 0x1D, false}, KeyCase{"Right Ctrl", 0x1D, true},
        KeyCase{"Right Alt", 0x38, true}, KeyCase{"Left GUI", 0x5B, true}, KeyCase{"Right GUI", 0x5C, true}),
    [](const ::testing::TestParamInfo<KeyCase>& info) {
      // GoogleTest takes no spaces in a test name, so "Keypad Enter" becomes KeypadEnter. Two keys
      // that differ only in spaces would end up with the same name, which it refuses.
      std::string name;
      for (const char* c = info.param.key; *c != '\0'; ++c) {
        if (*c != ' ') name += *c;
      }
      return name;
    });

// The simple event form the window demo reads.
TEST(SdlEventTranslation, SimpleEventsForThisWindowOnly) {
  // An SDL quit event carries no window id, so it closes whichever window asks. The key event at
  // the end does carry one, and for another window the answer is None.
  EXPECT_EQ(TranslateSdlEvent(MakeSdlQuit().Get(), kWindow).type, WindowEventType::Close);
  EXPECT_EQ(TranslateSdlEvent(Window(SdlWindowChange::FocusLost).Get(), kWindow).type, WindowEventType::FocusLost);
  const WindowEvent escape = TranslateSdlEvent(Down("Escape").Get(), kWindow);
  EXPECT_EQ(escape.type, WindowEventType::KeyDown);
  EXPECT_EQ(escape.scan_code, kScanEscape);
  // A release carries the extended bit and the modifiers just as a press does. The bit matters
  // here: 0x48 with it is the arrow key, without it the keypad's 8.
  const WindowEvent up = TranslateSdlEvent(MakeSdlKey(kWindow, false, "Up", kModShift).Get(), kWindow);
  EXPECT_EQ(up.type, WindowEventType::KeyUp);
  EXPECT_EQ(up.scan_code, 0x48);
  EXPECT_TRUE(up.extended);
  EXPECT_EQ(up.modifiers, kModShift);
  EXPECT_EQ(TranslateSdlEvent(MakeSdlKey(kOtherWindow, true, "Escape").Get(), kWindow).type, WindowEventType::None);
}

}  // namespace
