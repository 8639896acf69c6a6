/*
 * Prints the shop's epochs catalogue twice over: first as the loaded depot answers for it, then as
 * the content rules judge the file. PrintEpochs creates the depot, lists epochs, constructions and
 * resource strings through the small print helpers, and destroys it before the rules run. The
 * rules read the file afresh through EpochsOpen, and their findings decide the exit status.
 */
#include "EpochsCommand.h"

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "GameContentRules.h"
#include "kernel/IFileSystem.h"
#include "kernel/kernel.h"
#include "scenes/game/depots/depot_providers.h"
#include "scenes/shop/epochs_depot.h"
#include "xml/CXmlFile.h"

namespace zant::gamedata {

namespace {

// The prefix and eight digits take ten characters, so the buffer cannot cut the text short.
std::string EpochsHex(uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof(text), "0x%08X", value);
  return text;
}

// Begins with a comma because it continues the construction's line; the caller ends that line. An
// empty price prints as none, so it cannot be mistaken for output that is missing.
void PrintEpochsPrice(const char* play, int ball, const std::vector<PriceItem>& price, std::ostream& out) {
  out << ", " << play << " ball " << ball << " price";
  if (price.empty()) out << " none";
  for (const PriceItem& item : price) out << " " << item.type << "x" << item.amount;
}

void PrintEpochsConstruction(const CEpochsDepot& depot, const std::string& list, const ConstructionData& c,
                             std::ostream& out) {
  out << "  construction " << c.id << ": " << list << ", group " << depot.GetConstructionGroup(c.id) << ", background "
      << c.background << ", music '" << c.music << "'";
  PrintEpochsPrice("timed", c.timed_ball, c.timed_price, out);
  PrintEpochsPrice("timeless", c.timeless_ball, c.timeless_price, out);
  out << "\n";
}

// The root of a content file, quietly invalid when the file is not there: a missing
// catalogue is already the XML layer's line in the log.
CXmlNode EpochsOpen(const std::string& path) {
  // Also answers with an invalid node when no file system is running, which the rules take as an
  // absent file.
  if (!kernel::fs.IsAlive() || !kernel::fs->IsFileExist(path.c_str())) return CXmlNode();
  const xml_file_ptr file(new CXmlFile());
  // A file that exists but does not load ends up the same way as one that is absent: an invalid
  // node.
  return file->Load(path.c_str()) ? file->GetNode("*") : CXmlNode();
}

}  // namespace

int PrintEpochs(std::ostream& out) {
  CreateEpochsDepot(kEpochsFile);
  // The reference is good until DestroyEpochsDepot below; nothing after that call may use it.
  const CEpochsDepot& depot = *GetEpochsDepot();
  out << "regular epochs: " << depot.GetEpochCount() << "\n";
  for (unsigned e = 0; e < depot.GetEpochCount(); ++e) {
    const EpochData& epoch = depot.GetEpoch(e);
    out << "  epoch " << e << ": title '" << epoch.title << "', background " << epoch.background << ", music '"
        << epoch.music << "', " << epoch.constructions.size() << " constructions\n";
  }
  // A second pass over the epochs, so that their summary lines stand together before the longer
  // construction lines.
  for (unsigned e = 0; e < depot.GetEpochCount(); ++e)
    for (const ConstructionData& c : depot.GetEpoch(e).constructions)
      PrintEpochsConstruction(depot, "epoch " + std::to_string(e), c, out);
  for (unsigned i = 0; i < depot.GetFinalConstructionCount(); ++i)
    PrintEpochsConstruction(depot, "final", depot.GetFinalConstruction(i), out);
  for (unsigned i = 0; i < depot.GetTourneyConstructionCount(); ++i)
    PrintEpochsConstruction(depot, "tourney", depot.GetTourneyConstruction(i), out);
  for (unsigned i = 0; i < depot.GetBlitzConstructionCount(); ++i)
    PrintEpochsConstruction(depot, "blitz", depot.GetBlitzConstruction(i), out);
  out << "resource strings: " << depot.GetResourceStringCount() << "\n";
  for (unsigned k = 0; k < depot.GetResourceStringCount(); ++k) {
    const ResourceStringData& item = depot.GetResourceString(k);
    // Resources are numbered from 1 here, as the price types are, while the depot's index starts
    // at 0.
    out << "  resource " << k + 1 << ": '" << item.alias << "' " << EpochsHex(item.color) << "\n";
  }
  DestroyEpochsDepot();

  int breaches = 0;
  for (const GameContentRule& rule : EpochsContentRules()) {
    std::vector<std::string> problems;
    // The epochs rules ignore their settings argument, so an empty node is enough for them.
    rule.check(CXmlNode(), &EpochsOpen, problems);
    for (const std::string& problem : problems) out << "breach: " << rule.name << ": " << problem << "\n";
    breaches += static_cast<int>(problems.size());
  }
  out << breaches << " breaches\n";
  // The status depends on the rules alone; what the listing shows does not change it.
  return breaches == 0 ? 0 : 1;
}

}  // namespace zant::gamedata
