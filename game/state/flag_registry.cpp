#include "game/state/flag_registry.hpp"
