// The resources:: accessors, one per resource cache; filled by the resource manager's
// start-up and emptied before its teardown.
#pragma once

#include "core/accessor.h"
#include "resources/ResourceCachesFwd.h"

namespace zant::resources {

extern core::accessor<IXmlCache> xml;
extern core::accessor<IRenderStateCache> render_states;
extern core::accessor<ITextureCache> textures;
extern core::accessor<ISoundCache> sounds;
extern core::accessor<IMusicCache> musics;
extern core::accessor<ISpriteCache> sprites;
extern core::accessor<IFontCache> fonts;
extern core::accessor<ILocaleCache> locales;
extern core::accessor<IGuiCache> gui;
extern core::accessor<ICursorCache> cursors;

}  // namespace zant::resources
