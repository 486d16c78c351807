/*
 * Builds the compact dialog about one edition and keeps it in step with what the reader picks.
 * EditionInfoBox derives an EditionInfoContent from edition, selection and locale; its constructor
 * lays out the fixed widgets once, and showSelection refills or hides them each time select moves
 * to another selection. Page buttons and links to pages both end in select, while web addresses go
 * to the browser. The box enters the registry of open dialogs under its edition key after its
 * first painted frame and leaves it when destroyed. The checkbox changes only a field; gotIt alone
 * writes it to the notice provider.
 */
#include "features/reader/widgets/edition_info_dialog.h"

#include <gtkmm/adjustment.h>
#include <gtkmm/box.h>
#include <gtkmm/button.h>
#include <gtkmm/clipboard.h>
#include <gtkmm/drawingarea.h>
#include <gtkmm/image.h>
#include <gtkmm/label.h>
#include <gtkmm/overlay.h>
#include <gtkmm/scrolledwindow.h>
#include <glibmm/main.h>
#include <glibmm/markup.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <exception>
#include <optional>
#include <string>

#include "core/widgets/kit_style.h"
#include "core/theme/app_theme_css.h"
#include "core/widgets/desktop_dialog.h"
#include "core/widgets/editor_page.h"
#include "core/widgets/kit_tooltips.h"
#include "core/widgets/managed_widget.h"
#include "core/widgets/theme_color_scheme.h"
#include "core/widgets/widget_lifetime.h"
#include "features/app_update/widgets/open_url_in_browser.h"
#include "features/reader/models/edition_info_model.h"
#include "features/reader/providers/bible_usage_notice_provider.h"
#include "features/reader/widgets/edition_markdown_view.h"
#include "features/settings/providers/ui_locale_provider.h"
#include "features/settings/widgets/settings_snack_bar.h"
#include "l10n/app_localizations.h"

namespace lumenar {

namespace {

// Without the margins of the body, which GTK adds outside a size request: 432 + 24 + 24 makes the
// dialog ask for 480 pixels.
constexpr int kBodyWidth = 432;
constexpr int kFadeHeight = 72;
// The tallest the scrolling body grows with its content.
constexpr int kMaxBodyHeight = 520;
constexpr std::chrono::milliseconds kBackToTopDuration{200};

// Returns a managed label, so the caller has to pack it into a container, which then owns it. The
// limit of one character keeps the natural width small: the label wraps at the width it is
// allotted instead of asking for its whole text on one line.
Gtk::Label& sectionLabel(const std::string& text, TextStyleRole role) {
  auto* label = Gtk::make_managed<Gtk::Label>(text);
  label->set_xalign(0);
  label->set_line_wrap(true);
  label->set_line_wrap_mode(Pango::WRAP_WORD_CHAR);
  label->set_max_width_chars(1);
  label->get_style_context()->add_class(textStyleCssClass(role));
  return *label;
}

// "#rrggbb", as Pango markup takes a colour.
std::string pangoColour(Color colour) {
  // Exactly "#", six hex digits and the closing null, so each channel must lie within 0 to 255:
  // 26, 115, 232 gives "#1a73e8". The opacity is dropped.
  char text[8];
  std::snprintf(text, sizeof text, "#%02x%02x%02x", colour.red(), colour.green(), colour.blue());
  return text;
}

// The fade over the bottom of a body taller than its viewport; clicks go
// through it.
class BodyFade : public Gtk::DrawingArea {
 public:
  BodyFade() {
    // The width of -1 asks for nothing; the overlay stretches the area across, and ALIGN_END keeps
    // it to a strip at the bottom.
    set_size_request(-1, kFadeHeight);
    set_valign(Gtk::ALIGN_END);
    set_name("edition-info-fade");
  }

