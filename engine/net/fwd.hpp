#pragma once

// The network layer's types by name only.
namespace engine {

class CurlHttpClient;
class HttpClient;
class ImageDecoder;
class ScriptedHttp;

} // namespace engine
