/*
 * Defines the accessors through which the engine systems are reached; Engine.cpp sets each when
 * its system is made and resets it before destroying that system.
 */
#include "systems/engine.h"

namespace zant::engine {
core::accessor<ILocale> locale;
core::accessor<IText> text;
core::accessor<IValues> values;
core::accessor<IMedia> media;
core::accessor<IMediaInternal> media_internal;
core::accessor<IPyro> pyro;
core::accessor<IMagic> magic;
core::accessor<IParticles> particles;
core::accessor<IControls> controls;
core::accessor<IObservers> observers;
core::accessor<ICursor> cursor;
core::accessor<ICursorInternal> cursor_internal;
core::accessor<ILoop> loop;
}  // namespace zant::engine
