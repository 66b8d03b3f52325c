#pragma once

namespace engine {

// Frame clock. Scaled values follow `scale`; unscaled ones follow real time.
struct Time {
    static constexpr float k_fixed_delta = 0.02f;

    float delta = 0.0f;
    float unscaled_delta = 0.0f;
    float fixed_delta = k_fixed_delta;
    double since_start = 0.0;
    double unscaled_since_start = 0.0;
    float scale = 1.0f;
    long frame_count = 0;
    bool in_fixed_step = false;

    // The step that hooks running now should use: the fixed step inside a physics step.
    float step_delta() const { return in_fixed_step ? fixed_delta : delta; }
};

} // namespace engine
