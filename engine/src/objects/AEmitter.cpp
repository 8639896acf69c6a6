/*
 * Builds an emitter as an AGfxObject with zero transparency, zoom and angle and no observer; a
 * null alias becomes empty.
 */
#include "objects/AEmitter.h"

namespace zant {

AEmitter::AEmitter(const char* alias, float x, float y)
    : AGfxObject(x, y, 0.0f, 0.0f, 0.0f, 0.0f, nullptr), _alias(alias ? alias : "") {}

AEmitter::AEmitter(const std::string& alias, float x, float y)
    : AGfxObject(x, y, 0.0f, 0.0f, 0.0f, 0.0f, nullptr), _alias(alias) {}

}  // namespace zant
