// An accessible that outlives its widget, as one kept in a screen reader's
// cache does: it answers "defunct" once the widget is gone, whatever the
// widget's kind, and its own states while the widget lives.

#include <atk/atk.h>
#include <gtest/gtest.h>
#include <gtk/gtk.h>

#include <functional>
#include <string>
#include <vector>

#include "core/widgets/defunct_accessibles.h"
#include "core/widgets/selectable_chip.h"
#include "widgets/harness/widget_harness.h"

namespace lumenar {
namespace {

class DefunctAccessiblesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    LUMENAR_REQUIRE_GTK();
    answerDefunctForGoneWidgets();
  }
};

struct Kind {
  std::string name;
  std::function<GtkWidget*()> make;
  // A state the living widget's accessible has.
  AtkStateType living;
};

GtkWidget* made(GType type) { return GTK_WIDGET(g_object_new(type, nullptr)); }

GtkWidget* madeActive(GType type) {
  GtkWidget* widget = made(type);
  if (GTK_IS_TOGGLE_BUTTON(widget)) gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(widget), TRUE);
  if (GTK_IS_CHECK_MENU_ITEM(widget)) gtk_check_menu_item_set_active(GTK_CHECK_MENU_ITEM(widget), TRUE);
  return widget;
}

std::vector<Kind> kinds() {
  const auto of = [](GType type) { return [type] { return made(type); }; };
  const auto active = [](GType type) { return [type] { return madeActive(type); }; };
  return {
      {"button", of(GTK_TYPE_BUTTON), ATK_STATE_ENABLED},
      {"toggle button", active(GTK_TYPE_TOGGLE_BUTTON), ATK_STATE_CHECKED},
      {"check button", active(GTK_TYPE_CHECK_BUTTON), ATK_STATE_CHECKED},
      {"radio button", active(GTK_TYPE_RADIO_BUTTON), ATK_STATE_CHECKED},
      // Without a menu to open it is insensitive.
      {"menu button", of(GTK_TYPE_MENU_BUTTON), ATK_STATE_FOCUSABLE},
      {"link button", of(GTK_TYPE_LINK_BUTTON), ATK_STATE_ENABLED},
      {"scale button", of(GTK_TYPE_SCALE_BUTTON), ATK_STATE_ENABLED},
      {"label", of(GTK_TYPE_LABEL), ATK_STATE_ENABLED},
      {"entry", of(GTK_TYPE_ENTRY), ATK_STATE_EDITABLE},
      {"search entry", of(GTK_TYPE_SEARCH_ENTRY), ATK_STATE_EDITABLE},
      {"spin button", of(GTK_TYPE_SPIN_BUTTON), ATK_STATE_EDITABLE},
      {"expander", of(GTK_TYPE_EXPANDER), ATK_STATE_EXPANDABLE},
      {"check menu item", active(GTK_TYPE_CHECK_MENU_ITEM), ATK_STATE_CHECKED},
      {"window", of(GTK_TYPE_WINDOW), ATK_STATE_ENABLED},
      {"box", of(GTK_TYPE_BOX), ATK_STATE_ENABLED},
      // The kit's own accessible, made from the button's.
      {"selectable chip", [] { return GTK_WIDGET(Gtk::manage(new SelectableChip("KJV"))->gobj()); },
       ATK_STATE_SELECTABLE},
  };
}

// Whether the accessible's state set has the state; fails the test when
// the accessible answers no set at all.
::testing::AssertionResult hasState(AtkObject* accessible, AtkStateType state) {
  AtkStateSet* states = atk_object_ref_state_set(accessible);
  if (states == nullptr) return ::testing::AssertionFailure() << "no state set";
  const bool has = atk_state_set_contains_state(states, state) != FALSE;
  g_object_unref(states);
  if (has) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "no " << atk_state_type_get_name(state) << " state";
}

TEST_F(DefunctAccessiblesTest, EveryKindAnswersItsOwnStatesWhileItLivesAndDefunctOnceGone) {
  for (const Kind& kind : kinds()) {
    SCOPED_TRACE(kind.name);
    GtkWidget* widget = kind.make();
    g_object_ref_sink(widget);
    AtkObject* accessible = ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(widget)));
    EXPECT_TRUE(hasState(accessible, kind.living));
    EXPECT_FALSE(hasState(accessible, ATK_STATE_DEFUNCT));

    gtk_widget_destroy(widget);
    g_object_unref(widget);
    EXPECT_TRUE(hasState(accessible, ATK_STATE_DEFUNCT));
    EXPECT_FALSE(hasState(accessible, kind.living));
    g_object_unref(accessible);
  }
}

TEST_F(DefunctAccessiblesTest, ASecondCallChangesNothing) {
  answerDefunctForGoneWidgets();
  GtkWidget* label = made(GTK_TYPE_LABEL);
  g_object_ref_sink(label);
  AtkObject* accessible = ATK_OBJECT(g_object_ref(gtk_widget_get_accessible(label)));
  EXPECT_TRUE(hasState(accessible, ATK_STATE_ENABLED));
  gtk_widget_destroy(label);
  g_object_unref(label);
  EXPECT_TRUE(hasState(accessible, ATK_STATE_DEFUNCT));
  g_object_unref(accessible);
}

}  // namespace
}  // namespace lumenar
