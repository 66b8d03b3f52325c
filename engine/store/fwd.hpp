#pragma once

// The save store by name only.
namespace engine {

class Store;

} // namespace engine
