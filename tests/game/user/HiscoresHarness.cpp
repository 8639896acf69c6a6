/*
 * Feeds arbitrary bytes to the hiscores as their saved file and checks that they load or fall back
 * with a warning, keep sound tables, and save a file that reads back the same. Results are text:
 * empty means passed, otherwise it names the first problem found. The seeds give starting inputs
 * in plain and scrambled form.
 */
#include "user/HiscoresHarness.h"

#include <cmath>
#include <exception>
#include <memory>

#include "user/HiscoresFixture.h"
#include "user/hiscores.h"

namespace zant::test {
namespace {

// Matched as parts of logged lines, so these must follow the wording of the hiscores' warnings.
const char* const kHiscoresHarnessWarnings[] = {
    "CHiscores: can not read hiscores file: ",
    "CHiscores: hiscores file corrupted - invalid signature.",
    "CHiscores: can not load hiscores file \"",
};

bool HiscoresHarnessFellBackWithAReason(HiscoresEnvironment& env) {
  for (const std::string& line : env.Warnings()) {
    for (const char* text : kHiscoresHarnessWarnings) {
      if (line.find(text) != std::string::npos) return true;
    }
  }
  return false;
}

std::string HiscoresHarnessTablesProblem(const CHiscores& hiscores) {
  // 60 and 30 are the default level counts of HiscoresEnvironment; change them together.
  if (hiscores.GetAdventureTable().size() != 60 || hiscores.GetExtrasTable().size() != 30) return "table sizes";
  for (const auto* table : {&hiscores.GetAdventureTable(), &hiscores.GetExtrasTable()}) {
    for (const CHiscores::TimeRecord& entry : *table) {
      if (!std::isfinite(entry.time)) return "a level time that is not finite";
    }
  }
  for (const auto& list : hiscores.GetTourneyTable()) {
    for (const CHiscores::TimeRecord& entry : list.second) {
      if (!std::isfinite(entry.time)) return "a tourney time that is not finite";
    }
  }
  return std::string();
}

std::string HiscoresHarnessRun(const uint8_t* data, std::size_t size) {
  HiscoresEnvironment env;
  env.save.WriteFile(CHiscores::kFileName, std::string(reinterpret_cast<const char*>(data), size));
  std::string printed;
  {
    std::unique_ptr<CHiscores> hiscores = env.Open(/*encrypt=*/true);
    // Modified straight after opening is taken as the sign of a fallback. Empty input still needs
    // the warning, but no file kept aside.
    if (hiscores->IsModified()) {
      if (!HiscoresHarnessFellBackWithAReason(env)) return "fell back to the default without a warning";
      if (size > 0 && env.save.Listing().find("hiscores.xml.corrupt-") == std::string::npos) {
        return "a damaged file was not kept aside";
      }
    }
    const std::string problem = HiscoresHarnessTablesProblem(*hiscores);
    if (!problem.empty()) return problem;
    printed = hiscores->Print();
    if (printed.empty()) return "nothing printed";
    if (!hiscores->Save()) return "the save failed";
  }
  // Drops the first load's warnings, which a damaged input may rightly cause, so the check below
  // sees only the second load.
  env.log->Clear();
  // The file was saved scrambled, so opening with encrypt off also checks that loading does not
  // depend on that flag.
  std::unique_ptr<CHiscores> again = env.Open(/*encrypt=*/false);
  if (again->IsModified()) return "the written file did not load";
  if (!env.Warnings().empty()) return "the written file loads with a warning: " + env.Warnings().front();
  if (again->Print() != printed) return "the written file reads back different";
  return std::string();
}

}  // namespace

// Exceptions derived from std::exception become a problem text, so they count as a failed input.
std::string CheckHiscoresFileInput(const uint8_t* data, std::size_t size) {
  try {
    return HiscoresHarnessRun(data, size);
  } catch (const std::exception& e) {
    return std::string("threw: ") + e.what();
  }
}

std::vector<std::pair<std::string, std::vector<uint8_t>>> HiscoresFileSeeds() {
  std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
  const std::pair<const char*, std::string> plain[] = {
      {"default", kHiscoresDefaultXml},
      {"small", kHiscoresSmallXml},
  };
  // Two texts in two forms give four seeds, such as small.xml and small.scrambled.
  for (const auto& seed : plain) {
    seeds.emplace_back(std::string(seed.first) + ".xml", std::vector<uint8_t>(seed.second.begin(), seed.second.end()));
    const std::string scrambled = HiscoresEnvironment::Scrambled(seed.second);
    seeds.emplace_back(std::string(seed.first) + ".scrambled",
                       std::vector<uint8_t>(scrambled.begin(), scrambled.end()));
  }
  return seeds;
}

}  // namespace zant::test
