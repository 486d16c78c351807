#include "gallery_page.h"

#include <cstdio>

namespace lumenar::gallery {

namespace {

std::vector<GalleryPageEntry>& registry() {
  static std::vector<GalleryPageEntry> pages;
  return pages;
}

}  // namespace

GalleryPage::GalleryPage(std::string name, GalleryPageFactory factory) {
  registry().push_back({std::move(name), std::move(factory)});
}

const std::vector<GalleryPageEntry>& galleryPages() { return registry(); }

void report(const std::string& event, const std::string& value) {
  std::printf("%s%s%s\n", event.c_str(), value.empty() ? "" : " ", value.c_str());
  std::fflush(stdout);
}

}  // namespace lumenar::gallery
