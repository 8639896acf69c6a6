/*
 * Defines one namespace-scope accessor for each of ten resource cache interfaces; they have static
 * storage, so the whole program shares these objects.
 */
#include "resources/resources.h"

namespace zant::resources {
core::accessor<IXmlCache> xml;
core::accessor<IRenderStateCache> render_states;
core::accessor<ITextureCache> textures;
core::accessor<ISoundCache> sounds;
core::accessor<IMusicCache> musics;
core::accessor<ISpriteCache> sprites;
core::accessor<IFontCache> fonts;
core::accessor<ILocaleCache> locales;
core::accessor<IGuiCache> gui;
core::accessor<ICursorCache> cursors;
}  // namespace zant::resources
