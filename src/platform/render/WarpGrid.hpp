// The warp grid: a spring-mass lattice behind the bodies that heavy objects dent and tint.
//
// Layout: columns x rows points in the world xz plane through the object's
// position (the object's rotation and scale are ignored: the grid is a
// backdrop that never turns), centred on it, `spacing` apart; column c runs
// along +x, row r along +z, and point (c, r) has index r * columns + c. The
// lattice is made from the settings when the component is created, and again
// by rebuild(); the spring constants, colours and clamp are read every step.
//
// Dynamics: each point's displacement from its rest position is pulled back by
// `stiffness`, towards its four neighbours' displacements by
// `neighbourStiffness`, slowed by `damping`, and limited to `maxDisplacement`
// (a point reaching the limit loses its outward speed, so no strength can
// blow the lattice apart). The outermost ring of points is anchored, which
// keeps the outline still. Forces given during a frame act over the next step
// and are then dropped, so a body pushes for as long as it keeps calling.
//
// Time: every frame (after the updates, so the pushes of all onUpdate calls
// are in) the grid advances by the frame's game time in equal sub-steps of at
// most kMaxSubStep, at most settings.maxSubSteps of them; game time beyond
// that is dropped, which only slows the ripples under heavy fast-forward. The
// step is not a fixed one carried over between frames because a frame shorter
// than the step would then lose its pushes. A paused clock (time scale 0)
// freezes the grid, colours included.
//
// Colour: a push with a colour blends the points it reaches towards that
// colour by the push's falloff; colours relax back to `baseColor` at
// `colorRelaxRate` (the remaining difference falls by exp(-rate * t)).
//
// Work: only what can change is computed, with the same results as a full
// pass. Each row keeps the span of columns that are off rest (a displacement
// or speed other than zero) and the span its pushes reached; a step works on
// those spans grown by one point each way and by the rows above and below,
// so a grid at rest costs next to nothing. Colours of a row that the last
// relaxation left unchanged are skipped while the relaxation factor stays.
// The kernels have an AVX2 build chosen at load time; without fused
// multiply-adds it computes exactly what the plain x86-64 build does.
//
// Drawing: positions() are world positions of the last step, colors() the
// points' colours; the backend joins each point to its right and upper
// neighbours, colouring the lines with the point colours times lineColor.
#pragma once

#include "platform/core/Component.hpp"
#include "platform/math/Math.hpp"

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

namespace platform {

class Scene;

struct WarpGridSettings {
  int columns = 96;   // 2 .. kMaxSide
  int rows = 64;      // 2 .. kMaxSide
  float spacing = 6;  // world units between neighbours
  // Tuned so that a push of strength 50 and radius 40 holds a dent of about
  // 4 units (two thirds of the spacing) and the grid settles within about
  // 1.5 s of the push ending, overshooting by less than 1%.
  float stiffness = 4;            // 1/s^2, towards the rest position
  float neighbourStiffness = 10;  // 1/s^2, towards the neighbours' displacement
  float damping = 4;              // 1/s
  float maxDisplacement = 12;     // world units
  float colorRelaxRate = 1.5f;    // 1/s
  int maxSubSteps = 4;
  Color baseColor{0.16f, 0.24f, 0.55f, 0.55f};  // rest colour of the points
  Color lineColor{1.0f};                        // tint of every line
  float lineWidth = 1.5f;                       // pixels, a hint for the backend
};

class WarpGrid final : public Component {
  ACCRETION_COMPONENT(WarpGrid)

 public:
  static constexpr int kMaxSide = 1024;
  static constexpr float kMaxSubStep = 1.0f / 60.0f;

  ~WarpGrid() override;

  WarpGridSettings settings;

  // The first grid of `scene` (in the order grids were added) that is enabled
  // on an active object, or nullptr.
  static WarpGrid* findInstance(const Scene& scene);
  // The same for the current application's loaded scene.
  static WarpGrid* findInstance();

