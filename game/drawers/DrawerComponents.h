#pragma once
// The alternative path drawers and the lab that shows them, registered for the scene loader.
namespace game {

/// Registers DrawPath, DrawLine, LineDraw, PathCreator and DrawingLab (safe to call more than once).
void registerDrawerComponents();

}  // namespace game
