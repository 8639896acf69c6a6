/*
 * Sets up the process-wide state the hiscores read and takes it down again. The constructor
 * publishes the OS services, file system and locale, moves the working folder, builds the mode
 * depots from XML text and registers a player source; the destructor undoes this. Because the
 * globals, the working folder and the current player are shared by the whole process, environments
 * must not overlap. Each Open works on the same save folder, so a later one reads what an earlier
 * one saved.
 */
#include "user/HiscoresFixture.h"

#include <filesystem>

#include "kernel/file_system/impl/CPakFileSystem.h"
#include "kernel/kernel.h"
#include "os/os.h"
#include "os/services/impl/CWin32Services.h"
#include "platform/os/headless/CHeadlessOs.h"
#include "scenes/game/depots/depot_providers.h"
#include "systems/engine.h"
#include "user/uuid_text.h"
#include "xml/CXmlFile.h"
#include "xml/CXmlNode.h"

namespace zant::test {

namespace {

CHiscores::Player g_hiscores_fixture_player;

CHiscores::Player HiscoresFixturePlayer() { return g_hiscores_fixture_player; }

CXmlNode HiscoresFixtureRoot(const std::string& text) {
  const xml_file_ptr document(new CXmlFile(text, true));
  return document->GetNode("*");
}

// Ids run from 1 to levels, and 0 gives an empty list. For Extras and 2 it writes ids 1 and 2 with
// files l1 and l2. The name goes in unescaped, so it must be a plain element name.
std::string HiscoresFixtureModeXml(const char* name, int levels) {
  std::string xml = std::string("<") + name + "><Levels folder='f'>";
  for (int i = 1; i <= levels; ++i) xml += "<Level id='" + std::to_string(i) + "' file='l" + std::to_string(i) + "'/>";
  return xml + "</Levels></" + name + ">";
}

std::string HiscoresFixtureTourneyXml() {
  std::string xml = "<Tourney><Levels>";
  for (int i = 1; i <= kHiscoresTourneyLevels; ++i) {
    xml += "<Level button_id='b" + std::to_string(i) + "' adv_level='" + std::to_string(i) + "' page='1' page_level='" +
           std::to_string(i) + "' ace_time='50' gold_time='100' silver_time='150' bronze_time='200'/>";
  }
  return xml + "</Levels><AutoHiscores results_per_level='5'><Bot name='bot_name_01'/></AutoHiscores></Tourney>";
}

// The OS services and the file system, published while the fixture lives.
struct HiscoresFixtureServices {
  core::singleton_ptr<os_impl::IOsServicesProvider> services;
  core::singleton_ptr<kernel_impl::IFileSystemManager> fs;
  // Each global is reset before the object behind it is destroyed, so none is left pointing at a
  // dead one. The file system goes first, the reverse of the set-up.
  ~HiscoresFixtureServices() {
    kernel::fs.Reset();
    fs->Destroy();
    os::io.Reset();
    os::sys.Reset();
    services->Destroy();
  }
};

}  // namespace

// The names are keys of the locale strings set in the constructor: hs_name_a reads Ada and
// hs_name_b reads Bram.
const char* const kHiscoresDefaultXml =
    "<?xml version=\"1.0\"?>\n"
    "<Hiscores>\n"
    "  <Adventure>\n"
    "    <Level id=\"1\" name=\"hs_name_a\" time=\"300.000000\" uuid=\"00000000-0000-0000-0000-000000000000\"/>\n"
    "    <Level id=\"2\" name=\"hs_name_b\" time=\"280.500000\" uuid=\"00000000-0000-0000-0000-000000000000\"/>\n"
    "  </Adventure>\n"
    "  <Tourney/>\n"
    "  <Blitz>\n"
    "    <Difficulty id=\"1\">\n"
    "      <User name=\"hs_name_a\" score=\"100\" n_wins=\"1\" uuid=\"00000000-0000-0000-0000-000000000000\"/>\n"
    "      <User name=\"hs_name_b\" score=\"900\" n_wins=\"2\" uuid=\"00000000-0000-0000-0000-000000000000\"/>\n"
    "    </Difficulty>\n"
    "  </Blitz>\n"
    "  <Extras>\n"
    "    <Level id=\"1\" name=\"hs_name_b\" time=\"200.000000\" uuid=\"00000000-0000-0000-0000-000000000000\"/>\n"
    "  </Extras>\n"
    "</Hiscores>\n";

// Names are literal here. The times have exact binary values, such as 95.5 and 1234.125, so
// reading and printing them loses nothing.
const char* const kHiscoresSmallXml =
    "<?xml version=\"1.0\"?>\n"
    "<Hiscores>\n"
    "    <Adventure>\n"
    "        <Level id=\"1\" name=\"Ada\" time=\"95.500000\" uuid=\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\" />\n"
    "        <Level id=\"2\" name=\"\" time=\"0.000000\" uuid=\"00000000-0000-0000-0000-000000000000\" />\n"
    "    </Adventure>\n"
    "    <Tourney>\n"
    "        <Level id=\"4\">\n"
    "            <User name=\"Bram\" time=\"61.000000\" uuid=\"fedcba98-7654-3210-fedc-ba9876543210\" />\n"
    "            <User name=\"Ada\" time=\"75.250000\" uuid=\"0a1b2c3d-4e5f-6071-8293-a4b5c6d7e8f9\" />\n"
    "        </Level>\n"
    "    </Tourney>\n"
    "    <Blitz>\n"
    "        <Difficulty id=\"2\">\n"
    "            <User name=\"Cas &amp; Co\" score=\"-40\" n_wins=\"7\" uuid=\"00000000-0000-0000-0000-0000000000c5\" "
    "/>\n"
    "        </Difficulty>\n"
    "    </Blitz>\n"
    "    <Extras>\n"
    "        <Level id=\"1\" name=\"Bram\" time=\"1234.125000\" uuid=\"fedcba98-7654-3210-fedc-ba9876543210\" />\n"
    "    </Extras>\n"
    "</Hiscores>\n";

HiscoresEnvironment::HiscoresEnvironment(int adventure_levels, int extras_levels) {
  auto headless = std::make_unique<platform::CHeadlessOs>();
  // Taken before the move below empties headless; this pointer does not own the object.
  os = headless.get();
  platform::LocalTime noon;
  noon.year = 2026;
  noon.month = 3;
  noon.day = 14;
  noon.hour = 12;
  noon.minute = 5;
  noon.second = 9;
  os->SetLocalTime(noon);
  auto services = std::make_shared<HiscoresFixtureServices>();
  services->services = os_impl::CreateOsServices(std::move(headless), /*message_boxes=*/false);
  os::io.Set(services->services->GetIo());
  os::sys.Set(services->services->GetSys());
  services->fs = kernel_impl::CreatePakFileSystem(nullptr, 2);
  kernel::fs.Set(services->fs->GetFileSystem());
  // A shared_ptr to void keeps the deleter of the real type, so dropping it still runs the ordered
  // teardown.
  _services = services;

  data.WriteFile(CHiscores::kDefaultFile, kHiscoresDefaultXml);
  _old_folder = std::filesystem::current_path().string();
  std::filesystem::current_path(data.Path());

  locale.strings["hs_name_a"].text = "Ada";
  locale.strings["hs_name_b"].text = "Bram";
  locale.strings["bot_name_01"].text = "Orrin";
  engine::locale.Set(core::singleton_ptr<ILocale>(&locale, &_locale_alive));

  CreateCommonDepot(HiscoresFixtureRoot("<Common start_lives='3'/>"));
  CreateAdventureDepot(HiscoresFixtureRoot(HiscoresFixtureModeXml("Adventure", adventure_levels)));
  CreateExtrasDepot(HiscoresFixtureRoot(HiscoresFixtureModeXml("Extras", extras_levels)));
  CreateTourneyDepot(HiscoresFixtureRoot(HiscoresFixtureTourneyXml()));
  CHiscores::SetPlayerSource(HiscoresFixturePlayer);
  SetPlayer("11111111-2222-3333-4444-555555555555", "Player");
}

// The body runs before the members are destroyed: the depots go while the services still stand,
// the locale global is reset before the member it points at dies, and the working folder is moved
// back before the temporary data folder goes. As the last member, _services is then destroyed
// first.
HiscoresEnvironment::~HiscoresEnvironment() {
  CHiscores::SetPlayerSource(nullptr);
  DestroyCommonDepot();
  DestroyAdventureDepot();
  DestroyExtrasDepot();
  DestroyTourneyDepot();
  engine::locale.Reset();
  std::filesystem::current_path(_old_folder);
}

void HiscoresEnvironment::SetPlayer(const std::string& uuid_text, const std::string& name) {
  g_hiscores_fixture_player.uuid = Uuid(uuid_text);
  g_hiscores_fixture_player.name = name;
}

boost::uuids::uuid HiscoresEnvironment::Uuid(const std::string& text) {
  // Starts as the nil uuid, so the value is defined even if the parser writes nothing.
  boost::uuids::uuid uuid{};
  ParseUuidText(text, uuid);
  return uuid;
}

std::unique_ptr<CHiscores> HiscoresEnvironment::Open(bool encrypt) {
  // One function serves both directions, which works only for a scrambling that undoes itself when
  // applied twice with the same key.
  const UserDataCrypt scrambler = MakeUserDataScrambler(kHiscoresTestKey);
  return std::make_unique<CHiscores>(encrypt, scrambler, scrambler, SaveFolder());
}

std::string HiscoresEnvironment::Scrambled(std::string bytes) {
  ScrambleUserData(&bytes[0], bytes.size(), kHiscoresTestKey);
  return bytes;
}

}  // namespace zant::test
