#pragma once
// Strength of a haptic impact, as stored (0, 1, 2).
enum class HapticForce : int { Light = 0, Medium = 1, Heavy = 2 };
