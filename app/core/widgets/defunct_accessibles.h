#pragma once

// Accessibles that outlive their widget say so, whatever the widget's kind.
//
//   answerDefunctForGoneWidgets();   // once, before the first screen
//
// GTK 3's accessibles of buttons (toggle, radio, menu, link and scale
// buttons among them), labels, entries, spin buttons, expanders, check menu
// items and windows answer no state set at all once their widget is gone,
// where every other accessible answers "defunct". The accessibility bridge
// keeps each object a screen reader has walked until the object reads
// "defunct": those never do. After the first-run tour, its card's texts and
// buttons stayed in the screen reader's cache for good, and every sweep of
// that cache logged a critical warning for each. With this, each of those
// types answers "defunct" once its widget is gone, and its own states while
// the widget lives.

namespace lumenar {

void answerDefunctForGoneWidgets();

}  // namespace lumenar
