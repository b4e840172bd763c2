// The vectorised pair loop of mutual gravity.
#include "simulation/GravityKernel.hpp"

#include "platform/math/CpuClones.hpp"

#include <algorithm>
#include <cmath>

namespace accretion {

namespace {

constexpr size_t kLanes = GravityArrays::kLanes;
// Padding bodies sit far away with no mass: they neither pull nor feel a pull
// that anyone reads, and never coincide with a real body.
constexpr float kFarAway = 1.0e18f;

// Contribution of pair (i, j) to both bodies; the select keeps bodies at the
// same position from dividing by zero without a branch.
inline void pairTerm(float xi, float yi, float zi, float mi, float pi, float xj, float yj, float zj, float mj,
                     float pj, float g, float& onIx, float& onIy, float& onIz, float& onJx, float& onJy,
                     float& onJz) {
  const float dx = xi - xj;
  const float dy = yi - yj;
  const float dz = zi - zj;
  const float r2 = dx * dx + dy * dy + dz * dz;
  // G * min(mi, mj) / r^3: the unit vector's 1 / r folded in.
  const float r3 = r2 * std::sqrt(r2);
  const float s = r2 > 0.0f ? g * std::min(mi, mj) / r3 : 0.0f;
  // i is pulled towards j by j's mass (if j pulls), j towards i by i's.
  const float towardsJ = s * mj * pj;
  const float towardsI = s * mi * pi;
  onIx = -dx * towardsJ;
  onIy = -dy * towardsJ;
  onIz = -dz * towardsJ;
  onJx = dx * towardsI;
  onJy = dy * towardsI;
  onJz = dz * towardsI;
}

// Row i against every j > i, in blocks of kLanes with one partial sum per
// lane: g++ vectorises the block without reassociating floats (which it may
// not do without fast-math), and the lanes are added in a fixed order at the
// end. The padding lets the last block of a row run past the last body.
// Built for AVX2 and for plain x86-64 (see CpuClones.hpp).
ACCRETION_CPU_CLONES void pairRows(
    size_t count, const float* __restrict x, const float* __restrict y, const float* __restrict z,
    const float* __restrict mass, const float* __restrict pulls, float* __restrict ax, float* __restrict ay,
    float* __restrict az, float g) {
  for (size_t i = 0; i + 1 < count; ++i) {
    const float xi = x[i];
    const float yi = y[i];
    const float zi = z[i];
    const float mi = mass[i];
    const float pi = pulls[i];
    float sumX[kLanes] = {};
    float sumY[kLanes] = {};
    float sumZ[kLanes] = {};
    for (size_t j = i + 1; j < count; j += kLanes) {
      for (size_t k = 0; k < kLanes; ++k) {
        float onIx, onIy, onIz, onJx, onJy, onJz;
        pairTerm(xi, yi, zi, mi, pi, x[j + k], y[j + k], z[j + k], mass[j + k], pulls[j + k], g, onIx, onIy, onIz,
                 onJx, onJy, onJz);
        sumX[k] += onIx;
        sumY[k] += onIy;
        sumZ[k] += onIz;
        ax[j + k] += onJx;
        ay[j + k] += onJy;
        az[j + k] += onJz;
      }
    }
    for (size_t k = 0; k < kLanes; ++k) {
      ax[i] += sumX[k];
      ay[i] += sumY[k];
      az[i] += sumZ[k];
    }
  }
}

}  // namespace

void GravityArrays::resize(size_t count) {
  m_count = count;
  const size_t padded = count + kLanes;
  for (auto* array : {&m_x, &m_y, &m_z, &m_mass, &m_pulls, &m_ax, &m_ay, &m_az}) array->resize(padded);
  std::fill(m_ax.begin(), m_ax.end(), 0.0f);
  std::fill(m_ay.begin(), m_ay.end(), 0.0f);
  std::fill(m_az.begin(), m_az.end(), 0.0f);
  for (size_t i = count; i < padded; ++i) {
    // Spread the padding so no two padding bodies coincide either.
    m_x[i] = kFarAway * static_cast<float>(i - count + 1);
    m_y[i] = 0.0f;
    m_z[i] = 0.0f;
    m_mass[i] = 0.0f;
    m_pulls[i] = 0.0f;
  }
}

void GravityArrays::accumulateMutual(float gravConstant) {
  pairRows(m_count, m_x.data(), m_y.data(), m_z.data(), m_mass.data(), m_pulls.data(), m_ax.data(), m_ay.data(),
           m_az.data(), gravConstant);
}

// The terms vectorise; only their sum runs in list order, as the kernel's does.
ACCRETION_CPU_CLONES void GravityArrays::accelerationOfExtra(
    size_t count, const float* __restrict x, const float* __restrict y, const float* __restrict z,
    const float* __restrict mass, const float* __restrict pulls, platform::Vec3 position, float bodyMass,
    float gravConstant, float* __restrict terms, platform::Vec3& acceleration) {
  float* __restrict tx = terms;
  float* __restrict ty = terms + count;
  float* __restrict tz = terms + 2 * count;
  for (size_t i = 0; i < count; ++i) {
    float onIx, onIy, onIz;
    // Whether the extra body pulls changes only the terms on i, unread here.
    pairTerm(x[i], y[i], z[i], mass[i], pulls[i], position.x, position.y, position.z, bodyMass, 0.0f, gravConstant,
             onIx, onIy, onIz, tx[i], ty[i], tz[i]);
  }
  float ax = 0.0f;
  float ay = 0.0f;
  float az = 0.0f;
  for (size_t i = 0; i < count; ++i) {
    ax += tx[i];
    ay += ty[i];
    az += tz[i];
  }
  acceleration = {ax, ay, az};
}

}  // namespace accretion
