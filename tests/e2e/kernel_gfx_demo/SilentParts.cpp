#include "SilentParts.h"

#include "core/singleton.h"

namespace zant::demo {

namespace {

class CSilentAudio : public IAudio,
                     public core::singleton_provider<CSilentAudio, kernel_impl::IAudioManager>,
                     public core::singleton<CSilentAudio> {
public:
  core::singleton_ptr<IAudio> GetAudio() override { return {this, AliveFlag()}; }
};

class CSilentInput : public IInput,
                     public IInputInternal,
                     public IMouse,
                     public IKeyboard,
                     public core::singleton_provider<CSilentInput, kernel_impl::IInputManager>,
                     public core::singleton<CSilentInput> {
public:
  core::singleton_ptr<IInput> GetInput() override { return {this, AliveFlag()}; }
  core::singleton_ptr<IInputInternal> GetInputInternal() override { return {this, AliveFlag()}; }
  core::singleton_ptr<IMouse> GetMouse() override { return {this, AliveFlag()}; }
  core::singleton_ptr<IKeyboard> GetKeyboard() override { return {this, AliveFlag()}; }
};

}  // namespace

kernel_impl::KernelFactory FactoryWithSilentAudioAndInput() {
  kernel_impl::KernelFactory factory = kernel_impl::DefaultKernelFactory();
  factory.create_audio = [](const kernel_impl::AudioPartDesc&) {
    return core::singleton<CSilentAudio>::Create<kernel_impl::IAudioManager>();
  };
  factory.create_input = [](const kernel_impl::InputPartDesc&) {
    return core::singleton<CSilentInput>::Create<kernel_impl::IInputManager>();
  };
  return factory;
}

}  // namespace zant::demo
