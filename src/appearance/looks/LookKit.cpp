// The kit's hashes, the cellular field and the crater field.
#include "appearance/looks/LookKit.hpp"

namespace accretion::looks {

namespace {

// Turns a look's name and seed into a repeatable hash, scatters random craters over a sphere, and
// adds up their shading at a map point. Craters from makeCraters go into a CraterField, whose
// constructor files them under the latitude bands they can touch. relief then tests just the
// craters in its point's band and changes nothing, so a maker can call it for every pixel.
uint32_t mixBits(uint32_t h) {
  h ^= h >> 16;
  h *= 0x7feb352dU;
  h ^= h >> 15;
  h *= 0x846ca68bU;
  h ^= h >> 16;
  return h;
}

}  // namespace

uint32_t hashName(std::string_view name, uint32_t seed) {
  uint32_t h = 2166136261U ^ mixBits(seed);
  for (char c : name) h = (h ^ static_cast<uint8_t>(c)) * 16777619U;
  return mixBits(h);
}

std::vector<Crater> makeCraters(platform::Random& random, int count, float minRadius, float maxRadius) {
  std::vector<Crater> craters;
  craters.reserve(static_cast<size_t>(count));
  for (int i = 0; i < count; ++i) {
    Crater crater;
    crater.centre = random.onUnitSphere();
    const float t = random.value();
    // Cubing t favours small radii: with limits 0.025 and 0.3, t = 0.5 gives 0.025 * 12^0.125,
    // about 0.034. minRadius must be above zero.
    crater.radius = minRadius * std::pow(maxRadius / minRadius, t * t * t);
    crater.strength = random.range(0.4f, 1.0f);
    craters.push_back(crater);
  }
  return craters;
}

CraterField::CraterField(std::vector<Crater> craters) {
  for (const Crater& crater : craters) {
    Entry entry;
    entry.crater = crater;
    // Capped at pi because the cosine rises again beyond it, which would break the comparison in
    // relief.
    entry.cosReach = std::cos(std::min(crater.radius * kReach, kPi));
    entry.east = platform::normalizedOrZero(glm::cross(platform::kUp, crater.centre));
    const float lat = std::asin(std::clamp(crater.centre.y, -1.0f, 1.0f));
    const int first = band(lat - crater.radius * kReach), last = band(lat + crater.radius * kReach);
    for (int b = first; b <= last; ++b) {
      // The index is the place the entry is about to take, so the push into m_entries must come
      // after this loop.
      m_bands[static_cast<size_t>(b)].push_back(static_cast<uint32_t>(m_entries.size()));
    }
    m_entries.push_back(entry);
  }
}

float CraterField::relief(const MapPoint& p) const {
  float total = 0.0f;
  for (uint32_t index : m_bands[static_cast<size_t>(band(p.lat))]) {
    const Entry& entry = m_entries[index];
    const float cosAngle = glm::dot(p.d, entry.crater.centre);
    if (cosAngle < entry.cosReach) continue;
    // Rounding can lift the dot product just above 1, where acos gives NaN.
    const float t = std::acos(std::min(cosAngle, 1.0f)) / entry.crater.radius;
    float r = 0.0f;
    if (t < 1.0f) {
      const float side = glm::dot(platform::normalizedOrZero(p.d - entry.crater.centre), entry.east);
      r -= 0.16f * smooth(1.0f, 0.55f, t);
      r += 0.12f * side * t * t;
    }
    const float rim = (t - 0.97f) / 0.1f;
    r += 0.14f * std::exp(-rim * rim);
    // The apron falls from 0.05 at t = 1 to 0 at kReach, so the cut-off above leaves no visible
    // step.
    if (t > 1.0f) r += 0.05f * (kReach - t) / (kReach - 1.0f);
    total += r * entry.crater.strength;
  }
  return total;
}

}  // namespace accretion::looks
