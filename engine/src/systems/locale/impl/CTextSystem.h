// The text system: a placeholder whose print operations only log.
#pragma once

#include "core/singleton.h"
#include "core/singleton_ptr.h"
#include "systems/IText.h"
#include "systems/locale/ITextProvider.h"

namespace zant::engine_impl {

class CTextSystem : public IText,
                    public core::singleton_provider<CTextSystem, ITextProvider>,
                    public core::singleton<CTextSystem> {
public:
  // IText
  bool Print(float x, float y, const char* text, core::variant first, core::variant second) override;
  bool Print(float x, float y, const char* text, core::variant first) override;
  bool Print(float x, float y, const char* text) override;

  // ITextProvider
  core::singleton_ptr<IText> GetText() override;
};

// Creates the text system singleton; the empty value when no object could be made.
core::singleton_ptr<ITextProvider> CreateTextSystem();

}  // namespace zant::engine_impl