 protected:
  bool on_draw(const Cairo::RefPtr<Cairo::Context>& cr) override {
    const ColorScheme scheme = themeColorSchemeOf(*this);
    const Color c = scheme.surfaceContainerHigh;
    auto gradient = Cairo::LinearGradient::create(0, 0, 0, get_allocated_height());
    // Both stops carry the surface colour and differ in opacity alone, so the text fades into the
    // background without another hue in between.
    gradient->add_color_stop_rgba(0, c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, 0);
    gradient->add_color_stop_rgba(1, c.red() / 255.0, c.green() / 255.0, c.blue() / 255.0, c.opacity());
    cr->set_source(gradient);
    cr->paint();
    return true;
  }
};

// The dialog's scrolling body, as tall as its content at the width it is
// given, up to kMaxBodyHeight. GTK's own scrolled window would ask its
// content for a height without a width: wrapped text then counts one word
// a line and the dialog fills the window.
class BodyScroller : public Gtk::ScrolledWindow {
 public:
  // Keeps a reference to the content besides adding it, so the content must already be built and
  // must outlive the scroller. With no horizontal scrolling, the content's width request becomes
  // the scroller's own.
  explicit BodyScroller(Gtk::Widget& content) : content_(content) {
    set_policy(Gtk::POLICY_NEVER, Gtk::POLICY_AUTOMATIC);
    add(content);
  }

 protected:
  Gtk::SizeRequestMode get_request_mode_vfunc() const override { return Gtk::SIZE_REQUEST_HEIGHT_FOR_WIDTH; }
  // A caller that asks without a width gets the answer for the natural width, so both height
  // queries follow the same rule.
  void get_preferred_height_vfunc(int& minimum, int& natural) const override {
    int width = 0;
    int naturalWidth = 0;
    get_preferred_width(width, naturalWidth);
    get_preferred_height_for_width_vfunc(naturalWidth, minimum, natural);
  }
  void get_preferred_height_for_width_vfunc(int width, int& minimum, int& natural) const override {
    // Supplies the scroller's own minimum, which may be far below the content's; the natural
    // height it reports is replaced below.
    Gtk::ScrolledWindow::get_preferred_height_vfunc(minimum, natural);
    int contentMinimum = 0;
    int contentNatural = 0;
    content_.get_preferred_height_for_width(width, contentMinimum, contentNatural);
    // With a minimum of 50, content of 300 gives 300 and content of 900 gives 520. The inner max
    // raises the upper bound when the minimum itself exceeds 520, because clamp is undefined with
    // its bounds crossed.
    natural = std::clamp(contentNatural, minimum, std::max(minimum, kMaxBodyHeight));
  }

