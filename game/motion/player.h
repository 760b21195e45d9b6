#pragma once
// Marks the player's object in scene data; it has no behaviour of its own.
#include "engine/core/component.h"

class Player : public engine::Component {};
