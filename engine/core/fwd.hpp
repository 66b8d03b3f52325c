#pragma once

// The core's types by name only, for headers that hold pointers or
// references to them.
namespace engine {

class Camera;
class Clock;
class Component;
class Engine;
class Log;
class Object;
class Random;
class Scene;
class SceneSystem;
class Script;
class Transform;
struct Time;

} // namespace engine
