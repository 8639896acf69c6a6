#include "platform/graphics/headless/RecordedCall.h"

#include <ios>

namespace zant::platform {
namespace {

struct CallPrinter {
  std::ostream& out;

  void operator()(const BeginSceneCall&) const { out << "BeginScene()"; }
  void operator()(const EndSceneCall&) const { out << "EndScene()"; }
  void operator()(const PresentCall&) const { out << "Present()"; }
  void operator()(const ClearCall& call) const {
    const auto flags = out.flags();
    out << std::hex << std::uppercase << "Clear(flags=0x" << call.flags << ", colour=0x" << call.colour;
    out.flags(flags);
    out << ", z=" << call.z << ", stencil=" << call.stencil << ")";
  }
};

}  // namespace

bool operator==(const BeginSceneCall&, const BeginSceneCall&) { return true; }
bool operator==(const EndSceneCall&, const EndSceneCall&) { return true; }
bool operator==(const PresentCall&, const PresentCall&) { return true; }

bool operator==(const ClearCall& a, const ClearCall& b) {
  return a.flags == b.flags && a.colour == b.colour && a.z == b.z && a.stencil == b.stencil;
}

bool operator==(const RecordedCall& a, const RecordedCall& b) { return a.call == b.call && a.result == b.result; }

std::ostream& operator<<(std::ostream& out, const RecordedCall& recorded) {
  std::visit(CallPrinter{out}, recorded.call);
  return out << " -> " << DeviceResultName(recorded.result);
}

}  // namespace zant::platform
