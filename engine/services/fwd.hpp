#pragma once

// The platform services' types by name only: including them whole brings in
// every service interface and, for the fakes, their scripting.
namespace engine {

class GamesService;
class LocalGamesService;
class PlatformServices;
class ScriptedGamesService;

} // namespace engine
