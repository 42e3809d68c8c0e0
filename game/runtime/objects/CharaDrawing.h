// The colours an invincible character is drawn in: the program's cycling colour table hands the
// character drawing the colour pair of an invincibility effect.
#pragma once

#include <cstdint>

// Fills `pair` (Direct3D diffuse colour and texture colour operation) for invincibility effect
// `effect`; false when there is none.
using InvincibleColourFn = bool (*)(int effect, int32_t pair[2]);

// Installed by the program at start-up; without one invincible characters are drawn as they are.
void SetInvincibleColourSource(InvincibleColourFn fn);