 private:
  Gtk::Widget& content_;
};

class EditionInfoBox : public Gtk::Box {
 public:
  EditionInfoBox(DesktopDialogRoute& dialog, lumenar::Container& container, BibleMeta meta)
      : Gtk::Box(Gtk::ORIENTATION_VERTICAL),
        dialog_(dialog),
        container_(container),
        meta_(std::move(meta)),
        key_(meta_.editionKey()),
        l10n_(container.read(effectiveUiLocaleProvider)),
        dontShowAgain_(container.read(bibleUsageNoticeProvider).contains(key_)),
        selection_(initialEditionDialogSelection(meta_, container.read(bibleUsageNoticeProvider))),
        scroller_(body_),
        markdown_([this](const EditionLink& link) { onLink(link); }),
        copyright_([this](const EditionLink& link) { onLink(link); }),
        dontShow_(l10n_.editionInfoDontShowAgain(), dontShowAgain_, [this](bool value) { dontShowAgain_ = value; },
                  true, kBodyWidth) {
    set_name("edition-info-dialog");
    installKitStylesheet("reader-edition-info",
                         ".lumenar-reader-tonal { background: @lumenar_secondary_container; "
                         "color: @lumenar_on_secondary_container; }");
    // Serves the header, the identity rows and the first showSelection. Later selections compute a
    // new content but leave the header and the identity rows as built here.
    const EditionInfoContent content = editionInfoContent(meta_, selection_, l10n_);
    // A screen reader meets it as a dialog named with its title.
    get_accessible()->set_role(Atk::ROLE_DIALOG);
    get_accessible()->set_name(content.title);
    pack_start(*Gtk::make_managed<DesktopDialogHeader>(content.title, [this] { dialog_.close(); },
                                                       l10n_.editionInfoClose()),
               Gtk::PACK_SHRINK);

    body_.set_orientation(Gtk::ORIENTATION_VERTICAL);
    body_.set_margin_start(24);
    body_.set_margin_end(24);
    body_.set_margin_top(8);
    body_.set_margin_bottom(24);
    body_.set_size_request(kBodyWidth, -1);
    buildIdentity(content);
    copyRow_.set_spacing(8);
    copyright_.set_name("edition-info-copyright");
    copyRow_.pack_start(copyright_, Gtk::PACK_EXPAND_WIDGET);
    copyButton_.set_name("edition-info-copy-publication");
    copyButton_.set_relief(Gtk::RELIEF_NONE);
    copyButton_.set_valign(Gtk::ALIGN_START);
    copyButton_.set_image_from_icon_name("edit-copy-symbolic", Gtk::ICON_SIZE_SMALL_TOOLBAR);
    setTooltip(copyButton_, l10n_.editionInfoCopyPublication());
    copyRow_.pack_start(copyButton_, Gtk::PACK_SHRINK);
    body_.pack_start(copyRow_, Gtk::PACK_SHRINK);
    pages_.set_orientation(Gtk::ORIENTATION_VERTICAL);
    pages_.set_spacing(2);
    pages_.set_name("edition-info-pages");
    body_.pack_start(pages_, Gtk::PACK_SHRINK);
    markdown_.set_name("edition-info-text");
    markdown_.set_margin_top(8);
    body_.pack_start(markdown_, Gtk::PACK_SHRINK);

    scroller_.set_name("edition-info-body");
    overlay_.add(scroller_);
    overlay_.add_overlay(fade_);
    overlay_.set_overlay_pass_through(fade_, true);
    backToTop_.set_name("edition-info-back-to-top");
    backToTop_.set_image_from_icon_name("go-up-symbolic", Gtk::ICON_SIZE_BUTTON);
    setTooltip(backToTop_, l10n_.editionInfoBackToTop());
    backToTop_.set_halign(Gtk::ALIGN_CENTER);
    backToTop_.set_valign(Gtk::ALIGN_END);
    backToTop_.set_margin_bottom(8);
    backToTop_.get_style_context()->add_class("circular");
    // Added after the fade so that it lies above it. Only the fade is passed through, so this
    // button keeps its own clicks.
    overlay_.add_overlay(backToTop_);
    pack_start(overlay_, Gtk::PACK_EXPAND_WIDGET);

    footer_.set_orientation(Gtk::ORIENTATION_VERTICAL);
    footer_.set_spacing(12);
    footer_.set_margin_start(24);
    footer_.set_margin_end(24);
    footer_.set_margin_bottom(16);
    dontShow_.set_name("edition-info-dont-show");
    footer_.pack_start(dontShow_, Gtk::PACK_SHRINK);
    gotIt_.set_label(l10n_.editionInfoGotIt());
    gotIt_.set_name("edition-info-got-it");
    gotIt_.get_style_context()->add_class("suggested-action");
    gotIt_.set_halign(Gtk::ALIGN_END);
    footer_.pack_start(gotIt_, Gtk::PACK_SHRINK);
    pack_start(footer_, Gtk::PACK_SHRINK);

    lifetime_.connect(copyButton_.signal_clicked(), [this] { copyPublication(); });
    lifetime_.connect(gotIt_.signal_clicked(), [this] { gotIt(); });
    lifetime_.connect(backToTop_.signal_clicked(), [this] { scrollToTop(); });
    auto adjustment = scroller_.get_vadjustment();
    // The value changes when the reader scrolls; the changed signal below tells of a new content
    // height or page size. The flags depend on both.
    lifetime_.connect(adjustment->signal_value_changed(), [this] { syncScrollFlags(); });
    lifetime_.connect(adjustment->signal_changed(), [this] { syncScrollFlags(); });

    // Shown or hidden by the selection, whatever show_all does around them.
    for (Gtk::Widget* shownBySelection : std::initializer_list<Gtk::Widget*>{
             &identity_, &copyRow_, &copyright_, &copyButton_, &pages_, &markdown_, &fade_, &backToTop_, &footer_}) {
      // The order matters: show_all does nothing on a widget that already has no_show_all set, and
      // the contents inside would stay hidden. From here on set_visible alone decides.
      shownBySelection->show_all();
      shownBySelection->set_no_show_all(true);
    }
    show_all();
    showSelection(content);
    // Waits for a frame because the adjustment has its real content height and page size only
    // after layout.
    lifetime_.afterFramePainted(*this, [this] {
      editionInfoDialogRegistry().registerOpen(key_, [this] { dialog_.close(); });
      syncScrollFlags();
    });
  }

