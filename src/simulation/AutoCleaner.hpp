// Makes room when a creation finds the registry full and clean-up is on:
// deletes the lightest, the oldest or the newest registered body.
#pragma once

#include "foundation/EventArgs.hpp"
#include "platform/core/Component.hpp"

namespace accretion {

class AutoCleaner final : public platform::Component {
  ACCRETION_COMPONENT(AutoCleaner)

 public:
  void HandleOnReachedMaxCount(const EventArgs* args);
  void Clean();
  void CleanSmaller();
  void CleanFirst();
  void CleanLast();

 protected:
  void onStart() override;
  void onDestroy() override;
};

}  // namespace accretion
