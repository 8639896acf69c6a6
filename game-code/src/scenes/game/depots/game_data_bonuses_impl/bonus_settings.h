// Reads of the kinds' numbers from their elements of the bonuses file: a float must be
// finite and a time in seconds becomes whole milliseconds, each bad value warned about
// with the file and element it came from.
#pragma once

namespace zant {
class CXmlNode;
}

float ReadBonusFloat(const zant::CXmlNode& node, const char* name, float def);
int ReadBonusMs(const zant::CXmlNode& node, const char* name, float def);