  // The registered closure holds this box, so the entry must not outlive it.
  ~EditionInfoBox() override { editionInfoDialogRegistry().clear(key_); }

 private:
  // Runs once, from the constructor. Long title, sections and web address may all be missing; the
  // box then stays empty and showSelection hides it, so that no gap is left.
  void buildIdentity(const EditionInfoContent& content) {
    identity_.set_orientation(Gtk::ORIENTATION_VERTICAL);
    identity_.set_spacing(12);
    if (content.titleLong) {
      Gtk::Label& label = sectionLabel(*content.titleLong, TextStyleRole::bodyMedium);
      label.set_name("edition-info-title-long");
      identity_.pack_start(label, Gtk::PACK_SHRINK);
    }
    for (const EditionInfoSection& section : content.sections) {
      auto* box = Gtk::make_managed<Gtk::Box>(Gtk::ORIENTATION_VERTICAL, 2);
      Gtk::Label& label = sectionLabel(section.label, TextStyleRole::labelLarge);
      // Replaces the plain text set by sectionLabel. The escape is needed because an ampersand or
      // angle bracket in the label would otherwise make the markup invalid.
      label.set_markup("<span weight=\"600\">" + Glib::Markup::escape_text(section.label) + "</span>");
      box->pack_start(label, Gtk::PACK_SHRINK);
      box->pack_start(sectionLabel(section.value, TextStyleRole::bodyMedium), Gtk::PACK_SHRINK);
      identity_.pack_start(*box, Gtk::PACK_SHRINK);
    }
    if (content.publisherWeb) {
      auto* link = Gtk::make_managed<Gtk::Button>();
      link->set_name("edition-info-web");
      link->set_relief(Gtk::RELIEF_NONE);
      link->set_halign(Gtk::ALIGN_START);
      auto* text = Gtk::make_managed<Gtk::Label>();
      text->set_markup("<span foreground=\"" + pangoColour(themeColorSchemeOf(*this).primary) + "\">" +
                       Glib::Markup::escape_text(content.publisherWebLabel) + "</span>");
      link->add(*text);
      // The address is copied into the handler, since the content is a local of the constructor
      // and gone by the time of a click.
      lifetime_.connect(link->signal_clicked(), [this, url = *content.publisherWeb] {
        openUrlInBrowser(container_, url, [](bool) {});
      });
      identity_.pack_start(*link, Gtk::PACK_SHRINK);
    }
    body_.pack_start(identity_, Gtk::PACK_SHRINK);
  }

