/*
 * Packs the content into a box and forwards the persistence's wash freeze notices as a signal.
 */
#include "features/app_shell/widgets/desktop_window_persistence.h"

namespace lumenar {

DesktopWindowPersistence::DesktopWindowPersistence(EventLoop& loop, std::shared_ptr<PrefsStore> store,
                                                   WindowManagerClient& windowManager, Gtk::Widget& child)
    : Gtk::Box(Gtk::ORIENTATION_VERTICAL), persistence_(loop, std::move(store), windowManager) {
  pack_start(child, Gtk::PACK_EXPAND_WIDGET);
  // lifetime_ is declared last and so destroyed first, before the persistence and the signal.
  lifetime_.hold(persistence_.listenWashFreeze([this](bool frozen) { washFreezeChanged_.emit(frozen); }));
}

}  // namespace lumenar
