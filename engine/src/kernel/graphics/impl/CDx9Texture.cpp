#include "kernel/graphics/impl/CDx9Texture.h"
