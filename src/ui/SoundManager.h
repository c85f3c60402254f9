#pragma once
// The game's sound sources. Empty until the sound work: the spine only holds a reference.
#include "engine/Component.h"

class SoundManager : public engine::Component {};
