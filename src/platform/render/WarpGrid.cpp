// The warp grid's pushes and spring steps over structure-of-arrays lattices.
#include "platform/render/WarpGrid.hpp"

#include "platform/core/Runtime.hpp"
#include "platform/math/CpuClones.hpp"
#include "platform/render/RenderWorld.hpp"
#include "platform/core/Describe.hpp"
#include "platform/core/Scene.hpp"
#include "platform/core/Transform.hpp"

#include <algorithm>
#include <cmath>
#include <tuple>

namespace platform {

namespace {

// Keeps the clamp's division defined when the limit is set to zero.
constexpr float kSmallestLimit = 1e-6f;
// Displacements and speeds below this are set to zero: a settling grid would
// otherwise decay into denormal floats, which are many times slower to
// compute with, and stay there.
constexpr float kRest = 1e-12f;
// Pushes are bounded so that sums of them stay finite, and distances so that
// dividing by them does: a point nearer than kNearest to a radial push is
// pushed as if it were that far away.
constexpr float kStrongest = 1e20f;
constexpr float kNearest = 1e-6f;

// The kernels below run over one row of points. They are free functions of
// plain pointers and values so that g++ knows nothing aliases and vectorises
// them; dx0 is the first point's rest x relative to the push. Each has an
// AVX2 build beside the plain one; -ffp-contract=off keeps both to the same
// roundings (no fused multiply-add), so either gives the same bytes.
#define ACCRETION_GRID_KERNEL ACCRETION_CPU_CLONES

// Also leaves each point's falloff in `falloff`, for the colour blend.
ACCRETION_GRID_KERNEL void pushRadialRow(float* __restrict fx, float* __restrict fz, float* __restrict falloff, int count, float dx0,
                   float spacing, float dz, float inverseRadius, float strength) {
  for (int j = 0; j < count; ++j) {
    const float dx = dx0 + spacing * static_cast<float>(j);
    const float distance = std::sqrt(dx * dx + dz * dz);
    const float share = std::max(0.0f, 1.0f - distance * inverseRadius);
    // A point exactly at the centre has no direction away from it: dx and dz are 0 there.
    const float scale = strength * share / std::max(distance, kNearest);
    fx[j] += dx * scale;
    fz[j] += dz * scale;
    falloff[j] = share;
  }
}

ACCRETION_GRID_KERNEL void pushDirectionalRow(float* __restrict fx, float* __restrict fy, float* __restrict fz, float* __restrict falloff,
                        int count, float dx0, float spacing, float dz, float inverseRadius, Vec3 force) {
  for (int j = 0; j < count; ++j) {
    const float dx = dx0 + spacing * static_cast<float>(j);
    const float share = std::max(0.0f, 1.0f - std::sqrt(dx * dx + dz * dz) * inverseRadius);
    fx[j] += force.x * share;
    fy[j] += force.y * share;
    fz[j] += force.z * share;
    falloff[j] = share;
  }
}

ACCRETION_GRID_KERNEL void tintRow(Color* __restrict colors, const float* __restrict falloff, int count, Color color) {
  for (int j = 0; j < count; ++j) colors[j] += (color - colors[j]) * falloff[j];
}

// Relaxes `count` colours towards `base`; false when none of them changed.
ACCRETION_GRID_KERNEL bool relaxRow(Color* __restrict colors, size_t count, Color base, float relax) {
  bool changed = false;
  for (size_t j = 0; j < count; ++j) {
    const Color before = colors[j];
    colors[j] += (base - before) * relax;
    changed |= colors[j] != before;
  }
  return changed;
}

// The span of points in [first, last] whose value in any of the arrays is not zero.
void nonZeroSpan(const float* const* arrays, int count, int first, int last, int& outFirst, int& outLast) {
  const auto nonZero = [&](int i) {
    for (int a = 0; a < count; ++a) {
      if (arrays[a][i] != 0.0f) return true;
    }
    return false;
  };
  outFirst = first;
  while (outFirst <= last && !nonZero(outFirst)) ++outFirst;
  outLast = last;
  while (outLast >= outFirst && !nonZero(outLast)) --outLast;
}

// v += h a for the `count` points from `d`, `v` and `f`; `previous` and `next`
// are the same points of the rows below and above.
ACCRETION_GRID_KERNEL void accelerateRow(const float* __restrict d, const float* __restrict previous,
                                         const float* __restrict next, float* __restrict v,
                                         const float* __restrict f, size_t count, float h, float k, float kn,
                                         float c) {
  const float* left = d - 1;
  const float* right = d + 1;
  for (size_t i = 0; i < count; ++i) {
    const float laplacian = left[i] + right[i] + previous[i] + next[i] - 4.0f * d[i];
    v[i] += h * (f[i] - k * d[i] - c * v[i] + kn * laplacian);
  }
}

// d += h v for `count` points, held within `limit`.
ACCRETION_GRID_KERNEL void moveRowClamped(float* __restrict dx, float* __restrict dy, float* __restrict dz,
                                          float* __restrict vx, float* __restrict vy, float* __restrict vz,
                                          size_t count, float h, float limit) {
  const float inverseLimitSquared = 1.0f / (limit * limit);
  for (size_t i = 0; i < count; ++i) {
    float x = dx[i] + h * vx[i];
    float y = dy[i] + h * vy[i];
    float z = dz[i] + h * vz[i];
    // Without branches, so that the loop vectorises: scale is 1 within the
    // limit, and the cut is 0 there.
    const float length = std::sqrt(x * x + y * y + z * z);
    const float scale = std::min(1.0f, limit / std::max(length, kSmallestLimit));
    x *= scale;
    y *= scale;
    z *= scale;
    // At the limit the point keeps only the part of its velocity that does not point further out.
    const float outward = std::max(vx[i] * x + vy[i] * y + vz[i] * z, 0.0f);
    const float cut = (scale < 1.0f ? outward : 0.0f) * inverseLimitSquared;
    const float ux = vx[i] - cut * x;
    const float uy = vy[i] - cut * y;
    const float uz = vz[i] - cut * z;
    vx[i] = std::abs(ux) < kRest ? 0.0f : ux;
    vy[i] = std::abs(uy) < kRest ? 0.0f : uy;
    vz[i] = std::abs(uz) < kRest ? 0.0f : uz;
    dx[i] = std::abs(x) < kRest ? 0.0f : x;
    dy[i] = std::abs(y) < kRest ? 0.0f : y;
    dz[i] = std::abs(z) < kRest ? 0.0f : z;
  }
}

// Whether any of `count` points would move to a squared length of `threshold` or more.
ACCRETION_GRID_KERNEL bool movesNearTheLimit(const float* __restrict dx, const float* __restrict dy,
                                             const float* __restrict dz, const float* __restrict vx,
                                             const float* __restrict vy, const float* __restrict vz, size_t count,
                                             float h, float threshold) {
  int near = 0;
  for (size_t i = 0; i < count; ++i) {
    const float x = dx[i] + h * vx[i];
    const float y = dy[i] + h * vy[i];
    const float z = dz[i] + h * vz[i];
    near |= x * x + y * y + z * z >= threshold ? 1 : 0;
  }
  return near != 0;
}

// moveRowClamped for points that all stay clearly within the limit: there
// the scale is exactly 1 and the cut 0, so the same values come out without
// the root and the division (velocities that are zero come out as +0 both
// ways: anything below kRest is flushed to +0).
ACCRETION_GRID_KERNEL void moveRowFree(float* __restrict dx, float* __restrict dy, float* __restrict dz,
                                       float* __restrict vx, float* __restrict vy, float* __restrict vz, size_t count,
                                       float h) {
  for (size_t i = 0; i < count; ++i) {
    const float x = dx[i] + h * vx[i];
    const float y = dy[i] + h * vy[i];
    const float z = dz[i] + h * vz[i];
    vx[i] = std::abs(vx[i]) < kRest ? 0.0f : vx[i];
    vy[i] = std::abs(vy[i]) < kRest ? 0.0f : vy[i];
    vz[i] = std::abs(vz[i]) < kRest ? 0.0f : vz[i];
    dx[i] = std::abs(x) < kRest ? 0.0f : x;
    dy[i] = std::abs(y) < kRest ? 0.0f : y;
    dz[i] = std::abs(z) < kRest ? 0.0f : z;
  }
}

void moveRow(float* dx, float* dy, float* dz, float* vx, float* vy, float* vz, size_t count, float h, float limit) {
  // Below 0.99 of the limit squared, the rounded length is below the limit
  // and limit / length rounds to 1 or more: the clamp does nothing.
  if (movesNearTheLimit(dx, dy, dz, vx, vy, vz, count, h, 0.99f * limit * limit)) {
    moveRowClamped(dx, dy, dz, vx, vy, vz, count, h, limit);
  } else {
    moveRowFree(dx, dy, dz, vx, vy, vz, count, h);
  }
}

}  // namespace

WarpGrid::~WarpGrid() { app().renderWorld().warpGrids.remove(*this); }

void WarpGrid::onAttach() { app().renderWorld().warpGrids.add(*this); }

void WarpGrid::onCreate() { rebuild(); }

void WarpGrid::onAfterUpdate() { simulate(app().time().deltaTime()); }

WarpGrid* WarpGrid::findInstance(const Scene& scene) {
  for (WarpGrid* grid : scene.app().renderWorld().warpGrids) {
    if (&grid->scene() == &scene && grid->isActiveAndEnabled()) return grid;
  }
  return nullptr;
}

WarpGrid* WarpGrid::findInstance() {
  Runtime* app = Runtime::current();
  if (!app || !app->scene()) return nullptr;
  return findInstance(*app->scene());
}

void WarpGrid::rebuild() {
  m_columns = std::clamp(settings.columns, 2, kMaxSide);
  m_rows = std::clamp(settings.rows, 2, kMaxSide);
  m_spacing = std::isfinite(settings.spacing) && settings.spacing > 0.0f ? settings.spacing : 1.0f;
  m_origin = transform().position();
  const auto count = static_cast<size_t>(m_columns) * static_cast<size_t>(m_rows);
  for (std::vector<float>* axis : {&m_dx, &m_dy, &m_dz, &m_vx, &m_vy, &m_vz, &m_fx, &m_fy, &m_fz}) {
    axis->assign(count, 0.0f);
  }
  m_colors.assign(count, settings.baseColor);
  m_falloff.assign(static_cast<size_t>(m_columns), 0.0f);
  const auto rows = static_cast<size_t>(m_rows);
  m_offRest.assign(rows, Span{});
  m_pushed.assign(rows, Span{});
  m_stepped.assign(rows, Span{});
  m_settledRelax.assign(rows, -1.0f);
  m_moved.assign(rows, 1);
  m_positions.resize(count);
  m_writtenOrigin = m_origin;
  m_positionsCurrent = false;
}

Vec3 WarpGrid::restPosition(int column, int row) const { return m_origin + Vec3{restX(column), 0.0f, restZ(row)}; }

bool WarpGrid::reach(Vec3 worldPosition, float radius, Reach& out) const {
  if (m_columns == 0 || !isActiveAndEnabled()) return false;
  if (!(radius > 0.0f) || !std::isfinite(radius) || !std::isfinite(worldPosition.x) ||
      !std::isfinite(worldPosition.z)) {
    return false;
  }
  out.x = worldPosition.x - m_origin.x;
  out.z = worldPosition.z - m_origin.z;
  out.inverseRadius = 1.0f / radius;
  // Index ranges of the bounding square, clamped as floats so that a huge
  // radius or a far position never overflows the conversion to int.
  const auto range = [&](float centre, int count, int& first, int& last) {
    const float middle = 0.5f * static_cast<float>(count - 1);
    const float top = static_cast<float>(count - 1);
    const float lo = std::ceil((centre - radius) / m_spacing + middle);
    const float hi = std::floor((centre + radius) / m_spacing + middle);
    first = static_cast<int>(std::clamp(lo, 0.0f, top));
    last = static_cast<int>(std::clamp(hi, 0.0f, top));
    return lo <= top && hi >= 0.0f && first <= last;
  };
  return range(out.x, m_columns, out.firstColumn, out.lastColumn) && range(out.z, m_rows, out.firstRow, out.lastRow);
}

void WarpGrid::addRadialForce(Vec3 worldPosition, float strength, float radius, Color color, bool hasColor) {
  Reach block;
  if (!reach(worldPosition, radius, block) || !std::isfinite(strength)) return;
  strength = std::clamp(strength, -kStrongest, kStrongest);
  const int count = block.lastColumn - block.firstColumn + 1;
  const float dx0 = restX(block.firstColumn) - block.x;
  for (int row = block.firstRow; row <= block.lastRow; ++row) {
    const size_t first = index(block.firstColumn, row);
    pushRadialRow(&m_fx[first], &m_fz[first], m_falloff.data(), count, dx0, m_spacing, restZ(row) - block.z,
                  block.inverseRadius, strength);
    m_pushed[static_cast<size_t>(row)].add(block.firstColumn, block.lastColumn);
    if (hasColor) {
      tintRow(&m_colors[first], m_falloff.data(), count, color);
      m_settledRelax[static_cast<size_t>(row)] = -1.0f;
    }
  }
}

void WarpGrid::addDirectionalForce(Vec3 worldPosition, Vec3 force, float radius, Color color, bool hasColor) {
  Reach block;
  if (!reach(worldPosition, radius, block) || !std::isfinite(force.x + force.y + force.z)) return;
  force = glm::clamp(force, Vec3{-kStrongest}, Vec3{kStrongest});
  const int count = block.lastColumn - block.firstColumn + 1;
  const float dx0 = restX(block.firstColumn) - block.x;
  for (int row = block.firstRow; row <= block.lastRow; ++row) {
    const size_t first = index(block.firstColumn, row);
    pushDirectionalRow(&m_fx[first], &m_fy[first], &m_fz[first], m_falloff.data(), count, dx0, m_spacing,
                       restZ(row) - block.z, block.inverseRadius, force);
    m_pushed[static_cast<size_t>(row)].add(block.firstColumn, block.lastColumn);
    if (hasColor) {
      tintRow(&m_colors[first], m_falloff.data(), count, color);
      m_settledRelax[static_cast<size_t>(row)] = -1.0f;
    }
  }
}

void WarpGrid::simulate(float seconds) {
  if (m_columns == 0) return;
  m_origin = transform().position();
  if (seconds > 0.0f && std::isfinite(seconds)) {
    // The small tolerance keeps a frame of exactly one sub-step from counting as two.
    const float wanted = std::ceil(seconds / kMaxSubStep - 1e-3f);
    const int steps = static_cast<int>(std::clamp(wanted, 1.0f, static_cast<float>(std::max(settings.maxSubSteps, 1))));
    const float h = std::min(seconds / static_cast<float>(steps), kMaxSubStep);
    for (int i = 0; i < steps; ++i) step(h);

    relaxColors(1.0f - std::exp(-std::max(settings.colorRelaxRate, 0.0f) * seconds));
  }
  clearForces();
  m_positionsCurrent = false;
}

void WarpGrid::relaxColors(float relax) {
  const Color base = settings.baseColor;
  if (base != m_relaxBase) {
    m_relaxBase = base;
    std::fill(m_settledRelax.begin(), m_settledRelax.end(), -1.0f);
  }
  const size_t columns = static_cast<size_t>(m_columns);
  for (size_t row = 0; row < m_settledRelax.size(); ++row) {
    // The same factor on the same colours gives the same colours again.
    if (m_settledRelax[row] == relax) continue;
    const bool changed = relaxRow(&m_colors[row * columns], columns, base, relax);
    m_settledRelax[row] = changed ? -1.0f : relax;
  }
}

void WarpGrid::clearForces() {
  for (size_t row = 0; row < m_pushed.size(); ++row) {
    Span& pushed = m_pushed[row];
    if (pushed.empty()) continue;
    const size_t first = index(pushed.first, static_cast<int>(row));
    const auto count = static_cast<std::ptrdiff_t>(pushed.last - pushed.first + 1);
    for (std::vector<float>* axis : {&m_fx, &m_fy, &m_fz}) {
      std::fill_n(axis->begin() + static_cast<std::ptrdiff_t>(first), count, 0.0f);
    }
    pushed = Span{};
  }
}

void WarpGrid::step(float h) {
  const size_t columns = static_cast<size_t>(m_columns);
  const float k = settings.stiffness;
  const float kn = settings.neighbourStiffness;
  const float c = settings.damping;
  const float limit = std::max(settings.maxDisplacement, kSmallestLimit);
  // A point stays exactly at rest (zero displacement, zero speed) while it has
  // no push and it and its four neighbours are at rest: every term of its
  // update is zero. So a row's work is its own off-rest points grown by one
  // each way, those of the rows above and below, and its pushes; the anchored
  // outer ring is never worked on.
  const auto span = [&](int row) {
    Span work;
    const Span& own = m_offRest[static_cast<size_t>(row)];
    if (!own.empty()) work.add(own.first - 1, own.last + 1);
    work.add(m_offRest[static_cast<size_t>(row - 1)].first, m_offRest[static_cast<size_t>(row - 1)].last);
    work.add(m_offRest[static_cast<size_t>(row + 1)].first, m_offRest[static_cast<size_t>(row + 1)].last);
    const Span& pushed = m_pushed[static_cast<size_t>(row)];
    work.add(pushed.first, pushed.last);
    work.first = std::max(work.first, 1);
    work.last = std::min(work.last, m_columns - 2);
    return work;
  };
  const auto move = [&](int row) {
    const Span work = m_stepped[static_cast<size_t>(row)];
    if (work.empty()) return;
    const size_t first = index(work.first, row);
    moveRow(&m_dx[first], &m_dy[first], &m_dz[first], &m_vx[first], &m_vy[first], &m_vz[first],
            static_cast<size_t>(work.last - work.first + 1), h, limit);
    m_moved[static_cast<size_t>(row)] = 1;
    // Off rest now: what was off rest outside the work (nothing), and what the work left off rest.
    const size_t base = index(0, row);
    const float* arrays[] = {&m_dx[base], &m_dy[base], &m_dz[base], &m_vx[base], &m_vy[base], &m_vz[base]};
    Span& offRest = m_offRest[static_cast<size_t>(row)];
    nonZeroSpan(arrays, 6, work.first, work.last, offRest.first, offRest.last);
  };
  // Each point's velocity changes with the displacements of the previous
  // sub-step, its own and its neighbours'. Row r - 1 is moved right after row
  // r is accelerated: no row still to be accelerated reads it, and its data
  // is still in cache.
  for (int row = 1; row + 1 < m_rows; ++row) {
    const Span work = span(row);
    m_stepped[static_cast<size_t>(row)] = work;
    if (!work.empty()) {
      const size_t first = index(work.first, row);
      const auto count = static_cast<size_t>(work.last - work.first + 1);
      for (auto [d, v, f] : {std::tuple{&m_dx, &m_vx, &m_fx}, std::tuple{&m_dy, &m_vy, &m_fy},
                             std::tuple{&m_dz, &m_vz, &m_fz}}) {
        const float* at = d->data() + first;
        accelerateRow(at, at - columns, at + columns, v->data() + first, f->data() + first, count, h, k, kn, c);
      }
    }
    if (row > 1) move(row - 1);
  }
  if (m_rows > 2) move(m_rows - 2);
}

void WarpGrid::writePositions() const {
  if (m_positionsCurrent) return;
  m_positionsCurrent = true;
  // Only rows that moved, unless the whole grid did.
  const bool everyRow = m_origin != m_writtenOrigin;
  m_writtenOrigin = m_origin;
  for (int row = 0; row < m_rows; ++row) {
    if (!everyRow && !m_moved[static_cast<size_t>(row)]) continue;
    m_moved[static_cast<size_t>(row)] = 0;
    const float z = m_origin.z + restZ(row);
    const size_t base = static_cast<size_t>(row) * static_cast<size_t>(m_columns);
    for (int column = 0; column < m_columns; ++column) {
      const size_t i = base + static_cast<size_t>(column);
      m_positions[i] = Vec3{m_origin.x + restX(column) + m_dx[i], m_origin.y + m_dy[i], z + m_dz[i]};
    }
  }
}

float WarpGrid::largestDisplacement() const {
  float largest = 0.0f;
  for (size_t i = 0; i < m_dx.size(); ++i) {
    largest = std::max(largest, m_dx[i] * m_dx[i] + m_dy[i] * m_dy[i] + m_dz[i] * m_dz[i]);
  }
  return std::sqrt(largest);
}

void WarpGrid::describe(nlohmann::json& out) const {
  out["columns"] = m_columns;
  out["rows"] = m_rows;
  out["spacing"] = jsonValue(m_spacing);
  out["largestDisplacement"] = jsonValue(largestDisplacement());
}

}  // namespace platform