  // Shows what the selection selects: the copyright row, the page buttons
  // (remade: stateless leaves), the selected text and the footer.
  void showSelection(const EditionInfoContent& content) {
    identity_.set_visible(!identity_.get_children().empty());
    identity_.set_margin_bottom(content.gapAfterIdentity ? 16 : 0);
    // The row shows when either of its parts does; the text and the copy button are then switched
    // separately below, so one can stand without the other.
    copyRow_.set_visible(content.copyright || content.publicationNotice);
    if (content.copyright) copyright_.setDocument(*content.copyright);
    copyright_.set_visible(content.copyright.has_value());
    copyButton_.set_visible(content.publicationNotice.has_value());
    // Kept for copyPublication, so that a click copies the notice belonging to the current
    // selection.
    publicationNotice_ = content.publicationNotice;
    pages_.set_margin_top(content.gapBeforePages ? 16 : 0);
    for (Gtk::Widget* child : pages_.get_children()) destroyManagedWidget(*child);
    int index = 0;
    for (const EditionInfoPageButton& page : content.pageButtons) {
      auto* button = Gtk::make_managed<Gtk::Button>(page.label);
      button->set_name("edition-info-page-" + std::to_string(index++));
      button->set_halign(Gtk::ALIGN_START);
      if (page.selected) {
        button->get_style_context()->add_class("lumenar-reader-tonal");
      } else {
        button->set_relief(Gtk::RELIEF_NONE);
      }
      lifetime_.connect(button->signal_clicked(), [this, selection = page.selection] {
        // The button goes with the page list it stands in: select later.
        lifetime_.idle(lifetime_.guarded([this, selection] { select(selection); }));
      });
      pages_.pack_start(*button, Gtk::PACK_SHRINK);
    }
    pages_.set_visible(!content.pageButtons.empty());
    // New buttons start hidden, and pages_ itself ignores show_all by now, so its children are
    // shown directly.
    pages_.show_all_children();
    if (content.selectedText) {
      markdown_.setDocument(*content.selectedText);
    } else {
      // An empty document removes the labels and links of the previous selection, not just their
      // visibility.
      markdown_.setDocument({});
    }
    markdown_.set_visible(content.selectedText.has_value());
    footer_.set_visible(content.showsUsageFooter);
    // Taken from the field, so a tick survives a visit to another page and back although nothing
    // has been stored yet.
    dontShow_.setValue(dontShowAgain_);
  }

  // Choosing the current selection again returns early and rebuilds nothing. Otherwise the scroll
  // flags are brought up to date after the next frame, when the new text has been laid out.
  void select(const EditionDialogSelection& selection) {
    if (selection == selection_) return;
    selection_ = selection;
    showSelection(editionInfoContent(meta_, selection_, l10n_));
    lifetime_.afterFramePainted(*this, [this] { syncScrollFlags(); });
  }

  // Both Markdown views report a click from an idle callback, after the label's signal has ended,
  // so select may destroy the clicked label right here. An action of another kind does nothing.
  void onLink(const EditionLink& link) {
    const EditionLinkAction action = editionLinkAction(link, meta_.pages);
    if (action.kind == EditionLinkAction::Kind::openBrowser) {
      openUrlInBrowser(container_, action.url, [](bool) {});
    } else if (action.kind == EditionLinkAction::Kind::selectPage) {
      select(EditionDialogSelection{false, action.pageIndex});
    }
  }

  // Half a pixel of tolerance absorbs rounding: a body of 700 in a page of 520 leaves 180 and can
  // scroll, a remainder of 0.3 cannot. The fade follows overflow alone and the button the
  // position, so at the top of a long text only the fade shows.
  void syncScrollFlags() {
    auto adjustment = scroller_.get_vadjustment();
    const bool canScroll = adjustment->get_upper() - adjustment->get_page_size() > 0.5;
    const bool scrolled = adjustment->get_value() > 0.5;
    fade_.set_visible(canScroll);
    backToTop_.set_visible(scrolled);
  }

