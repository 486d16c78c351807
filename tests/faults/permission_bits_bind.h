#pragma once

// While one lives, permission bits bind this thread as they bind any user:
// root gives up the capabilities that let it read, search and write past
// them (CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH) and takes them back at the
// end. For another user it changes nothing. Only the effective set changes,
// so taking them back needs no privilege.
//
//   TempFolder folder;
//   PermissionBitsBind bind;     // declared after the folder: it goes first
//   ::chmod(file, 0);            // now unreadable, also for root

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace lumenar::faults {

class PermissionBitsBind {
 public:
  PermissionBitsBind() {
    if (::geteuid() != 0) return;
    if (!get(saved_)) throw std::system_error(errno, std::generic_category(), "capget");
    __user_cap_data_struct reduced[2] = {saved_[0], saved_[1]};
    for (const int cap : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH}) reduced[cap / 32].effective &= ~(1u << (cap % 32));
    if (!set(reduced)) throw std::system_error(errno, std::generic_category(), "capset");
    dropped_ = true;
  }
  ~PermissionBitsBind() {
    if (dropped_) set(saved_);
  }
  PermissionBitsBind(const PermissionBitsBind&) = delete;
  PermissionBitsBind& operator=(const PermissionBitsBind&) = delete;

 private:
  static bool get(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capget, &header, data) == 0;
  }
  static bool set(__user_cap_data_struct (&data)[2]) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    return ::syscall(SYS_capset, &header, data) == 0;
  }

  __user_cap_data_struct saved_[2]{};
  bool dropped_ = false;
};

}  // namespace lumenar::faults
