// The engine:: accessors, one per published interface of the engine systems; filled
// by the engine start-up stage that creates each system and emptied before its teardown.
#pragma once

#include "core/accessor.h"

namespace zant {
class ILocale;
class IText;
class IValues;
class IMedia;
class IMediaInternal;
class IPyro;
class IMagic;
class IParticles;
class IControls;
class IObservers;
class ICursor;
class ICursorInternal;
class ILoop;
}  // namespace zant

namespace zant::engine {

extern core::accessor<ILocale> locale;
extern core::accessor<IText> text;
extern core::accessor<IValues> values;
extern core::accessor<IMedia> media;
extern core::accessor<IMediaInternal> media_internal;
extern core::accessor<IPyro> pyro;
extern core::accessor<IMagic> magic;
extern core::accessor<IParticles> particles;
extern core::accessor<IControls> controls;
extern core::accessor<IObservers> observers;
extern core::accessor<ICursor> cursor;
extern core::accessor<ICursorInternal> cursor_internal;
extern core::accessor<ILoop> loop;

}  // namespace zant::engine