  void scrollToTop() {
    auto adjustment = scroller_.get_vadjustment();
    const double from = adjustment->get_value();
    const auto start = std::chrono::steady_clock::now();
    lifetime_.put(scrollAnimation_, Glib::signal_timeout().connect(
                                        [this, from, start] {
                                          // Progress comes from the clock, not from counting
                                          // ticks, so late ticks make the motion coarser but not
                                          // longer. From 400, after 100 of the 200 ms, t is 0.5,
                                          // eased is 0.875 and the position is 50. At t = 1 the
                                          // position is exactly 0 and returning false ends the
                                          // timer.
                                          const double t = std::min(
                                              1.0, std::chrono::duration<double>(std::chrono::steady_clock::now() - start) /
                                                       kBackToTopDuration);
                                          const double eased = 1 - std::pow(1 - t, 3);
                                          scroller_.get_vadjustment()->set_value(from * (1 - eased));
                                          return t < 1;
                                        },
                                        16));
  }

  void copyPublication() {
    if (!publicationNotice_) return;
    Gtk::Clipboard::get()->set_text(*publicationNotice_);
    SettingsSnackBar::show(*this, l10n_.editionInfoCopied());
  }

  void gotIt() {
    try {
      // Stores the box either way: unticked is written as false, so an earlier dismissal can be
      // taken back. The write comes before the close, so that a failure can keep the dialog open.
      container_.notifier(bibleUsageNoticeProvider).setDismissed(key_, dontShowAgain_);
    } catch (const std::exception&) {
      // The store refused the write: the dialog stays, with the box as it is.
      return;
    }
    dialog_.close();
  }

  // Fields are initialised in this order and some read earlier ones: key_ needs meta_,
  // dontShowAgain_ needs key_, and dontShow_ needs l10n_ and dontShowAgain_. Likewise body_ must
  // stand before scroller_, which adds it while being built. Keep these relations when moving a
  // field.
  DesktopDialogRoute& dialog_;
  lumenar::Container& container_;
  BibleMeta meta_;
  std::string key_;
  AppLocalizations l10n_;
  bool dontShowAgain_;
  EditionDialogSelection selection_;
  std::optional<std::string> publicationNotice_;
  Gtk::Overlay overlay_;
  Gtk::Box body_;
  BodyScroller scroller_;
  Gtk::Box identity_;
  Gtk::Box copyRow_;
  Gtk::Box pages_;
  EditionMarkdownView markdown_;
  EditionMarkdownView copyright_;
  Gtk::Button copyButton_;
  BodyFade fade_;
  Gtk::Button backToTop_;
  Gtk::Box footer_;
  DesktopDenseCheckbox dontShow_;
  Gtk::Button gotIt_;
  Lifetime::Slot scrollAnimation_;
  // Declared last and so destroyed first, before the widgets and fields that the callbacks
  // registered through it use.
  WidgetLifetime lifetime_;
};

}  // namespace

void BibleEditionInfoDialog::show(Gtk::Widget& place, lumenar::Container& container, const BibleMeta& meta,
                                  std::function<void()> closed) {
  // The edition is captured by copy, so the caller's object need not outlast the call; the
  // container is captured by reference and must outlive the dialog. The result is ignored, since
  // closed only needs to know that the dialog is gone.
  DesktopDialogShell::showCompact<bool>(place, [&container, meta](DesktopDialogRoute& dialog) -> Gtk::Widget& {
    return *Gtk::make_managed<EditionInfoBox>(dialog, container, meta);
  }).then([closed = std::move(closed)](const std::optional<bool>&) {
    if (closed) closed();
  });
}

void BibleEditionInfoDialog::dismissUnless(const std::string& editionKey) {
  editionInfoDialogRegistry().dismissUnless(editionKey);
}

void showEditionUsageNoticeIfPending(lumenar::Container& container, Gtk::Widget& place, const BibleMeta* meta) {
  // The null test has to come first, as the pending check dereferences the pointer.
  if (meta == nullptr || !usageNoticePending(*meta, container.read(bibleUsageNoticeProvider))) return;
  BibleEditionInfoDialog::dismissUnless(meta->editionKey());
  BibleEditionInfoDialog::show(place, container, *meta);
}

}  // namespace lumenar
