#include "effects/ASpriteEffect.h"
