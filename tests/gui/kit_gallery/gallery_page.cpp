/*
 * Collects pages from static GalleryPage objects; the list is a function-local static, so it
 * exists at the first registration, whatever the order.
 */
#include "gallery_page.h"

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

}  // namespace lumenar::gallery
