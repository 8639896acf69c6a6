/*
 * Takes the default kernel factory and swaps its audio and input makers for ones that create inert
 * singletons. Each singleton is both the manager the kernel asks for and the part that manager
 * hands out, so its getters return pointers to the object itself. The input part reports an idle
 * mouse and keyboard and ignores what it is told.
 */
#include "SilentParts.h"

#include "core/singleton.h"

namespace zant::demo {

namespace {

// The provider base makes it creatable as an IAudioManager; the IAudio side is what GetAudio gives
// out.
class CSilentAudio : public IAudio,
                     public core::singleton_provider<CSilentAudio, kernel_impl::IAudioManager>,
                     public core::singleton<CSilentAudio> {
public:
  // The pointer is paired with the singleton's own alive flag, not a bare this.
  core::singleton_ptr<IAudio> GetAudio() override { return {this, AliveFlag()}; }
};

// One object stands behind all four interfaces, so the pointers from GetInput, GetInputInternal,
// GetMouse and GetKeyboard share one lifetime.
class CSilentInput : public IInput,
                     public IInputInternal,
                     public IMouse,
                     public IKeyboard,
                     public core::singleton_provider<CSilentInput, kernel_impl::IInputManager>,
                     public core::singleton<CSilentInput> {
public:
  bool IsAnyPressed() const override { return false; }
  bool IsAnyDown() const override { return false; }
  void Reacquire() override {}
  void BeginFrame() override {}
  void EndFrame() override {}
  void SetSpeed(int) override {}
  // A constant: SetSpeed stores nothing, so the answer stays 10 whatever was set.
  int GetSpeed() const override { return 10; }
  bool IsInWindow() const override { return false; }
  void SetButtonsSwapped(bool) override {}
  void SetPosition(int, int) override {}
  core::vec2 GetPosition() const override { return {}; }
  // Writes nothing through the pointers, so the caller's variables keep their values; GetMovement
  // does the same.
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
  // Matches HasChars, which is false: a loop that pops while there are characters ends at once.
  uint32_t PopChar() override { return 0; }
  core::singleton_ptr<IInput> GetInput() override { return {this, AliveFlag()}; }
  core::singleton_ptr<IInputInternal> GetInputInternal() override { return {this, AliveFlag()}; }
  core::singleton_ptr<IMouse> GetMouse() override { return {this, AliveFlag()}; }
  core::singleton_ptr<IKeyboard> GetKeyboard() override { return {this, AliveFlag()}; }
};

}  // namespace

kernel_impl::KernelFactory FactoryWithSilentAudioAndInput() {
  // Starting from the default factory keeps its other makers as they are.
  kernel_impl::KernelFactory factory = kernel_impl::DefaultKernelFactory();
  // Nothing is created here: the singleton comes into being when the factory's maker is called,
  // and the description is ignored.
  factory.create_audio = [](const kernel_impl::AudioPartDesc&) {
    return core::singleton<CSilentAudio>::Create<kernel_impl::IAudioManager>();
  };
  factory.create_input = [](const kernel_impl::InputPartDesc&) {
    return core::singleton<CSilentInput>::Create<kernel_impl::IInputManager>();
  };
  return factory;
}

}  // namespace zant::demo
