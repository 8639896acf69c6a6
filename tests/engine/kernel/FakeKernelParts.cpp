/*
 * Builds recording doubles of the OS services and the kernel parts, plus a factory that hands them
 * out. The factory keeps the caller's recorder in a file-wide pointer; a creation call copies the
 * arguments it gets into that recorder, then creates a singleton whose shared base either crashes
 * or appends a "create" event. Getters publish that one object under its various interfaces.
 * Destructors, log lines and the failure handler append to the same event list, so a test can read
 * the order of a whole run from one vector.
 */
#include "FakeKernelParts.h"

#include "core/failure.h"
#include "support/FakeOsServices.h"
#include "support/RecordingLog.h"
#include "support/StubEngineWindow.h"
#include "support/StubGraphics.h"

namespace zant::test {

namespace {

// Not owned. It is null until FakeKernelFactory runs, and the parts dereference it unchecked, so
// the factory comes first and the recorder must outlive every part, whose destructors still write
// to it.
KernelRecorder* g_recorder = nullptr;

// Self is the concrete double, which keys the singleton; Manager is the interface the factory
// returns it as. Creation and destruction are recorded here, so a new double only has to pass its
// name.
template <class Self, class Manager>
class FakePart : public core::singleton_provider<Self, Manager>, public core::singleton<Self> {
public:
  explicit FakePart(std::string name) : _name(std::move(name)) {
    // Comes before the "create" event, so a failed part leaves no such line, and no "destroy" line
    // either, because C++ runs no destructor for an object whose constructor threw. Reads _name
    // since name has been moved from.
    if (g_recorder->fail_at == _name) ZANT_CRASH("cannot create " + _name);
    g_recorder->events.push_back("create " + _name);
  }
  ~FakePart() override { g_recorder->events.push_back("destroy " + _name); }

protected:
  template <class Interface>
  core::singleton_ptr<Interface> Publish(Interface* object) {
    // Pairs the pointer with the alive flag of the one Self singleton, so all interfaces of a part
    // share a single flag. Callers name Interface explicitly, which makes the compiler adjust this
    // to the right base under multiple inheritance.
    return {object, core::singleton<Self>::AliveFlag()};
  }

private:
  std::string _name;
};

// One object answers for all five OS interfaces, so they come and go together and the event list
// shows a single "os" part.
class FakeOs : public FakeOsServices, public FakePart<FakeOs, os_impl::IOsServicesProvider> {
public:
  FakeOs() : FakePart("os") {}
  core::singleton_ptr<IOsIo> GetIo() override { return Publish<IOsIo>(this); }
  core::singleton_ptr<IOsRun> GetRun() override { return Publish<IOsRun>(this); }
  core::singleton_ptr<IOsSys> GetSys() override { return Publish<IOsSys>(this); }
  core::singleton_ptr<IOsMouse> GetMouse() override { return Publish<IOsMouse>(this); }
  core::singleton_ptr<IOsKeyboard> GetKeyboard() override { return Publish<IOsKeyboard>(this); }
};

class FakeStore : public IStore, public FakePart<FakeStore, kernel_impl::IStoreManager> {
public:
  FakeStore() : FakePart("store") {}
  const char* GetSaveFolder() override { return GetSaveFolder(0); }
  // Ignores its argument. _known is set only on success, so GetKnownSaveFolder keeps its earlier
  // answer when the lookup fails.
  const char* GetSaveFolder(int) override {
    // Unlike fail_at, this fails after the store exists: "create store" is already recorded and
    // the teardown still has a store to destroy.
    if (g_recorder->fail_save_folder) ZANT_CRASH("File system: no available save folder.");
    _known = "/save/";
    return _known;
  }
  const char* GetKnownSaveFolder() const override { return _known; }
  core::singleton_ptr<IStore> GetStore() override { return Publish<IStore>(this); }

private:
  const char* _known = "";
};

// Serves as both the html log and the empty log; only the name given by the factory tells them
// apart in the events.
class FakeLog : public RecordingLog, public FakePart<FakeLog, kernel_impl::ILogManager> {
public:
  explicit FakeLog(std::string name) : FakePart(std::move(name)) {
    // Turns an entry of kind "Header" with text "Creating engine kernel..." into "log Header:
    // Creating engine kernel...". It is set after the base constructor has run, so the log's
    // "create" event precedes its lines.
    on_entry = [](const LogEntry& entry) { g_recorder->events.push_back("log " + entry.kind + ": " + entry.text); };
  }
  core::singleton_ptr<ILog> GetLog() override { return Publish<ILog>(this); }
};

class FakeFileSystem : public IFileSystem, public FakePart<FakeFileSystem, kernel_impl::IFileSystemManager> {
public:
  FakeFileSystem() : FakePart("file system") {}
  // Every query answers no and every open call returns an empty pointer, so nothing here touches
  // the disk.
  bool IsFileExist(const char*) override { return false; }
  bool IsFilePacked(const char*) override { return false; }
  bool ResetFile(const char*) override { return false; }
  read_data_ptr ReadFile(const char*) override { return {}; }
  read_data_ptr ReadBuffer(const core::ref_ptr<core::buffer>&) override { return {}; }
  read_data_ptr ReadMemory(const void*, unsigned, read_release) override { return {}; }
  write_data_ptr WriteFile(const char*, bool) override { return {}; }
  write_data_ptr WriteBuffer(const core::ref_ptr<core::buffer>&) override { return {}; }
  write_data_ptr WriteMemory(void*, unsigned, unsigned) override { return {}; }
  core::singleton_ptr<IFileSystem> GetFileSystem() override { return Publish<IFileSystem>(this); }
};

class FakeWindow : public StubEngineWindow, public FakePart<FakeWindow, kernel_impl::IWindowManager> {
public:
  FakeWindow() : FakePart("window") {}
  // The windowed flag is the one piece of state kept here; it starts as true whatever the window
  // record asked for.
  bool IsWindowed() const override { return _windowed; }
  void SetWindowed(bool windowed) override { _windowed = windowed; }
  core::singleton_ptr<IWindow> GetWindow() override { return Publish<IWindow>(this); }
  core::singleton_ptr<IWindowInternal> GetWindowInternal() override { return Publish<IWindowInternal>(this); }

private:
  bool _windowed = true;
};

class FakeGraphics : public StubGraphics,
                     public IGraphicsInternal,
                     public IGraphics3d,
                     public FakePart<FakeGraphics, kernel_impl::IGraphicsManager> {
public:
  FakeGraphics() : FakePart("graphics") {}
  // Fixed at 800 by 600 whatever mode was requested, so a test of the mode has to read the
  // recorder's graphics record.
  int GetWidth() const override { return 800; }
  int GetHeight() const override { return 600; }
  void SetWindowSize(int, int, int) override {}
  void SetCallback(int, GraphicsCallback) override {}
  void OffCallback(int, GraphicsCallback) override {}
  core::singleton_ptr<IGraphics> GetGraphics() override { return Publish<IGraphics>(this); }
  core::singleton_ptr<IGraphicsInternal> GetGraphicsInternal() override { return Publish<IGraphicsInternal>(this); }
  // Always published, which is why a full start with the doubles expects the 3D accessor to be
  // alive too.
  core::singleton_ptr<IGraphics3d> GetGraphics3d() override { return Publish<IGraphics3d>(this); }
};

class FakeAudio : public IAudio, public FakePart<FakeAudio, kernel_impl::IAudioManager> {
public:
  FakeAudio() : FakePart("audio") {}
  music_ptr LoadMusic(const char*) override { return nullptr; }
  sound_ptr LoadSound(const char*) override { return nullptr; }
  // Volumes are dropped and the getters answer 0, so the values the kernel passed can be seen only
  // in the recorder's audio record.
  void SetMusicVolume(int) override {}
  void SetSoundVolume(int) override {}
  int GetMusicVolume() override { return 0; }
  int GetSoundVolume() override { return 0; }
  void Start() override {}
  void Pause() override {}
  void Restart() override {}
  core::singleton_ptr<IAudio> GetAudio() override { return Publish<IAudio>(this); }
};

// One object plays input, its internal side, mouse and keyboard, so the four accessors depend on a
// single creation and a single "destroy input" event.
class FakeInput : public IInput,
                  public IInputInternal,
                  public IMouse,
                  public IKeyboard,
                  public FakePart<FakeInput, kernel_impl::IInputManager> {
public:
  FakeInput() : FakePart("input") {}
  bool IsAnyPressed() const override { return false; }
  bool IsAnyDown() const override { return false; }
  void Reacquire() override {}
  void BeginFrame() override {}
  void EndFrame() override {}
  void SetSpeed(int) override {}
  // Stays 10 after any SetSpeed call; the requested speed is found in the recorder's input record.
  int GetSpeed() const override { return 10; }
  bool IsInWindow() const override { return false; }
  void SetButtonsSwapped(bool) override {}
  void SetPosition(int, int) override {}
  core::vec2 GetPosition() const override { return {}; }
  // Leaves both outputs untouched, so the caller keeps whatever it stored there before the call.
  void GetPosition(int*, int*) const override {}
  int GetX() const override { return 0; }
  int GetY() const override { return 0; }
  void GetMovement(int*, int*) const override {}
  int GetDeltaX() const override { return 0; }
  int GetDeltaY() const override { return 0; }
  int GetWheel() const override { return 0; }
  bool IsButtonPressed(int) const override { return false; }
  bool IsAnyButtonPressed() const override { return false; }
  bool IsButtonReleased(int) const override { return false; }
  bool IsAnyButtonReleased() const override { return false; }
  bool IsButtonDown(int) const override { return false; }
  bool IsAnyButtonDown() const override { return false; }
  bool IsKeyPressed(int) const override { return false; }
  bool IsAnyKeyPressed() const override { return false; }
  bool IsKeyReleased(int) const override { return false; }
  bool IsAnyKeyReleased() const override { return false; }
  bool IsKeyDown(int) const override { return false; }
  bool IsAnyKeyDown() const override { return false; }
  bool HasChars() const override { return false; }
  uint32_t PopChar() override { return 0; }
  core::singleton_ptr<IInput> GetInput() override { return Publish<IInput>(this); }
  core::singleton_ptr<IInputInternal> GetInputInternal() override { return Publish<IInputInternal>(this); }
  core::singleton_ptr<IMouse> GetMouse() override { return Publish<IMouse>(this); }
  core::singleton_ptr<IKeyboard> GetKeyboard() override { return Publish<IKeyboard>(this); }
};

// A crash while creating the store becomes "handler 0: cannot create store". A null text is
// recorded as empty, since appending a null pointer to a string is undefined.
void RecordFailure(int kind, bool, const char*, int, const char* text) {
  g_recorder->events.push_back("handler " + std::to_string(kind) + ": " + (text ? text : ""));
}

}  // namespace

// The creation lambdas capture nothing and go through g_recorder, so a second call redirects the
// parts of an earlier factory to the new recorder as well.
kernel_impl::KernelFactory FakeKernelFactory(KernelRecorder& recorder) {
  using namespace kernel_impl;
  g_recorder = &recorder;
  KernelFactory factory;
  factory.failure_handler = &RecordFailure;
  factory.create_os_services = [](Backend backend) {
    // Arguments are stored before Create here and in the calls below, so a test can inspect them
    // even when the creation throws.
    g_recorder->os_backend = backend;
    return core::singleton<FakeOs>::Create<os_impl::IOsServicesProvider>();
  };
  factory.create_store = [](const StoreDesc& desc) {
    g_recorder->store = desc;
    return core::singleton<FakeStore>::Create<IStoreManager>();
  };
  factory.create_html_log = [](const std::string& file_name) {
    g_recorder->html_log_name = file_name;
    return core::singleton<FakeLog>::Create<ILogManager>("html log");
  };
  factory.create_empty_log = [] { return core::singleton<FakeLog>::Create<ILogManager>("empty log"); };
  factory.create_file_system = [](const char* pak_name, int folder_mode) {
    // A std::string cannot hold null, so whether a name was passed at all is kept apart from the
    // name.
    g_recorder->pak_name_given = pak_name != nullptr;
    g_recorder->pak_name = pak_name ? pak_name : "";
    g_recorder->folder_mode = folder_mode;
    return core::singleton<FakeFileSystem>::Create<IFileSystemManager>();
  };
  factory.create_window = [](const WindowPartDesc& desc) {
    g_recorder->window = desc;
    return core::singleton<FakeWindow>::Create<IWindowManager>();
  };
  factory.create_graphics = [](const GraphicsDesc& desc) {
    g_recorder->graphics = desc;
    return core::singleton<FakeGraphics>::Create<IGraphicsManager>();
  };
  factory.create_audio = [](const AudioPartDesc& desc) {
    g_recorder->audio = desc;
    return core::singleton<FakeAudio>::Create<IAudioManager>();
  };
  factory.create_input = [](const InputPartDesc& desc) {
    g_recorder->input = desc;
    return core::singleton<FakeInput>::Create<IInputManager>();
  };
  return factory;
}

}  // namespace zant::test
