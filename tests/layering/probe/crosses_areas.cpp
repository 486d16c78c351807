// Names a header of an area that its test does not link: the include check
// must refuse it.
#include "core/search/search_backend.h"
