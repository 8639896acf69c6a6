/*
 * Checks how control type names are matched to registered factories and what CreateControl hands
 * to them and returns. The fixture creates the controls system and publishes it as
 * engine::controls, the tests register numbered factories, and each factory notes its call in a
 * global list and answers with an address that stands for its number. Comparing that address and
 * the list tells which factory ran and how often. Teardown clears the global pointer before the
 * system is destroyed, and a test may do it early.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "support/RecordingLog.h"
#include "systems/controls/impl/CControlsSystem.h"
#include "systems/engine.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace {

using namespace zant;

// What a factory was given.
struct Call {
  int factory;
  std::string id;
  IGuiEventReceiver* receiver;
};
// Global because the factories are plain function pointers and have nowhere else to put what they
// were given. The fixture's constructor empties it for each test.
std::vector<Call> g_calls;

// Stand-ins for made widgets: addresses only, never dereferenced.
char g_sentinels[8];
// The factory number is the index, so numbers must stay within 0 to 7; a larger one needs a longer
// array.
AWidget* Sentinel(int factory) { return reinterpret_cast<AWidget*>(&g_sentinels[factory]); }

// Each N makes a separate function with its own address, so the registered pointers can be told
// apart by what they record and return.
template <int N>
AWidget* Factory(const CXmlNode& node, IGuiEventReceiver* receiver) {
  g_calls.push_back({N, node.GetAttribute("id"), receiver});
  return Sentinel(N);
}

// Records no call, so a lookup that finds it leaves g_calls empty, just as a failed lookup does;
// only the absence of a warning tells the two apart.
AWidget* NullFactory(const CXmlNode&, IGuiEventReceiver*) { return nullptr; }

AWidget* ThrowingFactory(const CXmlNode&, IGuiEventReceiver*) { throw std::runtime_error("bad control"); }

class ControlsTest : public ::testing::Test {
protected:
  ControlsTest() : _provider(engine_impl::CreateControlsSystem()) {
    engine::controls.Set(_provider->GetControls());
    g_calls.clear();
  }
  ~ControlsTest() override { Close(); }

  void Close() {
    // Makes a second call harmless: a test may close the system itself, and the destructor calls
    // this again.
    if (_provider.IsEmpty()) return;
    // The global pointer goes first, so that it never refers to a system already destroyed.
    engine::controls.Reset();
    _provider->Destroy();
    _provider = {};
  }

  // A Control element with this type (no type attribute when null).
  CXmlNode Control(const char* type, const char* id = "ID_CONTROL") {
    // The document is held by the fixture so that it is still there when the returned node is
    // used. The next call replaces it, so use one node before asking for another.
    _file.reset(new CXmlFile("<Dialog><Control/></Dialog>", true));
    CXmlNode node = _file->GetNode("Dialog/Control");
    node.SetAttribute("id", id);
    // An empty string still sets the attribute, so an empty type and no type at all are two
    // different inputs.
    if (type) node.SetAttribute("type", type);
    return node;
  }

  IControls* controls() { return engine::controls.Get(); }
  std::vector<std::string> Warnings() { return log->Lines("Warning"); }

  // Declared before the provider, so it is already recording when the system is created and still
  // there when the destructor closes it.
  test::ScopedRecordingLog log;

private:
  core::singleton_ptr<engine_impl::IControlsProvider> _provider;
  xml_file_ptr _file;
};

TEST_F(ControlsTest, LookupsFindTheNewestRegistrationOfTheirExactName) {
  const std::string high = "\xC3\x89TIQUETTE";  // first byte 0xC3
  struct Registration {
    std::string type;
    control_factory factory;
  };
  // PANEL is registered twice, first with factory 1 and later with 4, and the lookup must answer
  // 4. BUTTON, BEAM and BUTTONGROUP share a first byte, and the names above 0x7F check that bytes
  // are not taken as negative numbers.
  const Registration registrations[] = {
      {"PANEL", &Factory<1>},       {"BUTTON", &Factory<2>}, {"BEAM", &Factory<3>}, {"PANEL", &Factory<4>},
      {"BUTTONGROUP", &Factory<5>}, {"AREA", &Factory<6>},   {high, &Factory<7>},   {"\xC3\xA9", &Factory<1>},
      {"\xFF", &Factory<2>},        {"NULL", &NullFactory},
  };
  for (const Registration& r : registrations) controls()->RegisterControlType(r.type, r.factory);

  struct Lookup {
    const char* name;
    std::string type;
    int factory;          // 0: none made
    const char* warning;  // null: nothing logged
  };
  const Lookup lookups[] = {
      {"the newest PANEL wins", "PANEL", 4, nullptr},
      {"names sharing a first byte: BUTTON", "BUTTON", 2, nullptr},
      {"names sharing a first byte: BEAM", "BEAM", 3, nullptr},
      {"names sharing a first byte: BUTTONGROUP", "BUTTONGROUP", 5, nullptr},
      {"a range of its own", "AREA", 6, nullptr},
      {"a first byte of 0xC3", high, 7, nullptr},
      {"another name starting with 0xC3", "\xC3\xA9", 1, nullptr},
      {"a first byte of 0xFF", "\xFF", 2, nullptr},
      {"case matters", "panel", 0, "Error: unknown control type: panel"},
      {"a prefix is not the name", "BUTTONGROU", 0, "Error: unknown control type: BUTTONGROU"},
      {"a longer name is not the name", "PANELS", 0, "Error: unknown control type: PANELS"},
      {"a first byte nobody registered", "ZOOM", 0, "Error: unknown control type: ZOOM"},
      {"an unregistered high first byte", "\xE2\x82\xAC", 0, "Error: unknown control type: \xE2\x82\xAC"},
      {"a factory answering none", "NULL", 0, nullptr},
  };
  for (const Lookup& l : lookups) {
    SCOPED_TRACE(l.name);
    // Calls and log are cleared for each lookup because both are compared whole below.
    g_calls.clear();
    log->Clear();
    AWidget* made = controls()->CreateControl(Control(l.type.c_str()), nullptr);
    EXPECT_EQ(made, l.factory ? Sentinel(l.factory) : nullptr);
    // Exactly one call for a numbered factory; the zero rows are the unknown names and the factory
    // that records nothing.
    EXPECT_EQ(g_calls.size(), l.factory ? 1u : 0u);
    EXPECT_EQ(Warnings(), l.warning ? std::vector<std::string>{l.warning} : std::vector<std::string>());
  }
}

TEST_F(ControlsTest, TheFactoryReceivesTheNodeAndTheReceiver) {
  controls()->RegisterControlType("BUTTON", &Factory<2>);
  // Only compared as an address, so it need not point to a real receiver.
  IGuiEventReceiver* receiver = reinterpret_cast<IGuiEventReceiver*>(&g_sentinels[0]);
  EXPECT_EQ(controls()->CreateControl(Control("BUTTON", "ID_OK"), receiver), Sentinel(2));
  ASSERT_EQ(g_calls.size(), 1u);
  EXPECT_EQ(g_calls[0].factory, 2);
  EXPECT_EQ(g_calls[0].id, "ID_OK");
  EXPECT_EQ(g_calls[0].receiver, receiver);
}

TEST_F(ControlsTest, NoTypeOrNoNodeMakesNothingSilently) {
  controls()->RegisterControlType("PANEL", &Factory<1>);
  EXPECT_EQ(controls()->CreateControl(Control(""), nullptr), nullptr);
  EXPECT_EQ(controls()->CreateControl(Control(nullptr), nullptr), nullptr);
  // A default-made node belongs to no document; it must be treated like a control without a type.
  EXPECT_EQ(controls()->CreateControl(CXmlNode(), nullptr), nullptr);
  EXPECT_TRUE(g_calls.empty());
  // The single entry is the trace from the system's creation, so none of the three attempts logged
  // anything of any kind.
  EXPECT_TRUE(log->Entries().size() == 1u && log->Entries()[0].kind == "Trace");
}

// The exception must pass through CreateControl unchanged instead of turning into a null widget or
// a warning.
TEST_F(ControlsTest, AFailingControlConstructorReachesTheCaller) {
  controls()->RegisterControlType("PANEL", &ThrowingFactory);
  EXPECT_THROW(controls()->CreateControl(Control("PANEL"), nullptr), std::runtime_error);
}

TEST_F(ControlsTest, EveryFirstByteFindsItsOwnNames) {
  // Two names for each byte 1..255, registered in a scrambled order.
  std::vector<std::string> names;
  // Byte 0 is left out because the names are passed on as C strings, which would end there.
  for (int byte = 1; byte < 256; ++byte) {
    names.push_back(std::string(1, static_cast<char>(byte)) + "B");
    names.push_back(std::string(1, static_cast<char>(byte)) + "A");
  }
  // There are 510 names, and 97 shares no factor with 510, so the steps 0, 97, 194 and so on visit
  // each name exactly once before repeating.
  for (size_t i = 0; i < names.size(); ++i)
    controls()->RegisterControlType(names[(i * 97) % names.size()], &Factory<3>);

  for (const std::string& name : names) {
    // The message prints the first byte as 1 to 255; without the unsigned cast, high bytes could
    // show as negative numbers.
    EXPECT_EQ(controls()->CreateControl(Control(name.c_str()), nullptr), Sentinel(3))
        << static_cast<int>(static_cast<unsigned char>(name[0]));
  }
  EXPECT_TRUE(Warnings().empty());
}

TEST_F(ControlsTest, TracesItsCreationAndDestruction) {
  // Closed by hand so that the destruction trace can be read while the log still exists; the
  // fixture's own call then finds nothing to do.
  Close();
  EXPECT_EQ(log->Lines("Trace"),
            (std::vector<std::string>{"Controls system creating...", "Control system destroying..."}));
}

}  // namespace
