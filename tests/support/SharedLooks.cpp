// The test process's one look library.
#include "support/SharedLooks.hpp"

namespace testing_support {

const std::shared_ptr<accretion::ProceduralLooks>& sharedLooks() {
  static const auto looks = std::make_shared<accretion::ProceduralLooks>();
  return looks;
}

}  // namespace testing_support
