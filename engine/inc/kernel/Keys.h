// Named key codes for IKeyboard: PC set-1 scan codes, extended keys + 0x80. They name
// where a key sits on a US board, not the character it types.
#pragma once

namespace zant::keys {

// Compile-time integers for key comparisons, each fitting in one byte, with bit 0x80 separating
// keys that share a base code.
constexpr int kEscape = 0x01;
constexpr int k1 = 0x02;
constexpr int k2 = 0x03;
constexpr int k3 = 0x04;
constexpr int k4 = 0x05;
constexpr int k5 = 0x06;
constexpr int k6 = 0x07;
constexpr int k7 = 0x08;
constexpr int k8 = 0x09;
constexpr int k9 = 0x0A;
// Zero follows nine, so code - 1 gives the digit for 1 to 9 only; 0x0B - 1 would give 10.
constexpr int k0 = 0x0B;
constexpr int kMinus = 0x0C;
constexpr int kEquals = 0x0D;  // '+' with Shift
constexpr int kBackspace = 0x0E;
constexpr int kTab = 0x0F;
// Letter codes follow board position, not the alphabet, so they can't be computed from a
// character.
constexpr int kE = 0x12;
constexpr int kW = 0x11;
constexpr int kT = 0x14;
constexpr int kP = 0x19;
constexpr int kG = 0x22;
constexpr int kH = 0x23;
constexpr int kK = 0x25;
constexpr int kX = 0x2D;
constexpr int kB = 0x30;
constexpr int kI = 0x17;
constexpr int kO = 0x18;
constexpr int kEnter = 0x1C;
constexpr int kLeftControl = 0x1D;
constexpr int kA = 0x1E;
constexpr int kS = 0x1F;
constexpr int kD = 0x20;
constexpr int kF = 0x21;
constexpr int kL = 0x26;
constexpr int kLeftShift = 0x2A;
constexpr int kZ = 0x2C;
constexpr int kC = 0x2E;
// Has its own base code, unlike right Control and right Alt, which are the left key's code plus
// the 0x80 bit.
constexpr int kRightShift = 0x36;
constexpr int kLeftAlt = 0x38;
constexpr int kSpace = 0x39;
constexpr int kF1 = 0x3B;
constexpr int kF2 = 0x3C;
constexpr int kF3 = 0x3D;
constexpr int kF4 = 0x3E;
constexpr int kF5 = 0x3F;
constexpr int kF6 = 0x40;
constexpr int kF7 = 0x41;
constexpr int kF8 = 0x42;
constexpr int kF9 = 0x43;
constexpr int kF10 = 0x44;
constexpr int kKeypadMinus = 0x4A;
constexpr int kKeypadPlus = 0x4E;
// F11 does not continue from F10 (0x44), so a range test from kF1 to kF12 would also take in the
// keypad codes.
constexpr int kF11 = 0x57;
constexpr int kF12 = 0x58;
// 0x80 | 0x1C is 0x9C, distinct from kEnter. WindowKeyEvent::scan_code drops that bit, so there
// both Enter keys read 0x1C.
constexpr int kKeypadEnter = 0x80 | 0x1C;
constexpr int kRightControl = 0x80 | 0x1D;
constexpr int kRightAlt = 0x80 | 0x38;
constexpr int kHome = 0x80 | 0x47;
constexpr int kUp = 0x80 | 0x48;
constexpr int kPageUp = 0x80 | 0x49;
constexpr int kLeft = 0x80 | 0x4B;
constexpr int kRight = 0x80 | 0x4D;
constexpr int kEnd = 0x80 | 0x4F;
constexpr int kDown = 0x80 | 0x50;
constexpr int kPageDown = 0x80 | 0x51;
constexpr int kInsert = 0x80 | 0x52;
constexpr int kDelete = 0x80 | 0x53;
// Both Windows keys are extended: 0x80 | 0x5B is 0xDB.
constexpr int kLeftWindows = 0x80 | 0x5B;
constexpr int kRightWindows = 0x80 | 0x5C;

}  // namespace zant::keys
