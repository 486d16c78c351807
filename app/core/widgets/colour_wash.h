#pragma once

// The colour wash behind a page: CategoricalWashBackground draws the
// theme's surface with three soft glows and an optional veil of the surface
// colour, and draws its child over it. While the window is being resized
// (CategoricalWashFreeze, set by the window frame's persistence) it shows a
// picture of itself taken earlier, stretched to its area, so that no glow
// is drawn during the resize. The picture is the small image the live wash
// is drawn from, taken on the UI thread: no thread paints a wash. The
// capture rules are
// core/widgets/model/colour_wash_capture.h.
//
//   auto* freeze = Gtk::make_managed<CategoricalWashFreeze>(rootApplication);
//   persistence.signalWashFreezeChanged().connect(sigc::mem_fun(*freeze, &CategoricalWashFreeze::setFrozen));
//   ...
//   page.pack_start(*Gtk::make_managed<CategoricalWashBackground>(0.85, &tabArea));

#include <cairomm/context.h>
#include <cairomm/surface.h>
#include <gtkmm/box.h>
#include <sigc++/signal.h>

#include "core/theme/model/color_scheme.h"
#include "core/widgets/model/colour_wash_capture.h"
#include "core/widgets/widget_lifetime.h"

namespace lumenar {

// The live wash over an area: surface, glows, and the veil when above 0.
void drawCategoricalWash(const Cairo::RefPtr<Cairo::Context>& cr, const WashLook& look, const Size& size);

class CategoricalWashFreeze : public Gtk::Box {
 public:
  // child is managed; the freeze takes it.
  explicit CategoricalWashFreeze(Gtk::Widget& child, bool frozen = false);

  bool frozen() const { return frozen_; }
  // Tells the washes below only when the flag changes.
  void setFrozen(bool frozen);
  sigc::signal<void(bool)>& signalChanged() { return changed_; }

  // The nearest freeze around widget, or none.
  static CategoricalWashFreeze* nearest(Gtk::Widget& widget);
  // Its flag; false without one.
  static bool freezeOf(Gtk::Widget& widget);

 private:
  bool frozen_;
  sigc::signal<void(bool)> changed_;
};

class CategoricalWashBackground : public Gtk::Box {
 public:
  // child, when given, is managed and drawn over the wash, filling it.
  explicit CategoricalWashBackground(double surfaceVeil, Gtk::Widget* child = nullptr);
  ~CategoricalWashBackground() override;

  double surfaceVeil() const { return veil_; }
  void setSurfaceVeil(double veil);

  // What the last draw showed, and the capture state, for tests.
  CategoricalWashCapture::Draw lastDraw() const { return lastDraw_; }
  const CategoricalWashCapture& capture() const { return capture_; }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override;
  void on_hierarchy_changed(Gtk::Widget* previousToplevel) override;
  void on_style_updated() override;
  void on_map() override;
  void on_unmap() override;

 private:
  class Frames : public WashFrameScheduler {
   public:
    explicit Frames(CategoricalWashBackground& owner) : owner_(owner) {}
    void afterFrame(std::function<void()> fn) override;

   private:
    CategoricalWashBackground& owner_;
  };
  class Pictures : public WashPictureSource {
   public:
    explicit Pictures(CategoricalWashBackground& owner) : owner_(owner) {}
    void capture(std::function<void(std::optional<WashPicture>)> done) override;

   private:
    CategoricalWashBackground& owner_;
  };

  WashLook look() const;
  Size area() const;
  void followFreeze();
  void drawLive(const Cairo::RefPtr<Cairo::Context>& cr, const Size& size);
  // Makes the live image for the current look at size unless it is there;
  // false when cairo could not make it.
  bool keepLiveImage(const Size& size);
  static void paintStretched(const Cairo::RefPtr<Cairo::Context>& cr, const Cairo::RefPtr<Cairo::ImageSurface>& image,
                             const Size& size);

  double veil_;
  ColorScheme scheme_;
  CategoricalWashFreeze* freeze_ = nullptr;
  CategoricalWashCapture::Draw lastDraw_ = CategoricalWashCapture::Draw::nothing;
  // The live wash as a small image, and the look and size it was made for;
  // the same scaled up to the area, in a surface like the window's.
  Cairo::RefPtr<Cairo::ImageSurface> liveImage_;
  Cairo::RefPtr<Cairo::Surface> liveScaled_;
  WashLook liveLook_;
  Size liveSize_;
  Frames frames_{*this};
  Pictures pictures_{*this};
  CategoricalWashCapture capture_;
  Lifetime::Slot freezeListener_;
  WidgetLifetime lifetime_;
};

}  // namespace lumenar
