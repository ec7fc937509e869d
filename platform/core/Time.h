#pragma once
// The engine's clocks. Scaled time stops at time scale 0; unscaled time always runs.

namespace fp {

/// The frame length of runs on a fixed clock (headless games, tests, automation, validation).
inline constexpr float kFixedFrameTime = 1.0f / 60.0f;

struct Time {
  double time = 0;             ///< Scaled seconds since start.
  double unscaledTime = 0;     ///< Real (frame) seconds since start.
  float deltaTime = 0;         ///< Scaled length of this frame.
  float unscaledDeltaTime = 0; ///< Real length of this frame.
  float timeScale = 1;         ///< 0 freezes game time, tweens and physics.
  float fixedDeltaTime = 1.0f / 60.0f;  ///< Length of one physics step in scaled seconds.
  long frameCount = 0;         ///< Frames completed before this one.
  double fixedAccumulator = 0; ///< Scaled time not yet covered by fixed steps.
};

}  // namespace fp
