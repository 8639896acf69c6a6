// The inventory of a content set as a text file: the fuzz walk checks the shipped content
// once and hands what it found to every damaged run, which would otherwise check the same
// unchanged files again before its walk.
#pragma once

#include <string>

#include "ContentCheck.h"

namespace zant::content {

// False with why when the file cannot be written.
bool WriteInventory(const Inventory& inventory, const std::string& path, std::string& why);
// False with why (the file, and the line that is wrong) when the file is missing, is not
// an inventory file or holds a line that does not read; inventory is then left empty.
bool ReadInventory(const std::string& path, Inventory& inventory, std::string& why);
bool SameInventory(const Inventory& a, const Inventory& b);

}  // namespace zant::content
