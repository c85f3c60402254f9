#pragma once
// Placeholder: a scene's 2D physics world.
namespace engine {

class Scene;

class PhysicsWorld {
 public:
  explicit PhysicsWorld(Scene& scene) : scene_(scene) {}
  // One physics step of `seconds`; contacts are collected, not dispatched.
  void step(float seconds);
  // Delivers the contact notifications collected by the last step.
  void dispatchContacts();

 private:
  Scene& scene_;
};

}  // namespace engine
