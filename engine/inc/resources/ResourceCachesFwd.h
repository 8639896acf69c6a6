// The ten resource cache interfaces by name, for headers that only pass them around.
#pragma once

namespace zant {
class IXmlCache;
class IRenderStateCache;
class ITextureCache;
class ISoundCache;
class IMusicCache;
class ISpriteCache;
class IFontCache;
class ILocaleCache;
class IGuiCache;
class ICursorCache;
}  // namespace zant
