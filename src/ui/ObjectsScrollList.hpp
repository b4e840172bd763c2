// The list of bodies: one ObjectSelectableButton per body in a scroll view,
// added, refreshed and removed as the bus reports creations, mergers,
// renames and deletions, with the followed body's button marked.
//
// The list subscribes when it starts, so it must start before the registry
// makes the start-up bodies. In every event the body is the GravityForce of
// the record's sender; lookups take the first button, in list order, whose
// body it is. With no member list yet (no button ever added) the list
// operations do nothing. Destroying the list only unsubscribes: the group's
// own teardown does not run.
#pragma once

#include "foundation/EventArgs.hpp"
#include "platform/ui/ScrollRect.hpp"
#include "platform/core/Template.hpp"
#include "ui/ObjectSelectableButton.hpp"
#include "ui/ScrollButtons.hpp"

namespace accretion {

class GravityForce;

class ObjectsScrollList final : public ScrollButtons {
  ACCRETION_COMPONENT(ObjectsScrollList)

 public:
  // Builds one list button whose root object carries an ObjectSelectableButton
  // with its references filled.
  platform::ObjectTemplate buttonTemplate;
  platform::Ref<platform::ScrollRect> scrollRect;

  void HandleOnCreatedObject(const EventArgs* args);
  void HandleOnDestroyedObject(const EventArgs* args);
  void HandleOnFusedObjects(const EventArgs* args);
  void HandleOnDestroyedAll();
  void HandleOnRename(const EventArgs* args);
  // false: clears every marker; true: marks the followed body's button.
  void HandleOnFollow(bool follow);

  // A new, unmarked button for `body` at the end of the list, under the
  // scroll view's content; its click marks it, then follows the body.
  void AddButton(GravityForce* body);
  // Shows the sender body's current name and tier colour on its button.
  void UpdateButton(const EventArgs* args);
  void RemoveButton(GravityForce* body);
  void RemoveAllButtons();
  void SelectButton(GravityForce* body);

  void describe(nlohmann::json& out) const override;

 protected:
  void onStart() override;
  void onDestroy() override;

 private:
  // The first button whose body is `body`, or nullptr (also for no body).
  ObjectSelectableButton* findButton(const GravityForce* body) const;
};

}  // namespace accretion