  // Pushes every point whose rest position lies within `radius` of
  // `worldPosition` (distances measured in the grid plane, so a body above the
  // grid still pushes it) away from that position along the plane, with an
  // acceleration of `strength` at the position falling linearly to zero at
  // `radius`. A negative strength pulls. With `hasColor` the points' colours
  // blend towards `color` by the same falloff. Ignored while the grid is not
  // active and enabled, and for a non-finite position, strength or force, or
  // a radius <= 0; strengths beyond 1e20 count as 1e20.
  void addRadialForce(Vec3 worldPosition, float strength, float radius, Color color, bool hasColor);
  // The same reach and falloff, accelerating the points along `force` (world axes).
  void addDirectionalForce(Vec3 worldPosition, Vec3 force, float radius, Color color, bool hasColor);

  // Advances the grid by `seconds` of game time (the component does so each
  // frame) and drops the forces given so far.
  void simulate(float seconds);
  // Makes the lattice afresh from the settings, every point at rest in the base colour.
  void rebuild();

  int columns() const { return m_columns; }
  int rows() const { return m_rows; }
  float spacing() const { return m_spacing; }
  // World position of point (column, row) at rest (with the object where it was at the last step).
  Vec3 restPosition(int column, int row) const;
  // Written when first read after a step (a run that draws nothing never pays for them).
  std::span<const Vec3> positions() const {
    writePositions();
    return m_positions;
  }
  std::span<const Color> colors() const { return m_colors; }
  // Length of the largest displacement, in world units.
  float largestDisplacement() const;

  void describe(nlohmann::json& out) const override;

 protected:
  void onAttach() override;
  void onCreate() override;
  void onAfterUpdate() override;

 private:
  // The block of points whose rest positions may lie within reach of a push.
  struct Reach {
    int firstColumn = 0, lastColumn = -1;
    int firstRow = 0, lastRow = -1;
    float x = 0, z = 0;  // the push's position relative to the grid's centre
    float inverseRadius = 0;
  };
  // False when nothing can be reached (or the push is to be ignored).
  bool reach(Vec3 worldPosition, float radius, Reach& out) const;
  size_t index(int column, int row) const {
    return static_cast<size_t>(row) * static_cast<size_t>(m_columns) + static_cast<size_t>(column);
  }
  float restX(int column) const {
    return (static_cast<float>(column) - 0.5f * static_cast<float>(m_columns - 1)) * m_spacing;
  }
  float restZ(int row) const { return (static_cast<float>(row) - 0.5f * static_cast<float>(m_rows - 1)) * m_spacing; }
  // Columns [first, last] of one row; empty when first > last.
  struct Span {
    int first = 1;
    int last = 0;
    bool empty() const { return first > last; }
    void add(int from, int to) {
      if (from > to) return;
      if (empty()) {
        first = from;
        last = to;
      } else {
        first = std::min(first, from);
        last = std::max(last, to);
      }
    }
  };
  void step(float h);
  void relaxColors(float relax);
  void clearForces();
  void writePositions() const;

  int m_columns = 0;
  int m_rows = 0;
  float m_spacing = 1;
  Vec3 m_origin{0.0f};  // the object's position at the last step
  // One array per axis, so that the step's loops run over contiguous floats.
  std::vector<float> m_dx, m_dy, m_dz;  // displacement from rest
  std::vector<float> m_vx, m_vy, m_vz;  // velocity
  std::vector<float> m_fx, m_fy, m_fz;  // acceleration given by this frame's forces
  std::vector<float> m_falloff;         // one row of a push's falloffs, for its colour blend
  std::vector<Span> m_offRest;          // per row: the points whose displacement or speed is not zero
  std::vector<Span> m_pushed;           // per row: the points this frame's pushes reached
  std::vector<Span> m_stepped;          // per row: the points the current sub-step works on
  std::vector<float> m_settledRelax;    // per row: a relaxation factor that left its colours as they are, or -1
  // The positions are a cache of the displacements, brought up to date when read.
  mutable std::vector<uint8_t> m_moved;  // per row: displaced since the positions were last written
  mutable Vec3 m_writtenOrigin{0.0f};
  mutable bool m_positionsCurrent = false;
  Color m_relaxBase{-1.0f};  // the base colour the settled rows relaxed towards
  mutable std::vector<Vec3> m_positions;
  std::vector<Color> m_colors;
};

}  // namespace platform
