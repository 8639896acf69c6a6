// Emitter files written for the particle library's tests, and a library that keeps its
// warnings for the test to read.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/particles/IParticleLibrary.h"

namespace zant::test {

// Tiny 2x2 PNGs, base64: white, red and half-transparent blue.
extern const char kWhitePng[];
extern const char kRedPng[];
extern const char kBluePng[];

// Play once, a burst of 40 at the start: ends on its own.
extern const char kSparks[];
// Play once, a steady stream of 50 a second.
extern const char kStream[];
// Looped puffs, 20 a second.
extern const char kSmoke[];
// Looped, two layers (the second from 200 ms), pre-warmed 1.5 s, fixed 20 ms steps.
extern const char kFountain[];

// <ParticleFile version="1">body</ParticleFile>
std::string ParticleFile(const std::string& body);

// Every living particle as drawn, over all layers and types, in their order.
std::vector<platform::ParticleQuad> Quads(const platform::IParticleLibrary& library, platform::ParticleEmitterId e);
// Bit-for-bit equality of two drawings.
bool SameQuads(const std::vector<platform::ParticleQuad>& a, const std::vector<platform::ParticleQuad>& b);

class ParticleLibraryTest : public ::testing::Test {
protected:
  ParticleLibraryTest();

  // Opens a whole file's text; fails the test when it is not Ok.
  platform::ParticleFileId Open(const std::string& text);
  // Opens body wrapped in a ParticleFile and loads the emitter at path.
  platform::ParticleEmitterId Load(const std::string& body, const std::string& path);
  // Warnings that contain the text.
  int WarningsWith(const std::string& text) const;

  std::unique_ptr<platform::IParticleLibrary> library;
  std::vector<std::string> warnings;
};

}  // namespace zant::test
