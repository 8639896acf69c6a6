// A language's styles or strings by alias: one sorted run of entries found by binary
// search. The locale cache builds it in one go once a language is read, so a lookup
// walks contiguous memory instead of tree nodes the parse scattered over the heap.
// Reads like the std::map it replaces (find, at, operator[], emplace, sorted iteration);
// an insertion one by one moves the entries after it and is meant for small edits.
#pragma once

#include <algorithm>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace zant {

template <class T>
class LocaleTable {
public:
  using value_type = std::pair<std::string, T>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  // Replaces the contents with entries given in reading order: where an alias comes
  // more than once, its first entry is kept.
  void Assign(std::vector<value_type> entries) {
    std::stable_sort(entries.begin(), entries.end(),
                     [](const value_type& a, const value_type& b) { return a.first < b.first; });
    entries.erase(std::unique(entries.begin(), entries.end(),
                              [](const value_type& a, const value_type& b) { return a.first == b.first; }),
                  entries.end());
    _entries = std::move(entries);
  }

  iterator find(std::string_view alias) {
    const iterator at = LowerBound(alias);
    return at != _entries.end() && at->first == alias ? at : _entries.end();
  }
  const_iterator find(std::string_view alias) const { return const_cast<LocaleTable*>(this)->find(alias); }

  T& at(std::string_view alias) {
    const iterator found = find(alias);
    if (found == _entries.end()) throw std::out_of_range("LocaleTable::at");
    return found->second;
  }
  const T& at(std::string_view alias) const { return const_cast<LocaleTable*>(this)->at(alias); }

  // Kept where an entry of that alias exists already.
  std::pair<iterator, bool> emplace(std::string alias, T value) {
    const iterator at = LowerBound(alias);
    if (at != _entries.end() && at->first == alias) return {at, false};
    return {_entries.emplace(at, std::move(alias), std::move(value)), true};
  }
  T& operator[](const std::string& alias) { return emplace(alias, T()).first->second; }

  size_t size() const { return _entries.size(); }
  bool empty() const { return _entries.empty(); }
  void clear() { _entries.clear(); }
  iterator begin() { return _entries.begin(); }
  iterator end() { return _entries.end(); }
  const_iterator begin() const { return _entries.begin(); }
  const_iterator end() const { return _entries.end(); }

private:
  iterator LowerBound(std::string_view alias) {
    return std::lower_bound(_entries.begin(), _entries.end(), alias,
                            [](const value_type& entry, std::string_view key) { return entry.first < key; });
  }

  std::vector<value_type> _entries;  // sorted by alias, each alias once
};

}  // namespace zant
