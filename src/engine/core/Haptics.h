#pragma once
// Haptic feedback: short impacts of three strengths. The window uses a game controller's rumble;
// headless runs feel nothing; tests record.
namespace engine {

enum class HapticStrength { Light, Medium, Heavy };

class Haptics {
 public:
  virtual ~Haptics() = default;
  virtual void impact(HapticStrength strength) = 0;
};

}  // namespace engine
