#include "core/widgets/defunct_accessibles.h"

#include <atk/atk.h>
#include <gtk/gtk-a11y.h>
#include <gtk/gtk.h>

#include <array>
#include <cstddef>
#include <utility>

namespace lumenar {

namespace {

using StatesFunction = AtkStateSet* (*)(AtkObject*);

constexpr std::size_t kTypes = 12;

// The types whose answer is no state set once the widget is gone. A type
// that answers in its own way is listed after the type it is made from.
std::array<GType, kTypes> typesAnsweringNothing() {
  return {GTK_TYPE_BUTTON_ACCESSIBLE,
          GTK_TYPE_TOGGLE_BUTTON_ACCESSIBLE,
          GTK_TYPE_RADIO_BUTTON_ACCESSIBLE,
          GTK_TYPE_MENU_BUTTON_ACCESSIBLE,
          GTK_TYPE_LINK_BUTTON_ACCESSIBLE,
          GTK_TYPE_SCALE_BUTTON_ACCESSIBLE,
          GTK_TYPE_LABEL_ACCESSIBLE,
          GTK_TYPE_ENTRY_ACCESSIBLE,
          GTK_TYPE_SPIN_BUTTON_ACCESSIBLE,
          GTK_TYPE_EXPANDER_ACCESSIBLE,
          GTK_TYPE_CHECK_MENU_ITEM_ACCESSIBLE,
          GTK_TYPE_WINDOW_ACCESSIBLE};
}

// Each type's own answer, called while its widget lives.
std::array<StatesFunction, kTypes> ownAnswers{};

AtkStateSet* defunctStates() {
  AtkStateSet* states = atk_state_set_new();
  atk_state_set_add_state(states, ATK_STATE_DEFUNCT);
  return states;
}

// One function per type: a type's own answer may call the answer of the
// type it is made from, which must then be that type's, not its own again.
template <std::size_t N>
AtkStateSet* statesOrDefunct(AtkObject* object) {
  if (gtk_accessible_get_widget(GTK_ACCESSIBLE(object)) == nullptr) return defunctStates();
  return ownAnswers[N](object);
}

template <std::size_t N>
void answerDefunct(GType type) {
  // The class stays referenced: its answer is replaced for the process.
  auto* klass = ATK_OBJECT_CLASS(g_type_class_ref(type));
  ownAnswers[N] = klass->ref_state_set;
  klass->ref_state_set = &statesOrDefunct<N>;
}

template <std::size_t... N>
void answerDefunctForEach(const std::array<GType, kTypes>& types, std::index_sequence<N...>) {
  (answerDefunct<N>(types[N]), ...);
}

}  // namespace

void answerDefunctForGoneWidgets() {
  static const bool done = [] {
    answerDefunctForEach(typesAnsweringNothing(), std::make_index_sequence<kTypes>());
    return true;
  }();
  (void)done;
}

}  // namespace lumenar
