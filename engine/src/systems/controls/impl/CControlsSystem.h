// The controls registry: type names sorted byte-wise with a range of entries for each
// first byte, so a lookup compares only the names sharing the type's first byte.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/controls/IControlsProvider.h"

namespace zant::engine_impl {

class CControlsSystem : public IControls,
                        public core::singleton_provider<CControlsSystem, IControlsProvider>,
                        public core::singleton<CControlsSystem> {
public:
  CControlsSystem();
  ~CControlsSystem() override;

  // IControls
  void RegisterControlType(const std::string& type, control_factory factory) override;
  AWidget* CreateControl(const CXmlNode& node, IGuiEventReceiver* receiver) override;

  // IControlsProvider
  core::singleton_ptr<IControls> GetControls() override;

private:
  struct Entry {
    std::string type;
    control_factory factory;
  };
  // Entries [begin, end) start with one byte; both are kNoEntry for a byte no name starts with.
  struct Range {
    unsigned begin;
    unsigned end;
  };
  static constexpr unsigned kNoEntry = ~0u;

  void Register(const std::string& type, control_factory factory);
  void RebuildIndex();

  std::vector<Entry> _entries;  // ascending by type; a newer equal name stands first
  std::array<Range, 256> _index;
};

// Creates the controls registry singleton; the empty value when no object could be made.
core::singleton_ptr<IControlsProvider> CreateControlsSystem();

}  // namespace zant::engine_impl
