// The interface toolkit in one include, and the rules that hold across it.
//
// Building: every interface object has a RectTransform; a root object with a
// Canvas holds a tree of them (parent, children and sibling order are the
// Transform hierarchy; the last sibling is drawn on top and hit first; the
// order may change at run time). Graphics (Image, Text) draw and take hits;
// controls (Button, Toggle, Slider, ScrollRect, DragArea) act on them; layout
// groups, fitters and layout elements size and place; CanvasGroup and RectMask
// act on subtrees; an Animator moves, scales and fades a panel. One
// EventSystem per scene turns app().input() into events.
//
// Rules:
//   - Value changes: a control raises its value-changed listeners only when
//     its value really changes, whether the user or code changed it, so
//     refilling a control with the value it already shows reports nothing;
//     the ...WithoutNotify setters never report (Selectable.hpp).
//   - Layout runs in Canvas::updateLayout, only when something it reads
//     changed: before hit testing (the EventSystem, each frame), before
//     locating controls, before a scroll view clamps, and before drawing (the
//     backend). Geometry read in between is as of the last layout.
//   - Hit testing: canvases by sortingOrder from the highest; inside a canvas
//     the last sibling's subtree first, children before their parent; the
//     first active, enabled graphic with raycastTarget wins; controls that
//     are not interactable still block (EventSystem.hpp).
//   - Drags begin beyond the drag threshold and step each frame the pointer
//     moves; a drag never clicks (EventSystem.hpp).
//   - Interface animation runs on unscaled time (Animator.hpp).
#pragma once

#include "platform/Animator.hpp"
#include "platform/AnimatorController.hpp"
#include "platform/Button.hpp"
#include "platform/Canvas.hpp"
#include "platform/CanvasGroup.hpp"
#include "platform/ContentSizeFitter.hpp"
#include "platform/DragArea.hpp"
#include "platform/EventSystem.hpp"
#include "platform/Image.hpp"
#include "platform/LayoutElement.hpp"
#include "platform/LayoutGroup.hpp"
#include "platform/PointerEvents.hpp"
#include "platform/RectMask.hpp"
#include "platform/RectTransform.hpp"
#include "platform/ScrollRect.hpp"
#include "platform/Selectable.hpp"
#include "platform/Slider.hpp"
#include "platform/Text.hpp"
#include "platform/Toggle.hpp"
#include "platform/ToggleGroup.hpp"
#include "platform/UiEvent.hpp"
