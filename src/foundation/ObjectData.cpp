// Display name record.
#include "foundation/ObjectData.hpp"

#include <nlohmann/json.hpp>

namespace accretion {

void ObjectData::describe(nlohmann::json& out) const { out["name"] = name; }

}  // namespace accretion
