/*
 * Saves an Inventory as a text file and reads it back, one tab-separated record a line below a
 * fixed header. The three member-pointer tables drive writing, reading and comparing alike, so a
 * row added there reaches all of them. Writing escapes each value; reading cuts a line at its
 * tabs, unescapes the pieces and offers them to the tables by their first word. A line that fits
 * no row fails the whole read.
 */
#include "InventoryFile.h"

#include <fstream>
#include <iterator>
#include <utility>
#include <vector>

namespace zant::content {
namespace {

using Names = std::set<std::string>;
using Files = std::map<std::string, std::string>;
using Groups = std::map<std::string, Names>;

// One row per field; the record's first word names it.
const std::pair<const char*, Names Inventory::*> kNames[] = {
    {"texture", &Inventory::textures}, {"sprite", &Inventory::sprites}, {"font", &Inventory::fonts},
    {"cursor", &Inventory::cursors},   {"sample", &Inventory::samples}, {"music", &Inventory::musics},
    {"emitter", &Inventory::emitters},
};
// Records of three words: the row name, the key and the one value stored under it.
const std::pair<const char*, Files Inventory::*> kFiles[] = {
    {"sample_file", &Inventory::sample_files},
    {"music_file", &Inventory::music_files},
};
const std::pair<const char*, Groups Inventory::*> kGroups[] = {
    {"style", &Inventory::styles},
    {"string", &Inventory::strings},
    {"kind", &Inventory::kinds},
};
// A field added to Inventory and missing here would be lost between the runs, and the
// damaged runs would walk less than the clean one.
static_assert(sizeof(Inventory) == std::size(kNames) * sizeof(Names) + std::size(kFiles) * sizeof(Files) +
                                       std::size(kGroups) * sizeof(Groups),
              "every field of Inventory needs its row in InventoryFile.cpp");

// ReadInventory compares the first line with this text exactly, so changing it makes files written
// before unreadable.
constexpr const char* kHeader = "zant content inventory 1";

// Names come from scripts: a tab or a line break inside one must not split its record.
std::string Escape(const std::string& text) {
  std::string out;
  for (const char c : text) {
    if (c == '\\')
      out += "\\\\";
    else if (c == '\t')
      out += "\\t";
    else if (c == '\n')
      out += "\\n";
    else if (c == '\r')
      out += "\\r";
    else
      out += c;
  }
  return out;
}

// Reverses Escape: the two characters backslash and t become one tab. False on a backslash that
// ends the text or precedes any character but backslash, t, n or r; out then holds only the part
// read so far.
bool Unescape(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i == text.size()) return false;
    switch (text[i]) {
      case '\\':
        out += '\\';
        break;
      case 't':
        out += '\t';
        break;
      case 'n':
        out += '\n';
        break;
      case 'r':
        out += '\r';
        break;
      default:
        return false;
    }
  }
  return true;
}

// Cutting at raw tabs before unescaping is sound because Escape leaves none inside a value. fields
// gets at least one entry, even from an empty line, so TakeRecord may read fields[0]; a tab at the
// end yields an empty last field, which is how an empty name survives.
bool SplitRecord(const std::string& line, std::vector<std::string>& fields) {
  fields.clear();
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find('\t', start);
    std::string field;
    if (!Unescape(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start), field)) return false;
    fields.push_back(field);
    if (tab == std::string::npos) return true;
    start = tab + 1;
  }
}

// Takes one record into the inventory; false when no field has its name and shape.
bool TakeRecord(const std::vector<std::string>& fields, Inventory& inventory) {
  for (const auto& [name, member] : kNames) {
    if (fields[0] != name || fields.size() != 2) continue;
    (inventory.*member).insert(fields[1]);
    return true;
  }
  for (const auto& [name, member] : kFiles) {
    // A key that comes twice keeps its last value.
    if (fields[0] != name || fields.size() != 3) continue;
    (inventory.*member)[fields[1]] = fields[2];
    return true;
  }
  for (const auto& [name, member] : kGroups) {
    if (fields[0] != name || (fields.size() != 2 && fields.size() != 3)) continue;
    // Two fields: a group that may stay empty; three: one of its names.
    Names& group = (inventory.*member)[fields[1]];
    if (fields.size() == 3) group.insert(fields[2]);
    return true;
  }
  return false;
}

}  // namespace

bool WriteInventory(const Inventory& inventory, const std::string& path, std::string& why) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  file << kHeader << '\n';
  for (const auto& [name, member] : kNames)
    for (const std::string& value : inventory.*member) file << name << '\t' << Escape(value) << '\n';
  for (const auto& [name, member] : kFiles)
    for (const auto& [key, value] : inventory.*member)
      file << name << '\t' << Escape(key) << '\t' << Escape(value) << '\n';
  for (const auto& [name, member] : kGroups)
    for (const auto& [key, values] : inventory.*member) {
      // The key goes out alone first, so an empty group still leaves a record: "de" without names
      // becomes just style, tab, de.
      file << name << '\t' << Escape(key) << '\n';
      for (const std::string& value : values) file << name << '\t' << Escape(key) << '\t' << Escape(value) << '\n';
    }
  // Closing flushes the buffer, so a write that fails only then still shows in the test below.
  file.close();
  if (!file) {
    why = "cannot write the inventory file '" + path + "'";
    return false;
  }
  return true;
}

bool ReadInventory(const std::string& path, Inventory& inventory, std::string& why) {
  inventory = Inventory();
  std::ifstream file(path, std::ios::binary);
  std::string line;
  if (!file || !std::getline(file, line) || line != kHeader) {
    why = "'" + path + "' is no inventory file (missing, or its first line is not '" + kHeader + "')";
    return false;
  }
  std::vector<std::string> fields;
  for (int number = 2; std::getline(file, line); ++number) {
    if (!SplitRecord(line, fields) || !TakeRecord(fields, inventory)) {
      why = path + ":" + std::to_string(number) + ": not an inventory record: " + line;
      // Drops the records taken before the bad line, so the caller gets no partial inventory.
      inventory = Inventory();
      return false;
    }
  }
  return true;
}

bool SameInventory(const Inventory& a, const Inventory& b) {
  for (const auto& row : kNames)
    if (a.*row.second != b.*row.second) return false;
  for (const auto& row : kFiles)
    if (a.*row.second != b.*row.second) return false;
  for (const auto& row : kGroups)
    if (a.*row.second != b.*row.second) return false;
  return true;
}

}  // namespace zant::content
